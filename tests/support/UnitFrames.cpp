#include "support/UnitFrames.h"

Bytes PackFrame(std::uint8_t sender, std::uint8_t dest, std::uint8_t code, const Bytes& payload) {
    // Built in one pass: GCC 12 mistakes an insert behind a six-byte
    // initialiser for an overrun in optimised builds.
    Bytes f;
    f.reserve(payload.size() + 9);
    for (std::uint8_t b : {std::uint8_t{0x10}, std::uint8_t{0x02}, sender, dest,
                           static_cast<std::uint8_t>(payload.size() + 1), code})
        f.push_back(b);
    for (std::uint8_t b : payload)
        f.push_back(b);
    f.push_back(0x10);
    f.push_back(0x03);
    std::uint8_t x = 0;
    for (std::uint8_t b : f)
        x ^= b;
    f.push_back(x);
    return f;
}
