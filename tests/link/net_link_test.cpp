// The network link meets its frames on the main thread, where its socket
// lives: it writes there, parses and delivers there, and its worker keeps
// only the reply timeout, the resends and the lost-reply report.
#include "LinkTestSupport.h"
#include "link/LNetProc.h"
#include "protocol/ReplyMatch.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <memory>
#include <thread>

using namespace std::chrono_literals;

namespace {

class NetLinkTest : public ::testing::Test {
protected:
    OwnerWindow Owner;
    WireRecorder Wire;
    FakeTimerClock Clock;
    std::unique_ptr<LNetProc> Link = std::make_unique<LNetProc>(
        Owner.Bridge, [this](const std::uint8_t* d, std::size_t n) { Wire.Write(d, n); }, 1, Clock);

    NetLinkTest() {
        // The unit's reply comes as a later socket read does: on the main
        // thread, from its loop.
        Wire.OnWrite = [this](const Bytes& f) { Read(ReplyTo(f)); };
    }

    // The unit's answer to a frame.
    static Bytes ReplyTo(const Bytes& f) {
        const int code = ExpectedReplyTo(f[5], {}).Code;
        return UnitReply(code >= 0 ? std::uint8_t(code) : f[5]);
    }

    // Bytes the socket reads on a later turn of the main thread's loop.
    void Read(const Bytes& bytes) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, bytes] {
                if (Link)
                    Link->OnReceive(bytes.data(), bytes.size());
            },
            Qt::QueuedConnection);
    }
    std::vector<LinkMessage> Frames() const { return Owner.Of(WM_LINK_FRAME); }
    std::vector<LinkMessage> Errors() const { return Owner.Of(WM_LINK_ERROR); }
};

