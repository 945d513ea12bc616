#include "main/MainPlaces.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

void LGraphPlace::paintEvent(QPaintEvent* e) {
    LPanel::paintEvent(e);
    QPainter p(this);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    // Decade grid of the frequency axis (20 Hz .. 20 kHz) and 6 dB rows.
    const double lo = std::log10(20.0), hi = std::log10(20000.0);
    p.setPen(QPen(QColor(0x1e, 0x2a, 0x22), 1));
    for (int dec = 1; dec <= 4; ++dec)
        for (int m = 1; m <= 9; ++m) {
            // The loops run from 10 to 90000 Hz, so the ends outside 20 Hz to 20 kHz are skipped.
            // On the logarithmic axis 200 Hz lies at (2.301 - 1.301) / 3, a third of the width.
            const double f = m * std::pow(10.0, dec);
            if (f < 20 || f > 20000)
                continue;
            const double x = r.left() + (std::log10(f) - lo) / (hi - lo) * r.width();
            p.setPen(QPen(m == 1 ? QColor(0x26, 0x3a, 0x2c) : QColor(0x17, 0x21, 0x1b), 1));
            p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
        }
    for (int k = 1; k < 6; ++k) {
        const double y = r.top() + k * r.height() / 6.0;
        p.setPen(QPen(k == 3 ? QColor(0x2a, 0x44, 0x30) : QColor(0x17, 0x21, 0x1b), 1));
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
}

void LBandTablePlace::paintEvent(QPaintEvent* e) {
    LPanel::paintEvent(e);
    // Leaves the bare panel and keeps the row height below from dividing by zero.
    if (FRows <= 0)
        return;
    QPainter p(this);
    const double h = (height() - 4.0) / FRows;
    for (int i = 0; i < FRows; ++i) {
        const QRectF row(2, 2 + i * h, width() - 4, h - 2);
        p.fillRect(row, i % 2 ? QColor(0x12, 0x17, 0x1d) : QColor(0x0f, 0x13, 0x18));
        p.setPen(QColor(0x55, 0x62, 0x72));
        p.drawText(QRectF(row.left() + 6, row.top(), 28, row.height()), Qt::AlignVCenter,
                   QString::number(i + 1));
    }
}

void LLevelBarPlace::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The base class does not paint here, so the whole area is filled first.
    p.fillRect(rect(), QColor(0x08, 0x0a, 0x0d));
    const int n = 9;
    const double h = height() / double(n);
    for (int i = 0; i < n; ++i) {
        // Segments count from the top: one red, one amber, then seven green.
        const QColor c = i == 0   ? QColor(0x40, 0x10, 0x10)
                         : i == 1 ? QColor(0x40, 0x36, 0x0c)
                                  : QColor(0x10, 0x34, 0x18);
        p.fillRect(QRectF(1, i * h + 1, width() - 2, h - 2), c);
    }
}
