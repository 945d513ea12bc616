/*
 * Manages a layer's pixels apart from its bounds, so that a released layer can be moved and sized
 * without memory and gets an image of the right size when it is next drawn on.
 */
#include "controls/TPaintPage.h"

#include <algorithm>

void TPaintPage::SetBounds(int left, int top, int right, int bottom) {
    const int w = std::max(0, right - left);
    const int h = std::max(0, bottom - top);
    // A move without a size change keeps the image and its contents.
    if (!FReleased && (Bitmap.width() != w || Bitmap.height() != h))
        Bitmap = (w > 0 && h > 0) ? QImage(w, h, QImage::Format_RGB32) : QImage();
    SourceRect = QRect(0, 0, w, h);
    DestRect = QRect(left, top, w, h);
}

void TPaintPage::Release() {
    Bitmap = QImage();
    FReleased = true;
}

QImage& TPaintPage::Pixels() {
    if (FReleased) {
        FReleased = false;
        if (!SourceRect.isEmpty())
            Bitmap = QImage(SourceRect.size(), QImage::Format_RGB32);
    }
    return Bitmap;
}

void TPaintPage::Clear(const QColor& color) {
    QImage& pixels = Pixels();
    if (!pixels.isNull())
        pixels.fill(color);
}
