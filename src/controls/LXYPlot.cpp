/*
 * Paints a labelled square grid and the stored traces over it. The setters only store values and
 * call update(); paintEvent then maps every axis point through ToWidget, which in turn relies on
 * PlotArea, so grid, lines and markers share one mapping and follow a resize without any cached
 * geometry. Traces are addressed by index and painted in that order, later ones on top.
 */
#include "controls/LXYPlot.h"

#include "platform/Controls.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

LXYPlot::LXYPlot(QWidget* parent) : QWidget(parent) {
    // Qt does not clear the background of an opaque widget, so paintEvent has to fill the whole
    // rect itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LXYPlot::SetAxes(double xMin, double xSpan, double yMin, double ySpan) {
    FXMin = xMin;
    // ToWidget divides by the spans, so a zero, negative or NaN span is replaced by 1.
    FXSpan = xSpan > 0 ? xSpan : 1;
    FYMin = yMin;
    FYSpan = ySpan > 0 ? ySpan : 1;
    update();
}

void LXYPlot::SetAxisTitles(const QString& x, const QString& y) {
    FXTitle = x;
    FYTitle = y;
    update();
}

// Setting index 2 on an empty plot also creates traces 0 and 1, which stay unpainted while they
// have no points. Callers must rule out negative indices, and the reference lasts only until the
// list next grows.
LXYPlot::TraceData& LXYPlot::At(int index) {
    if (index >= FTraces.size())
        FTraces.resize(index + 1);
    return FTraces[index];
}

void LXYPlot::SetTraceStyle(int index, const LXYTraceStyle& style) {
    if (index < 0)
        return;
    At(index).Style = style;
    update();
}

void LXYPlot::SetTrace(int index, const QVector<QPointF>& points) {
    if (index < 0)
        return;
    At(index).Points = points;
    update();
}

QVector<QPointF> LXYPlot::Trace(int index) const {
    return index >= 0 && index < FTraces.size() ? FTraces[index].Points : QVector<QPointF>{};
}

QRectF LXYPlot::PlotArea() const {
    // Room on the left and below for the scale numbers.
    const QRectF r = QRectF(rect()).adjusted(46, 10, -12, -30);
    // Square, so that unity gain runs at 45 degrees.
    const double side = std::max(10.0, std::min(r.width(), r.height()));
    // The square is centred across but kept at the top. A 458 x 340 widget leaves 400 x 300, so
    // the side is 300 and the left edge is 46 + 50 = 96.
    return QRectF(r.left() + (r.width() - side) / 2, r.top(), side, side);
}

QPointF LXYPlot::ToWidget(QPointF a) const {
    const QRectF r = PlotArea();
    // Y is measured up from the bottom because widget coordinates grow downward. Points beyond the
    // axes are not clamped and land outside the area.
    return {r.left() + (a.x() - FXMin) / FXSpan * r.width(),
            r.bottom() - (a.y() - FYMin) / FYSpan * r.height()};
}

void LXYPlot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Theme::Panel);
    const QRectF r = PlotArea();
    p.fillRect(r, Theme::Plot);
    p.setRenderHint(QPainter::Antialiasing);

    QFont f = font();
    f.setPixelSize(10);
    p.setFont(f);
    // The small addend saves the last line when the division falls just short: 0.3 / 0.1 gives
    // 2.9999999999999996 in doubles, which would floor to 2.
    const int steps = FGridStep > 0 ? int(std::floor(FXSpan / FGridStep + 1e-9)) : 0;
    for (int i = 0; i <= steps; ++i) {
        const double v = FXMin + i * FGridStep;
        const QPointF x = ToWidget({v, FYMin});
        const QPointF y = ToWidget({FXMin, FYMin + i * FGridStep});
        p.setPen(QPen(i == 0 || i == steps ? Theme::Border : QColor(0x23, 0x2b, 0x36), 1));
        p.drawLine(QPointF(x.x(), r.top()), QPointF(x.x(), r.bottom()));
        p.drawLine(QPointF(r.left(), y.y()), QPointF(r.right(), y.y()));
        p.setPen(Theme::TextDim);
        p.drawText(QRectF(x.x() - 20, r.bottom() + 3, 40, 12), Qt::AlignHCenter | Qt::AlignTop,
                   QString::number(v));
        p.drawText(QRectF(r.left() - 34, y.y() - 6, 30, 12), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(FYMin + i * FGridStep));
    }
    if (!FXTitle.isEmpty())
        p.drawText(QRectF(r.left(), r.bottom() + 14, r.width(), 14), Qt::AlignCenter, FXTitle);
    if (!FYTitle.isEmpty()) {
        p.save();
        // After the turn, the painter's x axis runs up the widget, so the title's rectangle is as
        // wide as the plot is high.
        p.translate(r.left() - 32, r.center().y());
        p.rotate(-90);
        p.drawText(QRectF(-r.height() / 2, -14, r.height(), 14), Qt::AlignCenter, FYTitle);
        p.restore();
    }

    // Set only after the scale numbers and titles, which lie outside this clip. The 4 pixel margin
    // keeps lines and markers on the border from being cut in half.
    p.setClipRect(r.adjusted(-4, -4, 4, 4));
    for (const TraceData& t : FTraces) {
        if (t.Points.isEmpty())
            continue;
        QPen pen(t.Style.Color, t.Style.Width);
        pen.setCapStyle(Qt::RoundCap);
        if (t.Style.Dotted)
            pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        QPainterPath path(ToWidget(t.Points.front()));
        for (int i = 1; i < t.Points.size(); ++i)
            path.lineTo(ToWidget(t.Points[i]));
        // A single point has no line to draw, so it shows only when the trace has markers.
        if (t.Points.size() > 1)
            p.drawPath(path);
        if (t.Style.Markers) {
            // A fresh pen keeps the marker outlines solid even when the trace line is dotted.
            p.setPen(QPen(t.Style.Color, t.Style.MarkerPenWidth));
            p.setBrush(Qt::NoBrush);
            const double m = t.Style.MarkerSize;
            for (const QPointF& pt : t.Points)
                p.drawRect(QRectF(ToWidget(pt) - QPointF(m / 2, m / 2), QSizeF(m, m)));
        }
    }
}
