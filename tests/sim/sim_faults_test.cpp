// The receive assembler of a port and the fault knobs, through a capturing sink.

#include "protocol/LCmd.h"
#include "support/SimUnit.h"

#include <gtest/gtest.h>

namespace {

SimBytes Cmd(std::uint8_t code, const SimBytes& payload = {}) {
    return SimUnit::PackFrame(0, 1, code, payload);
}

struct Capture {
    SimUnit unit;
    std::vector<SimChunk> out;
    std::shared_ptr<SimPort> port = unit.Open([this](const SimChunk& c) { out.push_back(c); });

    SimBytes AllBytes() const {
        SimBytes all;
        for (const SimChunk& c : out)
            all.insert(all.end(), c.bytes.begin(), c.bytes.end());
        return all;
    }
};

const SimBytes ScanReply = SimUnit::Reply(16);

} // namespace

TEST(SimPortAssembler, FramesSplitOrMergedOrBehindGarbage) {
    const SimBytes scan = Cmd(16);
    const SimBytes gain = Cmd(52, {0, 0x10, 0x03}); // payload holds an end marker pair
    {
        Capture c;
        for (std::uint8_t b : gain)
            c.port->Feed(&b, 1);
        ASSERT_EQ(c.out.size(), 1u);
        EXPECT_EQ(c.unit.ImageWord(224), 0x0310);
    }
    {
        Capture c;
        SimBytes two = scan;
        two.insert(two.end(), gain.begin(), gain.end());
        c.port->Feed(two);
        EXPECT_EQ(c.unit.ReceivedCodes(), (std::vector<std::uint8_t>{16, 52}));
        EXPECT_EQ(c.out.size(), 2u);
    }
    {
        // Garbage, a false start, a frame whose length byte is 0: the next good frame still counts.
        Capture c;
        SimBytes junk{0x00, 0x55, 0x10, 0x10, 0x02, 0x00, 0x01, 0x00};
        junk.insert(junk.end(), scan.begin(), scan.end());
        c.port->Feed(junk);
        EXPECT_EQ(c.unit.ReceivedCodes(), (std::vector<std::uint8_t>{16}));
        EXPECT_EQ(c.AllBytes(), ScanReply);
    }
    {
        // Frames built by the editor's own command class are understood; the recorded frame says
        // who sent it and to whom.
        Capture c;
        c.port->Feed(LCmd(1, 18).Pack());
        const auto got = c.unit.Received();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].sender, 0);
        EXPECT_EQ(got[0].dest, 1);
        EXPECT_EQ(got[0].code, 18);
        EXPECT_EQ(got[0].port, c.port->Id());
        EXPECT_EQ(c.AllBytes(), SimUnit::Reply(18));
    }
}

TEST(SimFaults, EachKnobShapesTheReply) {
    const SimBytes scan = Cmd(16);
    SimBytes foreign = ScanReply;
    foreign[2] = 2;
    foreign.back() ^= 1 ^ 2;
    SimBytes badEnd = ScanReply;
    badEnd[7] = 0x04;
    badEnd.back() ^= 0x03 ^ 0x04;
    SimBytes twice = ScanReply;
    twice.insert(twice.end(), ScanReply.begin(), ScanReply.end());

    struct Row {
        const char* what;
        SimFault fault;
        std::vector<SimChunk> expect;
    };
    const Row rows[] = {
        {"silent", {SimFaultKind::Silent}, {}},
        {"late", {SimFaultKind::Late, -1, 0, -1, 250}, {{ScanReply, 250, false}}},
        {"foreign address", {SimFaultKind::ForeignAddress}, {{foreign, 0, false}}},
        {"cut short",
         {SimFaultKind::CutShort, -1, 0, -1, 4},
         {{SimBytes(ScanReply.begin(), ScanReply.begin() + 4), 0, false}}},
        {"split",
         {SimFaultKind::Split, -1, 0, -1, 5},
         {{SimBytes(ScanReply.begin(), ScanReply.begin() + 5), 0, false},
          {SimBytes(ScanReply.begin() + 5, ScanReply.end()), 20, false}}},
        {"merge, duplicate", {SimFaultKind::Merge}, {{twice, 0, false}}},
        {"bad end markers", {SimFaultKind::BadEndMarkers}, {{badEnd, 0, false}}},
        {"drop", {SimFaultKind::DropLink}, {{{}, 0, true}}},
        {"reply then drop", {SimFaultKind::DropLink, -1, 0, -1, 1}, {{ScanReply, 0, false}, {{}, 0, true}}},
        {"other code: no effect", {SimFaultKind::Silent, 82}, {{ScanReply, 0, false}}},
        {"acknowledged instead", {SimFaultKind::AckInstead}, {{SimUnit::PackFrame(1, 0, 1, {}), 0, false}}},
    };
    for (const Row& row : rows) {
        Capture c;
        c.unit.AddFault(row.fault);
        c.port->Feed(scan);
        ASSERT_EQ(c.out.size(), row.expect.size()) << row.what;
        for (std::size_t i = 0; i < row.expect.size(); ++i) {
            EXPECT_EQ(c.out[i].bytes, row.expect[i].bytes) << row.what;
            EXPECT_EQ(c.out[i].delayMs, row.expect[i].delayMs) << row.what;
            EXPECT_EQ(c.out[i].drop, row.expect[i].drop) << row.what;
        }
        // Faulted or not, the frame is on record.
        EXPECT_EQ(c.unit.CountReceived(16), 1) << row.what;
    }
}

