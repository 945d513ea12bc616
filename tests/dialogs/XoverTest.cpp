/*
 * Drives the exciter and BBE windows through their sliders and buttons and checks the shown texts,
 * the frames collected in sent and the words stored in the unit image. Both windows are
 * LXoverWindow types that send a band as channel, gain, two frequency bytes and a kind. Expected
 * frequency texts come from Oracle, which recomputes them from the formula, and expected frames
 * from Xover. Moves made between SetLoading(true) and SetLoading(false) change the texts but send
 * nothing.
 */
#include "DialogsFixture.h"
#include "dialogs/EffectTexts.h"
#include "dialogs/TfmBbe.h"
#include "dialogs/TfmBbeInformation.h"
#include "dialogs/TfmExciter.h"

#include <cmath>

namespace {

// The box text by its own rule, from the frequency formula.
QString Oracle(int index, bool blank) {
    // Thirty index steps make one octave and index 170 is 1000 Hz: index 140 gives 500 Hz and
    // index 200 gives 2000 Hz.
    const double f = 1000 * std::pow(2.0, (index - 170) / 30.0);
    // Exactly 1000 Hz already counts as KHz, so index 170 reads 1.00KHz while 169 reads 977.2Hz.
    if (f >= 1000)
        return QString::asprintf(blank ? " %4.2fKHz" : "%4.2fKHz", f / 1000);
    return QString::asprintf(blank ? " %4.1fHz" : "%4.1fHz", f);
}

// Builds the expected payload with the frequency index split low byte first: 300 would become 44,
// 1, since 300 = 1 * 256 + 44. Xover(1, 4, 87, 2) is the bytes 1, 4, 87, 0, 2.
ByteSeq Xover(int channel, int gain, int freq, int kind) {
    return {std::uint8_t(channel), std::uint8_t(gain), std::uint8_t(freq & 0xFF), std::uint8_t(freq >> 8),
            std::uint8_t(kind)};
}

} // namespace

TEST(XoverTextTest, FrequencyTextsOverTheWholeGrid) {
    EXPECT_EQ(FreqIndexText(87, true, true), " 146.9Hz");
    EXPECT_EQ(FreqIndexText(170, false, false), "1.00KHz");
    EXPECT_EQ(FreqIndexText(270, false, false), "10.08KHz");
    EXPECT_EQ(FreqIndexText(169, false, true), " 977.2Hz");
    // Index 0 is about 19.7 Hz and index 300 about 20.16 KHz; both formats are compared at each
    // step in between.
    for (int i = 0; i <= 300; ++i) {
        EXPECT_EQ(FreqIndexText(i, true, true), Oracle(i, true)) << i;
        EXPECT_EQ(FreqIndexText(i, false, false), Oracle(i, false)) << i;
    }
}

// The texts must be right before any slider has moved, and setting them up must not have sent a
// frame, which the last check of this test covers.
TEST_F(DialogsTest, XoverWindowsShowTheirSlidersFromTheStart) {
    EXPECT_EQ(fmExciter->cvdExciterLowFreq->Text(), Oracle(87, true));
    EXPECT_EQ(fmExciter->cvdExciterLowGain->Text(), "15");
    EXPECT_EQ(fmExciter->cvdExciterHighFreq->Text(), Oracle(256, false));
    EXPECT_EQ(fmExciter->cvdExciterHighGain->Text(), "5");
    EXPECT_EQ(fmBbe->cvdBbeLowFreq->Text(), Oracle(57, true));
    EXPECT_EQ(fmBbe->cvdBbeLowGain->Text(), "50");
    EXPECT_EQ(fmBbe->cvdBbeHighFreq->Text(), Oracle(242, false));
    EXPECT_EQ(fmBbe->cvdBbeHighGain->Text(), "40");
    EXPECT_TRUE(fmBbe->rzbMode0->Down());
    EXPECT_FALSE(fmExciter->bnBypass->Down());
    // Ranges clamp.
    fmExciter->SetLoading(true);
    fmExciter->isExciterLowFreq->SetPosition(10);
    EXPECT_EQ(fmExciter->isExciterLowFreq->Position(), 55);
    fmExciter->isExciterHighFreq->SetPosition(999);
    EXPECT_EQ(fmExciter->isExciterHighFreq->Position(), 270);
    EXPECT_EQ(fmExciter->cvdExciterHighFreq->Text(), "10.08KHz");
    fmExciter->SetLoading(false);
    // The high gain is shown as (position - 10) * 10, so position 0 reads -100, 10 reads 0 and 20
    // reads 100.
    for (auto [pos, text] : {std::pair{0, "-100"}, {10, "0"}, {20, "100"}}) {
        fmBbe->SetLoading(true);
        fmBbe->isBbeHighGain->SetPosition(pos);
        fmBbe->SetLoading(false);
        EXPECT_EQ(fmBbe->cvdBbeHighGain->Text(), text);
    }
    EXPECT_TRUE(sent.empty());
}

