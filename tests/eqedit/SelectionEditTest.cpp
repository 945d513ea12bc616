// Band selection, the parameter panel, and edits from the table, sliders and keys.
#include "EqFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The three readers below use the result of Find unchecked, so a name must belong to an existing
// control of that class.
int Pos(const QString& slider) {
    return fmMain->Find<LSlider>(slider)->Position();
}
QString BoxText(const QString& n) {
    return fmMain->Find<LValueBox>(n)->Text();
}
QString LabelText(const QString& n) {
    return fmMain->Find<LLabel>(n)->Caption();
}

} // namespace

TEST_F(EqTest, PanelTextsOfTheValuesShown) {
    struct Case {
        double q, gain, freq;
        const char *freqText, *gainText, *qText;
    };
    // The rows cover gains of -12 and +12 dB, both ends of the frequency scale and the change of
    // unit: 440 is shown in Hz with a leading space, 1000 already in KHz.
    const Case cases[] = {{0.4, 0, 19.686, " 19.7Hz", "+0.0dB", "0.40"},
                          {128, -0.1, 1000, "1.00KHz", "-0.1dB", "128.00"},
                          {1.0, 12, 20158.7, "20.16KHz", "+12.0dB", "1.00"},
                          {3.0, -12, 440, " 440.0Hz", "-12.0dB", "3.00"}};
    for (const Case& k : cases) {
        fmMain->ShowBandParameters(0, k.q, k.gain, k.freq);
        EXPECT_EQ(BoxText("cvdEqFreqInA"), k.freqText);
        EXPECT_EQ(BoxText("cvdEqGainInA"), k.gainText);
        EXPECT_EQ(BoxText("cvdEqBwInA"), k.qText);
        // The slider holds an index with 30 steps to the octave: 19.686 Hz is 0, 1000 Hz is 170
        // and 20158.7 Hz is 300. The clamp keeps rounding at the ends inside that scale.
        EXPECT_EQ(Pos("isEqFreqInA"), std::clamp(FreqToIndex(k.freq), 0, 300));
        // Three sections show their values in labels and leave the boxes alone.
        fmMain->ShowBandParameters(5, k.q, k.gain, k.freq);
        EXPECT_EQ(LabelText("lbEqGainOut3"), k.gainText);
        EXPECT_EQ(LabelText("lbEqBwOut3"), k.qText);
    }
    EXPECT_TRUE(BoxText("cvdEqFreqOut3").isEmpty());
    EXPECT_TRUE(sent.empty()) << "showing sends nothing";

    // While the program fills, the panel keeps what it showed.
    fmMain->SuppressSend = 1;
    // The loop's last case left -12.0 dB in this panel, so a +5.0 dB text afterwards would mean
    // the flag was ignored.
    fmMain->ShowBandParameters(0, 0.4, 5, 100);
    fmMain->SuppressSend = 0;
    EXPECT_EQ(BoxText("cvdEqGainInA"), "-12.0dB");
}

TEST_F(EqTest, BandButtonAndRowClickSelectTheBand) {
    fmMain->show();
    // Written before the band is selected, so the panel has to pick the values up from the click.
    // Gain index 120 is 0 dB at 0.1 dB a step, so 150 reads +3.0 dB.
    SetRow(1, 18, 200, 150, 20, 0);
    // The button of band 19 of Mic B, by a real click.
    LBmpButton* b19 = BandButton(1, 18);
    EXPECT_EQ(b19->Caption(), "M");
    QTest::mouseClick(b19, Qt::LeftButton);
    EXPECT_TRUE(b19->Down());
    EXPECT_FALSE(BandButton(1, 0)->Down()) << "the group lets band 1 go";
    EXPECT_EQ(Table(1)->GetNowIndex(), 18);
    EXPECT_EQ(BoxText("cvdEqGainInB"), "+3.0dB");
    EXPECT_EQ(Pos("isEqFreqInB"), 200);
    // isVisibleTo asks only whether the label would show along with its panel, so the panel itself
    // need not be on screen.
    EXPECT_TRUE(fmMain->Find<LLabel>("lbFftParamInB")->isVisibleTo(fmMain->Find<QWidget>("rzgFftInB")));
    EXPECT_TRUE(BandButton(0, 0)->Down()) << "other channels keep their band";

    // A press into a row's box makes that row current and presses its button.
    SetRow(4, 3, 100, 90, 16, 1);
    QLineEdit* gainBox = Table(4)->GainBox(3);
    // A press with no release is enough to select the row. Index 90 is (90 - 120) / 10 = -3.0 dB,
    // and index 100 is 19.686 * 2^(100/30) = 198.4 Hz.
    QTest::mousePress(gainBox, Qt::LeftButton);
    EXPECT_EQ(Table(4)->GetNowIndex(), 3);
    EXPECT_TRUE(BandButton(4, 3)->Down());
    EXPECT_EQ(BoxText("cvdEqGainOut2"), "-3.0dB");
    EXPECT_EQ(BoxText("cvdEqFreqOut2"), " 198.4Hz");
    EXPECT_TRUE(sent.empty()) << "selecting sends nothing";
}

