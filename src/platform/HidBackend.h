#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One HID device as the system lists it.
struct HidDeviceInfo {
    std::string Path; // unique while the device is plugged in
    std::uint16_t VendorId = 0;
    std::uint16_t ProductId = 0;

    bool operator==(const HidDeviceInfo&) const = default;
};

// An opened device. One thread at a time uses it (the device's I/O thread);
// it is closed by destroying it, after that thread has stopped.
class HidPort {
public:
    virtual ~HidPort() = default;
    // One input report as the device sent it (the report id first only for
    // numbered reports). 0 on timeout; -1 when the device failed or is gone.
    [[nodiscard]] virtual int Read(std::uint8_t* buffer, std::size_t size,
                                   std::chrono::milliseconds timeout) = 0;
    // One output report, report id first. The bytes written, or -1.
    [[nodiscard]] virtual int Write(const std::uint8_t* report, std::size_t size) = 0;
    // The whole report, id byte included.
    [[nodiscard]] virtual std::size_t InputReportLength() const = 0;
    [[nodiscard]] virtual std::size_t OutputReportLength() const = 0;
    [[nodiscard]] virtual bool NumberedReports() const = 0;
    // The system's text for the last failure.
    [[nodiscard]] virtual std::string LastError() const = 0;
};

// Where HID devices come from: hidapi on the real system, memory in tests.
// Main thread.
class HidBackend {
public:
    virtual ~HidBackend() = default;
    [[nodiscard]] virtual std::vector<HidDeviceInfo> Enumerate() = 0;
    // Null when the device cannot be opened.
    [[nodiscard]] virtual std::unique_ptr<HidPort> Open(const HidDeviceInfo& info) = 0;
};

// The system's devices through hidapi's hidraw back end.
[[nodiscard]] std::shared_ptr<HidBackend> MakeHidApiBackend();
