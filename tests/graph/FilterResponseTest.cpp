#include "controls/LMyFFTDraw.h"
#include "eq/CutCurve.h"
#include "eq/Plot.h"
#include "protocol/Constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

using cd = std::complex<double>;
using enum TPlotFilterType;

struct Design {
    std::string Name;
    TPlotFilterType Type;
    double Gain, Freq, Q;
    float A, B;
};

// The analogue prototype of each design, s normalised to the section's frequency.
cd Prototype(const Design& d, cd s) {
    const double V = std::pow(10.0, 0.05 * std::fabs(d.Gain));
    const double sV = std::sqrt(V);
    const double Q = d.Q;
    const double a = d.A, b = d.B;
    const cd one(1.0, 0.0);
    const cd base = s * s + s / Q + one;
    switch (d.Type) {
    case Peak: {
        const cd boosted = s * s + s * (V / Q) + one;
        return d.Gain >= 0 ? boosted / base : base / boosted;
    }
    case LowShelf: {
        const cd shelf = s * s + s * (sV / Q) + V;
        return d.Gain >= 0 ? shelf / base : base / shelf;
    }
    case HighShelf: {
        const cd shelf = V * s * s + s * (sV / Q) + one;
        return d.Gain >= 0 ? shelf / base : base / shelf;
    }
    case HighPass2:
        return s * s / base;
    case LowPass2:
        return one / base;
    case BandPass:
        return (2.0 / Q) * s / base;
    case AllPass1:
        return (s - one) / (s + one);
    case LowPass1:
        return one / (s + one);
    case HighPass1:
        return -s / (s + one);
    case Flat:
        return one;
    case LowPass1Coef:
        return one / (one + a * s);
    case LowPass2Butterworth:
        return one / (one + a * s + s * s);
    case LowPass2Coef:
        return one / (one + a * s + b * s * s);
    case HighPass1Coef:
        return s / (s + a);
    case HighPass2Butterworth:
        return s * s / (s * s + a * s + one);
    case HighPass2Coef:
        return s * s / (s * s + a * s + b);
    case AllPass2:
        return (s * s - s / Q + one) / base;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

// Bilinear transform with prewarping at the section's frequency: the digital
// response at f is the prototype's at j tan(pi f / fs) / tan(pi F / fs).
double ClosedFormDb(const Design& d, double f) {
    const double omega =
        std::tan(std::numbers::pi * f / 96000.0) / std::tan(std::numbers::pi * d.Freq / 96000.0);
    return 20.0 * std::log10(std::abs(Prototype(d, cd(0.0, omega))));
}

PlotFilter Make(const Design& d) {
    PlotFilter f;
    f.SetWithCoefficients(d.Gain, d.Freq, d.Q, static_cast<int>(d.Type), d.A, d.B);
    return f;
}

const Design Designs[] = {
    {"peak boost", Peak, 6, 1000, 0.7071, 0, 0},
    {"peak cut", Peak, -6, 1000, 0.7071, 0, 0},
    {"narrow peak", Peak, 12, 100, 4, 0, 0},
    {"low shelf boost", LowShelf, 6, 1000, 0.7071, 0, 0},
    {"low shelf cut", LowShelf, -9, 250, 1.2, 0, 0},
    {"high shelf boost", HighShelf, 6, 1000, 0.7071, 0, 0},
    {"high shelf cut", HighShelf, -9, 5000, 0.5, 0, 0},
    {"high pass", HighPass2, 0, 100, 0.7071, 0, 0},
    {"low pass", LowPass2, 0, 10000, 2, 0, 0},
    {"band pass", BandPass, 0, 1000, 1, 0, 0},
    {"all pass 1", AllPass1, 0, 1000, 0.4, 0, 0},
    {"low pass 1", LowPass1, 0, 1000, 0.4, 0, 0},
    {"high pass 1", HighPass1, 0, 1000, 0.4, 0, 0},
    {"flat", Flat, 5, 1000, 0.4, 0, 0},
    {"low pass 1 coef", LowPass1Coef, 0, 500, 0.05f, 1.0f, 0},
    {"low pass 2 butterworth", LowPass2Butterworth, 0, 2000, 0.05f, 1.4142f, 0},
    {"low pass 2 coef", LowPass2Coef, 0, 3000, 0.05f, 1.3617f, 0.6180f},
    {"high pass 1 coef", HighPass1Coef, 0, 80, 0.05f, 1.0f, 0},
    {"high pass 2 butterworth", HighPass2Butterworth, 0, 100, 0.05f, 1.8478f, 0},
    {"high pass 2 coef", HighPass2Coef, 0, 200, 0.05f, 1.3397f, 0.4889f},
    {"all pass 2", AllPass2, 0, 1000, 0.7, 0, 0},
};

TEST(PlotFilterResponse, EveryDesignMatchesItsPrototypeOverTheAxis) {
    const CurveAxisTables& axis = CurveAxis();
    for (const Design& d : Designs) {
        const PlotFilter f = Make(d);
        double worst = 0;
        int worstAt = 0;
        for (int i = 0; i < CurvePointCount; ++i) {
            const double gap = std::fabs(f.Response[i] - ClosedFormDb(d, axis.Freq[i]));
            if (gap > worst) {
                worst = gap;
                worstAt = i;
            }
        }
        EXPECT_LT(worst, 1e-5) << d.Name << " worst at point " << worstAt;
    }
}

// Worst gap to the closed form over all 4096 points.
double WorstGap(const Design& d, int& worstAt) {
    // tan(pi f / fs) of every point, as ClosedFormDb takes it.
    static const std::vector<double> tangents = [] {
        std::vector<double> t(CurvePointCount);
        for (int i = 0; i < CurvePointCount; ++i)
            t[std::size_t(i)] = std::tan(std::numbers::pi * CurveAxis().Freq[std::size_t(i)] / 96000.0);
        return t;
    }();
    const PlotFilter f = Make(d);
    const double k = std::tan(std::numbers::pi * d.Freq / 96000.0);
    double worst = 0;
    worstAt = 0;
    for (int i = 0; i < CurvePointCount; ++i) {
        const double closed =
            20.0 * std::log10(std::abs(Prototype(d, cd(0.0, tangents[std::size_t(i)] / k))));
        const double gap = std::fabs(f.Response[i] - closed);
        if (!(gap <= worst)) {
            worst = gap;
            worstAt = i;
        }
    }
    return worst;
}

void ExpectClose(const Design& d, const std::string& what) {
    int at = 0;
    const double worst = WorstGap(d, at);
    ASSERT_LT(worst, 1e-5) << what << " type " << static_cast<int>(d.Type) << " gain " << d.Gain << " Hz "
                           << d.Freq << " Q " << d.Q << " a " << d.A << " b " << d.B << ", worst at point "
                           << at;
}

// The editor's whole grid: every Q of the table with every design that reads
// Q, at both ends of the frequency grid and of the gain range and at grid
// values that move with the Q, so that together they visit every frequency
// index and gain step region (a full cross product is too slow under the
// sanitizers). High Q at the low end is where the coefficient form lost
// precision.
TEST(PlotFilterResponse, WholeEditorGridMatchesTheClosedForm) {
    const TPlotFilterType gainTypes[] = {Peak, LowShelf, HighShelf};
    const TPlotFilterType qTypes[] = {HighPass2, LowPass2, BandPass, AllPass2};
    for (int qi = 0; qi < static_cast<int>(QValueTable.size()); ++qi) {
        const double q = QValueTable[std::size_t(qi)];
        const int freqs[] = {0, 300, (qi * 3) % 301};
        const int gains[] = {0, 240, (qi * 47) % 241};
        for (int fi : freqs) {
            const double freq = IndexToFreq(fi);
            for (TPlotFilterType type : gainTypes)
                for (int gi : gains)
                    ExpectClose({"", type, IndexToGain(gi), freq, q, 0, 0}, "band");
            for (TPlotFilterType type : qTypes)
                ExpectClose({"", type, 0, freq, q, 0, 0}, "Q design");
        }
    }
}

// Gain steps over the whole range at the frequency ends, with the narrowest
// and the widest Q.
TEST(PlotFilterResponse, GainStepsAtTheFrequencyEnds) {
    for (TPlotFilterType type : {Peak, LowShelf, HighShelf})
        for (int gi = 0; gi <= 240; gi += (gi < 2 || gi > 237) ? 1 : 7)
            for (int fi : {0, 300})
                for (double q : {QValueTable.front(), QValueTable.back()})
                    ExpectClose({"", type, IndexToGain(gi), IndexToFreq(fi), q, 0, 0}, "gain step");
}

// Every frequency index for the designs without Q or gain, including the cut
// sections with the coefficients of every slope plan.
TEST(PlotFilterResponse, FixedDesignsOverTheFrequencyGrid) {
    std::vector<std::pair<float, float>> firstOrder = {{1.0f, 0.0f}}, secondOrder;
    for (const auto& row : ButterworthCoefTable) {
        if (row[0] > 0)
            firstOrder.push_back({row[0], 0.0f});
        for (int k = 1; k < 5; ++k)
            if (row[k] > 0)
                secondOrder.push_back({row[k], 1.0f});
    }
    for (const auto& row : BesselCoefTable) {
        if (row[0][0] > 0)
            firstOrder.push_back({row[0][0], 0.0f});
        for (int k = 1; k < 5; ++k)
            if (row[k][0] > 0)
                secondOrder.push_back({row[k][0], row[k][1]});
    }
    for (int fi = 0; fi <= 300; ++fi) {
        const double freq = IndexToFreq(fi);
        if (fi % 3 == 0)
            for (TPlotFilterType type : {AllPass1, LowPass1, HighPass1, Flat})
                ExpectClose({"", type, 0, freq, 0.05, 0, 0}, "fixed");
        // Each coefficient set at a frequency that moves with the index.
        const auto& [a1, b1] = firstOrder[std::size_t(fi) % firstOrder.size()];
        const auto& [a2, b2] = secondOrder[std::size_t(fi) % secondOrder.size()];
        ExpectClose({"", LowPass1Coef, 0, freq, 0.05, a1, b1}, "cut");
        ExpectClose({"", HighPass1Coef, 0, freq, 0.05, a1, b1}, "cut");
        ExpectClose({"", LowPass2Butterworth, 0, freq, 0.05, a2, 1.0f}, "cut");
        ExpectClose({"", HighPass2Butterworth, 0, freq, 0.05, a2, 1.0f}, "cut");
        ExpectClose({"", LowPass2Coef, 0, freq, 0.05, a2, b2}, "cut");
        ExpectClose({"", HighPass2Coef, 0, freq, 0.05, a2, b2}, "cut");
    }
}

// The designed coefficients and the response describe the same filter: the
// plain evaluation of the biquad agrees with the curve wherever the
// coefficients themselves are well conditioned.
TEST(PlotFilterResponse, CoefficientsDescribeTheCurve) {
    const CurveAxisTables& axis = CurveAxis();
    for (const Design& d : Designs) {
        PlotFilter f = Make(d);
        const BiquadCoefficients& c = f.Coefficients();
        for (int i = 0; i < CurvePointCount; i += 7) {
            const double w = std::numbers::pi * axis.Freq[i] / 48000.0;
            const cd z1 = std::polar(1.0, -w), z2 = std::polar(1.0, -2 * w);
            const double db =
                20.0 * std::log10(std::abs((c.b0 + c.b1 * z1 + c.b2 * z2) / (c.a0 + c.a1 * z1 + c.a2 * z2)));
            ASSERT_NEAR(std::as_const(f).Response[std::size_t(i)], db, 1e-6) << d.Name << " point " << i;
        }
    }
}

struct Worked {
    std::string Name;
    TPlotFilterType Type;
    double Gain, Freq, Q;
    float A;
    double At, Expected, Tolerance;
};

TEST(PlotFilterResponse, WorkedValues) {
    const Worked cases[] = {
        {"peak +6 at its frequency", Peak, 6, 1000, 0.7071, 0, 1000, 6.0, 1e-9},
        {"peak +6 a decade below", Peak, 6, 1000, 0.7071, 0, 100, 0.251, 0.001},
        {"peak -6 a decade below", Peak, -6, 1000, 0.7071, 0, 100, -0.251, 0.001},
        {"low shelf +6 at 20 Hz", LowShelf, 6, 1000, 0.7071, 0, 20, 6.000, 0.001},
        {"low shelf +6 at 100 Hz", LowShelf, 6, 1000, 0.7071, 0, 100, 5.9997, 0.0002},
        {"low shelf +6 at its corner", LowShelf, 6, 1000, 0.7071, 0, 1000, 3.963, 0.001},
        {"low shelf +6 at 10 kHz", LowShelf, 6, 1000, 0.7071, 0, 10000, 0.0011, 0.0002},
        {"high shelf +6 at 100 Hz", HighShelf, 6, 1000, 0.7071, 0, 100, 0.0013, 0.0002},
        {"high shelf +6 at 20 Hz", HighShelf, 6, 1000, 0.7071, 0, 20, 0.0, 0.0001},
        {"high shelf +6 at its corner", HighShelf, 6, 1000, 0.7071, 0, 1000, 3.963, 0.001},
        {"high shelf +6 at 10 kHz", HighShelf, 6, 1000, 0.7071, 0, 10000, 6.0, 0.001},
        {"high shelf -6 at 10 kHz", HighShelf, -6, 1000, 0.7071, 0, 10000, -6.0, 0.001},
        {"high pass at its corner", HighPass2, 0, 1000, 0.7071, 0, 1000, -3.0104, 0.0001},
        {"low pass at its corner", LowPass2, 0, 1000, 0.7071, 0, 1000, -3.0104, 0.0001},
        {"butterworth high pass at its corner", HighPass2Butterworth, 0, 1000, 0.05, 1.4142f, 1000, -3.0102,
         0.0001},
        {"band pass peak", BandPass, 0, 1000, 1, 0, 1000, 6.0206, 0.0001},
        {"peak with no gain", Peak, 0, 1000, 2, 0, 300, 0.0, 1e-12},
        {"low shelf with no gain", LowShelf, 0, 1000, 2, 0, 300, 0.0, 1e-12},
        {"high shelf with no gain", HighShelf, 0, 1000, 2, 0, 300, 0.0, 1e-12},
        {"all pass", AllPass2, 0, 1000, 0.7, 0, 1234, 0.0, 1e-9},
    };
    for (const Worked& c : cases) {
        PlotFilter f;
        f.SetWithCoefficients(c.Gain, c.Freq, c.Q, static_cast<int>(c.Type), 0.05f, 0.0f);
        if (c.A != 0)
            f.SetWithCoefficients(c.Gain, c.Freq, c.Q, static_cast<int>(c.Type), c.A, 0.0f);
        EXPECT_NEAR(f.ResponseAt(c.At), c.Expected, c.Tolerance) << c.Name;
    }
}

TEST(PlotFilterResponse, CutsMirrorTheirBoosts) {
    for (TPlotFilterType type : {Peak, LowShelf, HighShelf}) {
        PlotFilter boost, cut;
        boost.Set(6, 1000, 0.7071, static_cast<int>(type));
        cut.Set(-6, 1000, 0.7071, static_cast<int>(type));
        for (int i = 0; i < CurvePointCount; ++i)
            ASSERT_NEAR(boost.Response[i], -cut.Response[i], 1e-9)
                << static_cast<int>(type) << " point " << i;
    }
}

TEST(PlotFilterResponse, NewSectionIsFlatEverywhere) {
    PlotFilter f;
    for (double v : f.Response)
        ASSERT_EQ(v, 0.0);
}

// Types and parameters the design does not cover, as they may come from a
// damaged file or a table without a type: flat, finite, and no trace of the
// section designed before.
TEST(PlotFilterResponse, UnknownTypesAndBadParametersGiveAFlatFiniteCurve) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Bad {
        std::string Name;
        double Gain, Freq, Q;
        int Type;
        float A, B;
    };
    const Bad cases[] = {
        {"type 0", 6, 1000, 1, 0, 0, 0},
        {"type -1", 6, 1000, 1, -1, 0, 0},
        {"type 18", 6, 1000, 1, 18, 0, 0},
        {"huge type", 6, 1000, 1, 1 << 30, 0, 0},
        {"zero frequency", 6, 0, 1, 1, 0, 0},
        {"negative frequency", 6, -100, 1, 1, 0, 0},
        {"frequency at half the rate", 6, 48000, 1, 1, 0, 0},
        {"frequency not a number", 6, nan, 1, 1, 0, 0},
        {"zero Q", 6, 1000, 0, 1, 0, 0},
        {"Q not a number", 6, 1000, nan, 4, 0, 0},
        {"gain infinite", inf, 1000, 1, 1, 0, 0},
        {"zero prototype coefficient", 0, 1000, 1, 11, 0, 0},
        {"zero second coefficient", 0, 1000, 1, 13, 1.0f, 0},
        {"negative coefficient", 0, 1000, 1, 16, -1.0f, 1.0f},
    };
    for (const Bad& c : cases) {
        PlotFilter f;
        f.Set(12, 100, 4, static_cast<int>(Peak)); // a strong design just before
        f.SetWithCoefficients(c.Gain, c.Freq, c.Q, c.Type, c.A, c.B);
        EXPECT_FALSE(f.DesignBiquad()) << c.Name;
        for (int i = 0; i < CurvePointCount; ++i)
            ASSERT_EQ(f.Response[i], 0.0) << c.Name << " point " << i;
    }
}

TEST(PlotFilterResponse, ExtremeButValidParametersStayFinite) {
    PlotFilter f;
    for (double gain : {-1000.0, 1000.0}) {
        for (double q : {1e-6, 1e6}) {
            for (int type = 1; type <= 17; ++type) {
                f.SetWithCoefficients(gain, 47999.0, q, type, 1e-6f, 1e6f);
                for (double v : f.Response)
                    ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 400.0) << type;
            }
        }
    }
}

