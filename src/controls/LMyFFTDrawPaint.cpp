// Grid, ticks, axes, curves, labels and titles of LMyFFTDraw.
#include "controls/LMyFFTDraw.h"

#include "controls/GraphText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <cmath>

namespace {

// Stored logarithms of the labelled frequencies, in drawing order; a
// narrow graph shows the first four.
constexpr double FrequencyLabelLogs[10] = {1.301029996, 2.0,         3.0,         4.0,         4.301029996,
                                           1.698970004, 2.301029996, 2.698970004, 3.301029996, 3.698970004};

// Marks each decade's first line and the n lines spread evenly inside it,
// over every decade the logarithmic range [logMin, logMax) touches.
template <class Mark> void ForEachDecadeLine(double logMin, double logMax, int n, Mark mark) {
    // A limit that is not finite cannot be cast to int, and an infinite upper one would leave the
    // loop without a proper end.
    if (!std::isfinite(logMin) || !std::isfinite(logMax))
        return;
    // Starts at the decade holding logMin, so marks below the range are passed on as well and the
    // callers' lambdas have to cope with them. From 1.3 to 3 the decades are 10 to 100 and 100 to
    // 1000. The limit of 400 bounds the loop beyond what a double can hold.
    for (int d = static_cast<int>(std::floor(logMin)); d < logMax && d < 400; ++d) {
        const double lo = std::pow(10.0, d);
        const double hi = std::pow(10.0, d + 1);
        mark(lo);
        // With n = 8 the first decade above 10 is split in steps of (100 - 10) / 9 = 10, giving
        // 20, 30 and so on up to 90.
        for (int k = 1; k <= n; ++k)
            mark(lo + k * (hi - lo) / (n + 1));
    }
}

// The n lines spread evenly inside [min, max].
template <class Mark> void ForEachLinearLine(double min, double max, int n, Mark mark) {
    // The ends are not marked: three lines in -12..12 have a step of 6 and fall on -6, 0 and 6.
    const double step = (max - min) / (n + 1);
    for (int k = 1; k <= n; ++k)
        mark(min + k * step);
}

// The 1..9 pattern of every decade from 10 Hz on the point-indexed axis;
// first is true for each decade's first line.
template <class Mark> void ForEachFrequencyPatternLine(Mark mark) {
    // With i running to 10, a decade's end is marked twice: 100 comes as 10 * 10 with first false,
    // then as 100 * 1 with first true.
    for (int a = 1; a <= 14; ++a)
        for (int i = 1; i <= 10; ++i)
            mark(std::pow(10.0, a) * i, i == 1);
}

} // namespace

using GraphText::TextOut;

// Gathers consecutive points that share an x and keeps just the first, highest, lowest and last of
// them. A point with another x closes the column and opens the next, so nothing reaches the output
// before that. Coming back to an earlier x starts a new column.
void ColumnPoints::Add(QPoint p) {
    if (FOpen && p.x() == FFirst.x()) {
        // Numbers the points within the column, so that Close can tell whether the top or the
        // bottom came first.
        ++FSeq;
        // Screen y grows downwards, so the top has the smaller y. Equal heights keep the earlier
        // point.
        if (p.y() < FTop.y()) {
            FTop = p;
            FTopSeq = FSeq;
        }
        if (p.y() > FBottom.y()) {
            FBottom = p;
            FBottomSeq = FSeq;
        }
        FLast = p;
        return;
    }
    Close();
    FOpen = true;
    FFirst = FTop = FBottom = FLast = p;
    FSeq = FTopSeq = FBottomSeq = 0;
}

// Puts out the held column; calling it with none open does nothing. Callers must close once after
// their last point.
void ColumnPoints::Close() {
    if (!FOpen)
        return;
    FOpen = false;
    Put(FFirst);
    // Arrival order keeps the path in the direction of the data: heights 5, 9, 2, 7 come out as 5,
    // 9, 2, 7 and not with the 2 first.
    if (FTopSeq <= FBottomSeq) {
        Put(FTop);
        Put(FBottom);
    } else {
        Put(FBottom);
        Put(FTop);
    }
    Put(FLast);
}

void ColumnPoints::Put(QPoint p) {
    // Drops repeats, so a column with a single point yields one point and not four.
    if (FOut.isEmpty() || FOut.last() != p)
        FOut.append(p);
}

