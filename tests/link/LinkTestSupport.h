#pragma once

#include "link/LinkMessages.h"
#include "platform/WindowBridge.h"
#include "support/EventWait.h"
#include "support/TestApp.h"
#include "support/UnitFrames.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

// The wire as the worker sees it: records every write, and may answer it.
class WireRecorder {
public:
    // Called on the worker with each written frame while Answering.
    std::function<void(const Bytes&)> OnWrite;

    // Set before the link opens.
    std::atomic<bool> Answering{false};

    void Write(const std::uint8_t* data, std::size_t count) {
        Bytes frame(data, data + count);
        // Answered before it counts as written, so a test that waits for a
        // write knows whether it was answered.
        if (OnWrite && Answering)
            OnWrite(frame);
        {
            std::lock_guard lock(Mutex_);
            Frames_.push_back(frame);
        }
        Changed_.notify_all();
    }
    std::vector<Bytes> Frames() const {
        std::lock_guard lock(Mutex_);
        return Frames_;
    }
    std::size_t Count() const {
        std::lock_guard lock(Mutex_);
        return Frames_.size();
    }
    bool WaitForCount(std::size_t n,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) const {
        std::unique_lock lock(Mutex_);
        return Changed_.wait_for(lock, limit, [&] { return Frames_.size() >= n; });
    }

private:
    // Guards Frames_ between the worker (writes) and the test thread.
    mutable std::mutex Mutex_;
    mutable std::condition_variable Changed_;
    std::vector<Bytes> Frames_;
};

// The owner window: a bridge whose dispatcher records every message.
struct OwnerWindow {
    std::vector<LinkMessage> Messages;
    std::function<void(const LinkMessage&)> OnMessage;
    WindowBridge Bridge{[this](const LinkMessage& m) {
        Messages.push_back(m);
        if (OnMessage)
            OnMessage(m);
    }};

    OwnerWindow() { (void)TestApp(TestAppKind::Core, "test_link"); }

    std::vector<LinkMessage> Of(std::uint32_t msg) const {
        std::vector<LinkMessage> out;
        for (const auto& m : Messages)
            if (m.Msg == msg)
                out.push_back(m);
        return out;
    }
};
