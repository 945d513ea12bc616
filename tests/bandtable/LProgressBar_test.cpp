/*
 * Checks the level bar through its segments: index 0 is the top one, and the zones follow each
 * other downwards, each with a dark and a lit colour. The tests set the zone counts, the maximum
 * and the position, then read SegmentColor and LitCount, so what is lit is judged by colour as
 * well as by number. One test also renders the bar, to tie the painted pixels to those segments.
 */
#include "controls/LProgressBar.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// The main window's meters: zones 1 + 1 + 7, Max 10.
void MakeMeter(LProgressBar& bar) {
    bar.SetThirdNum(7);
    bar.SetMax(10);
    bar.resize(14, 210);
}

// Judges by colour alone, so it works only while the three lit colours differ from the dark ones.
bool IsLit(const LProgressBar& bar, int k) {
    const QColor c = bar.SegmentColor(k);
    return c == bar.GetLFirstColor() || c == bar.GetLSecondColor() || c == bar.GetLThirdColor();
}

TEST(LProgressBar, ConstructionValues) {
    LProgressBar bar;
    EXPECT_EQ(bar.SegmentCount(), 5);
    EXPECT_EQ(bar.GetMax(), 100);
    EXPECT_EQ(bar.GetMin(), 0);
    EXPECT_EQ(bar.GetPosition(), 0);
    EXPECT_EQ(bar.size(), QSize(14, 132));
    EXPECT_EQ(bar.SegmentColor(0), QColor(128, 0, 0));
    EXPECT_EQ(bar.SegmentColor(1), QColor(128, 128, 0));
    // The default zones are 1 + 1 + 3 segments, all dark at position 0.
    for (int k = 2; k < 5; ++k)
        EXPECT_EQ(bar.SegmentColor(k), QColor(0, 128, 0));
}

TEST(LProgressBar, PositionsLightTheBottomSegments) {
    // With 9 segments and Max 10 the lit count is position * 9 / 10 rounded down: 1 gives 0, 5
    // gives 4 and 10 gives 9. Positions outside 0 to 10 are stored as the nearer end. One bar runs
    // through all cases, so the last ones also test jumps down and up.
    struct {
        int position, stored, lit;
    } cases[] = {{0, 0, 0},  {1, 1, 0}, {2, 2, 1},   {3, 3, 2}, {4, 4, 3},   {5, 5, 4},
                 {6, 6, 5},  {7, 7, 6}, {8, 8, 7},   {9, 9, 8}, {10, 10, 9}, {12, 10, 9},
                 {-3, 0, 0}, {4, 4, 3}, {11, 10, 9}, {1, 1, 0}};
    LProgressBar bar;
    MakeMeter(bar);
    ASSERT_EQ(bar.SegmentCount(), 9);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        bar.SetPosition(c.position);
        EXPECT_EQ(bar.GetPosition(), c.stored);
        EXPECT_EQ(bar.LitCount(), c.lit);
        for (int k = 0; k < 9; ++k) // lit from the bottom, dark above
            EXPECT_EQ(IsLit(bar, k), k >= 9 - c.lit) << k;
    }
    bar.SetPosition(10); // zone colours: top red, then yellow, then green
    EXPECT_EQ(bar.SegmentColor(0), QColor(255, 0, 0));
    EXPECT_EQ(bar.SegmentColor(1), QColor(255, 255, 0));
    EXPECT_EQ(bar.SegmentColor(8), QColor(0, 255, 0));
}

TEST(LProgressBar, SamePositionTwiceChangesNothing) {
    LProgressBar bar;
    MakeMeter(bar);
    bar.SetPosition(10);
    // Blue now stands on a lit segment in place of its lit green. If the second SetPosition(10)
    // recoloured the segments, the blue would be lost, which is how the test sees that an equal
    // position does nothing.
    bar.SetThirdColor(Qt::blue); // repaints zone 3, lit or not
    EXPECT_EQ(bar.SegmentColor(8), QColor(Qt::blue));
    bar.SetPosition(10);
    EXPECT_EQ(bar.SegmentColor(8), QColor(Qt::blue));
    EXPECT_EQ(bar.SegmentColor(0), bar.GetLFirstColor());
    bar.SetLFirstColor(Qt::white); // lit segments of zone 1 follow
    EXPECT_EQ(bar.SegmentColor(0), QColor(Qt::white));
}

