#pragma once
// The one builder of wire frames in the tests and benches:
// 10 02 sender dest n code payload(n - 1) 10 03 xor.
#include <cstdint>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

Bytes PackFrame(std::uint8_t sender, std::uint8_t dest, std::uint8_t code, const Bytes& payload = {});

// A reply from the unit at address 1.
inline Bytes UnitReply(std::uint8_t code, const Bytes& payload = {}) {
    return PackFrame(1, 0, code, payload);
}

// A command from the editor to unit 1.
inline Bytes UnitCommand(std::uint8_t code, const Bytes& payload = {}) {
    return PackFrame(0, 1, code, payload);
}
