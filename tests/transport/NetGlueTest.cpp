/*
 * Runs a network link over a loopback connection and checks both directions. A command goes from
 * SendCommand through the link and WriteNetFrame to server.Received; bytes from the server come
 * back as entries in frames and lines in the monitor list. The server shares this thread's event
 * loop, so a test has to pump that loop before either end moves. The fixture owns the link and
 * only lends it to the session.
 */
#include "LoopbackServer.h"
#include "TransportFixture.h"

#include "platform/LClientSocket.h"
#include "protocol/Commands.h"
#include "support/UnitFrames.h"

#include <algorithm>
#include <thread>

using namespace std::chrono_literals;

namespace {
class NetGlueTest : public TransportTest {
protected:
    void SetUp() override {
        TransportTest::SetUp();
        fmMain->Session().NetAddress = "127.0.0.1";
        fmMain->Session().NetPort = server.Port();
        fmMain->Session().Conn().AutoIp = false;
        fmMain->ActivateNetLink();
        // The client can report a connection before the server has accepted it, and the tests
        // write from the server's side, so both ends are awaited.
        ASSERT_TRUE(WaitFor([&] { return fmMain->Session().Socket()->Connected() && server.Peer; }));
        net = std::make_unique<LNetProc>(
            fmMain->Session().Bridge(), [](const std::uint8_t* p, std::size_t n) { fmMain->Session().WriteNetFrame(p, n); }, 1);
        ASSERT_TRUE(net->Open());
        // The peer answers from this thread's loop, which a loaded machine can
        // hold up past the reply timeout: a resend then doubles what the peer
        // reads. No test here waits for that timeout.
        net->SetTimeout(60000);
        fmMain->Session().LendLink(*net);
        fmHidData->show();
    }
    // The link stops first, while the socket its writes end in is still open; the base class then
    // finds net empty and destroys the windows.
    void TearDown() override {
        CloseLinks();
        fmMain->Session().Socket()->SetActive(false);
        TransportTest::TearDown();
    }
    LoopbackServer server;
};
// What LCmd(1, 18) puts on the wire: 10 02, the pair 00 01, the length 01, the code 12 (18
// decimal), 10 03, and a last byte that is the length, code and data XORed, here 01 ^ 12 = 13. A
// reply carries the pair as 01 00 and ends in the same 13.
const Bytes Heartbeat{0x10, 0x02, 0x00, 0x01, 0x01, 0x12, 0x10, 0x03, 0x13};
} // namespace

TEST_F(NetGlueTest, AFrameGoesOutAndItsReplyComesBack) {
    fmMain->SendCommand(LCmd(1, 18), true, true);
    ASSERT_TRUE(WaitFor([&] { return server.Received.size() == 9; }));
    EXPECT_EQ(server.Received, Heartbeat);
    server.Write(UnitReply(18));
    ASSERT_TRUE(WaitFor([&] { return frames.size() == 1; }));
    EXPECT_EQ(frames[0], UnitReply(18));
    ASSERT_TRUE(WaitFor([&] { return MonitorLines().size() == 2; }));
    EXPECT_EQ(MonitorLines(),
              (QStringList{"NET W 10 02 00 01 01 12 10 03 13 ", "NET R 10 02 01 00 01 12 10 03 13 "}));
}

TEST_F(NetGlueTest, SplitAndMergedReadsDeliverEveryFrameOnce) {
    struct Case {
        const char* name;
        std::vector<Bytes> segments;
        std::size_t frames;
        Bytes first;
    };
    const Bytes a = UnitReply(18), b = UnitReply(64, Bytes(44, 7));
    // The offset counts from the start: a is 9 bytes, so cut(a, 6) leaves a tail of 3, and
    // cut(merged, 12) puts all of a and 3 bytes of the 53-byte b in the first piece.
    auto cut = [](const Bytes& f, std::size_t at) {
        return std::vector<Bytes>{Bytes(f.begin(), f.begin() + at), Bytes(f.begin() + at, f.end())};
    };
    Bytes merged = a;
    merged.insert(merged.end(), b.begin(), b.end());
    const Case cases[] = {
        {"tail of 3 bytes", cut(a, 6), 1, a},
        {"head of 4 bytes", cut(a, 4), 1, a},
        {"long frame in two", cut(b, 30), 1, b},
        {"two frames in one read", {merged}, 2, a},
        {"a frame and the head of the next", cut(merged, 12), 2, a},
    };
    // One link carries all the cases in turn, so a piece left over from one would spoil the next.
    for (const auto& c : cases) {
        frames.clear();
        server.Received.clear();
        for (const auto& s : c.segments) {
            server.Write(s);
            // Pumping between the writes keeps the pieces from being joined into one read.
            PumpFor(20ms);
        }
        ASSERT_TRUE(WaitFor([&] { return frames.size() == c.frames; }, 2000ms)) << c.name;
        EXPECT_EQ(frames[0], c.first) << c.name;
        EXPECT_TRUE(server.Received.empty()) << c.name << ": a piece of a frame asks for nothing again";
    }
}

TEST_F(NetGlueTest, AStrayShortReadAsksForTheLastFrameAgain) {
    fmMain->SendCommand(LCmd(1, 18), true, true);
    ASSERT_TRUE(WaitFor([&] { return server.Received.size() == 9; }));
    server.Received.clear();
    fmHidData->bnClearClick(nullptr);
    // These bytes do not start with 10 02, unlike the 4-byte head in the split test, so they
    // cannot be the beginning of a frame. With the timeout at 60 seconds, the resend awaited next
    // is the answer to this read and not to an overdue reply.
    server.Write(Bytes{0xAA, 0xBB, 0xCC, 0xDD, 0xEE});
    ASSERT_TRUE(WaitFor([&] { return server.Received.size() == 9; }));
    EXPECT_EQ(server.Received, Heartbeat);
    ASSERT_TRUE(WaitFor([&] { return MonitorLines().size() == 2; }));
    EXPECT_EQ(MonitorLines(), (QStringList{"NET R AA BB CC DD EE ", "NET RW 10 02 00 01 01 12 10 03 13 "}));
}