void LMyFFTDraw::DrawAllPlots() {
    CheckLayout();
    // This return comes before the flags below, so on a hidden or empty plot the one-time items
    // stay pending and the layer is not marked.
    if (!Visible() || FPlotPage.IsEmpty())
        return;
    // What was drawn once is gone with the layer's old content.
    FParamOnce = FFillOnce = false;
    FBlockOnce.fill(false);
    // The pixels follow when the layer is next needed: a batch of curves
    // costs one drawing, and a graph nobody looks at none.
    FPlotStale = true;
}

// Collects the settings that decide the pixels of grid, ticks and axes. RefreshPlotLayer keeps the
// old drawing while the key is unchanged, so a new setting read by DrawGrid, DrawTicks or DrawAxis
// has to be added here, or changing it would not show.
LMyFFTDraw::GridKey LMyFFTDraw::CurrentGridKey() const {
    GridKey k;
    k.W = FPlotPage.Width();
    k.H = FPlotPage.Height();
    k.Back = FColor.rgba();
    k.Grid = FGridColor.rgba();
    k.Axis = FAxisColor.rgba();
    k.XMin = FXMin, k.XMax = FXMax, k.YMin = FYMin, k.YMax = FYMax;
    k.LogXMin = FLogXMin, k.LogXMax = FLogXMax, k.LogYMin = FLogYMin, k.LogYMax = FLogYMax;
    k.XFormat = static_cast<int>(FXAxisFormat);
    k.YFormat = static_cast<int>(FYAxisFormat);
    k.Style = static_cast<int>(FAxisStyle);
    k.NumHorz = FNumHorzGrid, k.NumVert = FNumVertGrid;
    k.HorzTick = FHorzTickLength, k.VertTick = FVertTickLength;
    k.Points = PointCount();
    k.Top = TopFrequency();
    k.HorzGrid = FShowHorzGrid, k.VertGrid = FShowVertGrid;
    k.HorzTicks = FShowHorzTicks, k.VertTicks = FShowVertTicks;
    k.Shown = Visible();
    return k;
}

void LMyFFTDraw::RefreshPlotLayer() {
    if (!FPlotStale)
        return;
    // Must be lowered before the drawing below: DrawGrid, DrawTicks and DrawAxis call this method
    // themselves and would recurse without end while the flag is up.
    FPlotStale = false;
    if (FPlotPage.IsEmpty())
        return;
    // Only the curves move during a drag: the grid stays as it was drawn.
    const GridKey key = CurrentGridKey();
    // A released page is drawn again even if its key matches.
    if (FGridDrawn && !FPlotPage.Released() && key == FGridKey)
        return;
    FPlotPage.Clear(FColor);
    // Ticks go over the grid and axes over both.
    DrawGrid();
    DrawTicks();
    DrawAxis();
    FGridKey = key;
    FGridDrawn = true;
}

void LMyFFTDraw::DrawOnePlot(const TPlotListMember*) {
    // The curves are painted from the list over the plot layer's copy each
    // time it reaches the screen; the layer itself keeps only the grid.
    RefreshPlotLayer();
}

void LMyFFTDraw::PaintCurves(QPainter& p) {
    // Curves later in the list cover earlier ones. Saving and restoring keeps the pen, brush and
    // antialiasing of one curve from reaching the next.
    for (const TPlotListMember* m = FPlotList->First(); m; m = m->Next.get()) {
        p.save();
        PaintCurve(p, m);
        p.restore();
    }
}

