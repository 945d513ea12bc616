#include "link/LNet.h"

#include "link/LinkMessages.h"

bool LNet::Open() {
    {
        std::lock_guard lock(WireMutex_);
        Deadline_ = ReplyDeadline();
        WakeAt_ = Clock::time_point::max();
        Held_ = 0;
    }
    return LUsb::Open();
}

void LNet::Send(const std::uint8_t* data, std::size_t count) {
    if (!IsRunning() || data == nullptr || count == 0)
        return;
    std::vector<std::uint8_t> frame(data, data + count);
    {
        std::lock_guard lock(WireMutex_);
        TakeFrame(frame);
        Rule_.OnWritten(static_cast<std::uint8_t>(WrittenByte(5)));
        Deadline_ = ReplyDeadline();
        // A shorter timeout than the worker sleeps on.
        if (Deadline_ < WakeAt_)
            Events_.Signal(TxEvent);
    }
    // Outside the lock: a resend can no longer come before the new deadline,
    // and the worker's resends reach the socket behind this write anyway.
    WriteFrame(frame.data(), frame.size());
}

void LNet::Send(const std::vector<std::uint8_t>& frame) {
    LNet::Send(frame.data(), frame.size());
}

void LNet::HoldTimeouts() {
    std::lock_guard lock(WireMutex_);
    ++Held_;
}

void LNet::ReleaseTimeouts() {
    std::lock_guard lock(WireMutex_);
    if (Held_ == 0 || --Held_ > 0)
        return;
    Deadline_ = ReplyDeadline();
    if (Deadline_ < WakeAt_)
        Events_.Signal(TxEvent);
}

bool LNet::TakeAnswer(const std::vector<std::uint8_t>& frame, bool any) {
    std::lock_guard lock(WireMutex_);
    if (!any && !Answers(frame))
        return false;
    MarkAnswered();
    return true;
}

void LNet::ThreadProc() {
    for (;;) {
        std::chrono::milliseconds wait;
        {
            std::lock_guard lock(WireMutex_);
            if (Clock::now() >= Deadline_) {
                // A handler running: the reply may be waiting behind it.
                switch (Held_ > 0 ? LinkTimeoutRule::Action::None : Rule_.OnTimeout(MaxRetries())) {
                case LinkTimeoutRule::Action::None:
                    break;
                case LinkTimeoutRule::Action::Resend:
                    WriteFrame(Written_.data(), Written_.size());
                    break;
                case LinkTimeoutRule::Action::Report:
                    Notify(LINK_ERROR_NO_REPLY, WrittenByte(3));
                    break;
                }
                Deadline_ = ReplyDeadline();
            }
            // A frame written meanwhile moves the deadline on: the worker
            // then wakes before it and sleeps again up to it.
            WakeAt_ = Deadline_;
            wait = WaitUntil(Deadline_);
        }
        const auto woken = Events_.WaitAny(wait, std::chrono::microseconds(0));
        if (woken && *woken == StopEvent)
            break;
    }
    Finish();
}
