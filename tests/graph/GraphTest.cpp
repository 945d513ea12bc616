/*
 * Tests the graph widget and the parts below it: the plot list, the image layers, number
 * formatting, axis mapping, overlays, mouse handling and the finished picture. Picture tests
 * follow one path: MainWindowGraph fixes size and axis limits, a Plot is given filters, markers
 * and a selection, DrawSum draws them, and UpdateCurvePage brings them into the image that
 * ScreenImage returns. Expected pixels are worked out with the widget's own mapping, so the
 * mapping tests carry the others. ScreenX and ScreenY count from the plot area's corner, while
 * PlotX and PlotY take widget pixels, which is why offsets of PlotRect appear throughout.
 */
#include "controls/LMyFFTDraw.h"
#include "controls/LMyFFTDrawPhase.h"
#include "eq/Plot.h"
#include "support/EventWait.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// A graph set up as the main window sets up its channel graphs.
void MainWindowGraph(LMyFFTDraw& g, int width = 1030) {
    g.resize(width, 231);
    // The tests work out pixels and values from the limits set below, so auto scaling must not
    // replace them.
    g.SetXAutoScale(false);
    g.SetYAutoScale(false);
    g.SetXMin(966);
    g.SetXMax(3840);
    g.SetYMin(-18);
    g.SetYMax(18);
    g.SetSampleRate(TSampleRate::n96000);
    GraphFont labels = g.AxisLabelFont();
    labels.Color = QColor(180, 180, 180);
    g.SetAxisLabelFont(labels);
    // PlotRect and the mapping are read without a paint first, so the layout is settled here. A
    // later change of size or label font needs this call again.
    g.CheckLayoutForTest();
}

// Walks the links from First, so the result shows the list's own order and not the order of the
// ids.
std::vector<int> Ids(const TPlotList& list) {
    std::vector<int> ids;
    for (const TPlotListMember* m = list.First(); m; m = m->Next.get())
        ids.push_back(m->Id);
    return ids;
}

// AddOrReplace returns false for a new id and true for one it replaced. New entries go to the
// front, so adding 1, 2, 3 reads back as 3, 2, 1.
TEST(PlotList, OrderReplaceCopyAppendRemove) {
    const double x[2] = {0, 1}, y[2] = {5, 6};
    TPlotList list;
    EXPECT_FALSE(list.AddOrReplace(x, y, 2, 1, Qt::red, 0));
    EXPECT_FALSE(list.AddOrReplace(x, y, 2, 2, Qt::green, 0));
    EXPECT_FALSE(list.AddOrReplace(x, y, 2, 3, Qt::blue, 0));
    EXPECT_EQ(Ids(list), (std::vector<int>{3, 2, 1}));

    const double y2[1] = {9};
    // Replacing id 2 takes over the new data, here one point of value 9, but keeps green, style 0
    // and the middle place. The white and the 4 passed here are dropped.
    EXPECT_TRUE(list.AddOrReplace(x, y2, 1, 2, Qt::white, 4));
    TPlotListMember* m = nullptr;
    ASSERT_TRUE(list.Find(2, m));
    EXPECT_EQ(m->Color, QColor(Qt::green));
    EXPECT_EQ(m->Style, 0);
    EXPECT_EQ(m->Y, std::vector<double>{9});
    EXPECT_EQ(Ids(list), (std::vector<int>{3, 2, 1}));

    const TPlotList copy(list);
    // Copying reverses the order, as happens when each entry read from the source is put in front
    // of the last. A copy of the copy is therefore back in the first order.
    EXPECT_EQ(Ids(copy), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Ids(TPlotList(copy)), (std::vector<int>{3, 2, 1}));

    TPlotList a, b;
    a.AddOrReplace(x, y, 2, 7, Qt::red, 1);
    a.AddOrReplace(x, y, 2, 5, Qt::red, 1); // a: 5, 7
    b.AddOrReplace(x, y2, 1, 7, Qt::blue, 2);
    // Id 7 is in both lists: b keeps its blue and style 2 but takes the two points from a. Id 5 is
    // new to b and goes in front, which gives 5, 7.
    b.AppendAll(a);
    EXPECT_EQ(Ids(b), (std::vector<int>{5, 7}));
    ASSERT_TRUE(b.Find(7, m));
    EXPECT_EQ(m->Color, QColor(Qt::blue));
    EXPECT_EQ(m->Style, 2);
    EXPECT_EQ(m->Count, 2);

    // Removing an id that is not there reports false and leaves the list as it was.
    EXPECT_FALSE(list.Remove(42));
    EXPECT_TRUE(list.Remove(3));
    EXPECT_EQ(Ids(list), (std::vector<int>{2, 1}));
    // Null data is accepted with a count of 0 and gives an entry without points, which Find still
    // returns.
    EXPECT_FALSE(list.AddOrReplace(nullptr, nullptr, 0, 8, Qt::red, 0));
    ASSERT_TRUE(list.Find(8, m));
    EXPECT_EQ(m->Count, 0);
}

