#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// Finds the unit's frames in a byte stream: 10 02, sender, destination,
// length n, code, n - 1 payload bytes, 10 03, checksum (n + 8 bytes). A
// stray byte before a frame, or between its 10 and 02, is dropped.
//
// A candidate whose length byte is 0 (when not allowed) or whose end marker
// is not 10 03 is not a frame: its first byte is dropped and the bytes behind
// it are scanned again, so one bad byte cannot hold up the frames after it.
// The checksum is left to the reader, as the unit's frames are taken as
// received.
class FrameAssembler {
public:
    using Sink = std::function<void(const std::vector<std::uint8_t>&)>;

    // allowZeroLength: the serial link delivers an 8-byte frame for length 0.
    explicit FrameAssembler(bool allowZeroLength = false) : AllowZeroLength_(allowZeroLength) {}

    // Calls sink for every frame this byte completes (more than one is
    // possible after a rescan).
    void Push(std::uint8_t byte, const Sink& sink);
    void Clear() { Frame_.clear(); }

    // The bytes of the frame being assembled.
    [[nodiscard]] const std::vector<std::uint8_t>& Pending() const { return Frame_; }

    // A frame is never longer than this (length byte 255).
    static constexpr std::size_t MaxFrame = 255 + 8;

private:
    void Take(std::uint8_t byte, const Sink& sink);
    void Rescan(const Sink& sink);

    bool AllowZeroLength_;
    std::vector<std::uint8_t> Frame_;
};
