#pragma once
// The real main window with every secondary window under the offscreen
// platform: the shared base of the suites that drive the window in-process.
// The suite picks the presenter (a recorder, or real nested modal loops);
// the start-up search can be quieted and the send routine's commands
// recorded.
#include "main/MainApplication.h"
#include "main/MainWindows.h"
#include "main/TfmMain.h"
#include "platform/ControlsPresenter.h"
#include "protocol/LCmd.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QString>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}


template <class Presenter> class MainWindowFixture : public ::testing::Test {
protected:
    explicit MainWindowFixture(const char* appName) : AppName(appName) {}

    void SetUp() override {
        TestApp(TestAppKind::Program, AppName);
        SetPresenter(&presenter);
        CreateWindows();
        fmMain->Terminate = [this] { ++terminated; };
    }
    void TearDown() override {
        DestroyWindows();
        SetPresenter(nullptr);
    }
    // The start-up search would send its own frames into a record.
    static void StopStartupSearch() {
        if (auto* t = fmMain->Find<QTimer>("tmStartConnect"))
            t->stop();
    }
    // Every command the send routine is handed goes to record.
    static void RecordCommands(std::function<void(const LCmd& cmd, bool force, bool framed)> record) {
        fmMain->Session().OnSendCommand = std::move(record);
    }

    Presenter presenter;
    int terminated = 0;

private:
    const char* AppName;
};
