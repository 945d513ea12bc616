/*
 * Periodic timers are built from one-shot alarms that a clock supplies. LTimer computes an
 * absolute due time, arms its alarm with it, and arms it again at each firing before calling the
 * handler. The system clock hands the wait to a QTimer, while the fake clock keeps a list of its
 * alarms and fires them from Advance. Timers keep a reference to their clock, so the clock must
 * outlive them.
 */
#include "platform/LTimer.h"

#include <QTimer>

#include <algorithm>

namespace {

class QtAlarm : public ClockAlarm {
public:
    explicit QtAlarm(std::function<void()> fire) {
        Timer_.setSingleShot(true);
        Timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&Timer_, &QTimer::timeout, [fire = std::move(fire)] { fire(); });
    }
    void Set(std::chrono::milliseconds due) override {
        const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        // QTimer takes a delay, so the absolute time is converted here. A due time already past
        // gives 0 and fires at the next turn of the event loop.
        Timer_.start(std::max<std::chrono::milliseconds>(due - now, std::chrono::milliseconds(0)));
    }
    void Cancel() override { Timer_.stop(); }

private:
    QTimer Timer_;
};

class SystemClock : public TimerClock {
public:
    std::chrono::milliseconds Now() const override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    }
    std::unique_ptr<ClockAlarm> NewAlarm(std::function<void()> fire) override {
        return std::make_unique<QtAlarm>(std::move(fire));
    }
};

} // namespace

TimerClock& TimerClock::System() {
    static SystemClock clock;
    return clock;
}

class FakeTimerClock::Alarm : public ClockAlarm {
public:
    Alarm(FakeTimerClock& clock, std::function<void()> fire) : Clock_(&clock), Fire_(std::move(fire)) {
        Clock_->Alarms_.push_back(this);
    }
    ~Alarm() override {
        // The clock may be destroyed first; its destructor clears this pointer in the alarms still
        // registered.
        if (Clock_)
            std::erase(Clock_->Alarms_, this);
    }
    void Set(std::chrono::milliseconds due) override {
        Armed_ = true;
        Due_ = due;
        // Arming again takes a new number, so among alarms due at the same time a re-armed one
        // moves behind those set earlier.
        if (Clock_)
            Sequence_ = Clock_->NextSequence_++;
    }
    void Cancel() override { Armed_ = false; }

    FakeTimerClock* Clock_;
    std::function<void()> Fire_;
    bool Armed_ = false;
    std::chrono::milliseconds Due_{0};
    std::uint64_t Sequence_ = 0;
};

FakeTimerClock::FakeTimerClock() = default;

FakeTimerClock::~FakeTimerClock() {
    for (auto* alarm : Alarms_)
        alarm->Clock_ = nullptr;
}

std::unique_ptr<ClockAlarm> FakeTimerClock::NewAlarm(std::function<void()> fire) {
    return std::make_unique<Alarm>(*this, std::move(fire));
}

// The earliest alarm is searched for afresh after each firing, since a handler may arm, cancel,
// create or destroy alarms. A 1000 ms timer enabled at 0 and advanced by 2500 fires at 1000,
// re-arms for 2000, fires again, and is left due at 3000 with the time at 2500.
void FakeTimerClock::Advance(std::chrono::milliseconds by) {
    const auto target = Now_ + by;
    for (;;) {
        Alarm* next = nullptr;
        for (auto* alarm : Alarms_) {
            if (!alarm->Armed_ || alarm->Due_ > target)
                continue;
            if (!next || alarm->Due_ < next->Due_ ||
                (alarm->Due_ == next->Due_ && alarm->Sequence_ < next->Sequence_))
                next = alarm;
        }
        if (!next)
            break;
        // An alarm set for a time already past must not turn the clock back.
        Now_ = std::max(Now_, next->Due_);
        // Disarmed before the call, so that an arming done by the callback stays in force. The
        // callback is copied because it may destroy the alarm that holds it.
        next->Armed_ = false;
        auto fire = next->Fire_;
        fire();
    }
    Now_ = target;
}

std::size_t FakeTimerClock::ArmedCount() const {
    return static_cast<std::size_t>(
        std::count_if(Alarms_.begin(), Alarms_.end(), [](auto* a) { return a->Armed_; }));
}

LTimer::LTimer(TimerClock& clock) : Clock_(clock), Alarm_(clock.NewAlarm([this] { Fire(); })) {}

LTimer::~LTimer() {
    Alarm_->Cancel();
}

void LTimer::SetEnabled(bool enabled) {
    if (enabled == Enabled_)
        return;
    Enabled_ = enabled;
    Update();
}

void LTimer::SetInterval(std::uint32_t ms) {
    if (ms == Interval_)
        return;
    Interval_ = ms;
    Update();
}

void LTimer::SetOnTimer(std::function<void()> handler) {
    // An empty handler stops the timer, as IsRunning then fails in Update.
    Handler_ = std::move(handler);
    Update();
}

void LTimer::Restart() {
    // Without disabling first, SetEnabled would return early on a running timer and keep its old
    // due time.
    SetEnabled(false);
    SetEnabled(true);
}

void LTimer::Update() {
    // Cancelling comes first, so a timer that no longer meets the running conditions has no alarm
    // left. One that does gets a full interval from now, whatever part of the old one had passed.
    Alarm_->Cancel();
    if (!IsRunning())
        return;
    Due_ = Clock_.Now() + std::chrono::milliseconds(Interval_);
    Alarm_->Set(Due_);
}

void LTimer::Fire() {
    if (!IsRunning())
        return;
    // Periodic: the next tick counts from this one. The handler runs last,
    // since it may disable, restart or delete this timer.
    Due_ = Clock_.Now() + std::chrono::milliseconds(Interval_);
    Alarm_->Set(Due_);
    // A copy is called, since the handler may replace Handler_ or destroy this object while it
    // runs.
    auto handler = Handler_;
    handler();
}
