#pragma once
// Shared rules and texts of the EQ editing on the main window.
#include <QString>

// The band tables' current index once no band is selected.
inline constexpr int EqNoBand = 15;
inline constexpr int EqChannelCount = 9;

// A band whose type is not a peak takes Q 3.0 at most; a band that turns
// into such a type starts at Q 0.71.
inline constexpr int EqShelfQMaxIndex = 35;
inline constexpr int EqShelfQIndex = 10;
// Subwoofer bands stop at 300.8 Hz, its cut filters at 500 Hz.
inline constexpr int SubwooferChannel = 5;
inline constexpr int SubwooferBandFreqMaxIndex = 118;
inline constexpr int SubwooferCutFreqMaxIndex = 140;

// "InA".."InC" for channels 0..2, "Out1".."Out6" for 3..8.
QString EqChannelSuffix(int channel);
// TBlockKind of band `band`'s marker: the last three bands of the
// microphones and the music read L, M, H.
int EqMarkerKind(int channel, int band);

// Texts of the parameter panels and cut-filter boxes.
QString EqFreqText(double hz);   // "1.00KHz", " 19.7Hz"
QString EqGainText(int gainPos); // "+0.0dB", "-0.1dB"
QString EqQText(int qIndex);     // "0.40"
