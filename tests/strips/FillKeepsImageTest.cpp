// A fill shows the model and never writes into it: images out of every range
// and at every end stay byte for byte, every box shows the nearest value the
// control can show, and an edit starts from what is shown.
#include "StripsFixture.h"

#include "controls/TMyPEQGain.h"
#include "dialogs/TfmBbe.h"
#include "eq/Plot.h"
#include "protocol/ParamImage.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace {

constexpr int In(int ch, int field) {
    return 232 * ch + field;
}

std::vector<std::uint8_t> Bytes() {
    const auto b = fmMain->UnitControl->Image().Bytes();
    return {b.begin(), b.end()};
}

void Put(int offset, int value) {
    auto b = fmMain->UnitControl->Image().Bytes();
    b[offset] = std::uint8_t(value & 0xff);
    b[offset + 1] = std::uint8_t((value >> 8) & 0xff);
}

void PutBand(int at, int gain, int freq, int q, int type) {
    Put(at, gain);
    Put(at + 2, freq);
    auto b = fmMain->UnitControl->Image().Bytes();
    b[at + 4] = std::uint8_t(q);
    b[at + 5] = std::uint8_t(type);
}

// Every field at the top of what its control shows; what is no field stays 0xFF.
void PutTopEnds() {
    auto b = fmMain->UnitControl->Image().Bytes();
    std::fill(b.begin(), b.end(), 0xFF);
    const char name[] = "TOP END";
    for (int i = 0; i < 7; ++i)
        b[1 + i] = std::uint8_t(name[i]);
    for (int ch = 0; ch < 3; ++ch) {
        const int bands = ch < 2 ? 20 : 10;
        for (int k = 0; k < bands; ++k)
            PutBand(8 + 232 * ch + 6 * k, 240, 300, 100, 4);
        PutBand(ch < 2 ? 134 + 232 * ch : 538, 0, 300, 0, 10);
        Put(In(ch, 212), 1);
        Put(In(ch, 224), 100);
        Put(In(ch, 226), 100);
        if (ch < 2) {
            Put(In(ch, 228), 1);
            Put(In(ch, 230), 6);
        }
    }
    Put(678, 20);
    Put(680, 73);
    Put(682, 20);
    Put(684, 288);
    Put(686, 2);
    Put(696, 10);
    Put(698, 4);
    Put(700, 100);
    Put(702, 100);
    for (int o = 0; o < 4; ++o) {
        for (int block : {704 + 98 * o, 1228 + 80 * o}) {
            for (int k = 0; k < 12; ++k)
                PutBand(block + 6 * k, 240, o == 2 ? 118 : 300, 100, 4);
            if (o == 2) {
                PutBand(block + 36, 0, 140, 0, 10);
                PutBand(block + 42, 0, 140, 0, 10);
            }
            for (int s = 0; s < 4; ++s)
                Put(block + 72 + 2 * s, 100);
        }
        const int a = 704 + 98 * o;
        Put(a + 80, 15);
        Put(a + 82, 199);
        Put(a + 84, 998);
        Put(a + 86, 120);
        Put(a + 90, 1);
        Put(a + 92, 4800);
        Put(a + 94, 4800);
    }
    Put(996, 120);
    for (int k = 0; k < 8; ++k) {
        PutBand(1096 + 6 * k, 240, 300, 100, 4);
        PutBand(1162 + 6 * k, 240, 300, 100, 4);
    }
    const std::pair<int, int> effect[] = {{1144, 250}, {1146, 400}, {1148, 400}, {1150, 100}, {1152, 100},
                                          {1154, 100}, {1156, 100}, {1158, 1},   {1160, 1},   {1210, 250},
                                          {1212, 50},  {1214, 70},  {1216, 30},  {1218, 100}, {1220, 199},
                                          {1222, 1},   {1224, 100}, {1226, 100}};
    for (auto [at, v] : effect)
        Put(at, v);
    const std::pair<int, int> flags[] = {{1548, 0x01FF}, {1550, 2},   {1552, 1}, {1554, 1},
                                         {1556, 100},    {1558, 100}, {1560, 2}, {1566, 0x7F}};
    for (auto [at, v] : flags)
        Put(at, v);
}

// What a family of controls shows: every value box and value label whose
// name matches the pattern shows the text.
struct Shown {
    const char* pattern;
    const char* text;
};

