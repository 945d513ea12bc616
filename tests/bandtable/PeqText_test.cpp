/*
 * Checks the conversions between a band's texts, its physical values and the whole-number
 * positions of its scales. Frequency runs from -170 to 130 with 0 at 1000 Hz, gain from -120 to
 * 120 in tenths of a dB, and Q from 0 to 100 as an index into its table. Typed text goes through
 * the PeqParse functions, which may refuse it, while program values go through the PeqPosition
 * functions, which limit whatever they get.
 */
#include "controls/PeqText.h"
#include "protocol/Constants.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(PeqText, DisplayForms) {
    EXPECT_EQ(PeqFreqText(0), "1.00KHz");
    EXPECT_EQ(PeqFreqText(130), "20.16KHz");
    EXPECT_EQ(PeqFreqText(-170), "19.7Hz");
    EXPECT_EQ(PeqFreqText(-1), "977.2Hz");
    EXPECT_EQ(PeqGainText(0), "0dB");
    // Negative zero must not show a minus sign.
    EXPECT_EQ(PeqGainText(-0.0), "0dB");
    EXPECT_EQ(PeqGainText(-3.5), "-3.5dB");
    EXPECT_EQ(PeqGainText(12), "12dB");
    // The text keeps the hundredths although a gain position holds only tenths.
    EXPECT_EQ(PeqGainText(2.55), "2.55dB");
    EXPECT_EQ(PeqQText(0), "0.40");
    EXPECT_EQ(PeqQText(17), "1.06");
    EXPECT_EQ(PeqQText(56), "10.10");
    EXPECT_EQ(PeqQText(100), "128.00");
}

TEST(PeqText, ReadNumberStopsAtFirstForeignCharacter) {
    // A comma is a foreign character, not a decimal point, so "1,5" reads as 1.
    EXPECT_DOUBLE_EQ(PeqReadNumber("1,5"), 1);
    EXPECT_DOUBLE_EQ(PeqReadNumber("5-3"), 5);
    EXPECT_DOUBLE_EQ(PeqReadNumber("-0.7"), -0.7);
    EXPECT_DOUBLE_EQ(PeqReadNumber("abc"), 0);
    EXPECT_DOUBLE_EQ(PeqReadNumber(""), 0);
    EXPECT_DOUBLE_EQ(PeqReadNumber("1e5"), 1); // no exponents in a box
}

struct TypedCase {
    char box; // 'f', 'q', 'g'
    const char* typed;
    int position; // expected position; INT_MIN = rejected
};

// The smallest int lies outside all three scales, so it cannot be mistaken for an expected
// position.
constexpr int Rejected = std::numeric_limits<int>::min();

// Typed texts, including both ends of every scale: out-of-scale values are limited, not refused.
const TypedCase typedCases[] = {
    {'f', "1.5kHz", 18},    {'f', "1.5K", 18},     {'f', "1.5k", 18},        {'f', "100", -100},
    {'f', "25000", 130},    {'f', "9999999", 130}, {'f', "20.16k", 130},     {'f', "10", -170},
    {'f', "0.0", -170},     {'f', "1,5", -170},    {'f', "19.7Hz", -170},    {'f', "1000", 0},
    {'f', "1KHZ", 0},       {'f', "0", Rejected},  {'f', "1 kHz", Rejected}, {'f', "1k5", Rejected},
    {'f', "", Rejected},    {'f', ".", Rejected},  {'f', "1.2.3", Rejected}, {'f', "-100", Rejected},
    {'q', "200", 100},      {'q', "128", 100},     {'q', "9999999", 100},    {'q', "0.3", 0},
    {'q', "0.0", 0},        {'q', "0.4", 0},       {'q', "1,5", 16},         {'q', "1", 16},
    {'q', "10.1", 56},      {'q', "0", Rejected},  {'q', "-1", Rejected},    {'q', "1.0.", Rejected},
    {'q', "", Rejected},    {'g', "3.25dB", 32},   {'g', "-15", -120},       {'g', "-12", -120},
    {'g', "-999999", -120}, {'g', "12.5", 120},    {'g', "12", 120},         {'g', "9999999", 120},
    {'g', "-0.7", -7},      {'g', "1-", 10},       {'g', "5-3", 50},         {'g', "0.1", 1},
    {'g', "-0", 0},         {'g', "4.", Rejected}, {'g', "--1", Rejected},   {'g', "-", Rejected},
    {'g', ".", Rejected},   {'g', "", Rejected},   {'g', "1.2.3", Rejected}, {'g', "x", Rejected},
};

TEST(PeqText, TypedTextsAreParsedAndLimited) {
    for (const TypedCase& c : typedCases) {
        SCOPED_TRACE(std::string(1, c.box) + " \"" + c.typed + "\"");
        const std::optional<int> got = c.box == 'f'   ? PeqParseFreqText(c.typed)
                                       : c.box == 'q' ? PeqParseQText(c.typed)
                                                      : PeqParseGainText(c.typed);
        if (c.position == Rejected) {
            EXPECT_FALSE(got.has_value());
        } else {
            // Reading an empty optional is undefined, so this must end the test before the value
            // is taken.
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(*got, c.position);
        }
    }
}

