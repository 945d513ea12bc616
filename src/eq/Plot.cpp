#include "eq/Plot.h"

#include "controls/LMyFFTDraw.h"
#include "protocol/Constants.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

QColor ColorOf(RgbColor rgb) {
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

double AxisPosition(double freq) {
    // A section with a frequency outside the axis keeps its marker off the graph.
    return freq > 0 && std::isfinite(freq) ? CurveIndexOfFrequency(freq) : 0.0;
}

} // namespace

Plot::Plot(LMyFFTDraw* graph) : Graph(graph) {
    for (auto& f : Filters)
        f = std::make_unique<PlotFilter>();
}

Plot::~Plot() = default;

PlotFilter* Plot::Filter(int slot) const {
    return slot >= 0 && slot < SectionCount ? Filters[slot].get() : nullptr;
}

void Plot::DrawMarker(int index, float gain, int kind) {
    const PlotFilter* f = Filter(index);
    if (!f || !Graph)
        return;
    Graph->DrawBlock(gain, AxisPosition(f->Freq), ColorOf(BandColorAt(index)), index, false, kind);
    Graph->SetBlockParameter(index, f->Freq, f->Gain, f->Q, f->Type);
}

void Plot::SumSections() {
    // Summed in slot order from 0.0, into a local buffer so that the loop
    // vectorises; the composite slot is not one of its own terms. Sections
    // known to be flat add exactly 0.0 and are skipped.
    std::array<std::uint64_t, SummedSlots> versions;
    for (int s = 0; s < SummedSlots; ++s)
        versions[std::size_t(s)] = std::as_const(*Filters[s]).Response.Version();
    // Sections are replaced only as whole objects; the composite's own
    // object and version say nobody wrote it since.
    const ResponseCurve& shown = std::as_const(*Filters[SumSlot]).Response;
    if (FSumCurve == &shown && FSumVersion == shown.Version() && versions == FSummedVersions)
        return;
    ResponseCurve& out = Filters[SumSlot]->Response;
    const auto remember = [&] {
        FSummedVersions = versions;
        FSumVersion = out.Version();
        FSumCurve = &out;
    };
    const double* terms[SummedSlots];
    int count = 0;
    for (int s = 0; s < SummedSlots; ++s)
        if (const ResponseCurve& r = std::as_const(*Filters[s]).Response; !r.KnownFlat())
            terms[count++] = r.data();
    if (count == 0) {
        out.SetFlat();
        remember();
        return;
    }
    // In blocks that stay in the first-level cache.
    constexpr int Block = 512;
    double* dst = out.Overwrite();
    for (int b = 0; b < CurvePointCount; b += Block) {
        alignas(64) double sum[Block] = {};
        for (int t = 0; t < count; ++t) {
            const double* r = terms[t] + b;
            for (int i = 0; i < Block; ++i)
                sum[i] += r[i];
        }
        std::copy(sum, sum + Block, dst + b);
    }
    remember();
}

void Plot::DrawSum(int colourIndex) {
    SumSections();
    if (Graph)
        Graph->FFTDraw(std::as_const(*Filters[SumSlot]).Response.data(), CurvePointCount, SumSlot,
                       ColorOf(CurveColorAt(colourIndex)), TMyPlotStyle::Line);
}

void Plot::DrawFilterCurve(int index, const QColor& colour) {
    const PlotFilter* f = Filter(index);
    if (!f || !Graph)
        return;
    Graph->FFTDraw(f->Response.data(), CurvePointCount, index, colour, TMyPlotStyle::Line);
}

void Plot::ShowSelectedFilter(int displayKind, int slot, float gain, float q, bool show) {
    if (slot < 0)
        slot = 0;
    const PlotFilter* f = Filter(slot);
    if (!Graph || !f)
        return;
    if (!show) {
        Graph->SetCurveDisplay(false);
        return;
    }
    Graph->DrawParam(displayKind, gain, AxisPosition(f->Freq), static_cast<float>(f->Freq), q,
                     QColor(0xFF, 0xFF, 0x00));
    Graph->DrawCurveFill(displayKind, f->Response.data(), CurvePointCount);
    Graph->SetCurveDisplay(true);
}
