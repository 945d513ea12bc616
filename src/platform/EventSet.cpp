#include "platform/EventSet.h"

#include <stdexcept>

EventSet::EventSet(std::size_t count) : Count_(count), Signalled_(count, false) {}

void EventSet::Signal(std::size_t index) {
    {
        std::lock_guard lock(Mutex_);
        if (index >= Count_)
            throw std::out_of_range("EventSet::Signal");
        Signalled_[index] = true;
    }
    Wake_.notify_all();
}

void EventSet::Reset() {
    std::lock_guard lock(Mutex_);
    Signalled_.assign(Count_, false);
}

std::optional<std::size_t> EventSet::TakeLocked() {
    for (std::size_t i = 0; i < Count_; ++i) {
        if (Signalled_[i]) {
            Signalled_[i] = false;
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> EventSet::WaitAny(std::chrono::milliseconds timeout) {
    std::unique_lock lock(Mutex_);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (auto taken = TakeLocked())
            return taken;
        if (Wake_.wait_until(lock, deadline) == std::cv_status::timeout)
            return TakeLocked();
    }
}

std::optional<std::size_t> EventSet::TryTake() {
    std::lock_guard lock(Mutex_);
    return TakeLocked();
}

bool EventSet::IsSignalled(std::size_t index) const {
    std::lock_guard lock(Mutex_);
    return index < Count_ && Signalled_[index];
}
