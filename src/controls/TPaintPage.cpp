#include "controls/TPaintPage.h"

#include <algorithm>

void TPaintPage::SetBounds(int left, int top, int right, int bottom) {
    const int w = std::max(0, right - left);
    const int h = std::max(0, bottom - top);
    if (Bitmap.width() != w || Bitmap.height() != h)
        Bitmap = (w > 0 && h > 0) ? QImage(w, h, QImage::Format_RGB32) : QImage();
    SourceRect = QRect(0, 0, w, h);
    DestRect = QRect(left, top, w, h);
}

void TPaintPage::Clear(const QColor& color) {
    if (!Bitmap.isNull())
        Bitmap.fill(color);
}
