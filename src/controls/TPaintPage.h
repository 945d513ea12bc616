#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>

// One off-screen layer of a graph: its pixels and where they lie on the control.
class TPaintPage {
public:
    // Bounds are left, top, right, bottom in control coordinates; a negative
    // extent gives an empty layer.
    void SetBounds(int left, int top, int right, int bottom);
    void Clear(const QColor& color);
    void SetFont(const QFont& font) { Font = font; }

    int Width() const { return Bitmap.width(); }
    int Height() const { return Bitmap.height(); }
    bool IsEmpty() const { return Bitmap.isNull(); }

    QImage Bitmap;
    QRect DestRect;   // in control coordinates
    QRect SourceRect; // the whole bitmap
    QFont Font;
};
