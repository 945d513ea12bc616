// Grabbing band markers and cut-filter handles on the graphs and dragging them.
#include "eq/CutCurve.h"
#include "main/MainEq.h"
#include "protocol/Constants.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

using namespace eqnames;

namespace {

const QColor DraggedCutColor(0x00, 0x80, 0x00);

bool HasLowCut(int c) {
    return c <= 2 || c == SubwooferChannel;
}
bool HasHighCut(int c) {
    return c == SubwooferChannel;
}

// The slots a graph draws markers in, highest first: the cut handles the
// channel has, then its bands. A slot never drawn has no marker to hit.
std::vector<int> MarkerSlots(int c, const TMyPEQGain& table) {
    std::vector<int> list;
    if (HasHighCut(c))
        list.push_back(CutHighSlot);
    if (HasLowCut(c))
        list.push_back(CutLowSlot);
    for (int b = std::min(table.GetChannelNumber(), CutLowSlot) - 1; b >= 0; --b)
        list.push_back(b);
    return list;
}

// The plot area's place in the control: markers are in plot-area pixels.
QPoint PlotOrigin(const LMyFFTDraw& g) {
    return g.PlotRect().topLeft();
}

bool Hit(const LMyFFTDraw& g, const TMyPEQGain& table, int p, double scale, int X, int Y) {
    const int w = g.GetPlotWidth();
    const int h = g.GetPlotHeight();
    if (w <= 0 || h <= 0)
        return false;
    const QPoint o = PlotOrigin(g);
    const double mx = std::trunc(g.GetBlockPos(p).x() * scale);
    const double xi = g.XMin() + double(X - o.x()) / w * (g.XMax() - g.XMin());
    const double px = std::trunc(w * (xi - g.XMin()) / (g.XMax() - g.XMin()) * scale);
    const double target = p < CutLowSlot ? table.GetGainValue(p) : 0.0;
    double r = std::trunc(double(Y - o.y()) / h * (g.YMax() - g.YMin())) + g.YMin();
    if (target < 0)
        r += 1;
    const double d = std::trunc(std::fabs(r + target));
    return std::fabs(px - mx) <= 4 && d <= 1;
}

// An invalid colour gives the box its own colour back.
void SetBoxColor(LValueBox* box, const QColor& colour) {
    if (box)
        box->SetFontColor(colour);
}

} // namespace

void TfmMain::fftDrawInAMouseDown(LMyFFTDraw* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers, int X,
                                  int Y) {
    // A press ends a drag whose release never came.
    EndEqDrag();
    FLastHandle = -1;
    if (!Sender)
        return;
    const int c = Sender->Tag();
    // The overview graphs carry no markers.
    if (!ValidChannel(c) || Graph(*this, c) != Sender)
        return;
    TMyPEQGain* table = Table(*this, c);
    if (!table)
        return;
    if (Button == Qt::LeftButton) {
        for (int p : MarkerSlots(c, *table)) {
            if (!Hit(*Sender, *table, p, 1.0, X, Y))
                continue;
            FSelectedHandle = p;
            FLastHandle = p;
            FDrag.Graph = Sender;
            LBmpButton* button = BandButton(*this, c, p);
            // A cut handle within reach wins over any band.
            if (p >= CutLowSlot || !button)
                return;
            button->SetDown(true);
            if (button->OnClick)
                button->OnClick(button);
            if (c <= 2)
                ScrollPeqRowIntoView(c, p);
        }
    }
    if (c == 7 || c == 8) {
        auto* sel = Find<LBmpButton>(c == 7 ? "rzbEqSelEcho" : "rzbEqSelRvb");
        if (sel && !sel->Down()) {
            sel->SetDown(true);
            if (sel->OnClick)
                sel->OnClick(sel);
        }
    }
}

