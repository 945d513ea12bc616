#pragma once

#include "controls/FloatFormat.h"
#include "controls/TPaintPage.h"
#include "controls/TPlotList.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QPolygon>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class QPainter;
class QTimer;

enum class TMyAxisStyle : int { Box, Centered, CenteredBox, LB, None };
enum class TMyAxisFormat : int { Linear, Log };
// X point count N = 256 x 2^value.
enum class TFFTNumber : int { n256, n512, n1024, n2048, n4096 };
// Top frequency 24000 x (value + 1) Hz; n192000 gives 72 kHz.
enum class TSampleRate : int { n48000, n96000, n192000 };

// Band marker shapes and their texts.
enum TBlockKind : int {
    SquareNumber = 0,
    CircleNumber = 1,
    SquareLPF = 2,
    SquareHPF = 3,
    CircleL = 4,
    CircleM = 5,
    CircleH = 6,
};

// A font together with the colour its texts are drawn in.
struct GraphFont {
    QFont Font;
    QColor Color;
};

// Frequency-response graph: plots curves given by the caller against a
// logarithmic frequency axis counted in curve points and a dB axis, and
// carries the EQ overlay (band markers, the selected band's labels and
// translucent fill, one free text). It computes nothing; the EQ code feeds it.
//
// Everything is drawn into off-screen layers. The plot layer holds grid and
// axes only; the curves and the overlay are painted from their stored state
// over a copy each time the layer reaches the screen, so repeated updates
// look the same however often they come, and a drag redraws no grid.
class LMyFFTDraw : public QWidget {
    Q_OBJECT
public:
    static constexpr int BlockCount = 50;
    static constexpr int CurveCapacity = 4100;

    explicit LMyFFTDraw(QWidget* parent = nullptr);
    // A new graph beside `source` (same parent) showing a copy of it.
    explicit LMyFFTDraw(const LMyFFTDraw* source);
    ~LMyFFTDraw() override;

    // --- copying
    void AssignPlot(const LMyFFTDraw* other);
    void AssignPlotData(const LMyFFTDraw* other);
    void AppendPlotData(const LMyFFTDraw* other);
    virtual void AssignPlotProperties(const LMyFFTDraw* other);

    // --- curves
    bool FFTDraw(const double* x, const double* y, int n, int id, const QColor& color, TMyPlotStyle style);
    bool FFTDraw(const double* y, int n, int id, const QColor& color, TMyPlotStyle style);
    bool FFTDraw(const double* y, int n, double xmin, double xmax, int id, const QColor& color,
                 TMyPlotStyle style);
    bool RemovePlot(int id);
    bool SetPlotColor(const QColor& color, int id);
    bool SetPlotStyle(TMyPlotStyle style, int id);
    bool GetPlotColor(QColor& color, int id) const;
    bool GetPlotStyle(TMyPlotStyle& style, int id) const;
    bool GetPlotNumPoints(int& count, int id) const;
    bool GetPlotX(std::vector<double>& out, int id) const;
    bool GetPlotY(std::vector<double>& out, int id) const;
    const TPlotList& PlotList() const { return *FPlotList; }

    // --- ranges
    void SetXYMinMax(double xmin, double xmax, double ymin, double ymax);
    void FindXMaxMin();
    void FindYMaxMin();
    void CompareMaxMin();
    void CalculateLogMaxMin();

    // --- coordinates: axis values to plot-layer pixels and control pixels to axis values
    double ScreenX(double v) const;
    double ScreenY(double v) const;
    double FFTScreenX(double v) const { return ScreenX(v); }
    double FFTScreenY(double v) const { return ScreenY(v); }
    double PlotX(double x) const;
    double PlotY(double y) const;
    int GetPlotWidth() const { return FPlotPage.Width(); }
    int GetPlotHeight() const { return FPlotPage.Height(); }
    // The plot area in control coordinates.
    QRect PlotRect() const { return FPlotPage.DestRect; }
    bool SetPlotWidth(int width);
    // Axis position of a frequency for this graph's point count and top frequency.
    double FrequencyIndex(double freq) const;
    int PointCount() const { return 256 << static_cast<int>(FFFTNumber); }
    double TopFrequency() const { return 24000.0 * (static_cast<int>(FSampleRate) + 1); }

