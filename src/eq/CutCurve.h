#pragma once
// Cut filters (low cut and high cut with a selectable slope) drawn as one
// curve made of up to five first- and second-order sections of a Plot.
class Plot;

// Section plan rows by order: five sections per row, one per section slot.
// Butterworth rows hold the prototype coefficient a of each section (entry 0
// the first-order one, 1 for an odd order); Bessel rows hold (a, b) pairs.
extern const float ButterworthCoefTable[9][5];
extern const float BesselCoefTable[9][5][2];

inline constexpr int CutLowSlot = 32;     // low-cut total
inline constexpr int CutHighSlot = 33;    // high-cut total
inline constexpr int CutSectionSlot = 35; // first of the five section slots

// Builds the filter of `slopeCode` at `freq` into slots firstSlot (low cut)
// or firstSlot + 1 (high cut), with its sections in firstSlot + 3 onwards,
// and places the filter's handle marker on the 0 dB line. A code outside
// 0..10 (only an image from elsewhere holds one) is drawn as a bypassed
// filter. Draws no composite.
void BuildCutFilter(Plot& plot, bool isLowCut, int slopeCode, double freq, int firstSlot = CutLowSlot);
