// The EQ overlay of LMyFFTDraw: band markers, the selected band's labels and
// fill, the overlay text and the vertical line. All of it is kept as state
// and painted from that state whenever the plot layer reaches the screen.
#include "controls/LMyFFTDraw.h"

#include "controls/GraphText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using GraphText::TextOut;

namespace {

// The fill was meant as grey 128 at alpha 30, laid on three times each time
// the graph reached the screen (both label layers, then the plot layer). It is
// painted once now, so it takes the opacity of those three coats:
// 1 - (1 - 30/255)^3, about 80 of 255.
constexpr int FillCoatAlpha = 30;
constexpr int FillCoats = 3;
// Multiplies in a loop so that the value can be computed at compile time. Adding 0.5 turns the
// cast's truncation into rounding: 79.83 becomes 80, not 79.
constexpr int FillAlpha() {
    double clear = 1.0;
    for (int i = 0; i < FillCoats; ++i)
        clear *= 1.0 - FillCoatAlpha / 255.0;
    return static_cast<int>((1.0 - clear) * 255.0 + 0.5);
}
const QColor FillColor(128, 128, 128, FillAlpha());

// An empty family falls back to a fixed one, and the size is held at 1 or more because Qt rejects
// point sizes of zero or below. The serif hint guides the substitute font when a Times family is
// not installed.
QFont SizedFont(const QString& family, int points) {
    QFont f(family.isEmpty() ? QStringLiteral("DejaVu Sans") : family);
    if (family.contains(QLatin1String("Times"), Qt::CaseInsensitive))
        f.setStyleHint(QFont::Serif);
    f.setPointSize(std::max(1, points));
    return f;
}

// The unit is chosen before rounding: 1000 gives "1.00KHz", while 999.96 still gives "1000.0Hz".
QString FreqText(float freq) {
    if (freq >= 1000)
        return QString::asprintf("%4.2fKHz", freq * 0.001);
    return QString::asprintf("%4.1fHz", static_cast<double>(freq));
}

// Guards the per-band arrays, which are indexed directly by the slot number.
bool ValidSlot(int index) {
    return index >= 0 && index < LMyFFTDraw::BlockCount;
}

} // namespace

// ---------------------------------------------------------------- operations

void LMyFFTDraw::DrawBlock(double gain, double x, const QColor& color, int index, bool hidden, int kind) {
    if (!ValidSlot(index))
        return;
    CheckLayout();
    // The axis values are what BlockPaint draws from. The pixel position set below is kept for
    // GetBlockPos.
    FBlockX[index] = x;
    FBlockGain[index] = gain;
    FBlockColor[index] = color;
    SetBlockPosition(ScreenX(x), ScreenY(gain), index);
    FBlockKind[index] = kind;
    FBlockHidden[index] = hidden;
    // A hidden marker still shows until the plot layer is next redrawn.
    FBlockOnce[index] = hidden;
}

// Stores the values that BlockPaint prints beside numbered circles; no repaint is requested here.
// The index comes back whether or not it was valid, so the result does not tell if anything was
// stored. The type counts from 1, and BlockLabelType takes that 1 off again.
int LMyFFTDraw::SetBlockParameter(int index, double freq, double gain, double q, int type) {
    if (!ValidSlot(index))
        return index;
    FBlockFreq[index] = freq;
    FBlockParamGain[index] = gain;
    FBlockQ[index] = q;
    FBlockType[index] = type;
    return index;
}

// An invalid slot yields (0, 0), which a caller cannot tell from a marker at the top left corner.
QPoint LMyFFTDraw::GetBlockPos(int index) const {
    return ValidSlot(index) ? FBlockPos[index] : QPoint();
}

void LMyFFTDraw::SetBlockPosition(double sx, double sy, int index) {
    if (!ValidSlot(index))
        return;
    FBlockScreenX[index] = sx;
    FBlockScreenY[index] = sy;
    FBlockPos[index] = QPoint(GraphPixel(sx), GraphPixel(sy));
}

// Besides filling the label text, gain and x mark the selected band: BlockPaint compares them with
// its own values. The type and the sign of the gain also decide how PaintFill closes its area.
// FParamOnce holds until DrawAllPlots lowers it.
void LMyFFTDraw::DrawParam(int type, double gain, double x, float freq, double q, const QColor& color) {
    FParamGain = gain;
    FParamX = x;
    FParamFreq = freq;
    FParamQ = q;
    FParamColor = color;
    FParamType = type;
    FParamOnce = true;
}

