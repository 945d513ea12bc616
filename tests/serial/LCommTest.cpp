/*
 * Runs LCommProc over a real pseudo-terminal, with the test playing the unit on the master side.
 * SerialFixture joins the port, the window that collects the link's messages, the traffic recorder
 * and the link. The usual path is to open the link, push a frame, read or answer it on the master,
 * then wait for WM_LINK_FRAME or WM_LINK_ERROR before looking at the results. Timeouts pass in
 * real time except in the heartbeat test, which steps a fake clock. A check that nothing was sent
 * needs a pump or a drain first, since the worker writes on its own thread.
 */
#include "Pty.h"
#include "link/LCommProc.h"
#include "link/LinkTestSupport.h"

#include <gtest/gtest.h>

#include <mutex>

using namespace std::chrono_literals;

namespace {

// Every line the link writes to the traffic window, from either thread.
class TrafficRecorder {
public:
    // The callbacks capture this, so the recorder must outlive the link that holds them.
    SerialTrafficLog Log() {
        return {[this](const std::uint8_t* d, std::size_t n) { Add(Writes_, d, n); },
                [this](const std::uint8_t* d, std::size_t n) { Add(Reads_, d, n); }};
    }
    // Returns a copy made under the lock, so a test can compare it while the worker still appends.
    std::vector<Bytes> Writes() const {
        std::lock_guard lock(Mutex_);
        return Writes_;
    }
    std::vector<Bytes> Reads() const {
        std::lock_guard lock(Mutex_);
        return Reads_;
    }

private:
    void Add(std::vector<Bytes>& to, const std::uint8_t* d, std::size_t n) {
        std::lock_guard lock(Mutex_);
        to.emplace_back(d, d + n);
    }
    // Guards both lists between the worker, the main thread and the test.
    mutable std::mutex Mutex_;
    std::vector<Bytes> Writes_, Reads_;
};

// The frames in a stream of PC frames (no payload bytes of 10 02 inside).
std::size_t CountFrames(const Bytes& stream, const Bytes& frame) {
    std::size_t n = 0;
    // Stops at the first mismatch, so a partial frame or a stray byte leaves a remainder and the
    // result is SIZE_MAX, which matches no expected count. For a 9-byte frame, 27 matching bytes
    // give 3 and 28 bytes give SIZE_MAX; an empty stream gives 0. The frame must not be empty, or
    // the step would be zero.
    for (std::size_t i = 0; i + frame.size() <= stream.size(); i += frame.size()) {
        if (!std::equal(frame.begin(), frame.end(), stream.begin() + static_cast<std::ptrdiff_t>(i)))
            break;
        ++n;
    }
    return stream.size() == n * frame.size() ? n : SIZE_MAX;
}

// Link stays the last member: members are destroyed in reverse order, so the link goes while the
// recorder, window and port it uses still exist.
struct SerialFixture {
    Pty Port;
    OwnerWindow Owner;
    TrafficRecorder Traffic;
    LCommProc Link{Owner.Bridge, Traffic.Log()};

    // Records the port's error text here and returns the result, so that the caller can stop with
    // ASSERT_TRUE; gtest's ASSERT macros do not work in a function that returns a value.
    bool Open(std::uint32_t baud = 115200) {
        const bool ok = Link.Open(Port.Path(), baud);
        EXPECT_TRUE(ok) << Link.OpenError();
        return ok;
    }
    bool WaitFor(std::uint32_t msg, std::size_t count = 1, std::chrono::milliseconds limit = 5s) {
        // The leading :: is needed, as the plain name would find this member instead of the free
        // function.
        return ::WaitFor([&] { return Owner.Of(msg).size() >= count; }, limit);
    }
};

} // namespace