TEST(PlotFilterResponse, EachSectionKeepsItsOwnDesign) {
    PlotFilter a, b;
    a.Set(6, 1000, 0.7071, static_cast<int>(Peak));
    const auto before = a.Response;
    b.Set(-12, 80, 3, static_cast<int>(LowShelf));
    a.ComputeResponse();
    EXPECT_EQ(a.Response, before);
    EXPECT_NEAR(a.ResponseAt(1000), 6.0, 1e-9);
}

// The build for wider vectors (fused multiply-adds, other rounding) gives the
// plain build's curve, also where a notch or a steep slope meets the limits.
TEST(PlotFilterResponse, WideLoopMatchesThePlainLoop) {
    const double K2 = 0.0042; // tan^2 at about 1 kHz
    const ResponseTerms cases[] = {
        {{K2, 2.0 * K2, 1}, {K2, 0.5 * K2, 1}},        // peak
        {{K2, 0, 1}, {K2, 2e-12 * K2, 1}},             // deep notch, to the lower limit
        {{0, 0, 1}, {K2, 1.4 * K2, 1}},                // high pass, 0 at 0 Hz
        {{1e6 * K2, 0, 0}, {1e-6 * K2, 1e-9 * K2, 1}}, // steep, to the upper limit
        {{3.9 * K2, 1.7 * K2, 0.2}, {K2, 0.3, 5}},     // shelf-like, uneven terms
    };
    const double* u = CurveAxis().TanSq.data();
    std::vector<double> plain(CurvePointCount), wide(CurvePointCount);
    for (const ResponseTerms& t : cases) {
        ResponseLoopPlain(t, u, plain.data(), CurvePointCount);
        if (!ResponseLoopWide(t, u, wide.data(), CurvePointCount))
            GTEST_SKIP() << "this processor has no wider vectors";
        for (int i = 0; i < CurvePointCount; ++i)
            ASSERT_NEAR(wide[i], plain[i], 1e-9) << t.Num[0] << " point " << i;
    }
}

