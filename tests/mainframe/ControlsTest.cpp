/*
 * Checks the behaviour the window's handlers count on in the Qt-based controls: when a callback
 * runs, what state it sees, and which changes made from code stay silent. The tests build controls
 * on the stack or under a local parent, hang lambdas on their callbacks, and then drive them
 * through their own methods or through synthetic Qt events. Counters and string lists captured by
 * reference record the calls, so the expected numbers accumulate through a test and depend on the
 * order of its steps. The scroll bar test exercises a plain QScrollBar with the application's
 * style instead of a control class.
 */
#include "platform/Controls.h"
#include "MainFixture.h"
#include "platform/ControlsIndex.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

namespace {

struct Log {
    QStringList events;
    void operator()(const QString& e) { events << e; }
};

} // namespace

class ControlsTest : public ::testing::Test {
protected:
    // Qt refuses to create a widget before the application object exists, so this call has to
    // precede each test body.
    void SetUp() override { TestApp(); }
};

// The handler is attached after the first SetPosition, so the count starts at 0 with the slider at
// 50.
TEST_F(ControlsTest, SliderFiresOnlyOnARealChangeAfterClamping) {
    LSlider s;
    s.SetRange(0, 100);
    s.SetPosition(50);
    int changes = 0;
    s.OnChange = [&](QObject*) { ++changes; };
    struct Case {
        int set, expectPos, expectChanges;
    };
    // The expected counts are running totals. Setting 150 clamps to 100 and makes the second
    // change; 120 then clamps to the same 100, so nothing fires although the argument differs. The
    // comparison is therefore made on the clamped value, not on the requested one.
    const Case cases[] = {{50, 50, 0}, {60, 60, 1}, {60, 60, 1}, {150, 100, 2}, {120, 100, 2}, {-5, 0, 3}};
    for (const Case& c : cases) {
        s.SetPosition(c.set);
        EXPECT_EQ(s.Position(), c.expectPos) << c.set;
        EXPECT_EQ(changes, c.expectChanges) << c.set;
    }
    // A narrower range pulls the position in and reports it.
    s.SetPosition(90);
    // The move to 90 is itself a change, so the count is taken after it and only the effect of
    // SetRange is measured.
    const int before = changes;
    s.SetRange(0, 80);
    EXPECT_EQ(s.Position(), 80);
    EXPECT_EQ(changes, before + 1);
}

TEST_F(ControlsTest, SliderNestedChangeFinishesBeforeTheOuterOneGoesOn) {
    LSlider s;
    s.SetRange(0, 100);
    QStringList order;
    // The handler calls back into the slider that is running it. From 85 it logs "in 85" and sets
    // 60, which runs the whole handler again ("in 60", "out 60") before the outer call resumes.
    // The outer call then reads the position afresh and logs "out 60", not "out 85". The > 60 test
    // ends the recursion, since the nested call arrives with exactly 60.
    s.OnChange = [&](QObject*) {
        order << QString("in %1").arg(s.Position());
        if (s.Position() > 60) // pushed back to a limit, as the volume handlers do
            s.SetPosition(60);
        order << QString("out %1").arg(s.Position());
    };
    s.SetPosition(85);
    EXPECT_EQ(order, QStringList({"in 85", "in 60", "out 60", "out 60"}));
}

TEST_F(ControlsTest, SliderKeysAndAutoRepeatedReleases) {
    LSlider s;
    s.SetRange(0, 4800);
    // One PageUp press moves by the page size, from 0 to 240.
    s.SetPageSize(240);
    int ups = 0;
    s.OnKeyUp = [&](QObject*, int&, Qt::KeyboardModifiers) { ++ups; };
    QKeyEvent pageUp(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
    QApplication::sendEvent(&s, &pageUp);
    EXPECT_EQ(s.Position(), 240);
    // The last argument marks the release as auto-repeated. While a key is held, Qt can send such
    // releases between the repeated presses, and counting them would run the key-up handler before
    // the key is really let go.
    QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_PageUp, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&s, &repeatRelease);
    EXPECT_EQ(ups, 0);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_PageUp, Qt::NoModifier);
    QApplication::sendEvent(&s, &release);
    EXPECT_EQ(ups, 1);
}

