// Band selection, the parameter panel, and band edits from the table, the
// sliders and the keys.
#include "dialogs/TfmBbe.h"
#include "main/MainEq.h"
#include "protocol/Constants.h"

#include <QTimer>

#include <algorithm>
#include <cstring>

using namespace eqnames;

namespace {
// About the display's rate: a drag or a held slider moves faster than a
// curve can be seen to change, so each tick takes every move since the last.
constexpr qint64 EqTickMs = 16;
} // namespace

QElapsedTimer& TfmMain::EqTickClock(const char* name) {
    for (auto& [n, clock] : FEqTicks)
        if (std::strcmp(n, name) == 0)
            return clock;
    return FEqTicks.emplace_back(name, QElapsedTimer()).second;
}

void TfmMain::EnableEqTimer(const char* name) {
    // An enabled timer is not restarted, so a burst of edits waits one tick.
    auto* t = Find<QTimer>(name);
    if (!t || t->isActive())
        return;
    const QElapsedTimer& last = EqTickClock(name);
    const qint64 since = last.isValid() ? last.elapsed() : EqTickMs;
    t->start(int(std::clamp<qint64>(EqTickMs - since, 1, EqTickMs)));
}

void TfmMain::EqTimerTick(const char* name) {
    if (auto* t = Find<QTimer>(name))
        t->stop();
    EqTickClock(name).restart();
}

void TfmMain::ShowBandParameters(int channel, double q, double gain, double freq) {
    if (SuppressSend)
        return;
    const QString s = EqChannelSuffix(channel);
    auto* isFreq = Find<LSlider>("isEqFreq" + s);
    auto* isBw = Find<LSlider>("isEqBw" + s);
    auto* isGain = Find<LSlider>("isEqGain" + s);
    if (!isFreq || !isBw || !isGain)
        return;
    std::function<void(const QString&)> texts[3];
    const char* const stems[] = {"Freq", "Bw", "Gain"};
    for (int k = 0; k < 3; ++k) {
        if (ValuesInLabels(channel)) {
            auto* l = Find<LLabel>(QString("lbEq") + stems[k] + s);
            if (!l)
                return;
            texts[k] = [l](const QString& t) { l->SetCaption(t); };
        } else {
            auto* b = Find<LValueBox>(QString("cvdEq") + stems[k] + s);
            if (!b)
                return;
            texts[k] = [b](const QString& t) { b->SetText(t); };
        }
    }
    SuppressSend = 1;
    isFreq->SetPosition(FreqToIndex(freq));
    isGain->SetPosition(GainToIndex(gain));
    isBw->SetPosition(QToIndex(q));
    texts[0](EqFreqText(freq));
    texts[1](EqQText(isBw->Position()));
    texts[2](EqGainText(isGain->Position()));
    SuppressSend = 0;
}

void TfmMain::FocusEqFreqBox(int channel) {
    auto* box = Find<LValueBox>("cvdEqFreq" + EqChannelSuffix(channel));
    // No focus moves while start-up is still creating the windows.
    if (box && fmBbe)
        box->setFocus(Qt::OtherFocusReason);
}

void TfmMain::SelectBand(int c, int band, int markerKind) {
    TMyPEQGain* table = Table(*this, c);
    if (!table)
        return;
    const BandRow r = ReadRow(*table, band);
    table->SetNowIndex(band);
    FEqNoBand[std::size_t(c)] = false;
    ShowBandParameters(c, r.q, r.gain, r.freq);
    if (Plot* plot = FPlots[std::size_t(c)].get()) {
        DrawSelectedBand(*plot, c, band, r, markerKind);
        if (plot->Graph)
            plot->Graph->UpdateCurvePage();
    }
}

void TfmMain::rzbEq1InAClick(QObject* Sender) {
    auto* button = qobject_cast<LBmpButton*>(Sender);
    if (!button)
        return;
    const int c = button->GroupIndex() - 1;
    const int band = ControlTag(button);
    if (!ValidChannel(c))
        return;
    // Edits still waiting for their tick go to the band they were made on.
    FlushEqEdits();
    TMyPEQGain* table = Table(*this, c);
    LLabel* hint = HintLabel(*this, c);
    if (!table || !hint)
        return;
    SelectBand(c, band, EqMarkerKind(c, band));
    hint->setVisible(true);
    FocusEqFreqBox(c);
}

void TfmMain::peqPeqInAEditMouseDown(TMyPEQGain* Sender, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    if (!Sender)
        return;
    const int c = ControlTag(Sender);
    if (!ValidChannel(c))
        return;
    FlushEqEdits();
    const int band = Sender->GetNowIndex();
    LBmpButton* button = BandButton(*this, c, band);
    LLabel* hint = HintLabel(*this, c);
    if (!button || !hint)
        return;
    button->SetDown(true);
    SelectBand(c, band, EqMarkerKind(c, band));
    hint->setVisible(true);
}

