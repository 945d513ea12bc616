// Grid, ticks, axes, curves, labels and titles of LMyFFTDraw.
#include "controls/LMyFFTDraw.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <cmath>

namespace {

// Stored logarithms of the labelled frequencies, in drawing order; a
// narrow graph shows the first four.
constexpr double FrequencyLabelLogs[10] = {1.301029996, 2.0,         3.0,         4.0,         4.301029996,
                                           1.698970004, 2.301029996, 2.698970004, 3.301029996, 3.698970004};

// Top-left text placement, as the layers' canvas places text.
void TextOut(QPainter& p, int x, int y, const QString& text) {
    p.drawText(x, y + p.fontMetrics().ascent(), text);
}

} // namespace

void LMyFFTDraw::DrawAllPlots() {
    CheckLayout();
    if (!Visible() || FPlotPage.IsEmpty())
        return;
    // What was drawn once is gone with the layer's old content.
    FParamOnce = FFillOnce = false;
    FBlockOnce.fill(false);
    // The pixels follow when the layer is next needed: a batch of curves
    // costs one drawing, and a graph nobody looks at none.
    FPlotStale = true;
}

void LMyFFTDraw::RefreshPlotLayer() {
    if (!FPlotStale)
        return;
    FPlotStale = false;
    if (FPlotPage.IsEmpty())
        return;
    FPlotPage.Clear(FColor);
    DrawGrid();
    DrawTicks();
    DrawAxis();
    for (const TPlotListMember* m = FPlotList->First(); m; m = m->Next.get())
        DrawOnePlot(m);
}

void LMyFFTDraw::DrawOnePlot(const TPlotListMember* m) {
    RefreshPlotLayer();
    if (!Visible() || !m || m->Count <= 0 || FPlotPage.IsEmpty())
        return;
    const int style = m->Style;
    if (style < 0 || style > static_cast<int>(TMyPlotStyle::LineHollowSquares))
        return;
    const bool line = style == 0 || style == 3 || style == 4;
    const bool squares = style != 0;
    const int w = GetPlotWidth();
    const int h = GetPlotHeight();

    QPainter p(&FPlotPage.Bitmap);
    p.setRenderHint(QPainter::Antialiasing, line && !squares);
    QPen pen(m->Color, 2);
    // Round joins would cost an arc at each of the 4096 points; at two pixels
    // bevels look the same.
    pen.setJoinStyle(Qt::BevelJoin);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.setBrush((style == 1 || style == 3) ? m->Color : FColor);

    QPolygon run;
    run.reserve(m->Count + 1);
    auto flush = [&] {
        if (line && run.size() > 1)
            p.drawPolyline(run);
        run.clear();
    };
    // Points far outside the layer only move the pen; a value that is not a
    // number breaks the line altogether.
    bool havePen = false;
    QPoint pen0;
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
        if (pt.x() < -2 * w || pt.x() >= 3 * w || pt.y() < -2 * h || pt.y() >= 3 * h) {
            flush();
            pen0 = pt;
            havePen = true;
            continue;
        }
        if (run.isEmpty() && havePen && line)
            run.append(pen0);
        if (run.isEmpty() || run.last() != pt)
            run.append(pt);
        if (squares) {
            const int ps = FPointSize;
            p.drawRect(QRect(pt.x() - ps, pt.y() - ps, 2 * ps, 2 * ps));
        }
        pen0 = pt;
        havePen = true;
    }
    flush();
}

void LMyFFTDraw::DrawGrid() {
    RefreshPlotLayer();
    if (FPlotPage.IsEmpty())
        return;
    const int w = GetPlotWidth();
    const int h = GetPlotHeight();
    QPainter p(&FPlotPage.Bitmap);
    p.setPen(FGridColor);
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
        if (FYAxisFormat == TMyAxisFormat::Linear) {
            const double step = (FYMax - FYMin) / (FNumHorzGrid + 1);
            for (int k = 1; k <= FNumHorzGrid; ++k)
                hline(FYMin + k * step);
        } else if (std::isfinite(FLogYMin) && std::isfinite(FLogYMax)) {
            for (int d = static_cast<int>(std::floor(FLogYMin)); d < FLogYMax && d < 400; ++d) {
                const double lo = std::pow(10.0, d);
                const double hi = std::pow(10.0, d + 1);
                hline(lo);
                for (int k = 1; k <= FNumHorzGrid; ++k)
                    hline(lo + k * (hi - lo) / (FNumHorzGrid + 1));
            }
        }
    }
    if (FShowVertGrid) {
        if (FXAxisFormat == TMyAxisFormat::Linear) {
            // The 1..9 pattern of every decade from 10 Hz; decade lines in the
            // axis colour (the next decade's first line repaints the last).
            for (int a = 1; a <= 14; ++a) {
                for (int i = 1; i <= 10; ++i) {
                    p.setPen(i == 1 ? FAxisColor : FGridColor);
                    vline(FrequencyIndex(std::pow(10.0, a) * i));
                }
            }
        } else if (std::isfinite(FLogXMin) && std::isfinite(FLogXMax)) {
            for (int d = static_cast<int>(std::floor(FLogXMin)); d < FLogXMax && d < 400; ++d) {
                const double lo = std::pow(10.0, d);
                const double hi = std::pow(10.0, d + 1);
                vline(lo);
                for (int k = 1; k <= FNumVertGrid; ++k)
                    vline(lo + k * (hi - lo) / (FNumVertGrid + 1));
            }
        }
    }
}