// ------------------------------------------------------------------ Plot

TEST(PlotCalculator, NewPlotIsFlatAndSumsOnlyTheBandsAndCuts) {
    Plot plot(nullptr);
    ASSERT_EQ(plot.FilterCount, 49);
    plot.SumSections();
    for (double v : plot.Filters[Plot::SumSlot]->Response)
        ASSERT_EQ(v, 0.0);

    plot.Filters[0]->Set(6, 1000, 0.7071, static_cast<int>(Peak));
    plot.Filters[5]->Set(-4, 200, 2, static_cast<int>(Peak));
    plot.Filters[32]->SetWithCoefficients(0, 50, 0.05, static_cast<int>(HighPass2Butterworth), 1.4142f, 0);
    plot.Filters[33]->SetWithCoefficients(0, 15000, 0.05, static_cast<int>(LowPass1Coef), 1.0f, 0);
    for (int s = 35; s < 49; ++s)
        plot.Filters[s]->Set(12, 3000, 1, static_cast<int>(Peak)); // never part of the composite
    plot.SumSections();
    const auto& sum = plot.Filters[Plot::SumSlot]->Response;
    for (int i = 0; i < CurvePointCount; i += 3) {
        const double expected = plot.Filters[0]->Response[i] + plot.Filters[5]->Response[i] +
                                plot.Filters[32]->Response[i] + plot.Filters[33]->Response[i];
        ASSERT_NEAR(sum[i], expected, 1e-12) << i;
    }
    // Summing again does not count the old composite.
    const auto once = sum;
    plot.SumSections();
    EXPECT_EQ(sum, once);
}

