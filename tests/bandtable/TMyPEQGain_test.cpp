/*
 * Exercises the EQ band table and its nine-type variant through their real child controls. The
 * fixture's tests play the operator in a shown, active window: clicks, keys and wheel turns go in,
 * and changedRows records the current row at each OnChange, so it gives both the number and the
 * order of reports. Leaving a box is itself reported, which is why the record is cleared between
 * the preparing steps and the one under test. The layout and row tests build their own tables,
 * several of them hidden, to check placement and rows that are made late.
 */
#include "controls/PeqUpDown.h"
#include "controls/TMyPEQGain.h"
#include "controls/TMyPEQType8.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <vector>

namespace {

QColor TextColour(const QLineEdit* e) {
    return e->palette().color(QPalette::Text);
}

// A 5-row table of the effect EQ size in a shown, active window.
class BandTable : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(470, 200);
        peq = new TMyPEQGain(&window);
        peq->SetChannelNumber(5);
        peq->setGeometry(5, 5, 452, 180);
        // The handler records the current row, which is not always the row whose value changed: a
        // setter may write to another row without selecting it.
        peq->OnChange = [this](TMyPEQGain* sender) {
            EXPECT_EQ(sender, peq);
            changedRows.push_back(sender->GetNowIndex());
        };
        window.show();
        QApplication::setActiveWindow(&window);
        // Focus moves and key input need an active window. If the wait fails, the fatal assertion
        // keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Drops whatever was reported while the table was set up and shown.
        changedRows.clear();
    }

    QLineEdit* Box(char kind, int row) const {
        return kind == 'f' ? peq->FrequencyBox(row) : kind == 'q' ? peq->QBox(row) : peq->GainBox(row);
    }
    int Position(char kind, int row) const {
        return kind == 'f'   ? peq->GetFreqPosition(row)
               : kind == 'q' ? peq->GetQPosition(row)
                             : peq->GetGainPosition(row);
    }
    // Click into the box (leaving the box that had the focus), then type and finish with a key.
    void TypeInto(QLineEdit* e, const QString& text, Qt::Key finish = Qt::Key_Return) {
        QTest::mouseClick(e, Qt::LeftButton);
        // The click may take the focus out of another box, which reports a change of its own.
        // Clearing after it leaves only what the typing and the finishing key cause.
        changedRows.clear();
        // Everything is selected so that the typed text replaces the old text instead of joining
        // it.
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, finish);
    }

    QWidget window;
    // Owned by the window as its child, so the fixture does not delete it.
    TMyPEQGain* peq = nullptr;
    std::vector<int> changedRows;
};

// One edit and its outcome. The position counts only when shown is set; for a rejected text the
// test compares with the position held before the edit.
struct RowEdit {
    char box;
    const char* typed;
    const char* shown; // nullptr: rejected, the previous text stays
    int position;
};

// Accepted text is replaced by the display form of the position it lands on: "1.5kHz" goes to
// position 18 and shows "1.52KHz", and "3.25dB" is cut to position 32 and shows "3.2dB".
const RowEdit rowEdits[] = {
    {'f', "1.5kHz", "1.52KHz", 18},  {'f', "1.5K", "1.52KHz", 18}, {'f', "100", "99.2Hz", -100},
    {'f', "25000", "20.16KHz", 130}, {'f', "10", "19.7Hz", -170},  {'f', "1,5", "19.7Hz", -170},
    {'f', "0", nullptr, 0},          {'f', "1k5", nullptr, 0},     {'q', "200", "128.00", 100},
    {'q', "0.3", "0.40", 0},         {'q', "1,5", "1.00", 16},     {'q', "0", nullptr, 0},
    {'g', "3.25dB", "3.2dB", 32},    {'g', "-15", "-12dB", -120},  {'g', "12.5", "12dB", 120},
    {'g', "-0.7", "-0.7dB", -7},     {'g', "1-", "1dB", 10},       {'g', "4.", nullptr, 0},
    {'g', "--1", nullptr, 0},
};

