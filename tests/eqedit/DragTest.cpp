// Grabbing and dragging markers on the graphs with real mouse events.
#include "EqFixture.h"

#include "eq/CutCurve.h"
#include "eq/EqEditing.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Prepares a visible main window and gives the tests pixel positions for real mouse events. A test
// calls Show before asking for positions, because marker places depend on the graph's layout and
// on the curves drawn there. Marker positions are asked for again after each move, since the
// markers travel.
class EqDragTest : public EqTest {
protected:
    void SetUp() override {
        EqTest::SetUp();
        fmMain->show();
        for (const char* n : {"rzgFftGain", "rzgParamGain"})
            fmMain->Find<QWidget>(n)->hide();
        QApplication::processEvents();
    }
    // Shows the channel's graph panel and lays its graph out.
    LMyFFTDraw* Show(int c) {
        // Channels 7 and 8 share one panel, so both map to rzgFftOut5.
        const QString frame = c >= 7 ? QString("rzgFftOut5") : "rzgFft" + Suffix(c);
        fmMain->Find<QWidget>(frame)->show();
        fmMain->Find<QWidget>(frame)->raise();
        // The panel has to get its real size before the graph is laid out, and the layout has to
        // exist before the curves are drawn.
        QApplication::processEvents();
        LMyFFTDraw* g = Graph(c);
        g->CheckLayoutForTest();
        fmMain->RedrawPeqCurves(g);
        // Low-cut curves are refreshed for channels 0, 1, 2 and 5, and a high-cut curve for
        // channel 5 alone.
        if (c <= 2 || c == 5)
            fmMain->RefreshLowCutCurve(g);
        if (c == 5)
            fmMain->RefreshHighCutCurve(g);
        return g;
    }
    // Control pixel of marker p.
    static QPoint At(LMyFFTDraw* g, int p) { return g->PlotRect().topLeft() + g->GetBlockPos(p); }
    // Control pixel of a frequency index and a gain on the graph.
    static QPoint Pixel(LMyFFTDraw* g, int freqIndex, double dB) {
        return g->PlotRect().topLeft() +
               QPoint(int(g->ScreenX(CurveIndexOfFrequency(IndexToFreq(freqIndex)))), int(g->ScreenY(dB)));
    }
};

} // namespace

TEST_F(EqDragTest, ABandFollowsThePointerAndTheCurveFollowsTheTick) {
    LMyFFTDraw* g = Show(0);
    SetRow(0, 3, 150, 150, 16, 0); // 3 dB at index 150
    // Keeps band 4 well to the right, so that the press near index 150 can meet only band 3 of the
    // two.
    SetRow(0, 4, 230, 120, 16, 0);
    const QPoint start = At(g, 3);
    QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, start);
    EXPECT_EQ(fmMain->FSelectedHandle, 3);
    EXPECT_TRUE(BandButton(0, 3)->Down()) << "the press selects the band";
    EXPECT_EQ(Table(0)->GetNowIndex(), 3);

    sent.clear();
    const QPoint target = Pixel(g, 200, 6.0);
    // A first stop short of the target makes this a drag of two moves, and each must produce its
    // own frame.
    QTest::mouseMove(g, target - QPoint(10, 5));
    QTest::mouseMove(g, target);
    const auto peq = OfCode(MCS_PEQ);
    ASSERT_EQ(peq.size(), 2u) << "every move is stored and sent";
    EXPECT_FALSE(peq[1].force);
    const PeqBand moved = fmMain->UnitControl->GetPeqBand(0, 3);
    // One pixel does not match one index step exactly, so a neighbouring index is accepted.
    EXPECT_NEAR(moved.freq, 200, 1);
    EXPECT_NEAR(IndexToGain(moved.gain), 6.0, 0.25);
    EXPECT_EQ(PeqOf(peq[1]), moved);
    EXPECT_EQ(Table(0)->GetFreqPosition(3) + 170, moved.freq);
    // The curve waits for the tick, then shows the newest position once.
    EXPECT_NEAR(PlotOf(0).Filter(3)->Freq, IndexToFreq(150), 1e-6);
    ASSERT_TRUE(RunTimer("tmMouseEqCurve"));
    EXPECT_NEAR(PlotOf(0).Filter(3)->Freq, IndexToFreq(moved.freq), 1e-3);
    EXPECT_NEAR(PlotOf(0).Filter(3)->Gain, IndexToGain(moved.gain), 1e-9);
    EXPECT_EQ(fmMain->Find<LSlider>("isEqFreqInA")->Position(), moved.freq);
    QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, target);
    // The value -1 stands for no marker held.
    EXPECT_EQ(fmMain->FSelectedHandle, -1);

    // Beyond the edges: the ends of the grid and of the gain range.
    QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, At(g, 3));
    ASSERT_EQ(fmMain->FSelectedHandle, 3);
    struct Case {
        QPoint at;
        int freq;
        double gain;
    };
    const QRect r = g->PlotRect();
    // Past the top left corner the band stops at index 0 and +12 dB, past the bottom right at
    // index 300 and -12 dB.
    const Case cases[] = {{QPoint(r.left() - 30, r.top() - 20), 0, 12.0},
                          {QPoint(r.right() + 40, r.bottom() + 30), 300, -12.0}};
    for (const Case& k : cases) {
        QTest::mouseMove(g, k.at);
        EXPECT_EQ(fmMain->UnitControl->GetPeqBand(0, 3).freq, k.freq);
        EXPECT_NEAR(IndexToGain(fmMain->UnitControl->GetPeqBand(0, 3).gain), k.gain, 1e-9);
    }
    QTest::mouseRelease(g, Qt::LeftButton);
}