TEST_F(ControlsTest, UpDownRunsChangingExOnNewValuesAndArrowsPastTheEnd) {
    LUpDown u;
    u.SetRange(-120, 0);
    QList<std::pair<int, int>> calls;
    bool allow = true;
    // The callback may veto a move through its bool reference. The recorded pair is the value
    // asked for and the direction, which is 0 for a SetPosition and 1 for the up arrow.
    u.OnChangingEx = [&](QObject*, bool& a, int v, int dir) {
        calls.append({v, dir});
        a = allow;
    };
    u.SetPosition(0);
    EXPECT_TRUE(calls.isEmpty()); // already there
    u.SetPosition(-24);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.back(), std::make_pair(-24, 0));
    u.SetPosition(0);
    u.ClickArrow(true); // up at the top still asks, with position + 1
    EXPECT_EQ(calls.back(), std::make_pair(1, 1));
    // The request for 1 was allowed, yet the position stays at 0 because the range ends there.
    // Asking and moving are separate steps, and approval does not lift the limit.
    EXPECT_EQ(u.Position(), 0);
    allow = false;
    u.SetPosition(-10);
    EXPECT_EQ(u.Position(), 0); // refused
}

// A radio group is the set of buttons with the same non-zero group index under the same parent.
// Here a and b form one group; c differs by index and d by parent, so neither may be released when
// b goes down.
TEST_F(ControlsTest, BitmapButtonGroupsToggleAndRadioRules) {
    QWidget parent, other;
    auto* a = new LBmpButton(&parent);
    auto* b = new LBmpButton(&parent);
    auto* c = new LBmpButton(&parent); // other group
    auto* d = new LBmpButton(&other);  // same group, other parent
    for (auto* x : {a, b, d})
        x->SetGroupIndex(1);
    c->SetGroupIndex(2);
    a->SetDown(true);
    c->SetDown(true);
    d->SetDown(true);
    QStringList seen;
    // Both states are read inside the handler, so the log proves that the neighbour was released
    // before the callback ran, not merely by the time Click returned.
    b->OnClick = [&](QObject*) { seen << QString("b down=%1 a down=%2").arg(b->Down()).arg(a->Down()); };
    b->Click();
    EXPECT_EQ(seen, QStringList{"b down=1 a down=0"}); // state set before the handler
    EXPECT_TRUE(c->Down());
    EXPECT_TRUE(d->Down());
    b->Click(); // a radio that is down stays down and still runs its handler
    EXPECT_TRUE(b->Down());
    EXPECT_EQ(seen.size(), 2);

    // SetDown releases the group and runs nothing.
    int aClicks = 0;
    // Attached just before SetDown, so a stray call from it would show in the count.
    a->OnClick = [&](QObject*) { ++aClicks; };
    a->SetDown(true);
    EXPECT_FALSE(b->Down());
    EXPECT_EQ(aClicks, 0);

    // AllowAllUp: a click flips it.
    a->SetAllowAllUp(true);
    // The button is down from the SetDown above, so the first click raises it and the second
    // lowers it. Both run the handler, which takes the count from 0 to 2.
    a->Click();
    EXPECT_FALSE(a->Down());
    a->Click();
    EXPECT_TRUE(a->Down());
    EXPECT_EQ(aClicks, 2);

    // GroupIndex 0 is a push button: no state.
    LBmpButton push;
    push.Click();
    EXPECT_FALSE(push.Down());
}