TEST_F(BandTable, EachTypedEditStoresItsValueAndFiresOnce) {
    for (Qt::Key finish : {Qt::Key_Return, Qt::Key_Tab}) {
        for (const RowEdit& c : rowEdits) {
            SCOPED_TRACE(std::string(1, c.box) + " \"" + c.typed + "\" finished by " +
                         (finish == Qt::Key_Return ? "Enter" : "Tab"));
            const int row = 2;
            // Each case starts from the same row values, so an earlier edit cannot pass for the
            // result of this one.
            peq->SetEqParamValue(row, 1000.0, 16, 0, 0, false); // 1.00KHz, 1.00, 0dB
            QLineEdit* e = Box(c.box, row);
            const QString before = e->text();
            const int positionBefore = Position(c.box, row);
            TypeInto(e, c.typed, finish);
            if (c.shown) {
                EXPECT_EQ(e->text().toStdString(), c.shown);
                EXPECT_EQ(Position(c.box, row), c.position);
            } else {
                EXPECT_EQ(e->text(), before);
                // After a refusal the old text is back with the cursor at its end.
                EXPECT_EQ(e->cursorPosition(), e->text().size());
                EXPECT_EQ(Position(c.box, row), positionBefore);
            }
            // Exactly one report is due even when the text was refused, and finishing by Enter
            // must not report twice.
            EXPECT_EQ(changedRows, std::vector<int>{row});
            EXPECT_EQ(peq->GetNowIndex(), row);
        }
    }
    // The getters give the physical values of the positions.
    peq->SetEqParamValue(1, 1000.0, 16, 0, 0, false);
    TypeInto(peq->FrequencyBox(1), "1.5k");
    TypeInto(peq->GainBox(1), "-3.5");
    TypeInto(peq->QBox(1), "200");
    // 1500 Hz is not on the grid; its nearest step is 1515.7 Hz. The tolerance covers the rounding
    // of that figure to a tenth.
    EXPECT_NEAR(peq->GetFreqValue(1), 1515.7, 0.05);
    EXPECT_DOUBLE_EQ(peq->GetGainValue(1), -3.5);
    EXPECT_DOUBLE_EQ(peq->GetQValue(1), 128);
}

TEST_F(BandTable, TabbingThroughABoxFiresOnceAndKeepsTheValue) {
    peq->SetEqParamValue(0, 99.2, 10, -3.5, 1, false);
    QTest::mouseClick(peq->FrequencyBox(0), Qt::LeftButton);
    changedRows.clear();
    QTest::keyClick(peq->FrequencyBox(0), Qt::Key_Tab); // to the Q box
    QTest::keyClick(peq->QBox(0), Qt::Key_Tab);         // to the gain box
    // Two boxes of row 0 were left, which gives two reports though nothing was typed. The
    // frequency must survive its own text: "99.2Hz" reads back to position -100.
    EXPECT_EQ(changedRows, (std::vector<int>{0, 0}));
    EXPECT_EQ(peq->GetFreqPosition(0), -100);
    EXPECT_EQ(peq->GetQPosition(0), 10);
    EXPECT_EQ(peq->FrequencyBox(0)->text(), "99.2Hz");
    EXPECT_TRUE(peq->GainBox(0)->hasFocus()); // tab order: frequency, Q, gain
}

TEST_F(BandTable, TypingIsLimitedToSevenCharacters) {
    // Escape does not commit the text, so the box still holds the raw digits. Enter would have
    // limited the gain and replaced them with "12dB".
    TypeInto(peq->GainBox(0), "123456789", Qt::Key_Escape);
    EXPECT_EQ(peq->GainBox(0)->text(), "1234567");
    peq->SetFreqValue(0, 20000); // the program may write longer texts
    // Eight characters: the limit of seven binds typing, not the texts the program writes.
    EXPECT_EQ(peq->FrequencyBox(0)->text(), "20.16KHz");
}

TEST_F(BandTable, TypePickBypassClickAndMousePressAreOperatorActions) {
    QComboBox* list = peq->TypeList(3);
    list->setFocus(); // leaving row 0's box is an action on row 0
    EXPECT_EQ(changedRows, std::vector<int>{0});
    changedRows.clear();
    // On a closed list the Down key picks the next entry, here from type 0 to 1. The report
    // carries row 3, so the pick made that row current before the handler ran.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(peq->GetTypeValue(3), 1);
    EXPECT_EQ(changedRows, std::vector<int>{3});

    changedRows.clear();
    QTest::mouseClick(peq->BypassButton(4), Qt::LeftButton);
    EXPECT_TRUE(peq->GetBypassValue(4));
    EXPECT_EQ(peq->BypassButton(4)->palette().color(QPalette::Button), TMyPEQGain::BypassedColor);
    EXPECT_EQ(changedRows, std::vector<int>{4});
    QTest::mouseClick(peq->BypassButton(4), Qt::LeftButton);
    EXPECT_FALSE(peq->GetBypassValue(4));
    EXPECT_EQ(peq->BypassButton(4)->palette().color(QPalette::Button), peq->GetBypassBackColor());

    int pressedRow = -1;
    QPoint pressedAt;
    Qt::MouseButton pressedButton = Qt::NoButton;
    // The position handed over is relative to the pressed box, not to the table: the press at 7, 5
    // inside the Q box must arrive unchanged.
    peq->OnEditMouseDown = [&](TMyPEQGain* sender, Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
        pressedRow = sender->GetNowIndex(); // already the pressed row
        pressedButton = b;
        pressedAt = {x, y};
    };
    QTest::mousePress(peq->QBox(1), Qt::RightButton, {}, QPoint(7, 5));
    EXPECT_EQ(pressedRow, 1);
    EXPECT_EQ(pressedButton, Qt::RightButton);
    EXPECT_EQ(pressedAt, QPoint(7, 5));
    QTest::mouseRelease(peq->QBox(1), Qt::RightButton, {}, QPoint(7, 5));
}

