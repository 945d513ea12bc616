/*
 * Moves one device's port work onto a thread of its own, with State_ deciding when that thread
 * runs and leaves. Writers put reports in a queue under a mutex; the thread alternates between
 * emptying that queue and a short read, passing input to the report sink. Stop requests the end,
 * waits for the thread to drain the queue and then frees the port. A device starts once: after
 * Stopped no path leads back to Idle.
 */
#include "platform/LHidDevice.h"

// The lengths are taken from the port before it is moved into Port_, which relies on Port_ being
// declared after them.
LHidDevice::LHidDevice(HidDeviceInfo info, std::unique_ptr<HidPort> port)
    : Info_(std::move(info)), OutputLength_(port->OutputReportLength()),
      InputLength_(port->InputReportLength()), Numbered_(port->NumberedReports()), Port_(std::move(port)) {}

LHidDevice::~LHidDevice() {
    Stop();
}

bool LHidDevice::TestAndSet(ThreadState expected, ThreadState next) {
    return State_.compare_exchange_strong(expected, next);
}

bool LHidDevice::Start(ReportSink onReport, FailSink onFail) {
    if (!TestAndSet(ThreadState::Idle, ThreadState::Running))
        return false;
    Thread_ = std::thread([this, onReport = std::move(onReport), onFail = std::move(onFail)]() mutable {
        Run(std::move(onReport), std::move(onFail));
    });
    return true;
}

void LHidDevice::Stop() {
    (void)TestAndSet(ThreadState::Running, ThreadState::StopRequested);
    // The thread is not joinable if it was never started or was joined before, so a second Stop,
    // such as the destructor's, passes through.
    if (Thread_.joinable())
        Thread_.join();
    // Checked in: the system's handle goes now, not when the last holder lets go.
    Port_.reset();
    State_.store(ThreadState::Stopped);
}

bool LHidDevice::WriteReport(std::vector<std::uint8_t> report) {
    if (report.size() != OutputLength_)
        return false;
    // The state is tested under the same lock that Run holds when it sets Stopped. A report is
    // therefore queued before the thread's last look at the queue, or refused.
    std::lock_guard lock(OutMutex_);
    const auto state = State_.load();
    if (state != ThreadState::Running && state != ThreadState::StopRequested)
        return false;
    Outgoing_.push_back(std::move(report));
    return true;
}

bool LHidDevice::WriteQueued(const FailSink& onFail) {
    std::deque<std::vector<std::uint8_t>> batch;
    {
        std::lock_guard lock(OutMutex_);
        // Swapping empties the queue in one step, so writers are not blocked while the port
        // writes.
        batch.swap(Outgoing_);
    }
    for (const auto& report : batch) {
        if (Port_->Write(report.data(), report.size()) < 0) {
            onFail(Port_->LastError());
            return false;
        }
    }
    return true;
}

void LHidDevice::Run(ReportSink onReport, FailSink onFail) {
    std::vector<std::uint8_t> buffer(std::max<std::size_t>(InputLength_, 1));
    bool failed = false;
    while (State_.load() == ThreadState::Running) {
        if (!WriteQueued(onFail)) {
            failed = true;
            break;
        }
        // The read gives up after ReadSlice and returns 0 when nothing came, which lets the loop
        // notice a stop request and new output.
        const int n = Port_->Read(buffer.data(), buffer.size(), ReadSlice);
        if (n < 0) {
            onFail(Port_->LastError());
            failed = true;
            break;
        }
        if (n > 0)
            onReport(std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + n));
    }
    // The last reports handed over before a stop still go out; a report is
    // either written or refused, never dropped in between.
    while (true) {
        if (!failed && !WriteQueued(onFail))
            failed = true;
        // Finding the queue empty and setting Stopped happen under one lock. If the lock were
        // released in between, a report could be accepted with no thread left to write it.
        std::lock_guard lock(OutMutex_);
        if (failed || Outgoing_.empty()) {
            Outgoing_.clear();
            State_.store(ThreadState::Stopped);
            break;
        }
    }
}
