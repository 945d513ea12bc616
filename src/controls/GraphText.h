#pragma once
// Text on the graph layers, placed by its top-left corner as the layers'
// canvas places it.
#include <QPainter>
#include <QString>

namespace GraphText {

inline void TextOut(QPainter& p, int x, int y, const QString& text) {
    p.drawText(x, y + p.fontMetrics().ascent(), text);
}

} // namespace GraphText
