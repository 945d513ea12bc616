/*
 * Drives a serial port from one worker thread. Send leaves a frame in TxBuffer_ under TxMutex_ and
 * signals TxEvent; the worker copies it to Written_, writes it out and starts the reply timeout.
 * Written_ stays until the next frame, since resends, reply matching and error reports all read
 * it. Received bytes go one at a time through the virtual OnByte with Lock held.
 */
#include "link/LComm.h"

#include "link/LinkMessages.h"
#include "platform/WindowBridge.h"
#include "protocol/ReplyMatch.h"

#include <chrono>
#include <string>

namespace {

// Time to put count bytes on the line at this speed, three times over, plus
// a second: a port that takes longer is stuck.
std::chrono::milliseconds WriteLimit(std::size_t count, std::uint32_t baud) {
    // Ten bits on the line per byte. 100 bytes at 115200 baud give 8 ms, so the limit is 1024 ms;
    // baud 0 leaves the plain second.
    const auto lineMs = baud > 0 ? count * 10 * 1000 / baud : 0;
    return std::chrono::milliseconds(1000 + 3 * lineMs);
}

} // namespace

LComm::LComm(WindowBridge& owner, SerialTrafficLog log) : LinkWorker(owner), Log_(std::move(log)) {
    // Send accepts at most TxCapacity bytes, so its copy under TxMutex_ never has to allocate.
    TxBuffer_.reserve(TxCapacity);
    SetMaxRetries(DefaultMaxRetries);
}

LComm::~LComm() {
    if (State() != ThreadState::Closed)
        LComm::Close();
}

bool LComm::Open(const std::string& path, std::uint32_t baud, std::uint8_t byteSize,
                 SerialPort::Parity parity, SerialPort::StopBits stopBits) {
    // Checked before the settings are stored, because a running worker reads Baud_ in WritePort.
    if (State() != ThreadState::Closed)
        return false;
    Path_ = path;
    Baud_ = baud;
    ByteSize_ = byteSize;
    Parity_ = parity;
    StopBits_ = stopBits;
    // Through the virtual Open, so that the protocol layer sets up its part.
    return Open();
}

bool LComm::Open() {
    if (State() != ThreadState::Closed)
        return false;
    OpenError_.clear();
    if (!Port_.Open(Path_, Baud_, ByteSize_, Parity_, StopBits_)) {
        OpenError_ = Port_.ErrorString();
        return false;
    }
    // Must come before the worker starts: a leftover stop event would end its loop at once.
    Events_.Reset();
    std::string why;
    if (!StartWorker(why)) {
        OpenError_ = "Serial link cannot start: " + why;
        return false;
    }
    return true;
}

void LComm::Close() {
    StopWorker();
}

void LComm::SignalStop() {
    Events_.Signal(StopEvent);
}

void LComm::CloseHandles() {
    Port_.Purge();
    Port_.Close();
    Events_.Reset();
}

// There is one slot, not a queue: a frame the worker has not yet taken is replaced by the next.
// TxWaiting tells whether the slot is still occupied.
void LComm::Send(const std::uint8_t* data, std::size_t count) {
    // A longer count is no frame of the unit's and would overrun the
    // unit's buffer as it would ours.
    if (!IsRunning() || data == nullptr || count == 0 || count > TxCapacity)
        return;
    {
        std::lock_guard lock(TxMutex_);
        TxBuffer_.assign(data, data + count);
        TxWaiting_ = true;
    }
    if (Log_.Write)
        Log_.Write(data, count);
    Events_.Signal(TxEvent);
}

void LComm::Send(const std::vector<std::uint8_t>& frame) {
    LComm::Send(frame.data(), frame.size());
}

bool LComm::TxWaiting() {
    std::lock_guard lock(TxMutex_);
    return TxWaiting_;
}

void LComm::OnByte(std::uint8_t byte) {
    Owner.Post({WM_LINK_BYTE, byte, 0, Generation(), {}});
}

void LComm::SetTimeout(std::uint32_t ms) {
    ReplyTimeout_ = ms;
}

void LComm::SetMaxRetries(std::uint32_t count) {
    MaxRetries_ = count;
}

void LComm::SetResendCredits(std::uint32_t credits) {
    ResendCredits_ = credits;
}

std::uint32_t LComm::FrameMessage(const std::vector<std::uint8_t>& frame) {
    if (Log_.Read)
        Log_.Read(frame.data(), frame.size());
    return Port_.BaudRate() == 115200 ? WM_LINK_FRAME : WM_LINK_FRAME_ALT;
}

// An index past the end reads as 0, so short frames, or none written yet, need no check by
// callers.
std::int32_t LComm::WrittenByte(std::size_t index) const {
    return index < Written_.size() ? Written_[index] : 0;
}

