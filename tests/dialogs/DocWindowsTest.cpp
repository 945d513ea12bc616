/*
 * Checks the scrolling document windows: where the column sits, what the windows hold, how keys
 * and wheel move them, and what survives closing. The column arithmetic is tested alone as a
 * static function; the rest opens the real windows owned by the main window and lets pending
 * events run before measuring. Sizes are outer frame sizes, while label positions are relative to
 * their parent. Content, titles and pictures are checked around the moment of showing, so the
 * order of opening and checking matters.
 */
#include "DialogsFixture.h"
#include "dialogs/TfmIrCode.h"
#include "dialogs/TfmIrCodeEnglish.h"
#include "dialogs/TfmRs232Code.h"
#include "dialogs/TfmRs232CodeEnglish.h"
#include "dialogs/TfmWorkingStatus.h"
#include "dialogs/TfmWorkingStatusEnglish.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

// The expected edge is the margin plus half the spare width, rounded down and never negative: 733
// against 730 leaves 3, so 50 + 1 = 51. A window narrower than the column keeps the plain margin,
// as 599 against 600 does.
TEST(DocColumnTest, LeftEdge) {
    struct Case {
        int w, t, m, left;
    } cases[] = {{700, 600, 10, 60}, {599, 600, 10, 10}, {600, 600, 10, 10},  {601, 600, 10, 10},
                 {749, 750, 50, 50}, {750, 750, 50, 50}, {850, 750, 50, 100}, {851, 750, 50, 100},
                 {733, 730, 50, 51}, {729, 730, 50, 50}};
    for (const Case& c : cases)
        EXPECT_EQ(LDocWindow::ColumnLeft(c.w, c.t, c.m), c.left) << c.w << " " << c.t;
}

class DocWindowsTest : public DialogsTest {
protected:
    // Unlike ShowOnce this leaves the window open, since scroll ranges and positions are read
    // while it is showing.
    void Open(LDocWindow* w) {
        w->show();
        QApplication::processEvents();
    }
    // GoogleTest runs this even after a failed assertion has ended the test early, so a window
    // left open is still hidden before the base teardown.
    void TearDown() override {
        for (LDocWindow* w : windows())
            w->hide();
        DialogsTest::TearDown();
    }
    // The pointers are read at each call, so the list is valid only once the main window and its
    // dialogs exist.
    static std::vector<LDocWindow*> windows() {
        return {fmWorkingStatus, fmWorkingStatusEnglish, fmIrCode, fmIrCodeEnglish,
                fmRs232Code,     fmRs232CodeEnglish};
    }
};