void TfmMain::peqPeqInAPeqTypeMouseWheel(QObject*, bool& Handled) {
    // The type changes only by a choice from its list.
    Handled = true;
}

void TfmMain::peqPeqInAChange(TMyPEQGain* Sender) {
    // A drag stores and draws its band itself; a fill only shows the model;
    // every other edit goes on.
    if (FDrag.Writing || !Sender || !UnitControl || UnitControl->ImageHeld())
        return;
    const int band = Sender->GetNowIndex();
    const int c = ControlTag(Sender);
    if (!ValidChannel(c))
        return;
    LMyFFTDraw* graph = Graph(*this, c);
    LBmpButton* button = BandButton(*this, c, band);
    LLabel* hint = HintLabel(*this, c);
    if (!graph || !button || !hint)
        return;
    Sender->SetNowIndex(band);
    if (c == SubwooferChannel && FreqToIndex(Sender->GetFreqValue(band)) > SubwooferBandFreqMaxIndex)
        Sender->SetFreqValue(band, IndexToFreq(SubwooferBandFreqMaxIndex));
    const double freq = Sender->GetFreqValue(band);
    const double gain = Sender->GetGainValue(band);
    double q = Sender->GetQValue(band);
    const int type = RowType(*Sender, band);
    const bool bypass = Sender->GetBypassValue(band);

    const bool bypassSwitched = bypass != (UnitControl->GetPeqBypass(c, band) != 0);
    if (!bypassSwitched) {
        // Each write-back raises this event again, nested; that run stores
        // and draws the corrected band before this one goes on.
        // The type as the row showed it, so an edit starts from that reading.
        const int stored = UnitControl->GetPeqBand(c, band).Clamped().type;
        const int qIndex = QToIndex(q);
        int newQ = -1;
        if (type == BandPeak) {
            if (stored != BandPeak) {
                const int def = UnitControl->GetDefaultPeqBand(c, band).Clamped().q;
                if (qIndex != def)
                    newQ = def;
            }
        } else if (stored == type) {
            if (qIndex > EqShelfQMaxIndex)
                newQ = EqShelfQMaxIndex;
        } else if (qIndex != EqShelfQIndex) {
            newQ = EqShelfQIndex;
        }
        if (newQ >= 0) {
            Sender->SetQValue(band, newQ);
            q = Sender->GetQValue(band);
        }
    }
    PeqBand rec;
    rec.freq = std::uint16_t(ClampTo(FreqToIndex(freq), FreqIndexMin, FreqIndexMax));
    rec.gain = std::uint16_t(ClampTo(GainToIndex(gain), GainIndexMin, GainIndexMax));
    rec.q = std::uint8_t(ClampTo(QToIndex(q), QIndexMin, QIndexMax));
    rec.type = std::uint8_t(type);
    if (bypassSwitched)
        UnitControl->SetPeqForced(c, band, rec, bypass ? 1 : 0);
    else
        UnitControl->SetPeq(c, band, rec, bypass ? 1 : 0);
    if (SuppressSend)
        return;
    FEqNoBand[std::size_t(c)] = false;
    button->SetDown(true);
    if (Plot* plot = FPlots[std::size_t(c)].get()) {
        if (PlotFilter* f = plot->Filter(band)) {
            if (bypass)
                f->Set(0, freq, q, int(TPlotFilterType::Flat));
            else
                f->Set(gain, freq, q, type + 1);
        }
        DrawSelectedBand(*plot, c, band, {freq, gain, q, type}, EqMarkerKind(c, band));
    }
    graph->UpdateCurvePage();
    ShowBandParameters(c, q, gain, freq);
}

namespace {

// The value text of a panel slider: a label on three sections, a box elsewhere.
std::function<void(const QString&)> PanelText(const TfmMain& m, const char* stem, int c) {
    const QString s = EqChannelSuffix(c);
    if (ValuesInLabels(c)) {
        if (auto* l = m.Find<LLabel>(QString("lbEq") + stem + s))
            return [l](const QString& t) { l->SetCaption(t); };
    } else if (auto* b = m.Find<LValueBox>(QString("cvdEq") + stem + s)) {
        return [b](const QString& t) { b->SetText(t); };
    }
    return {};
}

} // namespace

void TfmMain::isEqFreqInAChange(QObject* Sender) {
    auto* slider = qobject_cast<LSlider*>(Sender);
    if (SuppressSend || !slider)
        return;
    const int c = ControlTag(slider);
    auto text = PanelText(*this, "Freq", c);
    if (!text || !Table(*this, c))
        return;
    const float freq = static_cast<float>(IndexToFreq(slider->Position()));
    text(EqFreqText(freq));
    PendEqEdit(c, 0, freq, 0, 0);
}

