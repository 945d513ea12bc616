#include "dialogs/LConfirmWindow.h"

#include "platform/Controls.h"

#include <QPainter>
#include <QPainterPath>

LConfirmWindow::LConfirmWindow(const QString& name, const QString& labelName, const QString& cancelName,
                               bool withCancel, QWidget* parent)
    : LSecondaryWindow(name, parent) {
    setFixedSize(360, 150);
    FMessage = new LLabel(this);
    FMessage->setObjectName(labelName);
    FMessage->setGeometry(84, 22, 260, 60);
    FMessage->setWordWrap(true);
    btnOK = new LBmpButton(this);
    btnOK->setObjectName("btnOK");
    if (withCancel) {
        btnOK->setGeometry(150, 102, 90, 30);
        Cancel = new LBmpButton(this);
        Cancel->setObjectName(cancelName);
        Cancel->setGeometry(250, 102, 90, 30);
    } else {
        btnOK->setGeometry(250, 102, 90, 30);
    }
}

void LConfirmWindow::paintEvent(QPaintEvent* e) {
    LSecondaryWindow::paintEvent(e);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The sign: a lit ring with a question mark.
    const QRectF ring(22, 26, 44, 44);
    QRadialGradient g(ring.center(), 26);
    g.setColorAt(0, QColor(0x2f, 0xb8, 0xe8, 90));
    g.setColorAt(1, QColor(0x2f, 0xb8, 0xe8, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(ring.adjusted(-6, -6, 6, 6));
    p.setPen(QPen(Theme::Accent, 2.5));
    p.setBrush(QColor(0x10, 0x1c, 0x26));
    p.drawEllipse(ring);
    QFont f = font();
    f.setBold(true);
    f.setPixelSize(26);
    p.setFont(f);
    p.setPen(Theme::Value);
    p.drawText(ring, Qt::AlignCenter, "?");
    p.setPen(QPen(Theme::Border, 1));
    p.drawLine(QPointF(14, 92.5), QPointF(width() - 14, 92.5));
}