TEST_F(EqTest, ClearingAndReselecting) {
    // A band other than the first, so clearing has to release a button that the fixture's own fill
    // did not press.
    BandButton(0, 5)->Click();
    fmMain->ClearEqSelection();
    for (int c = 0; c < 9; ++c) {
        // Row 15 is where a cleared table is left. The microphone tables have a real band there,
        // so the index alone does not tell cleared from selected; the buttons do.
        EXPECT_EQ(Table(c)->GetNowIndex(), 15) << c;
        for (int b = 0; b < Table(c)->GetChannelNumber(); ++b)
            ASSERT_FALSE(BandButton(c, b)->Down()) << c << "/" << b;
    }
    EXPECT_EQ(BoxText("cvdEqFreqInA"), " 19.7Hz");
    EXPECT_EQ(BoxText("cvdEqBwInA"), "0.40");
    EXPECT_FALSE(Graph(0)->CurveDisplay());
    fmMain->ClearEqSelection(); // twice is once
    EXPECT_EQ(Table(8)->GetNowIndex(), 15);

    // With no band chosen, a slider has no band to edit.
    fmMain->Find<LSlider>("isEqGainInA")->SetPosition(200);
    // The result is ignored because the timer may never have been armed. If it was, its tick must
    // pass before the checks below mean anything.
    RunTimer("tmEqCurve");
    EXPECT_TRUE(OfCode(MCS_PEQ).empty());
    // Row 15 is current but not chosen, so this is the band a stray edit would land in.
    EXPECT_NE(fmMain->UnitControl->GetPeqBand(0, 15).gain, 200);

    // Band 16 of a microphone is a band like any other.
    BandButton(0, 15)->Click();
    fmMain->ClearEqSelection();
    EXPECT_FALSE(BandButton(0, 15)->Down());

    fmMain->SelectFirstEqBand();
    for (int c = 0; c < 9; ++c) {
        EXPECT_TRUE(BandButton(c, 0)->Down()) << c;
        EXPECT_EQ(Table(c)->GetNowIndex(), 0);
    }
}

TEST_F(EqTest, SliderBurstStoresAndSendsTheLastValueOnce) {
    BandButton(3, 2)->Click();
    auto* gain = fmMain->Find<LSlider>("isEqGainOut1");
    for (int p = 125; p <= 150; ++p)
        gain->SetPosition(p);
    EXPECT_EQ(BoxText("cvdEqGainOut1"), "+3.0dB") << "the text follows every move";
    EXPECT_TRUE(OfCode(MCS_PEQ).empty()) << "the band waits for the tick";
    // RunTimer fails if the slider moves did not arm the timer, and otherwise waits until the tick
    // has passed.
    ASSERT_TRUE(RunTimer("tmEqCurve"));
    auto peq = OfCode(MCS_PEQ);
    // The 26 moves collapse into one command that carries the last position, 150.
    ASSERT_EQ(peq.size(), 1u);
    EXPECT_EQ(peq[0].payload[0], 3);
    EXPECT_EQ(peq[0].payload[1], 2);
    EXPECT_EQ(PeqOf(peq[0]).gain, 150);
    EXPECT_FALSE(peq[0].force);
    EXPECT_EQ(fmMain->UnitControl->GetPeqBand(3, 2).gain, 150);
    EXPECT_DOUBLE_EQ(PlotOf(3).Filter(2)->Gain, 3.0) << "the curve follows the table";

    // A move of another kind before the tick is an edit of its own: both
    // reach the band, the model and the unit.
    sent.clear();
    fmMain->Find<LSlider>("isEqFreqOut1")->SetPosition(100);
    gain->SetPosition(110);
    ASSERT_TRUE(RunTimer("tmEqCurve"));
    // The number of commands is left open here; only the last one has to carry both edits.
    peq = OfCode(MCS_PEQ);
    ASSERT_FALSE(peq.empty());
    EXPECT_EQ(PeqOf(peq.back()).gain, 110);
    EXPECT_EQ(PeqOf(peq.back()).freq, 100);
    EXPECT_EQ(fmMain->UnitControl->GetPeqBand(3, 2), PeqOf(peq.back()));
}