// The top of every scale: what an image at its top ends and an image out of
// every range both show.
const Shown TopTexts[] = {
    {"^cvd(Mic|Music|Echo|Rvb)Bal(Backup)?Out[1-4]$", "100"},
    {"^cvd(Mic|Dvd|Bgm)?(Limit|Gain)(Backup[12]?|Extra)?(In[ABC]|Out5)?$", "100"},
    {"^cvdMicVol(Backup[12])?$", "100"},
    {"^lb(MicVolExtraNum|GainExtraNum(InC|Out5))$", "100"},
    {"^cvdCompThresholdOut[1-4]$", " +20.0dB"},
    {"^cvd(L|R)?DelayOut[1-4]$", "100.00ms"},
    {"^cvd(L|R)?MeterOut[1-4]$", "34.40M"},
    {"^cvdEchoDelay2?$", " 400 ms"},
    {"^cvdEchoPreDelay$", " 250 ms"},
    {"^cvdEcho(Repeat2?|Double)$", " 100%"},
    {"^cvdEchoGain$", "100"},
    {"^cvdRvbGain$", "100"},
    {"^cvdRvbPreDelay$", " 250 ms"},
    {"^cvdRvbTime$", "4.00s"},
    {"^cvdRvbStereo$", " 50 ms"},
    {"^cvdRvbExciter$", " 70"},
    {"^cvdRvbReflect$", " 30"},
    {"^cvdLowCutFreqIn[ABC]$", "20.16KHz"},
    {"^cvd(Low|High)CutFreqOut3$", " 500.0Hz"},
    {"^cvdKeyShiftInC$", "#5"},
    {"^edOut3Agc$", " -60.0dB"},
    {"^cvdEqFreq(In[ABC]|Out[124])$", "20.16KHz"},
    {"^lbEqFreqOut[56]$", "20.16KHz"},
    {"^lbEqFreqOut3$", " 300.8Hz"},
    {"^(cvdEqBw(In[ABC]|Out[124])|lbEqBwOut[356])$", "128.00"},
    {"^(cvdEqGain(In[ABC]|Out[124])|lbEqGainOut[356])$", "+12.0dB"},
    {"^cvdEqFreqOut[356]$", ""},
};

// The bottom of every scale: an image of zeros.
const Shown BottomTexts[] = {
    {"^cvd(Mic|Music|Echo|Rvb)Bal(Backup)?Out[1-4]$", "  0"},
    {"^cvd(MicLimit(Backup[12])?|Limit(Backup)?(InC|Out5)|DvdGain|BgmGain)$", "  0"},
    {"^cvd(MicVol(Backup[12])?|Gain(Backup|Extra)?(In[ABC]|Out5))$", "0"},
    {"^lb(MicVolExtraNum|GainExtraNum(InC|Out5))$", "0"},
    {"^cvdCompThresholdOut[1-4]$", " -40.0dB"},
    {"^cvd(L|R)?DelayOut[1-4]$", "0.00ms"},
    {"^cvd(L|R)?MeterOut[1-4]$", "0.00M"},
    {"^cvdEcho(Pre)?Delay2?$", "   0 ms"},
    {"^cvdEcho(Repeat2?|Double)$", "   0%"},
    {"^cvdEchoGain$", "  0"},
    {"^cvdRvbGain$", " 0"},
    {"^cvdRvbPreDelay$", "   0 ms"},
    {"^cvdRvbTime$", "0.1ms"},
    {"^cvdRvbStereo$", "  0 ms"},
    {"^cvdRvb(Exciter|Reflect)$", "  0"},
    {"^cvd(Low|High)CutFreq(In[ABC]|Out3)$", " 19.7Hz"},
    {"^cvdKeyShiftInC$", "b5"},
    {"^edOut3Agc$", "  +0.0dB"},
    {"^(cvdEqFreq(In[ABC]|Out[124])|lbEqFreqOut[356])$", " 19.7Hz"},
    {"^(cvdEqBw(In[ABC]|Out[124])|lbEqBwOut[356])$", "0.40"},
    {"^(cvdEqGain(In[ABC]|Out[124])|lbEqGainOut[356])$", "-12.0dB"},
    {"^cvdEqFreqOut[356]$", ""},
};

// Every value box and every value label of the EQ panels and level numbers.
QStringList ValueTextControls() {
    static const QRegularExpression labels(
        "^lb(Eq(Freq|Bw|Gain)Out[356]|MicVolExtraNum|GainExtraNum(InC|Out5))$");
    QStringList names;
    for (LValueBox* b : fmMain->findChildren<LValueBox*>())
        names << b->objectName();
    for (LLabel* l : fmMain->findChildren<LLabel*>())
        if (labels.match(l->objectName()).hasMatch())
            names << l->objectName();
    return names;
}