void TfmMain::fftDrawInAMouseMove(LMyFFTDraw* Sender, Qt::KeyboardModifiers, int X, int Y) {
    if (X == FEqLastMouseX && Y == FEqLastMouseY)
        return;
    FEqLastMouseX = X;
    FEqLastMouseY = Y;
    if (!Sender || !UnitControl)
        return;
    const int c = Sender->Tag();
    if (!ValidChannel(c) || Graph(*this, c) != Sender)
        return;
    TMyPEQGain* table = Table(*this, c);
    if (!table)
        return;
    if (FSelectedHandle != -1) {
        // Only the graph the marker was grabbed on drags it, and only while
        // the button is held: a release that went elsewhere ends the drag.
        if (Sender != FDrag.Graph)
            return;
        if (!(Sender->ButtonsHeld() & Qt::LeftButton))
            EndEqDrag();
    }
    if (FSelectedHandle == -1) {
        const int dpi = EqScreenDpi > 0 ? EqScreenDpi : logicalDpiX();
        const double scale = dpi == 96 ? 1.5 : 1.0;
        bool over = false;
        for (int p : MarkerSlots(c, *table))
            if (Hit(*Sender, *table, p, scale, X, Y)) {
                over = true;
                break;
            }
        Sender->setCursor(over ? Qt::CrossCursor : Qt::ArrowCursor);
        return;
    }
    const int w = Sender->GetPlotWidth();
    const int h = Sender->GetPlotHeight();
    if (w <= 0 || h <= 0)
        return;
    const QPoint o = PlotOrigin(*Sender);
    const double xi = Sender->XMin() + double(X - o.x()) / w * (Sender->XMax() - Sender->XMin());
    const int fi =
        ClampTo(FreqToIndex(std::pow(CurveTopFrequency, xi / CurvePointCount)), FreqIndexMin, FreqIndexMax);
    double f = IndexToFreq(fi);
    // The pointer's row in dB. A band below 0 dB keeps the row's value too:
    // grabbing it must not move it.
    double v = double(Y - o.y()) / h * (Sender->YMax() - Sender->YMin()) + Sender->YMin();
    v = ClampTo(v, -12.0, 12.0);
    const double gain = std::trunc(-v * 10.0) * 0.1;

    if (FSelectedHandle >= 0 && FSelectedHandle < CutLowSlot) {
        const int b = FSelectedHandle;
        LBmpButton* button = BandButton(*this, c, b);
        LLabel* hint = HintLabel(*this, c);
        if (!button || !hint)
            return;
        if (c == SubwooferChannel && FreqToIndex(f) > SubwooferBandFreqMaxIndex)
            f = IndexToFreq(SubwooferBandFreqMaxIndex);
        const double q = table->GetQValue(b);
        const int type = RowType(*table, b);
        // The drag stores and draws the band itself.
        FDrag.Writing = true;
        table->SetFreqValue(b, f);
        table->SetGainValue(b, gain);
        FDrag.Writing = false;
        FDrag.Moved = true;
        button->SetDown(true);
        const bool bypass = table->GetBypassValue(b);
        TEqPendingDrag pending;
        pending.Channel = c;
        pending.Freq = float(f);
        pending.Gain = gain;
        pending.Q = q;
        pending.Type = type;
        pending.Band = b;
        pending.Bypass = bypass ? 1 : 0;
        PendEqDrag(pending);
        PeqBand rec;
        rec.freq = std::uint16_t(std::min(FreqToIndex(f), FreqIndexMax));
        rec.gain = std::uint16_t(ClampTo(GainToIndex(gain), GainIndexMin, GainIndexMax));
        rec.q = std::uint8_t(QToIndex(q));
        rec.type = std::uint8_t(type);
        table->SetNowIndex(b);
        FEqNoBand[std::size_t(c)] = false;
        // Unforced: while the link is busy only the newest position waits.
        UnitControl->SetPeq(c, b, rec, bypass ? 1 : 0);
        return;
    }

    if (c == SubwooferChannel && FreqToIndex(f) > SubwooferCutFreqMaxIndex)
        f = IndexToFreq(SubwooferCutFreqMaxIndex);
    FDrag.Moved = true;
    // The low cut is the high-pass filter, the high cut the low-pass one.
    const bool lowCut = FSelectedHandle == CutLowSlot;
    const QString s = EqChannelSuffix(c);
    const QString side = lowCut ? "LowCut" : "HighCut";
    auto* box = Find<LValueBox>("cvd" + side + "Freq" + s);
    auto* combo = Find<LComboBox>("rzc" + side + "Slop" + s);
    auto* slider = Find<LSlider>("is" + side + "Freq" + s);
    auto* bypass = lowCut ? Find<LBmpButton>("rzbLowCutBypass" + s) : nullptr;
    if (!box || !combo || !slider || (lowCut && !bypass))
        return;
    if (lowCut)
        box->SetText(EqFreqText(f));
    slider->SetPosition(FreqToIndex(f));
    PendCutRedraw(c, lowCut, float(f), lowCut ? LowCutSlope(*bypass, *combo) : HighCutSlope(*combo));
    PeqBand rec = lowCut ? UnitControl->GetHighPass(c) : UnitControl->GetLowPass(c);
    rec.freq = std::uint16_t(slider->Position());
    if (lowCut)
        UnitControl->SetHighPass(ControlTag(slider), rec);
    else
        UnitControl->SetLowPass(ControlTag(slider), rec);
    if (!FEqNoBand[std::size_t(c)]) {
        LBmpButton* current = BandButton(*this, c, table->GetNowIndex());
        if (!current)
            return;
        table->SetNowIndex(-1);
        current->SetDown(false);
    }
    SetBoxColor(box, DraggedCutColor);
}

