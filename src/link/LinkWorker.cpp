#include "link/LinkWorker.h"

#include "link/LinkMessages.h"
#include "platform/WindowBridge.h"

#include <system_error>

void LinkWorker::Notify(std::int32_t code, std::int32_t param) {
    LinkMessage message{WM_LINK_ERROR, code, param, Generation_.load(), {}};
    if (code == LINK_ERROR_STOP_TIMEOUT)
        Owner.PostFinal(std::move(message));
    else
        Owner.Post(std::move(message));
}

bool LinkWorker::StartWorker(std::string& why) {
    {
        std::lock_guard lock(FinishMutex_);
        Finished_ = false;
    }
    Generation_ = Owner.OpenGeneration();
    State_ = ThreadState::Running;
    try {
        Thread_ = std::thread([this] { ThreadProc(); });
    } catch (const std::system_error& e) {
        why = e.what();
        State_ = ThreadState::Closed;
        CloseAll();
        return false;
    }
    return true;
}

void LinkWorker::StopWorker() {
    auto expected = ThreadState::Running;
    State_.compare_exchange_strong(expected, ThreadState::StopRequested);
    if (!Thread_.joinable()) {
        CloseAll();
        return;
    }
    SignalStop();
    // A worker waiting for the main thread to take a frame is let go, and
    // whatever it still says is dropped.
    Owner.ReleaseGeneration(Generation_.load());
    bool finished;
    {
        std::unique_lock lock(FinishMutex_);
        finished = FinishedCv_.wait_for(lock, StopWait, [this] { return Finished_; });
    }
    if (!finished)
        Notify(LINK_ERROR_STOP_TIMEOUT, 0);
    // The worker touches the link (and the serial port) until it ends, so it
    // is waited for even after the notice; only a write that never returns
    // can hold it.
    Thread_.join();
    CloseAll();
}

void LinkWorker::Finish() {
    State_ = ThreadState::Finished;
    {
        std::lock_guard lock(FinishMutex_);
        Finished_ = true;
    }
    FinishedCv_.notify_all();
}

void LinkWorker::CloseAll() {
    if (Generation_.load() != 0)
        Owner.ReleaseGeneration(Generation_.load());
    CloseHandles();
    State_ = ThreadState::Closed;
}