    // --- paint cycle
    void Redraw();
    void DrawPlotsAndLabels();
    void DrawPlotsAndLabelsNoUpdate();
    void RedrawScreen();
    void UpdatePaintPage(TPaintPage* page);
    void ResizePaintPage();
    // Lays out and redraws every layer at the next paint.
    void Invalidate();
    // Lays the layers out now if the size changed, as the next paint would.
    void CheckLayoutForTest() { CheckLayout(); }
    // What the control shows, as it would reach the screen.
    const QImage& ScreenImage() const;
    // Bytes of pixels held in the layers and the screen image.
    qsizetype ImageBytes() const;

    // --- axes, grid, curves, labels, titles
    void DrawAllPlots();
    void DrawOnePlot(const TPlotListMember* member);
    void DrawGrid();
    void DrawTicks();
    void DrawAxis();
    void DrawXAxisLabels();
    void DrawYAxisLabels();
    void DrawTitles();
    void ClearPlot();

    // --- EQ overlay
    void DrawBlock(double gain, double x, const QColor& color, int index, bool hidden, int kind);
    int SetBlockParameter(int index, double freq, double gain, double q, int type);
    QPoint GetBlockPos(int index) const;
    void DrawParam(int type, double gain, double x, float freq, double q, const QColor& color);
    void DrawCurveFill(int type, const double* curve, int count);
    void SetCurveDisplay(bool show) { FCurveDisplay = show; }
    bool CurveDisplay() const { return FCurveDisplay; }
    void SetParameterDisplay(bool show) { FParameterDisplay = show; }
    bool ParameterDisplay() const { return FParameterDisplay; }
    void UpdateCurvePage() { UpdatePaintPage(&FPlotPage); }
    void DrawTextA(int x, int y, int size, const QColor& color, const QString& fontName, const QString& text);
    QString OverlayText() const { return FText; }
    void DrawLine(double x, const QColor& color, bool marker);
    void SetLineSize(int size);

