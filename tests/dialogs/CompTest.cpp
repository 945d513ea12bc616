/*
 * Checks the compressor dialog at three levels: the pure curve function, the static functions that
 * format the value boxes, and the live dialog inside the main window. The dialog tests move
 * sliders and then read the plot traces, the box texts, the commands the fixture records in sent,
 * and the unit's stored record. Channel and the loading flag decide whether a move is forwarded,
 * so most tests set them before they touch a slider. The lamp test works the other way round,
 * feeding a level reply into the main window and reading the dialog.
 */
#include "DialogsFixture.h"
#include "controls/LXYPlot.h"
#include "dialogs/TfmComp.h"

#include <cmath>

namespace {

// The tolerance is needed because some expected values are quotients, such as 20/3, that have no
// exact binary form.
void ExpectPoint(QPointF got, double x, double y, const char* what) {
    EXPECT_NEAR(got.x(), x, 1e-9) << what;
    EXPECT_NEAR(got.y(), y, 1e-9) << what;
}

} // namespace

// The curve against its formula: unity gain below the threshold, slope 1/r
// above it, flat for the limiter.
TEST(CompCurveTest, PointsForThresholdsAndRatios) {
    // thr counts half decibels, so -40 is a knee at -20 dB. From there the first point is knee +
    // (20 - knee) / r at x = 20: ratio 14 is 1:20.0, giving -20 + 40/20 = -18. The marker is
    // expected 0.2 right of the knee and 0.4 below it.
    struct Case {
        int thr, ratio;
        double p0x, p0y, p1x, p1y, kx, ky;
    } cases[] = {
        {40, 7, 20, 20, 20, 20, 20.2, 19.6}, // knee at the top whatever the ratio
        {40, 15, 20, 20, 20, 20, 20.2, 19.6},
        {-80, 5, 20, -10, -40, -40, -39.8, -40.4}, // -40 dB at 1:2.0
        {0, 15, 20, 0, 0, 0, 0.2, -0.4},           // limiter: flat above
        {-20, 15, 20, -10, -10, -10, -9.8, -10.4},
        {-20, 0, 20, 20, -10, -10, -9.8, -10.4}, // 1:1.0 is the straight line
        {0, 0, 20, 20, 0, 0, 0.2, -0.4},
        {0, 7, 20, 20.0 / 3.0, 0, 0, 0.2, -0.4}, // 1:3.0
        {-40, 14, 20, -20 + 40.0 / 20.0, -20, -20, -19.8, -20.4},
        {20, 1, 20, 10 + 10 / 1.1, 10, 10, 10.2, 9.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "thr " << c.thr << " ratio " << c.ratio);
        const CompCurvePoints p = CompCurve(c.thr, c.ratio);
        ExpectPoint(p.Curve[0], c.p0x, c.p0y, "above");
        ExpectPoint(p.Curve[1], c.p1x, c.p1y, "knee");
        ExpectPoint(p.Curve[2], -40, -40, "bottom");
        ExpectPoint(p.Knee, c.kx, c.ky, "marker");
    }
}

// Threshold texts keep a width of eight and time texts a width of five by padding on the left;
// ratio texts are not padded. A time position is one less than its milliseconds, so 0 reads 1ms
// and 998 reads 999ms.
TEST(CompTextsTest, ValueBoxFormats) {
    EXPECT_EQ(TfmComp::ThresholdText(40), " +20.0dB");
    EXPECT_EQ(TfmComp::ThresholdText(0), "  +0.0dB");
    EXPECT_EQ(TfmComp::ThresholdText(-80), " -40.0dB");
    EXPECT_EQ(TfmComp::ThresholdText(-1), "  -0.5dB");
    EXPECT_EQ(TfmComp::TimeText(0), "  1ms");
    EXPECT_EQ(TfmComp::TimeText(49), " 50ms");
    EXPECT_EQ(TfmComp::TimeText(998), "999ms");
    EXPECT_EQ(TfmComp::RatioText(0), "1:1.0");
    EXPECT_EQ(TfmComp::RatioText(7), "1:3.0");
    EXPECT_EQ(TfmComp::RatioText(14), "1:20.0");
    EXPECT_EQ(TfmComp::RatioText(15), "Limit");
}

