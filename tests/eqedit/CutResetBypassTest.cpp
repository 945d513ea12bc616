// Cut-filter controls, EQ reset with its confirmation, show-all and bypass.
#include "EqFixture.h"

#include "dialogs/TfmPeqRst.h"
#include "eq/CutCurve.h"

namespace {

// Plays a user's choice. setCurrentIndex alone does not emit activated, which Qt keeps for user
// interaction, so the signal is emitted by hand.
void Choose(LComboBox* box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
}

bool FlatSlot(const PlotFilter& f) {
    for (double v : f.Response)
        if (v != 0.0)
            return false;
    return true;
}

// Copies the whole unit image, so that a later comparison is not affected by edits made in
// between.
ByteSeq ImageBytes() {
    const auto b = std::as_const(*fmMain->UnitControl).Image().Bytes();
    return ByteSeq(b.begin(), b.end());
}

} // namespace

TEST_F(EqTest, SlopeAndBypassOfALowCut) {
    auto* slider = Get<LSlider>("isLowCutFreqInA");
    // While SuppressSend is set, a slider move is taken as the program's own: the position changes
    // but nothing is stored or sent.
    fmMain->SuppressSend = 1;
    slider->SetPosition(120);
    fmMain->SuppressSend = 0;
    Choose(Get<LComboBox>("rzcLowCutSlopInA"), 6); // "BL -18"
    auto hp = OfCode(MCS_HIGH_PASS);
    ASSERT_EQ(hp.size(), 1u);
    // The payload is channel, frequency low byte, frequency high byte and slope. The slope code is
    // the box index plus one, 6 giving 7, because 0 means off. The parentheses keep the macro from
    // splitting the list at its commas.
    EXPECT_EQ(hp[0].payload, (ByteSeq{0, 120, 0, 7}));
    EXPECT_FALSE(hp[0].force);
    // A slope change redraws without waiting for tmHpLpCurve, unlike a frequency move.
    EXPECT_EQ(PlotOf(0).Filter(CutLowSlot)->Type, int(TPlotFilterType::HighPass2Coef)) << "drawn at once";

    // Bypass down: slope 0 whatever the box says, forced, flat curve.
    sent.clear();
    auto* bypass = Get<LBmpButton>("rzbLowCutBypassInA");
    QTest::mouseClick(bypass, Qt::LeftButton);
    ASSERT_TRUE(bypass->Down());
    hp = OfCode(MCS_HIGH_PASS);
    ASSERT_EQ(hp.size(), 1u);
    EXPECT_EQ(hp[0].payload[3], 0);
    EXPECT_TRUE(hp[0].force);
    EXPECT_TRUE(FlatSlot(*PlotOf(0).Filter(CutLowSlot)));
    Choose(Get<LComboBox>("rzcLowCutSlopInA"), 2);
    EXPECT_EQ(OfCode(MCS_HIGH_PASS).back().payload[3], 0) << "a bypassed filter stays off";
    EXPECT_EQ(fmMain->UnitControl->GetHighPass(0).type, 0);
    // Released: the box's slope again, forced.
    QTest::mouseClick(bypass, Qt::LeftButton);
    // The box kept index 2, chosen during the bypass, and it now goes out as 2 + 1 = 3.
    EXPECT_EQ(OfCode(MCS_HIGH_PASS).back().payload[3], 3);
    EXPECT_TRUE(OfCode(MCS_HIGH_PASS).back().force);
    EXPECT_FALSE(FlatSlot(*PlotOf(0).Filter(CutLowSlot)));

    // The wheel never changes a slope.
    auto* box = Get<LComboBox>("rzcLowCutSlopInA");
    const int idx = box->currentIndex();
    // One wheel notch downwards, delivered straight to the box, so neither focus nor pointer
    // position plays a part.
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &wheel);
    EXPECT_EQ(box->currentIndex(), idx);
}

