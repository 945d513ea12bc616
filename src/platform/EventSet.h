#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <vector>

// A fixed set of auto-reset events that one thread waits on together.
// A wait takes the lowest-numbered signalled event and resets it, so that
// received bytes always win over a frame to send, and both over a stop.
//
// A pollable set also keeps a descriptor that polls readable while any event
// is signalled, so that a worker can wait on it beside a device.
class EventSet {
public:
    explicit EventSet(std::size_t count, bool pollable = false);
    EventSet(const EventSet&) = delete;
    EventSet& operator=(const EventSet&) = delete;
    ~EventSet();

    // Readable while an event is signalled; -1 unless pollable. Take the
    // event with TryTake, never by reading the descriptor.
    [[nodiscard]] int PollFd() const { return PollFd_; }

    [[nodiscard]] std::size_t Count() const { return Count_; }

    // Any thread. Signalling a signalled event changes nothing (one wake).
    void Signal(std::size_t index);
    // Clears every event.
    void Reset();

    // The index of the event that ended the wait, or nothing on timeout. The
    // wait watches for an event for spin before it sleeps.
    [[nodiscard]] std::optional<std::size_t> WaitAny(std::chrono::milliseconds timeout,
                                                     std::chrono::microseconds spin = SpinWait);
    // Takes a signalled event without waiting.
    [[nodiscard]] std::optional<std::size_t> TryTake();

    [[nodiscard]] bool IsSignalled(std::size_t index) const;

    // How long a wait watches for an event before it sleeps, unless told.
    static constexpr std::chrono::microseconds SpinWait{300};

private:
    std::optional<std::size_t> TakeLocked();
    void UpdatePollFdLocked();

    const std::size_t Count_;
    // Guards Signalled_; the condition variable wakes the waiter.
    mutable std::mutex Mutex_;
    std::condition_variable Wake_;
    std::vector<bool> Signalled_;
    // Whether any of Signalled_ is set: read without the lock while spinning.
    std::atomic<bool> AnySignalled_{false};
    int PollFd_ = -1;
    // Whether PollFd_ holds a count; guarded by Mutex_.
    bool PollFdArmed_ = false;
};