    // --- mouse navigation (fed by the caller, or by the control itself when
    // SetMouseNavigation is on)
    virtual void MouseDown1(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    virtual void MouseMove1(Qt::KeyboardModifiers shift, int x, int y);
    virtual void MouseUp1(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    virtual void DblClick1();
    void DrawMouseCoord();
    void SetMouseNavigation(bool on) { FMouseNavigation = on; }
    // The buttons held at the last mouse event the control received.
    Qt::MouseButtons ButtonsHeld() const { return FButtonsHeld; }
    bool Panning() const { return FPanning; }
    bool Zooming() const { return FZooming; }
    bool RubberBanding() const { return FRubberBanding; }
    QRect RubberRect() const { return FRubberRect; }

    virtual void Change();

    // --- properties
    int Tag() const;
    void SetTag(int tag);
    QColor Color() const { return FColor; }
    void SetColor(const QColor& color);
    // The control's own shown flag: only an explicit hide() clears it.
    bool Visible() const;

    double YMax() const { return FYMax; }
    double YMin() const { return FYMin; }
    double XMax() const { return FXMax; }
    double XMin() const { return FXMin; }
    virtual void SetYMax(double v);
    virtual void SetYMin(double v);
    virtual void SetXMax(double v);
    virtual void SetXMin(double v);
    bool YAutoScale() const { return FYAutoScale; }
    bool XAutoScale() const { return FXAutoScale; }
    virtual void SetYAutoScale(bool v);
    virtual void SetXAutoScale(bool v);
    TMyAxisFormat XAxisFormat() const { return FXAxisFormat; }
    TMyAxisFormat YAxisFormat() const { return FYAxisFormat; }
    virtual void SetXAxisFormat(TMyAxisFormat v);
    virtual void SetYAxisFormat(TMyAxisFormat v);
    TFFTNumber FFTNuimber() const { return FFFTNumber; }
    void SetFFTNuimber(TFFTNumber v) { FFFTNumber = v; }
    TSampleRate SampleRate() const { return FSampleRate; }
    void SetSampleRate(TSampleRate v) { FSampleRate = v; }

    QColor AxisColor() const { return FAxisColor; }
    virtual void SetAxisColor(const QColor& v);
    TMyAxisStyle AxisStyle() const { return FAxisStyle; }
    virtual void SetAxisStyle(TMyAxisStyle v);
    QColor GridColor() const { return FGridColor; }
    virtual void SetGridColor(const QColor& v);
    bool ShowHorzGrid() const { return FShowHorzGrid; }
    bool ShowVertGrid() const { return FShowVertGrid; }
    virtual void SetShowHorzGrid(bool v);
    virtual void SetShowVertGrid(bool v);
    int NumHorzGrid() const { return FNumHorzGrid; }
    int NumVertGrid() const { return FNumVertGrid; }
    virtual void SetNumHorzGrid(int v);
    virtual void SetNumVertGrid(int v);
    bool ShowHorzTicks() const { return FShowHorzTicks; }
    bool ShowVertTicks() const { return FShowVertTicks; }
    virtual void SetShowHorzTicks(bool v);
    virtual void SetShowVertTicks(bool v);
    int HorzTickLength() const { return FHorzTickLength; }
    int VertTickLength() const { return FVertTickLength; }
    virtual void SetHorzTickLength(int v);
    virtual void SetVertTickLength(int v);
    int PointSize() const { return FPointSize; }
    virtual void SetPointSize(int v);

    bool ShowXLabel() const { return FShowXLabel; }
    bool ShowYLabel() const { return FShowYLabel; }
    virtual void SetShowXLabel(bool v);
    virtual void SetShowYLabel(bool v);
    TStringFloatFormat XLabelFormat() const { return FXLabelFormat; }
    TStringFloatFormat YLabelFormat() const { return FYLabelFormat; }
    virtual void SetXLabelFormat(TStringFloatFormat v);
    virtual void SetYLabelFormat(TStringFloatFormat v);
    int XLabelPrecision() const { return FXLabelPrecision; }
    int YLabelPrecision() const { return FYLabelPrecision; }
    virtual void SetXLabelPrecision(int v);
    virtual void SetYLabelPrecision(int v);
    int XLabelDigits() const { return FXLabelDigits; }
    int YLabelDigits() const { return FYLabelDigits; }
    virtual void SetXLabelDigits(int v);
    virtual void SetYLabelDigits(int v);

    bool ShowXTitle() const { return FShowXTitle; }
    bool ShowYTitle() const { return FShowYTitle; }
    bool ShowPlotTitle() const { return FShowPlotTitle; }
    virtual void SetShowXTitle(bool v);
    virtual void SetShowYTitle(bool v);
    virtual void SetShowPlotTitle(bool v);
    QString XTitle() const { return FXTitle; }
    QString YTitle() const { return FYTitle; }
    QString PlotTitle() const { return FPlotTitle; }
    virtual void SetXTitle(const QString& v);
    virtual void SetYTitle(const QString& v);
    virtual void SetPlotTitle(const QString& v);
    const GraphFont& PlotTitleFont() const { return FPlotTitleFont; }
    const GraphFont& AxisTitleFont() const { return FAxisTitleFont; }
    const GraphFont& AxisLabelFont() const { return FAxisLabelFont; }
    const GraphFont& MouseCoordFont() const { return FMouseCoordFont; }
    virtual void SetPlotTitleFont(const GraphFont& v);
    virtual void SetAxisTitleFont(const GraphFont& v);
    virtual void SetAxisLabelFont(const GraphFont& v);
    virtual void SetMouseCoordFont(const GraphFont& v);

    bool AutoRedraw() const { return FAutoRedraw; }
    virtual void SetAutoRedraw(bool v);
    bool ShowCoordinates() const { return FShowCoordinates; }
    virtual void SetShowCoordinates(bool v);
    bool MouseControl() const { return FMouseControl; }
    void SetMouseControl(bool v) { FMouseControl = v; }
    double MouseX() const { return FMouseX; }
    double MouseY() const { return FMouseY; }

signals:
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void DblClick();
    void OnChange(LMyFFTDraw* sender);
    void Painted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    // Which parameter texts a label type shows, and where, relative to the point.
    struct ParamLayout {
        bool Q = false, Freq = false, Gain = false;
        int Above[3] = {0, 0, 0}; // offsets of the drawn texts, in drawing order
        int Below[3] = {0, 0, 0};
    };
    virtual ParamLayout ParamLabels(int type, bool onRepaint) const;
    virtual bool BlockKindDrawn(int kind) const;
    virtual int BlockLabelType(double blockType) const;
    virtual QString YLabelText(double v) const;
    virtual QString YLogLabelText(int decade) const;
    void CopyCommonProperties(const LMyFFTDraw* other);

    void Paint();
    // Layers are drawn and copied to the screen image only when it is needed
    // (painting, or a read of the image), from the state of that moment.
    void ComposeScreen();
    // Makes the screen image anew when the control's size changed or it was
    // given back; true when it did.
    bool NewScreenImage();
    void RefreshPlotLayer();
    // True when the layer's pixels may differ from the copy on the screen image.
    bool RefreshXLabelLayer();
    bool RefreshYLabelLayer();
    void RefreshTitleLayers();
    // Asks for a frame, at most one per display refresh: requests in between
    // are merged into the next frame.
    void RequestUpdate(const QRect& rect);
    // A hidden graph gives its images back; showing or reading it draws them again.
    void ReleaseImages();
    // Lays the layers out when the size changed since the last layout, so
    // that the graph draws correctly before its first paint too.
    void CheckLayout();
    void SetProperties();
    void Initialize();

    // Overlay, painted over the plot layer's copy on its way to the screen.
    void PaintOverlay(QPainter& p);
    void PaintCurves(QPainter& p);
    void PaintCurve(QPainter& p, const TPlotListMember* member);
    void BlockPaint(QPainter& p);
    void CuveDisplayPaint(QPainter& p);
    void TextPaint(QPainter& p);
    void LinePaint(QPainter& p);
    void ShowParam(QPainter& p, int type, double gain, double x, float freq, double q, const QColor& color,
                   bool onRepaint);
    void PaintMarker(QPainter& p, double sx, double sy, int kind, int index, const QColor& color,
                     int penWidth);
    void PaintFill(QPainter& p, const double* curve, int count, bool outlineClosing);
    void SetBlockPosition(double sx, double sy, int index);

    // Plot state.
    std::unique_ptr<TPlotList> FPlotList;
    TPaintPage FPlotPage, FXLabelPage, FYLabelPage, FPlotTitlePage, FXTitlePage, FYTitlePage, FMarginPage,
        FYTitleWorkPage, FCoordPage;
    QImage FScreen;
    int FLastWidth = 0, FLastHeight = 0;
    double FLogXMin = 0, FLogXMax = 0, FLogYMin = 0, FLogYMax = 0;
    bool FFullPaintPending = true;
    bool FPlotStale = false, FXLabelStale = false, FYLabelStale = false, FTitlesStale = false;
    std::vector<TPaintPage*> FPendingPages;
    bool FInPaint = false;
    QElapsedTimer FFrameClock;
    QTimer* FFrameTimer = nullptr;
    QRect FDeferredRect;

    // What the grid, ticks and axes of the plot layer are drawn from: while it
    // stays the same the layer is kept as it is under the moving curves.
    struct GridKey {
        int W = 0, H = 0;
        QRgb Back = 0, Grid = 0, Axis = 0;
        double XMin = 0, XMax = 0, YMin = 0, YMax = 0, LogXMin = 0, LogXMax = 0, LogYMin = 0, LogYMax = 0;
        int XFormat = 0, YFormat = 0, Style = 0, NumHorz = 0, NumVert = 0, HorzTick = 0, VertTick = 0;
        int Points = 0;
        double Top = 0;
        bool HorzGrid = false, VertGrid = false, HorzTicks = false, VertTicks = false, Shown = false;
        bool operator==(const GridKey&) const = default;
    };
    GridKey CurrentGridKey() const;
    GridKey FGridKey;
    bool FGridDrawn = false;
    // What a label layer shows: it is drawn again only when this changes.
    struct LabelItem {
        int X = 0, Y = 0;
        QString Text;
        bool operator==(const LabelItem&) const = default;
    };
    struct LabelKey {
        QRect Rect;
        QRgb Back = 0, Fore = 0;
        QString Font;
        std::vector<LabelItem> Items;
        bool operator==(const LabelKey&) const = default;
    };
    LabelKey FXLabelKey, FYLabelKey;
    bool FXLabelDrawn = false, FYLabelDrawn = false;
    bool FXLabelOnScreen = false, FYLabelOnScreen = false;
    QFont FMarkerFont, FMarkerCutFont, FParamFont, FTextQFont;

    // Properties.
    double FYMax = 18.0, FYMin = -18.0, FXMax = 4130.0, FXMin = 1030.0;
    bool FYAutoScale = true, FXAutoScale = true;
    TMyAxisFormat FXAxisFormat = TMyAxisFormat::Linear, FYAxisFormat = TMyAxisFormat::Linear;
    TFFTNumber FFFTNumber = TFFTNumber::n4096;
    TSampleRate FSampleRate = TSampleRate::n48000;
    QColor FColor = Qt::black;
    QColor FAxisColor, FGridColor;
    TMyAxisStyle FAxisStyle = TMyAxisStyle::CenteredBox;
    bool FShowHorzGrid = true, FShowVertGrid = true, FShowHorzTicks = true, FShowVertTicks = true;
    int FNumHorzGrid = 11, FNumVertGrid = 10, FHorzTickLength = 0, FVertTickLength = 0, FPointSize = 2;
    bool FShowXLabel = true, FShowYLabel = true;
    TStringFloatFormat FXLabelFormat = sffGeneral, FYLabelFormat = sffGeneral;
    int FXLabelPrecision = 4, FYLabelPrecision = 5, FXLabelDigits = 4, FYLabelDigits = 4;
    bool FShowXTitle = false, FShowYTitle = false, FShowPlotTitle = false;
    QString FXTitle, FYTitle, FPlotTitle;
    GraphFont FPlotTitleFont, FAxisTitleFont, FAxisLabelFont, FMouseCoordFont;
    bool FAutoRedraw = true, FShowCoordinates = true, FMouseControl = true;
    double FMouseX = 0, FMouseY = 0;

    // Markers.
    std::array<double, BlockCount> FBlockX{}, FBlockGain{}, FBlockFreq{}, FBlockParamGain{}, FBlockQ{},
        FBlockType{}, FBlockScreenX{}, FBlockScreenY{};
    std::array<QColor, BlockCount> FBlockColor;
    std::array<QPoint, BlockCount> FBlockPos{};
    std::array<bool, BlockCount> FBlockHidden{}, FBlockOnce{};
    std::array<int, BlockCount> FBlockKind{};

    // Selected band.
    bool FCurveDisplay = false, FParameterDisplay = false;
    int FParamType = 0;
    double FParamGain = 0, FParamX = 0, FParamQ = 0;
    float FParamFreq = 0;
    QColor FParamColor;
    std::vector<double> FCurve;
    int FCurveCount = 0;
    // Drawn once by DrawParam / DrawCurveFill until the next full redraw of the plot layer.
    bool FParamOnce = false, FFillOnce = false;

    // Overlay text and the vertical line.
    int FTextX = 0, FTextY = 0, FTextSize = 0;
    QString FTextFont, FText;
    QColor FTextColor;
    double FLineX = 0;
    int FLineScreenX = 0, FLineSize = 0;
    QColor FLineColor;
    bool FLineMarker = false, FLineShown = false;

    // Mouse navigation.
    int FLastMouseX = 0, FLastMouseY = 0, FBandAnchorX = 0, FBandAnchorY = 0;
    bool FPanning = false, FZooming = false, FRubberBanding = false, FRubberShown = false;
    QRect FRubberRect;
    bool FMouseNavigation = false;
    Qt::MouseButtons FButtonsHeld;
};

// Pixel of a screen coordinate, truncated toward zero; non-finite and huge
// values land far outside any layer instead of overflowing the conversion.
int GraphPixel(double v);

// Collapses a pixel polyline to the first, highest, lowest and last point of
// each pixel column, in their order: a line through them covers the same
// pixels with a few points a column instead of every curve point.
class ColumnPoints {
public:
    explicit ColumnPoints(QPolygon& out) : FOut(out) {}
    void Add(QPoint p);
    // Ends the open column; call before the polyline is used.
    void Close();
    bool Open() const { return FOpen; }

private:
    void Put(QPoint p);
    QPolygon& FOut;
    bool FOpen = false;
    QPoint FFirst, FTop, FBottom, FLast;
    int FSeq = 0, FTopSeq = 0, FBottomSeq = 0;
};
