// The level, compressor and input replies on the real main window: bars,
// captions, lamps, button colours, the key shift box and the two menu entries.
#include "controls/LProgressBar.h"
#include "link/LUsbProc.h"
#include "mainframe/MainFixture.h"
#include "platform/WindowBridge.h"
#include "support/SimUnit.h"

#include <cmath>

namespace {

// Feeds replies built by the simulated unit into the real main window and reads the result back
// from its widgets. A test first sets levels, bits or flags on the unit, then takes LevelPayload
// and hands it to OnLevelReply; the payload is a snapshot, so later changes to the unit need a new
// one. The compressor lamps also depend on the ratios in the window's own model, which SetRatio
// changes. Single-byte replies for lamps and inputs are passed to their handlers directly.
class Meters : public MainWindowTest {
protected:
    // The unit's own level reply for the levels it was given.
    ByteSeq LevelPayload() {
        // The unit answers a real request frame, so the test shares the unit's layout of the reply
        // instead of building its own. The at(0) below throws if no answer came, where plain
        // indexing would read past the end.
        const auto replies = unit.Answer(SimUnit::PackFrame(0, 1, 64, {}));
        const LCmd r(replies.at(0), LCmd::ModeFrame);
        return r.Payload();
    }
    LProgressBar* Bar(const char* name) { return fmMain->Find<LProgressBar>(name); }
    QString Caption(const char* name) { return fmMain->Find<LLabel>(name)->Caption(); }
    // Lamps are numbered from 1, while the bits that drive them count from 0.
    bool Lamp(int i) { return fmMain->Find<LLedLamp>("ilrCompLedOut" + QString::number(i))->Active(); }
    QColor Colour(const char* name) { return fmMain->Find<LBmpButton>(name)->CaptionColor(); }
    LMenuItem* Menu(const char* name) { return fmMain->Find<LMenuItem>(name); }
    void SetAllLevels(float v) {
        for (int k = 0; k < 10; ++k)
            unit.SetLevel(k, v);
    }
    void SetRatio(int ch, std::uint16_t ratio) {
        // The channel's record is copied, changed and written back whole, so its other fields keep
        // their values.
        CompRecord c = fmMain->UnitControl->Image().Comp(ch);
        c.ratio = ratio;
        fmMain->UnitControl->Image().SetComp(ch, c);
    }
    SimUnit unit;
};

const char* const InBars[] = {"pbLevelBackupInA", "pbLevelBackupInB", "pbLevelBackupInC"};
const char* const OutBars[] = {"pbLevelOut1", "pbLevelOut2", "pbLevelOut3", "pbLevelOut4"};
// The same index in OutBars and OutTwins means the same output shown in two places; both must
// always agree.
const char* const OutTwins[] = {"pbLevelBackupOut1", "pbLevelBackupOut2", "pbLevelBackupOut3",
                                "pbLevelBackupOut4"};

} // namespace

TEST_F(Meters, LevelsLightTheSegmentsOfTheirStep) {
    // dB levels inside each step (bounds are checked on the decoder).
    const struct {
        double dB;
        int position;
    } cases[] = {{-100, 0}, {-60, 1}, {-45, 2}, {-30, 3}, {-25, 4}, {-20, 5}, {-15, 6},
                 {-10, 7},  {-5, 8},  {-1, 9},  {0, 9},   {1, 10},  {12, 10}};
    for (const auto& c : cases) {
        // The unit takes linear amplitudes, so dB is turned back with 10^(dB/20): -20 dB becomes
        // 0.1 and 0 dB becomes 1.0.
        SetAllLevels(float(std::pow(10.0, c.dB / 20)));
        fmMain->OnLevelReply(LevelPayload());
        for (const char* n : InBars)
            EXPECT_EQ(Bar(n)->GetPosition(), c.position) << n << " " << c.dB;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Bar(OutBars[i])->GetPosition(), c.position) << OutBars[i] << " " << c.dB;
            EXPECT_EQ(Bar(OutTwins[i])->GetPosition(), c.position) << OutTwins[i] << " " << c.dB;
        }
        // At the top the lit count is one less than the position: position 9 lights eight segments
        // and position 10 lights nine.
        if (c.position >= 9) {
            EXPECT_EQ(Bar("pbLevelOut1")->LitCount(), c.position - 1) << c.dB; // full scale lights all nine
        }
    }
    // Pairs are averaged: Music is values 2 and 3, Out1 values 4 and 5.
    SetAllLevels(0);
    // Value 3 stays 0, so the Music pair averages (1.0 + 0) / 2 = 0.5, which is -6.02 dB.
    unit.SetLevel(2, 1.0f);
    // Value 4 stays 0, so Out1 averages (0 + 0.5) / 2 = 0.25, which is -12.04 dB.
    unit.SetLevel(5, 0.5f);
    fmMain->OnLevelReply(LevelPayload());
    EXPECT_EQ(Caption("LabelC"), "-6.02");
    EXPECT_EQ(Caption("Label1"), "-12.04");
    // Silence has no finite dB value; the caption shows -140 for it.
    EXPECT_EQ(Caption("LabelA"), "-140");
    EXPECT_EQ(Bar("pbLevelBackupInA")->GetPosition(), 0);
    // The bars use the averaged level too: -6.02 dB falls in the step of position 8, and -12.04 dB
    // in that of position 6.
    EXPECT_EQ(Bar("pbLevelBackupInC")->GetPosition(), 8);
    EXPECT_EQ(Bar("pbLevelOut1")->GetPosition(), 6);
}

