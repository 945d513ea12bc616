/*
 * Passes an outgoing frame to the worker and keeps it for resends and reply matching. Handover
 * fills a locked buffer and signals, and TakeNewFrame then copies it into Written_; TakeFrame
 * skips that buffer. Answers checks received frames against Written_.
 */
#include "link/LinkWire.h"

#include "link/LinkMessages.h"
#include "platform/WindowBridge.h"
#include "protocol/ReplyMatch.h"

LinkWire::LinkWire(WindowBridge& owner, std::uint32_t replyTimeout, std::uint32_t maxRetries,
                   std::size_t eventCount, bool pollable, std::size_t txEvent)
    : LinkWorker(owner), Events_(eventCount, pollable), TxEvent_(txEvent), ReplyTimeout_(replyTimeout),
      MaxRetries_(maxRetries) {}

void LinkWire::OnByte(std::uint8_t byte) {
    Owner.Post({WM_LINK_BYTE, byte, 0, Generation(), {}});
}

void LinkWire::Handover(const std::uint8_t* data, std::size_t count) {
    {
        std::lock_guard lock(TxMutex_);
        // Overwrites a frame not yet taken, so TxWaiting tells whether one would be lost.
        TxBuffer_.assign(data, data + count);
        TxWaiting_ = true;
    }
    Events_.Signal(TxEvent_);
}

bool LinkWire::TxWaiting() {
    std::lock_guard lock(TxMutex_);
    return TxWaiting_;
}

void LinkWire::TakeNewFrame() {
    // A frame taken 1 ms after the last reply lets the next wait spin; one taken 3 ms after does
    // not.
    BackToBack_ = Clock::now() - AnsweredAt_ < BackToBack;
    std::lock_guard lock(TxMutex_);
    Written_ = TxBuffer_;
    TxWaiting_ = false;
}

void LinkWire::TakeFrame(const std::vector<std::uint8_t>& frame) {
    BackToBack_ = Clock::now() - AnsweredAt_ < BackToBack;
    Written_ = frame;
}

std::chrono::microseconds LinkWire::SpinWait() const {
    return BackToBack_ ? EventSet::SpinWait : std::chrono::microseconds(0);
}

bool LinkWire::Answers(const std::vector<std::uint8_t>& frame) const {
    // Answered() starts out true, so nothing matches before the first OnWritten.
    return !Rule_.Answered() && AnswersRequest(Written_, frame);
}

std::int32_t LinkWire::WrittenByte(std::size_t index) const {
    return index < Written_.size() ? Written_[index] : 0;
}

LinkWire::Clock::time_point LinkWire::ReplyDeadline() const {
    return Clock::now() + std::chrono::milliseconds(ReplyTimeout_.load());
}

std::chrono::milliseconds LinkWire::WaitUntil(Clock::time_point deadline) {
    const auto now = Clock::now();
    // Rounded up: 0.4 ms left gives 1 ms, where truncating to 0 would end the wait before the
    // deadline.
    return deadline > now ? std::chrono::ceil<std::chrono::milliseconds>(deadline - now)
                          : std::chrono::milliseconds(0);
}
