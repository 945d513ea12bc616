/*
 * Checks that a command and the link settings reach the link lent to the session last, and that a
 * command with no link is dropped. Some tests use a bare session with a stub host, others the full
 * main window. The links write into a Wire, filled from their worker threads, or into a
 * pseudo-terminal whose other end the test reads. The session never owns a link, so it is made to
 * forget one before that link is destroyed.
 */
#include "TransportFixture.h"

#include "link/LCommProc.h"
#include "protocol/Commands.h"
#include "support/SessionStub.h"

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <condition_variable>

using namespace std::chrono_literals;

namespace {
// Records the frames a link's worker writes.
struct Wire {
    // Guards frames, which a link's worker appends to while the test thread counts.
    std::mutex m;
    std::vector<Bytes> frames;
    // The returned writer holds a pointer to this Wire, not a copy of it.
    FrameWriter Writer() {
        return [this](const std::uint8_t* p, std::size_t n) {
            std::lock_guard lock(m);
            frames.emplace_back(p, p + n);
        };
    }
    std::size_t Count() {
        std::lock_guard lock(m);
        return frames.size();
    }
};

// The session alone: the send routine and the link setters need no window.
class BareSession : public ::testing::Test {
protected:
    void TearDown() override { CloseLinks(); }
    void CloseLinks() {
        // The session lets go first, so it holds no link that is already closed; either pointer
        // may be null.
        session.ForgetLink();
        if (usb)
            usb->Close();
        if (net)
            net->Close();
        usb.reset();
        net.reset();
    }
    StubSessionHost host;
    LUnitSession session{host, host};
    // The links are declared after the session whose bridge they use, so they are destroyed before
    // it.
    std::unique_ptr<LUsbProc> usb;
    std::unique_ptr<LNetProc> net;
};
} // namespace

TEST_F(BareSession, SendRoutineTakesTheOpenLinkAndDropsWithNone) {
    struct Case {
        const char* name;
        bool openUsb, openNet;
        std::size_t usbFrames, netFrames;
    };
    const Case cases[] = {
        {"none", false, false, 0, 0},
        {"usb only", true, false, 1, 0},
        {"net only", false, true, 0, 1},
        {"a second link takes the first one's place", true, true, 0, 1},
    };
    for (const auto& c : cases) {
        Wire usbWire, netWire;
        if (c.openUsb) {
            usb = std::make_unique<LUsbProc>(session.Bridge(), usbWire.Writer());
            ASSERT_TRUE(usb->Open());
            session.LendLink(*usb);
        }
        if (c.openNet) {
            net = std::make_unique<LNetProc>(session.Bridge(), netWire.Writer(), 1);
            ASSERT_TRUE(net->Open());
            session.LendLink(*net);
        }
        session.SendCommand(LCmd(1, 18), true, true);
        session.SetLinkTimeout(1234);
        session.SetLinkRetries(7);
        session.SetHeartbeatPause(false);
        // The workers write straight into the Wire, so no events need pumping. The pause also
        // gives a frame on the wrong link time to show up.
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(usbWire.Count(), c.usbFrames) << c.name;
        EXPECT_EQ(netWire.Count(), c.netFrames) << c.name;
        if (c.usbFrames) {
            EXPECT_EQ(usbWire.frames[0], (Bytes{0x10, 0x02, 0x00, 0x01, 0x01, 0x12, 0x10, 0x03, 0x13}))
                << c.name;
        }
        // The setters reach the same link, and only it.
        if (usb) {
            // With both links open, net was lent last: the USB link must then have neither 1234
            // nor 7, and its heartbeat pause must still be on.
            const bool open = !net;
            EXPECT_EQ(usb->ReplyTimeout() == 1234u, open) << c.name;
            EXPECT_EQ(usb->MaxRetries() == 7u, open) << c.name;
            EXPECT_EQ(usb->HeartbeatPause(), !open) << c.name;
        }
        if (net) {
            EXPECT_EQ(net->ReplyTimeout(), 1234u) << c.name;
            EXPECT_EQ(net->MaxRetries(), 7u) << c.name;
            EXPECT_FALSE(net->HeartbeatPause()) << c.name;
        }
        // The wires end with this pass of the loop, so the links writing into them are closed here
        // and not left to TearDown.
        CloseLinks();
    }
}

