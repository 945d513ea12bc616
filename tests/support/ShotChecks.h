#pragma once
// What a screenshot has to show to count as a picture of its window: the
// window's size, its own background colour at a point where nothing else is
// drawn, and something drawn on it (text and controls in other colours).
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSet>
#include <QSize>
#include <QWidget>
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/Controls.h"

inline ::testing::AssertionResult LooksDrawn(const QImage& shot, const QSize& size, QPoint background,
                                             const QColor& backgroundColour, int tolerance = 0,
                                             int minColours = 8) {
    if (shot.isNull())
        return ::testing::AssertionFailure() << "no picture";
    const QSize got = shot.deviceIndependentSize().toSize();
    if (got != size)
        return ::testing::AssertionFailure() << "picture " << got.width() << "x" << got.height()
                                             << ", window " << size.width() << "x" << size.height();
    const QPoint at = background * shot.devicePixelRatio();
    const QColor c = shot.pixelColor(at);
    const int off = std::abs(c.red() - backgroundColour.red()) +
                    std::abs(c.green() - backgroundColour.green()) +
                    std::abs(c.blue() - backgroundColour.blue());
    if (off > tolerance)
        return ::testing::AssertionFailure()
               << "colour at " << background.x() << "," << background.y() << " is " << c.name().toStdString()
               << ", the background is " << backgroundColour.name().toStdString();
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height() && colours.size() < minColours; y += 3)
        for (int x = 0; x < shot.width() && colours.size() < minColours; x += 3)
            colours.insert(shot.pixel(x, y));
    if (colours.size() < minColours)
        return ::testing::AssertionFailure() << "only " << colours.size() << " colours: nothing drawn";
    return ::testing::AssertionSuccess();
}

// The same for a window laid on the panel colour, read just inside its
// bottom-left corner.
inline ::testing::AssertionResult LooksDrawn(const QImage& shot, const QWidget& w) {
    return LooksDrawn(shot, w.size(), QPoint(2, w.height() - 3), Theme::Panel);
}

// A window built of panels: at a point of a panel where nothing lies over
// it, the window's picture shows what the panel paints there (the panel
// colour itself for a plain panel).
inline ::testing::AssertionResult PanelsLookDrawn(const QImage& shot, QWidget& w, int minColours = 8) {
    for (LPanel* panel : w.findChildren<LPanel*>()) {
        if (!panel->isVisible() || panel->width() < 16 || panel->height() < 16)
            continue;
        for (const QPoint local :
             {QPoint(panel->width() / 2, 4), QPoint(4, 4), QPoint(4, panel->height() - 5),
              QPoint(panel->width() - 5, panel->height() / 2)}) {
            const QPoint at = panel->mapTo(&w, local);
            if (!w.rect().contains(at) || w.childAt(at) != panel)
                continue;
            const QColor own = panel->PanelKind() == LPanel::Kind::Plain
                                   ? Theme::Panel
                                   : panel->grab().toImage().pixelColor(local);
            return LooksDrawn(shot, w.size(), at, own, 0, minColours);
        }
    }
    // No panel: the window's own panel-coloured background, just inside its
    // bottom-left corner, when nothing lies there.
    const QPoint corner(2, w.height() - 3);
    const QColor want = w.childAt(corner) || shot.isNull() ? shot.pixelColor(corner) : Theme::Panel;
    return LooksDrawn(shot, w.size(), corner, want, 0, minColours);
}