void LMyFFTDraw::DrawCurveFill(int /*type*/, const double* curve, int count) {
    // A negative count becomes 0 and a long curve is cut at CurveCapacity, the limit set for
    // FCurve. A null curve then counts as empty, so the copy below does not touch it.
    count = std::clamp(count, 0, CurveCapacity);
    if (!curve)
        count = 0;
    // Copied because painting happens later, when the caller's buffer may be gone.
    std::copy(curve, curve + count, FCurve.begin());
    FCurveCount = count;
    FFillOnce = true;
}

void LMyFFTDraw::DrawTextA(int x, int y, int size, const QColor& color, const QString& fontName,
                           const QString& text) {
    FText = text;
    FTextX = x;
    FTextY = y;
    FTextSize = size;
    FTextColor = color;
    FTextFont = fontName;
    // The font is built once here instead of at each paint. Passing an empty text takes the
    // overlay text away, since TextPaint then returns at once.
    FTextQFont = SizedFont(fontName, size);
}

void LMyFFTDraw::DrawLine(double x, const QColor& color, bool marker) {
    // Kept as an axis value and converted in LinePaint, so the line follows later range changes.
    FLineX = x;
    FLineColor = color;
    FLineMarker = marker;
    FLineShown = true;
}

void LMyFFTDraw::SetLineSize(int size) {
    if (size != FLineSize)
        FLineSize = size;
}

// ---------------------------------------------------------------- painting

void LMyFFTDraw::PaintOverlay(QPainter& p) {
    // Later items cover earlier ones. The fill belongs to the last call, so its translucent grey
    // tints the markers, the line and the text beneath it.
    BlockPaint(p);
    if (FLineShown)
        LinePaint(p);
    TextPaint(p);
    CuveDisplayPaint(p);
}

bool LMyFFTDraw::BlockKindDrawn(int kind) const {
    // Relies on the order of the enumerators: a kind added outside this span is not painted.
    return kind >= SquareNumber && kind <= CircleH;
}

int LMyFFTDraw::BlockLabelType(double blockType) const {
    // Turns the stored type, counted from 1, into the one ParamLabels expects: 1 becomes 0, 4
    // becomes 3. The clamp comes before the cast because converting a double outside the range of
    // int is undefined. NaN and infinity give -1.
    return std::isfinite(blockType) ? static_cast<int>(std::clamp(blockType - 1, -1e6, 1e6)) : -1;
}

void LMyFFTDraw::PaintMarker(QPainter& p, double sx, double sy, int kind, int index, const QColor& color,
                             int penWidth) {
    if (!BlockKindDrawn(kind))
        return;
    // The edges are rounded one by one, then the box is made a pixel smaller: at sx = 100 they are
    // 97 and 103 and the box is 5 wide, to which the pen adds its own width.
    const int l = GraphPixel(sx - 3), t = GraphPixel(sy - 3), r = GraphPixel(sx + 3), b = GraphPixel(sy + 3);
    const QRectF box(l, t, r - l - 1, b - t - 1);
    const bool circle = kind == CircleNumber || kind == CircleL || kind == CircleM || kind == CircleH;
    // A wide pen's default bevelled corners round a small square off: squares get sharp corners.
    p.setRenderHint(QPainter::Antialiasing, circle);
    p.setPen(QPen(color, penWidth, Qt::SolidLine, Qt::SquareCap, circle ? Qt::RoundJoin : Qt::MiterJoin));
    p.setBrush(QBrush(color.darker(200), Qt::CrossPattern));
    if (circle)
        p.drawEllipse(box);
    else
        p.drawRect(box);

    QString text;
    // Label offsets from the marker's centre in pixels; a negative dy goes up.
    int dx = -3, dy = -23, size = 11;
    switch (kind) {
    case SquareNumber:
    case CircleNumber:
        // Slots count from 0, the printed numbers from 1.
        text = QString::number(index + 1);
        break;
    case SquareLPF:
    case SquareHPF:
        text = kind == SquareLPF ? QStringLiteral("LPF") : QStringLiteral("HPF");
        dx = -8;
        dy = -20;
        size = 8;
        break;
    case CircleL:
        text = QStringLiteral("L");
        break;
    case CircleM:
        text = QStringLiteral("M");
        break;
    default:
        text = QStringLiteral("H");
        break;
    }
    // The size serves to pick one of two ready-made fonts; no font is built here.
    p.setFont(size == 8 ? FMarkerCutFont : FMarkerFont);
    p.setPen(Qt::white);
    TextOut(p, GraphPixel(sx + dx), GraphPixel(sy + dy), text);
    // Otherwise the cross pattern would carry over to shapes drawn next with this painter.
    p.setBrush(Qt::NoBrush);
}

