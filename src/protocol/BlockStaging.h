#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The unit hands out its memory in blocks: byte 0 of a block payload is the
// block number b, the data bytes that follow are stream positions 50b on.
class LBlockStaging {
public:
    static constexpr std::size_t BlockData = 50;
    static constexpr int Blocks = 32;
    static constexpr int LastBlock = Blocks - 1;
    static constexpr std::size_t Size = BlockData * Blocks; // 1600
    // Data bytes the last block must carry: the parameter set ends at
    // position 1567, a stored preset's record at 1570.
    static constexpr std::size_t ImageLastBlockData = 18;
    static constexpr std::size_t RecordLastBlockData = 21;

    enum class Result {
        Refused,  // empty payload
        Stored,   // blocks 0..30
        Complete, // block 31 or above: the transfer is whole
    };

    // Data beyond a block's 50 bytes is dropped; nothing is written outside
    // the block's own positions, nor past the staging area.
    Result Store(std::span<const std::uint8_t> payload);

    // Whether a payload carries all its block holds: 50 data bytes, or
    // lastBlockData for the last block. A block numbered past the last holds
    // nothing. A shorter block would leave earlier bytes standing as if the
    // unit had sent them.
    [[nodiscard]] static bool IsWhole(std::span<const std::uint8_t> payload, std::size_t lastBlockData);

    // Positions keep their content until a block writes them.
    void Fill(std::span<const std::uint8_t> bytes);

    std::span<const std::uint8_t, Size> Bytes() const { return bytes_; }

private:
    std::array<std::uint8_t, Size> bytes_{};
};
