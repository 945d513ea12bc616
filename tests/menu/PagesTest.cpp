/*
 * Drives the main window through its nine pages and checks what is shown, what lies in front of
 * what, and what else a page switch sets off. The usual step is to press a menu button and then
 * compare the state of all nine pages with the one expected. Stacking is read from the order of
 * sibling widgets, not from pixels. Further tests follow the curves copied into the volume page's
 * views, the echo and reverb EQ panels, the wheel in a band table, and the resend credit and idle
 * count of a lent serial link.
 */
#include "MenuFixture.h"
#include "controls/TMyPEQGain.h"

#include "eq/Plot.h"
#include "eq/PlotFilter.h"
#include "link/LCommProc.h"
#include "platform/WindowBridge.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// The index is the page number that CurrentPage holds, so the order matters: 0 is InA and 8 is
// Gain. A suffix completes the names of a page's two panels and of its menu button.
const char* const Suffix[] = {"InA", "InB", "InC", "Out1", "Out2", "Out3", "Out4", "Out5", "Gain"};

// Position of a widget among its siblings: later is in front.
int StackIndex(QWidget* w) {
    // Qt keeps child widgets in stacking order and raise() moves one to the end of the list.
    // Children that are not widgets may shift the numbers, but not the order of two widgets.
    return int(w->parentWidget()->children().indexOf(w));
}

} // namespace

class PagesTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Linked microphones disable the mic B page button.
        fmMain->UnitControl->Image().SetMicLink(0);
        // The link word was written straight into the image, so the controls are brought in line
        // with it here. Without this the mic B button could still be disabled and its clicks would
        // do nothing.
        fmMain->ApplyStateTexts();
    }
    // A missing button ends only this helper, because ASSERT returns from the function it stands
    // in; the calling test goes on with its next line.
    void Click(const QString& button) {
        auto* b = fmMain->Find<LBmpButton>(button);
        ASSERT_NE(b, nullptr) << button.toStdString();
        b->Click();
    }
    // Exactly the page's pair shows, and only its button is green.
    void ExpectPage(int page) {
        EXPECT_EQ(fmMain->CurrentPage, page);
        for (int p = 0; p <= 8; ++p) {
            const QString s = Suffix[p];
            const bool shown = p == page;
            // isHidden reads the widget's own flag, so the check holds whether or not the window
            // itself is on screen. isVisible would also need every parent to be shown.
            EXPECT_EQ(!fmMain->Find<QWidget>("rzgFft" + s)->isHidden(), shown) << "page " << page << " " << s;
            EXPECT_EQ(!fmMain->Find<QWidget>("rzgParam" + s)->isHidden(), shown)
                << "page " << page << " " << s;
            EXPECT_EQ(fmMain->Find<LBmpButton>("rzbMenu" + s)->CaptionColor(),
                      shown ? QColor(0, 255, 0) : QColor(255, 255, 255))
                << "page " << page << " " << s;
        }
    }
    // Both names must exist and share a parent, since positions in two different child lists
    // cannot be compared. With a at 12 and b at 7 the answer is true.
    bool Above(const char* a, const char* b) {
        return StackIndex(fmMain->Find<QWidget>(a)) > StackIndex(fmMain->Find<QWidget>(b));
    }
};

TEST_F(PagesTest, EveryPageButtonShowsItsPanelsAndOnlyThem) {
    ExpectPage(8); // the volume page at start
    // After one pass over all pages, 3 and 0 come again, so panels that have already been hidden
    // once must return.
    for (int page : {0, 1, 2, 3, 4, 5, 6, 7, 8, 3, 0}) {
        Click(QString("rzbMenu") + Suffix[page]);
        ExpectPage(page);
        EXPECT_TRUE(Above((QString("rzgFft") + Suffix[page]).toLatin1(), "imLeftUpBase"));
    }
}