TEST(LComm, FramesPassByteExactBothWays) {
    SerialFixture f;
    ASSERT_TRUE(f.Open());

    // Bytes a line discipline would change or eat: CR, LF, XON, XOFF, ^C,
    // ^Z, DEL, and the frame markers inside a payload.
    const Bytes out =
        UnitCommand(0x42, {0x0D, 0x0A, 0x11, 0x13, 0x03, 0x1A, 0x7F, 0x10, 0x02, 0x10, 0x03, 0x00, 0xFF});
    f.Link.PushFrame(out, true);
    EXPECT_EQ(f.Port.Read(out.size()), out);

    // Every byte value comes back inside two replies.
    Bytes low, high;
    // b = 0 gives 0x00 and 0x80, b = 127 gives 0x7F and 0xFF, so the two halves cover all 256
    // values.
    for (int b = 0; b < 128; ++b) {
        low.push_back(static_cast<std::uint8_t>(b));
        high.push_back(static_cast<std::uint8_t>(b + 128));
    }
    const Bytes first = UnitReply(0x42, low);
    const Bytes second = UnitReply(0x43, high);
    Bytes both = first;
    both.insert(both.end(), second.begin(), second.end());
    // Both replies go out in one write, so the link has to find the boundary between them. The
    // second answers no pushed request and is still delivered.
    f.Port.Write(both);
    ASSERT_TRUE(f.WaitFor(WM_LINK_FRAME, 2));
    const auto frames = f.Owner.Of(WM_LINK_FRAME);
    EXPECT_EQ(frames[0].Data, first);
    EXPECT_EQ(frames[1].Data, second);
    EXPECT_EQ(frames[0].Generation, f.Link.Generation());

    EXPECT_EQ(f.Traffic.Writes(), std::vector<Bytes>{out});
    EXPECT_EQ(f.Traffic.Reads(), (std::vector<Bytes>{first, second}));
    EXPECT_TRUE(f.Owner.Of(WM_LINK_ERROR).empty());
}

TEST(LComm, QueuedFrameFollowsTheReplyAndIsLoggedOnce) {
    SerialFixture f;
    ASSERT_TRUE(f.Open());
    // Long enough that no resend of the first frame falls into the drain below or gets read in
    // place of the second.
    f.Link.SetTimeout(10000);
    const Bytes a = UnitCommand(0x10), b = UnitCommand(0x52, {7});
    f.Link.PushFrame(a, true);
    f.Link.PushFrame(b, true);
    EXPECT_EQ(f.Port.Read(a.size()), a);
    EXPECT_TRUE(f.Port.Drain(100ms).empty());

    f.Port.Write(UnitReply(0x10));
    ASSERT_TRUE(f.WaitFor(WM_LINK_FRAME));
    EXPECT_EQ(f.Port.Read(b.size()), b);
    EXPECT_EQ(f.Traffic.Writes(), (std::vector<Bytes>{a, b}));
}

TEST(LComm, ResendsCreditsThenRetriesThenReportsTheLostReply) {
    // Writes is 1 + Credits + Retries: the first write, then one resend for each credit and each
    // retry. Credits 1 and retries 2 give 4.
    struct Case {
        std::uint32_t Credits, Retries;
        std::size_t Writes; // the first write and every resend
    } cases[] = {{0, 2, 3}, {1, 2, 4}, {2, 0, 3}, {0, 0, 1}};
    constexpr auto timeout = 100ms;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "credits " << c.Credits << " retries " << c.Retries);
        SerialFixture f;
        ASSERT_TRUE(f.Open());
        f.Link.SetTimeout(timeout.count());
        f.Link.SetMaxRetries(c.Retries);
        f.Link.SetResendCredits(c.Credits);
        const Bytes frame = UnitCommand(0x2C);
        // Taken before the push, so the measured time cannot come out shorter than the link's own
        // wait.
        const auto start = std::chrono::steady_clock::now();
        f.Link.PushFrame(frame, true);
        ASSERT_TRUE(f.WaitFor(WM_LINK_ERROR));
        const auto reportedAfter = std::chrono::steady_clock::now() - start;
        // Reported at the timeout after the last resend, not before.
        EXPECT_GE(reportedAfter, c.Writes * timeout - 20ms);

        // Nothing more goes out once the frame is given up.
        PumpFor(3 * timeout);
        // The master has not been read until now, so this drain returns the first write and all
        // resends together.
        EXPECT_EQ(CountFrames(f.Port.Drain(50ms), frame), c.Writes);
        const auto error = f.Owner.Of(WM_LINK_ERROR).front();
        EXPECT_EQ(error.WParam, LINK_ERROR_NO_REPLY);
        EXPECT_EQ(error.LParam, 1); // destination of the lost frame
        EXPECT_EQ(f.Link.ResendCredits(), 0u);
        // Resends are not logged again.
        EXPECT_EQ(f.Traffic.Writes().size(), 1u);
    }
}

