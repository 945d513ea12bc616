#pragma once

#include "link/LUsb.h"

#include <mutex>

// The network link's lower half: LUsb in every rule, with the network writer.
// The socket lives on the main thread, and so does everything that meets a
// frame: the main thread writes each frame itself, and parses and delivers
// what the socket reads (the protocol layer above). The worker keeps only
// the reply timeout, its resends and the lost-reply report, and sleeps while
// the polling keeps the deadline ahead of it.
//
// Main thread: as LUsb, and Send writes at once. Worker: the timeout loop.
class LNet : public LUsb {
public:
    using LUsb::LUsb;
    static constexpr bool ParsesOnOwnerThread = true;

    [[nodiscard]] bool Open() override;
    // Only while running, and not for an empty frame: the frame becomes the
    // frame on the wire, its reply deadline starts, and it is written.
    void Send(const std::uint8_t* data, std::size_t count) override;
    void Send(const std::vector<std::uint8_t>& frame) override;
    // Main thread: the protocol layer parses and delivers the bytes there.
    void OnReceive(const std::uint8_t* data, std::size_t count) override = 0;

    // Main thread: around a received frame's handler. Replies read while it
    // runs (a modal loop, say) wait behind it, so the reply timeouts wait
    // too, as they did while the worker waited on the handler; the frame on
    // the wire then gets its whole timeout again.
    void HoldTimeouts();
    void ReleaseTimeouts();

protected:
    // Main thread: whether a received frame answers the frame on the wire
    // (any frame does when any is set); from then on it is answered.
    [[nodiscard]] bool TakeAnswer(const std::vector<std::uint8_t>& frame, bool any);

private:
    void ThreadProc() override;

    // Guards the frame on the wire, its rule and Deadline_/WakeAt_ between
    // the main thread and the worker. Held for short steps only; neither
    // side waits on the other under it.
    std::mutex WireMutex_;
    Clock::time_point Deadline_{};
    // Until when the worker sleeps: a deadline before it wakes the worker.
    Clock::time_point WakeAt_ = Clock::time_point::max();
    // Handlers running: while any does, a deadline passes without a resend
    // or a report.
    int Held_ = 0;
};
