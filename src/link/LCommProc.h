#pragma once

#include "link/LComm.h"
#include "link/LinkProtocol.h"

#include <string>

// The serial link object the main window holds: the protocol layer (queue,
// heartbeat to address 1 with a 2000 ms reply timeout, parser, delivery) on
// the serial worker. Frames go out as WM_LINK_FRAME only while the port runs
// at 115200 baud, else as WM_LINK_FRAME_ALT.
class LCommProc : public LinkProtocol<LComm> {
public:
    explicit LCommProc(WindowBridge& owner, SerialTrafficLog log = {},
                       TimerClock& clock = TimerClock::System())
        : LinkProtocol<LComm>(owner, std::move(log), 1, clock) {}

    // The worker makes virtual calls into this object until it stops, so it
    // stops before any part of the object goes.
    ~LCommProc() override {
        if (State() != ThreadState::Closed)
            Close();
    }

    using LinkProtocol<LComm>::Open;
    // The heartbeat timer exists from here on, also when the port does not
    // open; Close or the destructor frees it.
    [[nodiscard]] bool Open(const std::string& path, std::uint32_t baud = DefaultBaud,
                            std::uint8_t byteSize = 8, SerialPort::Parity parity = SerialPort::Parity::None,
                            SerialPort::StopBits stopBits = SerialPort::StopBits::One) {
        return LComm::Open(path, baud, byteSize, parity, stopBits);
    }
};
