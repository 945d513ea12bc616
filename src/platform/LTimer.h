#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// A one-shot wake-up that a clock delivers on the main thread.
class ClockAlarm {
public:
    virtual ~ClockAlarm() = default;
    // Replaces an earlier due time.
    virtual void Set(std::chrono::milliseconds due) = 0;
    virtual void Cancel() = 0;
};

// Where timers take the time from. The system clock wakes them through the
// Qt event loop; tests use FakeTimerClock and move time by hand.
class TimerClock {
public:
    virtual ~TimerClock() = default;
    [[nodiscard]] virtual std::chrono::milliseconds Now() const = 0;
    [[nodiscard]] virtual std::unique_ptr<ClockAlarm> NewAlarm(std::function<void()> fire) = 0;

    static TimerClock& System();
};

// Time stands still until Advance; due alarms fire in time order (ties in
// the order they were set), each at its own due time.
class FakeTimerClock : public TimerClock {
public:
    FakeTimerClock();
    ~FakeTimerClock() override;

    [[nodiscard]] std::chrono::milliseconds Now() const override { return Now_; }
    [[nodiscard]] std::unique_ptr<ClockAlarm> NewAlarm(std::function<void()> fire) override;

    void Advance(std::chrono::milliseconds by);
    [[nodiscard]] std::size_t ArmedCount() const;

private:
    class Alarm;
    friend class Alarm;
    std::chrono::milliseconds Now_{0};
    std::uint64_t NextSequence_ = 0;
    std::vector<Alarm*> Alarms_;
};

// The class library's timer: a periodic timer that runs while it is enabled,
// has a non-zero interval and a handler. Enabling an enabled timer, or setting
// the interval it already has, does not restart it; changing the interval or
// the handler of a running timer does. Main thread only.
class LTimer {
public:
    explicit LTimer(TimerClock& clock = TimerClock::System());
    LTimer(const LTimer&) = delete;
    LTimer& operator=(const LTimer&) = delete;
    ~LTimer();

    void SetEnabled(bool enabled);
    [[nodiscard]] bool Enabled() const { return Enabled_; }
    void SetInterval(std::uint32_t ms);
    [[nodiscard]] std::uint32_t Interval() const { return Interval_; }
    void SetOnTimer(std::function<void()> handler);
    // Disable, then enable: the next tick is one interval from now.
    void Restart();

    [[nodiscard]] bool IsRunning() const { return Enabled_ && Interval_ > 0 && Handler_ != nullptr; }
    // When the next tick is due; meaningful only while running.
    [[nodiscard]] std::chrono::milliseconds DueAt() const { return Due_; }

private:
    void Update();
    void Fire();

    TimerClock& Clock_;
    std::unique_ptr<ClockAlarm> Alarm_;
    std::function<void()> Handler_;
    bool Enabled_ = false;
    std::uint32_t Interval_ = 1000;
    std::chrono::milliseconds Due_{0};
};