TEST_F(BandTable, WheelOverATypeListGoesToTheHandler) {
    peq->SetTypeValue(1, 2);
    changedRows.clear();
    QComboBox* seen = nullptr;
    int delta = 0;
    peq->OnPeqTypeMouseWheel = [&](QComboBox* sender, Qt::KeyboardModifiers, int wheelDelta, QPoint,
                                   bool& handled) {
        seen = sender;
        delta = wheelDelta;
        // Setting the flag claims the event, so the list must not step on its own. That is why the
        // type stays at 2 and no change is reported.
        handled = true;
    };
    QComboBox* list = peq->TypeList(1);
    // An angle delta of -120 is one notch of the wheel towards the user.
    QWheelEvent wheel(QPointF(5, 5), list->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list, &wheel);
    EXPECT_EQ(seen, list);
    // Each list carries its row in this property, so a handler can tell which row the wheel was
    // over.
    EXPECT_EQ(seen->property("Tag").toInt(), 1);
    EXPECT_EQ(delta, -120);
    EXPECT_EQ(peq->GetTypeValue(1), 2);
    EXPECT_TRUE(changedRows.empty());
}

TEST_F(BandTable, UpDownsAndArrowKeysStepWithinTheScales) {
    peq->SetUpdownVisable(true);
    EXPECT_EQ(peq->FrequencyBox(0)->width(), 76 - 20);
    // Q starts one step below its end and gain at its top, so the clicks below run into both
    // limits.
    peq->SetEqParamValue(1, 1000.0, 99, 12, 0, false);
    changedRows.clear();
    PeqUpDown* ud = peq->FrequencyUpDown(1);
    ASSERT_TRUE(ud->isVisible());
    // A click near the top edge steps up; one near the bottom edge steps down.
    QTest::mouseClick(ud, Qt::LeftButton, {}, QPoint(ud->width() / 2, 2));
    EXPECT_EQ(peq->GetFreqPosition(1), 1);
    EXPECT_EQ(peq->FrequencyBox(1)->text(), "1.02KHz");
    QTest::mouseClick(peq->QUpDown(1), Qt::LeftButton, {}, QPoint(5, 2));
    QTest::mouseClick(peq->QUpDown(1), Qt::LeftButton, {}, QPoint(5, 2));
    EXPECT_EQ(peq->GetQPosition(1), 100); // stops at the end of the Q table
    QTest::mouseClick(peq->GainUpDown(1), Qt::LeftButton, {}, QPoint(5, 2));
    EXPECT_EQ(peq->GetGainPosition(1), 120);
    QTest::mouseClick(peq->GainUpDown(1), Qt::LeftButton, {}, QPoint(5, peq->GainUpDown(1)->height() - 2));
    EXPECT_EQ(peq->GetGainPosition(1), 119);
    EXPECT_EQ(peq->GainBox(1)->text(), "11.9dB");
    // One frequency click, two on Q and two on gain make five reports. The second Q click and the
    // first gain click moved nothing, as both values stood at their limits, yet they are reported
    // too.
    EXPECT_EQ(changedRows, (std::vector<int>{1, 1, 1, 1, 1}));

    QTest::mouseClick(peq->GainBox(3), Qt::LeftButton);
    changedRows.clear();
    // The arrow keys step a box by one position as well, here from 0 to -1, a tenth of a dB.
    QTest::keyClick(peq->GainBox(3), Qt::Key_Down);
    EXPECT_EQ(peq->GetGainPosition(3), -1);
    EXPECT_EQ(peq->GainBox(3)->text(), "-0.1dB");
    EXPECT_EQ(changedRows, std::vector<int>{3});

    peq->SetUpdownVisable(false);
    EXPECT_FALSE(ud->isVisible());
    EXPECT_EQ(peq->FrequencyBox(0)->width(), 76);
}

