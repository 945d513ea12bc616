/*
 * Draws a graph whose plot, axis labels and titles are separate layers, joined into one screen
 * image that the widget copies out. Setters and curve methods change the stored state, refresh the
 * ranges when auto scale is on, and redraw if FAutoRedraw is set; redrawing queues layers in
 * FPendingPages. paintEvent lays out a changed size, and ComposeScreen then refreshes the queued
 * layers and copies them in order. Layout has to come before drawing, because the plot layer's
 * bounds supply the width and height that turn values into pixels. Hiding the graph frees its
 * images, and they are rebuilt from the stored state.
 */
#include "controls/LMyFFTDraw.h"

#include <QFontMetrics>
#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <numbers>

int GraphPixel(double v) {
    constexpr double limit = 1.0e6;
    if (!(v > -limit)) // also NaN
        return -static_cast<int>(limit);
    if (v > limit)
        return static_cast<int>(limit);
    return static_cast<int>(v);
}

namespace {

// The markers' and parameter labels' font.
QFont OverlayFont(int points) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(points);
    return f;
}

// Sized in pixels, unlike the overlay font's points, so the labels do not grow with the screen's
// resolution setting.
QFont LabelFont() {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11); // a form's "Height -11"
    return f;
}

// Widest of the 201 texts prefix + pi x 10^k, k = -100..100, in `font`. The
// same few settings come back for every graph and every layout, so the
// answers are kept.
int WidestNumber(const QFont& font, const QString& prefix, TStringFloatFormat format, int precision,
                 int digits) {
    // Shared by all graphs and kept until the program ends. There is no lock, so this belongs on
    // the GUI thread, as widgets do.
    static QHash<QString, int> known;
    // The bars keep neighbouring fields apart; without them precision 1 with digits 12 and
    // precision 11 with digits 2 would share a key.
    const QString key = font.key() + QLatin1Char('|') + prefix + QLatin1Char('|') +
                        QString::number(int(format)) + QLatin1Char('|') + QString::number(precision) +
                        QLatin1Char('|') + QString::number(digits);
    if (const auto it = known.constFind(key); it != known.constEnd())
        return *it;
    const QFontMetrics fm(font);
    int w = 0;
    // Pi fills the digits asked for. A round number would lose its trailing zeros in FloatToStrF
    // and measure too narrow for real labels.
    for (int k = -100; k <= 100; ++k)
        w = std::max(w, fm.horizontalAdvance(prefix + FloatToStrF(std::numbers::pi * std::pow(10.0, k),
                                                                  format, precision, digits)));
    known.insert(key, w);
    return w;
}

} // namespace

// The opaque attribute stops Qt from clearing the background before a paint, so paintEvent has to
// cover the whole exposed area itself.
LMyFFTDraw::LMyFFTDraw(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetProperties();
    Initialize();
}

// The new graph gets the same parent as the source and takes over its curves and look. A null
// source gives a default graph without a parent.
LMyFFTDraw::LMyFFTDraw(const LMyFFTDraw* source) : QWidget(source ? source->parentWidget() : nullptr) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetProperties();
    Initialize();
    if (source)
        AssignPlot(source);
}

LMyFFTDraw::~LMyFFTDraw() = default;

// Writes the fields directly instead of through the setters, which would reach for a plot list
// that does not exist until Initialize has run.
void LMyFFTDraw::SetProperties() {
    // With auto scale on, these limits last until the first curve arrives and FindXMaxMin and
    // FindYMaxMin replace them.
    FYMax = 18.0;
    FYMin = -18.0;
    FXMax = 4130.0;
    FXMin = 1030.0;
    FAutoRedraw = true;
    FAxisColor = QColor(0x00, 0x8C, 0x00);
    FAxisStyle = TMyAxisStyle::CenteredBox;
    FXAxisFormat = FYAxisFormat = TMyAxisFormat::Linear;
    FShowXLabel = FShowYLabel = FShowCoordinates = FYAutoScale = FXAutoScale = true;
    FXLabelPrecision = 4;
    FYLabelPrecision = 5;
    FXLabelDigits = FYLabelDigits = 4;
    FXLabelFormat = FYLabelFormat = sffGeneral;
    FPointSize = 2;
    FShowHorzGrid = FShowVertGrid = FShowHorzTicks = FShowVertTicks = true;
    FHorzTickLength = FVertTickLength = 0;
    FGridColor = QColor(0x00, 0x48, 0x00);
    FMouseControl = true;
    FShowXTitle = FShowYTitle = FShowPlotTitle = false;
    FXTitle = QStringLiteral("Frequency ");
    FYTitle = QStringLiteral("dB");
    FPlotTitle = QStringLiteral("Frequency Response");
    FPanning = FZooming = FRubberBanding = false;
    resize(500, 250);
    // No real size matches 0 x 0, so the first paint runs a layout.
    FLastWidth = FLastHeight = 0;
    FMouseX = FMouseY = 0;
    FColor = Qt::black;
    FFFTNumber = TFFTNumber::n4096;
    FSampleRate = TSampleRate::n48000;
    FNumHorzGrid = 11;
    FNumVertGrid = 10;
    FLineShown = false;
    FText.clear();
    FCurveDisplay = false;
}

// Also called by AssignPlot on a graph in use, so it must leave a clean start: curves, layers,
// fonts and the curve values are all replaced.
void LMyFFTDraw::Initialize() {
    FPlotList = std::make_unique<TPlotList>();
    FPlotPage = FXLabelPage = FYLabelPage = FPlotTitlePage = FXTitlePage = FYTitlePage = FMarginPage =
        FYTitleWorkPage = FCoordPage = TPaintPage();
    FPlotTitleFont = {LabelFont(), QColor(0x00, 0xFF, 0x00)};
    FAxisTitleFont = {LabelFont(), QColor(0x00, 0xFF, 0x00)};
    FAxisLabelFont = {LabelFont(), QColor(0xFF, 0xFF, 0x00)};
    FMouseCoordFont = {LabelFont(), QColor(0x00, 0xFF, 0x00)};
    FCurve.assign(CurveCapacity, 0.0);
    FBlockColor.fill(Qt::black);
    FMarkerFont = OverlayFont(11);
    FMarkerCutFont = FParamFont = OverlayFont(8);
    // The layers take pixels when they are first drawn, not when laid out,
    // so a graph on a page never shown holds none.
    ReleaseImages();
}