TEST_F(EqTest, CutFrequencySlidersTextsAndDeferredCurve) {
    struct Case {
        const char *slider, *box;
        int position;
        std::uint8_t code;
        const char* text;
    };
    // The first slider clamps: 300 is beyond its range and it stops at 500 Hz, which is index 140.
    // The second accepts 300, and position 40 gives 1000 * 2^(-130/30), about 49.6 Hz.
    const Case cases[] = {{"isLowCutFreqOut3", "cvdLowCutFreqOut3", 300, MCS_HIGH_PASS, " 500.0Hz"},
                          {"isLowCutFreqInC", "cvdLowCutFreqInC", 300, MCS_HIGH_PASS, "20.16KHz"},
                          {"isHighCutFreqOut3", "cvdHighCutFreqOut3", 40, MCS_LOW_PASS, " 49.6Hz"}};
    for (const Case& k : cases) {
        sent.clear();
        auto* s = Get<LSlider>(k.slider);
        s->SetPosition(k.position);
        EXPECT_EQ(Get<LValueBox>(k.box)->Text(), k.text);
        const auto frames = OfCode(k.code);
        ASSERT_EQ(frames.size(), 1u) << k.slider;
        // Compared with the slider's own position rather than k.position because of that clamp.
        // Position 300 arrives as bytes 44 and 1.
        EXPECT_EQ(frames[0].payload[1] | (frames[0].payload[2] << 8), s->Position());
        // Runs the pending redraw so that it does not carry over into the next case.
        ASSERT_TRUE(RunTimer("tmHpLpCurve"));
    }
    // A burst redraws once, with the newest frequency, after the tick.
    auto* s = Get<LSlider>("isLowCutFreqInB");
    const double drawn = PlotOf(1).Filter(CutLowSlot)->Freq;
    // Positions 60, 63 and so on up to 90 make eleven moves, which matches the eleven frames
    // expected below.
    for (int p = 60; p <= 90; p += 3)
        s->SetPosition(p);
    EXPECT_DOUBLE_EQ(PlotOf(1).Filter(CutLowSlot)->Freq, drawn);
    EXPECT_EQ(OfCode(MCS_HIGH_PASS).size(), 11u) << "every move is stored and sent";
    ASSERT_TRUE(RunTimer("tmHpLpCurve"));
    EXPECT_NEAR(PlotOf(1).Filter(CutLowSlot)->Freq, IndexToFreq(90), 1e-3);

    // Moved by the program, a slider changes neither the model nor the curve.
    sent.clear();
    const PeqBand before = fmMain->UnitControl->GetHighPass(1);
    fmMain->SuppressSend = 1;
    s->SetPosition(10);
    fmMain->SuppressSend = 0;
    EXPECT_EQ(fmMain->UnitControl->GetHighPass(1), before);
    // An idle timer shows that the silent move did not even schedule a redraw.
    EXPECT_FALSE(fmMain->Find<QTimer>("tmHpLpCurve")->isActive());
}

TEST_F(EqTest, TwoPendingRedrawsKeepTheirOwnEdits) {
    // A band slider and a cut slider moved within one tick each keep their edit.
    BandButton(0, 2)->Click();
    auto* bw = Get<LSlider>("isEqBwInA");
    // Picks a value other than the current one, so that the slider really changes and the edit is
    // made.
    const int q = bw->Position() == 47 ? 48 : 47;
    bw->SetPosition(q);
    Get<LSlider>("isLowCutFreqInB")->SetPosition(100);
    ASSERT_TRUE(RunTimer("tmEqCurve"));
    RunTimer("tmHpLpCurve");
    EXPECT_EQ(fmMain->UnitControl->GetPeqBand(0, 2).q, q);
    // The cut slider of channel 1 was touched before the band's tick. The band edit still belongs
    // to channel 0 and must not land on channel 1's current band.
    EXPECT_NE(fmMain->UnitControl->GetPeqBand(1, Table(1)->GetNowIndex()).q, q);
    EXPECT_NEAR(PlotOf(1).Filter(CutLowSlot)->Freq, IndexToFreq(100), 1e-3);
}

TEST_F(EqTest, EqResetAsksThenResetsEveryBand) {
    // Music bands away from their defaults first.
    for (int b = 0; b < 10; ++b)
        SetRow(2, b, 50 + b * 10, 150, 30, 1, b == 4);
    // The hook plays the user while the dialog would be open: it prepares the form, presses OK and
    // returns 1. The cancel test below returns 0 instead.
    presenter.onModal = [](QWidget* w) {
        auto* d = qobject_cast<TfmPeqRst*>(w);
        if (d) {
            d->FormShow();
            d->btnOK->Click();
        }
        return 1;
    };
    QTest::mouseClick(Get<LPowerButton>("vrbEqResetInC"), Qt::LeftButton);
    ASSERT_EQ(presenter.modal, QStringList{"fmPeqRst"});
    EXPECT_EQ(fmPeqRst->Channel, 2);
    auto peq = OfCode(MCS_PEQ);
    // Ten bands with three frames each.
    ASSERT_EQ(peq.size(), 30u);
    for (int i = 0; i < 10; ++i) {
        // Bands are reset from the last to the first, so frames 0 to 2 belong to band 9 and frames
        // 27 to 29 to band 0.
        const int n = 9 - i;
        const PeqBand def = fmMain->UnitControl->GetDefaultPeqBand(2, n);
        EXPECT_EQ(peq[3 * i].payload[1], n);
        EXPECT_FALSE(peq[3 * i].force);
        EXPECT_EQ(peq[3 * i + 1].payload[1], n);
        // The second frame of each group is the one that carries the defaults, and it is forced.
        EXPECT_TRUE(peq[3 * i + 1].force);
        EXPECT_EQ(PeqOf(peq[3 * i + 1]), def);
        EXPECT_EQ(peq[3 * i + 2].payload[1], 0) << "the table's change stores row 0";
        EXPECT_EQ(fmMain->UnitControl->GetPeqBand(2, n), def);
        EXPECT_EQ(fmMain->UnitControl->GetPeqBypass(2, n), 0);
        // The table counts frequency from index 170, which is 1000 Hz, so 170 is added to get the
        // stored index.
        EXPECT_EQ(Table(2)->GetFreqPosition(n) + 170, def.freq);
        EXPECT_FALSE(Table(2)->GetBypassValue(n));
    }
    // Band 0 is reset by the frame before this one, so the closing store of row 0 already carries
    // its defaults.
    EXPECT_EQ(PeqOf(peq.back()), fmMain->UnitControl->GetDefaultPeqBand(2, 0));
    EXPECT_FALSE(fmPeqRst->isVisible());
}

