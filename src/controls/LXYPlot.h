#pragma once
// A small XY plot: a square grid over fixed axes and a few traces of points,
// each drawn as a line, a dotted line and/or markers. It only draws what it
// holds; the owner computes the points.
#include <QColor>
#include <QPointF>
#include <QVector>
#include <QWidget>

struct LXYTraceStyle {
    QColor Color = Qt::white;
    double Width = 2;
    bool Dotted = false;
    bool Markers = false;
    double MarkerSize = 5;
    double MarkerPenWidth = 3;
};

class LXYPlot : public QWidget {
    Q_OBJECT
public:
    explicit LXYPlot(QWidget* parent = nullptr);
    // Both axes run from min to min + span.
    void SetAxes(double xMin, double xSpan, double yMin, double ySpan);
    double XMin() const { return FXMin; }
    double YMin() const { return FYMin; }
    double XSpan() const { return FXSpan; }
    double YSpan() const { return FYSpan; }
    // Grid lines every `step` axis units, labelled.
    void SetGridStep(double step) {
        FGridStep = step;
        update();
    }
    void SetAxisTitles(const QString& x, const QString& y);

    int TraceCount() const { return int(FTraces.size()); }
    void SetTraceStyle(int index, const LXYTraceStyle& style);
    // Replaces the trace's points; the trace is created when missing.
    void SetTrace(int index, const QVector<QPointF>& points);
    QVector<QPointF> Trace(int index) const;

    // Widget position of an axis point (inside the plot area).
    QPointF ToWidget(QPointF axisPoint) const;
    QRectF PlotArea() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    struct TraceData {
        LXYTraceStyle Style;
        QVector<QPointF> Points;
    };
    TraceData& At(int index);
    QVector<TraceData> FTraces;
    double FXMin = -40, FXSpan = 60, FYMin = -40, FYSpan = 60;
    double FGridStep = 10;
    QString FXTitle, FYTitle;
};
