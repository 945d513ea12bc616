#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// One effect block in the byte layout of the parameter image's effect section
// (echo EQ, echo words, reverb EQ, reverb words, effect volume and limit).
inline constexpr std::size_t EffectPresetSize = 132;
inline constexpr int EffectPresetCount = 6;
using EffectPreset = std::array<std::uint8_t, EffectPresetSize>;

// The Template menu's built-in effect settings; record 0 is the factory effect block.
extern const std::array<EffectPreset, EffectPresetCount> EffectPresetTable;
