/*
 * Decides whether a frame from the unit answers a given request. AnswersRequest takes code and
 * payload out of both packed frames, ExpectedReplyTo turns the request into a rule, and Matches
 * holds the reply against that rule. The rule names a reply code and, for requests of a block or a
 * preset name, the first payload byte the reply must carry. No state is kept between calls.
 */
#include "protocol/ReplyMatch.h"

#include "protocol/Commands.h"

namespace {

// Packed frame: 10 02 sender dest n code payload(n - 1) 10 03 xor.
constexpr std::size_t SenderAt = 2;
constexpr std::size_t LengthAt = 4;
constexpr std::size_t CodeAt = 5;
constexpr std::size_t PayloadAt = 6;

std::span<const std::uint8_t> PayloadOf(const std::vector<std::uint8_t>& frame) {
    if (frame.size() <= LengthAt || frame[LengthAt] == 0)
        return {};
    // The length byte counts the code too: 3 means two payload bytes, at 6 and 7, so the frame
    // needs at least 8 bytes.
    const std::size_t n = frame[LengthAt] - 1u;
    if (frame.size() < PayloadAt + n)
        return {};
    return std::span<const std::uint8_t>(frame).subspan(PayloadAt, n);
}

// The -1 of an empty payload becomes an Index that accepts any slot or block.
int First(std::span<const std::uint8_t> payload) {
    return payload.empty() ? -1 : payload[0];
}

ExpectedReply Block(std::uint8_t reply, std::span<const std::uint8_t> payload) {
    const int b = First(payload);
    return {reply, b, b == ImageBlocks - 1};
}

} // namespace

bool ExpectedReply::Matches(std::uint8_t code, std::span<const std::uint8_t> payload) const {
    if (Code == AnyReply)
        return true;
    if (Code == AnyCode)
        return code != RPL_ACK;
    // NoReply ends here as well: it is negative, so no code byte equals it.
    if (code != Code)
        return false;
    if (Index < 0)
        return true;
    if (payload.empty())
        return false;
    return OrAbove ? payload[0] >= Index : payload[0] == Index;
}

ExpectedReply ExpectedReplyTo(std::uint8_t code, std::span<const std::uint8_t> payload) {
    switch (code) {
    case MCS_SCAN:
    case MCS_ASK_PRESET:
    case MCS_READ_EEPROM:
    case MCS_ASK_PRESET_FLAGS:
    case MCS_ASK_STATUS:
    case MCS_PASS_SUBMIT:
    case MCS_ASK_LEVELS:
    case MCS_ASK_IDENTITY:
        return {code, -1, false};
    case MCS_ASK_PRESET_NAME:
        return {RPL_PRESET_NAME, First(payload), false};
    case MCS_ASK_PARAM_BLOCK:
        return Block(RPL_PARAM_BLOCK, payload);
    case MCS_ASK_PRESET_BLOCK:
        return Block(RPL_PRESET_BLOCK, payload);
    case MCS_DOWNLOAD:
        return Block(RPL_DOWNLOAD, payload);
    case MCS_WRITE_EEPROM:
    case MCS_RECALL:
    case MCS_STORE:
    case MCS_FACTORY_RESET:
    case MCS_SELECT_PRESET:
    case MCS_PRESETNAME:
    case MCS_WORK_STATUS:
        return {RPL_ACK, -1, false};
    case MCS_SET_IP:
        return {ExpectedReply::AnyCode, -1, false};
    default:
        // Settings, the lock, the heartbeat: the unit echoes them, but nothing
        // waits on what their answer says.
        return {ExpectedReply::AnyReply, -1, false};
    }
}

bool AnswersRequest(const std::vector<std::uint8_t>& request, const std::vector<std::uint8_t>& reply) {
    // Both frames need at least six bytes, or the sender and code reads below would run past the
    // end.
    if (request.size() <= CodeAt || reply.size() <= CodeAt)
        return false;
    if (reply[SenderAt] != ReplyAddress)
        return false;
    return ExpectedReplyTo(request[CodeAt], PayloadOf(request)).Matches(reply[CodeAt], PayloadOf(reply));
}