void LMyFFTDraw::PaintCurve(QPainter& p, const TPlotListMember* m) {
    if (!Visible() || !m || m->Count <= 0 || FPlotPage.IsEmpty())
        return;
    const int style = m->Style;
    if (style < 0 || style > static_cast<int>(TMyPlotStyle::LineHollowSquares))
        return;
    // Style 0 is a plain line, 1 and 2 are squares, 3 and 4 are both together.
    const bool line = style == 0 || style == 3 || style == 4;
    const bool squares = style != 0;
    const int w = GetPlotWidth();
    const int h = GetPlotHeight();

    p.setRenderHint(QPainter::Antialiasing, line && !squares);
    QPen pen(m->Color, 2);
    // Round joins would cost an arc at each of the 4096 points; at two pixels
    // bevels look the same.
    pen.setJoinStyle(Qt::BevelJoin);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    // Styles 1 and 3 fill their squares with the curve's colour, the others with the background.
    p.setBrush((style == 1 || style == 3) ? m->Color : FColor);

    QPolygon run;
    run.reserve(std::min(m->Count + 1, 4 * w + 8));
    // A line needs no more than a column's extremes: far fewer segments to
    // rasterise than curve points, over the same pixels.
    ColumnPoints columns(run);
    // Ends the current stretch of line and empties the buffer for the next. A stretch of one point
    // draws nothing. The squares of the stretch are already painted, so the line lies over them.
    auto flush = [&] {
        columns.Close();
        if (line && run.size() > 1)
            p.drawPolyline(run);
        run.clear();
    };
    // Points far outside the layer only move the pen; a value that is not a
    // number breaks the line altogether.
    bool havePen = false;
    QPoint pen0;
    // The shortest of the three lengths, so unequal X and Y arrays are not read past their end.
    const int count = std::min<int>(m->Count, static_cast<int>(std::min(m->X.size(), m->Y.size())));
    for (int i = 0; i < count; ++i) {
        const double sx = FFTScreenX(m->X[i]);
        const double sy = FFTScreenY(m->Y[i]);
        if (!std::isfinite(sx) || !std::isfinite(sy)) {
            flush();
            havePen = false;
            continue;
        }
        const QPoint pt(GraphPixel(sx), GraphPixel(sy));
        // Keeps a margin of two plot sizes on either side: with w = 500, x from -1000 to 1499 is
        // drawn. A point beyond that ends the stretch but is remembered in pen0.
        if (pt.x() < -2 * w || pt.x() >= 3 * w || pt.y() < -2 * h || pt.y() >= 3 * h) {
            flush();
            pen0 = pt;
            havePen = true;
            continue;
        }
        if (line) {
            // The first near point after a far one needs the far one in front, so that the line
            // enters at its true slope. Testing the run alone would not do, as points may still
            // wait in the open column.
            if (run.isEmpty() && !columns.Open() && havePen)
                columns.Add(pen0);
            columns.Add(pt);
        }
        if (squares) {
            const int ps = FPointSize;
            p.drawRect(QRect(pt.x() - ps, pt.y() - ps, 2 * ps, 2 * ps));
        }
        pen0 = pt;
        havePen = true;
    }
    // Draws the last stretch, which no later point has ended.
    flush();
}

void LMyFFTDraw::DrawGrid() {
    // Brings a stale layer up to date when this is called on its own. Called from
    // RefreshPlotLayer, the flag is already down and this returns at once.
    RefreshPlotLayer();
    if (FPlotPage.IsEmpty())
        return;
    const int w = GetPlotWidth();
    const int h = GetPlotHeight();
    QPainter p(&FPlotPage.Pixels());
    p.setPen(FGridColor);
    // Both lambdas take an axis value and drop lines outside the plot, which the decade loops do
    // produce.
    auto hline = [&](double v) {
        const int y = GraphPixel(ScreenY(v));
        if (y >= 0 && y < h)
            p.drawLine(0, y, w - 1, y);
    };
    auto vline = [&](double v) {
        const int x = GraphPixel(ScreenX(v));
        if (x >= 0 && x < w)
            p.drawLine(x, 0, x, h - 1);
    };
    if (FShowHorzGrid) {
        if (FYAxisFormat == TMyAxisFormat::Linear)
            ForEachLinearLine(FYMin, FYMax, FNumHorzGrid, hline);
        else
            ForEachDecadeLine(FLogYMin, FLogYMax, FNumHorzGrid, hline);
    }
    if (FShowVertGrid) {
        if (FXAxisFormat == TMyAxisFormat::Linear) {
            // Decade lines in the axis colour (the next decade's first line
            // repaints the last).
            ForEachFrequencyPatternLine([&](double freq, bool first) {
                // The linear X axis counts curve points, not hertz, so the frequency is turned
                // into a point index before vline places it.
                p.setPen(first ? FAxisColor : FGridColor);
                vline(FrequencyIndex(freq));
            });
        } else {
            ForEachDecadeLine(FLogXMin, FLogXMax, FNumVertGrid, vline);
        }
    }
}