// ---------------------------------------------------------------- copying

void LMyFFTDraw::CopyCommonProperties(const LMyFFTDraw* o) {
    // Plain field copies, so no layout or redraw runs with half of the settings in place.
    // FAutoRedraw comes from the source as well, and that copied value decides whether the caller
    // redraws.
    FAutoRedraw = o->FAutoRedraw;
    FAxisColor = o->FAxisColor;
    FAxisStyle = o->FAxisStyle;
    FXAxisFormat = o->FXAxisFormat;
    FYAxisFormat = o->FYAxisFormat;
    FShowXLabel = o->FShowXLabel;
    FShowYLabel = o->FShowYLabel;
    FShowCoordinates = o->FShowCoordinates;
    FYAutoScale = o->FYAutoScale;
    FXAutoScale = o->FXAutoScale;
    FYMax = o->FYMax;
    FYMin = o->FYMin;
    FXMax = o->FXMax;
    FXMin = o->FXMin;
    FXLabelPrecision = o->FXLabelPrecision;
    FYLabelPrecision = o->FYLabelPrecision;
    FXLabelDigits = o->FXLabelDigits;
    FYLabelDigits = o->FYLabelDigits;
    FYLabelFormat = o->FYLabelFormat;
    FXLabelFormat = o->FXLabelFormat;
    FPointSize = o->FPointSize;
    FShowHorzGrid = o->FShowHorzGrid;
    FShowVertGrid = o->FShowVertGrid;
    FShowHorzTicks = o->FShowHorzTicks;
    FShowVertTicks = o->FShowVertTicks;
    FVertTickLength = o->FVertTickLength;
    FHorzTickLength = o->FHorzTickLength;
    FNumHorzGrid = o->FNumHorzGrid;
    FNumVertGrid = o->FNumVertGrid;
    FGridColor = o->FGridColor;
    FMouseControl = o->FMouseControl;
    FShowXTitle = o->FShowXTitle;
    FShowYTitle = o->FShowYTitle;
    FShowPlotTitle = o->FShowPlotTitle;
    FXTitle = o->FXTitle;
    FYTitle = o->FYTitle;
    FPlotTitle = o->FPlotTitle;
    FPlotTitleFont = o->FPlotTitleFont;
    FAxisTitleFont = o->FAxisTitleFont;
    FAxisLabelFont = o->FAxisLabelFont;
    FMouseCoordFont = o->FMouseCoordFont;
    FFFTNumber = o->FFFTNumber; // the top frequency stays the receiver's
}

void LMyFFTDraw::AssignPlotProperties(const LMyFFTDraw* other) {
    if (!other || other == this)
        return;
    CopyCommonProperties(other);
    if (FAutoRedraw)
        Redraw();
}

void LMyFFTDraw::AssignPlot(const LMyFFTDraw* other) {
    // A graph assigned to itself must stop here, since Initialize would empty the very list that
    // is copied next.
    if (!other || other == this)
        return;
    Initialize();
    FPlotList = std::make_unique<TPlotList>(*other->FPlotList);
    AssignPlotProperties(other);
    // The ranges come after the properties, because the auto scale flags and axis formats that
    // steer them were just copied. The layout follows, as the copied fonts and titles may need
    // other margins.
    FindXMaxMin();
    FindYMaxMin();
    ResizePaintPage();
    if (FAutoRedraw)
        Redraw();
}

// Takes over the curves alone; the receiver keeps its colours, fonts and axis settings, and its
// ranges too where auto scale is off.
void LMyFFTDraw::AssignPlotData(const LMyFFTDraw* other) {
    if (!other || other == this)
        return;
    FPlotList = std::make_unique<TPlotList>(*other->FPlotList);
    FindXMaxMin();
    FindYMaxMin();
    ResizePaintPage();
    if (FAutoRedraw)
        Redraw();
}

// Keeps the curves already here, so an auto-scaled range then spans the old and the new ones.
void LMyFFTDraw::AppendPlotData(const LMyFFTDraw* other) {
    if (!other || other == this)
        return;
    FPlotList->AppendAll(*other->FPlotList);
    FindXMaxMin();
    FindYMaxMin();
    ResizePaintPage();
    if (FAutoRedraw)
        Redraw();
}

// ---------------------------------------------------------------- curves

bool LMyFFTDraw::FFTDraw(const double* x, const double* y, int n, int id, const QColor& color,
                         TMyPlotStyle style) {
    // A negative count or a missing array becomes an empty curve, which is still stored under its
    // id and can replace an older one.
    if (n < 0 || (n > 0 && (!x || !y)))
        n = 0;
    const bool replaced = FPlotList->AddOrReplace(x, y, n, id, color, static_cast<int>(style));
    // Ranges first: a single new curve can move the limits, and with them the place of the other
    // curves and the label values.
    FindXMaxMin();
    FindYMaxMin();
    if (FAutoRedraw)
        DrawPlotsAndLabelsNoUpdate();
    return replaced;
}

// Uses the point's index as x, so n points run from 0 to n - 1. A negative n gives an empty x and
// is turned into an empty curve by the overload called below.
bool LMyFFTDraw::FFTDraw(const double* y, int n, int id, const QColor& color, TMyPlotStyle style) {
    std::vector<double> x(std::max(0, n));
    for (int i = 0; i < n; ++i)
        x[i] = i;
    return FFTDraw(x.data(), y, n, id, color, style);
}

