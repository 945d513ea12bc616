#include "StripsFixture.h"

#include "controls/LMyFFTDraw.h"
#include "main/MainStrips.h"
#include "protocol/ParamImage.h"

namespace {

// Offsets of the parameter image, written out here rather than taken from
// the model so that a wrong offset in the model or a handler shows.
constexpr int In(int ch, int field) {
    return 232 * ch + field;
}
constexpr int BankA(int ch) {
    return 704 + 98 * (ch - 3);
}
constexpr int BankB(int ch) {
    return 1228 + 80 * (ch - 3);
}

} // namespace

TEST_F(StripsTest, FillOfTheDefaultImageKeepsItAndSendsOnlyTheHeartbeat) {
    const auto def = UnitImage::Default().Bytes();
    M().ApplyUnitParameters();
    const auto now = Model().Image().Bytes();
    EXPECT_TRUE(std::equal(def.begin(), def.end(), now.begin()));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], Frame(18, {}, true));
    EXPECT_EQ(sent[0].frame,
              (std::vector<std::uint8_t>{0x10, 0x02, 0x00, 0x01, 0x01, 0x12, 0x10, 0x03, 0x13}));
    EXPECT_EQ(M().SuppressSend, 0);
}

// A unit image far from the default, set word by word, and what every family
// of controls shows after the fill.
TEST_F(StripsTest, FillFromANonDefaultImageShowsEveryFamily) {
    M().CurrentPreset = 7;
    const char name[] = "ROOM 9";
    for (int i = 0; i < 7; ++i)
        SetByte(1 + i, i < 6 ? name[i] : 0);
    // Microphones separate, mic master volume and limit.
    SetWord(1554, 0);
    SetWord(1556, 44);
    SetWord(1558, 0x0150); // limit 80 in the low byte
    // Mic A / Mic B strips.
    SetWord(In(0, 228), 2); // any non-zero polarity is inverted
    SetWord(In(0, 230), 4);
    SetWord(In(1, 230), 6);
    SetWord(In(0, 136), 159);   // low-cut frequency index of band 21
    SetByte(In(0, 134) + 5, 0); // slope 0: bypassed
    SetWord(In(1, 136), 171);
    SetByte(In(1, 134) + 5, 3);
    SetWord(In(0, 224), 33);
    SetWord(In(1, 224), 66);
    SetWord(In(0, 212), 1);
    SetWord(In(1, 212), 0);
    // Music.
    SetWord(In(2, 224), 40);
    SetWord(In(2, 226), 55);
    SetWord(540, 300); // music low cut (band 11) frequency
    SetByte(538 + 5, 10);
    SetWord(698, 3);
    SetWord(696, 2);
    SetWord(700, 17);
    SetWord(702, 93);
    SetWord(In(2, 212), 1);
    // Effect.
    SetWord(1226, 60);
    SetWord(1224, 75); // above the limit: held at 60
    SetWord(1144, 12);
    SetWord(1146, 321);
    SetWord(1154, 44);
    SetWord(1156, 9);
    SetWord(1158, 1);
    SetWord(1160, 1);
    SetWord(1218, 61);
    SetWord(1220, 99);
    SetWord(1212, 22);
    // Outputs; Hi mode Dance reads bank B for the banked fields.
    SetWord(1550, 2);
    SetWord(BankB(4) + 78, 35);
    SetWord(BankA(4) + 78, 11);
    SetWord(BankB(3) + 72, 100);
    SetWord(796, 4800);
    SetWord(1092, 1);
    SetWord(BankA(6) + 90, 1);
    SetWord(BankA(3) + 86, 0);   // threshold 0: -40 dB
    SetWord(BankA(5) + 86, 120); // +20 dB
    SetWord(996, 24);
    SetWord(1548, 0x0189);       // all-mute, Out1 left, Out1 right, Out4 right
    SetWord(BankB(5) + 38, 200); // Out3 low cut, held at 140
    SetByte(BankB(5) + 41, 0);
    SetWord(BankB(5) + 44, 0);
    SetByte(BankB(5) + 47, 0);
    SetWord(1566, 0x0005);
    SetWord(1560, 1);
    SetWord(1552, 1);

    M().ApplyUnitParameters();

    struct Row {
        const char* family;
        QString control;
        QString text; // empty: check the number instead
        int number;
    };
    const Row rows[] = {
        {"preset", "lbPstNum", "U07", 0},
        {"preset", "lbPstName", "ROOM 9", 0},
        {"mic master", "isMicVol", {}, 44},
        {"mic master", "isMicVolBackup1", {}, 44},
        {"mic master", "isMicVolBackup2", {}, 44},
        {"mic master", "isMicVolExtra", {}, 44},
        {"mic master", "cvdMicVolBackup2", "44", 0},
        {"mic master", "lbMicVolExtraNum", "44", 0},
        {"mic master", "cvdMicLimit", " 80", 0},
        {"mic master", "cvdMicLimitBackup1", " 80", 0},
        {"mic master", "udMicLimitBackup2", {}, 80},
        {"mic strip", "rzbInvInA", "Inverse", 0},
        {"mic strip", "rzbInvInB", "Normal", 0},
        {"mic strip", "cvdLowCutFreqInA", " 775.6Hz", 0},
        {"mic strip", "cvdLowCutFreqInB", "1.02KHz", 0},
        {"mic strip", "isGainInA", {}, 33},
        {"mic strip", "cvdGainInB", "66", 0},
        {"mic strip", "rzbGateInA", "ON", 0},
        {"mic strip", "rzbGateInB", "OFF", 0},
        {"music", "isGainBackupInC", {}, 40},
        {"music", "lbGainExtraNumInC", "40", 0},
        {"music", "cvdLimitBackupInC", " 55", 0},
        {"music", "cvdLowCutFreqInC", "20.16KHz", 0},
        {"music", "cvdKeyShiftInC", "b3", 0},
        {"music", "cvdDvdGain", " 17", 0},
        {"music", "isBgmGain", {}, 93},
        {"music", "rzbGateInC", "ON", 0},
        {"effect", "cvdLimitOut5", " 60", 0},
        {"effect", "cvdLimitBackupOut5", " 60", 0},
        {"effect", "isGainOut5", {}, 60},
        {"effect", "isGainExtraOut5", {}, 60},
        {"effect", "cvdGainBackupOut5", "60", 0},
        {"effect", "cvdEchoPreDelay", "  12 ms", 0},
        {"effect", "cvdEchoDelay", " 321 ms", 0},
        {"effect", "cvdEchoGain", " 44", 0},
        {"effect", "cvdEchoDouble", "   9%", 0},
        {"effect", "cvdRvbGain", "61", 0},
        {"effect", "cvdRvbTime", "1.00s", 0},
        {"effect", "cvdRvbStereo", " 22 ms", 0},
        {"effect", "lbEchoDelay", "LDelay", 0},
        {"balances", "isRvbBalOut2", {}, 35},
        {"balances", "isRvbBalBackupOut2", {}, 35},
        {"balances", "cvdRvbBalBackupOut2", " 35", 0},
        {"balances", "cvdMicBalOut1", "100", 0},
        {"delays", "cvdLDelayOut1", "100.00ms", 0},
        {"delays", "cvdLMeterOut1", "34.40M", 0},
        {"delays", "cvdRDelayOut4", "0.02ms", 0},
        {"polarity", "rzbPhaseOut4", "Inverse", 0},
        {"polarity", "rzbPhaseOut1", "Normal", 0},
        {"compressor", "cvdCompThresholdOut1", " -40.0dB", 0},
        {"compressor", "cvdCompThresholdOut3", " +20.0dB", 0},
        {"compressor", "isCompThresholdOut2", {}, 40}, // the default word 220 is past the slider's end
        {"Out3", "isLowCutFreqOut3", {}, 140},
        {"Out3", "cvdLowCutFreqOut3", " 500.0Hz", 0},
        {"Out3", "udOut3Agc", {}, -24},
        {"Out3", "edOut3Agc", " -12.0dB", 0},
        {"working status", "lbWorkingStatus", "Working Status : Forget", 0},
        {"mic link", "lbGainInA", "A Gain", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.family) + " " + r.control.toStdString());
        if (r.text.isNull())
            EXPECT_EQ(Pos(r.control), r.number);
        else
            EXPECT_EQ(Text(r.control), r.text);
    }

    struct DownRow {
        QString button;
        bool down;
    };
    const DownRow downs[] = {
        {"rzbInvInA", true},
        {"rzbFbtLevel4InA", true},
        {"rzbFbtLevel0InA", false},
        {"rzbFbtLevel6InB", true},
        {"rzbLowCutBypassInA", true},
        {"rzbLowCutBypassInB", false},
        {"rzbIn3", true},
        {"rzbIn0", false},
        {"rzbBackupIn3", true},
        {"rzbEchoType2", true},
        {"rzbEchoStereo", true},
        {"rzbEchoMono", false},
        {"rzbGainMuteOut1", true},
        {"rzbGainMuteBackupOut1", true},
        {"rzbGainMuteOut1R", true},
        {"rzbGainMuteBackupOut4R", true},
        {"rzbGainMuteOut2", false},
        {"rzbGainMuteBackupOut3", false},
        {"rzbAllMute", true},
        {"rzbLowCutBypassOut3", true},
    };
    for (const DownRow& d : downs)
        EXPECT_EQ(Down(d.button), d.down) << d.button.toStdString();
    EXPECT_EQ(C<LComboBox>("rzcLowCutSlopInB").ItemIndex(), 2);    // "BW -12"
    EXPECT_EQ(C<LComboBox>("rzcLowCutSlopInC").ItemIndex(), 9);    // "LK -24"
    EXPECT_EQ(C<LComboBox>("rzcHighCutSlopOut3").ItemIndex(), -1); // slope 0: nothing selected

    // Stereo layout of the echo columns.
    EXPECT_EQ(C<QWidget>("rzgEchoRepeat").x(), 545);
    EXPECT_EQ(C<QWidget>("rzgEchoDelay").x(), 620);
    EXPECT_FALSE(C<QWidget>("rzgEchoDelay2").isHidden());
    // Bypass overlay on the graphs whose mask bit is set.
    for (const char* g : {"fftDrawInA", "fftDrawInB", "fftDrawInC", "fftDrawOut1", "fftDrawOut2",
                          "fftDrawOut3", "fftDrawOut4"}) {
        const bool bypassed = QString(g) == "fftDrawInA" || QString(g) == "fftDrawInC";
        EXPECT_EQ(C<LMyFFTDraw>(g).OverlayText(), bypassed ? "BYPASS" : "") << g;
    }
    // Hi mode Dance: Dance and Manual lit, outputs enabled.
    EXPECT_TRUE(C<LPowerButton>("vrbHiModeDance").Active());
    EXPECT_TRUE(C<LPowerButton>("vrbHiModeManual").Active());
    EXPECT_FALSE(C<LPowerButton>("vrbHiModeVoice").Active());
    EXPECT_TRUE(C<QWidget>("isMicBalOut1").isEnabled());
    EXPECT_TRUE(C<LPowerButton>("vrbMicEqBypass").Active());
    EXPECT_TRUE(C<LMenuItem>("Forget").Checked());
    EXPECT_FALSE(C<LMenuItem>("Memorize").Checked());
    // Separate microphones after a linked start.
    EXPECT_TRUE(C<LPowerButton>("vrbMicAorB").Active());
    EXPECT_FALSE(C<LPowerButton>("vrbMicAandB").Active());
    EXPECT_EQ(M().Strips.MicABMode, 0);
    EXPECT_TRUE(C<QWidget>("rzbMenuInB").isEnabled());

    // The fill sent only its heartbeat; the effect volume above its limit
    // shows at the limit and stays in the model as the unit holds it.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], Frame(18, {}, true));
    EXPECT_EQ(Word(1224), 75);
    EXPECT_EQ(Word(996), 24);
    EXPECT_EQ(M().SuppressSend, 0);
}