TEST_F(EqTest, KeysOnTheFrequencyBoxStepTheSliders) {
    fmMain->show();
    // The keys move the sliders, and a slider edits the chosen band, so both channels need one
    // selected first.
    BandButton(5, 1)->Click();
    BandButton(6, 1)->Click();
    struct Case {
        const char* box;
        Qt::Key key;
        const char* slider;
        // Change in slider position; 0 marks a key that must leave the slider alone.
        int step;
    };
    // Out3 shows its values in labels, yet its frequency box still takes the keys.
    const Case cases[] = {{"cvdEqFreqOut3", Qt::Key_Right, "isEqFreqOut3", +1},
                          {"cvdEqFreqOut4", Qt::Key_Right, "isEqFreqOut4", +1},
                          {"cvdEqFreqOut4", Qt::Key_Left, "isEqFreqOut4", -1},
                          {"cvdEqFreqOut4", Qt::Key_Plus, "isEqBwOut4", +1},
                          {"cvdEqFreqOut4", Qt::Key_Minus, "isEqBwOut4", -1},
                          {"cvdEqFreqOut4", Qt::Key_Up, "isEqGainOut4", +1},
                          {"cvdEqFreqOut4", Qt::Key_Down, "isEqGainOut4", -1},
                          {"cvdEqFreqOut4", Qt::Key_A, "isEqGainOut4", 0}};
    for (const Case& k : cases) {
        // Steps are measured from the current position, since earlier rows have already moved the
        // same sliders.
        const int before = Pos(k.slider);
        QTest::keyClick(fmMain->Find<LValueBox>(k.box), k.key);
        EXPECT_EQ(Pos(k.slider), before + k.step) << k.box << " " << k.key;
    }
    ASSERT_TRUE(RunTimer("tmEqCurve"));
    // At the end of the scale Up leaves +12.0 dB.
    auto* gain = fmMain->Find<LSlider>("isEqGainOut4");
    // 240 is the top of the gain scale: (240 - 120) / 10 = +12.0 dB.
    gain->SetPosition(240);
    RunTimer("tmEqCurve");
    QTest::keyClick(fmMain->Find<LValueBox>("cvdEqFreqOut4"), Qt::Key_Up);
    EXPECT_EQ(gain->Position(), 240);
    EXPECT_EQ(BoxText("cvdEqGainOut4"), "+12.0dB");
}

