#pragma once

#include "platform/HidBackend.h"
#include "platform/HidReportDescriptor.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The far end of one in-memory HID device: what the editor writes arrives
// here, and what is pushed here the editor reads. Thread-safe.
class MemoryHidDevice {
public:
    using Report = std::vector<std::uint8_t>;

    MemoryHidDevice(HidDeviceInfo info, HidReportSizes sizes) : Info_(std::move(info)), Sizes_(sizes) {}

    [[nodiscard]] const HidDeviceInfo& Info() const { return Info_; }
    [[nodiscard]] const HidReportSizes& Sizes() const { return Sizes_; }

    // Called with every output report as written (report id first), on the
    // writing device's I/O thread and outside the device's lock, so the hook
    // may push input reports in reply.
    void SetOnOutputReport(std::function<void(const Report&)> hook);
    // One input report as the device sends it: for unnumbered reports the
    // data alone, else the id first. Any thread.
    void PushInputReport(Report report);

    [[nodiscard]] std::vector<Report> OutputReports() const;
    [[nodiscard]] bool WaitForOutputReports(std::size_t count, std::chrono::milliseconds limit) const;
    // From now on reads and writes fail with this text.
    void Fail(std::string error);
    [[nodiscard]] bool IsOpen() const;

private:
    friend class MemoryHidPort;
    friend class MemoryHidBackend;
    int Read(std::uint8_t* buffer, std::size_t size, std::chrono::milliseconds timeout);
    int Write(const std::uint8_t* report, std::size_t size);
    std::string Error() const;
    void SetOpen(bool open);
    void Remove();

    const HidDeviceInfo Info_;
    const HidReportSizes Sizes_;
    // Guards every field below; Changed_ wakes readers and waiters.
    mutable std::mutex Mutex_;
    mutable std::condition_variable Changed_;
    std::function<void(const Report&)> Hook_;
    std::deque<Report> Input_;
    std::vector<Report> Output_;
    std::string Error_;
    bool Failed_ = false;
    bool Removed_ = false;
    bool Open_ = false;
};

// In-memory devices in place of the system's; tests plug and unplug them.
class MemoryHidBackend : public HidBackend {
public:
    // A device that lists until unplugged; paths are "mem:N".
    std::shared_ptr<MemoryHidDevice> Plug(std::uint16_t vendorId, std::uint16_t productId,
                                          HidReportSizes sizes = {});
    // Leaves the list; an open port fails its next read, as hidraw does.
    void Unplug(const std::shared_ptr<MemoryHidDevice>& device);
    // Opening fails while set (a node without access rights).
    void SetRefuseOpen(bool refuse);

    std::vector<HidDeviceInfo> Enumerate() override;
    std::unique_ptr<HidPort> Open(const HidDeviceInfo& info) override;

private:
    // Guards Devices_, NextId_ and RefuseOpen_.
    mutable std::mutex Mutex_;
    std::vector<std::shared_ptr<MemoryHidDevice>> Devices_;
    int NextId_ = 0;
    bool RefuseOpen_ = false;
};