TEST_F(EqTest, EqResetCancelledChangesNothingButTheShownEffectEq) {
    auto* echo = Get<LBmpButton>("rzbEqSelEcho");
    auto* rvb = Get<LBmpButton>("rzbEqSelRvb");
    ASSERT_TRUE(echo->Down());
    presenter.onModal = [](QWidget* w) {
        if (auto* d = qobject_cast<TfmPeqRst*>(w)) {
            d->FormShow();
            EXPECT_EQ(d->lbReset->Caption(), fmMain->GetSidText("SID_PEQRST_RESET"));
            d->btnCancel->Click();
        }
        return 0;
    };
    // Taken before the click, so that any store made while the dialog is opened or cancelled shows
    // as a difference.
    const ByteSeq image = ImageBytes();
    QTest::mouseClick(Get<LPowerButton>("vrbEqResetOut6"), Qt::LeftButton);
    // Pressing reset for the reverb EQ brings it to the front even though the reset itself is then
    // cancelled.
    EXPECT_TRUE(rvb->Down());
    EXPECT_FALSE(echo->Down());
    EXPECT_EQ(fmPeqRst->Channel, 8);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(ImageBytes(), image);
}

TEST_F(EqTest, EqBypassShowAllAndMicEqBypass) {
    auto* g = Graph(4);
    auto* button = Get<LPowerButton>("vrbEqBypassOut2");
    QTest::mouseClick(button, Qt::LeftButton);
    // The mask has one bit per channel: channel 4 is 1 << 4 = 0x10.
    EXPECT_EQ(fmMain->UnitControl->GetEqBypassMask(), 0x0010);
    EXPECT_EQ(g->OverlayText(), "BYPASS");
    auto cmd = OfCode(75);
    ASSERT_EQ(cmd.size(), 1u);
    EXPECT_EQ(cmd[0].payload, (ByteSeq{4, 1}));
    EXPECT_TRUE(cmd[0].force) << "a switch of another channel must not replace it in the queue";
    // Recorded while the bypass is on and compared after it is off: the bypass marks the graph but
    // leaves the composite curve alone.
    const auto composite = PlotOf(4).Filter(Plot::SumSlot)->Response;
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(fmMain->UnitControl->GetEqBypassMask(), 0);
    EXPECT_TRUE(g->OverlayText().isEmpty());
    EXPECT_EQ(OfCode(75).back().payload, (ByteSeq{4, 0}));
    EXPECT_EQ(PlotOf(4).Filter(Plot::SumSlot)->Response, composite) << "the bands are not touched";

    // Show-all of the echo EQ brings the echo EQ up first.
    Get<LBmpButton>("rzbEqSelRvb")->SetDown(true);
    QTest::mouseClick(Get<LPowerButton>("vrbEqShowAllOut5"), Qt::LeftButton);
    EXPECT_TRUE(Get<LBmpButton>("rzbEqSelEcho")->Down());
    EXPECT_TRUE(Graph(7)->ParameterDisplay());
    QTest::mouseClick(Get<LPowerButton>("vrbEqShowAllOut5"), Qt::LeftButton);
    EXPECT_FALSE(Graph(7)->ParameterDisplay());

    // The microphone EQ bypass sends on a real change only.
    sent.clear();
    auto* mic = Get<LPowerButton>("vrbMicEqBypass");
    const bool was = fmMain->UnitControl->GetMicEqBypass() != 0;
    // Lines the button up with the stored state, so that the click is a real change and sends the
    // opposite value.
    mic->SetActive(was);
    mic->Click();
    ASSERT_EQ(OfCode(70).size(), 1u);
    EXPECT_EQ(OfCode(70)[0].payload, (ByteSeq{std::uint8_t(was ? 0 : 1)}));
    mic->SetActive(!was);
    // The button already agrees with the stored state, so calling the handler again must not add a
    // second frame.
    fmMain->vrbMicEqBypassClick(mic);
    EXPECT_EQ(OfCode(70).size(), 1u);
}
