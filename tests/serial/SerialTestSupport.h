#pragma once

#include "link/LinkMessages.h"
#include "platform/WindowBridge.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// Gives the serial tests an event loop they turn by hand, a window that records what reaches it,
// and builders for wire frames. OwnerWindow appends each message its Bridge dispatches to
// Messages; a test pumps events until the wanted message is there, then picks it out by number
// with Of. UnitReply and Command differ only in which end is the sender.
inline QCoreApplication& TestApp() {
    // QCoreApplication keeps references to argc and argv, so both must live as long as the
    // application object does.
    static int argc = 1;
    static char name[] = "test_serial";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return app ? *app : *QCoreApplication::instance();
}

// Runs the main thread's events until pred holds or the time is up.
inline bool PumpUntil(const std::function<bool()>& pred,
                      std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        // pred is tested before the clock, so a condition that already holds succeeds even with a
        // zero limit.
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

// The owner window: a bridge whose dispatcher records every message.
struct OwnerWindow {
    std::vector<LinkMessage> Messages;
    WindowBridge Bridge{[this](const LinkMessage& m) { Messages.push_back(m); }};

    OwnerWindow() { (void)TestApp(); }

    std::vector<LinkMessage> Of(std::uint32_t msg) const {
        std::vector<LinkMessage> out;
        for (const auto& m : Messages)
            if (m.Msg == msg)
                out.push_back(m);
        return out;
    }
};

// 10 02 sender dest n code payload 10 03 xor.
inline Bytes MakeFrame(std::uint8_t sender, std::uint8_t dest, std::uint8_t code, const Bytes& payload = {}) {
    // The count byte includes the code: payload 00 50 00 gives 4. A payload must stay within 254
    // bytes, since 255 would wrap the count to 0.
    Bytes f{0x10, 0x02, sender, dest, static_cast<std::uint8_t>(payload.size() + 1), code};
    f.insert(f.end(), payload.begin(), payload.end());
    f.push_back(0x10);
    f.push_back(0x03);
    std::uint8_t x = 0;
    for (auto b : f)
        x ^= b;
    f.push_back(x);
    return f;
}

// A reply from the unit at address 1.
inline Bytes UnitReply(std::uint8_t code, const Bytes& payload = {}) {
    return MakeFrame(1, 0, code, payload);
}
// A command from the PC to unit 1.
inline Bytes Command(std::uint8_t code, const Bytes& payload = {}) {
    return MakeFrame(0, 1, code, payload);
}
