/*
 * Packs commands into wire frames and parses received frames back into address, code and payload.
 * Derived commands fill the payload with the Append helpers, low byte first, and WordAt reads
 * words in the same order. The address is the destination when packing but the sender when
 * parsing, so a packed frame parsed again has address 0.
 */
#include "protocol/LCmd.h"

#include <algorithm>

std::uint8_t CmdFrame::Checksum(std::span<const std::uint8_t> bytes) {
    std::uint8_t x = 0;
    for (std::uint8_t b : bytes)
        x ^= b;
    return x;
}

bool CmdFrame::HasMarkers(std::span<const std::uint8_t> frame) {
    const std::size_t s = frame.size();
    // The size test comes first: it keeps s - 3 from wrapping around and the reads inside the
    // span.
    return s >= MinSize && frame[0] == Dle && frame[1] == Stx && frame[s - 3] == Dle && frame[s - 2] == Etx;
}

LCmd::LCmd(std::uint8_t address, std::uint8_t code) : address_(address), code_(code) {}

LCmd::LCmd(std::span<const std::uint8_t> bytes, std::uint8_t mode) {
    // Address and code stay 0 and the command counts as valid.
    if (mode != ModeFrame) {
        payload_.assign(bytes.begin(), bytes.end());
        return;
    }
    const std::size_t s = bytes.size();
    valid_ = CmdFrame::HasMarkers(bytes);
    if (valid_) {
        address_ = bytes[CmdFrame::SenderOffset];
        code_ = bytes[CmdFrame::CodeOffset];
    } else {
        code_ = s > 0 ? bytes[0] : 0;
    }
    // Also guards the read of the length byte below.
    if (s <= CmdFrame::PayloadOffset)
        return;
    // The length byte is not trusted: the payload never reaches past the
    // given bytes, nor into the end markers of a frame that has them.
    const std::size_t n = bytes[CmdFrame::LengthOffset];
    const std::size_t limit = valid_ ? s - 3 : s;
    const std::size_t begin = CmdFrame::PayloadOffset;
    // The length counts the code byte, hence n - 1. In a 12-byte frame claiming 200, the end is
    // cut to 9 and the payload is 3 bytes.
    const std::size_t end = std::min(begin + (n > 0 ? n - 1 : 0), limit);
    if (end > begin)
        payload_.assign(bytes.begin() + begin, bytes.begin() + end);
}

LCmd::~LCmd() = default;

std::uint16_t LCmd::WordAt(std::size_t i) const {
    return static_cast<std::uint16_t>(ByteAt(i) | (ByteAt(i + 1) << 8));
}

ByteSeq LCmd::Pack(std::uint8_t mode) const {
    if (mode == ModePayload)
        return payload_;
    // 254 payload bytes plus the code make 255, the most the length byte can hold.
    if (mode != ModeFrame || payload_.size() > CmdFrame::MaxPayload)
        return {};
    ByteSeq out;
    out.reserve(payload_.size() + 1 + CmdFrame::Overhead);
    out.insert(out.end(), {CmdFrame::Dle, CmdFrame::Stx, 0x00, address_,
                           static_cast<std::uint8_t>(payload_.size() + 1), code_});
    out.insert(out.end(), payload_.begin(), payload_.end());
    out.push_back(CmdFrame::Dle);
    out.push_back(CmdFrame::Etx);
    // Computed before it is appended, over the markers too. Address 1, code 18 and no payload give
    // 10 02 00 01 01 12 10 03 13.
    out.push_back(CmdFrame::Checksum(out));
    return out;
}

void LCmd::Append16(std::uint32_t v) {
    Append8(v);
    Append8(v >> 8);
}

// Append8 keeps the low eight bits, so no masking is needed: 0x123456 becomes 56 34 12.
void LCmd::Append24(std::uint32_t v) {
    Append16(v);
    Append8(v >> 16);
}

void LCmd::Append32(std::uint32_t v) {
    Append16(v);
    Append16(v >> 16);
}

// The bytes must not be a view of this command's own payload, since the insertion may move it.
void LCmd::AppendBytes(std::span<const std::uint8_t> bytes) {
    payload_.insert(payload_.end(), bytes.begin(), bytes.end());
}
