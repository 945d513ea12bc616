/*
 * Device removal and read failures are both settled in Poll, which a timer runs at each tick and
 * which SetActive also runs at once. Reports take another path: a device's I/O thread queues them
 * to this object's thread, where they are matched against the checked-out list before a handler
 * sees them. Failures travel the same way but are stored until the next poll, so that a removal
 * can take precedence. CheckOutByIndex relies on the listing that Enumerate stored last, so
 * Enumerate has to come first.
 */
#include "platform/LHidController.h"

#include <QMetaObject>

#include <algorithm>

namespace {
bool Listed(const std::vector<HidDeviceInfo>& list, const std::string& path) {
    return std::any_of(list.begin(), list.end(), [&](const HidDeviceInfo& d) { return d.Path == path; });
}
} // namespace

LHidController::LHidController(std::shared_ptr<HidBackend> backend, TimerClock& clock, QObject* parent)
    : QObject(parent), Backend_(std::move(backend)), Timer_(clock) {
    Timer_.SetInterval(PollInterval);
    Timer_.SetOnTimer([this] { Poll(); });
}

LHidController::~LHidController() {
    // The device threads hold callbacks that point to this controller. Stop joins each thread, so
    // none can post to it once its members are gone.
    Timer_.SetEnabled(false);
    for (auto& device : CheckedOut_)
        device->Stop();
}

void LHidController::SetActive(bool active) {
    if (active == Timer_.Enabled())
        return;
    Timer_.SetEnabled(active);
    // The timer's first tick is a whole interval away, so the first look is taken here.
    if (active)
        Poll();
}

int LHidController::Enumerate() {
    Listed_ = Backend_->Enumerate();
    // The loop walks a copy, since a handler may call Enumerate again and replace Listed_. The
    // full count is returned even when the handler ends the listing early: three devices and a
    // false at index 0 still give 3.
    const auto list = Listed_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (OnEnumerate && !OnEnumerate(list[i], static_cast<int>(i)))
            break;
    return static_cast<int>(list.size());
}

std::shared_ptr<LHidDevice> LHidController::CheckOutByIndex(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= Listed_.size())
        return nullptr;
    const auto info = Listed_[static_cast<std::size_t>(index)];
    for (const auto& device : CheckedOut_)
        if (device->Info().Path == info.Path)
            return nullptr;
    auto port = Backend_->Open(info);
    if (!port)
        return nullptr;
    auto device = std::make_shared<LHidDevice>(info, std::move(port));
    // A weak pointer keeps queued reports from prolonging the device's life. Because delivery is
    // queued, even a report read immediately arrives after this function has added the device to
    // CheckedOut_.
    std::weak_ptr<LHidDevice> weak = device;
    // The I/O thread's reports and failures go to the main thread; a device
    // checked in meanwhile drops them there.
    const bool started = device->Start(
        [this, weak](std::vector<std::uint8_t> report) {
            QMetaObject::invokeMethod(
                this,
                [this, weak, report = std::move(report)]() mutable { OnReport(weak, std::move(report)); },
                Qt::QueuedConnection);
        },
        [this, weak](std::string error) {
            QMetaObject::invokeMethod(
                this, [this, weak, error = std::move(error)]() mutable { OnFailure(weak, std::move(error)); },
                Qt::QueuedConnection);
        });
    if (!started)
        return nullptr;
    CheckedOut_.push_back(device);
    return device;
}

void LHidController::CheckIn(const std::shared_ptr<LHidDevice>& device) {
    auto it = std::find(CheckedOut_.begin(), CheckedOut_.end(), device);
    if (it == CheckedOut_.end())
        return;
    // The device leaves the list before its thread is stopped, so reports still queued from that
    // thread fail the IsCheckedOut test and are dropped.
    CheckedOut_.erase(it);
    PendingErrors_.erase(device.get());
    device->Stop();
}

bool LHidController::IsCheckedOut(const LHidDevice* device) const {
    return std::any_of(CheckedOut_.begin(), CheckedOut_.end(),
                       [&](const std::shared_ptr<LHidDevice>& d) { return d.get() == device; });
}

void LHidController::OnReport(const std::weak_ptr<LHidDevice>& weak, std::vector<std::uint8_t> report) {
    const auto device = weak.lock();
    if (!device || !IsCheckedOut(device.get()) || !OnDeviceData)
        return;
    // With numbered reports the first byte is the id: 3, 10, 20 reaches the handler as id 3 with
    // the two bytes 10, 20. Otherwise the id is 0 and all bytes are data.
    std::uint8_t id = 0;
    std::size_t skip = 0;
    if (device->NumberedReports() && !report.empty()) {
        id = report[0];
        skip = 1;
    }
    OnDeviceData(*device, id, report.data() + skip, report.size() - skip);
}

void LHidController::OnFailure(const std::weak_ptr<LHidDevice>& weak, std::string error) {
    const auto device = weak.lock();
    if (device && IsCheckedOut(device.get()))
        PendingErrors_[device.get()] = std::move(error);
}

void LHidController::Poll() {
    const auto list = Backend_->Enumerate();
    // Both loops walk copies because handlers may check devices in, which changes CheckedOut_.
    // This loop runs first: checking in an unplugged device also erases its pending error, so a
    // removal is reported as an unplug alone.
    for (const auto& device : std::vector(CheckedOut_)) {
        if (Listed(list, device->Info().Path) || !IsCheckedOut(device.get()))
            continue;
        if (OnDeviceUnplug)
            OnDeviceUnplug(*device);
        CheckIn(device);
    }
    for (const auto& device : std::vector(CheckedOut_)) {
        auto it = PendingErrors_.find(device.get());
        if (it == PendingErrors_.end())
            continue;
        const auto error = it->second;
        // Erased before the handler runs, so the iterator is not used after a handler has checked
        // the device in.
        PendingErrors_.erase(it);
        if (OnDeviceDataError)
            OnDeviceDataError(*device, error);
    }
    auto paths = [](std::vector<HidDeviceInfo> v) {
        std::vector<std::string> out;
        for (auto& d : v)
            out.push_back(d.Path);
        std::sort(out.begin(), out.end());
        return out;
    };
    // Sorted paths are compared, so a backend that lists the same devices in another order causes
    // no change event. Known_ is updated before the handler, and a Poll made from inside it does
    // not report the same change again.
    const bool changed = paths(list) != paths(Known_);
    Known_ = list;
    if (changed && OnDeviceChange)
        OnDeviceChange();
}
