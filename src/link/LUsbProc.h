#pragma once

#include "link/LinkProtocol.h"

// The USB link object the main window holds; its heartbeats go to address 1.
class LUsbProc : public LinkProtocol<LUsb> {
public:
    LUsbProc(WindowBridge& owner, FrameWriter writer, TimerClock& clock = TimerClock::System())
        : LinkProtocol<LUsb>(owner, std::move(writer), 1, clock) {}

    // The worker makes virtual calls into this object until it stops, so it
    // stops before the object's type changes under it.
    ~LUsbProc() override {
        if (State() != ThreadState::Closed)
            Close();
    }
};
