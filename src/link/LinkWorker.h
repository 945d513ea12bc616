#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class WindowBridge;

// The life of a link's worker thread, shared by the USB, network and serial
// links: the generation its messages carry, the thread and its state, and the
// stop that waits for it with a timeout. The link supplies what runs in the
// thread, how the thread is told to stop and what is closed after it.
//
// Main thread: StartWorker, StopWorker. Worker: ThreadProc, Finish.
class LinkWorker {
public:
    enum class ThreadState : std::uint8_t {
        Closed,        // no worker
        Running,       // worker in its loop
        StopRequested, // Close signalled the worker
        Finished,      // worker left its loop, not yet joined
    };

    static constexpr std::chrono::milliseconds StopWait{5000};

    LinkWorker(const LinkWorker&) = delete;
    LinkWorker& operator=(const LinkWorker&) = delete;

    // Posts WM_LINK_ERROR with the code and parameter.
    virtual void Notify(std::int32_t code, std::int32_t param);

    // From a successful Open until the worker leaves its loop.
    [[nodiscard]] bool IsRunning() const {
        const auto s = State_.load();
        return s == ThreadState::Running || s == ThreadState::StopRequested;
    }
    [[nodiscard]] ThreadState State() const { return State_.load(); }
    // The generation this link's messages carry; 0 before the first Open.
    [[nodiscard]] std::uint64_t Generation() const { return Generation_.load(); }

protected:
    explicit LinkWorker(WindowBridge& owner) : Owner(owner) {}
    // The link stops its worker before this runs: the worker calls into it.
    virtual ~LinkWorker() = default;

    // Takes a new generation and starts ThreadProc. When the thread cannot
    // start, everything is closed again and why says what failed.
    [[nodiscard]] bool StartWorker(std::string& why);
    // Stops the worker, waiting up to StopWait; a worker that does not stop
    // by then is reported (code 5) and still waited for. Then closes.
    void StopWorker();
    // Worker: its last step, after it left its loop.
    void Finish();

    // Worker: the link's loop; returns when told to stop or when it fails.
    virtual void ThreadProc() = 0;
    // Wakes the worker's wait with the stop event.
    virtual void SignalStop() = 0;
    // What the link releases once no worker runs (the generation and the
    // state are handled here).
    virtual void CloseHandles() = 0;

    WindowBridge& Owner;

private:
    void CloseAll();

    std::atomic<ThreadState> State_{ThreadState::Closed};
    std::atomic<std::uint64_t> Generation_{0};
    std::thread Thread_;

    // Guards Finished_; lets StopWorker wait for the worker with a timeout.
    std::mutex FinishMutex_;
    std::condition_variable FinishedCv_;
    bool Finished_ = false;
};