QString ShownText(const QString& name) {
    QObject* o = fmMain->FindObject(name);
    if (auto* b = qobject_cast<LValueBox*>(o))
        return b->Text();
    if (auto* l = qobject_cast<LLabel*>(o))
        return l->Caption();
    return "<none>";
}

// Each control takes the first pattern it matches; every one must match.
template <std::size_t N> void ExpectTexts(const Shown (&table)[N]) {
    for (const QString& name : ValueTextControls()) {
        const Shown* row = nullptr;
        for (const Shown& s : table)
            if (QRegularExpression(s.pattern).match(name).hasMatch()) {
                row = &s;
                break;
            }
        if (!row) {
            ADD_FAILURE() << "no row for " << name.toStdString() << " showing "
                          << ShownText(name).toStdString();
            continue;
        }
        EXPECT_EQ(ShownText(name), QString(row->text)) << name.toStdString();
    }
}

const char* const Tables[] = {"peqPeqInA",  "peqPeqInB",  "peqPeqInC",  "peqPeqOut1", "peqPeqOut2",
                              "peqPeqOut3", "peqPeqOut4", "peqPeqOut5", "peqPeqOut6"};

} // namespace

class FillKeepsImageTest : public StripsTest {
protected:
    // Fill, then page through the window and switch the language both ways:
    // none of it may change a byte.
    void FillAndLookAround(const std::vector<std::uint8_t>& image) {
        const ByteSeq file = Model().EncodePresetImage();
        M().ApplyUnitParameters();
        EXPECT_EQ(Bytes(), image);
        for (const char* page : {"rzbMenuOut3", "rzbMenuOut5", "rzbMenuInC", "rzbMenuGain", "rzbMenuInA"})
            C<LBmpButton>(page).Click();
        C<LMenuItem>("ChineseSimplified").Click();
        C<LMenuItem>("English").Click();
        EXPECT_EQ(Bytes(), image);
        EXPECT_EQ(Model().EncodePresetImage(), file);
        // Only the fill's heartbeat went out.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].code, 18);
        sent.clear();
    }
    void ExpectTopEndsShown() {
        ExpectTexts(TopTexts);
        for (const char* t : Tables) {
            auto& peq = C<TMyPEQGain>(t);
            const bool sub = QString(t) == "peqPeqOut3";
            for (int r = 0; r < peq.GetChannelNumber(); ++r) {
                SCOPED_TRACE(std::string(t) + " row " + std::to_string(r));
                EXPECT_EQ(peq.FrequencyBox(r)->text(), sub ? "300.8Hz" : "20.16KHz");
                EXPECT_EQ(peq.GainBox(r)->text(), "12dB");
                EXPECT_EQ(peq.QBox(r)->text(), "128.00");
                EXPECT_EQ(peq.GetTypeValue(r), 4);
            }
        }
        // The curves draw the same reading: High Cut bands at the top of the scales.
        for (int c = 0; c < 9; ++c) {
            const PlotFilter& f = *M().FPlots[std::size_t(c)]->Filter(0);
            EXPECT_EQ(f.Type, int(TPlotFilterType::LowPass2)) << c;
            EXPECT_NEAR(f.Gain, 12, 1e-9) << c;
            EXPECT_NEAR(f.Freq, c == 5 ? 300.8 : 20158.7, 0.1) << c;
        }
        for (const char* c : {"rzcLowCutSlopInA", "rzcLowCutSlopInB", "rzcLowCutSlopInC", "rzcLowCutSlopOut3",
                              "rzcHighCutSlopOut3"})
            EXPECT_EQ(C<LComboBox>(c).ItemIndex(), 9) << c; // "LK -24"
        for (const char* b :
             {"rzbFbtLevel6InA", "rzbFbtLevel6InB", "rzbIn4", "rzbBackupIn4", "rzbInvInA", "rzbGateInC",
              "rzbPhaseOut4", "rzbGainMuteOut4R", "rzbEchoType2", "rzbEchoStereo"})
            EXPECT_TRUE(Down(b)) << b;
        EXPECT_FALSE(Down("rzbLowCutBypassInA"));
        EXPECT_TRUE(fmBbe->rzbMode2->Down());
        EXPECT_EQ(Text("rzbMenuInA"), "  Mic");
        EXPECT_FALSE(C<QWidget>("rzbMenuInB").isEnabled());
    }
};

