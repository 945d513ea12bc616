#pragma once

#include "link/LinkWire.h"
#include "platform/SerialPort.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class WindowBridge;

// The traffic window's serial lines: frames handed to the link (Write) and
// frames it delivers (Read). Called on whichever thread hands over or
// delivers the frame; either may be empty.
struct SerialTrafficLog {
    std::function<void(const std::uint8_t* data, std::size_t count)> Write;
    std::function<void(const std::uint8_t* data, std::size_t count)> Read;
};

// The lower half of the RS-232 link. Its worker owns the port: it writes the
// frame handed to it, reads and parses what the port receives, resends on a
// reply timeout (extra credits first, then the retries) and reports a lost
// reply, a port that fails or goes away, and a wait that fails.
//
// Main thread: construction, Open, Close, Send, SetTimeout, SetMaxRetries,
// SetResendCredits. Worker: the loop, the reads, OnByte, the writes.
class LComm : public LinkWire {
public:
    // What the protocol layer above needs to know of its base.
    using Writer = SerialTrafficLog;
    static constexpr std::uint32_t HeartbeatTimeout = 2000;
    static constexpr bool AcceptsEmptyFrames = true;
    // The port is read and written on the worker only.
    static constexpr bool ParsesOnOwnerThread = false;

    static constexpr std::size_t TxCapacity = 1024;
    static constexpr std::uint32_t DefaultReplyTimeout = 800;
    static constexpr std::uint32_t DefaultMaxRetries = 2;
    static constexpr std::uint32_t DefaultBaud = 115200;

    // The worker's events beside the port.
    static constexpr std::size_t TxEvent = 0;
    static constexpr std::size_t StopEvent = 1;

    LComm(WindowBridge& owner, SerialTrafficLog log);
    ~LComm() override;

    // Opens the device and starts the worker. False when already running
    // (the port is not touched), or when the port cannot be opened or set
    // up, or the worker cannot start; OpenError then says why.
    [[nodiscard]] bool Open(const std::string& path, std::uint32_t baud = DefaultBaud,
                            std::uint8_t byteSize = 8, SerialPort::Parity parity = SerialPort::Parity::None,
                            SerialPort::StopBits stopBits = SerialPort::StopBits::One);
    // Opens the port last given to Open.
    [[nodiscard]] virtual bool Open();
    // Stops the worker, waiting up to StopWait (code 5 when it does not stop
    // by then), then purges and closes the port.
    virtual void Close();
    // Copies the frame into the transmit buffer, logs it and wakes the
    // worker; only while running, and not for an empty frame or one longer
    // than TxCapacity.
    virtual void Send(const std::uint8_t* data, std::size_t count);
    virtual void Send(const std::vector<std::uint8_t>& frame);
    // Extra resends before the retries count; the main window grants one
    // when it is busy redrawing (resize, page switch).
    void SetResendCredits(std::uint32_t credits);

    [[nodiscard]] std::uint32_t ResendCredits() const { return ResendCredits_.load(); }
    // Why the last Open failed; empty after a successful one.
    [[nodiscard]] const std::string& OpenError() const { return OpenError_; }
    [[nodiscard]] const std::string& PortPath() const { return Path_; }

protected:
    // Worker, Lock held: logs the frame and picks its message by the speed
    // the port runs at; only 115200 baud makes a WM_LINK_FRAME.
    [[nodiscard]] std::uint32_t FrameMessage(const std::vector<std::uint8_t>& frame);

private:
    void ThreadProc() override;
    void SignalStop() override;
    // Purges and closes the port.
    void CloseHandles() override;
    // False when the port is gone or failed.
    [[nodiscard]] bool ReadPort(bool hungUp);
    [[nodiscard]] bool WriteNewFrame();
    [[nodiscard]] bool OnTimeout();
    [[nodiscard]] bool WritePort(const std::vector<std::uint8_t>& frame);

    SerialTrafficLog Log_;
    SerialPort Port_;
    std::string Path_;
    std::uint32_t Baud_ = DefaultBaud;
    std::uint8_t ByteSize_ = 8;
    SerialPort::Parity Parity_ = SerialPort::Parity::None;
    SerialPort::StopBits StopBits_ = SerialPort::StopBits::One;
    std::string OpenError_;

    std::atomic<std::uint32_t> ResendCredits_{0};
};