TEST_F(DocWindowsTest, SizesCaptionsAndContent) {
    struct Case {
        LDocWindow* w;
        QSize size;
        const char* id;
        const char* english;
    } cases[] = {
        {fmWorkingStatus, {700, 677}, "SID_WORK_STATUS_HELP", "Working Status Help"},
        {fmWorkingStatusEnglish, {700, 677}, "SID_WORK_STATUS_HELP", "Working Status Help"},
        {fmIrCode, {733, 705}, "SID_INFRARED_CODE", "Infrared Code Table"},
        {fmIrCodeEnglish, {733, 710}, "SID_INFRARED_CODE", "Infrared Code Table"},
        {fmRs232Code, {755, 666}, "SID_RS232_CODE", "RS232 Code Table"},
        {fmRs232CodeEnglish, {744, 666}, "SID_RS232_CODE", "RS232 Code Table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w->objectName().toStdString());
        EXPECT_EQ(c.w->InitialSize(), c.size);
        for (const char* language : {"English", "ChineseGB", "ChineseBIG5"}) {
            SetLanguage(language);
            Open(c.w);
            EXPECT_EQ(c.w->windowTitle(), fmMain->GetSidText(c.id));
            // In the other languages the title is compared only with the text table; English is
            // also held to a literal, so a wrong table entry would show.
            if (QString(language) == "English") {
                EXPECT_EQ(c.w->windowTitle(), c.english);
            }
            // Closing here makes the next Open a new show, which has to pick up the next language.
            c.w->done(0);
        }
    }
    EXPECT_TRUE(fmWorkingStatusEnglish->RTFLabel->text().contains("Memorize"));
    EXPECT_TRUE(fmWorkingStatus->RTFLabel->text().contains(QString::fromUtf8("断电记忆")));
    EXPECT_EQ(fmWorkingStatus->RTFLabel->size(), QSize(600, 601));
    EXPECT_EQ(fmWorkingStatusEnglish->RTFLabel->size(), QSize(600, 618));
    // The picture has a pixmap by now only because the loop above opened this window.
    EXPECT_EQ(fmIrCode->AdvOfficeImage->pixmap().size(), QSize(623, 657));
    EXPECT_EQ(fmRs232Code->RTFLabel->size(), QSize(630, 2150));
    ASSERT_EQ(fmRs232CodeEnglish->AdvOfficeImages.size(), 13);
    for (QLabel* p : fmRs232CodeEnglish->AdvOfficeImages) {
        EXPECT_EQ(p->width(), 630);
        // Pictures lie over the text column, so the last one must not reach below the label's end.
        EXPECT_LE(p->geometry().bottom(), fmRs232CodeEnglish->RTFLabel->geometry().bottom());
    }
    EXPECT_TRUE(fmRs232CodeEnglish->RTFLabel->text().contains("0x7B"));
}

TEST_F(DocWindowsTest, ColumnFollowsTheWidth) {
    Open(fmWorkingStatus);
    EXPECT_EQ(fmWorkingStatus->frameGeometry().width(), 700);
    EXPECT_EQ(fmWorkingStatus->RTFLabel->x(), 60);
    Open(fmRs232Code);
    // These follow the column rule with a width of 750 and a margin of 50: 1000 gives 50 + 250 / 2
    // = 175, and 700 falls back to 50. The pictures must move together with the text.
    for (auto [width, left] : {std::pair{850, 100}, {700, 50}, {1000, 175}}) {
        fmRs232Code->SetOuterSize(QSize(width, 666));
        QApplication::processEvents();
        EXPECT_EQ(fmRs232Code->RTFLabel->x(), left) << width;
        for (QLabel* p : fmRs232Code->AdvOfficeImages)
            EXPECT_EQ(p->x(), left) << width;
    }
}

TEST_F(DocWindowsTest, KeysAndWheelScroll) {
    LDocWindow* w = fmRs232CodeEnglish;
    Open(w);
    QScrollBar* v = w->ScrollBox()->verticalScrollBar();
    QScrollBar* h = w->ScrollBox()->horizontalScrollBar();
    ASSERT_GT(v->maximum(), 0);
    v->setValue(0);
    QTest::keyClick(w, Qt::Key_Down);
    EXPECT_EQ(v->value(), 30);
    QTest::keyClick(w, Qt::Key_PageDown);
    // A page is the full frame height, not the visible part of the scroll area, and is added to
    // the 30 from the arrow key.
    EXPECT_EQ(v->value(), 30 + w->frameGeometry().height());
    QTest::keyClick(w, Qt::Key_Up);
    EXPECT_EQ(v->value(), w->frameGeometry().height());
    QTest::keyClick(w, Qt::Key_PageUp);
    EXPECT_EQ(v->value(), 0);
    for (Qt::Key k : {Qt::Key_Home, Qt::Key_End, Qt::Key_Space, Qt::Key_A}) {
        // 90 is away from both ends, so a key that scrolled in either direction would be noticed.
        v->setValue(90);
        QTest::keyClick(w, k);
        EXPECT_EQ(v->value(), 90) << k;
    }
    // One step per notch, whatever the pieces a touchpad sends.
    v->setValue(90);
    // The event goes to the viewport, where a scroll area receives its wheel input. A delta of 120
    // is one notch, and a negative one moves down.
    auto wheel = [&](int delta) {
        QWheelEvent e(QPointF(50, 50), w->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w->ScrollBox()->viewport(), &e);
    };
    wheel(-120);
    EXPECT_EQ(v->value(), 120);
    wheel(120);
    EXPECT_EQ(v->value(), 90);
    // Half a notch is kept but moves nothing; the second half completes 120 and gives a single
    // step of 30, from 90 to 60.
    wheel(60);
    EXPECT_EQ(v->value(), 90);
    wheel(60);
    EXPECT_EQ(v->value(), 60);
    // Past the end the position stays at the end.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(w, Qt::Key_PageDown);
    EXPECT_EQ(v->value(), v->maximum());
    // Narrower than the column: the arrows move sideways.
    w->SetOuterSize(QSize(400, 666));
    QApplication::processEvents();
    ASSERT_GT(h->maximum(), 0);
    h->setValue(0);
    QTest::keyClick(w, Qt::Key_Right);
    EXPECT_EQ(h->value(), 30);
    QTest::keyClick(w, Qt::Key_Left);
    EXPECT_EQ(h->value(), 0);
}

TEST_F(DocWindowsTest, ClosingRestoresTheSizeAndKeepsTheScroll) {
    LDocWindow* w = fmWorkingStatusEnglish;
    Open(w);
    QTest::keyClick(w, Qt::Key_PageDown);
    // The value is read after the key press and before maximizing, since a larger window can
    // shorten the scroll range.
    const int at = w->ScrollBox()->verticalScrollBar()->value();
    w->showMaximized();
    QApplication::processEvents();
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->windowState(), Qt::WindowNoState);
    Open(w);
    // The first size comes back although the window was closed while maximized.
    EXPECT_EQ(w->frameGeometry().size(), w->InitialSize());
    EXPECT_FALSE(w->isMaximized());
    EXPECT_EQ(w->ScrollBox()->verticalScrollBar()->value(), at);
    // The same rule by the other route: a plain resize, ended by done instead of close.
    w->resize(900, 800);
    w->done(0);
    Open(w);
    EXPECT_EQ(w->frameGeometry().size(), QSize(700, 677));
}