TEST(SimFaults, MergeWithAnotherFrameAndCombinedKnobs) {
    Capture c;
    const SimBytes led = SimUnit::Reply(65, {0x03});
    c.unit.AddFault({SimFaultKind::Merge, 64, 0, -1, 0, led});
    c.unit.AddFault({SimFaultKind::Late, 64, 0, -1, 40});
    c.port->Feed(Cmd(64));
    ASSERT_EQ(c.out.size(), 1u);
    EXPECT_EQ(c.out[0].delayMs, 40);
    const SimBytes& b = c.out[0].bytes;
    ASSERT_EQ(b.size(), 44u + 8 + 1 + led.size());
    EXPECT_EQ(SimBytes(b.end() - static_cast<std::ptrdiff_t>(led.size()), b.end()), led);
}

// skip lets the first matching commands through, times bounds how often the fault acts:
// "drop the link at the 11th parameter block" and "lose one reply".
TEST(SimFaults, SkipAndTimes) {
    Capture c;
    c.unit.AddFault({SimFaultKind::DropLink, 39, 10, 1});
    c.unit.AddFault({SimFaultKind::Silent, 18, 1, 1});
    for (std::uint8_t b = 0; b < 12; ++b)
        c.port->Feed(Cmd(39, {b}));
    ASSERT_EQ(c.out.size(), 12u);
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(c.out[static_cast<std::size_t>(i)].drop);
    EXPECT_TRUE(c.out[10].drop);
    EXPECT_TRUE(c.out[10].bytes.empty());
    EXPECT_FALSE(c.out[11].drop); // acted once only

    c.out.clear();
    for (int i = 0; i < 3; ++i)
        c.port->Feed(Cmd(18));
    EXPECT_EQ(c.out.size(), 2u); // the second heartbeat went unanswered

    c.unit.SetSilent(true);
    c.out.clear();
    c.port->Feed(Cmd(52, {0, 1, 0}));
    EXPECT_TRUE(c.out.empty());
    EXPECT_EQ(c.unit.ImageWord(224), 80); // a frame the unit did not answer did not act either
    c.unit.SetSilent(false);
    c.port->Feed(Cmd(16));
    EXPECT_EQ(c.out.size(), 1u);
    c.unit.ClearFaults();
}

TEST(SimFaults, UnsolicitedFramesGoToEveryPort) {
    SimUnit unit;
    std::vector<SimChunk> a, b;
    auto pa = unit.Open([&](const SimChunk& c) { a.push_back(c); });
    auto pb = unit.Open([&](const SimChunk& c) { b.push_back(c); });
    unit.Emit(66, {0x06});
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(a[0].bytes, SimUnit::Reply(66, {0x06}));
    pb.reset();
    unit.Emit(65, {0x01});
    EXPECT_EQ(a.size(), 2u);
    EXPECT_EQ(b.size(), 1u);
}

// The unlock holds for the link that gave the password; a new link must give it again.
TEST(SimFaults, UnlockEndsWithTheLink) {
    SimUnit unit;
    unit.SetLock(true, "4321");
    {
        auto p = unit.Open({});
        p->Feed(Cmd(45, {0, '4', '3', '2', '1'}));
        EXPECT_TRUE(unit.IsUnlocked());
    }
    EXPECT_FALSE(unit.IsUnlocked());
    EXPECT_TRUE(unit.IsLockSet());
}

// The HID entry: an output report (id 0, frame, zero padding) fed whole is one command; the
// reply goes back as an input report of the device's length.
TEST(SimPortAssembler, HidReportsInAndOut) {
    Capture c;
    SimBytes report{0x00};
    const SimBytes scan = Cmd(16);
    report.insert(report.end(), scan.begin(), scan.end());
    report.resize(64, 0);
    c.port->Feed(report);
    c.port->Feed(report);
    ASSERT_EQ(c.out.size(), 2u);
    const SimBytes in = SimUnit::InputReport(c.out[0].bytes, 64);
    ASSERT_EQ(in.size(), 64u);
    EXPECT_EQ(in[0], 0);
    EXPECT_EQ(SimBytes(in.begin() + 1, in.begin() + 10), ScanReply);
    EXPECT_EQ(in[10], 0);
}
