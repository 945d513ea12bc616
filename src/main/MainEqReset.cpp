// EQ reset, show-all, EQ bypass and the microphone EQ bypass.
#include "dialogs/TfmPeqRst.h"
#include "main/MainEq.h"
#include "platform/ControlsPresenter.h"
#include "protocol/Commands.h"
#include "protocol/Constants.h"

using namespace eqnames;

namespace {

// The echo and reverb EQs share one place; their selector brings one up.
void ShowEffectEq(const TfmMain& m, int c) {
    if (c != 7 && c != 8)
        return;
    auto* sel = m.Find<LBmpButton>(c == 7 ? "rzbEqSelEcho" : "rzbEqSelRvb");
    if (!sel || sel->Down())
        return;
    sel->SetDown(true);
    if (sel->OnClick)
        sel->OnClick(sel);
}

} // namespace

void TfmMain::vrbEqResetInAClick(QObject* Sender) {
    const int c = ControlTag(Sender);
    if (!ValidChannel(c))
        return;
    ShowEffectEq(*this, c);
    if (!fmPeqRst)
        return;
    fmPeqRst->SetChannel(c);
    Presenter().ShowModal(fmPeqRst);
}

void TfmMain::ResetChannelPeq(int c) {
    if (!ValidChannel(c) || !UnitControl)
        return;
    TMyPEQGain* table = Table(*this, c);
    if (!table)
        return;
    // Row 0 is current, so every row written raises the change for row 0,
    // whose last pass stores, sends and draws band 0 with all bands reset.
    table->SetNowIndex(0);
    FEqNoBand[std::size_t(c)] = false;
    Plot* plot = FPlots[std::size_t(c)].get();
    for (int n = PeqBandCountAt(c) - 1; n >= 0; --n) {
        const PeqBand band = UnitControl->GetDefaultPeqBand(c, n).Clamped();
        UnitControl->SetPeq(c, n, band, 0);
        // Once more, forced: the queue may replace the unforced one.
        SendCommand(CM_MCS_PEQ(std::uint8_t(GetDeviceAddress()), std::uint8_t(c), std::uint8_t(n), band),
                    true, true);
        const double freq = IndexToFreq(band.freq);
        const double gain = IndexToGain(band.gain);
        const double q = QValueAt(band.q);
        table->SetEqParamValue(n, freq, band.q, gain, band.type, false);
        if (plot) {
            if (PlotFilter* f = plot->Filter(n))
                f->Set(gain, freq, q, band.type + 1);
            plot->DrawMarker(n, float(gain), EqMarkerKind(c, n));
        }
    }
}

void TfmMain::vrbEqShowAllInAClick(QObject* Sender) {
    auto* button = qobject_cast<LPowerButton*>(Sender);
    const int c = ControlTag(Sender);
    if (!button || !ValidChannel(c))
        return;
    LMyFFTDraw* graph = Graph(*this, c);
    if (!graph)
        return;
    ShowEffectEq(*this, c);
    auto* frame = Find<QWidget>(c >= 7 ? QString("rzgFftOut5") : "rzgFft" + EqChannelSuffix(c));
    if (!frame)
        return;
    graph->SetParameterDisplay(button->Active());
    graph->UpdateCurvePage();
    frame->update();
}

void TfmMain::vrbEqBypassOut1Click(QObject* Sender) {
    const int c = ControlTag(Sender);
    if (c < 0 || c > 6 || !UnitControl)
        return;
    LMyFFTDraw* graph = Graph(*this, c);
    if (!graph)
        return;
    std::uint16_t mask = UnitControl->GetEqBypassMask();
    const int x = graph->width() / 2 - 180;
    const int y = graph->height() / 2 - 60;
    const QColor face = palette().color(QPalette::Button);
    std::uint8_t state;
    if (mask & (1u << c)) {
        graph->DrawTextA(x, y, 60, face, "Times New Roman", QString());
        mask = std::uint16_t(mask & ~(1u << c));
        state = 0;
    } else {
        graph->DrawTextA(x, y, 60, face, "Times New Roman", "BYPASS");
        mask = std::uint16_t(mask | (1u << c));
        state = 1;
    }
    UnitControl->SetEqBypassMask(mask);
    graph->UpdateCurvePage();
    // Forced: the switch of another channel waiting in the queue must not
    // take this one's place.
    SendCommand(CM_MCS_CMD(std::uint8_t(GetDeviceAddress()), 75, std::uint8_t(c), state), true, true);
}

void TfmMain::vrbMicEqBypassClick(QObject* Sender) {
    auto* button = qobject_cast<LPowerButton*>(Sender);
    if (!button || !UnitControl)
        return;
    const bool on = button->Active();
    if (on != (UnitControl->GetMicEqBypass() != 0))
        UnitControl->SetMicEqBypass(on ? 1 : 0);
}