TEST_F(StripsTest, TheHeartbeatGoesOutBetweenMicAsGateAndMicB) {
    SetWord(In(0, 212), 1);
    SetWord(In(1, 228), 1);
    bool gateA = false, invB = true;
    auto record = M().Session().OnSendCommand;
    M().Session().OnSendCommand = [&](const LCmd& cmd, bool force, bool framed) {
        gateA = Down("rzbGateInA");
        invB = Down("rzbInvInB");
        record(cmd, force, framed);
    };
    M().ApplyUnitParameters();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(gateA);
    EXPECT_FALSE(invB);
    EXPECT_TRUE(Down("rzbInvInB"));
}

// An FBT level or input selection beyond the buttons used to end the whole
// fill there; now it shows as the last button and the rest fills.
TEST_F(StripsTest, AnFbtLevelOrInputBeyondTheButtonsShowsTheLastAndTheRestFills) {
    struct Case {
        int offset, value;
    };
    for (const Case c : {Case{In(0, 230), 7}, Case{In(1, 230), 10}, Case{698, 5}, Case{698, 0x0109}}) {
        SCOPED_TRACE(c.offset);
        sent.clear();
        C<LBmpButton>("rzbGainMuteOut4").SetDown(false);
        SetWord(c.offset, c.value);
        SetWord(1548, 1 << 6); // Out4 mute: filled late
        SetWord(1550, 0);      // Auto: outputs disabled at the end
        M().ApplyUnitParameters();
        EXPECT_TRUE(Down("rzbGainMuteOut4"));
        EXPECT_FALSE(C<QWidget>("isMicBalOut1").isEnabled());
        EXPECT_EQ(Word(c.offset), c.value);
        if (c.offset == 698) {
            EXPECT_TRUE(Down("rzbIn4"));
            EXPECT_TRUE(Down("rzbBackupIn4"));
        } else {
            EXPECT_TRUE(Down(QString("rzbFbtLevel6In") + (c.offset == In(0, 230) ? "A" : "B")));
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].code, 18);
        EXPECT_EQ(M().SuppressSend, 0);
        SetWord(c.offset, c.offset == 698 ? 0 : 2);
    }
    // An input word of 256 + n counts as n.
    SetWord(698, 0x0102);
    M().ApplyUnitParameters();
    EXPECT_TRUE(Down("rzbIn2"));
    EXPECT_TRUE(Down("rzbBackupIn2"));
}