TEST_F(BandTable, ValueSettersFireOnChangeAndDoNotMoveTheCurrentRow) {
    QTest::mouseClick(peq->GainBox(2), Qt::LeftButton);
    changedRows.clear();
    // Writes all five values of row 4 with a single report. The report shows row 2, because
    // setters leave the current row where the operator put it.
    peq->SetEqParamValue(4, 1000.0, 16.0, 0.3, 2, true);
    EXPECT_EQ(peq->FrequencyBox(4)->text(), "1.00KHz");
    EXPECT_EQ(peq->GainBox(4)->text(), "0.3dB");
    EXPECT_EQ(peq->QBox(4)->text(), "1.00");
    EXPECT_EQ(peq->GetFreqPosition(4), 0);
    EXPECT_EQ(peq->GetGainPosition(4), 3);
    EXPECT_EQ(peq->GetQPosition(4), 16);
    EXPECT_EQ(peq->GetTypeValue(4), 2);
    EXPECT_TRUE(peq->GetBypassValue(4));
    EXPECT_EQ(peq->BypassButton(4)->palette().color(QPalette::Button), TMyPEQGain::BypassedColor);
    EXPECT_EQ(changedRows, std::vector<int>{2});

    peq->SetGainValue(4, 2.55);
    // A gain set by the program is shown as given, while its position is cut to tenths: 2.55 gives
    // 25. A gain beyond the scale is shown as its limit instead.
    EXPECT_EQ(peq->GainBox(4)->text(), "2.55dB");
    EXPECT_EQ(peq->GetGainPosition(4), 25);
    peq->SetGainValue(4, -40);
    EXPECT_EQ(peq->GainBox(4)->text(), "-12dB");
    EXPECT_EQ(peq->GetGainPosition(4), -120);
    peq->SetFreqValue(4, 1e6);
    EXPECT_EQ(peq->GetFreqPosition(4), 130);
    peq->SetQValue(4, 1000);
    EXPECT_EQ(peq->GetQPosition(4), 100);
    EXPECT_DOUBLE_EQ(peq->GetQValue(4), 128);
    peq->SetTypeValue(4, 4);
    EXPECT_EQ(peq->GetTypeValue(4), 4);
    peq->SetBypassValue(4, false);
    EXPECT_FALSE(peq->GetBypassValue(4));
    // One report for the whole row, then two for gain and one each for frequency, Q, type and
    // bypass.
    EXPECT_EQ(changedRows.size(), 7u);
    EXPECT_EQ(peq->GetNowIndex(), 2);

    // A handler may write back into the table: the nested change fires from inside.
    changedRows.clear();
    int depth = 0;
    peq->OnChange = [&](TMyPEQGain* t) {
        changedRows.push_back(t->GetNowIndex());
        // The write is made on the first call only; without the counter each nested report would
        // write again and the recursion would not end. The frequency change and the nested Q
        // change give the two reports expected.
        if (depth++ == 0)
            t->SetQValue(t->GetNowIndex(), 35);
    };
    peq->SetFreqValue(2, 500);
    EXPECT_EQ(changedRows.size(), 2u);
    EXPECT_EQ(peq->GetQPosition(2), 35);

    // Rows outside the table are ignored.
    peq->SetFreqValue(50, 100);
    peq->SetFreqValue(-1, 100);
    // An unknown row reads as type -1, and the two writes before it were dropped without a report.
    EXPECT_EQ(peq->GetTypeValue(50), -1);
    EXPECT_EQ(changedRows.size(), 2u);
}

TEST_F(BandTable, HighlightFollowsTheCurrentRow) {
    peq->FrequencyBox(0)->clearFocus(); // so that no box exit takes part below
    const QColor normal = TextColour(peq->FrequencyBox(0));
    auto green = [&](int r) { return TextColour(peq->QBox(r)) == TMyPEQGain::HighlightColor; };
    // SetNowIndex both selects a row and moves the colour to it; the row left goes back to the
    // normal colour.
    peq->SetNowIndex(2);
    EXPECT_TRUE(green(2));
    EXPECT_EQ(TextColour(peq->FrequencyBox(0)), normal);

    QTest::mouseClick(peq->FrequencyBox(3), Qt::LeftButton); // previous 2, current 3, no colours yet
    EXPECT_TRUE(green(2));
    // A click changes the current row but leaves the colours alone. Passing that same row to
    // SetNowIndex brings them up to date: row 2 goes back to normal and row 3 turns green.
    peq->SetNowIndex(peq->GetNowIndex());
    EXPECT_FALSE(green(2));
    EXPECT_TRUE(green(3));

    // Now current = previous = 3: removing the highlight and asking for row 3 again colours nothing.
    peq->SetNowIndex(-1);
    EXPECT_FALSE(green(3));
    EXPECT_EQ(peq->GetNowIndex(), 3);
    peq->SetNowIndex(3);
    EXPECT_FALSE(green(3));

    // Clearing a selection as the EQ editing does: 15 then -1; a later row is coloured.
    peq->SetNowIndex(15);
    peq->SetNowIndex(-1);
    EXPECT_EQ(peq->GetNowIndex(), 15);
    for (int r = 0; r < 5; ++r)
        EXPECT_FALSE(green(r)) << r;
    peq->SetNowIndex(1);
    EXPECT_TRUE(green(1));
}

