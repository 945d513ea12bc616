/*
 * Builds the six effect blocks at compile time from shared EQ bands, shared constants and one
 * short record of differing words each. Build writes the bytes strictly in image order through a
 * running position, so the sequence of its calls is the layout. Adding, dropping or moving a call
 * shifts what follows.
 */
#include "protocol/EffectPresets.h"

namespace {

// Written out field by field as 6 bytes, so the struct's own memory layout does not matter.
struct Band {
    std::uint16_t gain;
    std::uint16_t freq;
    std::uint8_t q;
    std::uint8_t type;
};

// On the scales of Constants.h, gain 120 is 0 dB, frequency 55 is about 70 Hz and type 3 is a low
// cut. The zero entries at the end keep the section at eight bands.
constexpr Band EchoEq[8] = {{120, 55, 0, 3},  {120, 80, 0, 0}, {120, 165, 0, 0}, {120, 200, 0, 0},
                            {120, 267, 4, 4}, {120, 0, 0, 0},  {0, 0, 0, 0},     {0, 0, 0, 0}};
constexpr Band ReverbEq[8] = {{120, 61, 2, 3},  {120, 165, 9, 0}, {120, 200, 0, 0}, {120, 245, 0, 0},
                              {120, 287, 0, 4}, {120, 0, 0, 0},   {0, 0, 0, 0},     {0, 0, 0, 0}};

// The words in which the six records differ; everything else is shared.
struct Differing {
    // The records below are initialised by position, so these fields and the columns there must
    // keep the same order.
    std::uint16_t echoPreDelay, echoDelay, echoDelay2, echoRepeat, echoRepeat2, echoGain, echoStereo;
    std::uint16_t rvbPreDelay, rvbReflect, rvbGain;
};

constexpr Differing Records[EffectPresetCount] = {
    {5, 210, 210, 50, 50, 75, 0, 25, 15, 20},  // Factory Effect F01
    {0, 165, 165, 56, 56, 75, 1, 25, 15, 25},  // Stereo Echo
    {13, 186, 210, 58, 50, 75, 0, 25, 15, 0},  // Mono Echo
    {5, 210, 210, 50, 50, 0, 0, 25, 30, 45},   // Room Reverb
    {0, 165, 165, 56, 56, 80, 1, 25, 15, 15},  // Stereo Echo + Short Reverb
    {25, 150, 150, 50, 50, 50, 1, 36, 25, 45}, // Long Reverb + Stereo Echo
};

constexpr EffectPreset Build(const Differing& d) {
    EffectPreset p{};
    std::size_t at = 0;
    auto word = [&](std::uint16_t v) {
        // Low byte first: 210 becomes D2 00.
        p[at++] = static_cast<std::uint8_t>(v & 0xFF);
        p[at++] = static_cast<std::uint8_t>(v >> 8);
    };
    auto band = [&](const Band& b) {
        word(b.gain);
        word(b.freq);
        p[at++] = b.q;
        p[at++] = b.type;
    };
    for (const Band& b : EchoEq)
        band(b);
    // Echo words start at byte 48, after 8 bands of 6 bytes, and end at byte 65.
    word(d.echoPreDelay);
    word(d.echoDelay);
    word(d.echoDelay2);
    word(d.echoRepeat);
    word(d.echoRepeat2);
    word(d.echoGain);
    word(65); // direct
    word(0);  // type
    word(d.echoStereo);
    for (const Band& b : ReverbEq)
        band(b);
    // Reverb words start at byte 114. Nine words from here bring the position to exactly 132.
    word(d.rvbPreDelay);
    word(0);  // space
    word(36); // exciter
    word(d.rvbReflect);
    word(d.rvbGain);
    word(121); // time
    word(0);   // polarity
    word(50);  // effect volume
    word(100); // effect limit
    return p;
}

constexpr std::array<EffectPreset, EffectPresetCount> BuildAll() {
    std::array<EffectPreset, EffectPresetCount> all{};
    for (int i = 0; i < EffectPresetCount; ++i)
        all[i] = Build(Records[i]);
    return all;
}

// Forces Build to run in the compiler, where a write past the array is an error. The size comes
// from the type, so too few writes would leave zeros at the end instead of failing.
static_assert(Build(Records[0]).size() == EffectPresetSize);

} // namespace

// The extern declaration in the header gives this const table external linkage, so the include is
// required.
const std::array<EffectPreset, EffectPresetCount> EffectPresetTable = BuildAll();