// A band move stores the band and sends it whole, unforced; loading does
// neither.
TEST_F(DialogsTest, BandMovesSendTheWholeBand) {
    // The channel set here becomes the first payload byte of the exciter's frames; the BBE
    // window's frames carry 2.
    fmExciter->SetChannel(1);
    fmExciter->isExciterLowGain->SetPosition(4);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, 111);
    EXPECT_EQ(sent[0].payload, Xover(1, 4, 87, 2));
    EXPECT_FALSE(sent[0].force);
    EXPECT_TRUE(sent[0].framed);
    fmExciter->isExciterHighFreq->SetPosition(200);
    ASSERT_EQ(sent.size(), 2u);
    // Only the frequency moved, yet the frame also carries the gain, still at its starting
    // position 1, which is shown as 5.
    EXPECT_EQ(sent[1].payload, Xover(1, 1, 200, 3));
    fmBbe->isBbeLowFreq->SetPosition(30);
    fmBbe->isBbeHighGain->SetPosition(0);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[2].payload, Xover(2, 10, 30, 4));
    EXPECT_EQ(sent[3].payload, Xover(2, 0, 242, 1));

    {
        const UnitImage& img = fmMain->UnitControl->Image();
        // Gain and frequency are stored as neighbouring words, low band before high band, in both
        // windows' areas. The values must match the frames just sent.
        EXPECT_EQ(img.Word(232 + 214), 4);
        EXPECT_EQ(img.Word(232 + 216), 87);
        EXPECT_EQ(img.Word(232 + 218), 1);
        EXPECT_EQ(img.Word(232 + 220), 200);
        EXPECT_EQ(img.Word(678), 10);
        EXPECT_EQ(img.Word(680), 30);
        EXPECT_EQ(img.Word(682), 0);
        EXPECT_EQ(img.Word(684), 242);
    }

    sent.clear();
    fmExciter->SetLoading(true);
    fmExciter->isExciterLowGain->SetPosition(9);
    fmExciter->SetLoading(false);
    fmBbe->SetLoading(true);
    fmBbe->isBbeHighFreq->SetPosition(250);
    fmBbe->SetLoading(false);
    EXPECT_TRUE(sent.empty());
    // The text follows the slider even while loading: position 9 times 5 reads 45.
    EXPECT_EQ(fmExciter->cvdExciterLowGain->Text(), "45");
}

// The reference buttons: exactly two forced frames, low then high, none from
// the slider moves in between.
TEST_F(DialogsTest, ReferenceSettingsSendTwoForcedBands) {
    // Each case pairs a button with the two frames it must produce; the last argument of Xover
    // differs between low and high band and between the windows.
    struct Case {
        LXoverWindow* window;
        LBmpButton* button;
        int channel;
        ByteSeq low, high;
    } cases[] = {
        {fmExciter, fmExciter->bnExpert, 0, Xover(0, 2, 70, 2), Xover(0, 2, 225, 3)},
        {fmExciter, fmExciter->bnKaraoke, 0, Xover(0, 1, 90, 2), Xover(0, 12, 214, 3)},
        {fmBbe, fmBbe->bnExpert, 2, Xover(2, 10, 57, 4), Xover(2, 14, 242, 1)},
        {fmBbe, fmBbe->bnKaraoke, 2, Xover(2, 10, 66, 4), Xover(2, 16, 214, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button->objectName().toStdString() + " " + c.window->objectName().toStdString());
        // Clearing per case lets the count of two stand for this click alone.
        sent.clear();
        c.button->Click();
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0].payload, c.low);
        EXPECT_EQ(sent[1].payload, c.high);
        EXPECT_TRUE(sent[0].force);
        EXPECT_TRUE(sent[1].force);
        // The window must have left its loading state again, or later slider moves would no longer
        // be sent.
        EXPECT_EQ(c.window->Loading, 0);
    }
    // The last exciter case set index 214, and 1000 * 2^(44/30) is about 2764 Hz. The last BBE
    // case set gain 16, shown as (16 - 10) * 10 = 60.
    EXPECT_EQ(fmExciter->cvdExciterHighFreq->Text(), "2.76KHz");
    EXPECT_EQ(fmBbe->cvdBbeHighGain->Text(), "60");
}