void LMyFFTDraw::BlockPaint(QPainter& p) {
    for (int j = 0; j < BlockCount; ++j) {
        // A hidden marker passes while its FBlockOnce flag is up; DrawAllPlots lowers those flags.
        if (FBlockHidden[j] && !FBlockOnce[j])
            continue;
        // From the stored axis values, so the markers follow range changes.
        const double sx = ScreenX(FBlockX[j]);
        const double sy = ScreenY(FBlockGain[j]);
        PaintMarker(p, sx, sy, FBlockKind[j], j, FBlockColor[j], 5);
        // An exact comparison of doubles: it holds when DrawBlock and DrawParam were given the
        // same values. The selected band is left out here because CuveDisplayPaint writes its
        // labels.
        const bool selected = FBlockX[j] == FParamX && FBlockGain[j] == FParamGain;
        if (FBlockKind[j] == CircleNumber && FParameterDisplay && !selected)
            ShowParam(p, BlockLabelType(FBlockType[j]), FBlockParamGain[j], FBlockX[j],
                      static_cast<float>(FBlockFreq[j]), FBlockQ[j], Qt::white, false);
    }
}

// Chooses which labels a band type shows and their offsets from the point, 13 pixels apart. The
// offsets are packed in the order Q, frequency, gain without gaps, so entry 0 belongs to the first
// label shown, which is the frequency when Q is absent.
LMyFFTDraw::ParamLayout LMyFFTDraw::ParamLabels(int type, bool onRepaint) const {
    ParamLayout l;
    if (type == 0) {
        l.Q = l.Freq = l.Gain = true;
        l.Above[0] = -69, l.Above[1] = -56, l.Above[2] = -43;
        l.Below[0] = 20, l.Below[1] = 33, l.Below[2] = 46;
    } else if (type <= 2) {
        // Negative types come here too, so the -1 from BlockLabelType shows frequency and gain.
        l.Freq = l.Gain = true;
        // The selected band's shelf labels sit 10 pixels higher on repaint.
        l.Above[0] = onRepaint ? -56 : -46, l.Above[1] = onRepaint ? -43 : -33;
        l.Below[0] = 20, l.Below[1] = 33;
    } else {
        l.Freq = true;
        l.Above[0] = -43;
        l.Below[0] = 20;
    }
    return l;
}

void LMyFFTDraw::ShowParam(QPainter& p, int type, double gain, double x, float freq, double q,
                           const QColor& color, bool onRepaint) {
    const ParamLayout l = ParamLabels(type, onRepaint);
    const double px = ScreenX(x);
    const double py = ScreenY(gain);
    p.setPen(color);
    p.setFont(FParamFont);
    const int tx = GraphPixel(px - 20);
    // Labels go above the point for a gain of zero or less, below it otherwise. For type 0 at +3
    // dB, Q, frequency and gain sit 20, 33 and 46 pixels below.
    const int* offsets = gain <= 0 ? l.Above : l.Below;
    // Advances just for labels that are shown, which matches the packed offsets. The order of the
    // three tests must stay that of ParamLabels.
    int n = 0;
    if (l.Q)
        TextOut(p, tx, GraphPixel(py + offsets[n++]), QString::asprintf("Q:%4.2f", q));
    if (l.Freq)
        TextOut(p, tx, GraphPixel(py + offsets[n++]), FreqText(freq));
    if (l.Gain)
        TextOut(p, tx, GraphPixel(py + offsets[n++]), QString::asprintf("%4.1fdB", gain));
}

