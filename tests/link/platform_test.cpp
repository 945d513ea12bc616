/*
 * Checks the pieces the links stand on: the event set a worker sleeps on, its choice between
 * spinning and sleeping, the timers, and the bridge that carries messages from a worker to the
 * main thread. Timer tests mostly advance a fake clock, so their tick times are exact. Bridge
 * tests run a real worker thread, and the main thread must pump its loop for messages to be
 * handled. A message carries a generation number, and releasing that generation frees a blocked
 * sender and discards what arrives later.
 */
#include "LinkTestSupport.h"
#include "link/LinkWire.h"
#include "platform/EventSet.h"
#include "platform/LTimer.h"
#include "platform/WindowBridge.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Signals are given in the order 2, 1, 1, 0 and come back as 0, 1, 2: the index decides, not the
// time of signalling. Taking an event clears it, so the fourth wait finds nothing although index 1
// was signalled twice.
TEST(EventSet, LowestSignalledIndexWinsAndResets) {
    EventSet events(3);
    events.Signal(2);
    events.Signal(1);
    events.Signal(1); // one wake, not two
    events.Signal(0);
    EXPECT_EQ(events.WaitAny(0ms), 0u);
    EXPECT_EQ(events.WaitAny(0ms), 1u);
    EXPECT_EQ(events.WaitAny(0ms), 2u);
    EXPECT_EQ(events.WaitAny(1ms), std::nullopt);
    events.Signal(1);
    // Drops the signal that is still pending, so an old wake cannot reach a later run.
    events.Reset();
    EXPECT_FALSE(events.TryTake());
}

TEST(EventSet, SignalFromAnotherThreadEndsTheWait) {
    EventSet events(3);
    std::thread signaller([&] {
        std::this_thread::sleep_for(10ms);
        events.Signal(2);
    });
    // The ten seconds are only an upper limit; the signal should end the wait after about 10 ms.
    EXPECT_EQ(events.WaitAny(10s), 2u);
    signaller.join();
}

// The worker's side of a wire without a thread: the test plays the worker.
class WireProbe : public LinkWire {
public:
    explicit WireProbe(WindowBridge& owner) : LinkWire(owner, 800, 2, 3, false, 1) {}
    // Plays both sides in turn: the main thread's hand-over of a frame, then the worker's taking
    // of it. The spin decision depends on when the frame is taken.
    void Take(const Bytes& frame) {
        Handover(frame.data(), frame.size());
        TakeNewFrame();
    }
    using LinkWire::BackToBack;
    using LinkWire::MarkAnswered;
    using LinkWire::SpinWait;

private:
    // The overrides are empty because no thread or handle exists here; the test makes the worker's
    // calls itself.
    void ThreadProc() override {}
    void SignalStop() override {}
    void CloseHandles() override {}
};

// Back-to-back exchanges keep the worker watching between them; a frame
// that comes long after the last reply (an idle poll) lets it sleep at once.
TEST(LinkWire, WaitsSpinOnlyWhileExchangesFollowEachOther) {
    (void)TestApp();
    WindowBridge bridge([](const LinkMessage&) {});
    WireProbe wire(bridge);
    const Bytes frame{0x10, 0x02, 0x00, 0x01, 0x01, 0x40, 0x10, 0x03, 0x53};
    EXPECT_EQ(wire.SpinWait(), 0us) << "before any exchange";
    wire.Take(frame);
    EXPECT_EQ(wire.SpinWait(), 0us) << "the first frame of a run";
    wire.MarkAnswered();
    // Has to follow MarkAnswered without delay, since the time between reply and next frame is
    // what turns spinning on.
    wire.Take(frame);
    EXPECT_EQ(wire.SpinWait(), EventSet::SpinWait) << "taken right after the reply";
    wire.MarkAnswered();
    // Read after MarkAnswered, so waiting three times the limit from here is sure to exceed it,
    // measured from the reply itself.
    const auto answered = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - answered < 3 * WireProbe::BackToBack)
        std::this_thread::yield();
    wire.Take(frame);
    EXPECT_EQ(wire.SpinWait(), 0us) << "taken long after the reply";
}

