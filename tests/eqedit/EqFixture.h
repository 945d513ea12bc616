#pragma once
// The real main window under the offscreen platform, its EQ tables filled
// from the model as the window's fill leaves them, and every command the
// send routine is handed kept in order.
#include "controls/LMyFFTDraw.h"
#include "controls/TMyPEQGain.h"
#include "eq/Plot.h"
#include "platform/Controls.h"
#include "protocol/Commands.h"
#include "protocol/Constants.h"
#include "support/MainWindowFixture.h"
#include "support/ModalLoops.h"
#include "support/EventWait.h"

#include <QtTest/QTest>

#include <functional>
#include <vector>

struct SentCommand {
    std::uint8_t code;
    ByteSeq payload;
    bool force;
};

// Modal windows run in real nested loops; onModal is the operator inside one.
using EqRecordingPresenter = NestedModalPresenter;


class EqTest : public MainWindowFixture<EqRecordingPresenter> {
protected:
    EqTest() : MainWindowFixture("test_eqedit") {}
    void SetUp() override {
        MainWindowFixture::SetUp();
        StopStartupSearch();
        fmMain->Session().Conn().DeviceAddress = 1;
        FillTables();
        RecordCommands([this](const LCmd& c, bool force, bool) {
            sent.push_back({c.Code(), c.Payload(), force});
        });
    }

    // What the window's fill does for the EQ sections: rows from the model,
    // then the curves and band 1 selected.
    void FillTables() {
        TfmMain& m = *fmMain;
        m.SuppressSend = 1;
        m.ClearEqSelection();
        for (int c = 0; c < 9; ++c) {
            TMyPEQGain* t = Table(c);
            if (c < 3)
                t->SetNowIndex(0);
            for (int k = 0; k < t->GetChannelNumber(); ++k) {
                const PeqBand b = m.UnitControl->GetPeqBand(c, k);
                t->SetEqParamValue(k, float(IndexToFreq(b.freq)), b.q, IndexToGain(b.gain), b.type,
                                   m.UnitControl->GetPeqBypass(c, k) != 0);
            }
        }
        for (int c = 0; c < 9; ++c) {
            m.RedrawPeqCurves(Graph(c));
            if (c <= 2 || c == 5)
                m.RefreshLowCutCurve(Graph(c));
            if (c == 5)
                m.RefreshHighCutCurve(Graph(c));
        }
        m.SelectFirstEqBand();
        m.SuppressSend = 0;
    }

    static QString Suffix(int c) {
        return c < 3 ? QString("In") + QChar('A' + c) : QString("Out%1").arg(c - 2);
    }
    template <class T> T* Get(const QString& name) {
        T* w = fmMain->Find<T>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    TMyPEQGain* Table(int c) { return Get<TMyPEQGain>("peqPeq" + Suffix(c)); }
    LMyFFTDraw* Graph(int c) { return Get<LMyFFTDraw>("fftDraw" + Suffix(c)); }
    LBmpButton* BandButton(int c, int b) {
        return Get<LBmpButton>(QString("rzbEq%1").arg(b + 1) + Suffix(c));
    }
    Plot& PlotOf(int c) { return *fmMain->FPlots[std::size_t(c)]; }

    // Lets a deferred redraw run by its own timer; false if it never was armed.
    bool RunTimer(const char* name) {
        auto* t = fmMain->Find<QTimer>(name);
        if (!t || !t->isActive())
            return false;
        return WaitFor([t] { return !t->isActive(); }, 2000);
    }

    std::vector<SentCommand> OfCode(std::uint8_t code) const {
        std::vector<SentCommand> r;
        for (const SentCommand& s : sent)
            if (s.code == code)
                r.push_back(s);
        return r;
    }

    // Writes one row as the program does, with no command.
    void SetRow(int c, int b, int freqIndex, int gainIndex, int qIndex, int type, bool bypass = false) {
        fmMain->SuppressSend = 1;
        Table(c)->SetEqParamValue(b, float(IndexToFreq(freqIndex)), qIndex, IndexToGain(gainIndex), type,
                                  bypass);
        PeqBand rec;
        rec.freq = std::uint16_t(freqIndex);
        rec.gain = std::uint16_t(gainIndex);
        rec.q = std::uint8_t(qIndex);
        rec.type = std::uint8_t(type);
        fmMain->UnitControl->SetPeq(c, b, rec, bypass);
        fmMain->SuppressSend = 0;
        fmMain->RedrawPeqCurves(Graph(c));
    }

    std::vector<SentCommand> sent;
};

// Payload of CM_MCS_PEQ: channel, band, gain (2), freq (2), q, type.
inline PeqBand PeqOf(const SentCommand& s) {
    PeqBand b;
    b.gain = std::uint16_t(s.payload[2] | (s.payload[3] << 8));
    b.freq = std::uint16_t(s.payload[4] | (s.payload[5] << 8));
    b.q = s.payload[6];
    b.type = s.payload[7];
    return b;
}