TEST_F(EqDragTest, ABandBelowZeroKeepsItsGainWhenGrabbed) {
    LMyFFTDraw* g = Show(3);
    // Gain index 90 is (90 - 120) / 10 = -3 dB.
    SetRow(3, 2, 160, 90, 16, 0); // -3 dB
    const QPoint start = At(g, 2);
    QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, start);
    ASSERT_EQ(fmMain->FSelectedHandle, 2);
    // Only x changes, so any difference in gain beyond rounding comes from turning y back into dB.
    QTest::mouseMove(g, start + QPoint(6, 0));
    const double gain = IndexToGain(fmMain->UnitControl->GetPeqBand(3, 2).gain);
    EXPECT_NEAR(gain, -3.0, 0.2) << "a horizontal move does not drop the band by 1 dB";
    QTest::mouseRelease(g, Qt::LeftButton);
}

TEST_F(EqDragTest, SubwooferBandsAndHandlesStopAtTheirLimits) {
    LMyFFTDraw* g = Show(5);
    SetRow(5, 1, 100, 120, 16, 0);
    QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, At(g, 1));
    ASSERT_EQ(fmMain->FSelectedHandle, 1);
    // The pointer leaves the plot on the right, yet this channel's bands stop at their own limit
    // instead of index 300.
    QTest::mouseMove(g, QPoint(g->PlotRect().right() + 10, At(g, 1).y()));
    EXPECT_EQ(fmMain->UnitControl->GetPeqBand(5, 1).freq, SubwooferBandFreqMaxIndex);
    QTest::mouseRelease(g, Qt::LeftButton);

    // The high-cut handle on the 0 dB line; the current band lets go.
    auto* lp = Get<LSlider>("isHighCutFreqOut3");
    // The silent move to 60 makes the following move to 61 a real change from any earlier
    // position, so it is stored and starts the redraw timer.
    fmMain->SuppressSend = 1;
    lp->SetPosition(60);
    fmMain->SuppressSend = 0;
    Get<LSlider>("isHighCutFreqOut3")->SetPosition(61);
    RunTimer("tmHpLpCurve");
    SetRow(5, 4, 200, 120, 16, 0); // keep bands away from the handle
    fmMain->RedrawPeqCurves(g);
    // Selects a band first, so that the handle's press can be seen to release it.
    BandButton(5, 0)->Click();
    sent.clear();
    QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, At(g, CutHighSlot));
    ASSERT_EQ(fmMain->FSelectedHandle, CutHighSlot);
    QTest::mouseMove(g, QPoint(g->PlotRect().right() + 12, At(g, CutHighSlot).y()));
    // The slider, the stored filter and, after the tick, the curve must all stop at the limit,
    // which is 500 Hz.
    EXPECT_EQ(lp->Position(), SubwooferCutFreqMaxIndex);
    EXPECT_EQ(fmMain->UnitControl->GetLowPass(5).freq, SubwooferCutFreqMaxIndex);
    ASSERT_FALSE(OfCode(MCS_LOW_PASS).empty());
    EXPECT_FALSE(BandButton(5, 0)->Down());
    // Green on screen, not only in the palette: the style sheet leaves the colour to the box.
    auto greenPixels = [](QWidget* w) {
        const QImage img = w->grab().toImage();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                n += c.green() > 0x50 && c.red() < 0x30 && c.blue() < 0x40;
            }
        return n;
    };
    auto* box = Get<LValueBox>("cvdHighCutFreqOut3");
    EXPECT_EQ(box->palette().color(QPalette::Text), QColor(0, 0x80, 0));
    EXPECT_GT(greenPixels(box), 10);
    ASSERT_TRUE(RunTimer("tmHpLpCurve"));
    EXPECT_NEAR(PlotOf(5).Filter(CutHighSlot)->Freq, 500.0, 1e-3);
    QTest::mouseRelease(g, Qt::LeftButton);
    // A newly made box supplies the normal colour, so the check does not depend on what that
    // colour is.
    EXPECT_EQ(box->FontColor(), LValueBox().FontColor());
    EXPECT_EQ(greenPixels(box), 0);
}