void LMyFFTDraw::DrawTicks() {
    // Works as in DrawGrid: a no-op when the call comes from RefreshPlotLayer.
    RefreshPlotLayer();
    if (FPlotPage.IsEmpty())
        return;
    const int h = GetPlotHeight();
    QPainter p(&FPlotPage.Pixels());
    p.setPen(FAxisColor);
    // Grows from the left edge: a length of 5 covers columns 0 to 4. A length of 0 draws none.
    auto htick = [&](double v) {
        const int y = GraphPixel(ScreenY(v));
        if (FHorzTickLength > 0)
            p.drawLine(0, y, FHorzTickLength - 1, y);
    };
    // Grows upwards from the bottom row: with h = 300 and a length of 5 it covers rows 299 to 295.
    auto vtick = [&](double v, int length) {
        const int x = GraphPixel(ScreenX(v));
        if (x >= 0 && x < GetPlotWidth() && length > 0)
            p.drawLine(x, h - 1, x, h - length);
    };
    if (FShowHorzTicks) {
        if (FYAxisFormat == TMyAxisFormat::Linear)
            ForEachLinearLine(FYMin, FYMax, FNumHorzGrid, htick);
        else
            ForEachDecadeLine(FLogYMin, FLogYMax, FNumHorzGrid, htick);
    }
    if (FShowVertTicks) {
        // Ticks on the linear axis follow the frequency pattern and are two pixels longer than
        // those on the logarithmic one.
        if (FXAxisFormat == TMyAxisFormat::Linear)
            ForEachFrequencyPatternLine(
                [&](double freq, bool) { vtick(FrequencyIndex(freq), FVertTickLength + 2); });
        else
            ForEachDecadeLine(FLogXMin, FLogXMax, FNumVertGrid, [&](double v) { vtick(v, FVertTickLength); });
    }
}

void LMyFFTDraw::DrawAxis() {
    RefreshPlotLayer();
    if (!Visible() || FPlotPage.IsEmpty())
        return;
    const int w = GetPlotWidth();
    const int h = GetPlotHeight();
    QPainter p(&FPlotPage.Pixels());
    p.setPen(FAxisColor);
    // The two flags overlap: CenteredBox draws both the frame and the centre lines. LB is handled
    // by itself at the end.
    const bool frame = FAxisStyle == TMyAxisStyle::Box || FAxisStyle == TMyAxisStyle::CenteredBox;
    const bool centred = FAxisStyle == TMyAxisStyle::Centered || FAxisStyle == TMyAxisStyle::CenteredBox;
    if (frame)
        p.drawRect(0, 0, w - 1, h - 1);
    if (centred) {
        // A range without extent has no distinct place for 0, so its centre line is left out.
        if (FYMax != FYMin) {
            const int y = GraphPixel(ScreenY(0));
            p.drawLine(0, y, w - 1, y);
        }
        if (FXMax != FXMin) {
            const int x = GraphPixel(ScreenX(0));
            p.drawLine(x, 0, x, h - 1);
        }
    }
    if (FAxisStyle == TMyAxisStyle::LB) {
        p.drawLine(0, 0, 0, h - 1);
        p.drawLine(0, h - 1, w - 1, h - 1);
    }
}

void LMyFFTDraw::DrawXAxisLabels() {
    if (!FShowXLabel || FXLabelPage.IsEmpty())
        return;
    // Just marks the strip and asks for an update; the text is laid out in RefreshXLabelLayer, so
    // several requests before then cost one drawing.
    FXLabelStale = true;
    UpdatePaintPage(&FXLabelPage);
}