TEST_F(StripsTest, PresetNumberNameAndLinkWords) {
    struct Case {
        int preset;
        const char* text;
    };
    for (const Case c : {Case{0, "F01"}, Case{1, "U01"}, Case{16, "U16"}, Case{-1, "F00"}}) {
        M().CurrentPreset = c.preset;
        M().ApplyUnitParameters();
        EXPECT_EQ(Text("lbPstNum"), c.text);
    }
    for (int i = 0; i < 7; ++i)
        SetByte(1 + i, 'A' + i);
    SetByte(8, 'Z'); // beyond the name
    M().ApplyUnitParameters();
    EXPECT_EQ(Text("lbPstName"), "ABCDEFG");

    // Link word 2 reads as linked everywhere, and stays 2.
    SetWord(1554, 2);
    M().ApplyUnitParameters();
    EXPECT_FALSE(C<QWidget>("rzbMenuInB").isEnabled());
    EXPECT_EQ(Text("lbGainInA"), "AB Gain");
    EXPECT_EQ(Text("rzbMenuInA"), "  Mic");
    EXPECT_EQ(M().Strips.MicABMode, 2);
    EXPECT_EQ(Word(1554), 2);
    EXPECT_TRUE(C<LPowerButton>("vrbMicAandB").Active());
    SetWord(1554, 1);
    M().ApplyUnitParameters();
    EXPECT_FALSE(C<QWidget>("rzbMenuInB").isEnabled());
    EXPECT_EQ(Text("lbGainInA"), "AB Gain");
    EXPECT_EQ(Text("rzbMenuInA"), "  Mic");
}

