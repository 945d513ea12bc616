/*
 * Decides at each reply timeout whether to resend the written frame, keep waiting or report it
 * lost, using a retry count that each new write restarts.
 */
#include "link/LinkTimeoutRule.h"

void LinkTimeoutRule::OnWritten(std::uint8_t code) {
    RetryCount_ = 0;
    Held_ = true;
    Answered_ = false;
    Code_ = code;
}

LinkTimeoutRule::Action LinkTimeoutRule::OnTimeout(std::uint32_t maxRetries) {
    if (Answered_)
        return Action::None;
    if (static_cast<std::uint32_t>(RetryCount_) < maxRetries) {
        IdleTimeouts_ = 0;
        ++RetryCount_;
        return Held_ ? Action::Resend : Action::None;
    }
    // With maxRetries 2, timeouts 1 and 2 resend, 3 to 6 raise the idle count to 4, and the 7th
    // reports.
    if (IdleTimeouts_ > 3 || Code_ == 5) {
        RetryCount_ = 0;
        Held_ = false;
        return Action::Report;
    }
    ++IdleTimeouts_;
    return Action::None;
}

LinkTimeoutRule::Action LinkTimeoutRule::OnSerialTimeout(std::uint32_t maxRetries, bool spendsCredit) {
    // Returns before RetryCount_ is touched, so credits come on top of maxRetries.
    if (spendsCredit)
        return Held_ && !Answered_ ? Action::Resend : Action::None;
    if (Answered_)
        return Action::None;
    if (static_cast<std::uint32_t>(RetryCount_) < maxRetries) {
        ++RetryCount_;
        return Held_ ? Action::Resend : Action::None;
    }
    RetryCount_ = 0;
    Held_ = false;
    return Action::Report;
}