TEST_F(DialogsTest, CompressorStartsWithTheLayoutCurveAndTexts) {
    ASSERT_TRUE(fmComp);
    EXPECT_EQ(fmComp->Channel, 0);
    EXPECT_EQ(fmComp->size(), QSize(625, 298));
    const auto t0 = fmComp->ipComp->Trace(0);
    ASSERT_EQ(t0.size(), 3);
    ExpectPoint(t0[0], 20, 20, "0");
    ExpectPoint(t0[1], -10, -10, "1");
    ExpectPoint(t0[2], -40, -40, "2");
    // The marker starts 0.2 left of the knee and 0.4 above it, whereas CompCurve(40, 7) gives
    // (20.2, 19.6). This pair is therefore a layout value, not a computed one.
    ASSERT_EQ(fmComp->ipComp->Trace(1).size(), 1);
    ExpectPoint(fmComp->ipComp->Trace(1)[0], 19.8, 20.4, "marker");
    EXPECT_EQ(fmComp->cvdThreshold->Text(), " +20.0dB");
    EXPECT_EQ(fmComp->cvdAttack->Text(), " 50ms");
    EXPECT_EQ(fmComp->cvdRelease->Text(), "500ms");
    EXPECT_EQ(fmComp->cvdRatio->Text(), "1:3.0");
    EXPECT_FALSE(fmComp->ilrCompLed->Active());
}

// Threshold and ratio redraw the curve; moves while loading show but forward
// nothing; before the first opening (no channel) nothing is forwarded either.
TEST_F(DialogsTest, CompressorSlidersRedrawAndForwardOnlyWhenNotLoading) {
    // A real channel is set as well, so the loading flag alone accounts for nothing being sent.
    fmComp->SetLoading(true);
    fmComp->SetChannel(4);
    fmComp->isThreshold->SetPosition(-80);
    fmComp->isRatio->SetPosition(5);
    fmComp->isAttack->SetPosition(0);
    fmComp->isRelease->SetPosition(998);
    fmComp->SetLoading(false);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(fmComp->cvdThreshold->Text(), " -40.0dB");
    EXPECT_EQ(fmComp->cvdRatio->Text(), "1:2.0");
    EXPECT_EQ(fmComp->cvdAttack->Text(), "  1ms");
    EXPECT_EQ(fmComp->cvdRelease->Text(), "999ms");
    const auto t0 = fmComp->ipComp->Trace(0);
    ExpectPoint(t0[0], 20, -10, "0");
    ExpectPoint(t0[1], -40, -40, "1");
    ExpectPoint(fmComp->ipComp->Trace(1)[0], -39.8, -40.4, "marker");

    // With the knee still at -40 dB the limiter holds the right end at -40, where 1:2.0 had it at
    // -10.
    fmComp->isRatio->SetPosition(15);
    EXPECT_EQ(fmComp->cvdRatio->Text(), "Limit");
    ExpectPoint(fmComp->ipComp->Trace(0)[0], 20, -40, "flat");

    // The opposite case: loading is off and only the missing channel holds the move back. The
    // record is cleared first because the ratio move above ran with channel 4 and loading off.
    fmComp->SetChannel(0);
    sent.clear();
    fmComp->isAttack->SetPosition(10);
    EXPECT_TRUE(sent.empty());
}