// Spreads the points evenly with both ends included: 5 points from 0 to 100 have a step of 25 and
// sit at 0, 25, 50, 75 and 100.
bool LMyFFTDraw::FFTDraw(const double* y, int n, double xmin, double xmax, int id, const QColor& color,
                         TMyPlotStyle style) {
    std::vector<double> x(std::max(0, n));
    // A single point sits at xmin rather than dividing by zero.
    const double step = n > 1 ? (xmax - xmin) / (n - 1) : 0.0;
    for (int i = 0; i < n; ++i)
        x[i] = xmin + i * step;
    return FFTDraw(x.data(), y, n, id, color, style);
}

// An unknown id changes nothing. Once the last curve is gone, an auto-scaled linear axis falls
// back to -1..1.
bool LMyFFTDraw::RemovePlot(int id) {
    if (!FPlotList->Remove(id))
        return false;
    FindXMaxMin();
    FindYMaxMin();
    if (FAutoRedraw)
        DrawPlotsAndLabelsNoUpdate();
    return true;
}

// A colour moves no limits, so the ranges and labels are left alone. The change is drawn at once,
// whatever FAutoRedraw says.
bool LMyFFTDraw::SetPlotColor(const QColor& color, int id) {
    TPlotListMember* m = nullptr;
    if (!FPlotList->Find(id, m))
        return false;
    m->Color = color;
    DrawOnePlot(m);
    RedrawScreen();
    return true;
}

bool LMyFFTDraw::SetPlotStyle(TMyPlotStyle style, int id) {
    TPlotListMember* m = nullptr;
    if (!FPlotList->Find(id, m))
        return false;
    m->Style = static_cast<int>(style);
    if (FAutoRedraw)
        DrawAllPlots();
    return true;
}

// Like the getters below, returns false and leaves the output argument untouched when no curve has
// the id.
bool LMyFFTDraw::GetPlotColor(QColor& color, int id) const {
    TPlotListMember* m = nullptr;
    if (!FPlotList->Find(id, m))
        return false;
    color = m->Color;
    return true;
}

bool LMyFFTDraw::GetPlotStyle(TMyPlotStyle& style, int id) const {
    TPlotListMember* m = nullptr;
    if (!FPlotList->Find(id, m))
        return false;
    style = static_cast<TMyPlotStyle>(m->Style);
    return true;
}

bool LMyFFTDraw::GetPlotNumPoints(int& count, int id) const {
    TPlotListMember* m = nullptr;
    if (!FPlotList->Find(id, m))
        return false;
    count = m->Count;
    return true;
}

bool LMyFFTDraw::GetPlotX(std::vector<double>& out, int id) const {
    TPlotListMember* m = nullptr;
    if (!FPlotList->Find(id, m))
        return false;
    out = m->X;
    return true;
}

bool LMyFFTDraw::GetPlotY(std::vector<double>& out, int id) const {
    TPlotListMember* m = nullptr;
    if (!FPlotList->Find(id, m))
        return false;
    out = m->Y;
    return true;
}

// ---------------------------------------------------------------- ranges

void LMyFFTDraw::FindYMaxMin() {
    // A range set by hand stays as it is.
    if (!FYAutoScale)
        return;
    const TPlotListMember* head = FPlotList->First();
    if (!head) {
        FYMax = 1.0;
        FYMin = -1.0;
    } else {
        bool any = false;
        for (const TPlotListMember* m = head; m; m = m->Next.get()) {
            for (double v : m->Y) {
                // One NaN or infinity would spoil the scale for all curves, so such values are
                // passed over. If nothing finite remains, the range is -1..1, as for an empty
                // graph.
                if (!std::isfinite(v))
                    continue;
                // The first finite value seeds both limits, so nothing of the old range survives:
                // 3, 7 and -2 give -2..7.
                if (!any) {
                    FYMax = FYMin = v;
                    any = true;
                }
                FYMax = std::max(FYMax, v);
                FYMin = std::min(FYMin, v);
            }
        }
        if (!any) {
            FYMax = 1.0;
            FYMin = -1.0;
        }
    }
    // Equal limits are moved apart before the logarithms are taken, so that the cached logs belong
    // to the final limits.
    CompareMaxMin();
    CalculateLogMaxMin();
}

void LMyFFTDraw::FindXMaxMin() {
    if (!FXAutoScale)
        return;
    const TPlotListMember* head = FPlotList->First();
    if (!head) {
        FXMax = 1.0;
        FXMin = -1.0;
    } else {
        bool any = false;
        for (const TPlotListMember* m = head; m; m = m->Next.get()) {
            for (double v : m->X) {
                if (!std::isfinite(v))
                    continue;
                if (!any) {
                    FXMax = FXMin = v;
                    any = true;
                }
                FXMax = std::max(FXMax, v);
                FXMin = std::min(FXMin, v);
            }
        }
        if (!any) {
            FXMax = 1.0;
            FXMin = -1.0;
        }
    }
    CompareMaxMin();
    CalculateLogMaxMin();
}

// Keeps the span from being zero, since the coordinate methods divide by it. A flat curve at 5
// gets the range 5..6 on a linear axis and 5..50, one decade, on a logarithmic one.
void LMyFFTDraw::CompareMaxMin() {
    if (FYMax == FYMin)
        FYMax = FYAxisFormat == TMyAxisFormat::Log ? FYMin * 10.0 : FYMax + 1.0;
    if (FXMax == FXMin)
        FXMax = FXAxisFormat == TMyAxisFormat::Log ? FXMin * 10.0 : FXMax + 1.0;
}

// A logarithmic axis needs limits above zero, so others are replaced in the stored range itself.
// An X range of -5..-3 becomes 1..10; for Y the minimum goes two decades down, giving 0.1..10. The
// logs are cached for the coordinate methods; a linear axis leaves its cached logs alone.
void LMyFFTDraw::CalculateLogMaxMin() {
    if (FXAxisFormat == TMyAxisFormat::Log) {
        if (FXMax <= 0)
            FXMax = 10.0;
        if (FXMin <= 0)
            FXMin = FXMax * 0.1;
        FLogXMax = std::log10(FXMax);
        FLogXMin = std::log10(FXMin);
    }
    if (FYAxisFormat == TMyAxisFormat::Log) {
        if (FYMax <= 0)
            FYMax = 10.0;
        if (FYMin <= 0)
            FYMin = FYMax * 0.01;
        FLogYMax = std::log10(FYMax);
        FLogYMin = std::log10(FYMin);
    }
}

