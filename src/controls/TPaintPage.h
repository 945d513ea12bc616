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
    // Gives the pixels back; they come again, uninitialised, on the next
    // Pixels() or Clear(). A released layer keeps its bounds and takes new
    // ones without allocating.
    void Release();
    bool Released() const { return FReleased; }
    // The layer's pixels, allocated if they were released.
    QImage& Pixels();

    int Width() const { return SourceRect.width(); }
    int Height() const { return SourceRect.height(); }
    bool IsEmpty() const { return SourceRect.isEmpty(); }

    QImage Bitmap;
    QRect DestRect;   // in control coordinates
    QRect SourceRect; // the whole bitmap
    QFont Font;

private:
    bool FReleased = false;
};