TEST_F(EqDragTest, OverlapsHandlesAndButtons) {
    LMyFFTDraw* g = Show(1);
    // Two bands on one spot: the lower index is left selected and grabbed.
    SetRow(1, 6, 180, 120, 16, 0);
    SetRow(1, 9, 180, 120, 16, 0);
    QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, At(g, 6));
    EXPECT_EQ(fmMain->FSelectedHandle, 6);
    EXPECT_TRUE(BandButton(1, 6)->Down());
    QTest::mouseRelease(g, Qt::LeftButton);

    // A cut handle on a band: the handle wins and the band is not selected.
    auto* hp = Get<LSlider>("isLowCutFreqInB");
    // Puts the low-cut handle at index 180, where bands 6 and 9 already lie at 0 dB.
    hp->SetPosition(180);
    RunTimer("tmHpLpCurve");
    // Selects a band elsewhere, so that a wrong selection by the press would change the current
    // row from 0.
    BandButton(1, 0)->Click();
    QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, At(g, CutLowSlot));
    EXPECT_EQ(fmMain->FSelectedHandle, CutLowSlot);
    EXPECT_EQ(Table(1)->GetNowIndex(), 0);
    QTest::mouseMove(g, At(g, CutLowSlot) + QPoint(-40, 0));
    EXPECT_LT(hp->Position(), 180);
    EXPECT_EQ(fmMain->UnitControl->GetHighPass(1).freq, hp->Position());
    QTest::mouseRelease(g, Qt::LeftButton);

    // The right button grabs nothing.
    QTest::mousePress(g, Qt::RightButton, Qt::NoModifier, At(g, 6));
    EXPECT_EQ(fmMain->FSelectedHandle, -1);
    QTest::mouseRelease(g, Qt::RightButton);
}

TEST_F(EqDragTest, ScrollBoxBringsTheGrabbedRowIntoView) {
    // Band 10 of the microphones and the H row of the music, grabbed from the top of their boxes.
    auto showTable = [](int c) {
        for (const char* n : {"rzgParamInA", "rzgParamInB", "rzgParamInC"})
            fmMain->Find<QWidget>(n)->hide();
        fmMain->Find<QWidget>(QString("rzgParamIn") + QChar(u'A' + c))->show();
        QApplication::processEvents();
    };
    for (int c : {0, 1, 2}) {
        showTable(c);
        LMyFFTDraw* g = Show(c);
        auto* box = Get<QScrollArea>(c == 0 ? "scbPeqInA" : c == 1 ? "scbPeqInB" : "scbPeqInC");
        auto* table = box->widget()->findChild<TMyPEQGain*>();
        // Starts at the top of the list, so that a lower row has to be scrolled to.
        box->verticalScrollBar()->setValue(0);
        SetRow(c, 9, 250, 180, 16, 0);
        QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, At(g, 9));
        ASSERT_EQ(fmMain->FSelectedHandle, 9) << c;
        // RowRect counts from the table's own corner. Adding the table's position gives
        // coordinates in the scrolled content, the same ones the scroll bar value uses.
        const QRect row = table->RowRect(9).translated(table->pos());
        const int top = box->verticalScrollBar()->value();
        EXPECT_GE(row.top(), top) << c;
        EXPECT_LT(row.bottom(), top + box->height()) << c;
        QTest::mouseRelease(g, Qt::LeftButton);
    }
    showTable(0);
    LMyFFTDraw* g = Show(0);
    auto* box = Get<QScrollArea>("scbPeqInA");
    auto* table = box->widget()->findChild<TMyPEQGain*>();
    box->verticalScrollBar()->setValue(0);
    SetRow(0, 10, 260, 180, 16, 0);
    QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, At(g, 10));
    ASSERT_EQ(fmMain->FSelectedHandle, 10);
    // A row out of view becomes the top row.
    EXPECT_EQ(box->verticalScrollBar()->value(), table->RowRect(10).translated(table->pos()).top() - 2);
    QTest::mouseRelease(g, Qt::LeftButton);
    // A row already in view does not scroll.
    box->verticalScrollBar()->setValue(0);
    SetRow(0, 2, 100, 180, 16, 0);
    QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, At(g, 2));
    EXPECT_EQ(box->verticalScrollBar()->value(), 0);
    QTest::mouseRelease(g, Qt::LeftButton);
}