// Sets all four limits with a single redraw. An axis with auto scale still on loses them again at
// the next curve change.
void LMyFFTDraw::SetXYMinMax(double xmin, double xmax, double ymin, double ymax) {
    FXMin = xmin;
    FXMax = xmax;
    FYMin = ymin;
    FYMax = ymax;
    CalculateLogMaxMin();
    CompareMaxMin();
    if (FAutoRedraw)
        DrawPlotsAndLabels();
}

// ---------------------------------------------------------------- coordinates

double LMyFFTDraw::ScreenX(double v) const {
    // The result counts from the plot layer's left edge, not the control's. With a width of 400
    // and a linear range of 0..100, 25 lands at 100; on a logarithmic range of 10..1000, 100 lands
    // at 200.
    const double w = GetPlotWidth();
    if (FXAxisFormat == TMyAxisFormat::Log) {
        // Zero and negative values have no logarithm; they are placed one decade below the
        // minimum, which is outside the plot.
        const double lv = v > 0 ? std::log10(v) : std::log10(0.1 * FXMin);
        return w * (lv - FLogXMin) / (FLogXMax - FLogXMin);
    }
    return w * (v - FXMin) / (FXMax - FXMin);
}

// Pixel rows grow downward, so the scaled value is taken from the height: with 360 rows and a
// range of -18..18, 9 lands on row 90.
double LMyFFTDraw::ScreenY(double v) const {
    const double h = GetPlotHeight();
    if (FYAxisFormat == TMyAxisFormat::Log) {
        const double lv = v > 0 ? std::log10(v) : std::log10(0.1 * FYMin);
        return h - h * (lv - FLogYMin) / (FLogYMax - FLogYMin);
    }
    return h - h * (v - FYMin) / (FYMax - FYMin);
}

// Undoes ScreenX, but takes a pixel of the control, so the plot's left edge is subtracted first.
// With that edge at 40, a width of 400 and a range of 0..100, pixel 140 gives 25. A plot without
// width gives the minimum instead of dividing by zero.
double LMyFFTDraw::PlotX(double x) const {
    const double w = GetPlotWidth();
    if (w <= 0)
        return FXMin;
    const double dx = x - FPlotPage.DestRect.left();
    if (FXAxisFormat == TMyAxisFormat::Linear)
        return FXMin + dx * (FXMax - FXMin) / w;
    if (FXAxisFormat == TMyAxisFormat::Log)
        return std::pow(10.0, FLogXMin + dx * (FLogXMax - FLogXMin) / w);
    return 0;
}

// Measures upward from the plot's bottom edge: with the top at 10, 360 rows and a range of
// -18..18, pixel 100 is 270 above the bottom and gives 9.
double LMyFFTDraw::PlotY(double y) const {
    const double h = GetPlotHeight();
    if (h <= 0)
        return FYMin;
    const double dy = FPlotPage.DestRect.top() + h - y;
    if (FYAxisFormat == TMyAxisFormat::Linear)
        return FYMin + dy * (FYMax - FYMin) / h;
    if (FYAxisFormat == TMyAxisFormat::Log)
        return std::pow(10.0, FLogYMin + dy * (FLogYMax - FLogYMin) / h);
    return 0;
}

// Holds until the next layout sets the bounds again. The right edge is computed from left and
// width because QRect::right() is one less than that sum.
bool LMyFFTDraw::SetPlotWidth(int width) {
    const QRect d = FPlotPage.DestRect;
    FPlotPage.SetBounds(d.left(), d.top(), d.left() + width, d.top() + d.height());
    return true;
}

// Position on a logarithmic scale where 1 maps to 0 and the top frequency to PointCount(). With a
// top of 10000, 100 falls halfway. The frequency must be above zero.
double LMyFFTDraw::FrequencyIndex(double freq) const {
    return PointCount() * std::log10(freq) / std::log10(TopFrequency());
}

// ---------------------------------------------------------------- layout

