#pragma once

#include <QString>
#include <optional>

// Text forms and typed-text rules of the EQ band tables. Positions are the stored row values:
// frequency index - 170 (-170..130), gain in tenths of a dB (-120..120), Q index (0..100).

inline constexpr int PeqFreqPosMin = -170;
inline constexpr int PeqFreqPosMax = 130;
inline constexpr int PeqGainPosMin = -120;
inline constexpr int PeqGainPosMax = 120;
inline constexpr int PeqQPosMin = 0;
inline constexpr int PeqQPosMax = 100;

// The decimal number at the start of the text; 0 when there is none. A comma ends the number.
double PeqReadNumber(const QString& text);

// 3 significant digits, then written with exactly 2 decimals ("0.40", "10.10", "128.00").
QString PeqThreeDigitsTwoDecimals(double v);

QString PeqFreqText(int freqPos); // "1.00KHz", "977.2Hz"
QString PeqGainText(double dB);   // "0dB", "-3.5dB", "2.55dB"
QString PeqQText(int qPos);       // "1.06"

// Typed frequency value to a frequency index, limited to 0..300.
int PeqFreqToIndex(double value, bool kilohertz);

// Typed texts to a new position; nullopt when the text is rejected.
std::optional<int> PeqParseFreqText(const QString& text);
std::optional<int> PeqParseQText(const QString& text);
std::optional<int> PeqParseGainText(const QString& text);

// Values given by the program (the value setters) to positions, limited to the scales.
int PeqFreqPosition(double hz);
int PeqGainPosition(double dB);
int PeqQPosition(double qIndex);

double PeqFreqOfPosition(int freqPos);
double PeqGainOfPosition(int gainPos);
double PeqQOfPosition(int qPos);
