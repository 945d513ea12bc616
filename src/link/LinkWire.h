#pragma once

#include "link/LinkTimeoutRule.h"
#include "link/LinkWorker.h"
#include "platform/EventSet.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

// What the USB (and network) and serial links share above their worker's
// life: the frame handed over for the worker to write, the frame on the wire
// with its timeout rule, the reply timeout and retries, received bytes
// posted to the window, and the worker's events. How bytes reach the wire
// and come back is each link's own.
//
// Main thread: Handover, SetTimeout, SetMaxRetries. Worker: TakeNewFrame,
// Answers, MarkAnswered, OnByte, the deadline (the network link does these on
// the main thread, under a lock it shares with its worker).
class LinkWire : public LinkWorker {
public:
    using Clock = std::chrono::steady_clock;

    // Worker: one received byte. Posts WM_LINK_BYTE; the protocol layer parses.
    virtual void OnByte(std::uint8_t byte);
    // Used from the worker's next wait on.
    virtual void SetTimeout(std::uint32_t ms) { ReplyTimeout_ = ms; }
    void SetMaxRetries(std::uint32_t count) { MaxRetries_ = count; }

    [[nodiscard]] std::uint32_t ReplyTimeout() const { return ReplyTimeout_.load(); }
    [[nodiscard]] std::uint32_t MaxRetries() const { return MaxRetries_.load(); }

protected:
    // The worker waits on eventCount events; txEvent wakes it for a frame.
    LinkWire(WindowBridge& owner, std::uint32_t replyTimeout, std::uint32_t maxRetries,
             std::size_t eventCount, bool pollable, std::size_t txEvent);

    // Main thread: copies the frame for the worker and wakes it. The link
    // has checked that it runs and that the frame is one it takes.
    void Handover(const std::uint8_t* data, std::size_t count);
    // Whether a frame handed over still waits for the worker to take it.
    [[nodiscard]] bool TxWaiting();
    // Worker: the handed frame becomes the frame on the wire.
    void TakeNewFrame();
    // The network link's main thread, under that link's own lock: the frame
    // becomes the frame on the wire, past the handover.
    void TakeFrame(const std::vector<std::uint8_t>& frame);
    // Worker, after a frame was delivered: the frame on the wire is answered.
    void MarkAnswered() {
        Rule_.OnAnswered();
        AnsweredAt_ = Clock::now();
    }
    // Worker: how long its next wait watches for an event before it sleeps.
    // Only while frames follow their predecessors' replies back to back (a
    // transfer, a connect): an idle link's poll every few hundred
    // milliseconds sleeps at once, before its reply and after it.
    [[nodiscard]] std::chrono::microseconds SpinWait() const;
    // Worker: whether a received frame answers the frame on the wire (and it
    // is not answered yet). Anything else leaves the wait and its resends.
    [[nodiscard]] bool Answers(const std::vector<std::uint8_t>& frame) const;
    // Worker: a byte of the frame on the wire, 0 past its end.
    [[nodiscard]] std::int32_t WrittenByte(std::size_t index) const;
    // Worker: when the reply to a frame written now is overdue; received
    // bytes do not move it, so bytes that never make the reply count as
    // silence.
    [[nodiscard]] Clock::time_point ReplyDeadline() const;
    // Worker: what is left of the wait until deadline.
    [[nodiscard]] static std::chrono::milliseconds WaitUntil(Clock::time_point deadline);

    // Held by the worker only, around reading and parsing (and so delivery)
    // and around each write. The main thread never takes it: the worker
    // holds it while it waits for the main thread to handle a frame.
    std::mutex Lock;
    EventSet Events_;
    // Worker only: the frame on the wire, kept for resends, and its rule.
    std::vector<std::uint8_t> Written_;
    LinkTimeoutRule Rule_;

    // A frame taken within this of the last reply belongs to a run of exchanges.
    static constexpr std::chrono::milliseconds BackToBack{2};

private:
    std::size_t TxEvent_;
    std::atomic<std::uint32_t> ReplyTimeout_;
    std::atomic<std::uint32_t> MaxRetries_;

    // Guards TxBuffer_ between Handover (main thread, or the worker's
    // SendNext) and the worker's copy. Never held while waiting on anything.
    std::mutex TxMutex_;
    std::vector<std::uint8_t> TxBuffer_;
    bool TxWaiting_ = false;

    // Worker only: when the last reply came, and whether the frame on the
    // wire followed it back to back.
    Clock::time_point AnsweredAt_{};
    bool BackToBack_ = false;
};
