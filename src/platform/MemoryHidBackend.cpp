/*
 * Simulates HID devices in memory, so that input, output, failure and removal can be driven from
 * code. Plug creates a device that is shared by the backend's list, the caller and any port opened
 * on it, so it outlives being unplugged. Input pushed from one thread wakes a Read waiting in
 * another, and written reports are recorded and passed to a hook. One mutex in each device guards
 * its state, and a condition variable announces changes.
 */
#include "platform/MemoryHidBackend.h"

#include <algorithm>
#include <cstring>

void MemoryHidDevice::SetOnOutputReport(std::function<void(const Report&)> hook) {
    std::lock_guard lock(Mutex_);
    Hook_ = std::move(hook);
}

void MemoryHidDevice::PushInputReport(Report report) {
    {
        std::lock_guard lock(Mutex_);
        Input_.push_back(std::move(report));
    }
    Changed_.notify_all();
}

std::vector<MemoryHidDevice::Report> MemoryHidDevice::OutputReports() const {
    std::lock_guard lock(Mutex_);
    return Output_;
}

bool MemoryHidDevice::WaitForOutputReports(std::size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(Mutex_);
    // The same condition is signalled for input and failures, so the count is tested at each
    // wake-up. False means the limit passed with fewer reports written.
    return Changed_.wait_for(lock, limit, [&] { return Output_.size() >= count; });
}

void MemoryHidDevice::Fail(std::string error) {
    {
        std::lock_guard lock(Mutex_);
        Failed_ = true;
        Error_ = std::move(error);
    }
    // Wakes a Read that is waiting, which then returns -1 without sitting out its timeout.
    Changed_.notify_all();
}

bool MemoryHidDevice::IsOpen() const {
    std::lock_guard lock(Mutex_);
    return Open_;
}

void MemoryHidDevice::SetOpen(bool open) {
    std::lock_guard lock(Mutex_);
    Open_ = open;
}

void MemoryHidDevice::Remove() {
    {
        std::lock_guard lock(Mutex_);
        Removed_ = true;
        // An error set earlier by Fail is kept, so LastError still gives the first cause after the
        // removal.
        if (!Failed_) {
            Failed_ = true;
            Error_ = "No such device";
        }
    }
    Changed_.notify_all();
}

std::string MemoryHidDevice::Error() const {
    std::lock_guard lock(Mutex_);
    return Error_;
}

int MemoryHidDevice::Read(std::uint8_t* buffer, std::size_t size, std::chrono::milliseconds timeout) {
    std::unique_lock lock(Mutex_);
    // Zero means that the time ran out with no input and no failure.
    if (!Changed_.wait_for(lock, timeout, [&] { return Failed_ || !Input_.empty(); }))
        return 0;
    // Failure is tested before the queue, so input still waiting when the device fails is not
    // delivered.
    if (Failed_)
        return -1;
    const Report report = std::move(Input_.front());
    Input_.pop_front();
    // A report longer than the buffer is cut, and its tail is lost because the report has left the
    // queue: 10 bytes read into a buffer of 8 return 8.
    const std::size_t n = std::min(size, report.size());
    std::memcpy(buffer, report.data(), n);
    return static_cast<int>(n);
}

int MemoryHidDevice::Write(const std::uint8_t* report, std::size_t size) {
    std::function<void(const Report&)> hook;
    Report copy(report, report + size);
    {
        std::lock_guard lock(Mutex_);
        if (Failed_)
            return -1;
        Output_.push_back(copy);
        // The hook is copied under the lock and called after its release. It can then call
        // PushInputReport to answer a written report, which needs the same lock.
        hook = Hook_;
    }
    Changed_.notify_all();
    if (hook)
        hook(copy);
    return static_cast<int>(size);
}

// Forwards to the shared device and marks it open for as long as the port exists. Destroying the
// port closes it, while the device and its recorded output remain.
class MemoryHidPort : public HidPort {
public:
    explicit MemoryHidPort(std::shared_ptr<MemoryHidDevice> device) : Device_(std::move(device)) {
        Device_->SetOpen(true);
    }
    ~MemoryHidPort() override { Device_->SetOpen(false); }

    int Read(std::uint8_t* buffer, std::size_t size, std::chrono::milliseconds timeout) override {
        return Device_->Read(buffer, size, timeout);
    }
    int Write(const std::uint8_t* report, std::size_t size) override { return Device_->Write(report, size); }
    std::size_t InputReportLength() const override { return Device_->Sizes().InputLength; }
    std::size_t OutputReportLength() const override { return Device_->Sizes().OutputLength; }
    bool NumberedReports() const override { return Device_->Sizes().NumberedReports; }
    std::string LastError() const override { return Device_->Error(); }

private:
    std::shared_ptr<MemoryHidDevice> Device_;
};

std::shared_ptr<MemoryHidDevice> MemoryHidBackend::Plug(std::uint16_t vendorId, std::uint16_t productId,
                                                        HidReportSizes sizes) {
    std::lock_guard lock(Mutex_);
    // The number in the path is not reused, so devices with equal vendor and product ids stay
    // distinct, and plugging in again yields a new path.
    auto device = std::make_shared<MemoryHidDevice>(
        HidDeviceInfo{"mem:" + std::to_string(NextId_++), vendorId, productId}, sizes);
    Devices_.push_back(device);
    return device;
}

void MemoryHidBackend::Unplug(const std::shared_ptr<MemoryHidDevice>& device) {
    {
        std::lock_guard lock(Mutex_);
        std::erase(Devices_, device);
    }
    // Called after the backend's lock is released; the device is already off the list when its
    // reader wakes with the failure.
    device->Remove();
}

void MemoryHidBackend::SetRefuseOpen(bool refuse) {
    std::lock_guard lock(Mutex_);
    RefuseOpen_ = refuse;
}

std::vector<HidDeviceInfo> MemoryHidBackend::Enumerate() {
    std::lock_guard lock(Mutex_);
    std::vector<HidDeviceInfo> out;
    for (const auto& d : Devices_)
        out.push_back(d->Info());
    return out;
}

std::unique_ptr<HidPort> MemoryHidBackend::Open(const HidDeviceInfo& info) {
    std::lock_guard lock(Mutex_);
    if (RefuseOpen_)
        return nullptr;
    // The path is looked up among the devices plugged in now, so an entry from an older listing
    // gives null once its device is unplugged.
    for (const auto& d : Devices_)
        if (d->Info().Path == info.Path)
            return std::make_unique<MemoryHidPort>(d);
    return nullptr;
}