TEST_F(PagesTest, ModeButtonsComeUpOnThePagesThatUseThem) {
    // The flags tell which buttons are expected in front of the page's graph. False expects the
    // button behind the graph; whether it is hidden is not asked.
    struct Case {
        int page;
        bool mic, hi, micEqBypass;
    };
    // The pages are mixed so that each group of buttons has to go down again after coming up. From
    // page 0 to 3 the mic buttons give way to the hi-mode ones, and from 5 to 6 only the bypass is
    // added.
    const Case cases[] = {{0, true, false, false},  {3, false, true, true}, {1, true, false, false},
                          {5, false, true, false},  {6, false, true, true}, {7, false, false, false},
                          {2, false, false, false}, {4, false, true, true}, {8, false, false, false}};
    for (const Case& c : cases) {
        Click(QString("rzbMenu") + Suffix[c.page]);
        const QByteArray graph = (QString("rzgFft") + Suffix[c.page]).toLatin1();
        EXPECT_EQ(Above("vrbMicAandB", graph), c.mic) << c.page;
        EXPECT_EQ(Above("vrbMicAorB", graph), c.mic) << c.page;
        for (const char* hi : {"vrbHiModeAuto", "vrbHiModeManual", "vrbHiModeVoice", "vrbHiModeDance"})
            EXPECT_EQ(Above(hi, graph), c.hi) << c.page << " " << hi;
        EXPECT_EQ(Above("vrbMicEqBypass", graph), c.micEqBypass) << c.page;
    }
}

TEST_F(PagesTest, SamePageAndUnknownPageChangeNothing) {
    // The volume page again: the views are not refreshed.
    auto& view = fmMain->FPlots[9]->Filter(0)->Response;
    // 7.5 is a marker written into the view. A refresh would copy a curve over it, so finding it
    // again shows that nothing was copied.
    view[100] = 7.5f;
    Click("rzbMenuGain");
    EXPECT_EQ(view[100], 7.5f);
    ExpectPage(8);

    // A button whose page cannot be found leaves the page as it is.
    auto* b = fmMain->Find<LBmpButton>("rzbMenuOut2");
    // Page numbers end at 8, so tag 9 matches none of them.
    SetControlTag(b, 9);
    b->Click();
    ExpectPage(8);
    // Senders that are not bitmap buttons are refused.
    fmMain->rzbMenuInAClick(fmMain->Find<LPowerButton>("vrbFftGainMicA"));
    ExpectPage(8);
}

// Plots 0, 1, 7 and 8 hold the source curves, while 9 and 11 are the views of the chosen
// microphone and the chosen effect. Each source is filled with its own number, so one value read
// from a view tells where it was copied from.
TEST_F(PagesTest, VolumePageViewsFollowTheirSelectors) {
    auto fill = [](int plot, float v) {
        auto& r = fmMain->FPlots[plot]->Filter(Plot::SumSlot)->Response;
        std::fill(r.begin(), r.end(), v);
    };
    fill(0, 1.0f); // mic A
    fill(1, 2.0f); // mic B
    fill(7, 3.0f); // echo EQ
    fill(8, 4.0f); // reverb EQ
    auto view = [](int plot) { return fmMain->FPlots[plot]->Filter(0)->Response[2000]; };
    auto* micA = fmMain->Find<LPowerButton>("vrbFftGainMicA");
    auto* micB = fmMain->Find<LPowerButton>("vrbFftGainMicB");
    auto* echo = fmMain->Find<LPowerButton>("vrbFftGainEcho");
    auto* reverb = fmMain->Find<LPowerButton>("vrbFftGainReverb");
    // The four selectors form two independent pairs, with one active button in each: mic A and
    // echo at the start.
    EXPECT_TRUE(micA->Active() && !micB->Active() && echo->Active() && !reverb->Active());

    micB->Click();
    EXPECT_EQ(fmMain->Strips.ShowMicBCurve, 1);
    EXPECT_EQ(view(9), 2.0f);
    EXPECT_TRUE(micB->Active());
    EXPECT_FALSE(micA->Active());
    micB->Click(); // a second click keeps the choice
    EXPECT_TRUE(micB->Active());
    EXPECT_EQ(fmMain->Strips.ShowMicBCurve, 1);

    reverb->Click();
    EXPECT_EQ(fmMain->Strips.ShowReverbCurve, 1);
    EXPECT_EQ(view(11), 4.0f);
    EXPECT_TRUE(reverb->Active() && !echo->Active());
    echo->Click();
    EXPECT_EQ(view(11), 3.0f);
    EXPECT_TRUE(echo->Active() && !reverb->Active());

    // Coming back to the volume page copies by the choice: mic B stays chosen.
    fill(1, 5.0f);
    // Leaving the page first is needed, because the button of the page already shown refreshes
    // nothing.
    Click("rzbMenuInB");
    Click("rzbMenuGain");
    EXPECT_EQ(view(9), 5.0f);
    micA->Click();
    EXPECT_EQ(view(9), 1.0f);
    fill(1, 6.0f);
    Click("rzbMenuInB");
    Click("rzbMenuGain");
    EXPECT_EQ(view(9), 1.0f); // mic A's curve, not the edited mic B
}