TEST(PaintPage, BoundsAndClear) {
    TPaintPage page;
    // The arguments are left, top, right and bottom, with right and bottom exclusive: 110 - 10 =
    // 100 wide and 70 - 20 = 50 high.
    page.SetBounds(10, 20, 110, 70);
    EXPECT_EQ(page.Bitmap.size(), QSize(100, 50));
    EXPECT_EQ(page.SourceRect, QRect(0, 0, 100, 50));
    // A QRect built from two points includes both, so the last pixel is (109, 69) and not (110,
    // 70).
    EXPECT_EQ(page.DestRect, QRect(QPoint(10, 20), QPoint(109, 69)));
    page.Clear(Qt::red);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(page.Bitmap.pixelColor(x, y), QColor(Qt::red));
    page.SetBounds(50, 50, 40, 40); // a negative extent is an empty layer
    EXPECT_TRUE(page.IsEmpty());
}

// In the general format a number turns to an exponent when it has more integer digits than the
// precision, or when it is very small. 31415.9 has five integer digits against a precision of 4
// and becomes 3.142E+0004; 2.5e-5 stays plain while 2.5e-6 does not.
TEST(FloatText, GeneralFormatAsTheLabelsPrintIt) {
    struct Case {
        double V;
        // For the general format Precision counts significant digits and Digits is the least width
        // of the exponent: 1e-6 with 2 gives E-06, 2.5e-6 with 0 gives E-6. Digits does not limit
        // the decimals, as 3.1416 is set by a precision of 5.
        int Precision, Digits;
        const char* Text;
    } cases[] = {
        {18, 5, 4, "18"},
        {-12, 5, 4, "-12"},
        {0, 5, 4, "0"},
        {-3, 5, 4, "-3"},
        {20, 4, 4, "20"},
        {1, 4, 4, "1"},
        {0.5, 4, 4, "0.5"},
        {3.14159265, 5, 4, "3.1416"},
        {31415.9, 4, 4, "3.142E+0004"},
        {1e-6, 4, 2, "1E-06"},
        {1234.5, 4, 4, "1235"},
        {2.5e-6, 5, 0, "2.5E-6"},
        {2.5e-5, 5, 0, "0.000025"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToStrF(c.V, sffGeneral, c.Precision, c.Digits).toStdString(), c.Text) << c.V;
    // In the fixed format the last argument counts decimals instead, so the trailing zero stays.
    EXPECT_EQ(FloatToStrF(2.5, sffFixed, 4, 2).toStdString(), "2.50");
}

TEST(GraphControl, DefaultsRangesAndClamps) {
    LMyFFTDraw g;
    EXPECT_EQ(g.XMin(), 1030.0);
    EXPECT_EQ(g.XMax(), 4130.0);
    EXPECT_EQ(g.YMin(), -18.0);
    EXPECT_EQ(g.YMax(), 18.0);
    EXPECT_EQ(g.size(), QSize(500, 250));
    EXPECT_EQ(g.TopFrequency(), 24000.0);
    // The top frequency is looked up by rate and is not simply half of it: this setting ends at
    // 72000.
    g.SetSampleRate(TSampleRate::n192000);
    EXPECT_EQ(g.TopFrequency(), 72000.0);

    g.SetXAutoScale(false);
    // A maximum equal to the minimum would leave an axis without extent, and the mapping divides
    // by that extent. The setter moves it up by 1 on a linear axis, here to 1031, and to ten times
    // the minimum on a logarithmic one.
    g.SetXMax(g.XMin());
    EXPECT_EQ(g.XMax(), g.XMin() + 1);
    g.SetXAxisFormat(TMyAxisFormat::Log);
    g.SetXMax(g.XMin());
    EXPECT_EQ(g.XMax(), g.XMin() * 10);

    // Point sizes are held within 1 to 10, tick lengths within 0 and the widget's width, so 5000
    // becomes 500 at the default size.
    g.SetPointSize(0);
    EXPECT_EQ(g.PointSize(), 1);
    g.SetPointSize(25);
    EXPECT_EQ(g.PointSize(), 10);
    g.SetHorzTickLength(-3);
    EXPECT_EQ(g.HorzTickLength(), 0);
    g.SetHorzTickLength(5000);
    EXPECT_EQ(g.HorzTickLength(), g.width());

    // Replacing a curve keeps its first colour and style.
    const double y[3] = {1, 2, 3};
    // The result has the same meaning as in the plot list: false for a new curve number, true for
    // a replaced one.
    EXPECT_FALSE(g.FFTDraw(y, 3, 4, Qt::red, TMyPlotStyle::Line));
    EXPECT_TRUE(g.FFTDraw(y, 3, 4, Qt::blue, TMyPlotStyle::FilledSquares));
    QColor c;
    TMyPlotStyle s;
    ASSERT_TRUE(g.GetPlotColor(c, 4));
    ASSERT_TRUE(g.GetPlotStyle(s, 4));
    EXPECT_EQ(c, QColor(Qt::red));
    EXPECT_EQ(s, TMyPlotStyle::Line);
    // One point with an X range does not divide by zero.
    g.FFTDraw(y, 1, 5.0, 5.0, 9, Qt::red, TMyPlotStyle::Line);
    std::vector<double> xs;
    ASSERT_TRUE(g.GetPlotX(xs, 9));
    EXPECT_EQ(xs, std::vector<double>{5.0});
}

TEST(GraphControl, LayoutOfAMainWindowGraph) {
    LMyFFTDraw g;
    MainWindowGraph(g);
    const QRect r = g.PlotRect();
    EXPECT_EQ(r.top(), 10);
    // The right margin is checked with left + width, because QRect::right() is one pixel less than
    // that sum.
    EXPECT_EQ(r.left() + r.width(), 1030 - 10);
    // The left and bottom margins depend on the size of the label text, so they are only bounded
    // here, while the top and right margins are a fixed 10 pixels.
    EXPECT_GT(r.left(), 20);
    EXPECT_LT(r.bottom(), 231 - 10);
    EXPECT_EQ(g.GetPlotWidth(), r.width());

    // Too small for anything: the layout ends and leaves usable state.
    LMyFFTDraw tiny;
    tiny.resize(5, 4);
    tiny.CheckLayoutForTest();
    // With no room for them, both axis labels are switched off by the layout.
    EXPECT_FALSE(tiny.ShowXLabel());
    EXPECT_FALSE(tiny.ShowYLabel());
}

// Each axis is checked at its ends and then there and back: a value goes to a screen position and
// must return as the same value.
TEST(GraphControl, CoordinateMappingBothWays) {
    struct Axes {
        TMyAxisFormat X, Y;
        double XMin, XMax, YMin, YMax;
    } cases[] = {
        {TMyAxisFormat::Linear, TMyAxisFormat::Linear, 966, 3840, -18, 18},
        {TMyAxisFormat::Linear, TMyAxisFormat::Linear, 936, 2658, -18, 18},
        {TMyAxisFormat::Log, TMyAxisFormat::Log, 10, 20000, 0.01, 100},
    };
    for (const Axes& a : cases) {
        LMyFFTDraw g;
        MainWindowGraph(g);
        g.SetXAxisFormat(a.X);
        g.SetYAxisFormat(a.Y);
        g.SetXYMinMax(a.XMin, a.XMax, a.YMin, a.YMax);
        const double w = g.GetPlotWidth(), h = g.GetPlotHeight();
        const QRect r = g.PlotRect();
        EXPECT_NEAR(g.ScreenX(a.XMin), 0, 1e-9);
        EXPECT_NEAR(g.ScreenX(a.XMax), w, 1e-9);
        // Screen Y grows downwards, so the top of the plot area is the maximum.
        EXPECT_NEAR(g.ScreenY(a.YMax), 0, 1e-9);
        EXPECT_NEAR(g.ScreenY(a.YMin), h, 1e-9);
        for (double t : {0.0, 0.1, 0.37, 0.5, 0.93, 1.0}) {
            // Here t is the fraction of the axis length. Halfway along the logarithmic axis from
            // 10 to 20000 lies 10 * 2000^0.5, about 447, while halfway along 966 to 3840 lies
            // 2403.
            const double v = a.X == TMyAxisFormat::Log ? a.XMin * std::pow(a.XMax / a.XMin, t)
                                                       : a.XMin + t * (a.XMax - a.XMin);
            // The fixed part of the tolerance is needed where the value is 0, as in the middle of
            // -18 to 18, since the relative part vanishes there.
            EXPECT_NEAR(g.PlotX(r.left() + g.ScreenX(v)), v, 1e-9 * std::fabs(v) + 1e-9);
            const double u = a.Y == TMyAxisFormat::Log ? a.YMin * std::pow(a.YMax / a.YMin, t)
                                                       : a.YMin + t * (a.YMax - a.YMin);
            EXPECT_NEAR(g.PlotY(r.top() + g.ScreenY(u)), u, 1e-9 * std::fabs(u) + 1e-9);
        }
    }
    // The frequency axis: 1 kHz sits at 2624.94 with 4096 points up to 48 kHz.
    LMyFFTDraw g;
    MainWindowGraph(g);
    EXPECT_NEAR(g.FrequencyIndex(1000), 2624.94, 0.01);
}

// Reads the image at a point given in axis values. On this axis x is a point index and not a
// frequency, so callers convert hertz with FrequencyIndex first. The image shows new drawing only
// after UpdateCurvePage.
QColor PlotPixel(const LMyFFTDraw& g, double x, double y) {
    const QRect r = g.PlotRect();
    return g.ScreenImage().pixelColor(r.left() + GraphPixel(g.ScreenX(x)),
                                      r.top() + GraphPixel(g.ScreenY(y)));
}

TEST(GraphOverlay, FillKeepsItsOpacityOverRepeatedUpdates) {
    LMyFFTDraw g;
    MainWindowGraph(g);
    Plot plot(&g);
    plot.Filters[0]->Set(9, 1000, 0.7071, static_cast<int>(TPlotFilterType::Peak));
    // No band is selected yet, so this draws the curve without a fill and gives the reference
    // pixel.
    plot.DrawSum(0);
    g.UpdateCurvePage();
    // Inside the area between the band's curve and the 0 dB line, off the grid.
    const double x = g.FrequencyIndex(1150), y = 4.5;
    const QColor before = PlotPixel(g, x, y);
    ASSERT_EQ(before, QColor(Qt::black));

    plot.DrawMarker(0, 9.0f, CircleNumber);
    // The selection must be set before DrawSum for the fill to appear with the curve.
    plot.ShowSelectedFilter(0, 0, 9.0f, 0.7071f, true);
    plot.DrawSum(0);
    g.UpdateCurvePage();
    // Each coat leaves 225/255 of what lies below it, so three coats give 128 * (1 - (225/255)^3),
    // about 40.
    const QColor once = PlotPixel(g, x, y);
    // Grey 128 as three coats of alpha 30 over black, painted once.
    EXPECT_NEAR(once.red(), 40, 1);
    EXPECT_EQ(once.red(), once.green());
    // An update that painted the fill onto its own earlier result would make the pixel lighter
    // with each pass.
    for (int i = 0; i < 5; ++i)
        g.UpdateCurvePage();
    EXPECT_EQ(PlotPixel(g, x, y), once);
    // Asked for once without the selection display, it still shows once only.
    g.SetCurveDisplay(false);
    // The fill is now asked for directly. The first update must show it and the second must
    // neither add a coat nor take it away.
    g.DrawCurveFill(0, plot.Filters[0]->Response.data(), 4096);
    g.UpdateCurvePage();
    g.UpdateCurvePage();
    EXPECT_EQ(PlotPixel(g, x, y), once);
    plot.DrawSum(0); // a full redraw of the layer ends it
    g.UpdateCurvePage();
    EXPECT_EQ(PlotPixel(g, x, y), before);
}

// The shape is told by four pixels: a square marker has its own colour in all its outer corners, a
// circle in none.
TEST(GraphOverlay, SquareMarkersHaveCornersAndCirclesDoNot) {
    LMyFFTDraw g;
    MainWindowGraph(g);
    g.UpdateCurvePage();
    struct Case {
        int kind;
        double freq;
        bool corners;
    } cases[] = {{SquareHPF, 1450, true}, {SquareLPF, 5600, true}, {CircleNumber, 350, false}};
    const QColor colour(0xff, 0x40, 0x40);
    int slot = 0;
    // Each marker gets a slot of its own, because a slot holds one marker and a second one would
    // replace the first.
    for (const Case& c : cases)
        g.DrawBlock(7.5, g.FrequencyIndex(c.freq), colour, slot++, false, c.kind);
    g.UpdateCurvePage();
    const QRect plot = g.PlotRect();
    for (const Case& c : cases) {
        const double sx = g.ScreenX(g.FrequencyIndex(c.freq)), sy = g.ScreenY(7.5);
        // The outer corners of the 5-pixel outline around the 6 by 6 box.
        const int l = GraphPixel(sx - 3) - 2, t = GraphPixel(sy - 3) - 2;
        // The outline reaches two pixels beyond the box. A box of 6 pixels from 100 ends at 105,
        // so the outline's last pixel is 107, which is the rounded edge 106 plus 1. On the left it
        // starts at 98.
        const int r = GraphPixel(sx + 3) + 1, b = GraphPixel(sy + 3) + 1;
        for (QPoint corner : {QPoint(l, t), QPoint(r, t), QPoint(l, b), QPoint(r, b)}) {
            // The corners count from the plot area, so its position is added to reach the image
            // pixel.
            const QColor px = g.ScreenImage().pixelColor(plot.topLeft() + corner);
            EXPECT_EQ(px == colour, c.corners)
                << "kind " << c.kind << " at " << corner.x() << "," << corner.y();
        }
    }
}

TEST(GraphOverlay, HighCutFillsToTheBottomAndPeakToZero) {
    LMyFFTDraw g;
    MainWindowGraph(g);
    Plot plot(&g);
    // The curve of this cut lies close to 0 dB at 1150 Hz. A fill that stopped at 0 dB would leave
    // the pixel at -15.5 black, so a coloured one shows that the fill runs to the bottom.
    plot.Filters[0]->Set(0, 2000, 0.7071, static_cast<int>(TPlotFilterType::LowPass2));
    plot.ShowSelectedFilter(4, 0, 0.0f, 0.7071f, true);
    plot.DrawSum(0);
    g.UpdateCurvePage();
    // Under the curve, well below 0 dB, at a frequency where the cut is still mild.
    EXPECT_NE(PlotPixel(g, g.FrequencyIndex(1150), -15.5), QColor(Qt::black));
    // Above the curve nothing is filled.
    EXPECT_EQ(PlotPixel(g, g.FrequencyIndex(8500), 4.5), QColor(Qt::black));
}

TEST(GraphOverlay, TextAndHiddenMarkersLeaveOnRepaint) {
    LMyFFTDraw g;
    MainWindowGraph(g);
    Plot plot(&g);
    plot.DrawSum(0);
    g.UpdateCurvePage();
    // Curve and grid alone, the reference to which every overlay below has to return.
    const QImage clean = g.ScreenImage();

    g.DrawTextA(g.width() / 2 - 180, g.height() / 2 - 60, 60, QColor(240, 240, 240),
                QStringLiteral("Times New Roman"), QStringLiteral("BYPASS"));
    g.UpdateCurvePage();
    EXPECT_NE(g.ScreenImage(), clean);
    // Text stays from one update to the next until another call replaces it, so it takes this call
    // to bring the reference picture back.
    g.DrawTextA(0, 0, 60, QColor(240, 240, 240), QStringLiteral("Times New Roman"), QString());
    g.UpdateCurvePage();
    EXPECT_EQ(g.ScreenImage(), clean);

    // The fifth argument marks the marker as hidden. It is still drawn by the next update and goes
    // only when the curve layer is redrawn.
    g.DrawBlock(0, g.FrequencyIndex(1000), Qt::red, 7, true, CircleNumber);
    g.UpdateCurvePage();
    EXPECT_NE(g.ScreenImage(), clean); // shown once
    plot.DrawSum(0);
    g.UpdateCurvePage();
    EXPECT_EQ(g.ScreenImage(), clean); // gone after the next redraw
    // The slot keeps its position after the marker has gone from the picture. The position counts
    // from the plot area, so no offset is added.
    EXPECT_EQ(g.GetBlockPos(7).x(), GraphPixel(g.ScreenX(g.FrequencyIndex(1000))));

    // Slots outside 0..49 are ignored.
    g.DrawBlock(0, 1000, Qt::red, 50, false, CircleNumber);
    g.DrawBlock(0, 1000, Qt::red, -1, false, CircleNumber);
    // A slot out of range answers with a null point instead of reading past the table.
    EXPECT_EQ(g.GetBlockPos(50), QPoint());
}

// The using-declarations make these members of the phase graph callable from the test.
struct PhaseProbe : LMyFFTDrawPhase {
    using LMyFFTDrawPhase::BlockKindDrawn;
    using LMyFFTDrawPhase::BlockLabelType;
    using LMyFFTDrawPhase::ParamLabels;
    using LMyFFTDrawPhase::YLabelText;
};

TEST(PhaseGraph, LabelsScaleAndOwnTables) {
    PhaseProbe g;
    EXPECT_EQ(g.YLabelText(-12).toStdString(), "-12dB");
    // The scale changes only the printed text: -12 * 0.5 prints as -6 and 18 * 0.5 as 9, with the
    // label text as the unit.
    g.SetYLabelScale(0.5);
    g.SetYLabel(QStringLiteral("deg"));
    EXPECT_EQ(g.YLabelText(-12).toStdString(), "-6deg");
    EXPECT_EQ(g.YLabelText(18).toStdString(), "9deg");
    // The phase graph has its own tables for which marker kinds it draws and which label type a
    // block gets. Kind CircleL is left out, and blocks 7 and 17 get types of their own.
    EXPECT_FALSE(g.BlockKindDrawn(CircleL));
    EXPECT_TRUE(g.BlockKindDrawn(SquareHPF));
    EXPECT_EQ(g.BlockLabelType(7), 5);
    EXPECT_EQ(g.BlockLabelType(17), 6);
    EXPECT_EQ(g.BlockLabelType(1), 0);
    // The same type answers differently by the second argument: no labels when it is false, and Q
    // and frequency without gain when it is true.
    const auto nothingNow = g.ParamLabels(8, false);
    EXPECT_FALSE(nothingNow.Q || nothingNow.Freq || nothingNow.Gain);
    const auto onRepaint = g.ParamLabels(8, true);
    EXPECT_TRUE(onRepaint.Q && onRepaint.Freq && !onRepaint.Gain);

    PhaseProbe other;
    // The scale and the unit text must travel with the other plot properties, or a second graph
    // would label the same curve differently.
    other.AssignPlotProperties(&g);
    EXPECT_EQ(other.YLabelScale(), 0.5);
    EXPECT_EQ(other.YLabel(), QStringLiteral("deg"));
}

// ------------------------------------------------------------------ mouse

class GraphMouse : public ::testing::Test {
protected:
    // The window has to be exposed before mouse events are sent. A failed ASSERT here keeps the
    // test body from running.
    void SetUp() override {
        MainWindowGraph(g);
        g.SetMouseNavigation(true);
        g.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    }
    // Turns fractions of the plot area into a widget pixel, the unit in which mouse events arrive,
    // so the tests hold for any margin width.
    QPoint Inside(double fx, double fy) const {
        const QRect r = g.PlotRect();
        return QPoint(r.left() + static_cast<int>(fx * r.width()),
                      r.top() + static_cast<int>(fy * r.height()));
    }
    // GoogleTest builds a new fixture for each test, so a pan or zoom in one does not carry over
    // to the next.
    LMyFFTDraw g;
};

TEST_F(GraphMouse, PlainDragPans) {
    QSignalSpy downs(&g, &LMyFFTDraw::MouseDown);
    const double xmin = g.XMin(), xmax = g.XMax(), ymin = g.YMin();
    // Taken before the drag, since panning changes the limits from which it is worked out.
    const double perPixelX = (xmax - xmin) / g.GetPlotWidth();
    const double perPixelY = (g.YMax() - ymin) / g.GetPlotHeight();
    const QPoint p = Inside(0.5, 0.5);
    QTest::mousePress(&g, Qt::LeftButton, Qt::NoModifier, p);
    EXPECT_TRUE(g.Panning());
    QTest::mouseMove(&g, p + QPoint(10, 4));
    // Released where the last move ended, so the release adds no distance of its own.
    QTest::mouseRelease(&g, Qt::LeftButton, Qt::NoModifier, p + QPoint(10, 4));
    EXPECT_EQ(downs.count(), 1);
    EXPECT_FALSE(g.Panning());
    // The picture follows the pointer: 10 pixels to the right lower both X limits. Moving 4 pixels
    // down raises the Y limits, because screen Y grows downwards.
    EXPECT_NEAR(g.XMin(), xmin - 10 * perPixelX, 1e-9);
    EXPECT_NEAR(g.XMax(), xmax - 10 * perPixelX, 1e-9);
    EXPECT_NEAR(g.YMin(), ymin + 4 * perPixelY, 1e-9);
}

TEST_F(GraphMouse, AltDragZooms) {
    const double xmin = g.XMin(), xmax = g.XMax();
    const double perPixelX = (xmax - xmin) / g.GetPlotWidth();
    const QPoint p = Inside(0.5, 0.5);
    QTest::mousePress(&g, Qt::LeftButton, Qt::AltModifier, p);
    EXPECT_TRUE(g.Zooming());
    QTest::mouseMove(&g, p + QPoint(10, 0));
    QTest::mouseRelease(&g, Qt::LeftButton, Qt::AltModifier, p + QPoint(10, 0));
    // Dragging right moves both limits inwards by the same amount, so 10 pixels narrow the range
    // by the worth of 20 and keep its centre.
    EXPECT_NEAR(g.XMin(), xmin + 10 * perPixelX, 1e-9);
    EXPECT_NEAR(g.XMax(), xmax - 10 * perPixelX, 1e-9);
}

TEST_F(GraphMouse, CtrlDragZoomsToTheRubberBand) {
    const QPoint a = Inside(0.2, 0.3), b = Inside(0.6, 0.8);
    // Read before the press, as the zoom replaces the mapping. The lower corner b has the larger
    // pixel Y and so gives the bottom limit.
    const double left = g.PlotX(a.x()), right = g.PlotX(b.x());
    const double bottom = g.PlotY(b.y()), top = g.PlotY(a.y());
    QTest::mousePress(&g, Qt::LeftButton, Qt::ControlModifier, a);
    EXPECT_TRUE(g.RubberBanding());
    QTest::mouseMove(&g, b);
    // The band is held in widget pixels, and its width is the plain difference of the corners.
    EXPECT_EQ(g.RubberRect(), QRect(a.x(), a.y(), b.x() - a.x(), b.y() - a.y()));
    QTest::mouseRelease(&g, Qt::LeftButton, Qt::ControlModifier, b);
    EXPECT_FALSE(g.RubberBanding());
    EXPECT_NEAR(g.XMin(), left, 1e-9);
    EXPECT_NEAR(g.XMax(), right, 1e-9);
    EXPECT_NEAR(g.YMin(), bottom, 1e-9);
    EXPECT_NEAR(g.YMax(), top, 1e-9);
}

TEST_F(GraphMouse, WithoutMouseControlOnlyTheReadOutFollows) {
    // Navigation is still on from SetUp. Switching off mouse control alone must be enough to stop
    // a drag from panning.
    g.SetMouseControl(false);
    QSignalSpy moves(&g, &LMyFFTDraw::MouseMove);
    const double xmin = g.XMin(), ymax = g.YMax();
    const QPoint p = Inside(0.5, 0.5);
    QTest::mousePress(&g, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseMove(&g, p + QPoint(30, 20));
    QTest::mouseRelease(&g, Qt::LeftButton, Qt::NoModifier, p + QPoint(30, 20));
    // Compared exactly and not within a tolerance, since the limits must not be written at all.
    EXPECT_EQ(g.XMin(), xmin);
    EXPECT_EQ(g.YMax(), ymax);
    EXPECT_GE(moves.count(), 1);
    // The read-out gives axis values at the pointer's last position, not at the press.
    EXPECT_NEAR(g.MouseX(), g.PlotX(p.x() + 30), 1e-9);
    EXPECT_NEAR(g.MouseY(), g.PlotY(p.y() + 20), 1e-9);
}

TEST_F(GraphMouse, DoubleClickWithoutAutoscaleKeepsTheRanges) {
    const double xmin = g.XMin(), xmax = g.XMax();
    QSignalSpy clicks(&g, &LMyFFTDraw::DblClick);
    // Auto scaling is off in this set-up, so the double click has no range to go back to and only
    // the signal is sent.
    QTest::mouseDClick(&g, Qt::LeftButton, Qt::NoModifier, Inside(0.5, 0.5));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(g.XMin(), xmin);
    EXPECT_EQ(g.XMax(), xmax);
}

// Uses its own graph and not the fixture, because SetUp there turns navigation on.
TEST(GraphMouseEvents, WithoutNavigationTheEventsOnlyReachTheCaller) {
    LMyFFTDraw g;
    MainWindowGraph(g);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    QSignalSpy downs(&g, &LMyFFTDraw::MouseDown);
    const double xmin = g.XMin();
    QTest::mousePress(&g, Qt::LeftButton, Qt::NoModifier, QPoint(300, 100));
    QTest::mouseMove(&g, QPoint(340, 100));
    QTest::mouseRelease(&g, Qt::LeftButton, Qt::NoModifier, QPoint(340, 100));
    ASSERT_EQ(downs.count(), 1);
    // Argument 2 of the signal is the X position in widget pixels.
    EXPECT_EQ(downs.at(0).at(2).toInt(), 300);
    EXPECT_EQ(g.XMin(), xmin);
    EXPECT_FALSE(g.Panning());
}

// ------------------------------------------------------------------ picture

TEST(GraphPicture, RendersAChannelGraph) {
    LMyFFTDraw g;
    MainWindowGraph(g);
    g.SetTag(3);
    Plot plot(&g);
    using enum TPlotFilterType;
    struct Band {
        double Gain, Freq, Q;
        TPlotFilterType Type;
    } bands[] = {{4.5, 60, 0.9, LowShelf},
                 {-6, 250, 2.2, Peak},
                 {7.5, 1200, 1.4, Peak},
                 {-3.5, 4500, 3, Peak},
                 {5, 9000, 0.8, HighShelf}};
    int slot = 0;
    for (const Band& b : bands) {
        plot.Filters[slot]->Set(b.Gain, b.Freq, b.Q, static_cast<int>(b.Type));
        plot.DrawMarker(slot, static_cast<float>(b.Gain), CircleNumber);
        ++slot;
    }
    // The two cut filters sit in slots 32 and 33, apart from the bands in 0 to 4, and get square
    // markers in place of numbered circles.
    plot.Filters[32]->SetWithCoefficients(0, 25, 0.05, static_cast<int>(HighPass2Butterworth), 1.4142f, 0);
    plot.Filters[33]->SetWithCoefficients(0, 18000, 0.05, static_cast<int>(LowPass2Butterworth), 1.4142f, 0);
    plot.DrawMarker(32, 0, SquareHPF);
    plot.DrawMarker(33, 0, SquareLPF);
    // Selects slot 2 and repeats that band's gain and Q, 7.5 and 1.4, which are passed along with
    // the slot.
    plot.ShowSelectedFilter(0, 2, 7.5f, 1.4f, true);
    plot.DrawSum(3);
    g.UpdateCurvePage();
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    const QPixmap shot = g.grab();
    // The picture is kept beside the test program, where it can be looked at after a run.
    const QString path =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("graph_channel.png"));
    ASSERT_TRUE(shot.save(path));
    // Something besides the background was drawn in the plot area.
    const QImage img = shot.toImage();
    int lit = 0;
    // Samples every third pixel of a single row, 40 pixels below the top of the plot area, and
    // counts those that are not black.
    for (int x = g.PlotRect().left(); x < g.PlotRect().right(); x += 3)
        lit += img.pixelColor(x, g.PlotRect().top() + 40) != QColor(Qt::black);
    EXPECT_GT(lit, 10);
}

// A channel graph with a few bands, its selected band's labels and fill.
void FeedChannel(LMyFFTDraw& g, Plot& plot, double shift = 0) {
    using enum TPlotFilterType;
    const double bands[][3] = {{4.5, 60, 0.9}, {-6, 250, 2.2}, {7.5, 1200 + shift, 1.4}, {-3.5, 4500, 3}};
    for (int slot = 0; slot < 4; ++slot) {
        plot.Filters[slot]->Set(bands[slot][0], bands[slot][1], bands[slot][2], static_cast<int>(Peak));
        plot.DrawMarker(slot, static_cast<float>(bands[slot][0]), CircleNumber);
    }
    plot.ShowSelectedFilter(0, 2, 7.5f, 1.4f, true);
    // Comes after the bands and the selection, so that one redraw takes in both.
    plot.DrawSum(3);
    g.UpdateCurvePage();
}

// What a graph shows must not depend on what it showed before: the grid and
// label layers kept between frames follow every change a fresh graph would
// draw from scratch.
TEST(GraphPicture, KeptLayersFollowEveryChange) {
    struct Case {
        const char* what;
        std::function<void(LMyFFTDraw&)> change;
    } cases[] = {
        {"the curves", [](LMyFFTDraw&) {}},
        {"the dB range", [](LMyFFTDraw& g) { g.SetYMax(12); }},
        {"the frequency range", [](LMyFFTDraw& g) { g.SetXMin(1200); }},
        {"the grid colour", [](LMyFFTDraw& g) { g.SetGridColor(QColor(0x30, 0x30, 0x90)); }},
        {"the label font colour",
         [](LMyFFTDraw& g) {
             GraphFont f = g.AxisLabelFont();
             f.Color = Qt::red;
             g.SetAxisLabelFont(f);
         }},
        {"the size", [](LMyFFTDraw& g) { g.resize(760, 260); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LMyFFTDraw kept;
        MainWindowGraph(kept);
        Plot keptPlot(&kept);
        // Draws a whole frame before the change, so that there are kept layers which could go
        // stale.
        FeedChannel(kept, keptPlot);
        (void)kept.ScreenImage();
        c.change(kept);
        // A new size or font moves the plot area, so the layout is settled again before anything
        // is drawn into it.
        kept.CheckLayoutForTest();
        FeedChannel(kept, keptPlot, 300);

        LMyFFTDraw fresh;
        MainWindowGraph(fresh);
        // The same change is made here before the first drawing, so no layer of this graph can
        // stem from the old settings.
        c.change(fresh);
        fresh.CheckLayoutForTest();
        Plot freshPlot(&fresh);
        FeedChannel(fresh, freshPlot, 300);
        // Compares the whole image, margins and labels included, so a stale grid line or label
        // anywhere fails the case.
        EXPECT_EQ(kept.ScreenImage(), fresh.ScreenImage());
    }
}

// The line keeps each pixel column's extremes: a spike narrower than a
// column still reaches its top.
TEST(GraphPicture, ANarrowSpikeKeepsItsTop) {
    LMyFFTDraw g;
    // At this width more than seven points share a pixel column (2874 / 400), so a line drawn from
    // one point per column could miss the spike.
    MainWindowGraph(g, 400);
    std::vector<double> y(4096, 0.0);
    const int spike = 2000;
    y[spike] = 15;
    g.FFTDraw(y.data(), 4096, 1, Qt::white, TMyPlotStyle::Line);
    g.UpdateCurvePage();
    const QRect r = g.PlotRect();
    const int x = r.left() + GraphPixel(g.ScreenX(spike));
    // Looks half a dB below the peak of 15, where only a spike drawn to its full height is lit.
    const int top = r.top() + GraphPixel(g.ScreenY(14.5));
    int lit = 0;
    // Rounding may put the line one column to either side, so one bright pixel among three is
    // enough.
    for (int dx = -1; dx <= 1; ++dx)
        lit += g.ScreenImage().pixelColor(x + dx, top).lightness() > 100;
    EXPECT_GT(lit, 0);
}

// A graph on a hidden page holds no images; shown again it shows what it did.
TEST(GraphPicture, AHiddenGraphGivesItsImagesBack) {
    QWidget page;
    page.resize(1100, 300);
    // The page owns the graph and deletes it. The Plot is declared after the page and is destroyed
    // first, while its graph still exists.
    auto* g = new LMyFFTDraw(&page);
    MainWindowGraph(*g);
    Plot plot(g);
    EXPECT_EQ(g->ImageBytes(), 0) << "nothing drawn before it shows";
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    FeedChannel(*g, plot);
    // Grabbing renders the widget, so this is the complete picture to compare with after hiding
    // and showing.
    const QImage before = g->grab().toImage();
    EXPECT_GT(g->ImageBytes(), 0);

    page.hide();
    EXPECT_EQ(g->ImageBytes(), 0);
    // Edits while hidden are drawn once it shows.
    FeedChannel(*g, plot, 300);
    // Drawing calls on a hidden graph must only record the edit and not bring the images back.
    EXPECT_EQ(g->ImageBytes(), 0);
    // Puts the first bands back, so the final picture equals the earlier one only if the last edit
    // wins over the shifted one.
    FeedChannel(*g, plot);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    EXPECT_EQ(g->grab().toImage(), before);
}

// Frames are merged, never lost: the request that comes right after a frame
// reaches the screen too.
TEST(GraphPicture, TheLastUpdateAlwaysReachesTheScreen) {
    LMyFFTDraw g;
    MainWindowGraph(g);
    Plot plot(&g);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    FeedChannel(g, plot);
    // Counts paint events on their way to the graph. Returning false lets them through, so the
    // graph still paints.
    struct Frames : QObject {
        int Count = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            Count += e->type() == QEvent::Paint;
            return false;
        }
    } frames;
    g.installEventFilter(&frames);
    ASSERT_TRUE(WaitFor([&] { return frames.Count > 0; }, 5000));
    for (int i = 1; i <= 20; ++i) {
        // Taken before the request, so a frame that follows at once is counted as well.
        const int seen = frames.Count;
        // The marker moves with each round, from 550 to 1500 Hz, so every request has something
        // new to show.
        g.DrawBlock(3, g.FrequencyIndex(500 + 50 * i), Qt::red, 9, false, CircleNumber);
        g.UpdateCurvePage();
        ASSERT_TRUE(WaitFor([&] { return frames.Count > seen; }, 5000)) << "update " << i;
    }
    // The counter is declared after the graph and is destroyed before it, so it is detached first.
    g.removeEventFilter(&frames);
}

} // namespace
