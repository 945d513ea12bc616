/*
 * Converts between the protocol's integer indexes and Hz, dB and Q, and reads the tables of
 * Constants.h with out-of-range indexes handled. The functions keep no state. Frequency and gain
 * indexes come back unclamped, so a caller that stores them must apply the range itself, while Q
 * is clamped here.
 */
#include "protocol/Constants.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

const char* const FactoryUnitAddress = "192.168.1.100";

// There are 30 steps to an octave around index 170: 170 gives 1000 Hz, 200 gives 2000 Hz and 140
// gives 500 Hz.
double IndexToFreq(int index) {
    return std::pow(FreqStepRatio, index - FreqIndex1k) * 1000.0;
}

int RoundFreqIndex(double x) {
    // Keeps the conversion to int defined for any input.
    constexpr double lim = std::numeric_limits<int>::max() - 1;
    // NaN fails both comparisons in ClampTo and would reach the cast, so it is caught first.
    if (std::isnan(x))
        return 0;
    x = ClampTo(x, -lim, lim);
    int i = static_cast<int>(x);
    // 10.5 stays 10 and 10.6 becomes 11. A negative remainder never passes the test, so -2.7
    // becomes -2.
    if (x - i > 0.5)
        ++i;
    return i;
}

int FreqToIndex(double hz) {
    // Written as a negation so that NaN takes this exit along with zero and negative values.
    if (!(hz > 0))
        return FreqIndexMin;
    return RoundFreqIndex(std::log(hz * 0.001) / std::log(FreqStepRatio) + FreqIndex1k);
}

double IndexToGain(int index) {
    return (index - GainIndexZero) * 0.1;
}

// Truncates toward zero in 0.1 dB steps: 1.27 dB gives 132 and -1.27 dB gives 108.
int GainToIndex(double dB) {
    constexpr double lim = 1e6;
    if (std::isnan(dB))
        return GainIndexZero;
    return static_cast<int>(ClampTo(dB * 10.0, -lim, lim)) + GainIndexZero;
}

int QToIndex(double q) {
    if (std::isnan(q) || q <= 0)
        return QIndexMin;
    // Counts steps of about 6 % down from Q 128, which is index 100. Q 64 is 11.97 steps, rounded
    // to 12, so index 88.
    double x = std::log(128.0 / q) / std::log(1.0596);
    // A tiny Q overflows the division to plus infinity, and an infinite Q gives minus infinity.
    if (!std::isfinite(x))
        return x > 0 ? QIndexMin : QIndexMax;
    // Round on the 15-digit value, so that a step count that comes out a hair
    // below a whole number counts as that number.
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", x);
    double y = std::strtod(text, nullptr);
    y = ClampTo(y, -1e6, 1e6);
    if (std::fabs(y - std::trunc(y)) >= 0.5)
        y += 1;
    return ClampTo(100 - static_cast<int>(y), QIndexMin, QIndexMax);
}

double QValueAt(int qIndex) {
    return QValueTable[ClampTo(qIndex, QIndexMin, QIndexMax)];
}

const char* RatioTextAt(int ratioIndex) {
    // The template argument is spelled out because size() is unsigned and deduction would see two
    // types.
    return RatioTexts[ClampTo<int>(ratioIndex, 0, RatioTexts.size() - 1)];
}

double RatioValueAt(int ratioIndex) {
    return RatioValues[ClampTo<int>(ratioIndex, 0, RatioValues.size() - 1)];
}

int SlopeFilterKindAt(int slopeCode) {
    return SlopeFilterKinds[ClampTo(slopeCode, 0, SlopeCodeMax)];
}

RgbColor BandColorAt(int index) {
    return BandColorTable[ClampTo<int>(index, 0, BandColorTable.size() - 1)];
}

RgbColor CurveColorAt(int index) {
    return CurveColorTable[ClampTo<int>(index, 0, CurveColorTable.size() - 1)];
}

int PeqBandCountAt(int channel) {
    // Unlike the other lookups this does not clamp: an unknown channel has no bands.
    if (channel < 0 || channel >= static_cast<int>(PeqBandCounts.size()))
        return 0;
    return PeqBandCounts[channel];
}
