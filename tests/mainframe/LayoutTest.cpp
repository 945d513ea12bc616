/*
 * Checks how the main window distributes its size among its controls. FormLayout turns an outer
 * width and height into a list of property settings and a scroll flag, so the first tests can
 * verify the arithmetic without a window. The window tests then call FormResize or resize for real
 * and read back widget geometry, to show that the plan reaches the controls. The base size is 1118
 * by 712: at or above it in both directions the extra pixels are shared out, and below it in
 * either direction the base positions stay and the window scrolls.
 */
#include "MainFixture.h"
#include "controls/TMyPEQGain.h"
#include "main/MainInventory.h"
#include "main/MainLayout.h"
#include "platform/Controls.h"

#include <QMap>
#include <QScrollArea>
#include <QScrollBar>

namespace {

using Key = std::pair<QString, LayoutProp>;

// Flattens the steps into a lookup by name and property. If a plan sets the same property twice,
// the later step replaces the earlier one.
QMap<Key, int> Values(const MainLayoutPlan& p) {
    QMap<Key, int> m;
    for (const LayoutSet& s : p.steps)
        m[{s.name, s.prop}] = s.value;
    return m;
}

// A property the plan does not set fails the check and then reads as 0, so the test can go on with
// its other cases.
int Get(const QMap<Key, int>& m, const char* name, LayoutProp p) {
    const Key k{QString(name), p};
    EXPECT_TRUE(m.contains(k)) << name;
    return m.value(k);
}

// Picks from a control's table row the number that a layout step of the same property would set.
int BaseOf(const ControlSpec& s, LayoutProp p) {
    switch (p) {
    case LayoutProp::Left:
        return s.geometry.x();
    case LayoutProp::Top:
        return s.geometry.y();
    case LayoutProp::Width:
        return s.geometry.width();
    case LayoutProp::Height:
        return s.geometry.height();
    }
    return 0;
}

} // namespace

// At the base size the extra width and height are 0, so each step must reproduce the table's
// geometry. This keeps the constants in the layout and those in the table from drifting apart.
TEST(Layout, BaseSizeMatchesTheInventoryAndDoesNotScroll) {
    const MainLayoutPlan p = FormLayout(1118, 712);
    EXPECT_FALSE(p.scroll);
    for (const LayoutSet& s : p.steps) {
        const ControlSpec* def = FindSpec(s.name);
        ASSERT_NE(def, nullptr) << s.name.toStdString();
        EXPECT_EQ(s.value, BaseOf(*def, s.prop)) << s.name.toStdString() << " " << int(s.prop);
    }
}

TEST(Layout, BelowTheBaseEverythingKeepsItsBaseAndTheWindowScrolls) {
    const auto base = Values(FormLayout(1118, 712));
    // One pixel short in width alone, one pixel short in height alone, and far too small in both:
    // any shortfall is enough to switch to scrolling.
    for (auto [w, h] : {std::pair{1117, 712}, std::pair{1118, 711}, std::pair{800, 500}}) {
        const MainLayoutPlan p = FormLayout(w, h);
        EXPECT_TRUE(p.scroll) << w << "x" << h;
        // The comparison goes over the keys of the base plan, because a smaller size may add
        // settings of its own, such as the echo titles below.
        auto m = Values(p);
        for (auto it = base.begin(); it != base.end(); ++it)
            EXPECT_EQ(m.value(it.key()), it.value()) << it.key().first.toStdString();
    }
    // The narrow branch also fixes the echo graph's titles.
    const auto narrow = Values(FormLayout(1117, 712));
    EXPECT_EQ(Get(narrow, "lbFftChannelOut5", LayoutProp::Left), 60);
    EXPECT_EQ(Get(narrow, "lbFftParamOut5", LayoutProp::Left), 112);
    // The base plan leaves these titles alone, so the two values above can come only from the
    // narrow branch.
    EXPECT_FALSE(base.contains({QString("lbFftChannelOut5"), LayoutProp::Left}));
}