TEST_F(StripsTest, HiModeWordDecidesLampsAndOutputEnabling) {
    const QStringList outputs = OutputControlNames();
    EXPECT_EQ(outputs.size(), 103);
    for (const QString& n : outputs)
        EXPECT_NE(M().Find<QWidget>(n), nullptr) << n.toStdString();
    struct Case {
        int mode;
        const char* lit; // the one mode lamp lit, or none
        bool manual, enabled;
    };
    for (const Case c : {Case{0, "vrbHiModeAuto", false, false}, Case{1, "vrbHiModeVoice", true, true},
                         Case{2, "vrbHiModeDance", true, true}, Case{5, "", false, true}}) {
        SCOPED_TRACE(c.mode);
        SetWord(1550, c.mode);
        M().ApplyUnitParameters();
        for (const char* n : {"vrbHiModeAuto", "vrbHiModeVoice", "vrbHiModeDance"})
            EXPECT_EQ(C<LPowerButton>(n).Active(), QString(n) == c.lit) << n;
        EXPECT_EQ(C<LPowerButton>("vrbHiModeManual").Active(), c.manual);
        // Mode 5 leaves the enabling as the mode before it left it.
        for (const QString& n : outputs)
            EXPECT_EQ(C<QWidget>(n).isEnabled(), c.enabled) << n.toStdString();
        EXPECT_EQ(C<QWidget>("vrbHiModeVoice").isEnabled(), c.mode != 0);
        EXPECT_TRUE(C<QWidget>("isDelayOut2").isEnabled());
    }
}