TEST(LTimer, ClassLibraryRules) {
    FakeTimerClock clock;
    int ticks = 0;
    LTimer t(clock);
    t.SetInterval(100);
    t.SetOnTimer([&] { ++ticks; });
    EXPECT_FALSE(t.IsRunning()); // created disabled

    t.SetEnabled(true);
    clock.Advance(60ms);
    t.SetEnabled(true); // already enabled: not restarted
    t.SetInterval(100); // the same interval: not restarted
    // The clock reaches 100. Had either call at 60 restarted the timer, the first tick would not
    // come before 160.
    clock.Advance(40ms);
    EXPECT_EQ(ticks, 1);

    clock.Advance(250ms); // periodic: 200, 300
    EXPECT_EQ(ticks, 3);

    clock.Advance(30ms);  // 380
    t.SetInterval(200);   // a new interval restarts from now: due at 580
    clock.Advance(150ms); // 530: the old schedule would have fired at 400 and 500
    EXPECT_EQ(ticks, 3);
    clock.Advance(50ms);
    EXPECT_EQ(ticks, 4);

    // The clock stands at 580, so the next tick is due at 780: nothing at 779, one tick a
    // millisecond later.
    t.Restart();
    clock.Advance(199ms);
    EXPECT_EQ(ticks, 4);
    clock.Advance(1ms);
    EXPECT_EQ(ticks, 5);

    t.SetEnabled(false);
    clock.Advance(1000ms);
    EXPECT_EQ(ticks, 5);

    // With a zero interval the timer does not run even when enabled, instead of firing without
    // pause.
    t.SetInterval(0);
    t.SetEnabled(true);
    EXPECT_FALSE(t.IsRunning());
    clock.Advance(1000ms);
    EXPECT_EQ(ticks, 5);
}

TEST(LTimer, OneShotByDisablingAndDeletingInTheHandler) {
    FakeTimerClock clock;
    int oneShot = 0;
    LTimer t(clock);
    t.SetInterval(300);
    t.SetOnTimer([&] {
        ++oneShot;
        // Disabling inside the handler must also cancel the next period; left enabled, the timer
        // would fire six times in 2000 ms.
        t.SetEnabled(false);
    });
    t.SetEnabled(true);
    clock.Advance(2000ms);
    EXPECT_EQ(oneShot, 1);

    auto* owned = new LTimer(clock);
    owned->SetInterval(10);
    // Deletes the timer, and with it the stored handler, while that handler runs. The timer and
    // the clock must therefore not use the object once the call returns.
    owned->SetOnTimer([&] { delete owned; });
    owned->SetEnabled(true);
    clock.Advance(100ms); // fires once, deletes itself, nothing touches it after
    EXPECT_EQ(clock.ArmedCount(), 0u);
}

TEST(LTimer, DueTimersFireInTimeOrder) {
    FakeTimerClock clock;
    std::vector<int> order;
    LTimer a(clock), b(clock);
    a.SetInterval(30);
    a.SetOnTimer([&] { order.push_back(1); });
    b.SetInterval(20);
    b.SetOnTimer([&] { order.push_back(2); });
    a.SetEnabled(true);
    b.SetEnabled(true);
    // At 60 both timers are due and a goes first, which gives 2, 1, 2, 1, 2.
    clock.Advance(60ms); // b 20, a 30, b 40, a 60, b 60
    EXPECT_EQ(order, (std::vector<int>{2, 1, 2, 1, 2}));
}

TEST(LTimer, SystemClockRunsOnTheEventLoop) {
    (void)TestApp(TestAppKind::Core, "test_link");
    int ticks = 0;
    LTimer t;
    t.SetInterval(5);
    t.SetOnTimer([&] { ++ticks; });
    t.SetEnabled(true);
    // Real time is used here, so the test waits for at least two ticks and not for an exact
    // number.
    EXPECT_TRUE(WaitFor([&] { return ticks >= 2; }));
}