// The height is 20 above the base and the width is unchanged, so only vertical shares are at work.
TEST(Layout, ExtraHeightGoesToTheGraphsAndTheScales) {
    const auto m = Values(FormLayout(1118, 732)); // q = 2
    struct Case {
        const char* name;
        LayoutProp p;
        int value;
    };
    const Case cases[] = {
        {"lbClipInA", LayoutProp::Top, 33},       {"lb12InA", LayoutProp::Top, 58},
        {"lb5Out4", LayoutProp::Top, 84},         {"lbN60InB", LayoutProp::Top, 238},
        {"lbN60Out4", LayoutProp::Top, 238},      {"fftDrawInA", LayoutProp::Height, 251},
        {"fftGainInC", LayoutProp::Height, 251},  {"rzgFftOut5", LayoutProp::Height, 280},
        {"rzgMain", LayoutProp::Height, 649},     {"pbLevelBackupOut2", LayoutProp::Height, 230},
        {"rzgParamOut3", LayoutProp::Top, 288},   {"rzgPreset", LayoutProp::Top, 578},
        {"imLeftDownBase", LayoutProp::Top, 252}, {"imRightUpBase", LayoutProp::Height, 252}};
    for (const Case& c : cases)
        EXPECT_EQ(Get(m, c.name, c.p), c.value) << c.name;
}

TEST(Layout, ExtraWidthIsSharedByFixedFractions) {
    struct Case {
        // Extra width over the base of 1118. The height stays at 712, so no vertical share mixes
        // in.
        int dw;
        const char* name;
        LayoutProp p;
        int value;
    };
    // Shares are integer divisions and round down, which the small widths expose: 2 * 1 / 3 is 0,
    // so a two-thirds share stays put at dw = 1. At dw = 100 the same share gives 66, which puts
    // fftGainOut5 at 732 + 66 = 798.
    const Case cases[] = {
        // dw = 1: only the rows with offset dw move.
        {1, "rzbMenuLink", LayoutProp::Left, 1028},
        {1, "fftDrawOut2", LayoutProp::Width, 1031},
        {1, "lbN5InC", LayoutProp::Left, 1047},
        {1, "vrbMicEqBypass", LayoutProp::Left, 661},
        {1, "lbFftGainOut5", LayoutProp::Left, 913},
        {1, "fftDrawOut5", LayoutProp::Width, 540},
        {1, "fftGainInA", LayoutProp::Left, 377},
        {1, "rzgParamInA", LayoutProp::Left, 20},
        {1, "lbFftGainInA", LayoutProp::Left, 557},
        // dw = 100: each term divided on its own.
        {100, "lbFftGainInA", LayoutProp::Left, 557 + 66 - 14},
        {100, "vrbFftGainMicB", LayoutProp::Left, 600 + 52},
        {100, "lbFftGainInC", LayoutProp::Left, 203 + 33 - 14},
        {100, "vrbFftGainReverb", LayoutProp::Left, 950 + 100 - 14},
        {100, "fftGainOut5", LayoutProp::Left, 732 + 66},
        {100, "fftGainInA", LayoutProp::Width, 393},
        {100, "fftDrawOut6", LayoutProp::Left, 602},
        {100, "vrbEqShowAllOut6", LayoutProp::Left, 1070},
        {100, "rzgPreset", LayoutProp::Left, 60},
        {100, "vrbHiModeDance", LayoutProp::Left, 646},
        {100, "imLeftUpBase", LayoutProp::Width, 1182},
        // dw = 2: 2dw/3 is (2 dw) / 3 = 1, not 2 (dw / 3) = 0.
        {2, "fftGainOut5", LayoutProp::Left, 733},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Get(Values(FormLayout(1118 + c.dw, 712)), c.name, c.p), c.value) << c.dw << " " << c.name;
}

TEST_F(MainWindowTest, TheWindowFollowsThePlanAndComesBackExactly) {
    auto geometryOf = [](const char* n) { return fmMain->Find<QWidget>(n)->geometry(); };
    const QRect graph = geometryOf("fftDrawInB"), preset = geometryOf("rzgPreset"),
                link = geometryOf("rzbMenuLink");
    // 200 pixels wider and 100 higher than the base. The graph takes the full width, 1030 + 200 =
    // 1230; the preset panel takes half of it, 10 + 200 / 2 = 110, and all the height, 558 + 100 =
    // 658.
    fmMain->FormResize(1318, 812);
    EXPECT_EQ(geometryOf("fftDrawInB").size(), QSize(1230, 331));
    EXPECT_EQ(geometryOf("rzgPreset").topLeft(), QPoint(110, 658));
    EXPECT_EQ(geometryOf("rzbMenuLink").x(), 1227);
    EXPECT_EQ(fmMain->ClientArea()->size(), QSize(1312, 761));
    // The plan is computed from the size alone, not from where the controls stand, so rounding
    // cannot pile up over repeated resizes and the first geometry returns to the pixel.
    fmMain->FormResize(1118, 712);
    EXPECT_EQ(geometryOf("fftDrawInB"), graph);
    EXPECT_EQ(geometryOf("rzgPreset"), preset);
    EXPECT_EQ(geometryOf("rzbMenuLink"), link);
    // A real resize of the window goes the same way.
    fmMain->show();
    fmMain->SetOuterSize(1218, 742);
    // Lets Qt deliver the pending resize event before the geometry is read. The graph then
    // measures 1030 + 100 = 1130.
    QApplication::processEvents();
    EXPECT_EQ(fmMain->OuterSize(), QSize(1218, 742));
    EXPECT_EQ(geometryOf("fftDrawOut1").width(), 1130);
}