TEST(LComm, AnsweredFrameIsNotResentAndACreditAfterAGiveUpWritesNothing) {
    SerialFixture f;
    ASSERT_TRUE(f.Open());
    f.Link.SetTimeout(60);
    f.Link.SetMaxRetries(1);
    const Bytes frame = UnitCommand(0x40);

    f.Link.PushFrame(frame, true);
    EXPECT_EQ(f.Port.Read(frame.size()), frame);
    f.Port.Write(UnitReply(0x40));
    ASSERT_TRUE(f.WaitFor(WM_LINK_FRAME));
    // Resends before the reply came (a slow test machine) do not count.
    (void)f.Port.Drain(20ms);
    // No frame awaits a reply now, so the credit has nothing to resend. The 300 ms pump spans five
    // timeouts of 60 ms and must bring neither bytes nor an error, yet the credit is used up.
    f.Link.SetResendCredits(1);
    PumpFor(300ms);
    EXPECT_TRUE(f.Port.Drain(20ms).empty());
    EXPECT_TRUE(f.Owner.Of(WM_LINK_ERROR).empty());
    EXPECT_EQ(f.Link.ResendCredits(), 0u);

    // Unanswered: written twice, given up; a credit then is spent silently.
    f.Link.PushFrame(frame, true);
    ASSERT_TRUE(f.WaitFor(WM_LINK_ERROR));
    // The first write and the one retry; the earlier credit was already spent, so it adds no
    // third.
    EXPECT_EQ(CountFrames(f.Port.Drain(50ms), frame), 2u);
    f.Link.SetResendCredits(1);
    ASSERT_TRUE(WaitFor([&] { return f.Link.ResendCredits() == 0; }, 2s));
    EXPECT_TRUE(f.Port.Drain(100ms).empty());
}

TEST(LComm, AnotherSpeedDeliversTheAlternativeMessage) {
    SerialFixture f;
    // The speed is what selects the other message. A pseudo-terminal passes bytes whatever speed
    // is set, so the master needs no matching change.
    ASSERT_TRUE(f.Open(9600));
    const Bytes reply = UnitReply(0x10);
    f.Port.Write(reply);
    ASSERT_TRUE(f.WaitFor(WM_LINK_FRAME_ALT));
    EXPECT_EQ(f.Owner.Of(WM_LINK_FRAME_ALT).front().Data, reply);
    EXPECT_TRUE(f.Owner.Of(WM_LINK_FRAME).empty());
    EXPECT_EQ(f.Traffic.Reads(), std::vector<Bytes>{reply});
}

TEST(LComm, EmptyLengthFrameCompletesAtItsEighthByte) {
    SerialFixture f;
    ASSERT_TRUE(f.Open());
    const Bytes frame{0x10, 0x02, 0x01, 0x00, 0x00, 0x10, 0x03, 0x02};
    // Holds back the last byte. The link must not deliver the frame at 10 03 but wait for the byte
    // that follows.
    f.Port.Write(Bytes(frame.begin(), frame.end() - 1));
    PumpFor(100ms);
    EXPECT_TRUE(f.Owner.Of(WM_LINK_FRAME).empty());
    f.Port.Write({frame.back()});
    ASSERT_TRUE(f.WaitFor(WM_LINK_FRAME));
    EXPECT_EQ(f.Owner.Of(WM_LINK_FRAME).front().Data, frame);
}

TEST(LComm, OtherEndClosingEndsTheWorkerWithAPortError) {
    SerialFixture f;
    ASSERT_TRUE(f.Open());
    f.Port.CloseSlave();
    f.Link.PushFrame(UnitCommand(0x10), true);
    (void)f.Port.Read(9);
    // The request was read off the master first, so the hang-up meets a worker that has already
    // written its frame.
    f.Port.CloseMaster();
    ASSERT_TRUE(f.WaitFor(WM_LINK_ERROR));
    const auto error = f.Owner.Of(WM_LINK_ERROR).front();
    EXPECT_EQ(error.WParam, LINK_ERROR_PORT_EVENT);
    EXPECT_EQ(error.LParam, 0); // the sender byte of the frame on the wire
    // The error may reach the owner before the worker has marked itself finished, so the state
    // gets a wait of its own.
    ASSERT_TRUE(WaitFor([&] { return f.Link.State() == LComm::ThreadState::Finished; }, 2s));
    // A finished link takes nothing more and closes at once, quietly.
    f.Link.PushFrame(UnitCommand(0x12), true);
    EXPECT_TRUE(f.Link.QueuedFrames().empty());
    const auto start = std::chrono::steady_clock::now();
    f.Link.Close();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    PumpFor(50ms);
    EXPECT_EQ(f.Owner.Of(WM_LINK_ERROR).size(), 1u);
}