void LMyFFTDraw::ResizePaintPage() {
    const int wc = width();
    const int hc = height();
    // A control too small for any plot area gets two tries with the labels
    // and titles switched off, then keeps the layers it had.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Starts from the whole control, and the labels and titles that are shown then take their
        // margins from it. With a widest number of 60 pixels and no Y title, the plot's left edge
        // comes to -30 + 60 + 4 = 34.
        int plotLeft = -30, yTitleWidth = 0, plotBottom = hc, xLabelBottom = hc, plotTop = 0;
        int yTitleTextWidth = 0, yTitleTextHeight = 0;

        if (FShowXLabel) {
            FXLabelPage.SetFont(FAxisLabelFont.Font);
            const QFontMetrics fm(FAxisLabelFont.Font);
            const int h = fm.height();
            // The label row is 1.2 text heights: a height of 13 in a control 250 high leaves
            // 234.4, cut to 234.
            plotBottom = static_cast<int>(plotBottom - 1.2 * h);
        }
        if (FShowXTitle) {
            FXTitlePage.SetFont(FAxisTitleFont.Font);
            const int h = QFontMetrics(FAxisTitleFont.Font).height();
            // The title band lies below the labels, so both the plot and the label row move up by
            // two text heights.
            plotBottom -= 2 * h;
            xLabelBottom -= 2 * h;
        }
        if (FShowYLabel) {
            FYLabelPage.SetFont(FAxisLabelFont.Font);
            // Measured with the larger precision and digit count of the two axes, so the column
            // has room for the longer numbers.
            const int prec = std::max(FYLabelPrecision, FXLabelPrecision);
            const int digits = std::max(FYLabelDigits, FXLabelDigits);
            const int w = WidestNumber(FAxisLabelFont.Font, QString(), FXLabelFormat, prec, digits);
            plotLeft += w + 4;
        }
        if (FShowYTitle) {
            FYTitleWorkPage.SetFont(FAxisTitleFont.Font);
            FYTitlePage.SetFont(FAxisTitleFont.Font);
            const QFontMetrics fm(FAxisTitleFont.Font);
            const int h = fm.height();
            plotLeft += 2 * h;
            yTitleWidth += 2 * h;
            // The work layer holds the title as one horizontal line, so it needs the text's own
            // width, while FYTitlePage is a column two text heights wide.
            yTitleTextWidth = fm.horizontalAdvance(FYTitle);
            yTitleTextHeight = h;
        }
        if (FShowPlotTitle) {
            FPlotTitlePage.SetFont(FPlotTitleFont.Font);
            plotTop += 2 * QFontMetrics(FPlotTitleFont.Font).height();
        } else {
            plotTop += 10;
        }
        if (FShowCoordinates) {
            FCoordPage.SetFont(FMouseCoordFont.Font);
            const QFontMetrics fm(FMouseCoordFont.Font);
            const int cw = WidestNumber(FMouseCoordFont.Font, QStringLiteral("x = "), FYLabelFormat,
                                        FYLabelPrecision, FYLabelDigits);
            // Room for two lines of text, placed over the plot's upper right corner; it takes no
            // margin from the plot.
            const int ch = 2 * fm.height() + 10;
            FCoordPage.SetBounds(wc - cw - 5, plotTop + 4, wc - 5, plotTop + ch + 2);
        }
        if (plotTop < plotBottom && plotLeft < wc) {
            // Neighbouring layers share their edges, so no strip between them goes unpainted. The
            // rightmost 10 pixels belong to FMarginPage.
            FPlotPage.SetBounds(plotLeft, plotTop, wc - 10, plotBottom);
            FXLabelPage.SetBounds(plotLeft, plotBottom, wc - 10, xLabelBottom);
            FXTitlePage.SetBounds(plotLeft, xLabelBottom, wc - 10, hc);
            FYLabelPage.SetBounds(yTitleWidth, plotTop, plotLeft, hc);
            FYTitlePage.SetBounds(0, plotTop, yTitleWidth, hc);
            FYTitleWorkPage.SetBounds(0, 0, yTitleTextWidth, yTitleTextHeight);
            FPlotTitlePage.SetBounds(0, 0, wc - 10, plotTop);
            FMarginPage.SetBounds(wc - 10, 0, wc, hc);
        }
        bool again = false;
        if (plotBottom < plotTop) {
            // These are the properties themselves, so they stay off when the control grows again,
            // until a setter turns them back on.
            FShowPlotTitle = FShowXLabel = FShowXTitle = false;
            again = true;
        }
        if (wc < plotLeft) {
            FShowYLabel = FShowYTitle = false;
            again = true;
        }
        if (!again)
            break;
    }
    // Blocks are stored as values on the axes; their pixel positions depend on the plot's size and
    // must follow each layout.
    for (int j = 0; j < BlockCount; ++j)
        SetBlockPosition(ScreenX(FBlockX[j]), ScreenY(FBlockGain[j]), j);
}

// ---------------------------------------------------------------- paint cycle

void LMyFFTDraw::Invalidate() {
    // Without the flag, the next paint could just copy the existing screen image again.
    FFullPaintPending = true;
    update();
}

void LMyFFTDraw::CheckLayout() {
    if (width() != FLastWidth || height() != FLastHeight) {
        // Remembers the size the layout was made for, so repeated paints at the same size skip it.
        FLastWidth = width();
        FLastHeight = height();
        ResizePaintPage();
    }
}

void LMyFFTDraw::Paint() {
    CheckLayout();
    Redraw();
    // Slots called directly run before the queued layers are composed and, within paintEvent,
    // while FInPaint is still set. A layer they queue therefore joins this same paint without
    // asking for another one.
    emit Painted();
}

void LMyFFTDraw::Redraw() {
    DrawPlotsAndLabels();
    DrawTitles();
}

void LMyFFTDraw::DrawPlotsAndLabels() {
    DrawPlotsAndLabelsNoUpdate();
    // Moves the plot layer to the end of the queue, so it is copied after the label layers.
    UpdatePaintPage(&FPlotPage);
}

void LMyFFTDraw::DrawPlotsAndLabelsNoUpdate() {
    DrawAllPlots();
    DrawXAxisLabels();
    DrawYAxisLabels();
}

// Queues the layers that are shown without redrawing the curves or labels first; the plot goes
// last.
void LMyFFTDraw::RedrawScreen() {
    if (FShowXLabel)
        UpdatePaintPage(&FXLabelPage);
    if (FShowXTitle)
        UpdatePaintPage(&FXTitlePage);
    if (FShowYLabel)
        UpdatePaintPage(&FYLabelPage);
    if (FShowYTitle)
        UpdatePaintPage(&FYTitlePage);
    if (FShowPlotTitle)
        UpdatePaintPage(&FPlotTitlePage);
    UpdatePaintPage(&FMarginPage);
    UpdatePaintPage(&FPlotPage);
}

// Copies nothing yet; ComposeScreen does that later. A layer asked for again moves to the end of
// the queue, so it is copied once, at its latest place. The plot layer is queued even when empty,
// because ComposeScreen still has to refresh it.
void LMyFFTDraw::UpdatePaintPage(TPaintPage* page) {
    if (!page || (page->IsEmpty() && page != &FPlotPage))
        return;
    // Copied when the screen image is next needed, in the order asked for.
    std::erase(FPendingPages, page);
    FPendingPages.push_back(page);
    // Inside a paint the queue is composed right afterwards; an update here would schedule the
    // next paint from within this one and never come to rest.
    if (!FInPaint)
        RequestUpdate(page->DestRect);
}

