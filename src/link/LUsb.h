#pragma once

#include "link/LinkWire.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

class WindowBridge;

// Puts one frame on the wire. Called on the link's worker thread.
using FrameWriter = std::function<void(const std::uint8_t* data, std::size_t count)>;

// The lower half of the USB link (and the base of LNet, the network link's,
// which keeps its rules but meets its frames on the main thread): a worker
// thread that writes the frame handed to it, waits for the reply with a
// timeout, writes it again a limited number of times, reports a lost reply
// to the owner window, and feeds received bytes to OnByte.
//
// Main thread: construction, Open, Close, Send, OnReceive, SetTimeout,
// SetMaxRetries. Worker: the loop, ProcessReceived, OnByte, WriteFrame.
class LUsb : public LinkWire {
public:
    // The worker's wait: received bytes first, then a frame to send, then stop.
    static constexpr std::size_t RxEvent = 0;
    static constexpr std::size_t TxEvent = 1;
    static constexpr std::size_t StopEvent = 2;

    // What the protocol layer above needs to know of its base.
    using Writer = FrameWriter;
    static constexpr std::uint32_t HeartbeatTimeout = 5000;
    static constexpr bool AcceptsEmptyFrames = false;
    // Whether the main thread parses, delivers and writes (see LNet).
    static constexpr bool ParsesOnOwnerThread = false;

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

protected:
    // Worker: puts bytes on the wire through the injected writer.
    void WriteFrame(const std::uint8_t* data, std::size_t count);
    // Worker, under Lock: every queued received byte to OnByte, in order.
    void ProcessReceived();
    // Worker: the message a received frame goes out in.
    [[nodiscard]] std::uint32_t FrameMessage(const std::vector<std::uint8_t>& frame);
    void CloseHandles() override;

private:
    void ThreadProc() override;
    void SignalStop() override;
    void WriteNewFrame();
    void OnTimeout();

    FrameWriter Writer_;

    // Guards RxQueue_ between OnReceive (main thread) and ProcessReceived.
    // Never held while parsing.
    std::mutex RxMutex_;
    std::deque<std::uint8_t> RxQueue_;
};