TEST(LProgressBar, CountChangesKeepTheZonesInOrder) {
    LProgressBar bar;
    MakeMeter(bar);
    // The zones are now 3 + 1 + 7, so index 3 is the single second-zone segment and the third zone
    // starts at 4. At position 0 the dark colours show which zone each segment belongs to.
    bar.SetFirstNum(3);
    ASSERT_EQ(bar.SegmentCount(), 11);
    for (int k = 0; k < 11; ++k)
        EXPECT_EQ(bar.SegmentColor(k), k < 3   ? bar.GetFirstColor()
                                       : k < 4 ? bar.GetSecondColor()
                                               : bar.GetThirdColor())
            << k;
    bar.SetFirstNum(1);
    ASSERT_EQ(bar.SegmentCount(), 9);
    // The zones are 1 + 2 + 7: indexes 1 and 2 belong to the second zone and 3 opens the third.
    bar.SetSecondNum(2);
    EXPECT_EQ(bar.SegmentCount(), 10);
    EXPECT_EQ(bar.SegmentColor(2), bar.GetSecondColor());
    EXPECT_EQ(bar.SegmentColor(3), bar.GetThirdColor());
}

// The stored position still stands after a count change, so the bar shows it.
TEST(LProgressBar, ACountChangeKeepsThePositionShown) {
    LProgressBar bar;
    MakeMeter(bar);
    bar.SetPosition(6);
    ASSERT_EQ(bar.LitCount(), 5);
    // Six of ten now fit position 6, where 6 * 9 / 10 gave 5. The count must be right before the
    // position is set again, since setting an equal one changes nothing.
    bar.SetThirdNum(8); // 10 segments, step 1
    EXPECT_EQ(bar.LitCount(), 6);
    bar.SetPosition(6);
    EXPECT_EQ(bar.LitCount(), 6);
}

TEST(LProgressBar, SegmentLayoutAndResize) {
    LProgressBar bar;
    MakeMeter(bar);
    bar.SetPosition(5);
    for (int k = 0; k < 9; ++k) {
        const QRect r = bar.SegmentRect(k);
        // Each top is computed from the full fraction, so rounding does not add up down the bar.
        // At height 210, segment 1 starts at 23 - 1 = 22 and is 25 high, while segment 0 reaches
        // down to 23, so neighbours overlap slightly and leave no gap.
        EXPECT_EQ(r, QRect(0, int(210.0 / 9 * k) - 1, 14, 210 / 9 + 2)) << k;
    }
    bar.resize(14, 175);
    EXPECT_EQ(bar.SegmentRect(8), QRect(0, int(175.0 / 9 * 8) - 1, 14, 175 / 9 + 2));
    EXPECT_EQ(bar.LitCount(), 4);
    // What is painted follows the segments: the bottom segment lit, the top one dark.
    QImage img(bar.size(), QImage::Format_RGB32);
    bar.render(&img);
    // At height 175 segment 8 covers 154 to 174 and segment 0 ends at 19, so the two sampled rows
    // lie well inside them. Position 5 lights four segments, which leaves the top one dark.
    EXPECT_EQ(QColor(img.pixel(7, 170)), bar.GetLThirdColor());
    EXPECT_EQ(QColor(img.pixel(7, 8)), bar.GetFirstColor());
}

TEST(LProgressBar, DegenerateRangesAndCountsAreSafe) {
    LProgressBar bar;
    bar.SetMax(0);
    bar.SetPosition(5);
    EXPECT_EQ(bar.GetPosition(), 0);
    EXPECT_EQ(bar.LitCount(), 0);
    bar.SetMax(-10);
    // The range is now empty or reversed, and the lit count must still come out as 0.
    bar.SetPosition(-20);
    EXPECT_EQ(bar.LitCount(), 0);
    bar.SetMax(10);
    bar.SetFirstNum(0);
    bar.SetSecondNum(-4);
    bar.SetThirdNum(0);
    EXPECT_EQ(bar.SegmentCount(), 0);
    bar.SetPosition(7);
    EXPECT_EQ(bar.LitCount(), 0);
    QImage img(bar.size(), QImage::Format_RGB32);
    // Painting with no segments must not divide the height by a count of zero.
    bar.render(&img);
    // A total of 2 shows that the earlier -4 was taken as 0; kept as a negative count it would
    // pull the sum down.
    bar.SetThirdNum(2);
    EXPECT_EQ(bar.SegmentCount(), 2);
}

} // namespace
