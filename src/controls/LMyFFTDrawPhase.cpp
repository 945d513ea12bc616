/*
 * Gives the phase graph its own Y label scaling and unit text, its choice of drawn markers and its
 * table of parameter labels, leaving the rest to LMyFFTDraw. The overrides are const and only
 * return text, flags or offsets. The setters store a value first and draw afterwards, and only
 * when FAutoRedraw is set.
 */
#include "controls/LMyFFTDrawPhase.h"

#include <cmath>

LMyFFTDrawPhase::LMyFFTDrawPhase(QWidget* parent) : LMyFFTDraw(parent) {}

// A null source gives a graph with no parent and the default label settings.
LMyFFTDrawPhase::LMyFFTDrawPhase(const LMyFFTDrawPhase* source)
    : LMyFFTDraw(static_cast<QWidget*>(source ? source->parentWidget() : nullptr)) {
    if (source)
        AssignPlot(source);
}

void LMyFFTDrawPhase::AssignPlot(const LMyFFTDrawPhase* other) {
    if (!other || other == this)
        return;
    // The label fields are copied before the base call, so anything that call draws already uses
    // the new labels.
    FYLabelScale = other->FYLabelScale;
    FYLabel = other->FYLabel;
    LMyFFTDraw::AssignPlot(other);
}

void LMyFFTDrawPhase::AssignPlotProperties(const LMyFFTDrawPhase* other) {
    if (!other || other == this)
        return;
    FYLabelScale = other->FYLabelScale;
    FYLabel = other->FYLabel;
    LMyFFTDraw::AssignPlotProperties(other);
}

void LMyFFTDrawPhase::SetYLabelScale(double v) {
    FYLabelScale = v;
    if (FAutoRedraw)
        DrawPlotsAndLabels();
}

void LMyFFTDrawPhase::SetYLabel(const QString& v) {
    FYLabel = v;
    ResizePaintPage();
    if (FAutoRedraw)
        DrawPlotsAndLabels();
}

QString LMyFFTDrawPhase::YLabelText(double v) const {
    return FloatToStrF(v * FYLabelScale, FYLabelFormat, FYLabelPrecision, FYLabelDigits) + FYLabel;
}

// With FYLabelScale 0.5, decade 2 is labelled 10^(2 * 0.5) = 10, not 100 * 0.5 = 50.
QString LMyFFTDrawPhase::YLogLabelText(int decade) const {
    // The exponent is scaled here, not the value.
    return FloatToStrF(std::pow(10.0, decade * FYLabelScale), FYLabelFormat, FYLabelPrecision,
                       FYLabelDigits) +
           FYLabel;
}

bool LMyFFTDrawPhase::BlockKindDrawn(int kind) const {
    return kind >= SquareNumber && kind <= SquareHPF;
}

int LMyFFTDrawPhase::BlockLabelType(double blockType) const {
    if (blockType == 7)
        return 5;
    if (blockType == 17)
        return 6;
    return LMyFFTDraw::BlockLabelType(blockType);
}

// Above and Below hold offsets in rows 13 apart, one entry per label shown. Two labels take the
// first two rows of each side, while a lone frequency takes the last row above (-43) but the first
// below (20).
LMyFFTDraw::ParamLayout LMyFFTDrawPhase::ParamLabels(int type, bool onRepaint) const {
    ParamLayout l;
    enum { All, QFreq, FreqOnly, Nothing } set;
    if (type <= 2)
        set = All;
    else if (type == 3 || type == 4 || type == 6)
        set = QFreq;
    else if (type == 5 || type == 10 || type == 11)
        set = FreqOnly;
    else
        set = onRepaint ? QFreq : Nothing; // 7, 8, 9, 12 and above
    switch (set) {
    case All:
        l.Q = l.Freq = l.Gain = true;
        l.Above[0] = -69, l.Above[1] = -56, l.Above[2] = -43;
        l.Below[0] = 20, l.Below[1] = 33, l.Below[2] = 46;
        break;
    case QFreq:
        l.Q = l.Freq = true;
        l.Above[0] = -69, l.Above[1] = -56;
        l.Below[0] = 20, l.Below[1] = 33;
        break;
    case FreqOnly:
        l.Freq = true;
        l.Above[0] = -43;
        l.Below[0] = 20;
        break;
    case Nothing:
        break;
    }
    return l;
}
