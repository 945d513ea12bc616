/*
 * Drives the USB link, and in one test the network link, against a wire that records writes, a
 * clock moved by hand and a window that collects messages. A pushed frame goes to the worker,
 * which writes it and holds later ones in a queue until the reply arrives through OnReceive.
 * Received frames and lost-reply reports reach the window only while the main thread runs its
 * loop, so tests pump with WaitFor or PumpFor before they look at messages. The clock moves
 * heartbeats alone; reply timeouts pass in real time. One further test checks the round-trip
 * arithmetic by itself.
 */
#include "LinkTestSupport.h"
#include "link/LNetProc.h"
#include "link/LUsbProc.h"
#include "protocol/ReplyMatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace std::chrono_literals;

namespace {

// The channel is the first payload byte, and it decides whether a waiting gain frame is replaced:
// a second one for channel 1 takes the place of the first, while one for channel 0 stays beside
// it.
Bytes Gain(std::uint8_t channel, std::uint8_t value) {
    return UnitCommand(52, {channel, value, 0});
}

class LinkTest : public ::testing::Test {
protected:
    OwnerWindow Owner;
    WireRecorder Wire;
    // Moves only when a test advances it, so heartbeat ticks fall at exact times; SetTimeout
    // values are not measured by it.
    FakeTimerClock Clock;
    // Held by pointer so that a test can destroy the link while its worker is still running.
    std::unique_ptr<LUsbProc> Link;

    // Leaves the link closed, so each test can set timeouts or a counter before it calls Open. The
    // reply hook is installed here but stays idle until Answering is set.
    void SetUp() override {
        Link = std::make_unique<LUsbProc>(
            Owner.Bridge, [this](const std::uint8_t* d, std::size_t n) { Wire.Write(d, n); }, Clock);
        // The unit answers every frame it is given, on the wire's thread.
        Wire.OnWrite = [this](const Bytes& f) {
            // Byte 5 is the command code, after two start bytes, two address bytes and the length.
            // A negative result means there is no separate reply code to use, and the reply then
            // repeats the request's own code.
            const int code = ExpectedReplyTo(f[5], {}).Code;
            // Nine bytes are a whole frame without payload. The call comes from inside the link's
            // own write, so OnReceive has to cope with a reply that arrives before that write has
            // returned.
            Link->OnReceive(UnitReply(code >= 0 ? std::uint8_t(code) : f[5]).data(), 9);
        };
    }
    // The worker writes through a lambda that uses this fixture, so the link has to be gone before
    // the members it reaches.
    void TearDown() override { Link.reset(); }

