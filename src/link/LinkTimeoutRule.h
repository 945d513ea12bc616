#pragma once

#include <cstdint>

// The worker's reply-timeout rule, apart from threads and clocks so that a
// test can walk it timeout by timeout.
//
// A frame without reply is written once, again at each of the first
// MaxRetries timeouts, and reported lost at the (MaxRetries + 5)th timeout,
// or at the (MaxRetries + 1)th when its command code is 5. The idle count is
// reset only by a timeout that falls into the resend branch. After a report
// the frame is gone: later timeouts write nothing but keep counting and
// report again.
//
// A frame that was answered is neither written again nor reported, and
// before the first frame nothing is pending.
class LinkTimeoutRule {
public:
    enum class Action { None, Resend, Report };

    // A new frame went to the wire.
    void OnWritten(std::uint8_t code);
    // A frame arrived for the one on the wire.
    void OnAnswered() { Answered_ = true; }
    [[nodiscard]] Action OnTimeout(std::uint32_t maxRetries);
    // The serial link's rule: a timeout that spends an extra resend credit
    // resends, then the retries follow, and the timeout after them reports
    // the frame lost, with no idle count and no special code. A credit is
    // spent even when nothing is left to resend.
    [[nodiscard]] Action OnSerialTimeout(std::uint32_t maxRetries, bool spendsCredit);

    [[nodiscard]] int RetryCount() const { return RetryCount_; }
    [[nodiscard]] int IdleTimeouts() const { return IdleTimeouts_; }
    // False after a report, until the next frame is written.
    [[nodiscard]] bool HoldsFrame() const { return Held_; }
    [[nodiscard]] bool Answered() const { return Answered_; }

private:
    int RetryCount_ = 0;
    int IdleTimeouts_ = 0;
    bool Held_ = false;
    bool Answered_ = true;
    std::uint8_t Code_ = 0;
};
