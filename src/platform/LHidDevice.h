#pragma once

#include "platform/HidBackend.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// One checked-out HID device with its I/O thread. The thread owns the port:
// it writes the queued output reports and reads input reports, handing each
// to the report sink. hidapi handles are not safe to share between threads,
// so no other thread touches the port while the thread runs.
class LHidDevice {
public:
    enum class ThreadState : std::uint8_t {
        Idle,          // not started
        Running,       // reading and writing
        StopRequested, // Stop asked; the thread writes what is queued and leaves
        Stopped,       // the thread left (stopped, or the port failed)
    };

    // Both run on the I/O thread.
    using ReportSink = std::function<void(std::vector<std::uint8_t> report)>;
    using FailSink = std::function<void(std::string error)>;

    // How long one read waits; queued writes wait at most this long.
    static constexpr std::chrono::milliseconds ReadSlice{10};

    LHidDevice(HidDeviceInfo info, std::unique_ptr<HidPort> port);
    LHidDevice(const LHidDevice&) = delete;
    LHidDevice& operator=(const LHidDevice&) = delete;
    ~LHidDevice();

    [[nodiscard]] bool Start(ReportSink onReport, FailSink onFail);
    // Writes what is queued, then stops and joins the thread.
    void Stop();

    // Any thread. Queues one output report (report id first) of exactly the
    // output report length. False when the device is not running or the
    // report has another length.
    [[nodiscard]] bool WriteReport(std::vector<std::uint8_t> report);

    [[nodiscard]] const HidDeviceInfo& Info() const { return Info_; }
    [[nodiscard]] std::uint16_t VendorId() const { return Info_.VendorId; }
    [[nodiscard]] std::uint16_t ProductId() const { return Info_.ProductId; }
    [[nodiscard]] std::size_t OutputReportLength() const { return OutputLength_; }
    [[nodiscard]] std::size_t InputReportLength() const { return InputLength_; }
    [[nodiscard]] bool NumberedReports() const { return Numbered_; }
    [[nodiscard]] ThreadState State() const { return State_.load(); }

private:
    [[nodiscard]] bool TestAndSet(ThreadState expected, ThreadState next);
    void Run(ReportSink onReport, FailSink onFail);
    // I/O thread: false when a write failed.
    [[nodiscard]] bool WriteQueued(const FailSink& onFail);

    const HidDeviceInfo Info_;
    const std::size_t OutputLength_;
    const std::size_t InputLength_;
    const bool Numbered_;
    std::unique_ptr<HidPort> Port_; // the I/O thread's while it runs; freed by Stop
    std::atomic<ThreadState> State_{ThreadState::Idle};
    std::thread Thread_;

    // Guards Outgoing_ between the writers (any thread) and the I/O thread;
    // never held across a port call.
    std::mutex OutMutex_;
    std::deque<std::vector<std::uint8_t>> Outgoing_;
};
