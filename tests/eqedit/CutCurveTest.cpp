/*
 * Checks the curves BuildCutFilter writes into a Plot, against known slopes in dB, and the text
 * and marker rules of the EQ pages. A filter code of 2 or more is built from five section slots
 * whose sum goes into the low-cut or high-cut total slot. Both cuts use the same section slots, so
 * sections have to be read right after the build they belong to. Codes outside 1 to 10 must give a
 * flat total.
 */
#include "eq/CutCurve.h"
#include "eq/EqEditing.h"
#include "eq/Plot.h"

#include "controls/LMyFFTDraw.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The filter's response at f: its own section for the single-section codes,
// else the sum of its five sections, as the total slot holds it.
double CutAt(const Plot& p, int code, int total, double f) {
    if (code <= 1)
        return p.Filter(total)->ResponseAt(f);
    double sum = 0;
    for (int k = 0; k < 5; ++k)
        sum += p.Filter(CutSectionSlot + k)->ResponseAt(f);
    return sum;
}

// Flat means exactly 0 dB at each point, with no tolerance.
bool Flat(const PlotFilter& f) {
    for (double v : f.Response)
        if (v != 0.0)
            return false;
    return true;
}

} // namespace

TEST(CutCurve, SlopesAtTheCornerAndBelow) {
    struct Case {
        int code;
        double freq, at, expect, tol;
    };
    // For a Butterworth filter of order n the loss is 10 * log10(1 + (corner / f)^(2n)). Code 3 an
    // octave below its corner gives 10 * log10(17) = 12.30 dB, and code 6 two octaves below gives
    // 10 * log10(1 + 4^6) = 36.1 dB. The cases with -6.02 dB at the corner lose twice the usual
    // 3.01 dB there.
    const Case cases[] = {
        {1, 1000, 1000, -3.0103, 0.01}, {2, 1000, 1000, -3.0103, 0.01}, {1, 1000, 500, -6.99, 0.05},
        {3, 100, 100, -3.0103, 0.01},   {3, 100, 50, -12.30, 0.05},     {4, 1000, 1000, -3.01, 0.05},
        {5, 1000, 1000, -6.0206, 0.01}, {6, 1000, 250, -36.1, 0.2},     {7, 1000, 1000, -3.01, 0.05},
        {8, 1000, 250, -48.2, 0.2},     {9, 1000, 1000, -3.0, 0.1},     {10, 1000, 1000, -6.0206, 0.01},
    };
    for (const Case& k : cases) {
        // A new Plot per case keeps sections of the previous code out of the sums.
        Plot p(nullptr);
        BuildCutFilter(p, true, k.code, k.freq);
        EXPECT_NEAR(CutAt(p, k.code, CutLowSlot, k.at), k.expect, k.tol)
            << "code " << k.code << " at " << k.at;
        // The total slot carries the curve the composite sums.
        if (k.code >= 2)
            for (int i = 0; i < CurvePointCount; i += 97) {
                double sum = 0;
                for (int s = 0; s < 5; ++s)
                    sum += p.Filter(CutSectionSlot + s)->Response[std::size_t(i)];
                ASSERT_DOUBLE_EQ(p.Filter(CutLowSlot)->Response[std::size_t(i)], sum) << k.code;
            }
        // A low cut passes the top of the band.
        EXPECT_NEAR(CutAt(p, k.code, CutLowSlot, 20000), 0.0, 0.1) << k.code;
    }
}

TEST(CutCurve, CodesOneAndTwoDrawTheSameCurve) {
    // Code 1 is one section in the total slot and code 2 a sum of five, hence a small tolerance
    // instead of equality.
    Plot a(nullptr), b(nullptr);
    BuildCutFilter(a, true, 1, 300);
    BuildCutFilter(b, true, 2, 300);
    for (int i = 0; i < CurvePointCount; ++i)
        ASSERT_NEAR(a.Filter(CutLowSlot)->Response[std::size_t(i)],
                    b.Filter(CutLowSlot)->Response[std::size_t(i)], 1e-9);
}

TEST(CutCurve, HighCutMirrorsTheLowCut) {
    Plot p(nullptr);
    BuildCutFilter(p, false, 3, 100);
    EXPECT_NEAR(CutAt(p, 3, CutHighSlot, 100), -3.0103, 0.01);
    // An octave above the corner loses the same 12.30 dB that the low cut loses an octave below
    // it.
    EXPECT_NEAR(CutAt(p, 3, CutHighSlot, 200), -12.30, 0.1);
    EXPECT_NEAR(CutAt(p, 3, CutHighSlot, 20), 0.0, 0.05);
    EXPECT_EQ(p.Filter(CutHighSlot)->Type, int(TPlotFilterType::LowPass2Butterworth));
}

TEST(CutCurve, BypassAndUnknownCodesAreFlat) {
    for (int code : {0, 11, 200, -1}) {
        Plot p(nullptr);
        BuildCutFilter(p, true, code, 250);
        EXPECT_TRUE(Flat(*p.Filter(CutLowSlot))) << code;
        EXPECT_DOUBLE_EQ(p.Filter(CutLowSlot)->Freq, 250) << "the handle stays at the filter's frequency";
    }
}

TEST(CutCurve, SubwooferHighCutOffLeavesTheSharedSectionsButNoCurve) {
    Plot p(nullptr);
    BuildCutFilter(p, false, 8, 200);
    const auto before = p.Filter(CutSectionSlot + 1)->Response;
    BuildCutFilter(p, false, 0, 200);
    EXPECT_EQ(p.Filter(CutSectionSlot + 1)->Response, before);
    EXPECT_TRUE(Flat(*p.Filter(CutHighSlot)));
    // The composite must be built from the total slots: the sections still hold the curve of code
    // 8 here and would otherwise show up in it.
    p.SumSections();
    EXPECT_TRUE(Flat(*p.Filter(Plot::SumSlot)));
}

TEST(EqEditingRules, TextsAndMarkerKinds) {
    EXPECT_EQ(EqFreqText(19.686), " 19.7Hz");
    EXPECT_EQ(EqFreqText(1000), "1.00KHz");
    EXPECT_EQ(EqFreqText(20158.7), "20.16KHz");
    EXPECT_EQ(EqFreqText(500), " 500.0Hz");
    // Gain index 120 is 0 dB and a step is 0.1 dB, so 119 is -0.1 dB and 240 is +12.0 dB.
    EXPECT_EQ(EqGainText(120), "+0.0dB");
    EXPECT_EQ(EqGainText(119), "-0.1dB");
    EXPECT_EQ(EqGainText(240), "+12.0dB");
    EXPECT_EQ(EqGainText(0), "-12.0dB");
    EXPECT_EQ(EqQText(0), "0.40");
    EXPECT_EQ(EqQText(100), "128.00");
    // Each row is channel, band and expected marker. The same band can differ by channel: 7 is an
    // L marker on channel 2 but a numbered one on channel 3.
    const int kinds[][3] = {{0, 17, CircleL}, {1, 18, CircleM}, {1, 19, CircleH},     {0, 16, CircleNumber},
                            {2, 7, CircleL},  {2, 9, CircleH},  {3, 7, CircleNumber}, {7, 4, CircleNumber}};
    for (auto& k : kinds)
        EXPECT_EQ(EqMarkerKind(k[0], k[1]), k[2]) << k[0] << "/" << k[1];
}