void LMyFFTDraw::RequestUpdate(const QRect& rect) {
    // About one display refresh: a drag moves faster than anyone can see.
    constexpr qint64 FrameMs = 16;
    // Before the first paint the clock is not valid; that counts as a full frame gone by, so the
    // first request passes at once.
    const qint64 since = FFrameClock.isValid() ? FFrameClock.elapsed() : FrameMs;
    if (since >= FrameMs && FDeferredRect.isNull()) {
        update(rect);
        return;
    }
    // Requests that come too early are joined into one rectangle. A null one stands for the whole
    // control and has to be spelled out, since uniting with a null rectangle adds nothing.
    FDeferredRect |= rect.isNull() ? this->rect() : rect;
    if (!FFrameTimer) {
        // Made on first need and owned by the graph as its parent, so Qt deletes it along with the
        // graph.
        FFrameTimer = new QTimer(this);
        FFrameTimer->setSingleShot(true);
        FFrameTimer->setTimerType(Qt::PreciseTimer);
        connect(FFrameTimer, &QTimer::timeout, this, [this] {
            const QRect r = FDeferredRect;
            // Emptied before the update, so that later requests start a new rectangle and may
            // again pass directly.
            FDeferredRect = QRect();
            update(r);
        });
    }
    // A running timer is not restarted, or a steady stream of changes would keep putting the paint
    // off. A request 5 ms after the last paint waits the remaining 11 ms.
    if (!FFrameTimer->isActive())
        FFrameTimer->start(int(std::clamp<qint64>(FrameMs - since, 0, FrameMs)));
}

void LMyFFTDraw::ReleaseImages() {
    for (TPaintPage* page : {&FPlotPage, &FXLabelPage, &FYLabelPage, &FPlotTitlePage, &FXTitlePage,
                             &FYTitlePage, &FMarginPage, &FYTitleWorkPage, &FCoordPage})
        page->Release();
    FScreen = QImage();
    FXLabelDrawn = FYLabelDrawn = FGridDrawn = false;
    FXLabelOnScreen = FYLabelOnScreen = false;
    // The queue can go, because FFullPaintPending below makes the next paint ask for the layers
    // anew.
    FPendingPages.clear();
    // Everything is drawn again from the stored state when it is next needed.
    FPlotStale = FXLabelStale = FYLabelStale = FTitlesStale = true;
    FFullPaintPending = true;
}

// Returns true when a new, blank image was made, which tells the caller that everything has to be
// drawn onto it. At least 1 x 1, since an image without area is null and cannot be painted on.
bool LMyFFTDraw::NewScreenImage() {
    const QSize s = size().expandedTo(QSize(1, 1));
    if (FScreen.size() == s)
        return false;
    FScreen = QImage(s, QImage::Format_RGB32);
    FScreen.fill(FColor);
    FXLabelOnScreen = FYLabelOnScreen = false;
    return true;
}

void LMyFFTDraw::ComposeScreen() {
    if (NewScreenImage()) {
        // A new screen image holds nothing yet: every layer goes onto it.
        if (!FInPaint) {
            // Reached when the image is wanted outside a paint event, as by ScreenImage on a
            // hidden graph. FInPaint keeps Paint from requesting screen updates for it.
            FFullPaintPending = false;
            FInPaint = true;
            Paint();
            FInPaint = false;
        }
    }
    if (FPendingPages.empty())
        return;
    QPainter p(&FScreen);
    // Copied in queue order, so a later layer covers an earlier one where they overlap. Each is
    // refreshed just before its copy, and a layer nobody queued costs no drawing.
    for (TPaintPage* page : FPendingPages) {
        if (page == &FPlotPage) {
            RefreshPlotLayer();
        } else if (page == &FXLabelPage) {
            // An unchanged label layer already on the screen image stays as it is.
            if (!RefreshXLabelLayer() && FXLabelOnScreen)
                continue;
            FXLabelOnScreen = true;
        } else if (page == &FYLabelPage) {
            if (!RefreshYLabelLayer() && FYLabelOnScreen)
                continue;
            FYLabelOnScreen = true;
        } else if (page == &FPlotTitlePage || page == &FXTitlePage || page == &FYTitlePage ||
                   page == &FMarginPage) {
            RefreshTitleLayers();
        }
        if (page->IsEmpty())
            continue;
        p.drawImage(page->DestRect.topLeft(), page->Pixels());
        if (page == &FPlotPage) {
            // The overlay goes over the copy on the screen, never into the plot
            // layer itself, so a translucent fill keeps its opacity.
            p.save();
            // The clip is set while DestRect still matches the painter's coordinates. After the
            // shift, the plot's corner is the origin that ScreenX and ScreenY count from, and
            // curves beyond the limits cannot run into the labels.
            p.setClipRect(page->DestRect);
            p.translate(page->DestRect.topLeft());
            PaintCurves(p);
            PaintOverlay(p);
            p.restore();
        }
    }
    FPendingPages.clear();
}

// Adds the screen image and the layers; a released image counts as 0.
qsizetype LMyFFTDraw::ImageBytes() const {
    qsizetype n = FScreen.sizeInBytes();
    for (const TPaintPage* page : {&FPlotPage, &FXLabelPage, &FYLabelPage, &FPlotTitlePage, &FXTitlePage,
                                   &FYTitlePage, &FMarginPage, &FYTitleWorkPage, &FCoordPage})
        n += page->Bitmap.sizeInBytes();
    return n;
}

// The reference is to the live image, which a resize or a hide empties; a caller that wants to
// keep the picture needs a copy.
const QImage& LMyFFTDraw::ScreenImage() const {
    // Composing is caching: what the control shows does not change by it.
    const_cast<LMyFFTDraw*>(this)->ComposeScreen();
    return FScreen;
}

