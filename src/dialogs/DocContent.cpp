#include "dialogs/DocContent.h"

#include "platform/Controls.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int Rs232FirstTop = 420;
constexpr int Rs232PictureHeight = 100;
constexpr int Rs232PictureGap = 18;

// The title sits on the middle line of r and the note hangs 4 pixels below it. For a top of 200
// and a height of 200 the title ends at 300 and the note starts at 304, wrapped within 10 pixels
// of either side.
void DrawStandInMark(QPainter& p, const QRectF& r, const QString& title, const QString& note) {
    QFont f;
    f.setPixelSize(16);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Theme::Header);
    p.drawText(r.adjusted(0, 0, 0, -r.height() / 2), Qt::AlignHCenter | Qt::AlignBottom, title);
    f.setPixelSize(12);
    f.setBold(false);
    p.setFont(f);
    p.setPen(Theme::Amber);
    p.drawText(r.adjusted(10, r.height() / 2 + 4, -10, 0), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               note);
}

// A new pixmap's contents are undefined, so it is filled before anything is painted.
QPixmap Frame(QSize size) {
    QPixmap pm(size);
    pm.fill(Theme::Plot);
    return pm;
}

void DashedBorder(QPainter& p, const QRectF& r) {
    p.setPen(QPen(Theme::Border, 2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    // The 2 pixel pen is centred on its path; the inset of 1 keeps the whole stroke inside the
    // picture.
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 6, 6);
}

} // namespace

QSize Rs232PictureSize() {
    return {630, Rs232PictureHeight};
}

QSize IrCodePictureSize() {
    return {623, 657};
}

int Rs232PictureTop(int n) {
    // n counts from 1: picture 1 starts at 420, picture 2 at 538 and picture 13 at 1836.
    return Rs232FirstTop + (n - 1) * (Rs232PictureHeight + Rs232PictureGap);
}

QPixmap Rs232Picture(int n, bool english) {
    QPixmap pm = Frame(Rs232PictureSize());
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    DashedBorder(p, pm.rect());
    // The packet's frame: start byte, body, end byte.
    const QRectF row(20, 16, 590, 30);
    const double cell = 70;
    QFont f;
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    // One pen serves outline and text, so both take colour c. The pen and brush stay set on the
    // painter afterwards.
    auto box = [&](QRectF r, const QString& text, QColor c) {
        p.setPen(QPen(c, 1.5));
        p.setBrush(QColor(0x1c, 0x21, 0x29));
        p.drawRoundedRect(r, 3, 3);
        p.drawText(r, Qt::AlignCenter, text);
    };
    box(QRectF(row.left(), row.top(), cell, row.height()), "7B", Theme::Value);
    // The body fills what the two end cells leave, with gaps of 8: the cells span 20 to 90 and 540
    // to 610, the body 98 to 532.
    box(QRectF(row.left() + cell + 8, row.top(), row.width() - 2 * cell - 16, row.height()), "· · ·",
        Theme::TextDim);
    box(QRectF(row.right() - cell, row.top(), cell, row.height()), "7D", Theme::Value);
    const QString title = english ? QString("Packet %1").arg(n) : QString::fromUtf8("控制包 %1").arg(n);
    const QString note =
        english ? QString("Placeholder - the packet table is supplied with the unit's documentation.")
                : QString::fromUtf8("占位 - 控制包表随设备说明书提供。");
    f.setPixelSize(13);
    p.setFont(f);
    // Set anew because the last box left its own pen behind.
    p.setPen(Theme::Header);
    p.drawText(QRectF(20, 54, 590, 20), Qt::AlignLeft | Qt::AlignVCenter, title);
    f.setBold(false);
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(Theme::Amber);
    p.drawText(QRectF(20, 74, 590, 18), Qt::AlignLeft | Qt::AlignVCenter, note);
    return pm;
}

QPixmap IrCodePicture(bool english) {
    QPixmap pm = Frame(IrCodePictureSize());
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    DashedBorder(p, pm.rect());
    // A remote control's outline with an unlabelled key field.
    const QRectF body(60, 40, 180, 577);
    QPainterPath path;
    path.addRoundedRect(body, 40, 40);
    p.fillPath(path, QColor(0x1c, 0x21, 0x29));
    p.setPen(QPen(Theme::Border, 2));
    // DashedBorder left the painter without a brush, so this strokes the outline and keeps the
    // fill below it.
    p.drawPath(path);
    p.setBrush(QColor(0x2a, 0x3a, 0x30));
    p.setPen(QPen(Theme::LedOn, 1.5));
    p.drawEllipse(QPointF(body.center().x(), body.top() + 34), 8, 8);
    p.setPen(QPen(Theme::Border, 1.5));
    p.setBrush(QColor(0x24, 0x2a, 0x34));
    // The keys run from x 88 to 216 and y 120 to 566, inside the body's 60 to 240 and 40 to 617.
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRoundedRect(QRectF(body.left() + 28 + col * 46, body.top() + 80 + row * 52, 36, 30), 6, 6);
    const QString title = english ? QString("Infrared Code Table") : QString::fromUtf8("红外遥控代码表");
    const QString note = english
                             ? QString("Placeholder - the key codes of the remote control are supplied with "
                                       "the unit's documentation.")
                             : QString::fromUtf8("占位 - 遥控器按键代码随设备说明书提供。");
    DrawStandInMark(p, QRectF(270, 200, 320, 200), title, note);
    return pm;
}
