// Curve upkeep: the bands of a table into its graph, the cut filters from
// the model, and the band selection of all nine sections.
#include "eq/CutCurve.h"
#include "main/MainEq.h"
#include "protocol/Constants.h"

using namespace eqnames;

void TfmMain::BuildCutCurve(bool isLowCut, int slopeCode, double freq, int firstSlot, int channel) {
    if (!ValidChannel(channel) || !FPlots[std::size_t(channel)])
        return;
    BuildCutFilter(*FPlots[std::size_t(channel)], isLowCut, slopeCode, freq, firstSlot);
}

namespace {

// An image from a file or another unit may hold any index or slope; the
// curve draws what the cut's slider and slope list show.
PeqBand ShownCut(const TfmMain& m, const QString& slider, PeqBand band) {
    band = band.Clamped(true);
    if (const auto* s = m.Find<LSlider>(slider))
        band.freq = std::uint16_t(ClampTo<int>(band.freq, s->Min(), s->Max()));
    return band;
}

float CutFrequency(const PeqBand& band) {
    return static_cast<float>(IndexToFreq(ClampTo<int>(band.freq, FreqIndexMin, FreqIndexMax)));
}

} // namespace

void TfmMain::RefreshLowCutCurve(LMyFFTDraw* graph) {
    if (!graph || !UnitControl)
        return;
    const int c = graph->Tag();
    if (!ValidChannel(c) || !FPlots[std::size_t(c)])
        return;
    const PeqBand band = ShownCut(*this, "isLowCutFreq" + EqChannelSuffix(c), UnitControl->GetHighPass(c));
    BuildCutCurve(true, band.type, CutFrequency(band), CutLowSlot, c);
    FPlots[std::size_t(c)]->DrawSum(c);
}

void TfmMain::RefreshHighCutCurve(LMyFFTDraw* graph) {
    if (!graph || !UnitControl)
        return;
    const int c = graph->Tag();
    if (!ValidChannel(c) || !FPlots[std::size_t(c)])
        return;
    const PeqBand band = ShownCut(*this, "isHighCutFreq" + EqChannelSuffix(c), UnitControl->GetLowPass(c));
    BuildCutCurve(false, band.type, CutFrequency(band), CutLowSlot, c);
    FPlots[std::size_t(c)]->DrawSum(c);
}

void TfmMain::RedrawPeqCurves(LMyFFTDraw* graph) {
    if (!graph)
        return;
    const int c = graph->Tag();
    if (!ValidChannel(c) || !FPlots[std::size_t(c)])
        return;
    TMyPEQGain* table = Table(*this, c);
    if (!table)
        return;
    Plot& plot = *FPlots[std::size_t(c)];
    for (int b = 0; b < table->GetChannelNumber() && b < 32; ++b) {
        const double freq = table->GetFreqValue(b);
        const double gain = table->GetGainValue(b);
        const double q = table->GetQValue(b);
        const int type = table->GetTypeValue(b);
        if (table->GetBypassValue(b))
            plot.Filter(b)->Set(0, freq, q, int(TPlotFilterType::Flat));
        else
            plot.Filter(b)->Set(gain, freq, q, type + 1);
        // A bypassed band's marker keeps its gain while its section is flat.
        plot.DrawMarker(b, float(gain), EqMarkerKind(c, b));
    }
    plot.DrawSum(c);
}

void TfmMain::ClearEqSelection() {
    for (int c = 0; c < EqChannelCount; ++c) {
        TMyPEQGain* table = Table(*this, c);
        if (!table)
            return;
        int b = table->GetNowIndex();
        // Band 16 of a microphone shares its index with "no band"; the
        // section's own flag tells them apart.
        if (FEqNoBand[std::size_t(c)] || b < 0 || b >= table->GetChannelNumber())
            b = 0;
        if (!BandButton(*this, c, b))
            return;
        for (int k = 0; k < table->GetChannelNumber(); ++k)
            if (LBmpButton* button = BandButton(*this, c, k))
                button->SetDown(false);
        ShowBandParameters(c, 0.4, 0, 19.7);
        table->SetNowIndex(EqNoBand);
        table->SetNowIndex(-1);
        FEqNoBand[std::size_t(c)] = true;
        if (Plot* plot = FPlots[std::size_t(c)].get()) {
            plot->ShowSelectedFilter(1, 0, 0, 0.4f, false);
            plot->DrawSum(c);
            if (plot->Graph)
                plot->Graph->UpdateCurvePage();
        }
    }
}

void TfmMain::SelectFirstEqBand() {
    for (int c = 0; c < EqChannelCount; ++c) {
        TMyPEQGain* table = Table(*this, c);
        if (!table || !HintLabel(*this, c))
            return;
        LBmpButton* button = BandButton(*this, c, 0);
        if (!button)
            return;
        button->SetDown(true);
        SelectBand(c, 0, CircleNumber);
    }
}
