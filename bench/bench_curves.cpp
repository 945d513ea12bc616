// Curve computation and drawing, each beside a plain evaluation of the
// transfer function with std::complex at every point, and beside the same
// evaluation on a grid made once and with flat sections left out, so that a
// ratio compares the evaluation and not what the reference repeats.
#include "controls/LMyFFTDraw.h"
#include "eq/Plot.h"
#include "support/TestApp.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

namespace {

// Times equalizer curves at four scales: one section, the composite sum, a whole window of twelve
// graphs, and one step of a marker drag. The work under test and its references share the
// SectionFill signature, so FullWindow, DragStep and ShownDragStep run the same steps and differ
// only in the function that fills a section. A fill stores parameters and computes a response in a
// PlotFilter; DrawChannel then reads those filters to draw markers, selection and sum, so filling
// must come before drawing. Graphs, plots and starting curves are set up ahead of the timed loops.
void App() {
    TestApp(TestAppKind::Widgets, "bench_curves");
}

// The straightforward way: per point the frequency, e^-jw and a complex quotient.
void ReferenceResponse(PlotFilter& f) {
    // The design takes no arguments, so the caller must have put gain, frequency, Q and type into
    // the filter's fields by now.
    f.DesignBiquad();
    const BiquadCoefficients& c = f.Coefficients();
    const double top = std::log10(48000.0);
    for (int i = 0; i < CurvePointCount; ++i) {
        // Points are evenly spaced in log frequency: i = 0 gives 1 Hz, the midpoint about 219 Hz
        // (the square root of 48000), and the last point stays just below 48000 Hz.
        const double freq = std::pow(10.0, top * i / CurvePointCount);
        // 48000 Hz maps to pi, which makes it half the sampling rate; 1000 Hz gives w of about
        // 0.0654. The reference thus assumes 96 kHz, the rate Window sets on its graphs.
        const double w = std::numbers::pi * freq / 48000.0;
        const std::complex<double> z1 = std::polar(1.0, -w), z2 = std::polar(1.0, -2 * w);
        const std::complex<double> b = c.b0 + c.b1 * z1 + c.b2 * z2;
        const std::complex<double> a = c.a0 + c.a1 * z1 + c.a2 * z2;
        f.Response[i] = 20.0 * std::log10(std::abs(b / a));
    }
}

void ReferenceSum(Plot& plot) {
    // Composite straight from the transfer functions: the product of all sections.
    const double top = std::log10(48000.0);
    // Bound by reference so that the loop below writes into the plot's own sum slot and not into a
    // copy.
    auto& sum = plot.Filters[Plot::SumSlot]->Response;
    // Each section is designed once before the point loop, which then only reads coefficients. The
    // stored section responses are not used here, so this reference times design and evaluation
    // together.
    for (int s = 0; s < Plot::SummedSlots; ++s)
        plot.Filters[s]->DesignBiquad();
    for (int i = 0; i < CurvePointCount; ++i) {
        const double freq = std::pow(10.0, top * i / CurvePointCount);
        const double w = std::numbers::pi * freq / 48000.0;
        const std::complex<double> z1 = std::polar(1.0, -w), z2 = std::polar(1.0, -2 * w);
        // Multiplying the complex gains and taking one logarithm at the end equals adding the
        // sections in dB: +6 dB and -6 dB are factors of about 1.995 and 0.501, whose product is
        // 1, or 0 dB.
        std::complex<double> h = 1.0;
        for (int s = 0; s < Plot::SummedSlots; ++s) {
            const BiquadCoefficients& c = plot.Filters[s]->Coefficients();
            h *= (c.b0 + c.b1 * z1 + c.b2 * z2) / (c.a0 + c.a1 * z1 + c.a2 * z2);
        }
        sum[i] = 20.0 * std::log10(std::abs(h));
    }
}

// The same complex evaluation on a grid of e^-jw and e^-2jw made once, as the
// fast path keeps its own axis: what is left is the evaluation itself.
struct ReferenceGrid {
    ReferenceGrid() {
        const double top = std::log10(48000.0);
        for (int i = 0; i < CurvePointCount; ++i) {
            // Must stay the same formula as in ReferenceResponse, or the cached and uncached
            // references would evaluate different points.
            const double freq = std::pow(10.0, top * i / CurvePointCount);
            const double w = std::numbers::pi * freq / 48000.0;
            z1[i] = std::polar(1.0, -w);
            z2[i] = std::polar(1.0, -2 * w);
        }
    }
    // Both vectors get their full size from these initializers, which run before the constructor
    // body, so it can assign by index.
    std::vector<std::complex<double>> z1 = std::vector<std::complex<double>>(CurvePointCount);
    std::vector<std::complex<double>> z2 = std::vector<std::complex<double>>(CurvePointCount);
};

// The grid is built on the first call and kept until the process ends; later calls cost only the
// check that it exists.
const ReferenceGrid& Grid() {
    static const ReferenceGrid grid;
    return grid;
}

// Differs from ReferenceResponse in two ways: the powers of z come from the grid, and the output
// pointer is fetched once instead of going through Response at each point.
void CachedGridResponse(PlotFilter& f) {
    f.DesignBiquad();
    const BiquadCoefficients& c = f.Coefficients();
    const ReferenceGrid& g = Grid();
    double* out = f.Response.data();
    for (int i = 0; i < CurvePointCount; ++i) {
        const std::complex<double> b = c.b0 + c.b1 * g.z1[i] + c.b2 * g.z2[i];
        const std::complex<double> a = c.a0 + c.a1 * g.z1[i] + c.a2 * g.z2[i];
        out[i] = 20.0 * std::log10(std::abs(b / a));
    }
}

// A section whose numerator is its denominator is 0 dB everywhere: the fast
// path stores nothing for it, and so may a fair reference.
bool FlatDesign(PlotFilter& f) {
    f.DesignBiquad();
    const BiquadCoefficients& c = f.Coefficients();
    // The comparison is exact, with no tolerance: a section that is merely close to flat returns
    // false and gets its full curve. On false, Response is left untouched and the caller has to
    // fill it.
    if (c.b0 != c.a0 || c.b1 != c.a1 || c.b2 != c.a2)
        return false;
    f.Response.SetFlat();
    return true;
}

using SectionFill = void (*)(PlotFilter&, double gain, double freq, double q, int type);

void FastSet(PlotFilter& f, double gain, double freq, double q, int type) {
    f.Set(gain, freq, q, type);
}
void ReferenceSet(PlotFilter& f, double gain, double freq, double q, int type) {
    f.Gain = gain;
    f.Freq = freq;
    f.Q = q;
    f.Type = type;
    ReferenceResponse(f);
}

// Stores the parameters without computing anything; Response stays as it was until one of the
// response functions or FlatDesign runs.
void StoreParameters(PlotFilter& f, double gain, double freq, double q, int type) {
    f.Gain = gain;
    f.Freq = freq;
    f.Q = q;
    f.Type = type;
}
void CachedGridSet(PlotFilter& f, double gain, double freq, double q, int type) {
    StoreParameters(f, gain, freq, q, type);
    CachedGridResponse(f);
}
// For a section that is not flat the design runs twice, once in the test and again in
// ReferenceResponse, which does not rely on its caller having designed.
void FlatSkippedSet(PlotFilter& f, double gain, double freq, double q, int type) {
    StoreParameters(f, gain, freq, q, type);
    if (!FlatDesign(f))
        ReferenceResponse(f);
}
void FlatSkippedCachedGridSet(PlotFilter& f, double gain, double freq, double q, int type) {
    StoreParameters(f, gain, freq, q, type);
    if (!FlatDesign(f))
        CachedGridResponse(f);
}

// Gains cycle through -3 to +3 dB and seed shifts the cycle: band 0 gets -3 at seed 0 and -2 at
// seed 1. Frequencies grow by 1.35 per band, from 40 Hz to about 12 kHz at band 19, and Q runs
// from 0.7 to 1.5. Slots 32 and 33 are set flat separately, so bands must not exceed 32.
void FillChannel(Plot& plot, int bands, SectionFill set, int seed) {
    for (int b = 0; b < bands; ++b)
        set(*plot.Filters[b], ((b + seed) % 7) - 3.0, 40.0 * std::pow(1.35, b), 0.7 + 0.2 * (b % 5),
            int(TPlotFilterType::Peak));
    set(*plot.Filters[32], 0, 40, 0.05, int(TPlotFilterType::Flat));
    set(*plot.Filters[33], 0, 16000, 0.05, int(TPlotFilterType::Flat));
}

struct Window {
    Window() {
        // Comes first because Qt needs its application object before a widget can be constructed.
        App();
        const int widths[12] = {1030, 1030, 1030, 1030, 1030, 1030, 1030, 540, 540, 360, 360, 360};
        for (int k = 0; k < 12; ++k) {
            auto g = std::make_unique<LMyFFTDraw>();
            g->resize(widths[k], 231);
            g->SetXAutoScale(false);
            g->SetYAutoScale(false);
            g->SetXMin(k >= 9 ? 1020 : 966);
            g->SetXMax(3840);
            g->SetSampleRate(TSampleRate::n96000);
            g->CheckLayoutForTest();
            // The plot receives a raw pointer while the graph's ownership goes to the other
            // vector. Moving the unique_ptr does not move the widget, so the pointer stays valid.
            plots.push_back(std::make_unique<Plot>(g.get()));
            graphs.push_back(std::move(g));
        }
    }
    // Declared before plots on purpose of lifetime: members are destroyed in reverse order, so the
    // plots go before the graphs they point to.
    std::vector<std::unique_ptr<LMyFFTDraw>> graphs;
    std::vector<std::unique_ptr<Plot>> plots;
};

// Indexed by the same k as the widths in Window, so the two tables must keep the same order and
// length.
constexpr int BandCounts[12] = {20, 20, 10, 9, 6, 5, 6, 5, 5, 1, 1, 1};

// Marker heights and the selected filter come from the Gain and Q fields, which each fill function
// has to leave set. The plot needs a graph, since the last call goes through plot.Graph.
void DrawChannel(Plot& plot, int bands, int selected) {
    for (int b = 0; b < bands; ++b)
        plot.DrawMarker(b, static_cast<float>(plot.Filters[b]->Gain), CircleNumber);
    plot.DrawMarker(32, 0, SquareHPF);
    plot.DrawMarker(33, 0, SquareLPF);
    plot.ShowSelectedFilter(0, selected, static_cast<float>(plot.Filters[selected]->Gain),
                            static_cast<float>(plot.Filters[selected]->Q), true);
    plot.DrawSum(0);
    plot.Graph->UpdateCurvePage();
}

void BM_SectionResponse(benchmark::State& state) {
    PlotFilter f;
    double g = 0;
    for (auto _ : state) {
        f.Set(6 + g, 1000, 0.7071, int(TPlotFilterType::Peak));
        // The gain steps from 6 to about 7.1 and starts over, so consecutive calls never get the
        // same parameters and no result can simply be reused.
        g = g > 1 ? 0 : g + 0.1;
        benchmark::DoNotOptimize(f.Response.data());
    }
}
BENCHMARK(BM_SectionResponse);

void BM_SectionResponseReference(benchmark::State& state) {
    PlotFilter f;
    double g = 0;
    for (auto _ : state) {
        ReferenceSet(f, 6 + g, 1000, 0.7071, int(TPlotFilterType::Peak));
        g = g > 1 ? 0 : g + 0.1;
        benchmark::DoNotOptimize(f.Response.data());
    }
}
BENCHMARK(BM_SectionResponseReference);

void BM_SectionResponseCachedGridReference(benchmark::State& state) {
    PlotFilter f;
    double g = 0;
    for (auto _ : state) {
        CachedGridSet(f, 6 + g, 1000, 0.7071, int(TPlotFilterType::Peak));
        g = g > 1 ? 0 : g + 0.1;
        benchmark::DoNotOptimize(f.Response.data());
    }
}
BENCHMARK(BM_SectionResponseCachedGridReference);

void BM_CompositeSum(benchmark::State& state) {
    // Without a graph only the arithmetic can be run; DrawChannel must not be called on this plot.
    Plot plot(nullptr);
    FillChannel(plot, 20, FastSet, 0);
    for (auto _ : state) {
        plot.SumSections();
        benchmark::DoNotOptimize(plot.Filters[Plot::SumSlot]->Response.data());
    }
}
BENCHMARK(BM_CompositeSum);

void BM_CompositeSumReference(benchmark::State& state) {
    Plot plot(nullptr);
    FillChannel(plot, 20, FastSet, 0);
    for (auto _ : state) {
        ReferenceSum(plot);
        benchmark::DoNotOptimize(plot.Filters[Plot::SumSlot]->Response.data());
    }
}
BENCHMARK(BM_CompositeSumReference);

// Like for like with SumSections: the same stored responses added point by
// point in slot order, the straightforward way.
void BM_CompositeSumPlainReference(benchmark::State& state) {
    Plot plot(nullptr);
    FillChannel(plot, 20, FastSet, 0);
    for (auto _ : state) {
        const double* terms[Plot::SummedSlots];
        for (int s = 0; s < Plot::SummedSlots; ++s)
            terms[s] = std::as_const(*plot.Filters[s]).Response.data();
        double* sum = plot.Filters[Plot::SumSlot]->Response.data();
        for (int i = 0; i < CurvePointCount; ++i) {
            double v = 0.0;
            for (int s = 0; s < Plot::SummedSlots; ++s)
                v += terms[s][i];
            sum[i] = v;
        }
        benchmark::DoNotOptimize(plot.Filters[Plot::SumSlot]->Response.data());
    }
}
BENCHMARK(BM_CompositeSumPlainReference);

void FullWindow(benchmark::State& state, SectionFill set) {
    Window w;
    // Raised after each pass, so that every band's gain differs from the pass before; the pattern
    // repeats after seven passes.
    int seed = 0;
    for (auto _ : state) {
        for (int k = 0; k < 12; ++k) {
            Plot& plot = *w.plots[k];
            // Every section designed again, as a fill from the parameter image does.
            for (int s = 0; s < Plot::SectionCount; ++s)
                set(*plot.Filters[s], 0, 1000, 0.4, int(TPlotFilterType::Flat));
            FillChannel(plot, BandCounts[k], set, seed);
            DrawChannel(plot, BandCounts[k], 0);
        }
        ++seed;
    }
}
void BM_FullWindowFill(benchmark::State& state) {
    FullWindow(state, FastSet);
}
void BM_FullWindowFillReference(benchmark::State& state) {
    FullWindow(state, ReferenceSet);
}
// Set against BM_FullWindowFillReference, this shows what evaluating the flat sections costs; the
// cached-grid variant below then also takes out the repeated grid computation.
void BM_FullWindowFillFlatSkippedReference(benchmark::State& state) {
    FullWindow(state, FlatSkippedSet);
}
void BM_FullWindowFillFlatSkippedCachedGridReference(benchmark::State& state) {
    FullWindow(state, FlatSkippedCachedGridSet);
}
BENCHMARK(BM_FullWindowFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullWindowFillReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullWindowFillFlatSkippedReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullWindowFillFlatSkippedCachedGridReference)->Unit(benchmark::kMillisecond);

void DragStep(benchmark::State& state, SectionFill set) {
    Window w;
    Plot& plot = *w.plots[0];
    // The starting curves come from the fast path whichever function is measured; only section 7
    // goes through set in the loop.
    FillChannel(plot, 20, FastSet, 0);
    DrawChannel(plot, 20, 7);
    double freq = 500;
    for (auto _ : state) {
        // Each step raises the frequency by 2.34 %: the first iteration uses 511.7 Hz, the 90th
        // about 4009 Hz, and the next returns to 500 Hz.
        freq = freq > 4000 ? 500 : freq * 1.0234;
        set(*plot.Filters[7], 4.5, freq, 1.2, int(TPlotFilterType::Peak));
        DrawChannel(plot, 20, 7);
    }
}
void BM_DragStep(benchmark::State& state) {
    DragStep(state, FastSet);
}
void BM_DragStepReference(benchmark::State& state) {
    DragStep(state, ReferenceSet);
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragStepReference)->Unit(benchmark::kMicrosecond);

// The same step on a graph that is on screen, through to its next frame.
void ShownDragStep(benchmark::State& state, SectionFill set) {
    Window w;
    LMyFFTDraw& graph = *w.graphs[0];
    graph.show();
    Plot& plot = *w.plots[0];
    FillChannel(plot, 20, FastSet, 0);
    DrawChannel(plot, 20, 7);
    // Paints once before timing, so that the cost of the first paint stays out of the measured
    // steps.
    graph.repaint();
    double freq = 500;
    for (auto _ : state) {
        freq = freq > 4000 ? 500 : freq * 1.0234;
        set(*plot.Filters[7], 4.5, freq, 1.2, int(TPlotFilterType::Peak));
        DrawChannel(plot, 20, 7);
        // grab() renders the widget into a pixmap before it returns, so the painting falls inside
        // the iteration although no event loop runs here.
        benchmark::DoNotOptimize(graph.grab());
    }
}
void BM_DragStepShown(benchmark::State& state) {
    ShownDragStep(state, FastSet);
}
void BM_DragStepShownReference(benchmark::State& state) {
    ShownDragStep(state, ReferenceSet);
}
BENCHMARK(BM_DragStepShown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragStepShownReference)->Unit(benchmark::kMicrosecond);

} // namespace
