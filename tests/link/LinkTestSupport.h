#pragma once

#include "link/LinkMessages.h"
#include "platform/WindowBridge.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// One QCoreApplication for the whole suite; no display needed.
inline QCoreApplication& TestApp() {
    static int argc = 1;
    static char name[] = "test_link";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return app ? *app : *QCoreApplication::instance();
}

// Runs the main thread's events until pred holds or the time is up.
inline bool PumpUntil(const std::function<bool()>& pred,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

inline void PumpFor(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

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

    OwnerWindow() { (void)TestApp(); }

    std::vector<LinkMessage> Of(std::uint32_t msg) const {
        std::vector<LinkMessage> out;
        for (const auto& m : Messages)
            if (m.Msg == msg)
                out.push_back(m);
        return out;
    }
};

// A reply from the unit at address 1: 10 02 01 00 n code payload 10 03 xor.
inline Bytes UnitReply(std::uint8_t code, const Bytes& payload = {}) {
    Bytes f{0x10, 0x02, 0x01, 0x00, static_cast<std::uint8_t>(payload.size() + 1), code};
    f.insert(f.end(), payload.begin(), payload.end());
    f.push_back(0x10);
    f.push_back(0x03);
    std::uint8_t x = 0;
    for (auto b : f)
        x ^= b;
    f.push_back(x);
    return f;
}

// A command from the PC to unit 1.
inline Bytes Command(std::uint8_t code, const Bytes& payload = {}) {
    Bytes f = UnitReply(code, payload);
    f[2] = 0x00;
    f[3] = 0x01; // the same bytes swapped: the checksum holds
    return f;
}