// A fill clears and sets the selection under a hold: the rows show only the
// last colour each was given, and nothing before the release.
TEST_F(BandTable, HeldColoursShowTheLastOneOnRelease) {
    peq->FrequencyBox(0)->clearFocus();
    const QColor normal = TextColour(peq->FrequencyBox(0));
    // Takes the colours of all 15 boxes, three in each of five rows, so that a change in any of
    // them during the hold is noticed.
    auto colours = [&] {
        std::vector<QColor> c;
        for (int r = 0; r < 5; ++r)
            for (const QLineEdit* e : {peq->FrequencyBox(r), peq->QBox(r), peq->GainBox(r)})
                c.push_back(TextColour(e));
        return c;
    };
    peq->SetNowIndex(0);
    const auto before = colours();
    peq->HoldColours(true);
    peq->HoldColours(true); // holds nest
    peq->SetNowIndex(15);
    peq->SetNowIndex(-1);
    peq->SetNowIndex(2);
    EXPECT_EQ(colours(), before);
    // This release only undoes the second hold; the colours wait until each hold has been
    // released.
    peq->HoldColours(false);
    EXPECT_EQ(colours(), before);
    peq->HoldColours(false);
    // The clearing by -1 and the call for row 15 leave no trace: row 2 alone is green once the
    // outer hold ends.
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(TextColour(peq->QBox(r)), r == 2 ? TMyPEQGain::HighlightColor : normal) << r;

    // A new box colour recolours the rows in the normal colour: a held one counts.
    peq->HoldColours(true);
    peq->SetNowIndex(-1);
    // Two changes wait for one release here: row 2 loses its highlight and the normal text colour
    // itself changes. Row 2 must end in the new normal colour, neither green nor the old one.
    peq->SetEditBackColor(Qt::white);
    peq->HoldColours(false);
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(TextColour(peq->GainBox(r)), TextColour(peq->FrequencyBox(0))) << r;
    EXPECT_NE(TextColour(peq->GainBox(2)), TMyPEQGain::HighlightColor);
}

// The main window's own colours (white boxes, silver buttons) keep every text readable.
TEST_F(BandTable, LightColoursGetDarkText) {
    peq->FrequencyBox(0)->clearFocus();
    peq->SetNowIndex(1);
    peq->SetEditBackColor(Qt::white);
    peq->SetBypassBackColor(QColor(0xC0, 0xC0, 0xC0));
    // A lightness below 60 of 255 stands for dark text, which the white boxes need to stay
    // readable.
    EXPECT_LT(TextColour(peq->QBox(0)).lightness(), 60);
    EXPECT_EQ(TextColour(peq->QBox(1)), TMyPEQGain::HighlightColor);
    EXPECT_LT(peq->BypassButton(0)->palette().color(QPalette::ButtonText).lightness(), 60);
    // Row 1 was highlighted when the box colour changed, so going back to normal must use the new
    // dark text and not a colour remembered from before.
    peq->SetNowIndex(2);
    EXPECT_LT(TextColour(peq->QBox(1)).lightness(), 60);
    // If the layout took its normal colour from a highlighted box, row 2 would stay green after
    // the next line moves the selection.
    peq->resize(452, 200); // a layout while row 2 is highlighted leaves the normal colour alone
    peq->SetNowIndex(3);
    EXPECT_LT(TextColour(peq->QBox(2)).lightness(), 60);
}

TEST_F(BandTable, ChannelNumberIsLimitedAndShowsOnlyItsRows) {
    EXPECT_TRUE(peq->FrequencyBox(4)->isVisible());
    EXPECT_FALSE(peq->FrequencyBox(5)->isVisible());
    // The row count is kept between 1 and 50. A limited value still counts as a change and is
    // reported, while asking for the 50 already in use is not.
    peq->SetChannelNumber(60);
    EXPECT_EQ(peq->GetChannelNumber(), 50);
    EXPECT_EQ(changedRows.size(), 1u);
    peq->SetChannelNumber(50);
    EXPECT_EQ(changedRows.size(), 1u);
    peq->SetChannelNumber(0);
    EXPECT_EQ(peq->GetChannelNumber(), 1);
    EXPECT_FALSE(peq->FrequencyBox(1)->isVisible());
    EXPECT_TRUE(peq->FrequencyBox(0)->isVisible());
}