TEST_F(NetLinkTest, FramesGoOutFromTheMainThreadInTurnWithTheirReplies) {
    QThread* writer = nullptr;
    Wire.OnWrite = [&](const Bytes& f) {
        writer = QThread::currentThread();
        Read(ReplyTo(f));
    };
    Wire.Answering = true;
    ASSERT_TRUE(Link->Open());
    Link->PushFrame(UnitCommand(52, {0, 1, 0}), false);
    Link->PushFrame(UnitCommand(52, {0, 2, 0}), false);
    Link->PushFrame(UnitCommand(52, {0, 3, 0}), false); // replaces the one before
    Link->PushFrame(UnitCommand(53, {13, 1}), true);
    EXPECT_EQ(Wire.Count(), 1u) << "written at once";
    EXPECT_EQ(writer, QThread::currentThread());
    ASSERT_TRUE(WaitFor([&] { return Frames().size() == 3 && !Link->Busy(); }));
    EXPECT_EQ(Wire.Frames(), (std::vector<Bytes>{UnitCommand(52, {0, 1, 0}), UnitCommand(52, {0, 3, 0}),
                                                 UnitCommand(53, {13, 1})}));
    EXPECT_EQ(Frames()[2].Data, ReplyTo(UnitCommand(53, {13, 1})));
    EXPECT_EQ(Frames()[0].Generation, Link->Generation());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(NetLinkTest, TheWorkerResendsAndReportsOnlyWhatIsNotAnswered) {
    struct Case {
        const char* what;
        bool answered;
        std::size_t writes;
    } cases[] = {{"answered", true, 1}, {"never answered", false, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Owner.Messages.clear();
        WireRecorder wire;
        Link = std::make_unique<LNetProc>(
            Owner.Bridge, [&wire](const std::uint8_t* d, std::size_t n) { wire.Write(d, n); }, 1, Clock);
        // Answered inside the main thread's write, so that no timeout can
        // come first on a loaded machine; the link holds no lock of its own
        // there. A resend, on the worker, is answered from the loop.
        wire.OnWrite = [this](const Bytes& f) {
            const Bytes reply = ReplyTo(f);
            if (QThread::currentThread() == QCoreApplication::instance()->thread())
                Link->OnReceive(reply.data(), reply.size());
            else
                Read(reply);
        };
        wire.Answering = c.answered;
        Link->SetTimeout(5);
        Link->SetMaxRetries(1);
        ASSERT_TRUE(Link->Open());
        Link->PushFrame(UnitCommand(33, {1}), true); // a store: must not run twice
        if (c.answered) {
            ASSERT_TRUE(WaitFor([&] { return Frames().size() == 1; }));
            PumpFor(150ms); // thirty quiet timeouts
            EXPECT_TRUE(Errors().empty());
            EXPECT_FALSE(Link->Busy());
        } else {
            ASSERT_TRUE(WaitFor([&] { return !Errors().empty(); }));
            EXPECT_EQ(Errors()[0].WParam, LINK_ERROR_NO_REPLY);
            EXPECT_EQ(Errors()[0].LParam, 1); // the lost frame's destination
            EXPECT_TRUE(Link->Busy());
        }
        EXPECT_EQ(wire.Count(), c.writes);
        Link.reset();
    }
}

// Bytes read while a frame's handler runs a nested loop wait for that
// handler, as they did when the worker delivered and waited.
TEST_F(NetLinkTest, BytesReadInsideAHandlerFollowIt) {
    const Bytes a = UnitReply(20, {1});
    const Bytes b = UnitReply(41, {0, 'A', 'B', 'C', 0, 0, 0, 0});
    const Bytes c = UnitReply(44, {0, 0, 0, 0, 0, 0});
    int depth = 0, deepest = 0;
    Owner.OnMessage = [&](const LinkMessage& m) {
        if (m.Msg != WM_LINK_FRAME)
            return;
        deepest = std::max(deepest, ++depth);
        if (m.Data == a) {
            Read(Bytes(b.begin(), b.begin() + 7));
            Read(Bytes(b.begin() + 7, b.end()));
            Read(c);
            QEventLoop loop;
            for (int i = 0; i < 20; ++i)
                loop.processEvents();
        }
        --depth;
    };
    ASSERT_TRUE(Link->Open());
    Link->OnReceive(a.data(), a.size());
    ASSERT_TRUE(WaitFor([&] { return Frames().size() == 3; }));
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(Frames()[0].Data, a);
    EXPECT_EQ(Frames()[1].Data, b);
    EXPECT_EQ(Frames()[2].Data, c);
}

// The frame on the wire's reply, read while another frame's handler runs a
// nested loop, waits behind that handler: its timeouts wait too, so the
// frame is neither sent again nor reported lost.
TEST_F(NetLinkTest, AReplyHeldBehindAHandlerIsNoTimeout) {
    const Bytes store = UnitCommand(33, {1}); // must not run twice
    const Bytes unasked = UnitReply(65, {0});
    Owner.OnMessage = [&](const LinkMessage& m) {
        if (m.Msg != WM_LINK_FRAME || m.Data != unasked)
            return;
        Read(ReplyTo(store));
        PumpFor(100ms); // twenty timeouts
    };
    Link->SetTimeout(5);
    Link->SetMaxRetries(1);
    ASSERT_TRUE(Link->Open());
    Link->PushFrame(store, true);
    ASSERT_EQ(Wire.Count(), 1u);
    Link->OnReceive(unasked.data(), unasked.size());
    ASSERT_EQ(Frames().size(), 2u);
    EXPECT_EQ(Frames()[1].Data, ReplyTo(store));
    EXPECT_EQ(Wire.Count(), 1u);
    EXPECT_FALSE(Link->Busy());
    PumpFor(30ms); // the late timeouts the handler's loop may have left
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(Wire.Count(), 1u);
}

TEST_F(NetLinkTest, AHandlerThatClosesOrDeletesTheLinkEndsItsRead) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "deleted" : "closed");
        Owner.Messages.clear();
        Link = std::make_unique<LNetProc>(
            Owner.Bridge, [this](const std::uint8_t* d, std::size_t n) { Wire.Write(d, n); }, 1, Clock);
        Owner.OnMessage = [&](const LinkMessage& m) {
            if (m.Msg != WM_LINK_FRAME)
                return;
            if (destroy)
                Link.reset();
            else
                Link->Close();
        };
        ASSERT_TRUE(Link->Open());
        Link->PushFrame(UnitCommand(16), true);
        Link->PushFrame(UnitCommand(82), true); // waits, and never goes out
        Bytes two = UnitReply(16);
        const Bytes more = UnitReply(65, {0});
        two.insert(two.end(), more.begin(), more.end());
        const auto writes = Wire.Count();
        Link->OnReceive(two.data(), two.size());
        PumpFor(20ms);
        EXPECT_EQ(Frames().size(), 1u);
        EXPECT_EQ(Wire.Count(), writes);
        EXPECT_TRUE(Errors().empty());
        EXPECT_EQ(Link == nullptr, destroy);
        Owner.OnMessage = nullptr;
    }
}

// A lost-reply report the worker posted before a late reply is read is
// handled before that reply, as when both went through the bridge's queue.
TEST_F(NetLinkTest, AReportPostedBeforeALateReplyComesFirst) {
    Link->SetTimeout(2);
    Link->SetMaxRetries(0);
    ASSERT_TRUE(Link->Open());
    Link->PushFrame(UnitCommand(52, {0, 1, 0}), false);
    // The main thread runs no loop meanwhile, so the report waits in the bridge.
    while (Owner.Bridge.PendingCount() == 0)
        std::this_thread::sleep_for(1ms);
    const Bytes late = UnitReply(52);
    Link->OnReceive(late.data(), late.size());
    ASSERT_GE(Owner.Messages.size(), 2u);
    EXPECT_EQ(Owner.Messages.front().Msg, WM_LINK_ERROR);
    EXPECT_EQ(Owner.Messages.back().Msg, WM_LINK_FRAME);
}

} // namespace
