#pragma once

#include "platform/HidBackend.h"
#include "platform/LHidDevice.h"
#include "platform/LTimer.h"

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Finds HID devices, checks them out and in, and reports their input
// reports, read errors and removal. Plug-in and removal are noticed by
// polling the device list. Every event runs on the main thread, the thread
// the controller lives on.
class LHidController : public QObject {
public:
    static constexpr std::uint32_t PollInterval = 1000;

    explicit LHidController(std::shared_ptr<HidBackend> backend, TimerClock& clock = TimerClock::System(),
                            QObject* parent = nullptr);
    ~LHidController() override;

    // Each listed device with its index; return false to end the listing.
    std::function<bool(const HidDeviceInfo& device, int index)> OnEnumerate;
    // The device list changed (also on the first poll that finds devices).
    std::function<void()> OnDeviceChange;
    // One input report of a checked-out device, without its report id.
    std::function<void(LHidDevice& device, std::uint8_t reportId, const std::uint8_t* data, std::size_t size)>
        OnDeviceData;
    // A checked-out device that is still listed failed to read or write.
    std::function<void(LHidDevice& device, const std::string& error)> OnDeviceDataError;
    // A checked-out device left the list; it is checked in after the handler
    // unless the handler did so.
    std::function<void(LHidDevice& device)> OnDeviceUnplug;

    // Active: polls now and then every PollInterval ms.
    void SetActive(bool active);
    [[nodiscard]] bool Active() const { return Timer_.Enabled(); }

    // Lists the devices afresh through OnEnumerate; the count listed.
    int Enumerate();
    // Opens the device at that index of the last listing and starts its I/O.
    // Null when the index is out of range, the device is checked out already
    // or cannot be opened.
    [[nodiscard]] std::shared_ptr<LHidDevice> CheckOutByIndex(int index);
    void CheckIn(const std::shared_ptr<LHidDevice>& device);
    [[nodiscard]] bool IsCheckedOut(const LHidDevice* device) const;
    [[nodiscard]] std::size_t CheckedOutCount() const { return CheckedOut_.size(); }

    // Looks at the device list once: unplug, pending errors, change.
    void Poll();

private:
    void OnReport(const std::weak_ptr<LHidDevice>& device, std::vector<std::uint8_t> report);
    void OnFailure(const std::weak_ptr<LHidDevice>& device, std::string error);

    std::shared_ptr<HidBackend> Backend_;
    LTimer Timer_;
    std::vector<HidDeviceInfo> Listed_; // the last Enumerate
    std::vector<HidDeviceInfo> Known_;  // the last Poll
    std::vector<std::shared_ptr<LHidDevice>> CheckedOut_;
    // Failed devices whose failure waits for the next poll: a removed
    // device fails its read before it leaves the list.
    std::map<const LHidDevice*, std::string> PendingErrors_;
};
