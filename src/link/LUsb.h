#pragma once

#include "link/LinkTimeoutRule.h"
#include "link/LinkWorker.h"
#include "platform/EventSet.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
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
class LUsb : public LinkWorker {
public:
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

    LUsb(WindowBridge& owner, FrameWriter writer);
    ~LUsb() override;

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
    // Used from the worker's next wait on.
    virtual void SetTimeout(std::uint32_t ms);
    void SetMaxRetries(std::uint32_t count);

    [[nodiscard]] std::uint32_t ReplyTimeout() const { return ReplyTimeout_.load(); }
    [[nodiscard]] std::uint32_t MaxRetries() const { return MaxRetries_.load(); }

protected:
    // Worker: puts bytes on the wire through the injected writer.
    void WriteFrame(const std::uint8_t* data, std::size_t count);
    // Worker, under Lock: every queued received byte to OnByte, in order.
    void ProcessReceived();
    // Worker, after a frame was delivered: the frame on the wire is answered.
    void MarkAnswered() { Rule_.OnAnswered(); }
    // Worker: whether a received frame answers the frame on the wire (and it
    // is not answered yet). Anything else leaves the wait and its resends.
    [[nodiscard]] bool Answers(const std::vector<std::uint8_t>& frame) const;
    // Whether a frame handed to Send still waits for the worker to take it.
    [[nodiscard]] bool TxWaiting();
    // Worker: the message a received frame goes out in.
    [[nodiscard]] std::uint32_t FrameMessage(const std::vector<std::uint8_t>& frame);
    void CloseHandles() override;

    // Held by the worker only, around parsing (and so delivery) and around
    // each write. The main thread never takes it: the worker holds it while
    // it waits for the main thread to handle a frame.
    std::mutex Lock;

private:
    void ThreadProc() override;
    void SignalStop() override;
    void WriteNewFrame();
    void OnTimeout();

    FrameWriter Writer_;
    std::atomic<std::uint32_t> ReplyTimeout_{DefaultReplyTimeout};
    std::atomic<std::uint32_t> MaxRetries_{DefaultMaxRetries};
    EventSet Events_{3};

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
};
