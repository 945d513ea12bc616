/*
 * Paints the start-up splash: a card drawn once into the pixmap, with the program name, the
 * version and the base class's message line laid over it at each paint.
 */
#include "main/LSplash.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// The card behind the texts: a gradient and a response curve sweeping across.
QPixmap DrawCard() {
    QPixmap pm(640, 240);
    pm.fill(Qt::black);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 640, 240);
    g.setColorAt(0, QColor(0x10, 0x1c, 0x2a));
    g.setColorAt(1, QColor(0x06, 0x09, 0x0e));
    p.fillRect(pm.rect(), g);
    QPainterPath curve;
    for (int x = 0; x <= 640; x += 4) {
        // A damped sine around y = 80, where larger y is lower: about 103 near x = 112, then about
        // 62 near x = 328.
        const double y = 80 + 26 * std::sin(x / 70.0) * std::exp(-x / 900.0);
        if (x == 0)
            curve.moveTo(x, y);
        else
            curve.lineTo(x, y);
    }
    p.setPen(QPen(QColor(0x2f, 0xb8, 0xe8, 150), 2));
    p.drawPath(curve);
    return pm;
}

} // namespace

LSplash::LSplash() {
    setPixmap(DrawCard());
    showMessage("Loading Program....", Qt::AlignLeft | Qt::AlignBottom, Qt::white);
}

void LSplash::SetProgramName(const QString& text, int x) {
    if (text == FName && x == FNameX)
        return;
    FName = text;
    FNameX = x;
    // QSplashScreen's repaint also processes events, so the new text shows before the event loop
    // runs; the fields must be set first.
    repaint();
}

void LSplash::SetVersionX(int x) {
    if (x == FVersionX)
        return;
    FVersionX = x;
    repaint();
}

void LSplash::drawContents(QPainter* p) {
    // The card is drawn once; the texts go over it on every paint.
    QFont f("DejaVu Sans");
    f.setBold(true);
    f.setPixelSize(29);
    p->setFont(f);
    p->setPen(Qt::white);
    p->drawText(QPointF(FNameX, 130 + 29), FName);
    QFont v("DejaVu Sans");
    v.setPixelSize(19);
    p->setFont(v);
    p->setPen(QColor(0xc8, 0xd2, 0xdc));
    p->drawText(QPointF(FVersionX, 140 + 19 + 30), "Ver 1.0");
    // Back to the widget's own font, or the message line would take the version's.
    p->setFont(font());
    QSplashScreen::drawContents(p);
}
