#pragma once

#include "link/LinkTimeoutRule.h"
#include "platform/EventSet.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WindowBridge;

// Puts one frame on the wire. Called on the link's worker thread.
using FrameWriter = std::function<void(const std::uint8_t* data, std::size_t count)>;

// The lower half of the USB link (and, as LNet, of the network link): a
// worker thread that writes the frame handed to it, waits for the reply with
// a timeout, writes it again a limited number of times, reports a lost reply
// to the owner window, and feeds received bytes to OnByte.
//
// Main thread: construction, Open, Close, Send, OnReceive, SetTimeout,
// SetMaxRetries. Worker: the loop, ProcessReceived, OnByte, WriteFrame.
class LUsb {
public:
    enum class ThreadState : std::uint8_t {
        Closed,        // no worker
        Running,       // worker in its loop
        StopRequested, // Close signalled the worker
        Finished,      // worker left its loop, not yet joined
    };

    // The worker's wait: received bytes first, then a frame to send, then stop.
    static constexpr std::size_t RxEvent = 0;
    static constexpr std::size_t TxEvent = 1;
    static constexpr std::size_t StopEvent = 2;

    // What the protocol layer above needs to know of its base.
    using Writer = FrameWriter;
    static constexpr std::uint32_t HeartbeatTimeout = 5000;
    static constexpr bool AcceptsEmptyFrames = false;

    static constexpr std::uint32_t DefaultReplyTimeout = 800;
    static constexpr std::uint32_t DefaultMaxRetries = 2;
    static constexpr std::chrono::milliseconds StopWait{5000};

    LUsb(WindowBridge& owner, FrameWriter writer);
    LUsb(const LUsb&) = delete;
    LUsb& operator=(const LUsb&) = delete;
    virtual ~LUsb();

    // False when the worker is already running or cannot start.
    [[nodiscard]] virtual bool Open();
    // Stops the worker, waiting up to StopWait; a worker that does not stop
    // by then is reported (code 5) and still waited for.
    virtual void Close();
    // Copies the frame into the transmit buffer and wakes the worker; only
    // while running, and not for an empty frame.
    virtual void Send(const std::uint8_t* data, std::size_t count);
    virtual void Send(const std::vector<std::uint8_t>& frame);
    // Main thread: bytes of one HID report or one socket read. They queue
    // behind bytes the worker has not parsed yet.
    virtual void OnReceive(const std::uint8_t* data, std::size_t count);
    // Worker: one received byte. Posts WM_LINK_BYTE; the protocol layer parses.
    virtual void OnByte(std::uint8_t byte);
    // Posts WM_LINK_ERROR with the code and parameter.
    virtual void Notify(std::int32_t code, std::int32_t param);
    // Used from the worker's next wait on.
    virtual void SetTimeout(std::uint32_t ms);
    void SetMaxRetries(std::uint32_t count);

    // From a successful Open until the worker leaves its loop.
    [[nodiscard]] bool IsRunning() const {
        const auto s = State_.load();
        return s == ThreadState::Running || s == ThreadState::StopRequested;
    }
    [[nodiscard]] ThreadState State() const { return State_.load(); }
    [[nodiscard]] std::uint32_t ReplyTimeout() const { return ReplyTimeout_.load(); }
    [[nodiscard]] std::uint32_t MaxRetries() const { return MaxRetries_.load(); }
    // The generation this link's messages carry; 0 before the first Open.
    [[nodiscard]] std::uint64_t Generation() const { return Generation_.load(); }

protected:
    // Worker: puts bytes on the wire through the injected writer.
    void WriteFrame(const std::uint8_t* data, std::size_t count);
    // Worker, under Lock: every queued received byte to OnByte, in order.
    void ProcessReceived();
    // Worker, after a frame was delivered: the frame on the wire is answered.
    void MarkAnswered() { Rule_.OnAnswered(); }
    // Whether a frame handed to Send still waits for the worker to take it.
    [[nodiscard]] bool TxWaiting();
    // Worker: the message a received frame goes out in.
    [[nodiscard]] std::uint32_t FrameMessage(const std::vector<std::uint8_t>& frame);
    void CloseHandles();

    WindowBridge& Owner;
    // Held by the worker only, around parsing (and so delivery) and around
    // each write. The main thread never takes it: the worker holds it while
    // it waits for the main thread to handle a frame.
    std::mutex Lock;

private:
    void ThreadProc();
    void WriteNewFrame();
    void OnTimeout();

    FrameWriter Writer_;
    std::atomic<ThreadState> State_{ThreadState::Closed};
    std::atomic<std::uint64_t> Generation_{0};
    std::atomic<std::uint32_t> ReplyTimeout_{DefaultReplyTimeout};
    std::atomic<std::uint32_t> MaxRetries_{DefaultMaxRetries};
    EventSet Events_{3};
    std::thread Thread_;

    // Guards TxBuffer_ between Send (main thread, or the worker's SendNext)
    // and the worker's copy. Never held while waiting on anything.
    std::mutex TxMutex_;
    std::vector<std::uint8_t> TxBuffer_;
    bool TxWaiting_ = false;

    // Guards RxQueue_ between OnReceive (main thread) and ProcessReceived.
    // Never held while parsing.
    std::mutex RxMutex_;
    std::deque<std::uint8_t> RxQueue_;

    // Worker only: the frame on the wire, kept for resends, and its rule.
    std::vector<std::uint8_t> Written_;
    LinkTimeoutRule Rule_;

    // Guards Finished_; lets Close wait for the worker with a timeout.
    std::mutex FinishMutex_;
    std::condition_variable FinishedCv_;
    bool Finished_ = false;
};