// Unlike the sliders, the bypass button stores and sends while loading is on. The caption, the
// pressed state and the stored word must change together in both directions.
TEST_F(DialogsTest, ExciterSwitchActsAlsoWhileLoading) {
    SetLanguage("English");
    fmExciter->SetChannel(1);
    fmExciter->SetLoading(true);
    fmExciter->bnBypass->Click();
    EXPECT_TRUE(fmExciter->bnBypass->Down());
    EXPECT_EQ(fmExciter->bnBypass->Caption(), "BBE ON");
    {
        EXPECT_EQ(fmMain->UnitControl->Image().Word(232 + 222), 1);
        // Asserted first, because back() on an empty sequence is undefined.
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().code, 107);
    }
    fmExciter->SetLoading(false);
    fmExciter->bnBypass->Click();
    EXPECT_FALSE(fmExciter->bnBypass->Down());
    EXPECT_EQ(fmExciter->bnBypass->Caption(), "BBE OFF");
    { EXPECT_EQ(fmMain->UnitControl->Image().Word(232 + 222), 0); }
}

TEST_F(DialogsTest, EnhancerModeAndAutoExplanation) {
    // The mode buttons exclude each other, so pressing mode 2 has to release mode 0, which is down
    // at the start.
    fmBbe->rzbMode2->Click();
    EXPECT_TRUE(fmBbe->rzbMode2->Down());
    EXPECT_FALSE(fmBbe->rzbMode0->Down());
    {
        // A click on the button already down sends again.
        fmBbe->rzbMode2->Click();
        // One frame from the first click and one from the repeat, both forced and both carrying
        // the mode number as their single byte.
        ASSERT_EQ(sent.size(), 2u);
        for (const SentCommand& c : sent) {
            EXPECT_EQ(c.code, 105);
            EXPECT_TRUE(c.force);
            EXPECT_EQ(c.payload, ByteSeq{2});
        }
        EXPECT_EQ(fmMain->UnitControl->Image().Word(686), 2);
    }
    // The language is chosen before the click because the message is compared with its English
    // text.
    SetLanguage("English");
    fmBbe->sbBbeAuto->Click();
    EXPECT_EQ(presenter.modal, QStringList{"fmBbeInformation"});
    EXPECT_EQ(fmBbeInformation->lbMessage->Caption(), "In Auto mode, BBE will trun off when MIC has signal.");
}

TEST_F(DialogsTest, XoverCaptionsInBothLanguages) {
    struct Case {
        const char* language;
        QString exciter, bbe, expert, karaoke, low, high, freq, gain, off, on, autoMode, mode, info, ok;
    } cases[] = {
        {"English", "Exciter Setting", "Music BBE Setting", "Expert", "Karaoke", "Low Param", "High Param",
         "Freq", "Gain", "BBE OFF", "BBE ON", "BBE AUTO", "BBE Mode Select", "Information", "OK"},
        {"ChineseGB", QString::fromUtf8("话筒激励设定"), QString::fromUtf8("音乐激励设定"),
         QString::fromUtf8("专业箱参考值"), QString::fromUtf8("卡包箱参考值"), QString::fromUtf8("低频参数"),
         QString::fromUtf8("高频参数"), QString::fromUtf8("频率"), QString::fromUtf8("增益"),
         QString::fromUtf8("激励关"), QString::fromUtf8("激励开"), QString::fromUtf8("自动状态"),
         QString::fromUtf8("激励模式选择"), QString::fromUtf8("讯息"), QString::fromUtf8("确定")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The language is switched before the windows are shown, and the second round runs on
        // windows that already carry English captions, so it also proves that captions are
        // replaced.
        SetLanguage(c.language);
        ShowOnce(fmExciter);
        ShowOnce(fmBbe);
        ShowOnce(fmBbeInformation);
        EXPECT_EQ(fmExciter->windowTitle(), c.exciter);
        EXPECT_EQ(fmBbe->windowTitle(), c.bbe);
        // The casts give both list elements one type, without which the loop's list could not be
        // deduced.
        for (LXoverWindow* w : {static_cast<LXoverWindow*>(fmExciter), static_cast<LXoverWindow*>(fmBbe)}) {
            EXPECT_EQ(w->bnExpert->Caption(), c.expert);
            EXPECT_EQ(w->bnKaraoke->Caption(), c.karaoke);
            EXPECT_EQ(w->GroupLabel[0]->Caption(), c.low);
            EXPECT_EQ(w->GroupLabel[1]->Caption(), c.high);
            EXPECT_EQ(w->FreqLabel[1]->Caption(), c.freq);
            EXPECT_EQ(w->GainLabel[0]->Caption(), c.gain);
        }
        EXPECT_EQ(fmExciter->bnBypass->Caption(), c.off);
        EXPECT_EQ(fmBbe->rzbMode0->Caption(), c.off);
        EXPECT_EQ(fmBbe->rzbMode1->Caption(), c.on);
        EXPECT_EQ(fmBbe->rzbMode2->Caption(), c.autoMode);
        EXPECT_EQ(fmBbe->lbBbeMode->Caption(), c.mode);
        EXPECT_EQ(fmBbeInformation->windowTitle(), c.info);
        EXPECT_EQ(fmBbeInformation->btnOK->Caption(), c.ok);
    }
}
