#pragma once

#include "link/LinkProtocol.h"

// The network link object the main window holds. Its heartbeats go to the
// device address the main window has when it creates the link.
class LNetProc : public LinkProtocol<LNet> {
public:
    LNetProc(WindowBridge& owner, FrameWriter writer, std::uint8_t deviceAddress,
             TimerClock& clock = TimerClock::System())
        : LinkProtocol<LNet>(owner, std::move(writer), deviceAddress, clock) {}

    void OnReceive(const std::uint8_t* data, std::size_t count) override { ReceiveOnOwnerThread(data, count); }

    // The worker makes virtual calls into this object until it stops, so it
    // stops before the object's type changes under it.
    ~LNetProc() override {
        if (State() != ThreadState::Closed)
            Close();
    }
};
