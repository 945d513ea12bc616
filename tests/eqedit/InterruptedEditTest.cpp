// EQ edits interrupted by a modal window or a lost link, on the real window
// connected to the simulated unit: a drag ends on every way out and a move
// with no button held never drags; edits made before a redraw tick are all
// kept. The end state is read from the controls, the model and the unit.
#include "controls/LMyFFTDraw.h"
#include "controls/TMyPEQGain.h"
#include "dialogs/TfmNetwork.h"
#include "eq/CutCurve.h"
#include "eq/EqEditing.h"
#include "eq/Plot.h"
#include "main/TfmMain.h"
#include "protocol/Commands.h"
#include "protocol/Constants.h"
#include "protocol/ParamImage.h"
#include "support/LiveWindow.h"

#include <QApplication>
#include <QTimer>
#include <QtTest/QTest>

namespace {

class InterruptedEq : public LiveWindowTest {
protected:
    static QString Suffix(int c) {
        return c < 3 ? QString("In") + QChar('A' + c) : QString("Out%1").arg(c - 2);
    }
    static TMyPEQGain* Table(int c) { return fmMain->Find<TMyPEQGain>("peqPeq" + Suffix(c)); }
    static LMyFFTDraw* Graph(int c) { return fmMain->Find<LMyFFTDraw>("fftDraw" + Suffix(c)); }
    // Shows the channel's graph panel and lays its graph out.
    static LMyFFTDraw* ShowGraph(int c) {
        auto* frame = fmMain->Find<QWidget>("rzgFft" + Suffix(c));
        frame->show();
        frame->raise();
        QApplication::processEvents();
        LMyFFTDraw* g = Graph(c);
        g->CheckLayoutForTest();
        fmMain->RedrawPeqCurves(g);
        return g;
    }
    static QPoint At(LMyFFTDraw* g, int p) { return g->PlotRect().topLeft() + g->GetBlockPos(p); }
    static PeqBand ModelBand(int c, int b) { return fmMain->UnitControl->GetPeqBand(c, b); }
    static int BandAt(int c, int b) {
        return ImageLayout::BandOffset(fmMain->UnitControl->Image().CurrentBank(), c, b);
    }
    // The band as the unit holds it.
    PeqBand UnitBand(int c, int b) const {
        const auto bytes = UnitBytes(BandAt(c, b), 6);
        PeqBand r;
        r.gain = std::uint16_t(bytes[0] | bytes[1] << 8);
        r.freq = std::uint16_t(bytes[2] | bytes[3] << 8);
        r.q = bytes[4];
        r.type = bytes[5];
        return r;
    }
    // The band commands of one band the unit received.
    std::vector<SimBytes> PeqFrames(int c, int b) const {
        std::vector<SimBytes> out;
        for (const SimBytes& p : Received(MCS_PEQ))
            if (p.size() >= 8 && p[0] == c && p[1] == b)
                out.push_back(p);
        return out;
    }
    // Controls, model and unit agree on the band.
    void ExpectShownHeldAndSent(int c, int b) {
        const PeqBand m = ModelBand(c, b);
        TMyPEQGain* t = Table(c);
        EXPECT_EQ(FreqToIndex(t->GetFreqValue(b)), m.freq) << c << "/" << b;
        EXPECT_EQ(GainToIndex(t->GetGainValue(b)), m.gain) << c << "/" << b;
        EXPECT_EQ(QToIndex(t->GetQValue(b)), m.q) << c << "/" << b;
        EXPECT_EQ(UnitBand(c, b), m) << c << "/" << b;
    }
    void SetUp() override {
        LiveWindowTest::SetUp();
        ASSERT_TRUE(Connect());
        fmMain->show();
        for (const char* n : {"rzgFftGain", "rzgParamGain"})
            fmMain->Find<QWidget>(n)->hide();
        QApplication::processEvents();
    }
};

} // namespace