TEST_F(StripsTest, FilledVolumeAboveItsLimitShowsAtTheLimitWithNothingStoredOrSent) {
    SetWord(1556, 90);
    SetWord(1558, 70);
    SetWord(In(2, 224), 95);
    SetWord(In(2, 226), 50);
    M().ApplyUnitParameters();
    for (const char* s : {"isMicVol", "isMicVolBackup1", "isMicVolBackup2", "isMicVolExtra"})
        EXPECT_EQ(Pos(s), 70) << s;
    EXPECT_EQ(Text("cvdMicVol"), "70");
    EXPECT_EQ(Word(1556), 90);
    for (const char* s : {"isGainInC", "isGainBackupInC", "isGainExtraInC"})
        EXPECT_EQ(Pos(s), 50) << s;
    EXPECT_EQ(Text("lbGainExtraNumInC"), "50");
    EXPECT_EQ(Word(In(2, 224)), 95);
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(StripsTest, CutFrequencyAndKeyShiftTexts) {
    struct Cut {
        int index;
        const char* text;
    };
    for (const Cut c : {Cut{0, " 19.7Hz"}, Cut{159, " 775.6Hz"}, Cut{169, " 977.2Hz"}, Cut{170, "1.00KHz"},
                        Cut{171, "1.02KHz"}, Cut{200, "2.00KHz"}, Cut{300, "20.16KHz"}})
        EXPECT_EQ(StripText::CutFrequency(c.index), c.text) << c.index;
    const char* const keys[] = {"b5", "b4", "b3", "b2", "b1", "Normal", "#1", "#2", "#3", "#4", "#5"};
    for (int p = 0; p <= 10; ++p)
        EXPECT_EQ(StripText::KeyShift(p), keys[p]);
    struct Thr {
        int pos;
        const char* text;
    };
    for (const Thr t : {Thr{-80, " -40.0dB"}, Thr{0, "  +0.0dB"}, Thr{40, " +20.0dB"}})
        EXPECT_EQ(StripText::Threshold(t.pos), t.text);
    struct Time {
        int pos;
        const char* text;
    };
    for (const Time t : {Time{0, "0.1ms"}, Time{2, "0.9ms"}, Time{3, "1ms"}, Time{98, "980ms"},
                         Time{99, "1.00s"}, Time{199, "4.00s"}})
        EXPECT_EQ(StripText::RvbTime(t.pos), t.text) << t.pos;
}

TEST_F(StripsTest, MonoEffectPresetRearrangesTheEchoColumnsAndSendsOnlyThePresetsCommands) {
    M().ApplyEffectParameters(Model());
    EXPECT_TRUE(sent.empty());
    SetWord(1160, 1);
    M().ApplyEffectParameters(Model());
    EXPECT_EQ(C<QWidget>("rzgEchoRepeat").x(), 545);
    EXPECT_EQ(C<QWidget>("rzgEchoRepeat2").x(), 696);
    EXPECT_FALSE(C<QWidget>("rzgEchoRepeat2").isHidden());
    EXPECT_EQ(Text("lbEchoRepeat"), "LRepeat");
    SetWord(1160, 0);
    M().ApplyEffectParameters(Model());
    EXPECT_EQ(C<QWidget>("rzgEchoRepeat").x(), 595);
    EXPECT_EQ(C<QWidget>("rzgEchoDelay").x(), 720);
    EXPECT_TRUE(C<QWidget>("rzgEchoRepeat2").isHidden());
    EXPECT_TRUE(C<QWidget>("rzgEchoDelay2").isHidden());
    EXPECT_EQ(Text("lbEchoDelay"), "Delay");
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(M().SuppressSend, 0);
}

// In a manual mode the output section is filled inside the whole fill, which
// draws the output graphs once at its end: they show what the output fill on
// its own draws, for the bands of the bank the mode shows.
TEST_F(StripsTest, OutputGraphsOfAWholeFillMatchTheOutputFillAlone) {
    const char* const graphs[] = {"fftDrawOut1", "fftDrawOut2", "fftDrawOut3", "fftDrawOut4"};
    std::vector<QImage> first;
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        SetWord(1550, mode);
        M().ApplyUnitParameters(); // the bands before the change below are on the graphs
        for (int ch = 3; ch <= 6; ++ch)
            for (int b = 0; b < 4; ++b)
                M().UnitControl->SetPeq(ch, b,
                                        PeqBand{std::uint16_t(90 + 10 * b + ch + 8 * mode),
                                                std::uint16_t(60 + 30 * b + 5 * ch), std::uint8_t(3 + b),
                                                std::uint8_t(b % 5)},
                                        0);
        M().ApplyUnitParameters();
        std::vector<QImage> whole;
        for (const char* g : graphs)
            whole.push_back(C<QWidget>(g).grab().toImage());
        M().ApplyOutputParameters(M().UnitControl.get());
        for (std::size_t i = 0; i < std::size(graphs); ++i)
            EXPECT_EQ(C<QWidget>(graphs[i]).grab().toImage(), whole[i]) << graphs[i];
        if (mode == 1)
            first = whole;
        else
            EXPECT_NE(first, whole); // the two modes show different banks
    }
}
