/*
 * Checks the scales that turn index values into frequency, gain and Q and back, then the constant
 * tables and their lookup functions. The scale tests fix reference points, round trips, ties
 * between two indexes and input such as NaN or infinity, so a change in rounding shows up here.
 * The last two tests cover table entries and lookups with an index outside the table.
 */
#include "protocol/Constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

TEST(Scales, ReferencePoints) {
    EXPECT_NEAR(IndexToFreq(0), 19.686, 0.0005);
    EXPECT_DOUBLE_EQ(IndexToFreq(170), 1000.0);
    // Index 170 is 1000 Hz and 30 steps make an octave, so index 300 is 1000 * 2^(130/30), about
    // 20159 Hz.
    EXPECT_NEAR(IndexToFreq(300), 20158.7, 0.05);
    EXPECT_EQ(FreqToIndex(1000), 170);
    EXPECT_EQ(FreqToIndex(20), 1);
    EXPECT_EQ(FreqToIndex(20000), 300);
    EXPECT_EQ(FreqToIndex(10), -29) << "not clamped, truncated toward zero";
    EXPECT_EQ(FreqToIndex(40000), 330);

    EXPECT_DOUBLE_EQ(IndexToGain(0), -12.0);
    EXPECT_DOUBLE_EQ(IndexToGain(120), 0.0);
    EXPECT_DOUBLE_EQ(IndexToGain(240), 12.0);
    EXPECT_EQ(GainToIndex(-12.0), 0);
    EXPECT_EQ(GainToIndex(12.0), 240);
    EXPECT_EQ(GainToIndex(0.55), 125) << "truncated, not rounded";
    // The truncation comes before 120 is added: -0.55 dB is -5.5 steps, cut to -5, which gives 115
    // and not 114.
    EXPECT_EQ(GainToIndex(-0.55), 115);
    EXPECT_EQ(GainToIndex(0.09), 120);
    EXPECT_EQ(GainToIndex(-0.09), 120);

    EXPECT_EQ(QToIndex(128), 100);
    EXPECT_EQ(QToIndex(0.4), 0);
    // 1.0 lies about 83.8 steps of 1.0596 below 128, and 100 less 83.8 gives index 16.
    EXPECT_EQ(QToIndex(1.0), 16);
}

TEST(Scales, FreqAndGainRoundTripEveryIndex) {
    for (int i = FreqIndexMin; i <= FreqIndexMax; ++i)
        ASSERT_EQ(FreqToIndex(IndexToFreq(i)), i) << i;
    for (int i = GainIndexMin; i <= GainIndexMax; ++i)
        ASSERT_EQ(GainToIndex(IndexToGain(i)), i) << i;
    // Gains as an operator types them, one decimal.
    for (int d = -120; d <= 120; ++d) {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", d / 10.0);
        // A tenth such as 0.3 has no exact double, so a bare truncation could land one index low.
        ASSERT_EQ(GainToIndex(std::strtod(text, nullptr)), d + 120) << text;
    }
}

TEST(Scales, HalfwayFrequencyGoesDown) {
    struct {
        double x;
        int index;
    } cases[] = {{170.5, 170}, {170.5000001, 171}, {170.4999, 170}, {0.5, 0},     {299.5, 299},
                 {300.0, 300}, {-0.5, 0},          {-29.7, -29},    {-29.5, -29}, {12.0, 12}};
    for (auto c : cases)
        EXPECT_EQ(RoundFreqIndex(c.x), c.index) << c.x;
    // Between two grid points the index changes once, never by two.
    for (int i = 0; i < FreqIndexMax; ++i) {
        // The frequency halfway between two indexes on the log scale. pow may round it to either
        // side of the tie, so both neighbours are accepted.
        const int mid = FreqToIndex(1000 * std::pow(FreqStepRatio, i + 0.5 - 170));
        EXPECT_TRUE(mid == i || mid == i + 1) << i;
    }
}