// Leaving a box unchanged keeps its value: every display text reads back to its own position.
TEST(PeqText, EveryDisplayTextReadsBackToItsPosition) {
    // The display text is rounded, so reading it must find the nearest position again: 18 is
    // 1515.7 Hz, shown as "1.52KHz", and the 1520 Hz read back still gives 18. An empty result
    // compares unequal to p, so a refused text fails too.
    for (int p = PeqFreqPosMin; p <= PeqFreqPosMax; ++p)
        EXPECT_EQ(PeqParseFreqText(PeqFreqText(p)), p) << PeqFreqText(p).toStdString();
    for (int p = PeqQPosMin; p <= PeqQPosMax; ++p)
        EXPECT_EQ(PeqParseQText(PeqQText(p)), p) << PeqQText(p).toStdString();
    // PeqGainText takes decibels rather than a position, hence the extra conversion.
    for (int p = PeqGainPosMin; p <= PeqGainPosMax; ++p)
        EXPECT_EQ(PeqParseGainText(PeqGainText(PeqGainOfPosition(p))), p);
}

// The setters take what the model and the EQ editing hand over: grid frequencies (also through
// single precision), gains in tenths (also as floats) and Q indexes.
TEST(PeqText, SetterValuesLandOnTheirPositions) {
    for (int i = 0; i <= 300; ++i) {
        // Table index and position differ by 170: index 170 is 1000 Hz and position 0.
        EXPECT_EQ(PeqFreqPosition(IndexToFreq(i)), i - 170) << i;
        EXPECT_EQ(PeqFreqPosition(double(float(IndexToFreq(i)))), i - 170) << i;
    }
    EXPECT_EQ(PeqFreqPosition(1515.7), 18);
    EXPECT_EQ(PeqFreqPosition(99.2), -100);
    for (int p = PeqGainPosMin; p <= PeqGainPosMax; ++p) {
        EXPECT_EQ(PeqGainPosition(p / 10.0), p) << p;
        // Single precision can fall just short of a tenth: 0.7 becomes 0.69999999, and cutting
        // 6.9999999 to a whole number would give 6. The conversion has to absorb that error before
        // it truncates.
        EXPECT_EQ(PeqGainPosition(double(float(p * 0.1))), p) << p;
        EXPECT_EQ(PeqGainPosition(IndexToGain(p + 120)), p) << p;
    }
    EXPECT_EQ(PeqGainPosition(2.55), 25); // truncated, not rounded
    EXPECT_EQ(PeqGainPosition(-2.59), -25);
    for (int k = 0; k <= 100; ++k)
        EXPECT_EQ(PeqQPosition(k), k);
    // The argument is a Q index, not a Q value, and its fraction is dropped.
    EXPECT_EQ(PeqQPosition(16.9), 16);
}

TEST(PeqText, SetterValuesAreLimitedToTheScales) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The same number is read as Hz, as dB and as a Q index in turn. Thus 5 is below the lowest
    // frequency, is +5 dB at position 50, and is Q index 5. NaN lands on the lowest frequency, 0
    // dB and the first Q.
    struct {
        double value;
        int freq, gain, q;
    } cases[] = {
        {-1e300, -170, -120, 0}, {-5, -170, -50, 0},    {0, -170, 0, 0},   {1e300, 130, 120, 100},
        {inf, 130, 120, 100},    {-inf, -170, -120, 0}, {nan, -170, 0, 0}, {100.9, -99, 120, 100},
        {25000, 130, 120, 100},  {5, -170, 50, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(PeqFreqPosition(c.value), c.freq);
        EXPECT_EQ(PeqGainPosition(c.value), c.gain);
        EXPECT_EQ(PeqQPosition(c.value), c.q);
    }
    // Reading never goes past the scales either.
    EXPECT_DOUBLE_EQ(PeqQOfPosition(101), 128);
    EXPECT_DOUBLE_EQ(PeqQOfPosition(-1), 0.4);
    EXPECT_DOUBLE_EQ(PeqFreqOfPosition(500), IndexToFreq(300));
    EXPECT_DOUBLE_EQ(PeqGainOfPosition(-500), -12);
}

TEST(PeqText, FreqToIndexOfTypedValues) {
    // The flag says that the number is in kHz: 1500 Hz is position 18, so index 18 + 170 = 188.
    // Zero and negative input give the first index, and huge input the last, 300.
    EXPECT_EQ(PeqFreqToIndex(1.5, true), 188);
    EXPECT_EQ(PeqFreqToIndex(1000, false), 170);
    EXPECT_EQ(PeqFreqToIndex(0, false), 0);
    EXPECT_EQ(PeqFreqToIndex(-3, true), 0);
    EXPECT_EQ(PeqFreqToIndex(1e12, true), 300);
}

} // namespace
