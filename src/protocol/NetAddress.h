#pragma once
#include <cstdint>

// An IPv4 address (first octet in the top byte) a unit can be reached at:
// not 0.x.x.x, not multicast, not reserved or broadcast.
constexpr bool IsUsableUnicastIp(std::uint32_t ip) {
    const std::uint32_t first = ip >> 24;
    return first != 0 && first < 224;
}