void LMyFFTDraw::PaintFill(QPainter& p, const double* curve, int count, bool outlineClosing) {
    const double w = GetPlotWidth();
    const double h = GetPlotHeight();
    if (count <= 0 || w <= 0 || h <= 0)
        return;
    // The points of one pixel column add nothing to the area but their
    // extremes: the outline keeps a few points a column.
    QPolygon points;
    // ColumnPoints puts out up to four points a column: first, top, bottom and last.
    points.reserve(std::min(count, 4 * static_cast<int>(w) + 8));
    ColumnPoints columns(points);
    for (int i = 0; i < count; ++i) {
        // Such values are left out and the outline runs straight across the gap, whereas
        // PaintCurve breaks its line there.
        if (!std::isfinite(curve[i]))
            continue;
        // The sample's index is its x value on the axis: with a range of 0 to 1000 over 500
        // pixels, sample 200 lands at pixel 100. FYMax maps to 0 and FYMin to h.
        columns.Add(QPoint(GraphPixel(w * (i - FXMin) / (FXMax - FXMin)),
                           GraphPixel(h - h * (curve[i] - FYMin) / (FYMax - FYMin))));
    }
    // The last column is still held back until now; without this call the right end of the outline
    // would be lost.
    columns.Close();
    if (points.isEmpty())
        return;
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.moveTo(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);

    p.setRenderHint(QPainter::Antialiasing, true);
    const QPen pen(FillColor, 1.0);
    // Stroked before the closing lines are added, so just the curve itself is outlined. With
    // outlineClosing set, the stroke waits until the path has them.
    if (!outlineClosing)
        p.strokePath(path, pen);

    // Far left and far right of any EQ graph's range, in points.
    const QPointF l0(static_cast<float>(ScreenX(10.0)), static_cast<float>(ScreenY(0.0)));
    const QPointF r0(static_cast<float>(ScreenX(20000.0)), static_cast<float>(ScreenY(0.0)));
    // The top of the range for a boost or zero gain, the bottom for a cut. Types 1 and 2 use it
    // for their outer corner.
    const float yEdge = static_cast<float>(ScreenY(FParamGain >= 0 ? FYMax : FYMin));
    const float yBottom = static_cast<float>(ScreenY(FYMin));
    // The path stands at the curve's right end here. Type 0 closes along the 0 dB line, type 1
    // adds a corner at the left, type 2 one at the right, and types from 3 up close along the
    // bottom. A negative type adds no lines; fillPath then joins the last point to the first.
    if (FParamType == 0) {
        path.lineTo(l0);
        path.lineTo(r0);
    } else if (FParamType == 1) {
        path.lineTo(r0);
        path.lineTo(l0);
        path.lineTo(QPointF(l0.x(), yEdge));
    } else if (FParamType == 2) {
        path.lineTo(QPointF(r0.x(), yEdge));
        path.lineTo(r0);
        path.lineTo(l0);
    } else if (FParamType >= 3) {
        path.lineTo(r0);
        path.lineTo(QPointF(r0.x(), yBottom));
        path.lineTo(QPointF(l0.x(), yBottom));
    }
    if (outlineClosing)
        p.strokePath(path, pen);
    p.fillPath(path, FillColor);
}

void LMyFFTDraw::CuveDisplayPaint(QPainter& p) {
    // The standing display wins over the one-time request, so the labels are not written twice.
    // The last argument matters for types up to 2 other than 0, whose upper labels move by 10
    // pixels.
    if (FCurveDisplay)
        ShowParam(p, FParamType, FParamGain, FParamX, FParamFreq, FParamQ, FParamColor, true);
    else if (FParamOnce)
        ShowParam(p, FParamType, FParamGain, FParamX, FParamFreq, FParamQ, FParamColor, false);
    // One fill at most, however the fill was asked for.
    if (FFillOnce)
        PaintFill(p, FCurve.data(), FCurveCount, true);
    else if (FCurveDisplay)
        PaintFill(p, FCurve.data(), FCurveCount, false);
}

void LMyFFTDraw::TextPaint(QPainter& p) {
    if (FText.isEmpty())
        return;
    p.setFont(FTextQFont);
    p.setPen(FTextColor);
    // The position is in pixels, not axis values, so this text stays put when the range changes.
    TextOut(p, FTextX, FTextY, FText);
}

void LMyFFTDraw::LinePaint(QPainter& p) {
    const double sx = ScreenX(FLineX);
    QPen pen(QColor(0xFF, 0x00, 0x00), 1, Qt::DotLine);
    // Needed because BlockPaint may leave antialiasing on after a circle.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(pen);
    // The length comes from the height of the whole widget, not of the plot.
    p.drawLine(GraphPixel(sx), 0, GraphPixel(sx), height() - 10);
    if (FLineMarker) {
        FLineScreenX = GraphPixel(sx);
        const double sy = ScreenY(-3.0);
        p.setPen(QPen(QColor(0xFF, 0xFF, 0x00), 1));
        p.setBrush(Qt::NoBrush);
        // The 1 taken off evens out the extra pixel a one-pixel pen adds: around sx = 100 the
        // outline covers columns 96 to 104, centred on the line.
        p.drawRect(QRect(QPoint(GraphPixel(sx - 4), GraphPixel(sy - 4)),
                         QPoint(GraphPixel(sx + 4) - 1, GraphPixel(sy + 4) - 1)));
    }
}