    // Until this is called, written frames get no reply, which lets a test hold the link in its
    // waiting state for as long as it needs.
    void AnswerEveryFrame() { Wire.Answering = true; }
    std::vector<LinkMessage> Frames() const { return Owner.Of(WM_LINK_FRAME); }
    std::vector<LinkMessage> Errors() const { return Owner.Of(WM_LINK_ERROR); }
};

TEST_F(LinkTest, OpenTwiceAndCloseTwice) {
    ASSERT_TRUE(Link->Open());
    const auto generation = Link->Generation();
    // A refused second Open must leave the running worker and its generation alone; a new
    // generation would make messages already under way count as stale.
    EXPECT_FALSE(Link->Open());
    EXPECT_TRUE(Link->IsRunning());
    EXPECT_EQ(Link->Generation(), generation);
    Link->Close();
    EXPECT_FALSE(Link->IsRunning());
    EXPECT_EQ(Link->HeartbeatTimer(), nullptr);
    Link->Close(); // a stopped worker: no wait, no message
    // Messages arrive only through the loop, so without this pump the empty list below would prove
    // nothing.
    PumpFor(10ms);
    EXPECT_TRUE(Owner.Messages.empty());
}

TEST_F(LinkTest, NothingIsSentWhileClosedOrForAnEmptyFrame) {
    // A closed link drops the frame instead of keeping it for the next Open, so neither the last
    // queued code nor the busy state changes.
    Link->PushFrame(Gain(0, 1), false);
    EXPECT_EQ(Link->LastQueuedCode(), 0);
    EXPECT_FALSE(Link->Busy());
    ASSERT_TRUE(Link->Open());
    Link->PushFrame({}, false);
    Link->Send(Bytes{});
    EXPECT_FALSE(Link->Busy());
    // The worker writes on its own thread, so the check has to give it real time in which a wrong
    // write could show up.
    EXPECT_FALSE(Wire.WaitForCount(1, 30ms));
}

TEST_F(LinkTest, QueueWhileAwaitingAReplyThenSendInTurn) {
    ASSERT_TRUE(Link->Open());
    Link->PushFrame(Gain(0, 1), false);
    ASSERT_TRUE(Wire.WaitForCount(1));
    // The first frame has left the queue for the wire, while the last queued code still remembers
    // it. Since no reply comes, the pushes that follow have to wait.
    EXPECT_TRUE(Link->QueuedFrames().empty());
    EXPECT_EQ(Link->LastQueuedCode(), 52);

    Link->PushFrame(Gain(0, 2), false);
    Link->PushFrame(Gain(1, 5), false);
    Link->PushFrame(Gain(1, 6), false); // replaces the channel-1 frame
    Link->PushFrame(UnitCommand(53, {13, 1}), true);
    // Four pushes leave three frames. Gain(0, 2) cannot replace Gain(0, 1), which is already on
    // the wire, and Gain(1, 6) takes the place of Gain(1, 5).
    EXPECT_EQ(Link->QueuedFrames(), (std::vector<Bytes>{Gain(0, 2), Gain(1, 6), UnitCommand(53, {13, 1})}));

    // Answering goes on before the first reply is fed in; otherwise the next frame could be
    // written with nobody to answer it. One reply by hand and three from the hook make the four
    // frames awaited below.
    AnswerEveryFrame();
    Link->OnReceive(UnitReply(52).data(), 9);
    ASSERT_TRUE(WaitFor([&] { return Frames().size() == 4; }));
    EXPECT_EQ(Wire.Frames(), (std::vector<Bytes>{Gain(0, 1), Gain(0, 2), Gain(1, 6), UnitCommand(53, {13, 1})}));
    // The link is still busy while a frame is being delivered, so seeing the last message does not
    // yet mean it is idle.
    ASSERT_TRUE(WaitFor([&] { return !Link->Busy(); }));
    EXPECT_EQ(Frames()[0].Data, UnitReply(52));
    EXPECT_EQ(Frames()[0].Generation, Link->Generation());
    EXPECT_TRUE(Errors().empty());
}

// Only the first frame in the chunk answers Gain(0, 1). If the unasked one also counted as an
// answer, it could end the wait of a frame just taken from the queue. The four messages are reply
// 52, the unasked 65 and the replies to the two queued frames.
TEST_F(LinkTest, ADoubleReplyDoesNotLoseTheNextFrame) {
    ASSERT_TRUE(Link->Open());
    Link->PushFrame(Gain(0, 1), false);
    ASSERT_TRUE(Wire.WaitForCount(1));
    Link->PushFrame(Gain(0, 2), false);
    Link->PushFrame(UnitCommand(53, {13, 1}), true);
    AnswerEveryFrame();
    // The reply and a frame the unit sends by itself, in one chunk.
    Bytes chunk = UnitReply(52);
    const Bytes own = UnitReply(65, {0});
    chunk.insert(chunk.end(), own.begin(), own.end());
    Link->OnReceive(chunk.data(), chunk.size());
    ASSERT_TRUE(WaitFor([&] { return Frames().size() == 4 && !Link->Busy(); }));
    EXPECT_EQ(Wire.Frames(), (std::vector<Bytes>{Gain(0, 1), Gain(0, 2), UnitCommand(53, {13, 1})}));
}

TEST_F(LinkTest, FramesSentByTheHandlerQueueBehindTheDeliveredOne) {
    AnswerEveryFrame();
    Owner.OnMessage = [&](const LinkMessage& m) {
        // Reacts to the first reply alone; pushing again on the reply to 82 would keep the
        // exchange going without end.
        if (m.Msg == WM_LINK_FRAME && m.Data[5] == 16) {
            // The link stays busy until the handler returns, so a frame pushed here is queued and
            // cannot overtake the delivery in progress.
            EXPECT_TRUE(Link->Busy());
            Link->PushFrame(UnitCommand(82), true);
            EXPECT_EQ(Link->QueuedFrames().size(), 1u);
        }
    };
    ASSERT_TRUE(Link->Open());
    Link->PushFrame(UnitCommand(16), true);
    ASSERT_TRUE(WaitFor([&] { return Frames().size() == 2; }));
    EXPECT_EQ(Frames()[1].Data, UnitReply(82));
}

TEST_F(LinkTest, BytesHandedOverDuringADeliveryAreNotLost) {
    const Bytes a = UnitReply(20, {1});
    const Bytes b = UnitReply(41, {0, 'A', 'B', 'C', 0, 0, 0, 0});
    const Bytes c = UnitReply(44, {0, 0, 0, 0, 0, 0});
    // The first chunk holds all of a and four bytes of b, which cuts b just before its length
    // byte. The parser has to keep those four bytes while a is delivered and join the rest to
    // them, not put the new bytes in front or start afresh.
    Bytes first = a;
    first.insert(first.end(), b.begin(), b.begin() + 4);
    Bytes rest(b.begin() + 4, b.end());
    rest.insert(rest.end(), c.begin(), c.end());
    bool handedOver = false;
    Owner.OnMessage = [&](const LinkMessage& m) {
        // The worker is still inside the first chunk.
        if (m.Msg == WM_LINK_FRAME && !handedOver) {
            // Set before the hand-over so that the deliveries of b and c do not feed the same
            // bytes in again.
            handedOver = true;
            Link->OnReceive(rest.data(), rest.size());
        }
    };
    ASSERT_TRUE(Link->Open());
    Link->OnReceive(first.data(), first.size());
    ASSERT_TRUE(WaitFor([&] { return Frames().size() == 3; }));
    EXPECT_EQ(Frames()[0].Data, a);
    EXPECT_EQ(Frames()[1].Data, b);
    EXPECT_EQ(Frames()[2].Data, c);
}

TEST_F(LinkTest, AnsweredFrameIsNotWrittenAgainNorReported) {
    AnswerEveryFrame();
    Link->SetTimeout(5);
    ASSERT_TRUE(Link->Open());
    Link->PushFrame(UnitCommand(33, {1}), true); // a store: must not run twice
    ASSERT_TRUE(WaitFor([&] { return Frames().size() == 1; }));
    PumpFor(150ms); // thirty quiet timeouts
    EXPECT_EQ(Wire.Count(), 1u);
    EXPECT_TRUE(Errors().empty());
}

// Only a frame from the unit's address that the frame on the wire can have
// answers it; anything else reaches the window but leaves the frame waiting:
// it is written again and, unanswered, reported lost.
TEST_F(LinkTest, WhatIsNoAnswerLeavesTheFrameWaiting) {
    // Each row pairs a request with a well-formed frame that must not end its wait. In the last
    // two rows the index in the payload gives the mismatch: 5 was asked for and 4 came, or 7 was
    // asked for and 6 came.
    struct Case {
        const char* what;
        Bytes request;
        Bytes received;
    } cases[] = {
        {"foreign address", UnitCommand(38, {1}),
         [] {
             Bytes f = UnitReply(1);
             f[2] = 2;
             f.back() ^= 1 ^ 2;
             return f;
         }()},
        {"sent unasked", UnitCommand(33, {1}), UnitReply(65, {3})},
        {"another request's reply", UnitCommand(34), UnitReply(44, {0, 0, 0, 0, 0, 0})},
        {"late answer to another block", UnitCommand(39, {5}), UnitReply(36, Bytes(51, 4))},
        {"late answer to another name", UnitCommand(41, {7}),
         UnitReply(41, {6, 'a', 'b', 'c', 'd', 'e', 'f', 'g'})},
    };
    // Every row builds its own window, wire and link, so the counts start from zero. The link is
    // declared last and therefore destroyed first, while the objects it uses still exist.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OwnerWindow owner;
        WireRecorder wire;
        LUsbProc link(
            owner.Bridge, [&wire](const std::uint8_t* d, std::size_t n) { wire.Write(d, n); }, Clock);
        // Room for the received frame to reach the worker before the frame
        // on the wire is given up, also on a loaded machine.
        link.SetTimeout(100);
        // One write and two repeats, each given 100 ms, put the lost-reply report about 300 ms
        // after the push.
        link.SetMaxRetries(2);
        ASSERT_TRUE(link.Open());
        link.PushFrame(c.request, true);
        ASSERT_TRUE(WaitFor([&] { return wire.Count() >= 1; }));
        link.OnReceive(c.received.data(), c.received.size());
        ASSERT_TRUE(WaitFor([&] { return !owner.Of(WM_LINK_ERROR).empty(); }));
        EXPECT_EQ(owner.Of(WM_LINK_FRAME).size(), 1u); // the window still sees it
        EXPECT_EQ(wire.Count(), 3u);                   // written, then twice again
        // Reporting the loss does not free the link: the frame still counts as outstanding.
        EXPECT_TRUE(link.Busy());
        link.Close();
    }
}