// Curves written from outside (the volume views copy a composite into a
// section, a cut filter sums its sections into its total) count in the
// composite even where the section's own design is flat.
TEST(PlotCalculator, CurvesWrittenDirectlyCountInTheComposite) {
    Plot plot(nullptr);
    PlotFilter source;
    source.Set(6, 1000, 0.7071, static_cast<int>(Peak));
    plot.Filters[0]->Response = source.Response;
    plot.Filters[1]->Response[5] = 3.0;
    plot.SumSections();
    const PlotFilter& sum = *plot.Filters[Plot::SumSlot];
    EXPECT_EQ(sum.Response[2625], source.Response[2625]);
    EXPECT_EQ(sum.Response[5], source.Response[5] + 3.0);
    EXPECT_EQ(sum.Response[6], source.Response[6]);

    // Designed flat again, a section adds nothing; a copy of a flat curve is flat.
    plot.Filters[0]->Set(0, 1000, 0.7071, static_cast<int>(Peak));
    plot.Filters[1]->Response = plot.Filters[2]->Response;
    plot.SumSections();
    for (double v : sum.Response)
        ASSERT_EQ(v, 0.0);
    EXPECT_EQ(plot.Filters[1]->Response, plot.Filters[3]->Response);
}

// Designs and sums are skipped when nothing changed; whatever wrote a curve
// since, a section set again or a composite summed again is made anew.
TEST(PlotCalculator, UnchangedSetsAndSumsKeepUpWithCurvesWrittenInBetween) {
    Plot plot(nullptr);
    PlotFilter& band = *plot.Filters[0];
    band.Set(6, 1000, 0.7071, static_cast<int>(Peak));
    const ResponseCurve designed = band.Response;
    plot.SumSections();
    const ResponseCurve& sum = std::as_const(*plot.Filters[Plot::SumSlot]).Response;
    EXPECT_EQ(sum, designed);

    band.Response[100] = 50.0;
    band.Set(6, 1000, 0.7071, static_cast<int>(Peak));
    EXPECT_EQ(band.Response, designed) << "a point written from outside";
    band.Response = plot.Filters[1]->Response;
    band.Set(6, 1000, 0.7071, static_cast<int>(Peak));
    EXPECT_EQ(band.Response, designed) << "a flat curve copied in";
    band.SetWithCoefficients(6, 1000, 0.7071, static_cast<int>(Peak), 2.0f, 0.0f);
    band.SetWithCoefficients(6, 1000, 0.7071, static_cast<int>(HighPass2Butterworth), 2.0f, 0.0f);
    PlotFilter expected;
    expected.SetWithCoefficients(6, 1000, 0.7071, static_cast<int>(HighPass2Butterworth), 2.0f, 0.0f);
    EXPECT_EQ(band.Response, expected.Response) << "only the type changed";

    plot.SumSections();
    EXPECT_EQ(sum, expected.Response);
    plot.Filters[Plot::SumSlot]->Response[7] = -9.0;
    plot.SumSections();
    EXPECT_EQ(sum[7], expected.Response[7]) << "the composite written from outside";
    plot.Filters[2]->Set(-3, 200, 1, static_cast<int>(LowShelf));
    plot.SumSections();
    EXPECT_NEAR(sum[300], expected.Response[300] + std::as_const(*plot.Filters[2]).Response[300], 1e-12);
}