// The link breaks with a band marker held; after reconnecting, the pointer
// passes over the graphs with no button held and the operator types edits.
TEST_F(InterruptedEq, ADragHeldWhenTheLinkBreaksEndsAndNothingMovesLater) {
    LMyFFTDraw* a = ShowGraph(0);
    QTest::mousePress(a, Qt::LeftButton, Qt::NoModifier, At(a, 3));
    ASSERT_EQ(fmMain->FSelectedHandle, 3);
    QTest::mouseMove(a, At(a, 3) + QPoint(25, -20));
    ASSERT_TRUE(WaitFor([&] { return !PeqFrames(0, 3).empty(); }));

    // The unit goes; the connect dialog comes up with "Link Broken". The
    // operator lets the button go over it, then starts a new search.
    presenter.When("fmNetwork", [&](QWidget* w) {
        EXPECT_EQ(fmMain->FSelectedHandle, -1) << "the drag ended with its link";
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        ASSERT_TRUE(WaitFor([] { return fmNetwork->btnOK->isEnabled(); }));
        fmNetwork->btnOK->Click();
        EXPECT_TRUE(WaitFor([] {
            return fmMain->Session().Conn().Linked && fmMain->Find<QTimer>("tmInLevelDet")->isActive() &&
                   !fmNetwork->isVisible();
        }));
    });
    server.DropClients();
    ASSERT_TRUE(WaitFor([&] { return presenter.modal.contains("fmNetwork") && presenter.depth == 0; }));
    ASSERT_TRUE(fmMain->Session().Conn().Linked);
    Settle();
    unit.ClearReceived();

    // No button held: moving over any marker drags nothing.
    const PeqBand micB6 = ModelBand(1, 5);
    const PeqBand micA4 = ModelBand(0, 3);
    LMyFFTDraw* b = ShowGraph(1);
    for (int dx : {0, 9, 30, 60}) {
        QTest::mouseMove(b, At(b, 5) + QPoint(dx, dx / 3));
        QTest::mouseMove(a, At(a, 3) + QPoint(dx, -dx / 3));
    }
    EXPECT_EQ(fmMain->FSelectedHandle, -1);
    EXPECT_EQ(ModelBand(1, 5), micB6) << "a band never touched stays";
    EXPECT_EQ(ModelBand(0, 3), micA4);

    // Typed and keyed edits reach the model and the unit, on every channel.
    fmMain->Find<LBmpButton>("rzbEq2InB")->Click();
    auto* box = fmMain->Find<LValueBox>("cvdEqFreqInB");
    QTest::keyClick(box, Qt::Key_Right);
    QTest::keyClick(box, Qt::Key_Up);
    fmMain->Find<LBmpButton>("rzbEq1InA")->Click();
    Table(0)->SetFreqValue(0, 2000.0);
    ASSERT_TRUE(WaitFor([] { return !fmMain->Find<QTimer>("tmEqCurve")->isActive(); }));
    Settle();
    EXPECT_EQ(ModelBand(0, 0).freq, FreqToIndex(2000.0));
    EXPECT_FALSE(PeqFrames(0, 0).empty());
    EXPECT_FALSE(PeqFrames(1, 1).empty());
    EXPECT_TRUE(PeqFrames(1, 5).empty()) << "nothing was sent for Mic B band 6";
    for (auto [c, band] : {std::pair{0, 0}, {0, 3}, {1, 1}, {1, 5}})
        ExpectShownHeldAndSent(c, band);
}

// A modal window opening mid-drag ends the drag; the value it leaves is sent
// once more, forced, and no later move without a button drags.
TEST_F(InterruptedEq, AModalWindowMidDragEndsItWithItsValueSent) {
    LMyFFTDraw* g = ShowGraph(3);
    QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, At(g, 2));
    ASSERT_EQ(fmMain->FSelectedHandle, 2);
    QTest::mouseMove(g, At(g, 2) + QPoint(40, -30));
    const PeqBand left = ModelBand(3, 2);
    presenter.When("fmAbout", [](QWidget* w) {
        EXPECT_EQ(fmMain->FSelectedHandle, -1) << "blocked by the window, the drag is over";
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    });
    fmMain->AboutClick(nullptr);
    ASSERT_EQ(presenter.modal.last(), "fmAbout");
    QTest::mouseMove(g, At(g, 2) + QPoint(-60, 40));
    QTest::mouseMove(g, At(g, 2) + QPoint(-70, 45));
    Settle();
    EXPECT_EQ(fmMain->FSelectedHandle, -1);
    EXPECT_EQ(ModelBand(3, 2), left);
    const auto frames = PeqFrames(3, 2);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back()[4] | frames.back()[5] << 8, left.freq) << "the last frame carries the value left";
    ExpectShownHeldAndSent(3, 2);
}