TEST_F(DocWindowsTest, AtTheirFirstSizeTheyNeedNoSidewaysScrolling) {
    for (LDocWindow* w : windows()) {
        Open(w);
        QScrollBar* h = w->ScrollBox()->horizontalScrollBar();
        EXPECT_EQ(h->maximum(), 0) << w->objectName().toStdString();
        // A bar inside a hidden window always counts as not visible, so this means something only
        // while the window is open.
        EXPECT_FALSE(h->isVisible()) << w->objectName().toStdString();
        w->hide();
    }
}

// The pictures take their place in the column as the windows are made but are
// drawn only when a window first shows, each at the size it was given.
TEST_F(DocWindowsTest, PicturesAreDrawnWhenTheWindowFirstShows) {
    std::vector<std::pair<LDocWindow*, std::vector<QLabel*>>> cases = {
        {fmIrCode, {fmIrCode->AdvOfficeImage}},
        {fmIrCodeEnglish, {fmIrCodeEnglish->AdvOfficeImage}},
        {fmRs232Code, {fmRs232Code->AdvOfficeImages.begin(), fmRs232Code->AdvOfficeImages.end()}},
        {fmRs232CodeEnglish,
         {fmRs232CodeEnglish->AdvOfficeImages.begin(), fmRs232CodeEnglish->AdvOfficeImages.end()}}};
    for (auto& [w, pictures] : cases) {
        SCOPED_TRACE(w->objectName().toStdString());
        ASSERT_FALSE(pictures.empty());
        for (QLabel* p : pictures) {
            // Must run before Open: the label already has its final size, but no pixmap has been
            // drawn yet.
            EXPECT_TRUE(p->pixmap().isNull());
            EXPECT_FALSE(p->size().isEmpty());
            EXPECT_LE(p->geometry().bottom(), w->Content()->height());
        }
        Open(w);
        // Equal sizes mean the picture was drawn for its label, so showing the window does not
        // shift the column.
        for (QLabel* p : pictures)
            EXPECT_EQ(p->pixmap().size(), p->size());
    }
}