// Returns false when the strip's pixels are still right, true after redrawing them, and also true
// when a pending request finds the labels switched off or the page empty.
bool LMyFFTDraw::RefreshXLabelLayer() {
    if (!FXLabelStale)
        return false;
    FXLabelStale = false;
    // Goes by the width of the widget, not of the strip.
    const int count = width() >= 800 ? 10 : 4;
    if (!FShowXLabel || FXLabelPage.IsEmpty())
        return true;
    LabelKey key{
        FXLabelPage.DestRect, FColor.rgba(), FAxisLabelFont.Color.rgba(), FAxisLabelFont.Font.key(), {}};
    const QFontMetrics fm(FAxisLabelFont.Font);
    for (int k = 0; k < count; ++k) {
        const double g = FrequencyLabelLogs[k];
        const double v = std::pow(10.0, g);
        // Places a frequency by its share of the logarithmic span, counted in curve points: with
        // 4096 points and a top of 20000 Hz, 1000 Hz lies at 4096 * 3 / 4.301, about point 2857.
        const double x = ScreenX(PointCount() * g / std::log10(TopFrequency()));
        const QString text =
            v < 1000 ? FloatToStrF(v, FXLabelFormat, FXLabelPrecision, FXLabelDigits) + QStringLiteral("Hz")
                     : FloatToStrF(v * 0.001, FXLabelFormat, FXLabelPrecision, FXLabelDigits) +
                           QStringLiteral("KHz");
        // Half the text width is taken off to centre the label on its frequency. The finished
        // items are part of the key, so a changed text or place forces a redraw.
        key.Items.push_back({GraphPixel(x - fm.horizontalAdvance(text) / 2.0), 1, text});
    }
    // The labels follow the range and the size, not the curves.
    if (FXLabelDrawn && !FXLabelPage.Released() && key == FXLabelKey)
        return false;
    FXLabelPage.Clear(FColor);
    {
        QPainter p(&FXLabelPage.Pixels());
        p.setFont(FAxisLabelFont.Font);
        p.setPen(FAxisLabelFont.Color);
        for (const LabelItem& item : key.Items)
            TextOut(p, item.X, item.Y, item.Text);
    }
    // Moved after the drawing loop, which still reads the items from key.
    FXLabelKey = std::move(key);
    FXLabelDrawn = true;
    return true;
}

QString LMyFFTDraw::YLabelText(double v) const {
    return FloatToStrF(v, FYLabelFormat, FYLabelPrecision, FYLabelDigits) + QStringLiteral("dB");
}

QString LMyFFTDraw::YLogLabelText(int decade) const {
    return FloatToStrF(std::pow(10.0, decade), FYLabelFormat, FYLabelPrecision, FYLabelDigits) +
           QStringLiteral("dB");
}

void LMyFFTDraw::DrawYAxisLabels() {
    if (!FShowYLabel || FYLabelPage.IsEmpty())
        return;
    FYLabelStale = true;
    UpdatePaintPage(&FYLabelPage);
}

// Works like RefreshXLabelLayer, with the same meaning of the result: lay out the items, compare
// the key, and draw if it differs.
bool LMyFFTDraw::RefreshYLabelLayer() {
    if (!FYLabelStale)
        return false;
    FYLabelStale = false;
    if (!FShowYLabel || FYLabelPage.IsEmpty())
        return true;
    LabelKey key{
        FYLabelPage.DestRect, FColor.rgba(), FAxisLabelFont.Color.rgba(), FAxisLabelFont.Font.key(), {}};
    const QFontMetrics fm(FAxisLabelFont.Font);
    const int w = FYLabelPage.Width();
    const int th = fm.height();
    auto put = [&](const QString& text, int y) {
        // Right-aligns with a gap of 2 pixels: a text 40 wide in a strip of 60 starts at 18.
        key.Items.push_back({w - fm.horizontalAdvance(text) - 2, y, text});
    };
    if (FYAxisFormat == TMyAxisFormat::Linear) {
        put(QStringLiteral("+") + YLabelText(FYMax), 0);
        // Raised by a full text height so that the lowest label stands on the bottom of the range;
        // those between the ends are raised by half and centre on their line.
        put(YLabelText(FYMin), GraphPixel(ScreenY(FYMin) - th));
        const double step = (FYMax - FYMin) / (FNumHorzGrid + 1);
        // Labels every second grid line. With -12..12 and 7 lines the step is 3, and k = 2, 4, 6
        // gives -6, 0 and +6; zero gets no sign.
        for (int k = 2; k <= FNumHorzGrid; k += 2) {
            const double v = FYMin + k * step;
            put((v > 0 ? QStringLiteral("+") : QString()) + YLabelText(v), GraphPixel(ScreenY(v) - th / 2));
        }
    } else if (std::isfinite(FLogYMin) && std::isfinite(FLogYMax)) {
        // Starts above the lower limit and stops before the upper one: logarithms from -1.5 to 2
        // give labels at 0.1, 1 and 10. A limit that is itself a whole decade gets no label.
        for (int d = static_cast<int>(std::floor(FLogYMin)) + 1; d < FLogYMax && d < 400; ++d)
            put(YLogLabelText(d), GraphPixel(ScreenY(std::pow(10.0, d)) - th / 2));
    }
    if (FYLabelDrawn && !FYLabelPage.Released() && key == FYLabelKey)
        return false;
    FYLabelPage.Clear(FColor);
    {
        QPainter p(&FYLabelPage.Pixels());
        p.setFont(FAxisLabelFont.Font);
        p.setPen(FAxisLabelFont.Color);
        for (const LabelItem& item : key.Items)
            TextOut(p, item.X, item.Y, item.Text);
    }
    // As with the X strip, key must not be moved before its items are drawn.
    FYLabelKey = std::move(key);
    FYLabelDrawn = true;
    return true;
}