// Keys and slider steps made before the redraw tick: every field of every
// band reaches the model and the unit; per field the last value wins.
TEST_F(InterruptedEq, EditsBeforeTheTickAreAllKept) {
    fmMain->Find<LBmpButton>("rzbEq3Out1")->Click();
    fmMain->Find<LBmpButton>("rzbEq2Out2")->Click();
    const PeqBand out1 = ModelBand(3, 2);
    const PeqBand out2 = ModelBand(4, 1);
    auto* box1 = fmMain->Find<LValueBox>("cvdEqFreqOut1");
    auto* box2 = fmMain->Find<LValueBox>("cvdEqFreqOut2");
    auto* timer = fmMain->Find<QTimer>("tmEqCurve");
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(box1, Qt::Key_Right);
        QTest::keyClick(box1, Qt::Key_Up);
        QTest::keyClick(box2, Qt::Key_Down);
    }
    fmMain->Find<LSlider>("isEqBwOut1")->SetPosition(out1.q + 4);
    fmMain->Find<LSlider>("isEqBwOut1")->SetPosition(out1.q + 2);
    ASSERT_TRUE(timer->isActive()) << "all of it inside one tick";
    ASSERT_TRUE(WaitFor([&] { return !timer->isActive(); }));
    Settle();
    EXPECT_EQ(ModelBand(3, 2).freq, out1.freq + 3);
    EXPECT_EQ(ModelBand(3, 2).gain, out1.gain + 3);
    EXPECT_EQ(ModelBand(3, 2).q, out1.q + 2);
    EXPECT_EQ(ModelBand(4, 1).gain, out2.gain - 3);
    EXPECT_EQ(ModelBand(4, 1).freq, out2.freq);
    EXPECT_EQ(fmMain->Find<LSlider>("isEqFreqOut1")->Position(), out1.freq + 3);
    EXPECT_EQ(fmMain->Find<LSlider>("isEqGainOut2")->Position(), out2.gain - 3);
    ExpectShownHeldAndSent(3, 2);
    ExpectShownHeldAndSent(4, 1);
}

// Both cut filters of one channel moved by keys within one redraw tick: each
// is drawn at the frequency the model and the unit hold, not only the last.
TEST_F(InterruptedEq, BothCutsMovedInOneTickAreBothDrawn) {
    const int c = 5; // the subwoofer, the one channel with both cuts
    LMyFFTDraw* g = ShowGraph(c);
    ASSERT_NE(g, nullptr);
    auto* low = fmMain->Find<LSlider>("isLowCutFreqOut3");
    auto* high = fmMain->Find<LSlider>("isHighCutFreqOut3");
    auto* timer = fmMain->Find<QTimer>("tmHpLpCurve");
    low->SetPosition(69);
    high->SetPosition(99);
    ASSERT_TRUE(WaitFor([&] { return !timer->isActive(); }));
    Settle();
    unit.ClearReceived();

    QTest::keyClick(low, Qt::Key_Up);
    QTest::keyClick(high, Qt::Key_Up);
    ASSERT_TRUE(timer->isActive()) << "both inside one tick";
    ASSERT_TRUE(WaitFor([&] { return !timer->isActive(); }));
    Settle();

    const Plot& plot = *fmMain->FPlots[std::size_t(c)];
    EXPECT_NEAR(plot.Filter(CutLowSlot)->Freq, IndexToFreq(70), 1e-3);
    EXPECT_NEAR(plot.Filter(CutHighSlot)->Freq, IndexToFreq(100), 1e-3);
    EXPECT_EQ(fmMain->UnitControl->GetHighPass(c).freq, 70);
    EXPECT_EQ(fmMain->UnitControl->GetLowPass(c).freq, 100);
    const auto bank = fmMain->UnitControl->Image().CurrentBank();
    const auto at = [&](int band) {
        const auto b = UnitBytes(ImageLayout::BandOffset(bank, c, band) + 2, 2);
        return b[0] | b[1] << 8;
    };
    EXPECT_EQ(at(ImageLayout::Out3HighPassBand), 70);
    EXPECT_EQ(at(ImageLayout::Out3LowPassBand), 100);
    for (std::uint8_t code : {MCS_HIGH_PASS, MCS_LOW_PASS})
        EXPECT_EQ(Received(code).size(), 1u) << int(code);
}

// Two bands dragged one after the other before the drag's redraw tick: both
// are drawn where the model and the unit hold them.
TEST_F(InterruptedEq, TwoBandsDraggedInOneTickAreBothDrawn) {
    const int c = 3;
    LMyFFTDraw* g = ShowGraph(c);
    auto* timer = fmMain->Find<QTimer>("tmMouseEqCurve");
    for (int b : {1, 5}) {
        const QPoint from = At(g, b);
        QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, from);
        ASSERT_EQ(fmMain->FSelectedHandle, b);
        QTest::mouseMove(g, from + QPoint(0, -30));
        QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, -30));
    }
    ASSERT_TRUE(timer->isActive()) << "both inside one tick";
    ASSERT_TRUE(WaitFor([&] { return !timer->isActive(); }));
    Settle();
    const Plot& plot = *fmMain->FPlots[std::size_t(c)];
    for (int b : {1, 5}) {
        const PeqBand m = ModelBand(c, b);
        EXPECT_NEAR(plot.Filter(b)->Gain, IndexToGain(m.gain), 1e-3) << "band " << b;
        EXPECT_NEAR(plot.Filter(b)->Freq, IndexToFreq(m.freq), IndexToFreq(m.freq) * 0.01) << "band " << b;
        ExpectShownHeldAndSent(c, b);
    }
}
