#pragma once

#include "eq/PlotFilter.h"

#include <QColor>

#include <array>
#include <memory>

class LMyFFTDraw;

// The curve calculator of one graph: 49 filter sections, their composite and
// the calls that put curves, markers and the selected band onto the graph.
// Slots 0..31 are bands, 32 the low cut, 33 the high cut, 34 the composite
// of 0..33, 35..39 the sections of a cut filter being built.
class Plot {
public:
    static constexpr int SectionCount = 49;
    static constexpr int SumSlot = 34;
    static constexpr int SummedSlots = 34; // slots 0..33 make the composite

    explicit Plot(LMyFFTDraw* graph);
    Plot(const Plot&) = delete;
    Plot& operator=(const Plot&) = delete;
    ~Plot();

    // Section by slot; null outside 0..48.
    PlotFilter* Filter(int slot) const;

    void DrawMarker(int index, float gain, int kind);
    void DrawSum(int colourIndex);
    void DrawFilterCurve(int index, const QColor& colour);
    void ShowSelectedFilter(int displayKind, int slot, float gain, float q, bool show);
    // The composite without drawing it.
    void SumSections();

    const int FilterCount = SectionCount;
    LMyFFTDraw* const Graph;
    std::array<std::unique_ptr<PlotFilter>, SectionCount> Filters;

private:
    // The versions of the terms and of the composite at the last sum: a sum
    // over the same curves is not made again.
    std::array<std::uint64_t, SummedSlots> FSummedVersions{};
    std::uint64_t FSumVersion = 0;
    const ResponseCurve* FSumCurve = nullptr;
};