TEST(LComm, APortThatCannotOpenSaysWhyAndARunningLinkIsNotReopened) {
    OwnerWindow owner;
    LCommProc link(owner.Bridge);
    EXPECT_FALSE(link.Open("/dev/kqs-no-such-port"));
    EXPECT_FALSE(link.IsRunning());
    EXPECT_NE(link.OpenError().find("/dev/kqs-no-such-port"), std::string::npos) << link.OpenError();
    // A failed open still leaves the heartbeat timer in place; Close removes it.
    EXPECT_NE(link.HeartbeatTimer(), nullptr);
    // With no worker running the frame is dropped, not kept for a later open.
    link.PushFrame(UnitCommand(0x10), true);
    EXPECT_FALSE(link.Busy());
    link.Close();
    EXPECT_EQ(link.HeartbeatTimer(), nullptr);

    Pty first, second;
    // The same object can be opened again after a failed open and a Close.
    ASSERT_TRUE(link.Open(first.Path())) << link.OpenError();
    EXPECT_FALSE(link.Open(second.Path()));
    EXPECT_EQ(link.PortPath(), first.Path());
    // The second port was not taken: another program may still open it.
    SerialPort other;
    // An open port refuses a second open, so this would fail if the rejected call had kept the
    // port.
    EXPECT_TRUE(other.Open(second.Path(), 115200)) << other.ErrorString();
    link.Close();
    EXPECT_TRUE(owner.Of(WM_LINK_ERROR).empty());
}

TEST(LComm, HeartbeatUsesTheSerialReplyTimeout) {
    Pty port;
    OwnerWindow owner;
    FakeTimerClock clock;
    LCommProc link(owner.Bridge, {}, clock);
    ASSERT_TRUE(link.Open(port.Path())) << link.OpenError();
    link.SetHeartbeatPause(false);
    // One millisecond short of the 2000 ms reply timeout nothing may be sent. The beat follows the
    // fake clock, so the 50 ms of real draining does not bring it nearer.
    clock.Advance(1999ms);
    EXPECT_TRUE(port.Drain(50ms).empty());
    clock.Advance(1ms);
    EXPECT_EQ(port.Read(9), (Bytes{0x10, 0x02, 0x00, 0x01, 0x01, 0x12, 0x10, 0x03, 0x13}));
    EXPECT_EQ(link.ReplyTimeout(), 2000u);
    link.Close();
}

namespace {

// Resends of a long frame every few milliseconds to a unit that reads
// nothing: the pseudo-terminal's buffer fills and the port stops taking bytes.
void FillThePort(SerialFixture& f) {
    // 100000 retries at 5 ms each last about 500 seconds, so the retry limit cannot end the link
    // first and an error seen by the caller comes from the stalled port.
    f.Link.SetTimeout(5);
    f.Link.SetMaxRetries(100000);
    f.Link.PushFrame(Bytes(LComm::TxCapacity, 0x55), true);
}

} // namespace

TEST(LComm, APortThatTakesNoMoreBytesEndsTheWorkerWithAPortError) {
    SerialFixture f;
    ASSERT_TRUE(f.Open());
    FillThePort(f);
    ASSERT_TRUE(f.WaitFor(WM_LINK_ERROR, 1, 10s));
    EXPECT_EQ(f.Owner.Of(WM_LINK_ERROR).front().WParam, LINK_ERROR_PORT_EVENT);
    EXPECT_TRUE(WaitFor([&] { return f.Link.State() == LComm::ThreadState::Finished; }, 2s));
}

TEST(LComm, CloseDoesNotWaitForAWriteThePortHoldsUp) {
    SerialFixture f;
    ASSERT_TRUE(f.Open());
    FillThePort(f);
    // Time for up to 60 resends, so that Close meets a blocked write. It must stay shorter than
    // the time the link allows a stalled write, or the port error of the test above would appear
    // here too.
    PumpFor(300ms);
    const auto start = std::chrono::steady_clock::now();
    f.Link.Close();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    PumpFor(20ms);
    EXPECT_TRUE(f.Owner.Of(WM_LINK_ERROR).empty());
}
