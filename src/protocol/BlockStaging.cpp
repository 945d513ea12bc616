#include "protocol/BlockStaging.h"

#include <algorithm>

LBlockStaging::Result LBlockStaging::Store(std::span<const std::uint8_t> payload) {
    if (payload.empty())
        return Result::Refused;
    const int b = payload[0];
    // A block numbered past the last still ends the transfer; its data would
    // land past the staging area and is dropped.
    if (b > LastBlock)
        return Result::Complete;
    const std::size_t n = std::min(payload.size() - 1, BlockData);
    std::copy_n(payload.begin() + 1, n, bytes_.begin() + static_cast<std::ptrdiff_t>(BlockData * b));
    return b == LastBlock ? Result::Complete : Result::Stored;
}

void LBlockStaging::Fill(std::span<const std::uint8_t> bytes) {
    bytes_.fill(0);
    std::copy_n(bytes.begin(), std::min(bytes.size(), Size), bytes_.begin());
}

bool LBlockStaging::IsWhole(std::span<const std::uint8_t> payload, std::size_t lastBlockData) {
    if (payload.empty())
        return false;
    const int b = payload[0];
    if (b > LastBlock)
        return true;
    return payload.size() - 1 >= (b == LastBlock ? lastBlockData : BlockData);
}