TEST(WindowBridge, PostedInOrderSentWaitsForTheHandler) {
    OwnerWindow owner;
    const auto gen = owner.Bridge.OpenGeneration();
    std::atomic<bool> sendReturned{false};
    bool handlerSawSenderWaiting = false;
    owner.OnMessage = [&](const LinkMessage& m) {
        if (m.Msg == WM_LINK_FRAME)
            handlerSawSenderWaiting = !sendReturned.load();
    };
    std::thread worker([&] {
        owner.Bridge.Post({WM_LINK_ERROR, 0, 1, gen, {}});
        const bool delivered = owner.Bridge.Send({WM_LINK_FRAME, 0, 7, gen, {0x10, 0x02}});
        sendReturned = delivered;
        owner.Bridge.Post({WM_LINK_ERROR, 0, 2, gen, {}});
    });
    // The loop must run before the join: the worker is blocked in Send until the main thread
    // handles its message, and joining first would hang.
    ASSERT_TRUE(WaitFor([&] { return owner.Messages.size() == 3; }));
    worker.join();
    EXPECT_TRUE(sendReturned);
    EXPECT_TRUE(handlerSawSenderWaiting);
    EXPECT_EQ(owner.Messages[0].LParam, 1);
    EXPECT_EQ(owner.Messages[1].Data, (Bytes{0x10, 0x02}));
    EXPECT_EQ(owner.Messages[2].LParam, 2);
}

TEST(WindowBridge, ReleaseLetsTheSenderGoAndDropsLateMessages) {
    OwnerWindow owner;
    const auto gen = owner.Bridge.OpenGeneration();
    std::atomic<int> result{-1};
    std::thread worker([&] {
        result = owner.Bridge.Send({WM_LINK_FRAME, 0, 0, gen, {}}) ? 1 : 0;
        owner.Bridge.Post({WM_LINK_ERROR, 0, 0, gen, {}});
    });
    // The main thread does not run its loop: the sender would wait for ever.
    while (owner.Bridge.PendingCount() == 0)
        std::this_thread::yield();
    // Makes the blocked Send return false, so the worker can be joined without the loop running.
    // Its Post afterwards belongs to a released generation and is dropped.
    owner.Bridge.ReleaseGeneration(gen);
    worker.join();
    EXPECT_EQ(result, 0);
    // A final message gets through although its generation has been released, which an ordinary
    // Post does not.
    owner.Bridge.PostFinal({WM_LINK_ERROR, 5, 0, gen, {}});
    PumpFor(20ms);
    ASSERT_EQ(owner.Messages.size(), 1u); // only the final word
    EXPECT_EQ(owner.Messages[0].WParam, 5);

    const auto next = owner.Bridge.OpenGeneration();
    EXPECT_NE(next, gen);
    EXPECT_FALSE(owner.Bridge.IsLive(gen));
    EXPECT_TRUE(owner.Bridge.IsLive(next));
}

TEST(WindowBridge, NestedLoopInTheHandlerServesLaterMessages) {
    OwnerWindow owner;
    const auto gen = owner.Bridge.OpenGeneration();
    std::vector<std::int64_t> seen;
    std::atomic<bool> inHandler{false};
    bool servedInside = false;
    owner.OnMessage = [&](const LinkMessage& m) {
        // Recorded before the nested loop starts, because that loop waits for the second entry.
        seen.push_back(m.LParam);
        if (m.LParam == 1) { // a modal window inside the handler
            inHandler = true;
            servedInside = WaitFor([&] { return seen.size() == 2; });
        }
    };
    std::thread worker([&] {
        owner.Bridge.Post({WM_LINK_ERROR, 0, 1, gen, {}});
        // Holds the second message back until the first handler is running, so only the nested
        // loop can serve it and let Send return.
        while (!inHandler)
            std::this_thread::yield();
        EXPECT_TRUE(owner.Bridge.Send({WM_LINK_FRAME, 0, 2, gen, {}}));
    });
    ASSERT_TRUE(WaitFor([&] { return seen.size() == 2; }));
    worker.join();
    EXPECT_TRUE(servedInside);
    EXPECT_EQ(seen, (std::vector<std::int64_t>{1, 2}));
}

} // namespace