// Bytes that never make a frame, arriving faster than the reply timeout, do
// not hold the timeout off.
TEST_F(LinkTest, NoiseIsSilence) {
    // Noise every 2 ms means about ten chunks within each timeout, so a wait that restarted on any
    // received byte would not run out.
    Link->SetTimeout(20);
    Link->SetMaxRetries(2);
    ASSERT_TRUE(Link->Open());
    Link->PushFrame(UnitCommand(64), false);
    std::atomic<bool> stop{false};
    std::thread noise([&] {
        // Contains the start pair 0x10 0x02 but no end pair 0x10 0x03, even where two copies meet,
        // so the parser can begin a frame but not complete one.
        const Bytes junk{0x55, 0x10, 0x02, 0x01, 0x00, 0x00, 0xAA};
        while (!stop) {
            Link->OnReceive(junk.data(), junk.size());
            std::this_thread::sleep_for(2ms);
        }
    });
    // The result is kept and asserted only after the join: a failed ASSERT returns at once, and
    // destroying a thread that is still joinable terminates the program.
    const bool reported = WaitFor([&] { return !Errors().empty(); });
    stop = true;
    noise.join();
    ASSERT_TRUE(reported);
    EXPECT_EQ(Errors()[0].WParam, LINK_ERROR_NO_REPLY);
    EXPECT_EQ(Wire.Count(), 3u);
    EXPECT_TRUE(Frames().empty());
}

