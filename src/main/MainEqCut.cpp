// Cut-filter controls: slope boxes, bypass buttons and frequency sliders.
#include "eq/CutCurve.h"
#include "main/MainEq.h"
#include "protocol/Constants.h"

#include <QTimer>

#include <algorithm>

using namespace eqnames;

namespace {

// Turns a change of a cut filter's slope, bypass or frequency into a stored record and a redrawn
// curve. Slope and bypass changes draw at once, with the store between BeginCutRedraw and
// FinishCutRedraw. Frequency changes store at once too but leave the drawing to PendCutRedraw,
// whose list tmHpLpCurveTimer empties on its tick; marker drags feed the same list. A record uses
// only position and slope, with the position clamped to the index range and gain and q left at 0.
PeqBand CutRecord(int position, int slope) {
    PeqBand b;
    b.gain = 0;
    b.freq = std::uint16_t(ClampTo(position, FreqIndexMin, FreqIndexMax));
    b.q = 0;
    b.type = std::uint8_t(slope);
    return b;
}

// A slope or bypass change redraws its cut filter at once, around the store.
Plot* BeginCutRedraw(TfmMain& m, int c, bool lowCut, int slope, int position) {
    m.BuildCutCurve(lowCut, slope, IndexToFreq(position), CutLowSlot, c);
    Plot* plot = m.FPlots[std::size_t(c)].get();
    // The low cut goes with 5 and the high cut with 6, here and in tmHpLpCurveTimer; keep the two
    // places in step.
    if (plot)
        plot->ShowSelectedFilter(lowCut ? 5 : 6, lowCut ? CutLowSlot : CutHighSlot, 0, 0, true);
    return plot;
}

// plot is null for a channel without one; its record has been stored all the same.
void FinishCutRedraw(Plot* plot, int c) {
    if (!plot)
        return;
    plot->DrawSum(c);
    if (plot->Graph)
        plot->Graph->UpdateCurvePage();
}

} // namespace

void TfmMain::rzcLowCutSlopInAChange(QObject* Sender) {
    auto* combo = qobject_cast<LComboBox*>(Sender);
    const int c = ControlTag(Sender);
    if (!combo || !ValidChannel(c) || !UnitControl)
        return;
    const QString s = EqChannelSuffix(c);
    auto* slider = Find<LSlider>("isLowCutFreq" + s);
    auto* bypass = slider ? Find<LBmpButton>("rzbLowCutBypass" + s) : nullptr;
    // Leaving here, before the first draw or store, keeps curve and model in agreement when a
    // control is missing.
    if (!slider || !bypass)
        return;
    // Button and list combine into one slope code that ends up in the record's type, so the bypass
    // state needs no field of its own.
    const int slope = LowCutSlope(*bypass, *combo);
    Plot* plot = BeginCutRedraw(*this, c, true, slope, slider->Position());
    UnitControl->SetHighPass(c, CutRecord(slider->Position(), slope));
    FinishCutRedraw(plot, c);
}

void TfmMain::rzbLowCutBypassInAClick(QObject* Sender) {
    auto* bypass = qobject_cast<LBmpButton*>(Sender);
    const int c = ControlTag(Sender);
    if (!bypass || !ValidChannel(c) || !UnitControl)
        return;
    const QString s = EqChannelSuffix(c);
    auto* slider = Find<LSlider>("isLowCutFreq" + s);
    auto* combo = slider ? Find<LComboBox>("rzcLowCutSlop" + s) : nullptr;
    if (!slider || !combo)
        return;
    const int slope = LowCutSlope(*bypass, *combo);
    Plot* plot = BeginCutRedraw(*this, c, true, slope, slider->Position());
    // Forced: a later filter command never takes the switch's place in the queue.
    UnitControl->SetHighPassForced(c, CutRecord(slider->Position(), slope));
    FinishCutRedraw(plot, c);
}

void TfmMain::rzcHighCutSlopOut3Change(QObject* Sender) {
    auto* combo = qobject_cast<LComboBox*>(Sender);
    const int c = ControlTag(Sender);
    if (!combo || !ValidChannel(c) || !UnitControl)
        return;
    auto* slider = Find<LSlider>("isHighCutFreq" + EqChannelSuffix(c));
    if (!slider)
        return;
    const int slope = HighCutSlope(*combo);
    Plot* plot = BeginCutRedraw(*this, c, false, slope, slider->Position());
    // The names cross over: a high cut is stored as the low-pass filter, a low cut as the
    // high-pass one.
    UnitControl->SetLowPass(c, CutRecord(slider->Position(), slope));
    FinishCutRedraw(plot, c);
}