bool LComm::ReadPort(bool hungUp) {
    std::lock_guard lock(Lock);
    std::uint8_t buffer[256];
    bool any = false;
    for (;;) {
        const auto r = Port_.ReadAvailable(buffer, sizeof buffer);
        any = any || r.Count > 0;
        // Bytes that arrived ahead of a failure are delivered before the status is looked at.
        for (std::size_t i = 0; i < r.Count; ++i)
            OnByte(buffer[i]);
        if (r.Status != SerialPort::IoStatus::Ok)
            return false;
        if (r.Count == 0)
            break;
    }
    // A hang-up that reads as "nothing yet" would wake every poll at once.
    return any || !hungUp;
}

bool LComm::WritePort(const std::vector<std::uint8_t>& frame) {
    std::lock_guard lock(Lock);
    const auto limit = WriteLimit(frame.size(), Baud_);
    auto r = Port_.WriteAll(frame.data(), frame.size(), limit, Events_.PollFd());
    if (r.Status == SerialPort::IoStatus::Interrupted) {
        // True keeps the loop from reporting a port error for a write that was cut short by Close.
        if (Events_.IsSignalled(StopEvent))
            return true;
        // A frame queued behind this one woke the wait: this frame goes out
        // whole first.
        r = Port_.WriteAll(frame.data() + r.Count, frame.size() - r.Count, limit);
    }
    return r.Status == SerialPort::IoStatus::Ok;
}

bool LComm::WriteNewFrame() {
    {
        std::lock_guard lock(TxMutex_);
        Written_ = TxBuffer_;
        TxWaiting_ = false;
    }
    if (Written_.empty())
        return true;
    // Resends go straight to WritePort, so the rule hears of new frames only.
    Rule_.OnWritten(static_cast<std::uint8_t>(WrittenByte(5)));
    return WritePort(Written_);
}

bool LComm::OnTimeout() {
    auto credits = ResendCredits_.load();
    // Takes one credit without going below zero, even if the main thread sets a new count
    // meanwhile. The local value stays as it was before the decrement: 1 stores 0 and still passes
    // true below, while 0 skips the loop and passes false.
    while (credits > 0 && !ResendCredits_.compare_exchange_weak(credits, credits - 1)) {
    }
    switch (Rule_.OnSerialTimeout(MaxRetries_.load(), credits > 0)) {
    case LinkTimeoutRule::Action::None:
        return true;
    case LinkTimeoutRule::Action::Resend:
        return WritePort(Written_);
    case LinkTimeoutRule::Action::Report:
        Notify(LINK_ERROR_NO_REPLY, WrittenByte(3));
        return true;
    }
    return true;
}

bool LComm::Answers(const std::vector<std::uint8_t>& frame) const {
    return !Rule_.Answered() && AnswersRequest(Written_, frame);
}

void LComm::ThreadProc() {
    using Clock = std::chrono::steady_clock;
    // Received bytes do not move the timeout: bytes that never make the
    // reply count as silence.
    auto deadline = Clock::now() + std::chrono::milliseconds(ReplyTimeout_.load());
    // Reads the timeout afresh, so a SetTimeout call counts from the next restart, not for the
    // wait in progress.
    auto restart = [&] { deadline = Clock::now() + std::chrono::milliseconds(ReplyTimeout_.load()); };
    for (;;) {
        const auto now = Clock::now();
        // Rounded up: with 0.4 ms left, rounding down would give a zero wait and a timeout ahead
        // of the deadline.
        const auto wait = deadline > now ? std::chrono::ceil<std::chrono::milliseconds>(deadline - now)
                                         : std::chrono::milliseconds(0);
        const auto woke = Port_.Wait(Events_.PollFd(), wait);
        if (woke.Failed) {
            Notify(LINK_ERROR_WAIT_FAILED, WrittenByte(3));
            break;
        }
        if (woke.TimedOut()) {
            if (!OnTimeout()) {
                Notify(LINK_ERROR_PORT_EVENT, WrittenByte(2));
                break;
            }
            restart();
            continue;
        }
        // Reading comes before taking a new frame, so a reply already received is matched against
        // the request it answers, before Written_ changes.
        if (woke.PortReady && !ReadPort(woke.PortHungUp)) {
            Notify(LINK_ERROR_PORT_EVENT, WrittenByte(2));
            break;
        }
        if (!woke.WakeReadable)
            continue;
        const auto event = Events_.TryTake();
        if (!event)
            continue;
        if (*event == TxEvent) {
            if (!WriteNewFrame()) {
                Notify(LINK_ERROR_PORT_EVENT, WrittenByte(2));
                break;
            }
            restart();
            continue;
        }
        // Only StopEvent gets here.
        break;
    }
    Finish();
}