TEST_F(LinkTest, LostReplyIsReportedWithItsDestination) {
    Link->SetTimeout(5);
    Link->SetMaxRetries(1);
    ASSERT_TRUE(Link->Open());
    Link->PushFrame(Gain(0, 1), false);
    ASSERT_TRUE(WaitFor([&] { return !Errors().empty(); }));
    EXPECT_EQ(Errors()[0].WParam, LINK_ERROR_NO_REPLY);
    // The report carries the address the lost frame was sent to, here 1.
    EXPECT_EQ(Errors()[0].LParam, 1);
    EXPECT_EQ(Wire.Count(), 2u); // written, written again, then given up
    EXPECT_TRUE(Link->Busy());   // stays busy: later frames wait in the queue
    Link->PushFrame(Gain(0, 2), false);
    EXPECT_EQ(Link->QueuedFrames().size(), 1u);
}

TEST_F(LinkTest, CloseWhileTheWorkerWaitsOnTheMainThread) {
    ASSERT_TRUE(Link->Open());
    Link->OnReceive(UnitReply(16).data(), 9);
    // The main thread runs no loop, so the worker waits in the hand-over.
    while (Owner.Bridge.PendingCount() == 0)
        std::this_thread::yield();
    // The worker is waiting for the main thread, and this call keeps the main thread from running
    // its loop. Close must release the waiting delivery before it waits for the worker, or the two
    // would block each other.
    Link->Close();
    EXPECT_FALSE(Link->IsRunning());
    PumpFor(20ms);
    EXPECT_TRUE(Owner.Messages.empty()); // no late frame, no code 5
}