TEST_F(TransportTest, ASerialLinkInTheOpenOnesPlaceTakesTheFramesAndLogsItsTraffic) {
    int master = -1, slave = -1;
    char name[128] = {};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    // With no data waiting, read then returns -1 at once, where a blocking read would hold up the
    // loop that WaitFor pumps.
    ASSERT_EQ(fcntl(master, F_SETFL, O_NONBLOCK), 0);
    Wire usbWire;
    usb = std::make_unique<LUsbProc>(fmMain->Session().Bridge(), usbWire.Writer());
    ASSERT_TRUE(usb->Open());
    fmMain->Session().LendLink(*usb);
    LCommProc comm(fmMain->Session().Bridge(),
                   {[](const std::uint8_t* p, std::size_t n) { fmMain->Session().LogComWrite(p, n); },
                    [](const std::uint8_t* p, std::size_t n) { fmMain->Session().LogComRead(p, n); }});
    ASSERT_TRUE(comm.Open(name));
    fmMain->Session().LendLink(comm);
    fmHidData->show();
    fmMain->SendCommand(LCmd(1, 18), true, true);
    fmMain->SetLinkTimeout(4321);
    // The frame may arrive in several reads, so the bytes are gathered until all 9 are there.
    Bytes got;
    ASSERT_TRUE(WaitFor([&] {
        std::uint8_t buf[64];
        const auto n = ::read(master, buf, sizeof buf);
        if (n > 0)
            got.insert(got.end(), buf, buf + n);
        return got.size() >= 9;
    }));
    EXPECT_EQ(got, (Bytes{0x10, 0x02, 0x00, 0x01, 0x01, 0x12, 0x10, 0x03, 0x13}));
    EXPECT_EQ(usbWire.Count(), 0u);
    EXPECT_EQ(comm.ReplyTimeout(), 4321u);
    EXPECT_NE(usb->ReplyTimeout(), 4321u);
    ASSERT_TRUE(WaitFor([&] { return MonitorLines().size() == 1; }));
    EXPECT_EQ(MonitorLines()[0], "COM W 10 02 00 01 01 12 10 03 13 ");
    // comm is a local that ends before TearDown, and CloseLinks does not know it, so it is closed
    // and forgotten here.
    comm.Close();
    fmMain->Session().ForgetLink();
    ::close(master);
    ::close(slave);
}

TEST_F(BareSession, AFrameThatPacksToNothingIsNotHandedOver) {
    Wire wire;
    usb = std::make_unique<LUsbProc>(session.Bridge(), wire.Writer());
    ASSERT_TRUE(usb->Open());
    session.LendLink(*usb);
    LCmd huge(1, 50);
    // One byte counts to 255 and the code takes one of those, so 254 data bytes would be the
    // limit; 300 need a length of 301.
    huge.Payload().assign(300, 0xAA); // longer than a length byte can count
    session.SendCommand(huge, true, true);
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(wire.Count(), 0u);
    // Had the command been handed over, the link would now be waiting for its reply.
    EXPECT_FALSE(usb->Busy());
}

TEST_F(TransportTest, DispatcherPassesFramesAndErrorsOnly) {
    LinkMessage m;
    m.Msg = WM_LINK_FRAME;
    m.Data = UnitReply(18);
    fmMain->Dispatch(m);
    m.Msg = WM_LINK_ERROR;
    m.WParam = 0;
    fmMain->Dispatch(m);
    m.Msg = WM_LINK_BYTE;
    fmMain->Dispatch(m);
    m.Msg = WM_LINK_FRAME_ALT;
    fmMain->Dispatch(m);
    // Four messages went in, and the handlers saw one frame and one error; the other two kinds
    // reached neither.
    EXPECT_EQ(frames.size(), 1u);
    EXPECT_EQ(errors.size(), 1u);
}
