#include "link/LinkProtocol.h"

#include "link/LinkMessages.h"
#include "platform/WindowBridge.h"
#include "protocol/LCmd.h"

#include <chrono>
#include <limits>

std::uint32_t RoundTripMs(std::int64_t start, std::int64_t now, std::int64_t frequency) {
    if (frequency <= 0 || now <= start)
        return 0;
    const auto ticks = static_cast<unsigned __int128>(now - start);
    const auto ms = ticks * 1000u / static_cast<unsigned __int128>(frequency);
    constexpr auto max = std::numeric_limits<std::uint32_t>::max();
    return ms > max ? max : static_cast<std::uint32_t>(ms);
}

namespace {

LinkProtocol<LUsb>::Counter SteadyCounter() {
    return {[] { return std::chrono::steady_clock::now().time_since_epoch().count(); },
            std::chrono::steady_clock::period::den / std::chrono::steady_clock::period::num};
}

} // namespace

template <class Base>
LinkProtocol<Base>::LinkProtocol(WindowBridge& owner, typename Base::Writer writer,
                                 std::uint8_t heartbeatAddress, TimerClock& clock)
    : Base(owner, std::move(writer)), Clock_(clock), HeartbeatAddress_(heartbeatAddress) {
    auto counter = SteadyCounter();
    Counter_ = {std::move(counter.Now), counter.Frequency};
}

template <class Base> LinkProtocol<Base>::~LinkProtocol() {
    // The worker calls into this part of the object, so it stops here, not
    // in the base destructor.
    if (this->State() != LUsb::ThreadState::Closed)
        LinkProtocol::Close();
    HeartbeatTimer_.reset();
}

template <class Base> bool LinkProtocol<Base>::Open() {
    if (!HeartbeatTimer_) {
        HeartbeatTimer_ = std::make_unique<LTimer>(Clock_);
        HeartbeatTimer_->SetOnTimer([this] { OnHeartbeat(); });
        HeartbeatTimer_->SetInterval(HeartbeatInterval_);
    }
    HeartbeatTimer_->SetEnabled(true);
    return Base::Open();
}

template <class Base> void LinkProtocol<Base>::Close() {
    if (HeartbeatTimer_)
        HeartbeatTimer_->SetEnabled(false);
    {
        std::lock_guard lock(QueueMutex_);
        SendQueue_.Clear();
    }
    Base::Close();
    HeartbeatTimer_.reset();
}

template <class Base> void LinkProtocol<Base>::SetCounter(Counter counter) {
    std::lock_guard lock(QueueMutex_);
    Counter_ = std::move(counter);
}

template <class Base> void LinkProtocol<Base>::PushFrame(const std::vector<std::uint8_t>& frame, bool force) {
    if (!this->IsRunning() || frame.empty())
        return;
    RxMode_ = ReceiveMode::Framed;
    Queue(frame, force);
}

template <class Base> void LinkProtocol<Base>::Send(const std::uint8_t* data, std::size_t count) {
    if (!this->IsRunning() || data == nullptr || count == 0)
        return;
    Queue(std::vector<std::uint8_t>(data, data + count), false);
}

template <class Base> void LinkProtocol<Base>::Send(const std::vector<std::uint8_t>& frame) {
    LinkProtocol::Send(frame.data(), frame.size());
}

template <class Base> void LinkProtocol<Base>::Queue(const std::vector<std::uint8_t>& frame, bool force) {
    // The next heartbeat is due one interval after the last frame.
    if (HeartbeatTimer_)
        HeartbeatTimer_->Restart();
    std::lock_guard lock(QueueMutex_);
    if (!Busy_) {
        Busy_ = true;
        SendStart_ = Counter_.Now();
        // Under QueueMutex_, so that a delivery cannot mark the link idle
        // between Busy_ and the frame reaching the worker.
        Base::Send(frame);
    } else {
        SendQueue_.Push(frame, force);
    }
    LastQueuedCode_ = frame.size() > 5 ? frame[5] : 0;
}