// The order of the steps is part of the behaviour: meter InB is placed before InC, and the preset
// panel after the scales. With lb5InC gone, lb12InC must not move either, and the work stops
// there.
TEST_F(MainWindowTest, AMissingScaleLabelEndsTheHandler) {
    delete fmMain->Find<QWidget>("lb5InC");
    const QRect before = fmMain->Find<QWidget>("rzgPreset")->geometry();
    const QRect scaleB = fmMain->Find<QWidget>("lb12InB")->geometry();
    fmMain->FormResize(1118, 812);
    EXPECT_EQ(fmMain->Find<QWidget>("lb12InB")->y(), scaleB.y() + 12); // earlier meters moved
    EXPECT_EQ(fmMain->Find<QWidget>("lb12InC")->y(), 56);              // not this one
    EXPECT_EQ(fmMain->Find<QWidget>("rzgPreset")->geometry(), before); // nor anything after it
}

// A band table in a scroll box ends with its last band: scrolled to the end,
// the last row's bottom meets the view's bottom (no empty band below it), and
// a table whose rows all fit has nothing to scroll. (Mic B's table is built
// as Mic A's; its page is shut while the microphones are linked.)
TEST_F(MainWindowTest, BandTablesScrollExactlyOverTheirRows) {
    struct Case {
        const char* page;
        const char* box;
        const char* table;
        bool scrolls;
    };
    const Case cases[] = {
        {"rzbMenuInA", "scbPeqInA", "peqPeqInA", true},
        {"rzbMenuInC", "scbPeqInC", "peqPeqInC", false},
    };
    fmMain->show();
    QApplication::processEvents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // Opens the page that holds the box; a hidden page would fail the visibility check and
        // need not have its final size.
        fmMain->Find<LBmpButton>(c.page)->Click();
        auto* box = fmMain->Find<QScrollArea>(c.box);
        auto* table = fmMain->Find<TMyPEQGain>(c.table);
        ASSERT_NE(box, nullptr);
        ASSERT_NE(table, nullptr);
        ASSERT_TRUE(box->isVisible());
        const int rows = table->GetChannelNumber();
        QScrollBar* bar = box->verticalScrollBar();
        const int view = box->viewport()->height();
        // Where the rows really are, in the scrolled content.
        const int firstTop = table->RowRect(0).top() + table->y();
        // RowRect is relative to the table, so the table's own offset is added to get a position
        // in the scrolled content.
        const int lastBottom = table->RowRect(rows - 1).bottom() + table->y();
        EXPECT_EQ(table->ShownRowsRect().bottom() + table->y(), lastBottom);
        EXPECT_GE(firstTop, 0);
        EXPECT_LE(firstTop, 4);
        if (!c.scrolls) {
            EXPECT_EQ(bar->maximum(), 0);
            // QRect::bottom() is the last pixel inside the rectangle, so the row fits when that
            // number is below the view's height.
            EXPECT_LT(lastBottom, view);
            continue;
        }
        ASSERT_GT(bar->maximum(), 0);
        bar->setValue(bar->maximum());
        QApplication::processEvents();
        // Scrolling shifts the content up by the bar's value, which turns the content position
        // into one in the view.
        const int shownBottom = lastBottom - bar->value();
        EXPECT_LT(shownBottom, view);
        // The last visible pixel is view - 1, and up to 4 pixels of margin are tolerated, as at
        // the top. In a view 200 pixels high the last row must end between 195 and 199.
        EXPECT_GE(shownBottom, view - 1 - 4) << "an empty band below the last row";
        bar->setValue(0);
    }
}
