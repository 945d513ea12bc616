#pragma once

#include "link/FrameAssembler.h"
#include "link/LComm.h"
#include "link/LNet.h"
#include "link/LUsb.h"
#include "link/SendQueue.h"
#include "platform/LTimer.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Milliseconds between two counter readings, truncated and held to 32 bits.
[[nodiscard]] std::uint32_t RoundTripMs(std::int64_t start, std::int64_t now, std::int64_t frequency);

// The protocol half of the USB and network links: one frame awaits its reply
// at a time and later ones queue (coalescing repeated settings), a heartbeat
// keeps an idle link busy, a parser assembles the unit's frames, and each
// frame goes to the owner window in a sent WM_LINK_FRAME with its round trip,
// after which the next queued frame is sent.
//
// Main thread: Open, Close, PushFrame, the heartbeat, SetHeartbeatPause.
// Worker: OnByte, DeliverFrame, SendNext; on a base that parses on the
// owner's thread (the network link), those run on the main thread too.
template <class Base> class LinkProtocol : public Base {
public:
    enum class ReceiveMode : std::uint8_t { Raw = 0, Framed = 1 };

    static constexpr std::uint32_t DefaultHeartbeatInterval = 2000;
    static constexpr std::uint32_t HeartbeatTimeout = Base::HeartbeatTimeout;
    static constexpr std::uint8_t HeartbeatCode = 18;
    static constexpr std::size_t RawChunk = 64;

    // A counter and its ticks per second; replaceable for tests.
    struct Counter {
        std::function<std::int64_t()> Now;
        std::int64_t Frequency;
    };

    LinkProtocol(WindowBridge& owner, typename Base::Writer writer, std::uint8_t heartbeatAddress,
                 TimerClock& clock = TimerClock::System());
    ~LinkProtocol() override;

    [[nodiscard]] bool Open() override;
    void Close() override;
    // As PushFrame unforced, but the receive mode is left alone.
    void Send(const std::uint8_t* data, std::size_t count) override;
    void Send(const std::vector<std::uint8_t>& frame) override;
    void OnByte(std::uint8_t byte) override;
    void SetTimeout(std::uint32_t ms) override { Base::SetTimeout(ms); }

    // Main thread: the one way to hand a packed frame to the link. A forced
    // frame is never replaced in the queue.
    void PushFrame(const std::vector<std::uint8_t>& frame, bool force);
    // Main thread: straight to the worker, past any queued frame and the one
    // waiting for its reply.
    void SendPastQueue(const std::vector<std::uint8_t>& frame) { Base::Send(frame); }
    // Main thread: no heartbeats while set.
    void SetHeartbeatPause(bool pause) { HeartbeatPause_ = pause; }
    void SetCounter(Counter counter);

    [[nodiscard]] bool Busy() const;
    [[nodiscard]] std::uint8_t LastQueuedCode() const;
    // A copy of the queued frames, oldest first.
    [[nodiscard]] std::vector<std::vector<std::uint8_t>> QueuedFrames() const;
    [[nodiscard]] bool HeartbeatPause() const { return HeartbeatPause_; }
    [[nodiscard]] std::uint8_t HeartbeatAddress() const { return HeartbeatAddress_; }
    [[nodiscard]] const LTimer* HeartbeatTimer() const { return HeartbeatTimer_.get(); }

    // The heartbeat frame to an address: 10 02 00 addr 01 12 10 03 xor.
    [[nodiscard]] static std::vector<std::uint8_t> HeartbeatFrame(std::uint8_t address);

protected:
    void OnHeartbeat();
    void DeliverFrame(const std::vector<std::uint8_t>& frame);
    void SendNext();
    // Main thread, on a base that parses there (the link's OnReceive): the
    // bytes are parsed and their frames delivered at once; bytes that come
    // while a frame is being handled (a nested loop) follow once it has been.
    void ReceiveOnOwnerThread(const std::uint8_t* data, std::size_t count);

private:
    void Queue(const std::vector<std::uint8_t>& frame, bool force);
    // What became of the link while a frame was handled on the main thread.
    enum class AfterDelivery : std::uint8_t { Open, Closed, Gone };
    // Main thread, on a base that parses there: the frame to the window, then
    // the next queued one out. A link the handler deleted is not touched again.
    AfterDelivery DeliverOnOwnerThread(const std::vector<std::uint8_t>& frame);

    TimerClock& Clock_;
    std::unique_ptr<LTimer> HeartbeatTimer_;
    const std::uint32_t HeartbeatInterval_ = DefaultHeartbeatInterval;
    const std::uint8_t HeartbeatAddress_;
    // Until the connection logic says the unit is there.
    bool HeartbeatPause_ = true;
    // Set on the main thread, read by the parser.
    std::atomic<ReceiveMode> RxMode_{ReceiveMode::Framed};
    // Worker only, under Lock.
    FrameAssembler RxFrame_{Base::AcceptsEmptyFrames};
    std::vector<std::uint8_t> RawFrame_;
    // Main thread, on a base that parses there: bytes not parsed yet, and
    // whether a delivery is on the stack. Alive_ goes with the object, so
    // that a delivery whose handler deleted the link can tell.
    std::deque<std::uint8_t> OwnerRx_;
    bool OwnerDelivering_ = false;
    std::shared_ptr<char> Alive_ = std::make_shared<char>();

    // Guards Busy_, SendQueue_, LastQueuedCode_, SendStart_ and Counter_
    // between PushFrame (main thread) and SendNext/DeliverFrame (worker).
    // Held only for short steps, never while waiting on the main thread, so
    // the main thread never waits for Lock through it.
    mutable std::mutex QueueMutex_;
    bool Busy_ = false;
    SendQueue SendQueue_;
    std::uint8_t LastQueuedCode_ = 0;
    std::int64_t SendStart_ = 0;
    Counter Counter_;
};

extern template class LinkProtocol<LUsb>;
extern template class LinkProtocol<LNet>;
extern template class LinkProtocol<LComm>;
