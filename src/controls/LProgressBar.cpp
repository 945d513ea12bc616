/*
 * Shows a level as a column of coloured segments lit from the bottom. SetPosition clamps the
 * value, LevelOf turns it into a number of lit segments, and ShowLevel swaps segment colours
 * between their unlit and lit forms before asking for a repaint. FSegments holds these colours,
 * and they are the only record of what is lit, so changes to the zone counts and colours must keep
 * them in step with the colour fields.
 */
#include "controls/LProgressBar.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

LProgressBar::LProgressBar(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    resize(14, 132);
    Rebuild();
}

// With the default counts 1, 1 and 3, segment 0 is zone 1, segment 1 is zone 2 and segments 2 to 4
// are zone 3.
int LProgressBar::Zone(int k) const {
    if (k < FFirstNum)
        return 1;
    if (k < FFirstNum + FSecondNum)
        return 2;
    return 3;
}

QColor LProgressBar::Unlit(int zone) const {
    return zone == 1 ? FFirstColor : zone == 2 ? FSecondColor : FThirdColor;
}

QColor LProgressBar::Lit(int zone) const {
    return zone == 1 ? FLFirstColor : zone == 2 ? FLSecondColor : FLThirdColor;
}

QColor LProgressBar::SegmentColor(int k) const {
    return k >= 0 && k < SegmentCount() ? FSegments[std::size_t(k)] : QColor();
}

QRect LProgressBar::SegmentRect(int k) const {
    const int n = SegmentCount();
    if (k < 0 || k >= n)
        return {};
    const int h = height();
    // The extra pixels make neighbours overlap so their black outlines merge. At height 132 with 5
    // segments, segment 1 starts at 26 - 1 = 25 and is 28 high, reaching into segment 2, which
    // starts at 51.
    return QRect(0, int(std::trunc(double(h) / n * k)) - 1, width(), h / n + 2);
}

// Reads the colours instead of FPosition, counting up from the bottom until the first segment
// without a lit colour.
int LProgressBar::LitCount() const {
    int lit = 0;
    for (int k = SegmentCount() - 1; k >= 0; --k) {
        const QColor c = FSegments[std::size_t(k)];
        if (c != FLFirstColor && c != FLSecondColor && c != FLThirdColor)
            break;
        ++lit;
    }
    return lit;
}

int LProgressBar::LevelOf(int position, bool fullScale) const {
    const int n = SegmentCount();
    // A range that does not rise above 0 has no step: nothing lights.
    if (n == 0 || FMax <= 0)
        return 0;
    const float step = float(FMax) / float(n);
    // With FMax 100 and 5 segments the step is 20, so position 50 gives 2.5 and lights 2. The
    // clamp turns a negative position into 0 lit segments.
    int lit = int(std::clamp(std::trunc(double(position) / double(step)), 0.0, double(n)));
    if (fullScale && lit < n)
        ++lit; // full scale lights every segment even when the division falls just short
    return lit;
}

void LProgressBar::SetPosition(int v) {
    if (v == FPosition)
        return;
    FPosition = v > FMax ? FMax : v < FMin ? FMin : v;
    // The full-scale flag tests the requested v, while the level uses the clamped FPosition.
    ShowLevel(LevelOf(FPosition, v >= FMax));
}

void LProgressBar::ShowLevel(int lit) {
    const int n = SegmentCount();
    for (int k = 0; k < n; ++k) {
        QColor& c = FSegments[std::size_t(k)];
        // Segment 0 is at the top, so the lit ones have the highest indices: 2 lit of 5 are
        // segments 3 and 4.
        if (k >= n - lit) {
            if (c == FFirstColor)
                c = FLFirstColor;
            else if (c == FSecondColor)
                c = FLSecondColor;
            else if (c == FThirdColor)
                c = FLThirdColor;
        } else {
            if (c == FLFirstColor)
                c = FFirstColor;
            else if (c == FLSecondColor)
                c = FSecondColor;
            else if (c == FLThirdColor)
                c = FThirdColor;
        }
    }
    update();
}

void LProgressBar::Rebuild() {
    const int n = FFirstNum + FSecondNum + FThirdNum;
    // Unlit colours must be in place before ShowLevel runs, because it recognises a segment only
    // by one of the six colour fields.
    FSegments.assign(std::size_t(n), QColor());
    for (int k = 0; k < n; ++k)
        FSegments[std::size_t(k)] = Unlit(Zone(k));
    // The position still stands after a count change, so show it.
    ShowLevel(LevelOf(FPosition, FPosition >= FMax));
}

void LProgressBar::SetFirstNum(int n) {
    // Negative counts become 0 before the comparison, so a zone can be empty but the total never
    // drops below 0.
    n = std::max(0, n);
    if (n == FFirstNum)
        return;
    FFirstNum = n;
    Rebuild();
}

void LProgressBar::SetSecondNum(int n) {
    n = std::max(0, n);
    if (n == FSecondNum)
        return;
    FSecondNum = n;
    Rebuild();
}

void LProgressBar::SetThirdNum(int n) {
    n = std::max(0, n);
    if (n == FThirdNum)
        return;
    FThirdNum = n;
    Rebuild();
}

void LProgressBar::SetZoneColour(int zone, QColor& field, const QColor& c, bool lit) {
    if (c == field)
        return;
    for (int k = 0; k < SegmentCount(); ++k) {
        if (Zone(k) != zone)
            continue;
        QColor& s = FSegments[std::size_t(k)];
        if (!lit || s == field)
            s = c;
    }
    // The field is a reference to the member holding the old colour, which the loop compares
    // against, so it may change only after the loop.
    field = c;
    update();
}

void LProgressBar::SetFirstColor(const QColor& c) {
    SetZoneColour(1, FFirstColor, c, false);
}
void LProgressBar::SetSecondColor(const QColor& c) {
    SetZoneColour(2, FSecondColor, c, false);
}
void LProgressBar::SetThirdColor(const QColor& c) {
    SetZoneColour(3, FThirdColor, c, false);
}
void LProgressBar::SetLFirstColor(const QColor& c) {
    SetZoneColour(1, FLFirstColor, c, true);
}
void LProgressBar::SetLSecondColor(const QColor& c) {
    SetZoneColour(2, FLSecondColor, c, true);
}
void LProgressBar::SetLThirdColor(const QColor& c) {
    SetZoneColour(3, FLThirdColor, c, true);
}

void LProgressBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.setPen(QPen(Qt::black, 1));
    for (int k = 0; k < SegmentCount(); ++k) {
        const QRect r = SegmentRect(k);
        p.setBrush(FSegments[std::size_t(k)]);
        // drawRect with a one pixel pen covers one pixel more than the given size, so the
        // rectangle is shrunk to stay within r.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}