TEST_F(ControlsTest, PowerButtonFlipsBeforeItsHandlerAndSetActiveIsSilent) {
    LPowerButton p;
    QList<bool> seen;
    p.OnClick = [&](QObject*) { seen << p.Active(); };
    p.SetActive(true);
    EXPECT_TRUE(seen.isEmpty());
    p.Click();
    p.Click();
    // SetActive left the button on, so the first click shows the handler false and the second
    // true. A handler can thus use Active() as the new state.
    EXPECT_EQ(seen, QList<bool>({false, true}));
    p.SetToggles(false); // push type: no state
    p.Click();
    // With toggling off the click still runs the handler but leaves Active() at the true of the
    // previous click.
    EXPECT_EQ(seen.back(), true);
}

TEST_F(ControlsTest, ComboBoxCodeSetsAreSilentAndTheWheelIsIgnored) {
    LComboBox c;
    c.SetItems({"BW -6", "BL -6", "BW -12"});
    int changes = 0;
    c.OnChange = [&](QObject*) { ++changes; };
    c.SetItemIndex(2);
    EXPECT_EQ(c.ItemIndex(), 2);
    // With three items the valid indexes are 0 to 2; an index beyond them clears the selection and
    // is not clamped to the last item.
    c.SetItemIndex(7);
    EXPECT_EQ(c.ItemIndex(), -1);
    c.SetItemIndex(1);
    // An angle delta of -120 is one wheel notch downwards, which would move a stock QComboBox to
    // the next item.
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&c, &wheel);
    EXPECT_EQ(c.ItemIndex(), 1);
    EXPECT_EQ(changes, 0);
    // Qt emits activated only for a choice made by the user, so OnChange can follow this signal
    // and stay silent for SetItemIndex.
    emit c.activated(0); // the operator's choice
    EXPECT_EQ(changes, 1);
    // Refilling the words keeps the choice.
    c.SetItems({"a", "b", "c"});
    EXPECT_EQ(c.ItemIndex(), 1);
}

// The combo box builds its popup list only when it first opens, in the
// list's own colours.
TEST_F(ControlsTest, ComboBoxMakesItsListOnTheFirstOpening) {
    QWidget top;
    auto* c = new LComboBox(&top);
    c->SetItems({"BW -6", "BL -6", "BW -12"});
    c->setGeometry(10, 10, 84, 22);
    top.show();
    QApplication::processEvents();
    // findChildren only looks. QComboBox::view() creates the list on demand, so calling it before
    // this check would defeat the test.
    EXPECT_TRUE(c->findChildren<QAbstractItemView*>().isEmpty());
    EXPECT_TRUE(c->styleSheet().isEmpty());
    c->showPopup();
    QApplication::processEvents();
    QAbstractItemView* list = c->view();
    EXPECT_EQ(list->palette().color(QPalette::Base), QColor(0x1c, 0x21, 0x29));
    EXPECT_EQ(list->palette().color(QPalette::Text), Theme::Text);
    c->hidePopup();
}

// The bars have no arrows: a press anywhere on the track beside the handle
// pages, up to the very ends, and the handle keeps a least length.
TEST_F(ControlsTest, ScrollBarsPageFromTheWholeTrack) {
    QScrollBar bar(Qt::Vertical);
    bar.setRange(0, 100000);
    bar.setPageStep(100);
    bar.resize(bar.sizeHint().width(), 200);
    EXPECT_EQ(bar.width(), 12);
    bar.show();
    QApplication::processEvents();
    // The style option is filled by hand because QScrollBar's own initStyleOption is protected.
    QStyleOptionSlider opt;
    opt.initFrom(&bar);
    opt.orientation = bar.orientation();
    opt.minimum = bar.minimum();
    opt.maximum = bar.maximum();
    opt.pageStep = bar.pageStep();
    struct Case {
        // Values grow downwards: a press at y 199 adds the page step of 100 and a press at y 0
        // subtracts it, also when the handle rests at the opposite end.
        int start, y, after;
    } cases[] = {{50000, 199, 50100}, {50000, 0, 49900}, {0, 199, 100}, {100000, 0, 99900}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        bar.setValue(c.start);
        // The handle's rectangle is computed from the option, not from the bar, so both must carry
        // the same position.
        opt.sliderPosition = opt.sliderValue = c.start;
        const QRect handle =
            bar.style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, &bar);
        // A proportional handle would be 200 * 100 / 100100 pixels, less than one, so the 32
        // measured here is the minimum length.
        EXPECT_EQ(handle.height(), 32);
        EXPECT_FALSE(handle.contains(6, c.y));
        QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(6, c.y));
        // The release ends the paging that would otherwise repeat while the button is held.
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(6, c.y));
        EXPECT_EQ(bar.value(), c.after);
    }
}

