#pragma once
// The real main window with every secondary window, offscreen; each command
// handed to the send routine is recorded, modal windows go to a recorder.
#include "main/MainApplication.h"
#include "main/MainWindows.h"
#include "main/TfmMain.h"
#include "platform/ControlsPresenter.h"
#include "protocol/LCmd.h"

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

struct SentCommand {
    std::uint8_t address;
    std::uint8_t code;
    ByteSeq payload;
    bool force;
    bool framed;
};

struct DialogPresenter : LPresenter {
    QStringList modal;
    int ShowModal(QWidget* w) override {
        modal << w->objectName();
        return 0;
    }
    void Show(QWidget* w) override { modal << w->objectName(); }
};

inline QApplication& DialogsApp() {
    static int argc = 1;
    static char arg0[] = "test_dialogs";
    static char* argv[] = {arg0, nullptr};
    static QApplication* app = [] {
        auto* a = new QApplication(argc, argv);
        PrepareApplication(*a);
        return a;
    }();
    return *app;
}

class DialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        DialogsApp();
        SetPresenter(&presenter);
        CreateWindows();
        fmMain->Terminate = [] {};
        // The start-up search would send its own frames into the record.
        if (auto* t = fmMain->Find<QTimer>("tmStartConnect"))
            t->stop();
        fmMain->DeviceAddress = 1;
        fmMain->OnSendCommand = [this](const LCmd& c, bool force, bool framed) {
            sent.push_back({c.Address(), c.Code(), c.Payload(), force, framed});
        };
    }
    void TearDown() override {
        DestroyWindows();
        SetPresenter(nullptr);
    }
    // Shows a window without a modal loop, so that its show handler runs.
    static void ShowOnce(QWidget* w) {
        w->show();
        QApplication::processEvents();
        w->hide();
    }
    void SetLanguage(const char* language) { fmMain->Language = language; }

    DialogPresenter presenter;
    std::vector<SentCommand> sent;
};
