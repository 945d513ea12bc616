#pragma once

#include "support/EventWait.h"
#include "support/UnitFrames.h"

#include "dialogs/TfmHidData.h"
#include "link/LNetProc.h"
#include "link/LUsbProc.h"
#include "link/LinkMessages.h"
#include "main/MainWindows.h"
#include "main/TfmMain.h"
#include "platform/ControlsPresenter.h"
#include "platform/WindowBridge.h"
#include "protocol/LCmd.h"

#include <QListWidget>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '[' << l.join(" | ").toStdString() << ']';
}

struct RecordingPresenter : LPresenter {
    QStringList modal, modeless;
    int ShowModal(QWidget* w) override {
        modal << w->objectName();
        return 0;
    }
    void Show(QWidget* w) override { modeless << w->objectName(); }
};

// The real main window with every secondary window; modal windows go to a
// recorder. Frames the links deliver are collected.
class TransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetPresenter(&presenter);
        CreateWindows();
        fmMain->Terminate = [] {};
        // The start-up connection and the link watch would join in after a
        // second or two, which a slow run reaches: only what a test does runs.
        for (const char* name : {"tmStartConnect", "tmCheckLink"})
            if (auto* t = fmMain->Find<QTimer>(name))
                t->stop();
        fmMain->Session().OnLinkFrame = [this](const LinkMessage& m) { frames.push_back(m.Data); };
        fmMain->Session().OnLinkError = [this](const LinkMessage& m) { errors.push_back(m.WParam); };
    }
    void TearDown() override {
        CloseLinks();
        DestroyWindows();
        SetPresenter(nullptr);
    }
    void CloseLinks() {
        if (usb) {
            usb->Close();
            fmMain->Session().ForgetLink();
            usb.reset();
        }
        if (net) {
            net->Close();
            fmMain->Session().ForgetLink();
            net.reset();
        }
    }
    QStringList MonitorLines() const {
        QStringList out;
        for (int i = 0; i < fmHidData->hbHidData->count(); ++i)
            out << fmHidData->hbHidData->item(i)->text();
        return out;
    }

    RecordingPresenter presenter;
    std::vector<Bytes> frames;
    std::vector<std::int64_t> errors;
    std::unique_ptr<LUsbProc> usb;
    std::unique_ptr<LNetProc> net;
};