TEST_F(Meters, ShortRepliesAndMissingControls) {
    SetAllLevels(1.0f);
    ByteSeq p = LevelPayload();
    // One byte short of the smallest accepted reply: it is dropped whole, so the bars stay at 0
    // although the levels in it are at full scale.
    fmMain->OnLevelReply(ByteSeq(p.begin(), p.begin() + 40));
    for (const char* n : InBars)
        EXPECT_EQ(Bar(n)->GetPosition(), 0);
    // A 41-byte reply sets the meters, leaves the status bytes' controls alone.
    auto* box = fmMain->Find<LValueBox>("cvdKeyShiftInC");
    const QString keyText = box->Text();
    Menu("FactoryDefault")->setVisible(true);
    p[41] = 0;
    fmMain->OnLevelReply(ByteSeq(p.begin(), p.begin() + 41));
    // Level 1.0 is 0 dB, hence position 9. The last output bar shows that 41 bytes are enough for
    // all the meters.
    EXPECT_EQ(Bar("pbLevelOut4")->GetPosition(), 9);
    EXPECT_EQ(box->Text(), keyText);
    EXPECT_TRUE(Menu("FactoryDefault")->isVisible());
    // A missing bar drops the rest of the reply.
    SetAllLevels(0);
    delete fmMain->Find<LProgressBar>("pbLevelBackupInC");
    fmMain->OnLevelReply(LevelPayload());
    // Bars are set in order, which shows where the handling stopped: B comes before the missing
    // bar and took the new zero, while Out1 comes after it and still shows the full scale from the
    // earlier reply.
    EXPECT_EQ(Bar("pbLevelBackupInB")->GetPosition(), 0);
    EXPECT_EQ(Bar("pbLevelOut1")->GetPosition(), 9);
}

TEST_F(Meters, CompressorLampsNeedAnActiveRatio) {
    // Channels 3 to 6 belong to lamps 1 to 4, so the channel given ratio 0 is the one behind lamp
    // 3.
    for (int ch = 3; ch <= 6; ++ch)
        SetRatio(ch, ch == 5 ? 0 : 4);
    unit.SetCompBits(0x0F);
    fmMain->OnLevelReply(LevelPayload());
    EXPECT_TRUE(Lamp(1));
    EXPECT_TRUE(Lamp(2));
    EXPECT_FALSE(Lamp(3)); // ratio 0 never lights
    EXPECT_TRUE(Lamp(4));
    // The one-byte reply drives the same lamps: 0x02 has only bit 1 set, so lamp 2 stays lit and
    // lamps 1 and 4 go out.
    fmMain->OnCompLedReply(0x02);
    EXPECT_FALSE(Lamp(1));
    EXPECT_TRUE(Lamp(2));
    EXPECT_FALSE(Lamp(4));
}

TEST_F(Meters, InputButtonsFollowTheirBits) {
    unit.SetInputBits(0x02);
    fmMain->OnLevelReply(LevelPayload());
    EXPECT_EQ(Colour("rzbIn1"), TfmMain::InputOnColor());
    EXPECT_EQ(Colour("rzbBackupIn1"), TfmMain::InputOnColor());
    // A set bit gives yellow and a clear one the on colour: 0x02 turns the second input yellow.
    EXPECT_EQ(Colour("rzbIn2"), QColor(255, 255, 0));
    EXPECT_EQ(Colour("rzbBackupIn2"), QColor(255, 255, 0));
    // The short reply leaves the twins as they are.
    fmMain->OnInputStatusReply(0x04);
    // 0x04 turns the first input yellow and clears the second, while the twins go on showing the
    // result of 0x02.
    EXPECT_EQ(Colour("rzbIn1"), QColor(255, 255, 0));
    EXPECT_EQ(Colour("rzbIn2"), TfmMain::InputOnColor());
    EXPECT_EQ(Colour("rzbBackupIn1"), TfmMain::InputOnColor());
    EXPECT_EQ(Colour("rzbBackupIn2"), QColor(255, 255, 0));
}

