#pragma once

#include "Pump.h"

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

// A reply from the unit at address 1.
inline Bytes UnitReply(std::uint8_t code, const Bytes& payload = {}) {
    Bytes f{0x10, 0x02, 0x01, 0x00, static_cast<std::uint8_t>(payload.size() + 1), code};
    f.insert(f.end(), payload.begin(), payload.end());
    f.push_back(0x10);
    f.push_back(0x03);
    std::uint8_t x = 0;
    for (auto b : f)
        x ^= b;
    f.push_back(x);
    return f;
}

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
        fmMain->OnLinkFrame = [this](const LinkMessage& m) { frames.push_back(m.Data); };
        fmMain->OnLinkError = [this](const LinkMessage& m) { errors.push_back(m.WParam); };
    }
    void TearDown() override {
        CloseLinks();
        DestroyWindows();
        SetPresenter(nullptr);
    }
    void CloseLinks() {
        if (usb) {
            usb->Close();
            fmMain->UsbProc = nullptr;
            usb.reset();
        }
        if (net) {
            net->Close();
            fmMain->NetProc = nullptr;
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