TEST_F(EqDragTest, EffectGraphsAndOverviews) {
    LMyFFTDraw* echo = Show(7);
    Get<LBmpButton>("rzbEqSelRvb")->SetDown(true);
    // The right button grabs no marker, but any press on the graph is enough to switch the shown
    // EQ.
    QTest::mousePress(echo, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_TRUE(Get<LBmpButton>("rzbEqSelEcho")->Down()) << "a press brings the echo EQ up";
    QTest::mouseRelease(echo, Qt::RightButton);

    // The overview graphs carry no markers: nothing can be grabbed there.
    fmMain->Find<QWidget>("rzgFftGain")->show();
    QApplication::processEvents();
    auto* overview = Get<LMyFFTDraw>("fftGainInA");
    const ByteSeq before(std::as_const(*fmMain->UnitControl).Image().Bytes().begin(),
                         std::as_const(*fmMain->UnitControl).Image().Bytes().end());
    sent.clear();
    // Presses, drags and releases at steps of 7 pixels across the graph, so that a marker anywhere
    // along the middle line would be met.
    for (int x = 0; x < overview->width(); x += 7) {
        QTest::mousePress(overview, Qt::LeftButton, Qt::NoModifier, QPoint(x, overview->height() / 2));
        EXPECT_EQ(fmMain->FSelectedHandle, -1);
        QTest::mouseMove(overview, QPoint(x + 3, 20));
        QTest::mouseRelease(overview, Qt::LeftButton);
    }
    EXPECT_TRUE(sent.empty());
}

TEST_F(EqDragTest, HoverShowsTheCross) {
    LMyFFTDraw* g = Show(2);
    SetRow(2, 1, 150, 120, 16, 0);
    fmMain->EqScreenDpi = 72;
    QTest::mouseMove(g, At(g, 1));
    EXPECT_EQ(g->cursor().shape(), Qt::CrossCursor);
    // Sixty pixels below the marker is out of its reach, so the normal arrow has to come back.
    QTest::mouseMove(g, At(g, 1) + QPoint(0, 60));
    EXPECT_EQ(g->cursor().shape(), Qt::ArrowCursor);
}

// Pictures of the EQ pages with a band selected, in the build folder.
TEST_F(EqDragTest, ScreenshotsOfTheEqPages) {
    const char* const pages[][3] = {{"rzgFftInA", "rzgParamInA", "eq-InA.png"},
                                    {"rzgFftOut3", "rzgParamOut3", "eq-Out3.png"},
                                    {"rzgFftOut5", "rzgParamOut5", "eq-Out5.png"}};
    // Entry i is the channel behind the panels in pages[i].
    const int channels[] = {0, 5, 7};
    for (int i = 0; i < 3; ++i) {
        // Hides the panels of all three pages first, so that those of the previous round do not
        // stay in the picture.
        for (const char* n :
             {"rzgFftInA", "rzgParamInA", "rzgFftOut3", "rzgParamOut3", "rzgFftOut5", "rzgParamOut5"})
            fmMain->Find<QWidget>(n)->hide();
        fmMain->Find<QWidget>(pages[i][1])->show();
        fmMain->Find<QWidget>(pages[i][1])->raise();
        LMyFFTDraw* g = Show(channels[i]);
        // A raised band, so that its fill shows.
        SetRow(channels[i], 2, Table(channels[i])->GetFreqPosition(2) + 170, 180, 16, 0);
        BandButton(channels[i], 2)->Click();
        g->UpdateCurvePage();
        QApplication::processEvents();
        EXPECT_TRUE(fmMain->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(pages[i][2])));
    }
    // A low-cut handle held in a drag: its frequency box turns green.
    LMyFFTDraw* g = Show(0);
    // The loop ends on the Out5 page, so its parameter panel is swapped back for that of channel
    // 0.
    fmMain->Find<QWidget>("rzgParamOut5")->hide();
    fmMain->Find<QWidget>("rzgParamInA")->show();
    QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, At(g, CutLowSlot));
    QTest::mouseMove(g, At(g, CutLowSlot) + QPoint(40, 0));
    // Without the tick the picture would still show the curve at the old frequency.
    RunTimer("tmHpLpCurve");
    g->UpdateCurvePage();
    QApplication::processEvents();
    // Saved before the release, because letting go of the handle ends the green colour.
    EXPECT_TRUE(
        fmMain->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath("eq-InA-cut-drag.png")));
    QTest::mouseRelease(g, Qt::LeftButton);
}