// Checks the whole grid from the column width c and the row height. For 452 by 180, c is 76: the
// columns start at 40, 124, 208, 292 and 382, and the 62-wide button ends at 444, inside the
// table. The last of the five rows has its top at 15 + 29 * 4 + 7 = 138. The first and last rows
// suffice, since an error in the row height would show at the last.
TEST(BandTableLayout, RowsArePlacedByTheTableSize) {
    struct {
        int w, h, rows, c, rowHeight;
    } cases[] = {
        {452, 180, 5, 76, 29}, {610, 210, 5, 108, 35}, {538, 278, 6, 94, 41}, {520, 530, 20, 90, 24}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.w);
        TMyPEQGain peq;
        peq.SetChannelNumber(k.rows);
        peq.resize(k.w, k.h);
        peq.RePaint(); // hidden: no resize event until shown
        for (int r : {0, k.rows - 1}) {
            const int top = 15 + k.rowHeight * r + 8 - 1;
            EXPECT_EQ(peq.FrequencyBox(r)->geometry().topLeft(), QPoint(40, top));
            EXPECT_EQ(peq.FrequencyBox(r)->width(), k.c);
            EXPECT_EQ(peq.QBox(r)->x(), k.c + 48);
            EXPECT_EQ(peq.GainBox(r)->x(), 2 * k.c + 56);
            EXPECT_EQ(peq.TypeList(r)->geometry().topLeft(), QPoint(3 * k.c + 64, top));
            EXPECT_EQ(peq.TypeList(r)->width(), k.c + 8);
            EXPECT_EQ(peq.BypassButton(r)->geometry().topLeft(), QPoint(4 * k.c + 78, top));
            EXPECT_EQ(peq.BypassButton(r)->width(), k.c - 14);
            EXPECT_EQ(peq.BypassButton(r)->height(), peq.GainBox(r)->height());
        }
    }
}

// The effect EQ is filled while its page is hidden and laid out when it is first shown: its
// cut bands must stay cut bands.
TEST(BandTableLayout, ALayoutAfterFillingKeepsEachRowsType) {
    QWidget page;
    auto* peq = new TMyPEQGain(&page);
    peq->SetChannelNumber(5);
    const int types[5] = {3, 0, 1, 2, 4};
    // The types differ from the row numbers, so a list rebuilt with default or row-based entries
    // would be noticed.
    for (int r = 0; r < 5; ++r)
        peq->SetEqParamValue(r, 1000.0 * (r + 1), 10, -1.5, types[r], r == 2);
    peq->setGeometry(0, 0, 452, 180);
    page.resize(460, 190);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // The expected 51 comes from the layout of this size, so the type checks below really follow a
    // layout.
    EXPECT_EQ(peq->FrequencyBox(1)->y(), 15 + 29 + 8 - 1); // it was laid out
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(peq->GetTypeValue(r), types[r]) << r;
        EXPECT_EQ(peq->TypeList(r)->currentText(), TMyPEQGain::PeqTypeNames()[types[r]]);
    }
    peq->resize(538, 278); // and again
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(peq->GetTypeValue(r), types[r]) << r;
    EXPECT_TRUE(peq->GetBypassValue(2));

    // A language switch keeps them as well.
    for (int k = 0; k < 5; ++k)
        peq->SetEqTypeString(QString("type %1").arg(k), k);
    peq->SetBypassString("off");
    // The new words replace the texts in the lists. A list that is refilled loses its pick, so
    // each row's type has to be put back afterwards.
    peq->ChangeLanguage();
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(peq->GetTypeValue(r), types[r]) << r;
        EXPECT_EQ(peq->TypeList(r)->currentText(), QString("type %1").arg(types[r]));
    }
    EXPECT_EQ(peq->BypassButton(0)->text(), "off");
    peq->SetEqTypeString("ignored", 5); // no such type word
    EXPECT_EQ(peq->GetEqTypeStrings().size(), 5);
}

// Rows are made when first needed; made late they must sit and behave as if
// made with the table: under controls put on the table afterwards, in the
// tab order between what comes before and after the table, coloured as the
// table's colours say by now.
TEST(BandTableLayout, RowsMadeLateBehaveAsIfMadeWithTheTable) {
    QWidget window;
    window.resize(520, 300);
    // Tab order follows the order in which widgets are made, so the table must be created between
    // these two edits for its rows to belong between them.
    auto* before = new QLineEdit(&window);
    auto* peq = new TMyPEQGain(&window);
    peq->setGeometry(0, 30, 452, 180);
    auto* after = new QLineEdit(&window);
    auto* over = new QPushButton("1", peq); // as the main window's band buttons
    // Lies across the column of frequency boxes, which start at x = 40, so a row stacked above it
    // would be found at its centre.
    over->setGeometry(40, 0, 40, 180);
    peq->SetEditBackColor(Qt::white);
    peq->SetChannelNumber(3);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Stacking: the button made after the table stays on top of the rows.
    const QObjectList& kids = peq->children();
    // Among siblings, a lower place in the child list means lower in the stack.
    EXPECT_LT(kids.indexOf(peq->FrequencyBox(0)), kids.indexOf(over));
    EXPECT_EQ(peq->childAt(over->geometry().center()), over);

    // Tab order: before, then every focusable control of rows 0..2 in row order, then after.
    std::vector<QWidget*> expected{before};
    for (int r = 0; r < 3; ++r)
        for (QWidget* w : std::initializer_list<QWidget*>{peq->FrequencyBox(r), peq->QBox(r), peq->GainBox(r),
                                                          peq->TypeList(r), peq->BypassButton(r)})
            expected.push_back(w);
    std::vector<QWidget*> chain;
    // The focus chain is a ring, so the length limit ends the walk if the last edit is not met.
    // The chain also holds widgets that Tab does not stop at and those of rows not shown, which
    // are filtered out, as is the extra button.
    for (QWidget* w = before; chain.size() < 64; w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus && w->isVisibleTo(&window) && w != over)
            chain.push_back(w);
        if (w == after)
            break;
    }
    expected.push_back(after);
    EXPECT_EQ(chain, expected);

    // A row first reached after the colours changed has them all.
    QLineEdit* late = peq->FrequencyBox(30);
    ASSERT_NE(late, nullptr);
    EXPECT_LT(TextColour(late).lightness(), 60);
    EXPECT_EQ(late->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(peq->FrequencyBox(29)->text(), peq->FrequencyBox(30)->text());
    EXPECT_FALSE(late->isVisible());
}