void LMyFFTDraw::DrawTicks() {
    RefreshPlotLayer();
    if (FPlotPage.IsEmpty())
        return;
    const int h = GetPlotHeight();
    QPainter p(&FPlotPage.Bitmap);
    p.setPen(FAxisColor);
    auto htick = [&](double v) {
        const int y = GraphPixel(ScreenY(v));
        if (FHorzTickLength > 0)
            p.drawLine(0, y, FHorzTickLength - 1, y);
    };
    auto vtick = [&](double v, int length) {
        const int x = GraphPixel(ScreenX(v));
        if (x >= 0 && x < GetPlotWidth() && length > 0)
            p.drawLine(x, h - 1, x, h - length);
    };
    if (FShowHorzTicks) {
        if (FYAxisFormat == TMyAxisFormat::Linear) {
            const double step = (FYMax - FYMin) / (FNumHorzGrid + 1);
            for (int k = 1; k <= FNumHorzGrid; ++k)
                htick(FYMin + k * step);
        } else if (std::isfinite(FLogYMin) && std::isfinite(FLogYMax)) {
            for (int d = static_cast<int>(std::floor(FLogYMin)); d < FLogYMax && d < 400; ++d) {
                const double lo = std::pow(10.0, d);
                htick(lo);
                for (int k = 1; k <= FNumHorzGrid; ++k)
                    htick(lo + k * (std::pow(10.0, d + 1) - lo) / (FNumHorzGrid + 1));
            }
        }
    }
    if (FShowVertTicks) {
        if (FXAxisFormat == TMyAxisFormat::Linear) {
            for (int a = 1; a <= 14; ++a)
                for (int i = 1; i <= 10; ++i)
                    vtick(FrequencyIndex(std::pow(10.0, a) * i), FVertTickLength + 2);
        } else if (std::isfinite(FLogXMin) && std::isfinite(FLogXMax)) {
            for (int d = static_cast<int>(std::floor(FLogXMin)); d < FLogXMax && d < 400; ++d) {
                const double lo = std::pow(10.0, d);
                vtick(lo, FVertTickLength);
                for (int k = 1; k <= FNumVertGrid; ++k)
                    vtick(lo + k * (std::pow(10.0, d + 1) - lo) / (FNumVertGrid + 1), FVertTickLength);
            }
        }
    }
}

