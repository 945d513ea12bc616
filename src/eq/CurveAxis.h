#pragma once

#include <array>

// The logarithmic frequency axis every EQ graph plots on: point i lies at
// 48000^(i / 4096) Hz, so point 0 is 1 Hz and the last point just below 48 kHz.
inline constexpr int CurvePointCount = 4096;
inline constexpr double CurveTopFrequency = 48000.0;
// The unit's filters run at 96 kHz; the curves are designed for that rate.
inline constexpr double CurveSampleRate = 96000.0;

// Axis position (in points) of a frequency in Hz.
double CurveIndexOfFrequency(double freq);
// Frequency in Hz of an axis position.
double CurveFrequencyOfIndex(double index);

// Per-point values that every section's response shares, computed once.
struct CurveAxisTables {
    std::array<double, CurvePointCount> Freq;  // Hz
    std::array<double, CurvePointCount> SinSq; // sin^2(omega / 2)
    std::array<double, CurvePointCount> CosSq; // cos^2(omega / 2)
    std::array<double, CurvePointCount> TanSq; // tan^2(omega / 2)
};
const CurveAxisTables& CurveAxis();