TEST_F(LinkTest, CloseFromInsideTheFrameHandler) {
    // A timer that fires in a modal loop inside the handler closes the link.
    Owner.OnMessage = [&](const LinkMessage& m) {
        if (m.Msg == WM_LINK_FRAME)
            Link->Close();
    };
    ASSERT_TRUE(Link->Open());
    Link->OnReceive(UnitReply(16).data(), 9);
    ASSERT_TRUE(WaitFor([&] { return !Link->IsRunning(); }));
    PumpFor(20ms);
    EXPECT_EQ(Frames().size(), 1u);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(LinkTest, DestroyingARunningLinkStopsItsWorker) {
    ASSERT_TRUE(Link->Open());
    Link->OnReceive(UnitReply(16).data(), 9);
    while (Owner.Bridge.PendingCount() == 0)
        std::this_thread::yield();
    // The destructor meets the same blocked worker as an explicit Close does, and must likewise
    // release it and drop the undelivered frame.
    Link.reset();
    PumpFor(10ms);
    EXPECT_TRUE(Owner.Messages.empty());
}

TEST_F(LinkTest, HeartbeatRules) {
    AnswerEveryFrame();
    ASSERT_TRUE(Link->Open());
    EXPECT_TRUE(Link->HeartbeatPause()); // until the connection logic lifts it
    Clock.Advance(5000ms);
    EXPECT_FALSE(Wire.WaitForCount(1, 20ms));

    // The timer ran on from Open (ticks at 2000, 4000); the next is at 6000.
    Link->SetHeartbeatPause(false);
    // Set to something other than 5000 so that the check below can tell that sending the heartbeat
    // changed the reply timeout.
    Link->SetTimeout(1000);
    Clock.Advance(999ms);
    EXPECT_FALSE(Wire.WaitForCount(1, 20ms));
    Clock.Advance(1ms);
    ASSERT_TRUE(Wire.WaitForCount(1));
    EXPECT_EQ(Wire.Frames()[0], (Bytes{0x10, 0x02, 0x00, 0x01, 0x01, 0x12, 0x10, 0x03, 0x13}));
    EXPECT_EQ(Link->ReplyTimeout(), 5000u);
    ASSERT_TRUE(WaitFor([&] { return Frames().size() == 1 && !Link->Busy(); }));

    // A frame handed to the link puts the next heartbeat an interval after it.
    Clock.Advance(1500ms);
    // Pushed at 7500, this moves the next heartbeat from 8000 to 9500. The clock then stops at
    // 9499 with two writes, the heartbeat and this frame, and the last millisecond brings the
    // third.
    Link->PushFrame(Gain(0, 1), false);
    ASSERT_TRUE(WaitFor([&] { return Frames().size() == 2 && !Link->Busy(); }));
    Clock.Advance(1999ms);
    EXPECT_EQ(Wire.Count(), 2u);
    Clock.Advance(1ms);
    ASSERT_TRUE(Wire.WaitForCount(3));

    // No heartbeat while a frame awaits its reply.
    Wire.Answering = false;
    ASSERT_TRUE(WaitFor([&] { return Frames().size() == 3 && !Link->Busy(); }));
    Link->PushFrame(Gain(0, 2), false);
    ASSERT_TRUE(Wire.WaitForCount(4));
    // Three intervals pass while Gain(0, 2) is unanswered, and none of them may put a heartbeat on
    // the wire.
    Clock.Advance(6000ms);
    EXPECT_FALSE(Wire.WaitForCount(5, 20ms));
}

TEST(LNetProc, HeartbeatGoesToTheDeviceAddressGivenAtCreation) {
    OwnerWindow owner;
    WireRecorder wire;
    FakeTimerClock clock;
    LNetProc link(
        owner.Bridge, [&](const std::uint8_t* d, std::size_t n) { wire.Write(d, n); }, 7, clock);
    ASSERT_TRUE(link.Open());
    link.SetHeartbeatPause(false);
    clock.Advance(2000ms);
    ASSERT_TRUE(wire.WaitForCount(1));
    EXPECT_EQ(wire.Frames()[0], LNetProc::HeartbeatFrame(7));
    // The fourth byte of a frame is its destination, so the address passed to the constructor must
    // show up there.
    EXPECT_EQ(wire.Frames()[0][3], 7);
}

TEST(RoundTrip, TruncatedAndHeldTo32Bits) {
    // The arguments are start count, end count and counts per second. Here 1,999,999 counts at
    // 1,000,000,000 per second are 1.999999 ms, cut to 1 and not rounded to 2.
    EXPECT_EQ(RoundTripMs(0, 1'999'999, 1'000'000'000), 1u);
    EXPECT_EQ(RoundTripMs(100, 100 + 3'000, 1'000), 3000u);
    EXPECT_EQ(RoundTripMs(0, std::int64_t(4'294'967'296) * 1000, 1000), 4'294'967'295u);
    // Multiplying this difference by 1000 does not fit in 64 bits, so the result must be held at
    // the 32-bit maximum instead of wrapping round to a small value.
    EXPECT_EQ(RoundTripMs(0, std::numeric_limits<std::int64_t>::max(), 1), 4'294'967'295u);
    // An end count before the start gives zero, not a huge unsigned number.
    EXPECT_EQ(RoundTripMs(5, 4, 1000), 0u);
}

TEST_F(LinkTest, RoundTripFromTheCounterAtHandOver) {
    std::atomic<std::int64_t> ticks{0};
    Link->SetCounter({[&] { return ticks.load(); }, 1000});
    ASSERT_TRUE(Link->Open());
    Link->PushFrame(Gain(0, 1), false);
    ASSERT_TRUE(Wire.WaitForCount(1));
    // Changed after the write and before the reply is handed over, so the difference is 42 counts,
    // which at 1000 per second is 42 ms. The counter is atomic because the worker may read it
    // while the test sets it.
    ticks = 42;
    Link->OnReceive(UnitReply(52).data(), 9);
    ASSERT_TRUE(WaitFor([&] { return Frames().size() == 1; }));
    EXPECT_EQ(Frames()[0].LParam, 42);
}

} // namespace
