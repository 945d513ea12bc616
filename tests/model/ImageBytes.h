/*
 * Gives the model tests direct access to the unit image, beside the getters and setters under
 * test. Snapshots are copies, so one taken before a call can be compared with one taken after it.
 * Raw words are low byte first, and offsets are not range-checked.
 */
#pragma once

#include "protocol/LUnitControl.h"

#include <cstdint>
#include <vector>

inline std::vector<std::uint8_t> ImageBytes(const LUnitControl& model) {
    const auto bytes = model.Image().Bytes();
    return {bytes.begin(), bytes.end()};
}

// Raw writes, so that getters are checked against the offsets themselves.
inline void PokeWord(LUnitControl& model, int offset, std::uint16_t v) {
    // Writes here reach the model's own image, with no command sent.
    auto bytes = model.Image().Bytes();
    bytes[offset] = static_cast<std::uint8_t>(v & 0xFF);
    bytes[offset + 1] = static_cast<std::uint8_t>(v >> 8);
}

inline std::uint16_t PeekWord(const LUnitControl& model, int offset) {
    const auto bytes = model.Image().Bytes();
    return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

// Field order follows the band's bytes in the image.
inline PeqBand MakeBand(std::uint16_t gain, std::uint16_t freq, std::uint8_t q, std::uint8_t type) {
    PeqBand b;
    b.gain = gain;
    b.freq = freq;
    b.q = q;
    b.type = type;
    return b;
}

inline CompRecord MakeComp(std::uint16_t ratio, std::uint16_t attack, std::uint16_t release,
                           std::uint16_t threshold) {
    CompRecord c;
    c.ratio = ratio;
    c.attack = attack;
    c.release = release;
    c.threshold = threshold;
    return c;
}