TEST_F(EqTest, TableEditsFollowTheBandRules) {
    TMyPEQGain* t = Table(0);
    BandButton(0, 4)->Click();
    SetRow(0, 4, 170, 120, 30, 0); // a peak at Q 2.1
    const int defaultQ = fmMain->UnitControl->GetDefaultPeqBand(0, 4).q;
    // setCurrentIndex does not emit activated, which QComboBox keeps for a choice by the user, so
    // the lambda emits it by hand.
    auto chooseType = [t](int row, int type) {
        QComboBox* list = t->TypeList(row);
        list->setCurrentIndex(type);
        emit list->activated(type);
    };
    struct Step {
        int type;
        int q; // Q index after the change
    };
    // Types 1 and 4 put Q at index 10, whatever the row held. Going back to type 0 takes the
    // model's default Q for the band, not the 30 set above.
    const Step steps[] = {{1, 10}, {4, 10}, {0, defaultQ}};
    for (const Step& s : steps) {
        sent.clear();
        chooseType(4, s.type);
        EXPECT_EQ(t->GetQPosition(4), s.q) << "type " << s.type;
        const PeqBand stored = fmMain->UnitControl->GetPeqBand(0, 4);
        EXPECT_EQ(stored.type, s.type);
        EXPECT_EQ(stored.q, s.q);
        ASSERT_FALSE(OfCode(MCS_PEQ).empty());
        EXPECT_EQ(PeqOf(OfCode(MCS_PEQ).back()).q, s.q);
    }
    // A shelf typed to Q 5 keeps 3.0; its slider stops at 3.0 too.
    chooseType(4, 1);
    // SetQValue is given an index, not a Q. Index 35 stands for 3.0, the limit for this type.
    t->SetQValue(4, QToIndex(5.0));
    EXPECT_EQ(t->GetQPosition(4), 35);
    auto* bw = fmMain->Find<LSlider>("isEqBwInA");
    bw->SetPosition(80);
    EXPECT_EQ(bw->Position(), 35);
    // Lets the pending slider edit finish as a shelf before the type changes.
    RunTimer("tmEqCurve");
    chooseType(4, 0);
    bw->SetPosition(100);
    EXPECT_EQ(bw->Position(), 100) << "a peak reaches 128";
    RunTimer("tmEqCurve");

    // The bypass button sends forced; the unit gets a flat peak, the curve is flat.
    sent.clear();
    // SetRow sends nothing, so the single command counted below comes from the bypass button.
    SetRow(0, 4, 170, 180, 16, 0);
    BandButton(0, 4)->Click();
    QTest::mouseClick(t->BypassButton(4), Qt::LeftButton);
    // No tick is awaited: bypass sends at once, unlike the sliders.
    auto peq = OfCode(MCS_PEQ);
    ASSERT_EQ(peq.size(), 1u);
    EXPECT_TRUE(peq[0].force);
    // The row was set to 180, +6.0 dB, but a bypassed band goes out as 120, which is 0 dB.
    EXPECT_EQ(PeqOf(peq[0]).gain, 120);
    EXPECT_EQ(PeqOf(peq[0]).type, 0);
    EXPECT_EQ(PlotOf(0).Filter(4)->Type, int(TPlotFilterType::Flat));
    EXPECT_EQ(fmMain->UnitControl->GetPeqBypass(0, 4), 1);
}

TEST_F(EqTest, SubwooferBandsStopAt300Hz) {
    TMyPEQGain* t = Table(5);
    BandButton(5, 2)->Click();
    QLineEdit* box = t->FrequencyBox(2);
    box->setText("500");
    // Return commits the typed text; setText alone only fills the box.
    QTest::keyClick(box, Qt::Key_Return);
    // The table counts frequency positions from 1 kHz, index 170, so the row stands at -52. 500 Hz
    // would be index 140; the limit holds it at 118, which is 19.686 * 2^(118/30) = 300.8 Hz.
    EXPECT_EQ(t->GetFreqPosition(2) + 170, 118);
    EXPECT_EQ(fmMain->UnitControl->GetPeqBand(5, 2).freq, 118);
    ASSERT_FALSE(OfCode(MCS_PEQ).empty());
    EXPECT_EQ(PeqOf(OfCode(MCS_PEQ).back()).freq, 118);
    EXPECT_EQ(LabelText("lbEqFreqOut3"), " 300.8Hz");
}

TEST_F(EqTest, AFillStoresTheCurrentRowButSendsAndDrawsNothing) {
    BandButton(2, 3)->Click();
    const double before = PlotOf(2).Filter(3)->Gain;
    fmMain->SuppressSend = 1;
    // The table is written directly because SetRow would store the band in the model and redraw
    // the curve itself, hiding what is tested here.
    Table(2)->SetEqParamValue(3, 1000, 16, 6.0, 0, false);
    fmMain->SuppressSend = 0;
    // The row is the current one, so the table's change reaches the model even while sending is
    // suppressed: 120 + 6.0 * 10 = 180.
    EXPECT_EQ(fmMain->UnitControl->GetPeqBand(2, 3).gain, 180);
    EXPECT_TRUE(sent.empty());
    EXPECT_DOUBLE_EQ(PlotOf(2).Filter(3)->Gain, before);
}