TEST_F(FillKeepsImageTest, AnImageOutOfEveryRangeStaysTheUnitsAndShowsTheTopEnds) {
    auto b = Model().Image().Bytes();
    std::fill(b.begin(), b.end(), 0xFF);
    const auto image = Bytes();
    FillAndLookAround(image);
    ExpectTopEndsShown();
    EXPECT_EQ(Text("lbWorkingStatus"), "Working Status : ");
}

TEST_F(FillKeepsImageTest, AnImageAtItsTopEndsStaysAndShowsTheSame) {
    PutTopEnds();
    const auto image = Bytes();
    FillAndLookAround(image);
    ExpectTopEndsShown();
    EXPECT_EQ(Text("lbWorkingStatus"), "Working Status : U01");
    EXPECT_EQ(Text("lbPstName"), "TOP END");
}

TEST_F(FillKeepsImageTest, AnImageOfZerosStaysAndShowsTheBottomEnds) {
    auto b = Model().Image().Bytes();
    std::fill(b.begin(), b.end(), 0x00);
    const auto image = Bytes();
    FillAndLookAround(image);
    ExpectTexts(BottomTexts);
    for (const char* t : Tables) {
        auto& peq = C<TMyPEQGain>(t);
        EXPECT_EQ(peq.FrequencyBox(0)->text(), "19.7Hz") << t;
        EXPECT_EQ(peq.GainBox(0)->text(), "-12dB") << t;
        EXPECT_EQ(peq.QBox(0)->text(), "0.40") << t;
        EXPECT_EQ(peq.GetTypeValue(0), 0) << t;
    }
    EXPECT_TRUE(Down("rzbLowCutBypassInA"));
    EXPECT_TRUE(Down("rzbFbtLevel0InB"));
    EXPECT_TRUE(Down("rzbIn0"));
    EXPECT_EQ(C<LComboBox>("rzcHighCutSlopOut3").ItemIndex(), -1);
    EXPECT_EQ(Text("lbWorkingStatus"), "Working Status : Memorize");
    EXPECT_EQ(Text("rzbMenuInA"), " MicA");
}

// Edits after an out-of-range fill go out from what the controls showed.
TEST_F(FillKeepsImageTest, AnEditStartsFromTheReadingShown) {
    auto b = Model().Image().Bytes();
    std::fill(b.begin(), b.end(), 0xFF);
    M().ApplyUnitParameters();
    sent.clear();

    // One Left key in a microphone's frequency box: band 1 one step down.
    // Mic A's band is a peak whose Q index 128 showed as 128.00 (index 100);
    // Mic B's type 255 showed as High Cut, and the edit keeps it so (with
    // the cut's own Q rule), not the Peak of an empty list.
    Model().Image().Bytes()[8 + 5] = 0;
    M().ApplyUnitParameters();
    sent.clear();
    int key = Qt::Key_Left;
    M().cvdEqFreqInAKeyDown(&C<LValueBox>("cvdEqFreqInA"), key, {});
    M().tmEqCurveTimer();
    ASSERT_EQ(Sent(51).size(), 1u);
    EXPECT_EQ(Sent(51)[0], Frame(51, {0, 0, 240, 0, 299 & 0xff, 299 >> 8, 100, 0}));
    EXPECT_EQ(C<TMyPEQGain>("peqPeqInA").QBox(0)->text(), "128.00");
    C<LBmpButton>("rzbMenuInB").setEnabled(true);
    sent.clear();
    key = Qt::Key_Left;
    M().cvdEqFreqInAKeyDown(&C<LValueBox>("cvdEqFreqInB"), key, {});
    M().tmEqCurveTimer();
    ASSERT_FALSE(Sent(51).empty());
    EXPECT_EQ(Sent(51).back(), Frame(51, {1, 0, 240, 0, 299 & 0xff, 299 >> 8, 35, 4}));

    // A cut slider moved goes out with the slope its list shows.
    C<LSlider>("isLowCutFreqInB").SetPosition(299);
    ASSERT_EQ(Sent(50).size(), 1u);
    EXPECT_EQ(Sent(50)[0], Frame(50, {1, 299 & 0xff, 299 >> 8, 10}));

    // Commands that carry several words send the others as shown, and the
    // model keeps what was sent.
    C<LSlider>("isEchoGain").SetPosition(99);
    ASSERT_EQ(Sent(59).size(), 1u);
    EXPECT_EQ(Sent(59)[0], Frame(59, Words({}, {250, 400, 100, 99, 100})));
    for (auto [at, v] : {std::pair{1144, 250}, {1146, 400}, {1150, 100}, {1154, 99}, {1156, 100}})
        EXPECT_EQ(Word(at), v) << at;
    C<LSlider>("isCompThresholdOut1").SetPosition(39);
    ASSERT_EQ(Sent(48).size(), 1u);
    EXPECT_EQ(Sent(48)[0], Frame(48, Words({3}, {15, 199, 998, 119})));

    // A delay step goes out from the slider's end, 4800.
    C<LSlider>("isDelayOut2").SetPosition(4799);
    ASSERT_EQ(Sent(56).size(), 1u);
    EXPECT_EQ(Sent(56)[0], Frame(56, Words({4}, {4799})));
}

