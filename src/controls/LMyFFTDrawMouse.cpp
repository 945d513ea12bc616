// Mouse navigation of LMyFFTDraw: pan, zoom, rubber-band zoom, autoscale on
// a double click and the coordinate read-out.
#include "controls/LMyFFTDraw.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

// Starts a drag. The signal goes out first, then the left button with its modifiers raises one of
// three mode flags, which MouseMove1 acts on and MouseUp1 lowers.
void LMyFFTDraw::MouseDown1(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
    emit MouseDown(button, shift, x, y);
    if (button == Qt::LeftButton) {
        // Masking drops modifiers such as Meta and the keypad flag, which would spoil the equality
        // tests. Alt and Ctrl held together match neither value, so that drag pans.
        const Qt::KeyboardModifiers mods =
            shift & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
        if (mods == Qt::AltModifier)
            FZooming = true;
        else if (mods == Qt::ControlModifier)
            FRubberBanding = true;
        else
            FPanning = true;
    }
    if (FRubberBanding && FMouseControl) {
        FRubberRect = QRect(x, y, 2, 2);
        // The anchor is kept apart from the rectangle, whose top left corner leaves the press
        // point once the drag goes up or left.
        FBandAnchorX = x;
        FBandAnchorY = y;
        FRubberShown = true;
        update();
    }
    FLastMouseX = x;
    FLastMouseY = y;
}

void LMyFFTDraw::MouseMove1(Qt::KeyboardModifiers shift, int x, int y) {
    emit MouseMove(shift, x, y);
    // Deltas run from the previous event, not from the press, because pan and zoom change the
    // range a step at a time.
    const int dx = x - FLastMouseX;
    const int dy = y - FLastMouseY;
    FLastMouseX = x;
    FLastMouseY = y;
    const double w = GetPlotWidth();
    const double h = GetPlotHeight();
    if (FMouseControl && w > 0 && h > 0 && (FPanning || FZooming)) {
        const bool logX = FXAxisFormat == TMyAxisFormat::Log;
        const bool logY = FYAxisFormat == TMyAxisFormat::Log;
        // In axis units on a linear axis, in decades on a logarithmic one. Moving 10 pixels on a
        // 500 pixel plot of 0 to 100 gives rx = 2; moving 100 of 300 pixels across three decades
        // gives rx = 1 and fx = 10.
        const double rx = dx * (logX ? FLogXMax - FLogXMin : FXMax - FXMin) / w;
        const double ry = dy * (logY ? FLogYMax - FLogYMin : FYMax - FYMin) / h;
        const double fx = std::pow(10.0, rx);
        const double fy = std::pow(10.0, ry);
        if (FPanning) {
            // Panning shifts both ends the same way: rx = 2 turns 0..100 into -2..98. Y has the
            // opposite sign because screen y grows downwards.
            SetXYMinMax(logX ? FXMin / fx : FXMin - rx, logX ? FXMax / fx : FXMax - rx,
                        logY ? FYMin * fy : FYMin + ry, logY ? FYMax * fy : FYMax + ry);
        } else {
            // Zooming moves the two ends against each other: dragging right narrows X (0..100
            // becomes 2..98), dragging down widens Y.
            SetXYMinMax(logX ? FXMin * fx : FXMin + rx, logX ? FXMax / fx : FXMax - rx,
                        logY ? FYMin / fy : FYMin - ry, logY ? FYMax * fy : FYMax + ry);
        }
        if (!FAutoRedraw) {
            DrawAllPlots();
            DrawXAxisLabels();
            DrawYAxisLabels();
        }
    } else if (FRubberBanding && FMouseControl) {
        // Keeps the size positive in all four directions: from anchor (100, 80) to (60, 120) the
        // rectangle is 40 by 40 at (60, 80).
        FRubberRect = QRect(std::min(x, FBandAnchorX), std::min(y, FBandAnchorY), std::abs(x - FBandAnchorX),
                            std::abs(y - FBandAnchorY));
        update();
    }
    // Read after the range change above, so the stored coordinates belong to the new range.
    FMouseX = PlotX(x);
    FMouseY = PlotY(y);
    if (!FPanning && !FZooming)
        DrawMouseCoord();
}

void LMyFFTDraw::MouseUp1(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
    emit MouseUp(button, shift, x, y);
    FPanning = false;
    FZooming = false;
    if (FRubberBanding && FMouseControl) {
        // Copied because the member is reset before the corners are converted.
        const QRect r = FRubberRect;
        FRubberShown = false;
        FRubberRect = QRect();
        update();
        // Uses left plus width, as QRect::right() is one pixel short of it. The lower edge gives
        // the Y minimum, since screen y grows downwards.
        SetXYMinMax(PlotX(r.left()), PlotX(r.left() + r.width()), PlotY(r.top() + r.height()),
                    PlotY(r.top()));
    }
    FRubberBanding = false;
}

void LMyFFTDraw::DblClick1() {
    emit DblClick();
    if (FMouseControl) {
        FindYMaxMin();
        FindXMaxMin();
        DrawPlotsAndLabels();
    }
}

void LMyFFTDraw::DrawMouseCoord() {
    if (!FShowCoordinates || !Visible() || FCoordPage.IsEmpty())
        return;
    FCoordPage.SetFont(FMouseCoordFont.Font);
    FCoordPage.Clear(FColor);
    {
        // The inner block ends this painter before the page is handed to UpdatePaintPage.
        QPainter p(&FCoordPage.Pixels());
        p.setFont(FMouseCoordFont.Font);
        p.setPen(FMouseCoordFont.Color);
        const QString xs =
            QStringLiteral("x = ") + FloatToStrF(FMouseX, FXLabelFormat, FXLabelPrecision, FXLabelDigits);
        const QString ys =
            QStringLiteral("y = ") + FloatToStrF(FMouseY, FYLabelFormat, FYLabelPrecision, FYLabelDigits);
        // drawText places the baseline, so the ascent is added to put the top of the first line at
        // 0.
        const int ascent = p.fontMetrics().ascent();
        const int h = p.fontMetrics().height();
        p.drawText(0, ascent, xs);
        p.drawText(0, h + 3 + ascent, ys);
    }
    UpdatePaintPage(&FCoordPage);
}

void LMyFFTDraw::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    FButtonsHeld = event->buttons();
    if (FMouseNavigation)
        MouseDown1(event->button(), event->modifiers(), pos.x(), pos.y());
    else
        emit MouseDown(event->button(), event->modifiers(), pos.x(), pos.y());
}

void LMyFFTDraw::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    FButtonsHeld = event->buttons();
    if (FMouseNavigation)
        MouseMove1(event->modifiers(), pos.x(), pos.y());
    else
        emit MouseMove(event->modifiers(), pos.x(), pos.y());
}

void LMyFFTDraw::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    FButtonsHeld = event->buttons();
    if (FMouseNavigation)
        MouseUp1(event->button(), event->modifiers(), pos.x(), pos.y());
    else
        emit MouseUp(event->button(), event->modifiers(), pos.x(), pos.y());
}

// Qt delivers this in place of the second press, so a double click emits DblClick there and no
// second MouseDown.
void LMyFFTDraw::mouseDoubleClickEvent(QMouseEvent* event) {
    if (FMouseNavigation)
        DblClick1();
    else
        emit DblClick();
    event->accept();
}