TEST_F(PagesTest, EffectPageEqPanels) {
    Click("rzbMenuOut5");
    auto* echoSel = fmMain->Find<LBmpButton>("rzbEqSelEcho");
    auto* rvbSel = fmMain->Find<LBmpButton>("rzbEqSelRvb");
    EXPECT_TRUE(echoSel->Down());
    EXPECT_TRUE(Above("rzgEqOut5", "rzgEqOut6"));

    rvbSel->Click();
    EXPECT_TRUE(Above("rzgEqOut6", "rzgEqOut5"));
    // Bringing an EQ panel up must not bury the two selectors, or the way back to the other panel
    // would be covered.
    EXPECT_TRUE(Above("rzbEqSelEcho", "rzgEqOut6"));
    EXPECT_TRUE(Above("rzbEqSelRvb", "rzgEqOut6"));
    echoSel->Click();
    EXPECT_TRUE(Above("rzgEqOut5", "rzgEqOut6"));
    EXPECT_TRUE(Above("rzbEqSelRvb", "rzgEqOut5"));

    // Entering an echo or reverb control brings its EQ up.
    fmMain->ShowEffectEqPage(1);
    EXPECT_TRUE(rvbSel->Down());
    EXPECT_FALSE(echoSel->Down());
    EXPECT_TRUE(Above("rzgEqOut6", "rzgEqOut5"));
    fmMain->ShowEffectEqPage(1); // already down: nothing
    EXPECT_TRUE(rvbSel->Down());

    fmMain->show();
    QApplication::processEvents();
    fmMain->activateWindow();
    struct Entry {
        const char* control;
        bool reverb;
    };
    // The rows alternate between echo and reverb, starting from reverb, so each row has to change
    // what the one before it left.
    const Entry entries[] = {{"isEchoDelay", false},
                             {"isRvbTime", true},
                             {"rzbEchoStereo", false},
                             {"isRvbReflect", true},
                             {"isEchoPreDelay", false}};
    for (const Entry& e : entries) {
        auto* w = fmMain->Find<QWidget>(e.control);
        ASSERT_NE(w, nullptr) << e.control;
        // The focus event is sent by hand, so the result does not hang on the window system
        // granting focus. sendEvent returns after the event was handled, so the checks can follow
        // at once.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(w, &in);
        EXPECT_EQ(rvbSel->Down(), e.reverb) << e.control;
        EXPECT_EQ(echoSel->Down(), !e.reverb) << e.control;
        EXPECT_EQ(Above("rzgEqOut6", "rzgEqOut5"), e.reverb) << e.control;
    }
}