// Pairs are taken from left to right: "a&&&&b" holds two and shows two ampersands. A single one is
// dropped, also at the end of the text, as in "x&".
TEST_F(ControlsTest, CaptionsShowDoubleAmpersandAsOne) {
    const std::pair<const char*, const char*> cases[] = {{"Mic&&Music", "Mic&Music"},
                                                         {"话筒&&音乐", "话筒&音乐"},
                                                         {"&File", "File"},
                                                         {"a&&&&b", "a&&b"},
                                                         {"x&", "x"}};
    for (auto [in, out] : cases)
        EXPECT_EQ(CaptionToDisplay(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    LLabel l;
    l.SetCaption("Mic&&Music");
    EXPECT_EQ(l.text(), "Mic&Music");
    // Caption() must return the text as it was set; returning the displayed form would lose an
    // ampersand on the next round trip.
    EXPECT_EQ(l.Caption(), "Mic&&Music");
}

TEST_F(ControlsTest, MenuItemHandlerSeesTheCheckMarkAsClicked) {
    LMenuItem m;
    m.SetChecked(true);
    bool seen = false;
    // The handler reads the mark while it runs. A checkable QAction flips its mark before it
    // reports a click, which would make this read false.
    m.OnClick = [&](QObject*) { seen = m.Checked(); };
    m.Click();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(m.isChecked());
    m.SetChecked(false);
    m.Click();
    EXPECT_FALSE(seen);
    EXPECT_FALSE(m.isChecked()); // only code moves the mark
}

TEST_F(ControlsTest, DigitsOnlyBoxFiltersTypingButNotCode) {
    LValueBox b;
    b.setReadOnly(false);
    b.SetDigitsOnly(true);
    // The filter applies to typed keys only, so code may set padded text such as " 50".
    b.SetText(" 50");
    EXPECT_EQ(b.Text(), " 50");
    b.clear();
    for (const char* k : {"1", "x", "2", "-"}) {
        QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, k);
        QApplication::sendEvent(&b, &e);
    }
    EXPECT_EQ(b.Text(), "12");
    int exits = 0;
    b.OnExit = [&](QObject*) { ++exits; };
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&b, &out);
    // Losing focus because another window becomes active does not count as leaving the box, so
    // only the Tab event raises the exit count.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(&b, &away);
    EXPECT_EQ(exits, 1);
}

TEST_F(ControlsTest, NameLookupIgnoresCaseAndChecksTheClass) {
    QWidget root;
    auto* s = new LSlider(&root);
    s->setObjectName("isMicVol");
    LControlIndex index;
    EXPECT_TRUE(index.Add(s));
    auto* dup = new LLabel(&root);
    dup->setObjectName("ISMICVOL");
    // The second name differs from the first only in case, so it is refused, and the lookup below
    // still finds the slider added first.
    EXPECT_FALSE(index.Add(dup));
    EXPECT_EQ(index.Find<LSlider>("ismicvol"), s);
    EXPECT_EQ(index.Find<LLabel>("isMicVol"), nullptr);
    EXPECT_EQ(index.Find<LSlider>("isMicVolX"), nullptr);
    SetControlTag(s, 7);
    EXPECT_EQ(ControlTag(s), 7);
}
