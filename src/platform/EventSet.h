#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <vector>

// A fixed set of auto-reset events that one thread waits on together.
// A wait takes the lowest-numbered signalled event and resets it, so that
// received bytes always win over a frame to send, and both over a stop.
class EventSet {
public:
    explicit EventSet(std::size_t count);
    EventSet(const EventSet&) = delete;
    EventSet& operator=(const EventSet&) = delete;

    [[nodiscard]] std::size_t Count() const { return Count_; }

    // Any thread. Signalling a signalled event changes nothing (one wake).
    void Signal(std::size_t index);
    // Clears every event.
    void Reset();

    // The index of the event that ended the wait, or nothing on timeout.
    [[nodiscard]] std::optional<std::size_t> WaitAny(std::chrono::milliseconds timeout);
    // Takes a signalled event without waiting.
    [[nodiscard]] std::optional<std::size_t> TryTake();

    [[nodiscard]] bool IsSignalled(std::size_t index) const;

private:
    std::optional<std::size_t> TakeLocked();

    const std::size_t Count_;
    // Guards Signalled_; the condition variable wakes the waiter.
    mutable std::mutex Mutex_;
    std::condition_variable Wake_;
    std::vector<bool> Signalled_;
};