void TfmMain::isLowCutFreqInAChange(QObject* Sender) {
    auto* slider = qobject_cast<LSlider*>(Sender);
    // With SuppressSend set nothing below runs, so the frequency box isn't refreshed either; code
    // that moves the slider that way must fill the box itself.
    if (SuppressSend || !slider || !UnitControl)
        return;
    const int c = ControlTag(slider);
    const QString s = EqChannelSuffix(c);
    auto* box = Find<LValueBox>("cvdLowCutFreq" + s);
    auto* combo = box ? Find<LComboBox>("rzcLowCutSlop" + s) : nullptr;
    auto* bypass = combo ? Find<LBmpButton>("rzbLowCutBypass" + s) : nullptr;
    // Each lookup runs only if the one before succeeded, so testing bypass covers box and combo as
    // well.
    if (!bypass || !ValidChannel(c))
        return;
    const float freq = static_cast<float>(IndexToFreq(slider->Position()));
    box->SetText(EqFreqText(freq));
    const int slope = LowCutSlope(*bypass, *combo);
    UnitControl->SetHighPass(c, CutRecord(slider->Position(), slope));
    PendCutRedraw(c, true, freq, slope);
}

void TfmMain::isHighCutFreqOut3Change(QObject* Sender) {
    auto* slider = qobject_cast<LSlider*>(Sender);
    if (SuppressSend || !slider || !UnitControl)
        return;
    const int c = ControlTag(slider);
    const QString s = EqChannelSuffix(c);
    auto* box = Find<LValueBox>("cvdHighCutFreq" + s);
    auto* combo = box ? Find<LComboBox>("rzcHighCutSlop" + s) : nullptr;
    if (!combo || !ValidChannel(c))
        return;
    const float freq = static_cast<float>(IndexToFreq(slider->Position()));
    box->SetText(EqFreqText(freq));
    const int slope = HighCutSlope(*combo);
    UnitControl->SetLowPass(c, CutRecord(slider->Position(), slope));
    PendCutRedraw(c, false, freq, slope);
}

// Keeps at most one entry per channel and side. Three moves of channel 2's low cut before a tick
// leave one entry with the third frequency; a move of its high cut adds a second entry.
void TfmMain::PendCutRedraw(int c, bool lowCut, float freq, int slope) {
    auto same = [&](const TEqPendingCut& p) { return p.Channel == c && p.LowCut == lowCut; };
    auto it = std::find_if(FPending.Cuts.begin(), FPending.Cuts.end(), same);
    if (it == FPending.Cuts.end()) {
        FPending.Cuts.emplace_back();
        // Adding an element may reallocate the vector, so the iterator is taken afresh.
        it = FPending.Cuts.end() - 1;
        it->Channel = c;
        it->LowCut = lowCut;
    }
    // An existing entry is updated in place and keeps its turn, whereas PendEqDrag moves its entry
    // to the end.
    it->Freq = freq;
    it->Slope = slope;
    EnableEqTimer("tmHpLpCurve");
}

void TfmMain::tmHpLpCurveTimer() {
    EqTimerTick("tmHpLpCurve");
    // The list is taken out before drawing, so an entry added meanwhile waits for a later tick and
    // can't disturb this loop.
    const std::vector<TEqPendingCut> cuts = std::move(FPending.Cuts);
    FPending.Cuts.clear();
    for (const TEqPendingCut& p : cuts) {
        // One entry that can't be drawn is passed over; the rest still get their turn.
        if (!ValidChannel(p.Channel))
            continue;
        BuildCutCurve(p.LowCut, p.Slope, p.Freq, CutLowSlot, p.Channel);
        Plot* plot = FPlots[std::size_t(p.Channel)].get();
        if (!plot)
            continue;
        if (p.LowCut)
            plot->ShowSelectedFilter(5, CutLowSlot, 0, 0, true);
        else
            plot->ShowSelectedFilter(6, CutHighSlot, 0, 0, true);
        // The sum is redrawn after the cut's own curve has been rebuilt, and the page is updated
        // last, as in FinishCutRedraw.
        plot->DrawSum(p.Channel);
        if (plot->Graph)
            plot->Graph->UpdateCurvePage();
    }
}