TEST_F(Meters, KeyShiftIsShownNotSent) {
    int sent = 0;
    // Counts commands instead of sending them, so a shift echoed back to the unit would be
    // noticed.
    fmMain->Session().OnSendCommand = [&](const LCmd&, bool, bool) { ++sent; };
    const auto model = fmMain->UnitControl->GetKeyShift();
    // The shift runs from 0 to 10 with 5 as the middle, and the text is the distance from it: 3 is
    // two below, b2, and 8 is three above, #3.
    const struct {
        int s;
        const char* text;
    } cases[] = {{3, "b2"}, {5, "Normal"}, {8, "#3"}, {0, "b5"}, {10, "#5"}};
    for (const auto& c : cases) {
        // A marker the window would not write itself. If it is still there after the reply, the
        // box was left alone, as it must be when the reported shift equals the model's.
        fmMain->Find<LValueBox>("cvdKeyShiftInC")->SetText("?");
        unit.SetKeyShiftOverride(std::uint8_t(c.s));
        fmMain->OnLevelReply(LevelPayload());
        const bool differs = c.s != model;
        EXPECT_EQ(fmMain->Find<LValueBox>("cvdKeyShiftInC")->Text(), differs ? c.text : "?") << c.s;
        if (differs) {
            EXPECT_EQ(fmMain->Find<LUpDown>("udKeyShiftInC")->Position(), c.s);
        }
    }
    EXPECT_EQ(fmMain->UnitControl->GetKeyShift(), model);
    EXPECT_EQ(sent, 0);
}

TEST_F(Meters, MenuEntriesFollowTheStatusBytes) {
    // The factory entry works the other way round from the flag: 0 shows it and 1 hides it.
    for (int flag : {0, 1}) {
        unit.SetFactoryFlag(std::uint8_t(flag));
        unit.SetNetFlag(1);
        fmMain->OnLevelReply(LevelPayload());
        EXPECT_EQ(Menu("FactoryDefault")->isVisible(), flag == 0);
        EXPECT_FALSE(Menu("UnitIpAddrChange")->isVisible()); // not over USB
    }
    // Over USB the network flag shows the entry and the reported address is taken once.
    WindowBridge bridge([](const LinkMessage&) {});
    LUsbProc usb(bridge, [](const std::uint8_t*, std::size_t) {});
    // The network entry and the reported address count only on a USB link, so the session borrows
    // this one, whose output goes nowhere.
    fmMain->Session().LendLink(usb);
    // A taken address points the socket at it: only loopback here.
    fmMain->Session().NetPort = 1;
    // Only the loopback address is taken. The others are zero, broadcast, multicast, the reserved
    // range above multicast, and a host in network zero.
    const struct {
        std::uint32_t reported;
        bool taken;
    } cases[] = {{0x7F000001, true},  {0x00000000, false}, {0xFFFFFFFF, false},
                 {0xE0000001, false}, {0xF0000001, false}, {0x00010203, false}};
    for (const auto& c : cases) {
        // Clearing the mark makes each round a new connection; otherwise only the first case would
        // be tried.
        fmMain->Meters.UsbIpApplied = false;
        fmMain->Session().Conn().UnitIp = 0;
        fmMain->Meters.ReportedUnitIp = c.reported;
        unit.SetNetFlag(1);
        fmMain->OnLevelReply(LevelPayload());
        EXPECT_TRUE(Menu("UnitIpAddrChange")->isVisible());
        // The mark is set for a refused address too: the first reply uses up the connection's one
        // chance, whatever it reports.
        EXPECT_TRUE(fmMain->Meters.UsbIpApplied);
        EXPECT_EQ(fmMain->Session().Conn().UnitIp, c.taken ? c.reported : 0u) << std::hex << c.reported;
        // Only the first reply of the connection takes it.
        fmMain->Meters.ReportedUnitIp = 0x7F000009;
        fmMain->OnLevelReply(LevelPayload());
        EXPECT_EQ(fmMain->Session().Conn().UnitIp, c.taken ? c.reported : 0u);
    }
    // The first case set this, and the five refusals after it left it alone.
    EXPECT_EQ(fmMain->Session().NetAddress, "127.0.0.1");
    unit.SetNetFlag(0);
    fmMain->OnLevelReply(LevelPayload());
    EXPECT_FALSE(Menu("UnitIpAddrChange")->isVisible());
    // The link is a local of this test, so the session has to let go of it before the scope ends.
    fmMain->Session().ForgetLink();
}

TEST_F(Meters, ClearingPutsEverythingAtRest) {
    // Everything is driven away from rest first; otherwise a clear that did nothing would pass.
    SetAllLevels(1.0f);
    unit.SetCompBits(0x0F);
    for (int ch = 3; ch <= 6; ++ch)
        SetRatio(ch, 4);
    unit.SetInputBits(0);
    fmMain->OnLevelReply(LevelPayload());
    fmMain->ClearLevelMeters();
    for (const char* n : InBars)
        EXPECT_EQ(Bar(n)->GetPosition(), 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Bar(OutBars[i])->GetPosition(), 0);
        EXPECT_EQ(Bar(OutTwins[i])->GetPosition(), 0);
        EXPECT_FALSE(Lamp(i + 1));
    }
    // At rest an input button has the on colour, not the yellow of a set bit.
    EXPECT_EQ(Colour("rzbIn1"), TfmMain::InputOnColor());
    EXPECT_EQ(Colour("rzbIn2"), TfmMain::InputOnColor());
}