void LMyFFTDraw::DrawAxis() {
    RefreshPlotLayer();
    if (!Visible() || FPlotPage.IsEmpty())
        return;
    const int w = GetPlotWidth();
    const int h = GetPlotHeight();
    QPainter p(&FPlotPage.Bitmap);
    p.setPen(FAxisColor);
    const bool frame = FAxisStyle == TMyAxisStyle::Box || FAxisStyle == TMyAxisStyle::CenteredBox;
    const bool centred = FAxisStyle == TMyAxisStyle::Centered || FAxisStyle == TMyAxisStyle::CenteredBox;
    if (frame)
        p.drawRect(0, 0, w - 1, h - 1);
    if (centred) {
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
    FXLabelStale = true;
    UpdatePaintPage(&FXLabelPage);
}

void LMyFFTDraw::RefreshXLabelLayer() {
    if (!FXLabelStale)
        return;
    FXLabelStale = false;
    const int count = width() >= 800 ? 10 : 4;
    if (!FShowXLabel || FXLabelPage.IsEmpty())
        return;
    FXLabelPage.Clear(FColor);
    {
        QPainter p(&FXLabelPage.Bitmap);
        p.setFont(FAxisLabelFont.Font);
        p.setPen(FAxisLabelFont.Color);
        const QFontMetrics fm(FAxisLabelFont.Font);
        for (int k = 0; k < count; ++k) {
            const double g = FrequencyLabelLogs[k];
            const double v = std::pow(10.0, g);
            const double x = ScreenX(PointCount() * g / std::log10(TopFrequency()));
            const QString text =
                v < 1000
                    ? FloatToStrF(v, FXLabelFormat, FXLabelPrecision, FXLabelDigits) + QStringLiteral("Hz")
                    : FloatToStrF(v * 0.001, FXLabelFormat, FXLabelPrecision, FXLabelDigits) +
                          QStringLiteral("KHz");
            TextOut(p, GraphPixel(x - fm.horizontalAdvance(text) / 2.0), 1, text);
        }
    }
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

void LMyFFTDraw::RefreshYLabelLayer() {
    if (!FYLabelStale)
        return;
    FYLabelStale = false;
    if (!FShowYLabel || FYLabelPage.IsEmpty())
        return;
    FYLabelPage.Clear(FColor);
    {
        QPainter p(&FYLabelPage.Bitmap);
        p.setFont(FAxisLabelFont.Font);
        p.setPen(FAxisLabelFont.Color);
        const QFontMetrics fm(FAxisLabelFont.Font);
        const int w = FYLabelPage.Width();
        const int th = fm.height();
        auto put = [&](const QString& text, int y) {
            TextOut(p, w - fm.horizontalAdvance(text) - 2, y, text);
        };
        if (FYAxisFormat == TMyAxisFormat::Linear) {
            put(QStringLiteral("+") + YLabelText(FYMax), 0);
            put(YLabelText(FYMin), GraphPixel(ScreenY(FYMin) - th));
            const double step = (FYMax - FYMin) / (FNumHorzGrid + 1);
            for (int k = 2; k <= FNumHorzGrid; k += 2) {
                const double v = FYMin + k * step;
                put((v > 0 ? QStringLiteral("+") : QString()) + YLabelText(v),
                    GraphPixel(ScreenY(v) - th / 2));
            }
        } else if (std::isfinite(FLogYMin) && std::isfinite(FLogYMax)) {
            for (int d = static_cast<int>(std::floor(FLogYMin)) + 1; d < FLogYMax && d < 400; ++d)
                put(YLogLabelText(d), GraphPixel(ScreenY(std::pow(10.0, d)) - th / 2));
        }
    }
}

void LMyFFTDraw::DrawTitles() {
    FPlotTitlePage.Clear(FColor);
    if (FShowPlotTitle && !FPlotTitlePage.IsEmpty()) {
        QPainter p(&FPlotTitlePage.Bitmap);
        p.setFont(FPlotTitleFont.Font);
        p.setPen(FPlotTitleFont.Color);
        const QFontMetrics fm(FPlotTitleFont.Font);
        const int x = (GetPlotWidth() - fm.horizontalAdvance(FPlotTitle)) / 2 + FPlotPage.DestRect.left();
        TextOut(p, x, FPlotTitlePage.Height() - (3 * fm.height()) / 2, FPlotTitle);
    }
    UpdatePaintPage(&FPlotTitlePage);

    if (FShowXTitle && !FXTitlePage.IsEmpty()) {
        FXTitlePage.Clear(FColor);
        {
            QPainter p(&FXTitlePage.Bitmap);
            p.setFont(FAxisTitleFont.Font);
            p.setPen(FAxisTitleFont.Color);
            const QFontMetrics fm(FAxisTitleFont.Font);
            TextOut(p, (FXTitlePage.Width() - fm.horizontalAdvance(FXTitle)) / 2,
                    FXTitlePage.Height() - (3 * fm.height()) / 2, FXTitle);
        }
        UpdatePaintPage(&FXTitlePage);
    }

    if (FShowYTitle && !FYTitlePage.IsEmpty()) {
        FYTitlePage.Clear(FColor);
        FYTitleWorkPage.Clear(FColor);
        const QFontMetrics fm(FAxisTitleFont.Font);
        if (!FYTitleWorkPage.IsEmpty()) {
            QPainter w(&FYTitleWorkPage.Bitmap);
            w.setFont(FAxisTitleFont.Font);
            w.setPen(FAxisTitleFont.Color);
            TextOut(w, 0, 0, FYTitle);
        }
        {
            QPainter p(&FYTitlePage.Bitmap);
            p.setFont(FAxisTitleFont.Font);
            p.setPen(FAxisTitleFont.Color);
            TextOut(p, fm.height() / 2, (GetPlotHeight() - fm.horizontalAdvance(FYTitle)) / 2, FYTitle);
        }
        UpdatePaintPage(&FYTitlePage);
    }

    FMarginPage.Clear(FColor);
    UpdatePaintPage(&FMarginPage);
}

void LMyFFTDraw::ClearPlot() {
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
