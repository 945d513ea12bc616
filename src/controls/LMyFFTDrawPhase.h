#pragma once

#include "controls/LMyFFTDraw.h"

// The phase twin of the graph: Y labels carry a multiplier and a unit text of
// their own, only the square and numbered markers are drawn, and the
// parameter labels follow their own table of label types.
class LMyFFTDrawPhase : public LMyFFTDraw {
    Q_OBJECT
public:
    explicit LMyFFTDrawPhase(QWidget* parent = nullptr);
    explicit LMyFFTDrawPhase(const LMyFFTDrawPhase* source);

    // Settings and curves pass only between phase graphs.
    void AssignPlot(const LMyFFTDrawPhase* other);
    void AssignPlotData(const LMyFFTDrawPhase* other) { LMyFFTDraw::AssignPlotData(other); }
    void AppendPlotData(const LMyFFTDrawPhase* other) { LMyFFTDraw::AppendPlotData(other); }
    void AssignPlotProperties(const LMyFFTDrawPhase* other);

    double YLabelScale() const { return FYLabelScale; }
    virtual void SetYLabelScale(double v);
    QString YLabel() const { return FYLabel; }
    virtual void SetYLabel(const QString& v);

protected:
    ParamLayout ParamLabels(int type, bool onRepaint) const override;
    bool BlockKindDrawn(int kind) const override;
    int BlockLabelType(double blockType) const override;
    QString YLabelText(double v) const override;
    QString YLogLabelText(int decade) const override;

private:
    using LMyFFTDraw::AssignPlotProperties;
    double FYLabelScale = 1.0;
    QString FYLabel = QStringLiteral("dB");
};