void LMyFFTDraw::paintEvent(QPaintEvent* event) {
    // RequestUpdate spaces its updates from this moment.
    FFrameClock.restart();
    const bool fresh = NewScreenImage();
    if (fresh || FFullPaintPending || width() != FLastWidth || height() != FLastHeight) {
        // Cleared before Paint, so that an Invalidate made by a Painted slot is not lost but leads
        // to another full paint.
        FFullPaintPending = false;
        FInPaint = true;
        Paint();
        FInPaint = false;
    }
    ComposeScreen();
    QPainter p(this);
    // Copies just the exposed part. The sizes can differ when the control has no width or height,
    // as the image is at least 1 x 1; the background colour then fills in.
    if (FScreen.size() == size())
        p.drawImage(event->rect(), FScreen, event->rect());
    else
        p.fillRect(event->rect(), FColor);
    // Drawn on the control and not into the screen image, so moving the frame needs no layer
    // redrawn and leaves no trace behind.
    if (FRubberShown && FRubberBanding) {
        p.setPen(QPen(Qt::white, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(FRubberRect);
    }
}

void LMyFFTDraw::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Made again at the new size when it is next needed.
    if (FScreen.size() != size())
        FScreen = QImage();
    // The layout waits for the next paint, so several resizes in a row cost a single one.
    FFullPaintPending = true;
}

void LMyFFTDraw::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FFullPaintPending = true;
}

void LMyFFTDraw::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // One page shows at a time: the graphs of the others need no pixels.
    ReleaseImages();
}

void LMyFFTDraw::Change() {
    emit OnChange(this);
}

// ---------------------------------------------------------------- properties

int LMyFFTDraw::Tag() const {
    // Kept as a Qt property; one that was never set gives an invalid variant, which reads as 0.
    return property("Tag").toInt();
}
void LMyFFTDraw::SetTag(int tag) {
    setProperty("Tag", tag);
}

void LMyFFTDraw::SetColor(const QColor& color) {
    FColor = color;
    Invalidate();
}

// True unless this graph was itself hidden by an explicit call. Unlike isVisible(), it stays true
// when a parent page is not on display.
bool LMyFFTDraw::Visible() const {
    return !(testAttribute(Qt::WA_WState_Hidden) && testAttribute(Qt::WA_WState_ExplicitShowHide));
}

void LMyFFTDraw::SetAxisColor(const QColor& v) {
    FAxisColor = v;
    DrawAxis();
}

void LMyFFTDraw::SetAxisStyle(TMyAxisStyle v) {
    FAxisStyle = v;
    if (FAutoRedraw)
        DrawPlotsAndLabels();
}

// With auto scale on, FindXMaxMin has already made the limits fit a logarithm. With it off that
// call does nothing, and the checks below mend the range set by hand: -5..100 becomes 10..100, and
// a maximum of zero or less gives 1..10.
void LMyFFTDraw::SetXAxisFormat(TMyAxisFormat v) {
    FXAxisFormat = v;
    FindXMaxMin();
    if (v == TMyAxisFormat::Log) {
        if (FXMax <= 0) {
            FXMin = 1;
            FXMax = 10;
        } else if (FXMin <= 0) {
            FXMin = FXMax * 0.1;
        }
        FLogXMax = std::log10(FXMax);
        FLogXMin = std::log10(FXMin);
    }
    if (FAutoRedraw)
        DrawPlotsAndLabels();
}

// Works as for X. A hand-set range of -18..18 becomes 1.8..18 here, while under auto scale
// CalculateLogMaxMin has already set the minimum two decades below the maximum.
void LMyFFTDraw::SetYAxisFormat(TMyAxisFormat v) {
    FYAxisFormat = v;
    FindYMaxMin();
    if (v == TMyAxisFormat::Log) {
        if (FYMax <= 0) {
            FYMin = 1;
            FYMax = 10;
        } else if (FYMin <= 0) {
            FYMin = FYMax * 0.1;
        }
        FLogYMax = std::log10(FYMax);
        FLogYMin = std::log10(FYMin);
    }
    if (FAutoRedraw)
        DrawPlotsAndLabels();
}

void LMyFFTDraw::SetShowXLabel(bool v) {
    FShowXLabel = v;
    // Labels and titles take their margin from the plot, so the layout runs before the redraw. It
    // runs even with FAutoRedraw off, which keeps the coordinate methods in step with the new
    // margins.
    ResizePaintPage();
    if (FAutoRedraw)
        Redraw();
}

void LMyFFTDraw::SetShowYLabel(bool v) {
    FShowYLabel = v;
    ResizePaintPage();
    if (FAutoRedraw)
        Redraw();
}

void LMyFFTDraw::SetShowXTitle(bool v) {
    FShowXTitle = v;
    ResizePaintPage();
    if (FAutoRedraw)
        Redraw();
}

void LMyFFTDraw::SetShowYTitle(bool v) {
    FShowYTitle = v;
    ResizePaintPage();
    if (FAutoRedraw)
        Redraw();
}

void LMyFFTDraw::SetShowPlotTitle(bool v) {
    FShowPlotTitle = v;
    ResizePaintPage();
    if (FAutoRedraw)
        Redraw();
}

void LMyFFTDraw::SetXLabelFormat(TStringFloatFormat v) {
    FXLabelFormat = v;
    // Sets the flag to the value it already has, just to run the layout and redraw; the other
    // label setters below do the same, as a changed number format can change the space needed.
    SetShowXLabel(FShowXLabel);
}
void LMyFFTDraw::SetXLabelPrecision(int v) {
    FXLabelPrecision = v;
    SetShowXLabel(FShowXLabel);
}
void LMyFFTDraw::SetXLabelDigits(int v) {
    FXLabelDigits = v;
    SetShowXLabel(FShowXLabel);
}
void LMyFFTDraw::SetYLabelFormat(TStringFloatFormat v) {
    FYLabelFormat = v;
    SetShowYLabel(FShowYLabel);
}
void LMyFFTDraw::SetYLabelPrecision(int v) {
    FYLabelPrecision = v;
    SetShowYLabel(FShowYLabel);
}
void LMyFFTDraw::SetYLabelDigits(int v) {
    FYLabelDigits = v;
    SetShowYLabel(FShowYLabel);
}

// The coordinate box lies over the plot and takes no margin, so no layout is needed. It is cleared
// and queued before the curves are drawn.
void LMyFFTDraw::SetShowCoordinates(bool v) {
    FShowCoordinates = v;
    if (Visible() && FAutoRedraw) {
        FCoordPage.Clear(FColor);
        UpdatePaintPage(&FCoordPage);
        DrawAllPlots();
    }
}