TEST_F(DialogsTest, CompressorMovesReachTheModelAndTheUnit) {
    {
        fmComp->SetChannel(5);
        struct Case {
            LSlider* TfmComp::*slider;
            int position;
        } cases[] = {{&TfmComp::isThreshold, -10},
                     {&TfmComp::isAttack, 9},
                     {&TfmComp::isRelease, 100},
                     {&TfmComp::isRatio, 3}};
        // Clearing before each move ties the command to that one slider. Only the last command is
        // examined, so a move may send more than one.
        for (const Case& c : cases) {
            sent.clear();
            (fmComp->*c.slider)->SetPosition(c.position);
            ASSERT_FALSE(sent.empty());
            EXPECT_EQ(sent.back().code, 48);
            EXPECT_FALSE(sent.back().force);
            EXPECT_EQ(sent.back().payload.at(0), 5);
        }
        // Read after all four moves, so it also shows that a later slider does not overwrite what
        // an earlier one stored. The threshold is stored with 80 added, which makes position -10
        // into 70; the other three are stored as their positions.
        const CompRecord r = fmMain->UnitControl->GetComp(5);
        EXPECT_EQ(r.threshold, -10 + 80);
        EXPECT_EQ(r.attack, 9);
        EXPECT_EQ(r.release, 100);
        EXPECT_EQ(r.ratio, 3);
    }
}

TEST_F(DialogsTest, CompressorCaptionsInBothLanguages) {
    // The language is a plain assignment to the main window, so the captions are read only after a
    // further show.
    SetLanguage("English");
    ShowOnce(fmComp);
    EXPECT_EQ(fmComp->windowTitle(), "Compressor Setting");
    EXPECT_EQ(fmComp->lbCompLed->Caption(), "Active");
    EXPECT_EQ(fmComp->lbThreshold->Caption(), "Threshold");
    EXPECT_EQ(fmComp->lbAttack->Caption(), "Attack");
    EXPECT_EQ(fmComp->lbRelease->Caption(), "Release");
    EXPECT_EQ(fmComp->lbRatio->Caption(), "Ratio");
    SetLanguage("ChineseGB");
    ShowOnce(fmComp);
    EXPECT_EQ(fmComp->windowTitle(), QString::fromUtf8("压缩器设定"));
    EXPECT_EQ(fmComp->lbCompLed->Caption(), QString::fromUtf8("压缩器启动电平"));
    EXPECT_EQ(fmComp->lbThreshold->Caption(), QString::fromUtf8("阀值"));
    EXPECT_EQ(fmComp->lbAttack->Caption(), QString::fromUtf8("启动"));
    EXPECT_EQ(fmComp->lbRelease->Caption(), QString::fromUtf8("恢复"));
    EXPECT_EQ(fmComp->lbRatio->Caption(), QString::fromUtf8("比例"));
}

// The level replies mirror the lamp of the output the dialog edits, and only
// once it has one.
TEST_F(DialogsTest, CompressorLampFollowsItsOutputOnly) {
    // property() returns an invalid value for an unknown name, so this fixes the name as a string,
    // which a rename of the member alone could break.
    ASSERT_TRUE(fmComp->property("Channel").isValid());
    auto levels = [](std::uint8_t lampBits) {
        std::vector<std::uint8_t> p(41, 0);
        p[39] = lampBits;
        return p;
    };
    // Ratio words non-zero on every output, so the bits alone decide.
    for (int ch = 3; ch <= 6; ++ch) {
        // SuppressSend is raised around SetComp so that preparing the model sends no commands, and
        // lowered again before the replies are fed in.
        CompRecord r = fmMain->UnitControl->GetComp(ch);
        r.ratio = 7;
        fmMain->SuppressSend = 1;
        fmMain->UnitControl->SetComp(ch, r.ratio, r.attack, r.release, r.threshold);
        fmMain->SuppressSend = 0;
    }
    fmMain->OnLevelReply(levels(0x0F));
    EXPECT_FALSE(fmComp->ilrCompLed->Active()) << "no channel yet";
    fmComp->SetChannel(5);
    // Channels 3 to 6 use bits 0 to 3 of the lamp byte, so channel 5 answers to 0x04. The next
    // value, 0x0B, sets the other three bits and must leave the lamp dark.
    fmMain->OnLevelReply(levels(0x04));
    EXPECT_TRUE(fmComp->ilrCompLed->Active());
    fmMain->OnLevelReply(levels(0x0B));
    EXPECT_FALSE(fmComp->ilrCompLed->Active());
}
