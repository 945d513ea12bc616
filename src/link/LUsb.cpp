#include "link/LUsb.h"

#include "link/LinkMessages.h"
#include "platform/WindowBridge.h"
#include "protocol/ReplyMatch.h"

#include <chrono>
#include <string>

LUsb::LUsb(WindowBridge& owner, FrameWriter writer) : LinkWorker(owner), Writer_(std::move(writer)) {
    SetMaxRetries(DefaultMaxRetries);
}

LUsb::~LUsb() {
    if (State() != ThreadState::Closed)
        LUsb::Close();
}

bool LUsb::Open() {
    if (State() != ThreadState::Closed)
        return false;
    Events_.Reset();
    std::string why;
    return StartWorker(why);
}

void LUsb::Close() {
    StopWorker();
}

void LUsb::SignalStop() {
    Events_.Signal(StopEvent);
}

void LUsb::CloseHandles() {
    Events_.Reset();
}

void LUsb::Send(const std::uint8_t* data, std::size_t count) {
    if (!IsRunning() || data == nullptr || count == 0)
        return;
    {
        std::lock_guard lock(TxMutex_);
        TxBuffer_.assign(data, data + count);
        TxWaiting_ = true;
    }
    Events_.Signal(TxEvent);
}

void LUsb::Send(const std::vector<std::uint8_t>& frame) {
    LUsb::Send(frame.data(), frame.size());
}

bool LUsb::TxWaiting() {
    std::lock_guard lock(TxMutex_);
    return TxWaiting_;
}

void LUsb::OnReceive(const std::uint8_t* data, std::size_t count) {
    if (data == nullptr || count == 0)
        return;
    {
        std::lock_guard lock(RxMutex_);
        RxQueue_.insert(RxQueue_.end(), data, data + count);
    }
    Events_.Signal(RxEvent);
}

void LUsb::OnByte(std::uint8_t byte) {
    Owner.Post({WM_LINK_BYTE, byte, 0, Generation(), {}});
}

void LUsb::SetTimeout(std::uint32_t ms) {
    ReplyTimeout_ = ms;
}

std::uint32_t LUsb::FrameMessage(const std::vector<std::uint8_t>&) {
    return WM_LINK_FRAME;
}

void LUsb::SetMaxRetries(std::uint32_t count) {
    MaxRetries_ = count;
}

void LUsb::WriteFrame(const std::uint8_t* data, std::size_t count) {
    if (Writer_ && count > 0)
        Writer_(data, count);
}

void LUsb::ProcessReceived() {
    std::lock_guard lock(Lock);
    std::vector<std::uint8_t> chunk;
    for (;;) {
        {
            std::lock_guard rx(RxMutex_);
            chunk.assign(RxQueue_.begin(), RxQueue_.end());
            RxQueue_.clear();
        }
        if (chunk.empty())
            return;
        for (auto byte : chunk)
            OnByte(byte);
    }
}

void LUsb::WriteNewFrame() {
    {
        std::lock_guard lock(TxMutex_);
        Written_ = TxBuffer_;
        TxWaiting_ = false;
    }
    Rule_.OnWritten(Written_.size() > 5 ? Written_[5] : 0);
    std::lock_guard lock(Lock);
    WriteFrame(Written_.data(), Written_.size());
}

void LUsb::OnTimeout() {
    switch (Rule_.OnTimeout(MaxRetries_.load())) {
    case LinkTimeoutRule::Action::None:
        break;
    case LinkTimeoutRule::Action::Resend: {
        std::lock_guard lock(Lock);
        WriteFrame(Written_.data(), Written_.size());
        break;
    }
    case LinkTimeoutRule::Action::Report:
        Notify(LINK_ERROR_NO_REPLY, Written_.size() > 3 ? Written_[3] : 0);
        break;
    }
}

bool LUsb::Answers(const std::vector<std::uint8_t>& frame) const {
    return !Rule_.Answered() && AnswersRequest(Written_, frame);
}

void LUsb::ThreadProc() {
    using Clock = std::chrono::steady_clock;
    // Received bytes do not move the timeout: bytes that never make the
    // reply count as silence.
    auto deadline = Clock::now() + std::chrono::milliseconds(ReplyTimeout_.load());
    for (;;) {
        const auto now = Clock::now();
        const auto wait = deadline > now ? std::chrono::ceil<std::chrono::milliseconds>(deadline - now)
                                         : std::chrono::milliseconds(0);
        const auto woken = Events_.WaitAny(wait);
        if (!woken) {
            OnTimeout();
            deadline = Clock::now() + std::chrono::milliseconds(ReplyTimeout_.load());
            continue;
        }
        if (*woken == RxEvent) {
            ProcessReceived();
            continue;
        }
        if (*woken == TxEvent) {
            WriteNewFrame();
            deadline = Clock::now() + std::chrono::milliseconds(ReplyTimeout_.load());
            continue;
        }
        break;
    }
    Finish();
}