// Switching on rescales to the curves at once; switching off keeps the current limits, since
// FindXMaxMin then returns directly.
void LMyFFTDraw::SetXAutoScale(bool v) {
    FXAutoScale = v;
    FindXMaxMin();
    if (FAutoRedraw)
        DrawPlotsAndLabels();
}

void LMyFFTDraw::SetYAutoScale(bool v) {
    FYAutoScale = v;
    FindYMaxMin();
    if (FAutoRedraw)
        DrawPlotsAndLabels();
}

// While auto scale is on, the value lasts until the next curve change.
void LMyFFTDraw::SetXMax(double v) {
    FXMax = v;
    CompareMaxMin();
    CalculateLogMaxMin();
    if (FAutoRedraw)
        DrawPlotsAndLabels();
}
// A minimum equal to the maximum moves the maximum, not the minimum: setting 5 on a linear axis
// that ends at 5 gives 5..6.
void LMyFFTDraw::SetXMin(double v) {
    FXMin = v;
    CompareMaxMin();
    CalculateLogMaxMin();
    if (FAutoRedraw)
        DrawPlotsAndLabels();
}
void LMyFFTDraw::SetYMax(double v) {
    FYMax = v;
    CompareMaxMin();
    CalculateLogMaxMin();
    if (FAutoRedraw)
        DrawPlotsAndLabels();
}
void LMyFFTDraw::SetYMin(double v) {
    FYMin = v;
    CompareMaxMin();
    CalculateLogMaxMin();
    if (FAutoRedraw)
        DrawPlotsAndLabels();
}

// Held to 1..10, so 0 gives 1 and 25 gives 10.
void LMyFFTDraw::SetPointSize(int v) {
    FPointSize = std::clamp(v, 1, 10);
    if (FAutoRedraw)
        DrawAllPlots();
}

// Grid, tick and grid colour changes leave the limits and margins as they are, so drawing the plot
// alone is enough.
void LMyFFTDraw::SetShowHorzGrid(bool v) {
    FShowHorzGrid = v;
    if (FAutoRedraw)
        DrawAllPlots();
}
void LMyFFTDraw::SetShowVertGrid(bool v) {
    FShowVertGrid = v;
    if (FAutoRedraw)
        DrawAllPlots();
}
void LMyFFTDraw::SetShowHorzTicks(bool v) {
    FShowHorzTicks = v;
    if (FAutoRedraw)
        DrawAllPlots();
}
void LMyFFTDraw::SetShowVertTicks(bool v) {
    FShowVertTicks = v;
    if (FAutoRedraw)
        DrawAllPlots();
}
void LMyFFTDraw::SetGridColor(const QColor& v) {
    FGridColor = v;
    if (FAutoRedraw)
        DrawAllPlots();
}
void LMyFFTDraw::SetHorzTickLength(int v) {
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    // The bound is the control's width at this moment; a later resize does not adjust the stored
    // length.
    FHorzTickLength = std::clamp(v, 0, std::max(0, width()));
    if (FAutoRedraw)
        DrawAllPlots();
}
void LMyFFTDraw::SetVertTickLength(int v) {
    FVertTickLength = std::clamp(v, 0, std::max(0, height()));
    if (FAutoRedraw)
        DrawAllPlots();
}
void LMyFFTDraw::SetNumHorzGrid(int v) {
    // A negative count becomes 0. The labels are redrawn along with the plot here, unlike in the
    // setters above.
    FNumHorzGrid = std::max(0, v);
    if (FAutoRedraw)
        DrawPlotsAndLabels();
}
void LMyFFTDraw::SetNumVertGrid(int v) {
    FNumVertGrid = std::max(0, v);
    if (FAutoRedraw)
        DrawPlotsAndLabels();
}

// Switch it off, change several settings and switch it on again, and they all appear in one
// redraw.
void LMyFFTDraw::SetAutoRedraw(bool v) {
    FAutoRedraw = v;
    if (v)
        Redraw();
}

// Needs no layout: the height of the title band comes from the font, not from the text.
void LMyFFTDraw::SetXTitle(const QString& v) {
    FXTitle = v;
    if (FAutoRedraw)
        DrawTitles();
}
void LMyFFTDraw::SetPlotTitle(const QString& v) {
    FPlotTitle = v;
    if (FAutoRedraw)
        DrawTitles();
}
void LMyFFTDraw::SetYTitle(const QString& v) {
    FYTitle = v;
    // Unlike the other titles, this one's text is measured in the layout, to size the work layer.
    ResizePaintPage();
    if (FAutoRedraw)
        DrawTitles();
}

void LMyFFTDraw::SetPlotTitleFont(const GraphFont& v) {
    FPlotTitleFont = v;
    // The layout gives the font to the layer just when the title is shown, so it is set here for a
    // hidden title too.
    FPlotTitlePage.SetFont(v.Font);
    ResizePaintPage();
    if (FAutoRedraw)
        Redraw();
}
void LMyFFTDraw::SetAxisTitleFont(const GraphFont& v) {
    FAxisTitleFont = v;
    FXTitlePage.SetFont(v.Font);
    FYTitlePage.SetFont(v.Font);
    ResizePaintPage();
    if (FAutoRedraw)
        Redraw();
}
void LMyFFTDraw::SetAxisLabelFont(const GraphFont& v) {
    FAxisLabelFont = v;
    FXLabelPage.SetFont(v.Font);
    FYLabelPage.SetFont(v.Font);
    // The font's height sets the label row and its digit widths set the left column, so the plot's
    // bounds have to be found again before drawing.
    ResizePaintPage();
    if (FAutoRedraw)
        Redraw();
}
void LMyFFTDraw::SetMouseCoordFont(const GraphFont& v) {
    FMouseCoordFont = v;
    FCoordPage.SetFont(v.Font);
    // A new font resizes the coordinate box and leaves the margins alone, so the titles need no
    // redraw.
    ResizePaintPage();
    if (FAutoRedraw)
        DrawPlotsAndLabels();
}
