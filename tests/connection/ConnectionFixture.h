#pragma once
// Shared by the connection tests: the application object, a presenter that
// shows modal windows without blocking, and a recorder of sent commands.
#include "main/MainApplication.h"
#include "platform/ControlsPresenter.h"
#include "protocol/LCmd.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

inline void ConnectionTestApp() {
    TestApp(TestAppKind::Program, "test_connection");
}

// Modal windows are shown and left open: the test's own event loop (or its
// fake clock) runs what the window would run in its modal loop.
struct OpenPresenter : LPresenter {
    QStringList modal;
    std::function<int(QWidget*)> onModal;
    int ShowModal(QWidget* w) override {
        modal << w->objectName();
        if (onModal)
            return onModal(w);
        if (qobject_cast<QDialog*>(w) && w->objectName() != "LockMessage" && w->objectName() != "IpMessage")
            w->show();
        return 0;
    }
    void Show(QWidget* w) override { w->show(); }
};

struct SentCommand {
    std::uint8_t address;
    std::uint8_t code;
    ByteSeq payload;
    bool force;
};

// First member of a fixture whose other members are widgets.
struct AppFirst {
    AppFirst() { ConnectionTestApp(); }
};
