#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

using ByteSeq = std::vector<std::uint8_t>;

// The wire frame: 10 02 sender dest n code payload[n-1] 10 03 xor.
// No byte stuffing; the length byte alone says where the payload ends.
struct CmdFrame {
    static constexpr std::uint8_t Dle = 0x10;
    static constexpr std::uint8_t Stx = 0x02;
    static constexpr std::uint8_t Etx = 0x03;
    static constexpr std::size_t Overhead = 8; // frame size = n + 8
    static constexpr std::size_t MinSize = 9;  // empty payload
    static constexpr std::size_t MaxPayload = 254;
    static constexpr std::size_t MaxSize = MaxPayload + 1 + Overhead;
    static constexpr std::size_t SenderOffset = 2;
    static constexpr std::size_t DestOffset = 3;
    static constexpr std::size_t LengthOffset = 4;
    static constexpr std::size_t CodeOffset = 5;
    static constexpr std::size_t PayloadOffset = 6;

    // XOR of the bytes given.
    static std::uint8_t Checksum(std::span<const std::uint8_t> bytes);
    // Start and end markers in place (the checksum is not looked at).
    static bool HasMarkers(std::span<const std::uint8_t> frame);
    // Frame size announced by a length byte.
    static constexpr std::size_t SizeForLength(std::uint8_t n) { return std::size_t{n} + Overhead; }
};

class LCmd {
public:
    enum Mode : std::uint8_t { ModePayload = 0, ModeFrame = 1 };

    LCmd() = default;
    LCmd(std::uint8_t address, std::uint8_t code);
    // Mode 1 parses a frame; any other mode takes the bytes as the payload.
    LCmd(std::span<const std::uint8_t> bytes, std::uint8_t mode);
    LCmd(const LCmd&) = default;
    LCmd& operator=(const LCmd&) = default;
    LCmd(LCmd&&) = default;
    LCmd& operator=(LCmd&&) = default;
    virtual ~LCmd();

    std::uint8_t Address() const { return address_; }
    std::uint8_t Code() const { return code_; }
    ByteSeq& Payload() { return payload_; }
    const ByteSeq& Payload() const { return payload_; }

    // False only for a parsed frame whose markers were wrong: such a frame
    // carries address 0 and code 0x10 and must not be dispatched as a reply.
    bool IsValid() const { return valid_; }

    // Reply readers: bytes past the end of the payload read as 0.
    std::uint8_t ByteAt(std::size_t i) const { return i < payload_.size() ? payload_[i] : 0; }
    std::uint16_t WordAt(std::size_t i) const;

    // Mode 1: the frame; mode 0: the payload alone; any other mode: empty.
    // A payload longer than the length byte can count packs to nothing.
    ByteSeq Pack(std::uint8_t mode = ModeFrame) const;

    bool operator==(const LCmd&) const = default;

protected:
    void Append8(std::uint32_t v) { payload_.push_back(static_cast<std::uint8_t>(v)); }
    void Append16(std::uint32_t v);
    void Append24(std::uint32_t v);
    void Append32(std::uint32_t v);
    void AppendBytes(std::span<const std::uint8_t> bytes);

    std::uint8_t address_ = 0;
    std::uint8_t code_ = 0;
    ByteSeq payload_;
    bool valid_ = true;
};