TEST_F(FillKeepsImageTest, EveryValueBoxShowsItsTextAtStartUp) {
    const Shown startup[] = {
        // The subwoofer's default mixes in the music alone.
        {"^cvd(Mic|Echo|Rvb)Bal(Backup)?Out3$", "  0"},
        {"^cvd(Mic|Music|Echo|Rvb)Bal(Backup)?Out[1-4]$", " 90"},
        {"^cvd(MicLimit(Backup[12])?|Limit(Backup)?(InC|Out5)|DvdGain|BgmGain)$", "100"},
        {"^cvd(MicVol(Backup[12])?|Gain(Backup)?InC)$", "0"},
        {"^lb(MicVolExtraNum|GainExtraNumInC)$", "0"},
        {"^cvdGainIn[AB]$", "80"},
        {"^(cvdGain(Backup|Extra)?Out5|lbGainExtraNumOut5)$", "50"},
        {"^cvdCompThresholdOut[1-4]$", " +20.0dB"},
        {"^cvd(L|R)?DelayOut[1-4]$", "0.00ms"},
        {"^cvd(L|R)?MeterOut[1-4]$", "0.00M"},
        {"^cvdEchoDelay2?$", " 210 ms"},
        {"^cvdEchoPreDelay$", "   5 ms"},
        {"^cvdEchoRepeat2?$", "  50%"},
        {"^cvdEchoDouble$", "  65%"},
        {"^cvdEchoGain$", " 75"},
        {"^cvdRvbGain$", "20"},
        {"^cvdRvbPreDelay$", "  25 ms"},
        {"^cvdRvbTime$", "1.49s"},
        {"^cvdRvbStereo$", "  0 ms"},
        {"^cvdRvbExciter$", " 36"},
        {"^cvdRvbReflect$", " 15"},
        {"^cvdLowCutFreqIn[AB]$", " 55.7Hz"},
        {"^cvdLowCutFreq(InC|Out3)$", " 19.7Hz"},
        {"^cvdHighCutFreqOut3$", " 101.5Hz"},
        {"^cvdKeyShiftInC$", "Normal"},
        {"^edOut3Agc$", "  +0.0dB"},
        {"^cvdEqFreqIn[AB]$", " 29.8Hz"},
        {"^cvdEqFreqInC$", " 31.2Hz"},
        {"^cvdEqFreqOut1$", " 25.4Hz"},
        {"^cvdEqFreqOut[24]$", " 30.5Hz"},
        {"^lbEqFreqOut3$", " 26.0Hz"},
        {"^lbEqFreqOut5$", " 70.2Hz"},
        {"^lbEqFreqOut6$", " 80.6Hz"},
        {"^(cvdEqBwIn[AB]|lbEqBwOut3)$", "4.00"},
        {"^cvdEqBwInC$", "1.40"},
        {"^cvdEqBwOut[124]$", "1.70"},
        {"^lbEqBwOut5$", "0.40"},
        {"^lbEqBwOut6$", "0.45"},
        {"^(cvdEqGain(In[ABC]|Out[124])|lbEqGainOut[356])$", "+0.0dB"},
        {"^cvdEqFreqOut[356]$", ""}, // keyboard targets only
    };
    ExpectTexts(startup);
    // Every band row shows the image's type from the start.
    for (const char* t : Tables) {
        auto& peq = C<TMyPEQGain>(t);
        for (int r = 0; r < peq.GetChannelNumber(); ++r)
            EXPECT_EQ(peq.GetTypeValue(r), Model().GetPeqBand(ControlTag(&peq), r).type) << t << " row " << r;
    }
}
