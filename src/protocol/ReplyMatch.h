#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// What answers a request: the reply code and, where the request names a slot
// or block, the one the reply's first payload byte must name (Index -1: any).
// Code AnyCode accepts any code from the unit except an acknowledgement,
// code AnyReply any code at all, code NoReply none.
struct ExpectedReply {
    static constexpr int AnyCode = -1;
    static constexpr int AnyReply = -2;
    static constexpr int NoReply = -3;
    int Code = AnyReply;
    int Index = -1;
    // The last block is answered by any block from it on.
    bool OrAbove = false;

    [[nodiscard]] bool Matches(std::uint8_t code, std::span<const std::uint8_t> payload) const;
    friend bool operator==(const ExpectedReply&, const ExpectedReply&) = default;
};

// The reply a command (its code and payload) can have.
[[nodiscard]] ExpectedReply ExpectedReplyTo(std::uint8_t code, std::span<const std::uint8_t> payload);

// Whether a packed frame from the unit answers a packed request: it comes
// from the unit's address and is a reply that request can have.
[[nodiscard]] bool AnswersRequest(const std::vector<std::uint8_t>& request,
                                  const std::vector<std::uint8_t>& reply);