TEST_F(PagesTest, BandTableBoxesScrollByTheWheel24PixelsAtATime) {
    fmMain->show();
    Click("rzbMenuInA");
    QApplication::processEvents();
    auto* box = fmMain->Find<QScrollArea>("scbPeqInA");
    ASSERT_NE(box, nullptr);
    QScrollBar* bar = box->verticalScrollBar();
    // The whole table can be reached: the range is its rows' height less the box's,
    // and the rows start at the top of the view.
    auto* table = box->widget()->findChild<TMyPEQGain*>();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(bar->maximum(), box->widget()->height() - box->viewport()->height());
    EXPECT_LE(table->RowRect(19).translated(table->pos()).bottom(), box->widget()->height());
    EXPECT_LE(table->RowRect(0).translated(table->pos()).top(), 2);
    // A delta of 120 is one notch of a usual wheel, and a negative one scrolls down. The pixel
    // delta is left empty, so only the angle counts.
    auto wheel = [&](int delta) {
        const QPointF at(20, 20);
        QWheelEvent e(at, box->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box->viewport(), &e);
        return e.isAccepted();
    };
    std::vector<int> positions;
    // Fourteen notches of 24 pixels make 336, so the end is reached only if the range is no longer
    // than that.
    for (int i = 0; i < 14; ++i) {
        wheel(-120);
        positions.push_back(bar->value());
    }
    EXPECT_EQ(positions[0], 24);
    EXPECT_EQ(positions[1], 48);
    EXPECT_EQ(positions.back(), bar->maximum());
    wheel(120);
    EXPECT_EQ(bar->value(), bar->maximum() - 24);
    // Twenty notches up would be 480 pixels, more than the whole range, so the bar must stop at 0.
    for (int i = 0; i < 20; ++i)
        wheel(120);
    EXPECT_EQ(bar->value(), 0);

    // A click in the box gives it the focus, so that the wheel reaches it.
    fmMain->activateWindow();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(545, 5),
                      box->viewport()->mapToGlobal(QPointF(545, 5)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(box->viewport(), &press);
    EXPECT_TRUE(box->hasFocus() || QApplication::focusWidget() == box);
}

TEST_F(PagesTest, ASwitchGivesTheSerialLinkOneResendAndAFreshWatch) {
    LCommProc comm(fmMain->Session().Bridge());
    fmMain->Session().LendLink(comm);
    // Any count but 0 would do: it lets the checks tell a fresh watch from an untouched one.
    fmMain->Session().Conn().LinkIdleTicks = 3;
    Click("rzbMenuGain"); // the page shown: nothing
    EXPECT_EQ(comm.ResendCredits(), 0u);
    EXPECT_EQ(fmMain->Session().Conn().LinkIdleTicks, 3);
    Click("rzbMenuOut4");
    EXPECT_EQ(comm.ResendCredits(), 1u);
    EXPECT_EQ(fmMain->Session().Conn().LinkIdleTicks, 0);
    // The working status and the factory reset wait long for the unit.
    fmMain->Session().Conn().Online = 1;
    fmMain->Find<LMenuItem>("U01")->Click();
    EXPECT_EQ(comm.ReplyTimeout(), 10000u);
    // The timeout is shortened again, so that the 10000 read next must come from the factory reset
    // and not be left over from the U01 click.
    comm.SetTimeout(300);
    fmMain->StartFactoryReset();
    EXPECT_EQ(comm.ReplyTimeout(), 10000u);
    EXPECT_EQ(fmMain->Transfers().State(), 3);
    // The session was lent a local object, so it has to let go of comm before the test ends and
    // comm is destroyed.
    fmMain->Session().ForgetLink();
    fmMain->Session().Conn().Online = 0;
}

TEST_F(PagesTest, AResizeGivesTheSerialLinkOneResendAndAFreshWatch) {
    LCommProc comm(fmMain->Session().Bridge());
    fmMain->Session().LendLink(comm);
    fmMain->Session().Conn().LinkIdleTicks = 3;
    fmMain->FormResize(1218, 762);
    EXPECT_EQ(comm.ResendCredits(), 1u);
    EXPECT_EQ(fmMain->Session().Conn().LinkIdleTicks, 0);
    fmMain->Session().ForgetLink();
    fmMain->FormResize(1118, 712);
}