void TfmMain::isEqBwInAChange(QObject* Sender) {
    auto* slider = qobject_cast<LSlider*>(Sender);
    if (SuppressSend || !slider)
        return;
    const int c = ControlTag(slider);
    auto text = PanelText(*this, "Bw", c);
    TMyPEQGain* table = Table(*this, c);
    if (!text || !table)
        return;
    if (RowType(*table, table->GetNowIndex()) != BandPeak && slider->Position() > EqShelfQMaxIndex)
        slider->SetPosition(EqShelfQMaxIndex); // runs this handler again with the cap
    const int p = slider->Position();
    text(EqQText(p));
    PendEqEdit(c, 1, 0, p, 0);
}

void TfmMain::isEqGainInAChange(QObject* Sender) {
    auto* slider = qobject_cast<LSlider*>(Sender);
    if (SuppressSend || !slider)
        return;
    const int c = ControlTag(slider);
    auto text = PanelText(*this, "Gain", c);
    if (!text || !Table(*this, c))
        return;
    const int p = slider->Position();
    text(EqGainText(p));
    PendEqEdit(c, 2, 0, 0, IndexToGain(p));
}

void TfmMain::PendEqEdit(int c, int kind, float freq, double q, double gain) {
    TMyPEQGain* table = Table(*this, c);
    // With no band selected an edit has no band to go to.
    if (!table || FEqNoBand[std::size_t(c)])
        return;
    // The band is the one selected now: a click on another band before the
    // tick must not carry this edit over to it.
    const int band = table->GetNowIndex();
    auto same = [&](const TEqPendingEdit& e) { return e.Channel == c && e.Band == band && e.Kind == kind; };
    auto it = std::find_if(FPending.Edits.begin(), FPending.Edits.end(), same);
    if (it == FPending.Edits.end()) {
        FPending.Edits.emplace_back();
        it = FPending.Edits.end() - 1;
        it->Channel = c;
        it->Band = band;
        it->Kind = kind;
    }
    // For one field of one band the last value wins; nothing else is replaced.
    it->Freq = freq;
    it->QIndex = q;
    it->Gain = gain;
    EnableEqTimer("tmEqCurve");
}

void TfmMain::tmEqCurveTimer() {
    EqTimerTick("tmEqCurve");
    // Taken first: an edit pended while these are applied waits for the
    // next tick instead of changing the list under the loop.
    const std::vector<TEqPendingEdit> edits = std::move(FPending.Edits);
    FPending.Edits.clear();
    for (const TEqPendingEdit& e : edits) {
        if (!ValidChannel(e.Channel))
            continue;
        TMyPEQGain* table = Table(*this, e.Channel);
        if (!table || e.Band < 0 || e.Band >= table->GetChannelNumber())
            continue;
        // The table's change works on its current row.
        if (table->GetNowIndex() != e.Band)
            table->SetNowIndex(e.Band);
        switch (e.Kind) {
        case 0:
            table->SetFreqValue(e.Band, e.Freq);
            break;
        case 1:
            table->SetQValue(e.Band, e.QIndex);
            break;
        case 2:
            table->SetGainValue(e.Band, e.Gain);
            break;
        default:
            break;
        }
    }
}

void TfmMain::FlushEqEdits() {
    if (!FPending.Edits.empty())
        tmEqCurveTimer();
}

void TfmMain::cvdEqFreqInAKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers) {
    const int c = ControlTag(Sender);
    if (!ValidChannel(c))
        return;
    const QString s = EqChannelSuffix(c);
    auto* isFreq = Find<LSlider>("isEqFreq" + s);
    auto* isBw = Find<LSlider>("isEqBw" + s);
    auto* isGain = Find<LSlider>("isEqGain" + s);
    if (!isFreq || !isBw || !isGain || !Table(*this, c) || !HintLabel(*this, c))
        return;
    // One step per press; the key goes on to the box.
    switch (Key) {
    case Qt::Key_Left:
        isFreq->SetPosition(isFreq->Position() - 1);
        break;
    case Qt::Key_Right:
        isFreq->SetPosition(isFreq->Position() + 1);
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        isBw->SetPosition(isBw->Position() + 1);
        break;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        isBw->SetPosition(isBw->Position() - 1);
        break;
    case Qt::Key_Up:
        isGain->SetPosition(isGain->Position() + 1);
        break;
    case Qt::Key_Down:
        isGain->SetPosition(isGain->Position() - 1);
        break;
    default:
        break;
    }
}

void TfmMain::cvdEqFreqInAExit(QObject*) {}
