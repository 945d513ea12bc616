/*
 * Threads mark numbered events under one mutex, and a waiter takes the lowest marked index,
 * clearing it in the same step. Each change to the flags also updates an atomic summary, which the
 * waiter polls while it spins, and the optional eventfd, which mirrors whether any flag is set.
 * TakeLocked and UpdatePollFdLocked expect the caller to hold the mutex.
 */
#include "platform/EventSet.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <sys/eventfd.h>
#include <system_error>
#include <thread>
#include <unistd.h>

EventSet::EventSet(std::size_t count, bool pollable) : Count_(count), Signalled_(count, false) {
    if (pollable) {
        PollFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (PollFd_ < 0)
            throw std::system_error(errno, std::generic_category(), "eventfd");
    }
}

EventSet::~EventSet() {
    if (PollFd_ >= 0)
        ::close(PollFd_);
}

void EventSet::UpdatePollFdLocked() {
    if (PollFd_ < 0)
        return;
    bool any = false;
    for (bool s : Signalled_)
        any = any || s;
    // Only a change between none set and some set touches the descriptor: the first signal writes
    // 1, a second signal writes nothing, and the take that clears the last flag reads the count
    // back to 0.
    if (any && !PollFdArmed_) {
        const std::uint64_t one = 1;
        PollFdArmed_ = ::write(PollFd_, &one, sizeof one) == sizeof one;
    } else if (!any && PollFdArmed_) {
        std::uint64_t count;
        (void)!::read(PollFd_, &count, sizeof count);
        PollFdArmed_ = false;
    }
}

void EventSet::Signal(std::size_t index) {
    {
        std::lock_guard lock(Mutex_);
        if (index >= Count_)
            throw std::out_of_range("EventSet::Signal");
        Signalled_[index] = true;
        AnySignalled_.store(true, std::memory_order_release);
        UpdatePollFdLocked();
    }
    // Notifying after the lock is released keeps the woken waiter from blocking at once on a mutex
    // still held here.
    Wake_.notify_all();
}

void EventSet::Reset() {
    std::lock_guard lock(Mutex_);
    Signalled_.assign(Count_, false);
    AnySignalled_.store(false, std::memory_order_release);
    UpdatePollFdLocked();
}

std::optional<std::size_t> EventSet::TakeLocked() {
    for (std::size_t i = 0; i < Count_; ++i) {
        if (Signalled_[i]) {
            Signalled_[i] = false;
            AnySignalled_.store(std::find(Signalled_.begin(), Signalled_.end(), true) != Signalled_.end(),
                                std::memory_order_release);
            UpdatePollFdLocked();
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> EventSet::WaitAny(std::chrono::milliseconds timeout,
                                             std::chrono::microseconds spin) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // A reply or the next frame usually follows within a few hundred
    // microseconds; watching for it that long spares the waiter a wake-up,
    // which on a busy machine costs more than the exchange itself.
    const auto spinEnd = std::min(deadline, std::chrono::steady_clock::now() + spin);
    while (std::chrono::steady_clock::now() < spinEnd) {
        if (AnySignalled_.load(std::memory_order_acquire)) {
            // The atomic is only a hint: another taker may have emptied the set meanwhile, so the
            // flags are checked again under the lock.
            std::lock_guard lock(Mutex_);
            if (auto taken = TakeLocked())
                return taken;
        }
        std::this_thread::yield();
    }
    std::unique_lock lock(Mutex_);
    for (;;) {
        if (auto taken = TakeLocked())
            return taken;
        // A signal can land just as the deadline passes, so the flags get one last look before a
        // timeout is reported.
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