void TfmMain::fftDrawInAMouseUp(LMyFFTDraw* Sender, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    if (Sender)
        ResetCutBoxColours(Sender->Tag());
    EndEqDrag();
}

void TfmMain::ResetCutBoxColours(int c) {
    if (c <= 2 || c == SubwooferChannel) {
        const QString s = EqChannelSuffix(c);
        for (const QString& n : {"cvdLowCutFreq" + s, "cvdHighCutFreq" + s})
            SetBoxColor(Find<LValueBox>(n), QColor());
    }
}

void TfmMain::EndEqDrag() {
    const int handle = FSelectedHandle;
    const bool moved = FDrag.Moved;
    LMyFFTDraw* graph = FDrag.Graph;
    FSelectedHandle = -1;
    FDrag.Graph = nullptr;
    FDrag.Moved = false;
    if (handle == -1 || !graph)
        return;
    const int c = graph->Tag();
    if (!ValidChannel(c))
        return;
    ResetCutBoxColours(c);
    if (!moved || !UnitControl)
        return;
    // Every move went out unforced, so a busy link may have merged the last
    // one away: the value the drag leaves goes out once more, forced.
    if (handle < CutLowSlot)
        UnitControl->SetPeqForced(c, handle, UnitControl->GetPeqBand(c, handle),
                                  UnitControl->GetPeqBypass(c, handle));
    else if (handle == CutLowSlot)
        UnitControl->SetHighPassForced(c, UnitControl->GetHighPass(c));
    else
        UnitControl->SetLowPassForced(c, UnitControl->GetLowPass(c));
}

void TfmMain::PendEqDrag(const TEqPendingDrag& drag) {
    auto same = [&](const TEqPendingDrag& p) { return p.Channel == drag.Channel && p.Band == drag.Band; };
    auto it = std::find_if(FPending.Mouse.begin(), FPending.Mouse.end(), same);
    // The dragged band is drawn last, so its panel is the one left showing.
    if (it != FPending.Mouse.end())
        FPending.Mouse.erase(it);
    FPending.Mouse.push_back(drag);
    EnableEqTimer("tmMouseEqCurve");
}

void TfmMain::tmMouseEqCurveTimer() {
    EqTimerTick("tmMouseEqCurve");
    const std::vector<TEqPendingDrag> drags = std::move(FPending.Mouse);
    FPending.Mouse.clear();
    for (const TEqPendingDrag& p : drags) {
        if (!ValidChannel(p.Channel))
            continue;
        ShowBandParameters(p.Channel, p.Q, p.Gain, p.Freq);
        FocusEqFreqBox(p.Channel);
        Plot* plot = FPlots[std::size_t(p.Channel)].get();
        if (!plot)
            continue;
        if (PlotFilter* f = plot->Filter(p.Band)) {
            if (p.Bypass)
                f->Set(0, p.Freq, p.Q, int(TPlotFilterType::Flat));
            else
                f->Set(p.Gain, p.Freq, p.Q, p.Type + 1);
        }
        DrawSelectedBand(*plot, p.Channel, p.Band, {p.Freq, p.Gain, p.Q, p.Type},
                         EqMarkerKind(p.Channel, p.Band));
        if (LLabel* hint = HintLabel(*this, p.Channel)) {
            hint->setVisible(true);
            if (plot->Graph)
                plot->Graph->UpdateCurvePage();
        }
    }
}