TEST(PlotCalculator, DrawsTheCompositeMarkersAndSelectionOnItsGraph) {
    LMyFFTDraw graph;
    graph.resize(1030, 231);
    graph.SetXAutoScale(false);
    graph.SetYAutoScale(false);
    Plot plot(&graph);
    plot.Filters[3]->Set(6, 1000, 0.7071, static_cast<int>(Peak));
    plot.DrawSum(0);
    std::vector<double> y;
    ASSERT_TRUE(graph.GetPlotY(y, 34));
    ASSERT_EQ(y.size(), 4096u);
    EXPECT_EQ(y[2625], plot.Filters[3]->Response[2625]);
    QColor c;
    ASSERT_TRUE(graph.GetPlotColor(c, 34));
    EXPECT_EQ(c, QColor(0xA6, 0xCA, 0xF0));

    plot.DrawFilterCurve(3, Qt::red);
    ASSERT_TRUE(graph.GetPlotY(y, 3));
    EXPECT_EQ(y[100], plot.Filters[3]->Response[100]);

    // The marker of a 1 kHz section stands at axis position 2624.94.
    graph.SetXMin(0);
    graph.SetXMax(4096);
    plot.DrawMarker(3, 6.0f, CircleNumber);
    const double x = 4096 * std::log10(1000.0) / std::log10(48000.0);
    EXPECT_NEAR(x, 2624.94, 0.01);
    EXPECT_EQ(graph.GetBlockPos(3).x(), static_cast<int>(graph.ScreenX(x)));

    // Slot -1 is taken as slot 0; the fill gets slot 0's curve.
    plot.Filters[0]->Set(-3, 200, 1, static_cast<int>(LowShelf));
    plot.ShowSelectedFilter(1, -1, -3.0f, 1.0f, true);
    EXPECT_TRUE(graph.CurveDisplay());
    plot.ShowSelectedFilter(1, 0, 0, 0, false);
    EXPECT_FALSE(graph.CurveDisplay());

    // Out-of-range slots draw nothing and read nothing.
    plot.DrawMarker(49, 0, CircleNumber);
    plot.DrawMarker(-2, 0, CircleNumber);
    plot.DrawFilterCurve(60, Qt::red);
    EXPECT_FALSE(graph.GetPlotY(y, 60));
    EXPECT_EQ(plot.Filter(49), nullptr);
}

} // namespace