TEST(BandTableLayout, EveryRowCanBeScrolledIntoView) {
    const struct {
        int w, h, rows;
    } tables[] = {{520, 530, 20}, {520, 530, 20}, {452, 280, 10}, {452, 278, 9}, {538, 278, 6},
                  {610, 210, 5},  {452, 278, 6},  {452, 180, 5},  {452, 180, 5}};
    for (const auto& t : tables) {
        TMyPEQGain peq;
        peq.SetChannelNumber(t.rows);
        peq.resize(t.w, t.h);
        peq.RePaint();
        for (int r = 0; r < t.rows; ++r) {
            const QRect row = peq.RowRect(r);
            EXPECT_TRUE(peq.rect().contains(row)) << t.rows << " rows, row " << r;
            if (r + 1 < t.rows) {
                // A row's bottom must lie above the next row's top, so that each row can be
                // scrolled to and clicked by itself.
                EXPECT_LT(row.bottom(), peq.RowRect(r + 1).top()) << "rows overlap at " << r;
            }
        }
    }
    // A microphone table in a scroll box of half its height.
    QScrollArea area;
    area.resize(560, 240);
    auto* peq = new TMyPEQGain;
    peq->SetChannelNumber(20);
    peq->resize(520, 530);
    // The scroll area takes ownership of the table, which is why it was made without a parent.
    area.setWidget(peq);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    // The scroll range must cover the table's full height of 530, or the last rows could not be
    // reached.
    EXPECT_GE(area.verticalScrollBar()->maximum(), 530 - area.viewport()->height());
    // The rows go from the bottom to the top and then to the middle, so scrolling is tried in both
    // directions.
    for (int r : {19, 0, 12}) {
        area.ensureWidgetVisible(peq->BypassButton(r), 0, 0);
        const QRect inViewport(peq->BypassButton(r)->mapTo(area.viewport(), QPoint(0, 0)),
                               peq->BypassButton(r)->size());
        EXPECT_TRUE(area.viewport()->rect().contains(inViewport)) << r;
    }
}

TEST(BandTableType8, NineTypesWithPeakFirst) {
    TMyPEQType8 peq;
    peq.SetChannelNumber(5);
    peq.resize(452, 180);
    peq.RePaint();
    // The words are padded with blanks to twelve characters, and the lists must hold them
    // unchanged.
    const QStringList words = {" Peak       ", " Low Shelf  ", " High Shelf ", " HPF -6dB   ", " HPF -12dB  ",
                               " LPF -6dB   ", " LPF -12dB  ", " Allpass 1  ", " Allpass 2  "};
    for (int r = 0; r < 5; ++r) {
        QComboBox* list = peq.TypeList(r);
        ASSERT_EQ(list->count(), 9);
        for (int k = 0; k < 9; ++k)
            EXPECT_EQ(list->itemText(k), words[k]);
        EXPECT_EQ(peq.GetTypeValue(r), 0);
    }
    int changes = 0;
    peq.OnChange = [&](TMyPEQGain*) { ++changes; };
    // 8 is the last of the nine entries and lies past the base table's five, so it shows that the
    // limit follows the variant's own list.
    peq.SetTypeValue(3, 8);
    EXPECT_EQ(peq.TypeList(3)->currentText(), " Allpass 2  ");
    EXPECT_EQ(peq.GetTypeValue(3), 8);
    EXPECT_EQ(changes, 1);
    peq.SetEqParamValue(1, 200, 20, 3, 6, false);
    EXPECT_EQ(peq.GetTypeValue(1), 6);
    EXPECT_EQ(peq.BypassButton(0)->text(), "   BYPASS   ");
}