template <class Base> void LinkProtocol<Base>::SendNext() {
    std::lock_guard lock(QueueMutex_);
    // A second frame delivered before the worker took the last one handed
    // over (a double reply, or a frame the unit sends by itself) must not
    // overwrite it: that frame still goes out and awaits its own reply.
    if (Busy_ && this->TxWaiting())
        return;
    auto next = SendQueue_.PopFront();
    if (!next) {
        Busy_ = false;
        return;
    }
    SendStart_ = Counter_.Now();
    Base::Send(*next);
}

template <class Base> void LinkProtocol<Base>::DeliverFrame(const std::vector<std::uint8_t>& frame) {
    std::uint32_t rtt;
    {
        std::lock_guard lock(QueueMutex_);
        rtt = RoundTripMs(SendStart_, Counter_.Now(), Counter_.Frequency);
    }
    // Decided before the window sees it: the window's handler queues the next frame.
    const bool answer = RxMode_.load() == ReceiveMode::Raw || this->Answers(frame);
    // Set on the main thread while this waits, read once the delivery returned.
    bool wrote = false;
    std::function<void()> after;
    if constexpr (Base::WritesOnOwnerThread) {
        if (answer)
            after = [this, &wrote] { wrote = WriteNextOnOwnerThread(); };
    }
    // False when the link is closing; the frame is then dropped.
    // Only within a run of exchanges does the worker watch the handling.
    (void)this->Owner.Send({this->FrameMessage(frame), 0, rtt, this->Generation(), frame}, this->SpinWait(),
                           std::move(after));
    // A frame from another address, one the unit sends unasked, or a late
    // answer to a frame already answered leaves the frame on the wire waiting.
    if (!answer || wrote)
        return;
    this->MarkAnswered();
    SendNext();
}

template <class Base> bool LinkProtocol<Base>::WriteNextOnOwnerThread() {
    if constexpr (Base::WritesOnOwnerThread) {
        std::vector<std::uint8_t> next;
        {
            std::lock_guard lock(QueueMutex_);
            // A frame handed over past the queue goes first, on the worker.
            if (!Busy_ || this->TxWaiting())
                return false;
            auto popped = SendQueue_.PopFront();
            if (!popped)
                return false;
            next = std::move(*popped);
            SendStart_ = Counter_.Now();
        }
        this->MarkAnswered();
        this->WriteOnOwnerThread(next);
        return true;
    } else {
        return false;
    }
}

template <class Base> void LinkProtocol<Base>::OnByte(std::uint8_t byte) {
    switch (RxMode_.load()) {
    case ReceiveMode::Framed:
        RxFrame_.Push(byte, [this](const std::vector<std::uint8_t>& frame) { DeliverFrame(frame); });
        break;
    case ReceiveMode::Raw:
        RawFrame_.push_back(byte);
        if (RawFrame_.size() >= RawChunk) {
            std::vector<std::uint8_t> chunk;
            chunk.swap(RawFrame_);
            DeliverFrame(chunk);
        }
        break;
    }
}

template <class Base> void LinkProtocol<Base>::OnHeartbeat() {
    if (HeartbeatPause_)
        return;
    {
        std::lock_guard lock(QueueMutex_);
        if (Busy_ || !SendQueue_.Empty())
            return;
    }
    Base::SetTimeout(HeartbeatTimeout);
    PushFrame(HeartbeatFrame(HeartbeatAddress_), false);
}

template <class Base> std::vector<std::uint8_t> LinkProtocol<Base>::HeartbeatFrame(std::uint8_t address) {
    return LCmd(address, HeartbeatCode).Pack(1);
}

template <class Base> bool LinkProtocol<Base>::Busy() const {
    std::lock_guard lock(QueueMutex_);
    return Busy_;
}

template <class Base> std::uint8_t LinkProtocol<Base>::LastQueuedCode() const {
    std::lock_guard lock(QueueMutex_);
    return LastQueuedCode_;
}

template <class Base> std::vector<std::vector<std::uint8_t>> LinkProtocol<Base>::QueuedFrames() const {
    std::lock_guard lock(QueueMutex_);
    return {SendQueue_.Frames().begin(), SendQueue_.Frames().end()};
}

template class LinkProtocol<LUsb>;
template class LinkProtocol<LNet>;
template class LinkProtocol<LComm>;
