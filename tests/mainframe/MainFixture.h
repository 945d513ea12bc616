#pragma once
// A real main window with every secondary window, under the offscreen
// platform; modal windows go to a recorder instead of blocking.
#include "main/MainApplication.h"
#include "main/MainWindows.h"
#include "main/TfmMain.h"
#include "platform/ControlsPresenter.h"

#include <QApplication>
#include <QSize>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '[' << l.join(", ").toStdString() << ']';
}
inline void PrintTo(const QSize& s, std::ostream* os) {
    *os << s.width() << 'x' << s.height();
}

struct RecordingPresenter : LPresenter {
    QStringList modal, modeless;
    std::function<int(QWidget*)> onModal;
    int ShowModal(QWidget* w) override {
        modal << w->objectName();
        return onModal ? onModal(w) : 0;
    }
    void Show(QWidget* w) override { modeless << w->objectName(); }
};

inline QApplication& TestApp() {
    static int argc = 1;
    static char arg0[] = "test_mainframe";
    static char* argv[] = {arg0, nullptr};
    static QApplication* app = [] {
        auto* a = new QApplication(argc, argv);
        PrepareApplication(*a);
        return a;
    }();
    return *app;
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        SetPresenter(&presenter);
        CreateWindows();
        fmMain->Terminate = [this] { ++terminated; };
    }
    void TearDown() override {
        DestroyWindows();
        SetPresenter(nullptr);
    }
    RecordingPresenter presenter;
    int terminated = 0;
};
