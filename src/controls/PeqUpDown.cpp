/*
 * Draws a two-arrow button and turns a left press into a step of +1 or -1, handed at once to the
 * OnStep callback; no value is kept here.
 */
#include "controls/PeqUpDown.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

PeqUpDown::PeqUpDown(QWidget* parent) : QWidget(parent) {
    // The up-down takes no keyboard focus of its own, so a press here does not make it the focus
    // widget in place of an edit box.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void PeqUpDown::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(palette().color(QPalette::Mid));
    p.setBrush(palette().color(QPalette::Button));
    p.drawRoundedRect(r, 2, 2);
    p.drawLine(QPointF(r.left() + 2, r.center().y()), QPointF(r.right() - 2, r.center().y()));
    p.setPen(Qt::NoPen);
    p.setBrush(palette().color(QPalette::ButtonText));
    const double w = std::min(r.width() * 0.5, 8.0);
    const double cx = r.center().x();
    const double h = r.height() / 2;
    const double th = std::min(h * 0.4, 4.0);
    QPainterPath up;
    up.moveTo(cx - w / 2, h / 2 + th / 2);
    up.lineTo(cx + w / 2, h / 2 + th / 2);
    up.lineTo(cx, h / 2 - th / 2);
    up.closeSubpath();
    QPainterPath down;
    down.moveTo(cx - w / 2, h + h / 2 - th / 2);
    down.lineTo(cx + w / 2, h + h / 2 - th / 2);
    down.lineTo(cx, h + h / 2 + th / 2);
    down.closeSubpath();
    p.drawPath(up);
    p.drawPath(down);
}

void PeqUpDown::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !OnStep)
        return;
    // With a height of 25 the middle is 12.5, so y 12 steps up and y 13 steps down.
    OnStep(event->position().y() < height() / 2.0 ? 1 : -1);
}
