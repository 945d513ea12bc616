/*
 * Builds the small fixed-size message windows and paints their sign and the line above the
 * buttons. The sign decides both the message's place and what is painted, so it must be changed
 * through SetSign, which keeps the two in step. The one-button window reuses this layout without
 * Cancel and gives its OK button the action that ends the dialog.
 */
#include "dialogs/LConfirmWindow.h"

#include "platform/Controls.h"
#include "platform/ControlsPresenter.h"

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
    // Without Cancel, OK takes the right-hand place and the Cancel pointer stays null, so users of
    // it must check.
    if (withCancel) {
        btnOK->setGeometry(150, 102, 90, 30);
        Cancel = new LBmpButton(this);
        Cancel->setObjectName(cancelName);
        Cancel->setGeometry(250, 102, 90, 30);
    } else {
        btnOK->setGeometry(250, 102, 90, 30);
    }
}

void LConfirmWindow::SetSign(Sign sign) {
    // The constructor already placed the message for Question, the initial sign, so an unchanged
    // sign needs no work.
    if (sign == FSign)
        return;
    FSign = sign;
    FMessage->setGeometry(sign == Sign::None ? QRect(24, 22, 312, 60) : QRect(84, 22, 260, 60));
    update();
}

void LConfirmWindow::paintEvent(QPaintEvent* e) {
    // The base class paints first, so that the sign and the line lie on top.
    LSecondaryWindow::paintEvent(e);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (FSign == Sign::None) {
        p.setPen(QPen(Theme::Border, 1));
        // At y 92.5 the 1 pixel pen covers exactly one pixel row; a whole number would smear it
        // over two when antialiased.
        p.drawLine(QPointF(14, 92.5), QPointF(width() - 14, 92.5));
        return;
    }
    // The sign: a lit ring with a question mark, an "i" or, in red, an "!".
    const bool error = FSign == Sign::Error;
    const QColor ringColour = error ? QColor(0xe8, 0x4a, 0x3c) : Theme::Accent;
    const QColor markColour = error ? QColor(0xff, 0xb0, 0xa8) : Theme::Value;
    const QRectF ring(22, 26, 44, 44);
    // The glow fades out at radius 26, past the ring's 22 and short of the 28 of the ellipse that
    // carries it, so no edge shows.
    QRadialGradient g(ring.center(), 26);
    QColor glow = ringColour;
    glow.setAlpha(90);
    g.setColorAt(0, glow);
    glow.setAlpha(0);
    g.setColorAt(1, glow);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(ring.adjusted(-6, -6, 6, 6));
    p.setPen(QPen(ringColour, 2.5));
    p.setBrush(error ? QColor(0x26, 0x12, 0x10) : QColor(0x10, 0x1c, 0x26));
    p.drawEllipse(ring);
    QFont f = font();
    f.setBold(true);
    f.setPixelSize(26);
    if (FSign == Sign::Info)
        f.setFamily("DejaVu Serif");
    p.setFont(f);
    p.setPen(markColour);
    p.drawText(ring, Qt::AlignCenter, FSign == Sign::Question ? "?" : FSign == Sign::Info ? "i" : "!");
    p.setPen(QPen(Theme::Border, 1));
    p.drawLine(QPointF(14, 92.5), QPointF(width() - 14, 92.5));
}

LMessageWindow::LMessageWindow(const QString& name, const QString& title, const QString& text, Sign sign,
                               QWidget* parent)
    : LConfirmWindow(name, "lbMessage", {}, false, parent) {
    SetWindowFrame(this, WindowFrame::Fixed);
    setWindowTitle(title);
    FMessage->setAlignment(Qt::AlignCenter);
    FMessage->SetCaption(text);
    SetSign(sign);
    btnOK->OnClick = [this](QObject*) { done(QDialog::Accepted); };
}

// OK's caption is looked up on each call, while title and text stay as the constructor got them.
void LMessageWindow::FormShow() {
    btnOK->SetCaption(Sid("SID_EXIT_OK"));
}