TEST(Scales, QTableRoundTripsAndExactSteps) {
    for (int k = QIndexMin; k <= QIndexMax; ++k)
        ASSERT_EQ(QToIndex(QValueTable[k]), k) << QValueTable[k];
    // A Q that lies a whole number of steps below 128 gives 100 minus that
    // number, also where the step count computes a hair below the integer.
    for (int k = 0; k <= 100; ++k)
        ASSERT_EQ(QToIndex(128.0 / std::pow(1.0596, k)), 100 - k) << k;
}

TEST(Scales, QOutsideTheTableIsClamped) {
    EXPECT_EQ(QToIndex(200), 100);
    EXPECT_EQ(QToIndex(0.1), 0);
    EXPECT_EQ(QToIndex(0), 0);
    EXPECT_EQ(QToIndex(-3), 0);
    EXPECT_EQ(QToIndex(NAN), 0);
    EXPECT_EQ(QToIndex(INFINITY), 100);
}

// Converting NaN or a double outside the range of int is undefined behaviour in C++, so such input
// needs a result of its own: index 0 for a frequency without a logarithm, index 120 (0 dB) for a
// NaN gain.
TEST(Scales, NoUndefinedConversions) {
    EXPECT_EQ(FreqToIndex(0), 0);
    EXPECT_EQ(FreqToIndex(-5), 0);
    EXPECT_EQ(FreqToIndex(NAN), 0);
    EXPECT_GT(FreqToIndex(INFINITY), 300);
    EXPECT_GT(FreqToIndex(1e308), 300);
    EXPECT_LT(FreqToIndex(1e-300), 0);
    EXPECT_GT(GainToIndex(1e300), 240);
    EXPECT_LT(GainToIndex(-1e300), 0);
    EXPECT_EQ(GainToIndex(NAN), 120);
}

TEST(Constants, Values) {
    EXPECT_STREQ(ProductTitle, "QAV KQS-5300 Karaoke Editor");
    EXPECT_STREQ(ProductVersion, "V1.0");
    EXPECT_DOUBLE_EQ(FreqStepRatio, std::pow(2.0, 1.0 / 30));
    EXPECT_DOUBLE_EQ(MsPerDelayStep, 0.020833333333333332);
    // Divided by the step time of 1/48 ms this is 344 metres per second.
    EXPECT_NEAR(MetresPerDelayStep, 0.0071667, 1e-7);
    EXPECT_EQ(QValueTable[16], 1.0);
    // Two equal neighbours would make the way back from Q to index ambiguous and break the round
    // trip.
    for (int k = 1; k <= QIndexMax; ++k)
        EXPECT_LT(QValueTable[k - 1], QValueTable[k]) << k;
    EXPECT_STREQ(RatioTexts[15], "Limit");
    EXPECT_DOUBLE_EQ(RatioValues[15], 20.1);
    EXPECT_EQ(BandColorTable[6], 0xA6CAF0u);
    EXPECT_EQ(BandColorTable[10], 0xFFFBF0u);
    EXPECT_EQ(BandColorTable[14], BandColorTable[0]);
    EXPECT_EQ(BandColorTable[41], 0x000080u);
    for (RgbColor c : CurveColorTable)
        EXPECT_EQ(c, 0xA6CAF0u);
    EXPECT_EQ(SlopeFilterKinds[5], 17);
    EXPECT_EQ(PeqBandCounts[3], 9);
}

TEST(Constants, LookupsClampOutsideIndexes) {
    EXPECT_EQ(QValueAt(250), 128);
    EXPECT_EQ(QValueAt(-1), 0.4);
    EXPECT_STREQ(RatioTextAt(99), "Limit");
    EXPECT_DOUBLE_EQ(RatioValueAt(-4), 1.0);
    EXPECT_EQ(SlopeFilterKindAt(200), 18);
    EXPECT_EQ(CurveColorAt(11), CurveColorTable[10]) << "twelve graphs, eleven colours";
    EXPECT_EQ(BandColorAt(1000), BandColorTable[41]);
    // Unlike the other lookups here, this one gives 0 outside its table, not the nearest entry.
    EXPECT_EQ(PeqBandCountAt(9), 0);
}

} // namespace
