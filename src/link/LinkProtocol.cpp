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
    std::unique_lock lock(QueueMutex_);
    LastQueuedCode_ = frame.size() > 5 ? frame[5] : 0;
    if (Busy_) {
        SendQueue_.Push(frame, force);
        return;
    }
    Busy_ = true;
    SendStart_ = Counter_.Now();
    // Deliveries run on this thread too, so none can come in between; and
    // the write need not hold the queue.
    if constexpr (Base::ParsesOnOwnerThread)
        lock.unlock();
    // Otherwise under QueueMutex_, so that a delivery cannot mark the link
    // idle between Busy_ and the frame reaching the worker.
    Base::Send(frame);
}

template <class Base> void LinkProtocol<Base>::SendNext() {
    std::unique_lock lock(QueueMutex_);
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
    if constexpr (Base::ParsesOnOwnerThread)
        lock.unlock();
    Base::Send(*next);
}

template <class Base> void LinkProtocol<Base>::DeliverFrame(const std::vector<std::uint8_t>& frame) {
    if constexpr (Base::ParsesOnOwnerThread) {
        // Delivered by OnReceive, which must know whether the link outlived its handler.
        (void)DeliverOnOwnerThread(frame);
        return;
    }
    std::uint32_t rtt;
    {
        std::lock_guard lock(QueueMutex_);
        rtt = RoundTripMs(SendStart_, Counter_.Now(), Counter_.Frequency);
    }
    // Decided before the window sees it: the window's handler queues the next frame.
    const bool answer = RxMode_.load() == ReceiveMode::Raw || this->Answers(frame);
    // False when the link is closing; the frame is then dropped.
    // Only within a run of exchanges does the worker watch the handling.
    (void)this->Owner.Send({this->FrameMessage(frame), 0, rtt, this->Generation(), frame}, this->SpinWait());
    // A frame from another address, one the unit sends unasked, or a late
    // answer to a frame already answered leaves the frame on the wire waiting.
    if (!answer)
        return;
    this->MarkAnswered();
    SendNext();
}

template <class Base>
typename LinkProtocol<Base>::AfterDelivery LinkProtocol<Base>::DeliverOnOwnerThread(const std::vector<std::uint8_t>& frame) {
    if constexpr (Base::ParsesOnOwnerThread) {
        std::uint32_t rtt;
        {
            std::lock_guard lock(QueueMutex_);
            rtt = RoundTripMs(SendStart_, Counter_.Now(), Counter_.Frequency);
        }
        // Answered before the window sees it: a double reply inside the
        // handler's own loop is no answer then.
        const bool answer = this->TakeAnswer(frame, RxMode_.load() == ReceiveMode::Raw);
        const std::weak_ptr<char> alive = Alive_;
        WindowBridge& owner = this->Owner;
        const auto generation = this->Generation();
        // Dispatched at once, after whatever the bridge holds from before.
        this->HoldTimeouts();
        (void)owner.Send({this->FrameMessage(frame), 0, rtt, generation, frame});
        if (alive.expired())
            return AfterDelivery::Gone;
        this->ReleaseTimeouts();
        if (!owner.IsLive(generation))
            return AfterDelivery::Closed;
        // Anything else leaves the frame on the wire waiting.
        if (answer)
            SendNext();
        return AfterDelivery::Open;
    } else {
        (void)frame;
        return AfterDelivery::Open;
    }
}

template <class Base> void LinkProtocol<Base>::ReceiveOnOwnerThread(const std::uint8_t* data, std::size_t count) {
    if constexpr (Base::ParsesOnOwnerThread) {
        if (data == nullptr || count == 0 || !this->IsRunning())
            return;
        OwnerRx_.insert(OwnerRx_.end(), data, data + count);
        // The delivery on the stack takes them, in order, once its handler is done.
        if (OwnerDelivering_)
            return;
        OwnerDelivering_ = true;
        std::vector<std::vector<std::uint8_t>> frames;
        while (!OwnerRx_.empty()) {
            const std::uint8_t byte = OwnerRx_.front();
            OwnerRx_.pop_front();
            switch (RxMode_.load()) {
            case ReceiveMode::Framed:
                RxFrame_.Push(byte, [&frames](const std::vector<std::uint8_t>& f) { frames.push_back(f); });
                break;
            case ReceiveMode::Raw:
                RawFrame_.push_back(byte);
                if (RawFrame_.size() >= RawChunk) {
                    frames.emplace_back();
                    frames.back().swap(RawFrame_);
                }
                break;
            }
            for (const auto& frame : frames) {
                switch (DeliverOnOwnerThread(frame)) {
                case AfterDelivery::Open:
                    break;
                case AfterDelivery::Closed:
                    // What a closed link read is dropped with it.
                    OwnerRx_.clear();
                    OwnerDelivering_ = false;
                    return;
                case AfterDelivery::Gone:
                    return;
                }
            }
            frames.clear();
        }
        OwnerDelivering_ = false;
    } else {
        (void)data;
        (void)count;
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
