/*
 * Runs the worker side of the link. Send and OnReceive hand over a frame or bytes from the main
 * thread and return; the worker in ThreadProc wakes on their events, writes the frame, parses the
 * bytes and handles reply timeouts. The worker takes Lock for parsing and writing, while RxMutex_
 * covers just the receive queue.
 */
#include "link/LUsb.h"

#include "link/LinkMessages.h"
#include "platform/WindowBridge.h"
#include <string>
#include <utility>

LUsb::LUsb(WindowBridge& owner, FrameWriter writer)
    : LinkWire(owner, DefaultReplyTimeout, DefaultMaxRetries, 3, false, TxEvent), Writer_(std::move(writer)) {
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
    Handover(data, count);
}

void LUsb::Send(const std::vector<std::uint8_t>& frame) {
    // Qualified on purpose: a virtual call would reach LinkProtocol's Send, which queues the frame
    // again while its Queue still holds QueueMutex_.
    LUsb::Send(frame.data(), frame.size());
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

std::uint32_t LUsb::FrameMessage(const std::vector<std::uint8_t>&) {
    return WM_LINK_FRAME;
}

void LUsb::WriteFrame(const std::uint8_t* data, std::size_t count) {
    if (Writer_ && count > 0)
        Writer_(data, count);
}

void LUsb::ProcessReceived() {
    std::lock_guard lock(Lock);
    std::vector<std::uint8_t> chunk;
    // Each pass takes the whole queue and parses it with RxMutex_ released, because delivering a
    // frame can wait on the main thread, which may be in OnReceive. It repeats until a pass finds
    // nothing, so bytes that came in during parsing are handled too.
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
    TakeNewFrame();
    Rule_.OnWritten(static_cast<std::uint8_t>(WrittenByte(5)));
    std::lock_guard lock(Lock);
    WriteFrame(Written_.data(), Written_.size());
}

void LUsb::OnTimeout() {
    switch (Rule_.OnTimeout(MaxRetries())) {
    case LinkTimeoutRule::Action::None:
        break;
    case LinkTimeoutRule::Action::Resend: {
        std::lock_guard lock(Lock);
        WriteFrame(Written_.data(), Written_.size());
        break;
    }
    case LinkTimeoutRule::Action::Report:
        // Byte 3 is the lost frame's destination.
        Notify(LINK_ERROR_NO_REPLY, WrittenByte(3));
        break;
    }
}

void LUsb::ThreadProc() {
    auto deadline = ReplyDeadline();
    for (;;) {
        const auto woken = Events_.WaitAny(WaitUntil(deadline), SpinWait());
        if (!woken) {
            OnTimeout();
            deadline = ReplyDeadline();
            continue;
        }
        if (*woken == RxEvent) {
            ProcessReceived();
            // The deadline stays as it was: received bytes alone do not extend the wait for a
            // reply.
            continue;
        }
        if (*woken == TxEvent) {
            WriteNewFrame();
            deadline = ReplyDeadline();
            continue;
        }
        // What remains is StopEvent, which ends the loop.
        break;
    }
    Finish();
}