// The padding counts as part of the words, so a new or edited word must keep the length of twelve.
TEST(BandTableWords, BuiltInWordsAreTwelveCharacters) {
    for (const QString& w : TMyPEQGain::PeqTypeNames())
        EXPECT_EQ(w.size(), 12) << w.toStdString();
    for (const QString& w : TMyPEQType8::PeqType8Names())
        EXPECT_EQ(w.size(), 12) << w.toStdString();
    EXPECT_EQ(TMyPEQGain::PeqBypassName(), "   BYPASS   ");
    TMyPEQGain peq;
    EXPECT_EQ(peq.TypeList(0)->count(), 5);
    EXPECT_EQ(peq.NumberLabel(0)->text(), "1");
    // Labels count from 1 and can be had for all 50 possible rows, also those beyond the rows in
    // use.
    EXPECT_EQ(peq.NumberLabel(49)->text(), "50");
    EXPECT_EQ(peq.NumberLabel(0)->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
    EXPECT_EQ(peq.NumberLabel(42)->palette().color(QPalette::WindowText),
              QColor(0xFF, 0, 0)); // past the table
}

// A table on a hidden page makes its rows when first shown, and shows then
// what a table filled while shown shows: texts, types, bypass and colours.
TEST(BandTableRows, AHiddenTableFilledThenShownLooksLikeOneFilledWhileShown) {
    QWidget shownWindow, hiddenWindow;
    // Declared after their windows, so the tables are destroyed first and leave their parents. In
    // the other order a window would try to delete a child that lives on the stack.
    TMyPEQGain shown(&shownWindow), hidden(&hiddenWindow);
    for (TMyPEQGain* t : {&shown, &hidden}) {
        t->SetChannelNumber(5);
        t->setGeometry(5, 5, 452, 180);
    }
    shownWindow.show();
    // The same calls go to both tables, including values beyond the scales, so the hidden one must
    // limit and remember them just as the shown one does. The second selection comes after the
    // hold and the new box colour, so both tables must end with row 1 highlighted and dark text
    // elsewhere.
    auto fill = [](TMyPEQGain& t) {
        t.HoldColours(true);
        t.SetEqParamValue(0, 1000, 20, 3.25, 2, false);
        t.SetEqParamValue(1, 80, 5, -15, 9, true); // gain and type beyond their scales
        t.SetFreqValue(2, 5000);
        t.SetGainValue(2, -4.5);
        t.SetQValue(2, 40);
        t.SetTypeValue(3, 7); // past the list: no entry
        t.SetBypassValue(3, true);
        t.SetNowIndex(2);
        t.HoldColours(false);
        t.SetEditBackColor(QColor(0xE0, 0xE0, 0xE0)); // light: dark text from now on
        t.SetNowIndex(1);
    };
    fill(shown);
    fill(hidden);
    // The absence of line edits is the sign that the values are kept without controls.
    EXPECT_TRUE(hidden.findChildren<QLineEdit*>().isEmpty()) << "no rows made while hidden";
    for (int r = 0; r < 5; ++r) {
        // Values are compared through getters first, because asking for a box would make the rows
        // and spoil the check that follows.
        EXPECT_EQ(hidden.GetFreqPosition(r), shown.GetFreqPosition(r)) << r;
        EXPECT_EQ(hidden.GetGainPosition(r), shown.GetGainPosition(r)) << r;
        EXPECT_EQ(hidden.GetQPosition(r), shown.GetQPosition(r)) << r;
        EXPECT_EQ(hidden.GetTypeValue(r), shown.GetTypeValue(r)) << r;
        EXPECT_EQ(hidden.GetBypassValue(r), shown.GetBypassValue(r)) << r;
    }
    EXPECT_TRUE(hidden.findChildren<QLineEdit*>().isEmpty()) << "reading makes no rows";

    // Showing makes the rows, which then have to be filled from the values kept so far.
    hiddenWindow.show();
    for (int r = 0; r < 5; ++r) {
        // Pointers to the three accessors let one loop compare the same box in both tables.
        for (auto box : {&TMyPEQGain::FrequencyBox, &TMyPEQGain::QBox, &TMyPEQGain::GainBox}) {
            EXPECT_EQ((hidden.*box)(r)->text(), (shown.*box)(r)->text()) << r;
            EXPECT_EQ(TextColour((hidden.*box)(r)), TextColour((shown.*box)(r))) << r;
        }
        EXPECT_EQ(hidden.TypeList(r)->currentIndex(), shown.TypeList(r)->currentIndex()) << r;
        EXPECT_EQ(hidden.BypassButton(r)->palette().color(QPalette::Button),
                  shown.BypassButton(r)->palette().color(QPalette::Button))
            << r;
    }
    // The position of this gain is 32, which alone would give "3.2dB". A row made late therefore
    // needs the gain as it was given, not just its position.
    EXPECT_EQ(shown.GainBox(0)->text(), "3.25dB") << "the gain as given";
    EXPECT_EQ(TextColour(shown.GainBox(1)), TMyPEQGain::HighlightColor);
}

} // namespace