TEST_F(NetGlueTest, AReadLinesUpItsFirstFrameAndHandsOverEverything) {
    // 20 bytes whose length byte is 3: the line shows 11, the link gets all.
    Bytes chunk = UnitReply(20, Bytes{5, 6});
    const Bytes next = UnitReply(18);
    chunk.insert(chunk.end(), next.begin(), next.end());
    ASSERT_EQ(chunk.size(), 20u);
    server.Write(chunk);
    ASSERT_TRUE(WaitFor([&] { return frames.size() == 2; }));
    ASSERT_TRUE(WaitFor([&] { return MonitorLines().size() == 1; }));
    // The length byte 3 counts the code 14 and the data 05 06; with 5 bytes before them and 3
    // after, the line ends at 3 + 8 = 11 bytes.
    EXPECT_EQ(MonitorLines()[0], "NET R 10 02 01 00 03 14 05 06 10 03 14 ");
}

TEST_F(NetGlueTest, TheLastCommandBeforeTheCloseStillGoesOut) {
    fmMain->SendCommand(LCmd(1, 17), true, true);
    CloseLinks(); // the worker writes what it was given before it stops
    fmMain->Session().Socket()->SetActive(false);
    ASSERT_TRUE(WaitFor([&] { return server.PeerClosed; }));
    PumpFor(20ms);
    ASSERT_EQ(server.Received.size(), 9u);
    EXPECT_EQ(server.Received[5], 17);
}

// A worker's resend goes to the socket through this thread's event loop. If
// the link closes and the next one opens before the loop comes round, the
// next link's first frame must be the first thing the unit reads.
TEST_F(NetGlueTest, AResendLeftByAClosedLinkNeverReachesTheNextOne) {
    // Joining without pumping leaves the write waiting in this thread's queue when Connect runs.
    std::thread worker([] { fmMain->Session().WriteNetFrame(Heartbeat.data(), Heartbeat.size()); });
    worker.join();
    fmMain->Session().Connect(LinkKind::Network);
    const Bytes scan = PackFrame(0, std::uint8_t(fmMain->Session().Conn().DeviceAddress), MCS_SCAN);
    ASSERT_TRUE(WaitFor([&] { return server.Received.size() >= scan.size(); }));
    PumpFor(20ms);
    EXPECT_EQ(Bytes(server.Received.begin(), server.Received.begin() + std::ptrdiff_t(scan.size())), scan);
    EXPECT_TRUE(std::search(server.Received.begin(), server.Received.end(), Heartbeat.begin(), Heartbeat.end()) ==
                server.Received.end())
        << "the closed link's resend reached the unit";
}

TEST_F(NetGlueTest, AFrameThatFollowsAReplyKeepsItsTimeoutAndResend) {
    net->SetMaxRetries(1);
    fmMain->Session().OnLinkFrame = [&](const LinkMessage& m) {
        frames.push_back(m.Data);
        // As the handshake's handlers do: the wait of the frame queued behind.
        net->SetTimeout(150);
    };
    fmMain->SendCommand(LCmd(1, 18), true, true);
    fmMain->SendCommand(LCmd(1, 18), true, true); // waits for the first one's reply
    ASSERT_TRUE(WaitFor([&] { return server.Received.size() == 9; }));
    server.Write(UnitReply(18));
    // The second goes out at once, again when its reply is overdue, and is
    // then reported lost.
    ASSERT_TRUE(WaitFor([&] { return !errors.empty(); }, 5000ms));
    EXPECT_EQ(errors[0], LINK_ERROR_NO_REPLY);
    // That is 3 x 9 bytes: the first command, the second, and the one resend that SetMaxRetries(1)
    // allows.
    ASSERT_EQ(server.Received.size(), 27u);
    EXPECT_EQ(Bytes(server.Received.begin() + 18, server.Received.end()), Heartbeat);
    ASSERT_TRUE(WaitFor([&] { return MonitorLines().size() == 4; }));
    EXPECT_EQ(MonitorLines()[1], "NET R 10 02 01 00 01 12 10 03 13 ");
    // A resend after a timeout is logged as NET W like a first send, while the one after a stray
    // read is logged as NET RW.
    EXPECT_EQ(MonitorLines()[2], MonitorLines()[0]);
    EXPECT_EQ(MonitorLines()[3], MonitorLines()[0]);
}

TEST_F(NetGlueTest, AReplyWhoseHandlerClosesTheLinkWritesNothingMore) {
    fmMain->Session().OnLinkFrame = [&](const LinkMessage& m) {
        frames.push_back(m.Data);
        // net is destroyed before this handler returns, with the second command still queued
        // behind the reply.
        CloseLinks();
    };
    fmMain->SendCommand(LCmd(1, 18), true, true);
    fmMain->SendCommand(LCmd(1, 18), true, true);
    ASSERT_TRUE(WaitFor([&] { return server.Received.size() == 9; }));
    server.Write(UnitReply(18));
    ASSERT_TRUE(WaitFor([&] { return frames.size() == 1; }));
    PumpFor(50ms);
    EXPECT_EQ(server.Received.size(), 9u);
}