void LMyFFTDraw::DrawTitles() {
    // Drawn when the layers are next needed, like the labels.
    FTitlesStale = true;
    // Requested even with the title switched off: RefreshTitleLayers clears this page regardless,
    // and an old title has to leave the screen.
    UpdatePaintPage(&FPlotTitlePage);
    if (FShowXTitle && !FXTitlePage.IsEmpty())
        UpdatePaintPage(&FXTitlePage);
    if (FShowYTitle && !FYTitlePage.IsEmpty())
        UpdatePaintPage(&FYTitlePage);
    UpdatePaintPage(&FMarginPage);
}

void LMyFFTDraw::RefreshTitleLayers() {
    if (!FTitlesStale)
        return;
    FTitlesStale = false;
    // Cleared ahead of the test, so switching the title off leaves a blank page.
    FPlotTitlePage.Clear(FColor);
    if (FShowPlotTitle && !FPlotTitlePage.IsEmpty()) {
        QPainter p(&FPlotTitlePage.Pixels());
        p.setFont(FPlotTitleFont.Font);
        p.setPen(FPlotTitleFont.Color);
        const QFontMetrics fm(FPlotTitleFont.Font);
        // Centres on the plot and not on the page: a text 100 wide over a plot 500 wide that
        // starts at 60 begins at 400 / 2 + 60 = 260.
        const int x = (GetPlotWidth() - fm.horizontalAdvance(FPlotTitle)) / 2 + FPlotPage.DestRect.left();
        TextOut(p, x, FPlotTitlePage.Height() - (3 * fm.height()) / 2, FPlotTitle);
    }

    if (FShowXTitle && !FXTitlePage.IsEmpty()) {
        FXTitlePage.Clear(FColor);
        {
            QPainter p(&FXTitlePage.Pixels());
            p.setFont(FAxisTitleFont.Font);
            p.setPen(FAxisTitleFont.Color);
            const QFontMetrics fm(FAxisTitleFont.Font);
            // Centred across its own page, with y set one and a half line heights above the page's
            // bottom edge.
            TextOut(p, (FXTitlePage.Width() - fm.horizontalAdvance(FXTitle)) / 2,
                    FXTitlePage.Height() - (3 * fm.height()) / 2, FXTitle);
        }
    }

    if (FShowYTitle && !FYTitlePage.IsEmpty()) {
        FYTitlePage.Clear(FColor);
        FYTitleWorkPage.Clear(FColor);
        const QFontMetrics fm(FAxisTitleFont.Font);
        if (!FYTitleWorkPage.IsEmpty()) {
            QPainter w(&FYTitleWorkPage.Pixels());
            w.setFont(FAxisTitleFont.Font);
            w.setPen(FAxisTitleFont.Color);
            TextOut(w, 0, 0, FYTitle);
        }
        {
            QPainter p(&FYTitlePage.Pixels());
            p.setFont(FAxisTitleFont.Font);
            p.setPen(FAxisTitleFont.Color);
            TextOut(p, fm.height() / 2, (GetPlotHeight() - fm.horizontalAdvance(FYTitle)) / 2, FYTitle);
        }
    }

    // The margin holds no text, just the background colour.
    FMarginPage.Clear(FColor);
}

void LMyFFTDraw::ClearPlot() {
    // Without this the keys would still match and the refresh methods would keep the blanked
    // layers. The stale flags are not raised here, so new content needs a call such as
    // DrawAllPlots or DrawXAxisLabels.
    FXLabelDrawn = FYLabelDrawn = FGridDrawn = false;
    if (FShowXLabel)
        FXLabelPage.Clear(FColor);
    if (FShowXTitle)
        FXTitlePage.Clear(FColor);
    if (FShowYLabel)
        FYLabelPage.Clear(FColor);
    if (FShowYTitle) {
        FYTitlePage.Clear(FColor);
        FYTitleWorkPage.Clear(FColor);
    }
    if (FShowPlotTitle)
        FPlotTitlePage.Clear(FColor);
    FMarginPage.Clear(FColor);
    FPlotPage.Clear(FColor);
}
