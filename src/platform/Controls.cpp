/*
 * Gives the program its dark look and its own set of widgets. A proxy style over Fusion draws
 * value boxes and scroll bars, while most other controls here paint themselves from stored fields.
 * Setters change such a field and ask for a repaint; mouse and key handlers go through the same
 * setters, then report through callbacks that may be left unset. Whether a change made by code
 * also reaches the callback differs from control to control, so check the setter before calling it
 * from a handler. Captions are stored with their '&' marks and stripped for painting.
 */
#include "platform/Controls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QProxyStyle>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleFactory>
#include <QStyleOption>
#include <qdrawutil.h>
#include <algorithm>
#include <climits>
#include <cmath>

// A control that was never given a tag reads as 0, just like a null pointer, because a missing
// property converts to 0.
int ControlTag(const QObject* control) {
    return control ? control->property("Tag").toInt() : 0;
}

void SetControlTag(QObject* control, int tag) {
    if (control)
        control->setProperty("Tag", tag);
}

// A doubled '&' becomes one and a single one is dropped, also at the very end: "&Save && Exit"
// gives "Save & Exit".
QString CaptionToDisplay(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&') {
                out += u'&';
                // Steps over the second '&', which would otherwise start a pair of its own.
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

// The way back from CaptionToDisplay: "A&B" is stored as "A&&B" and displays as "A&B" again.
QString TextToCaption(const QString& text) {
    QString out = text;
    return out.replace(u'&', QStringLiteral("&&"));
}

namespace {

const QColor ValueBoxFill{0x0b, 0x0f, 0x14};
const QColor ValueBoxReadOnlyFill{0x0e, 0x13, 0x19};

// Each of these widgets carries its own rules: an application-wide sheet
// would send every widget of the program through the style-sheet style.
const char* const MenuRules = "QMenuBar { background: #1c2129; color: #d8dfe8; }"
                              "QMenuBar::item:selected { background: #2f3a48; }"
                              "QMenu { background: #1c2129; color: #d8dfe8; border: 1px solid #333c4a; }"
                              "QMenu::item:selected { background: #2f3a48; }";
// Fusion's bars take the panel colours and all but vanish on them: the bars
// are drawn here instead, a dark track with a rounded handle and no arrows.
const QColor ScrollTrack{0x14, 0x17, 0x1c};
const QColor ScrollHandle{0x56, 0x64, 0x7a};
const QColor ScrollHandleHover{0x6e, 0x7f, 0x99};
constexpr int ScrollBarWidth = 12;
constexpr int ScrollHandleMargin = 2;
// The handle is drawn inset by the margin at both ends, so 32 px on the track leave 28 px to see.
constexpr int ScrollHandleMinLength = 28 + 2 * ScrollHandleMargin;

// The handle's place on the track, margins included.
QRect ScrollSliderRect(const QStyleOptionSlider& sb) {
    const bool horizontal = sb.orientation == Qt::Horizontal;
    const QRect r = sb.rect;
    const int maxlen = horizontal ? r.width() : r.height();
    int len = maxlen;
    // With equal limits there is nothing to scroll, and the handle keeps the full track length.
    if (sb.maximum != sb.minimum) {
        // 64-bit arithmetic, since both the range and the page step times the track length can
        // exceed an int.
        const qint64 range = qint64(sb.maximum) - sb.minimum;
        // The handle takes the page's share of the whole: a 200 px track, range 300 and page step
        // 100 give 100 * 200 / 400 = 50 px.
        len = int(qint64(sb.pageStep) * maxlen / (range + sb.pageStep));
        if (len < ScrollHandleMinLength || range > INT_MAX / 2)
            len = ScrollHandleMinLength;
        // On a track shorter than the minimum length the handle fills it and has no travel left.
        len = std::min(len, maxlen);
    }
    // The handle travels the track length less its own: 200 - 50 = 150 px, so a position halfway
    // through the range starts at 75.
    const int start = QStyle::sliderPositionFromValue(sb.minimum, sb.maximum, sb.sliderPosition, maxlen - len,
                                                      sb.upsideDown);
    return horizontal ? QRect(r.left() + start, r.top(), len, r.height())
                      : QRect(r.left(), r.top() + start, r.width(), len);
}

// The combo boxes' own colours; they paint themselves, since a style sheet
// would build each one's popup list as it is made.
const QColor ComboFill{0x24, 0x2a, 0x34};
const QColor ComboEdge{0x3a, 0x45, 0x55};
const QColor ComboListFill{0x1c, 0x21, 0x29};

// A 1 px border with 3 px corners, laid out the way the style-sheet style lays
// out its rounded boxes (the fill reaches the right and bottom border's outer
// half, the corners are two eighth arcs each), so a value box looks as it
// always has.
void PaintRoundedBox(QPainter* p, const QRect& rc, const QColor& fill, const QColor& edge) {
    const qreal x = rc.x(), y = rc.y(), w = rc.width(), h = rc.height();
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // The outline runs clockwise from the top left along the middle of the 1 px border, hence the
    // half pixels and the 5 px arc boxes: radius 2.5 there, 3 at the outer edge.
    QPainterPath inside;
    inside.moveTo(x + 3, y + 0.5);
    inside.lineTo(x + w - 3, y + 0.5);
    inside.arcTo(QRectF(x + w - 5.5, y + 0.5, 5, 5), 90, -90);
    inside.lineTo(x + w - 0.5, y + h - 3);
    inside.arcTo(QRectF(x + w - 5.5, y + h - 5.5, 5, 5), 0, -90);
    inside.lineTo(x + 3, y + h - 0.5);
    inside.arcTo(QRectF(x + 0.5, y + h - 5.5, 5, 5), 270, -90);
    inside.lineTo(x + 0.5, y + 3);
    inside.arcTo(QRectF(x + 0.5, y + 0.5, 5, 5), 180, -90);
    inside.closeSubpath();
    p->fillPath(inside, fill);

    p->setPen(Qt::NoPen);
    p->setBrush(edge);
    // The straight sides are filled rectangles that stop 3 px short of the corners, which the arcs
    // below close.
    p->drawRect(QRectF(x + 3, y + h - 1, w - 6, 1));
    p->drawRect(QRectF(x + w - 1, y + 3, 1, h - 6));
    p->drawRect(QRectF(x, y + 3, 1, h - 6));
    p->drawRect(QRectF(x + 3, y, w - 6, 1));
    p->setPen(QPen(edge, 1, Qt::SolidLine, Qt::SquareCap));
    p->setBrush(Qt::NoBrush);
    const QRectF tl(x + 0.5, y + 0.5, 5, 5), tr(x + w - 5.5, y + 0.5, 5, 5);
    const QRectF bl(x + 0.5, y + h - 5.5, 5, 5), br(x + w - 5.5, y + h - 5.5, 5, 5);
    const struct {
        const QRectF& box;
        int from, span; // degrees
    } arcs[] = {{bl, -90, -45}, {br, -90, 45}, {tr, 45, -45}, {br, 315, 45},
                {tl, 135, 45},  {bl, 180, 45}, {tl, 135, -45}, {tr, 45, 45}};
    // drawArc counts in sixteenths of a degree, so a span of 45 is passed as 720.
    for (const auto& a : arcs)
        p->drawArc(a.box, a.from * 16, a.span * 16);
    p->restore();
}

// Fusion with the value boxes' own frame; the few standard widgets that need
// style rules get them on themselves as they are polished.
class DarkStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p,
                       const QWidget* w) const override {
        // Other line edits fall through to Fusion. The read-only state is asked at each paint, so
        // the fill follows it without any extra call.
        if (pe == PE_PanelLineEdit) {
            if (const auto* box = qobject_cast<const LValueBox*>(w)) {
                PaintRoundedBox(p, opt->rect, box->isReadOnly() ? ValueBoxReadOnlyFill : ValueBoxFill,
                                Theme::Border);
                return;
            }
        }
        QProxyStyle::drawPrimitive(pe, opt, p, w);
    }

    QRect subElementRect(SubElement se, const QStyleOption* opt, const QWidget* w) const override {
        // Border and a 3 px padding either side.
        if (se == SE_LineEditContents && qobject_cast<const LValueBox*>(w))
            return opt->rect.adjusted(4, 1, -4, -1);
        return QProxyStyle::subElementRect(se, opt, w);
    }

    QSize sizeFromContents(ContentsType ct, const QStyleOption* opt, const QSize& size,
                           const QWidget* w) const override {
        // Has to match the insets in subElementRect: 4 + 4 px across and 1 + 1 px down.
        if (ct == CT_LineEdit && qobject_cast<const LValueBox*>(w))
            return size + QSize(8, 2);
        if (ct == CT_ScrollBar && qobject_cast<const QScrollBar*>(w))
            return size;
        // Border, padding and the drop-down button: the popup list is as
        // wide as this.
        if (ct == CT_ComboBox && qobject_cast<const LComboBox*>(w))
            return size + QSize(2 + 8 + 18, 2);
        return QProxyStyle::sizeFromContents(ct, opt, size, w);
    }

    int pixelMetric(PixelMetric pm, const QStyleOption* opt, const QWidget* w) const override {
        // The slider minimum is the one ScrollSliderRect uses, so Qt's own size calculations agree
        // with the handle that is drawn.
        if (qobject_cast<const QScrollBar*>(w)) {
            if (pm == PM_ScrollBarExtent)
                return ScrollBarWidth;
            if (pm == PM_ScrollBarSliderMin)
                return ScrollHandleMinLength;
        }
        return QProxyStyle::pixelMetric(pm, opt, w);
    }

    // Qt hit-tests and drags the bar with these rectangles. They come from the same
    // ScrollSliderRect that drawComplexControl paints from, so the handle is grabbed where it is
    // seen.
    QRect subControlRect(ComplexControl cc, const QStyleOptionComplex* opt, SubControl sc,
                         const QWidget* w) const override {
        if (cc == CC_ScrollBar && qobject_cast<const QScrollBar*>(w)) {
            if (const auto* sb = qstyleoption_cast<const QStyleOptionSlider*>(opt)) {
                const bool horizontal = sb->orientation == Qt::Horizontal;
                const QRect r = sb->rect, slider = ScrollSliderRect(*sb);
                switch (sc) {
                case SC_ScrollBarSlider:
                    return slider;
                case SC_ScrollBarGroove:
                    return r;
                case SC_ScrollBarSubPage:
                    // The page area ends one pixel before the handle. With the handle at the very
                    // start its width or height is 0, so there is nothing to hit.
                    return horizontal ? QRect(r.topLeft(), QPoint(slider.left() - 1, r.bottom()))
                                      : QRect(r.topLeft(), QPoint(r.right(), slider.top() - 1));
                case SC_ScrollBarAddPage:
                    return horizontal ? QRect(QPoint(slider.right() + 1, r.top()), r.bottomRight())
                                      : QRect(QPoint(r.left(), slider.bottom() + 1), r.bottomRight());
                default: // no arrows, no first and last
                    return {};
                }
            }
        }
        return QProxyStyle::subControlRect(cc, opt, sc, w);
    }

    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                            const QWidget* w) const override {
        if (cc == CC_ScrollBar && qobject_cast<const QScrollBar*>(w)) {
            if (const auto* sb = qstyleoption_cast<const QStyleOptionSlider*>(opt)) {
                p->fillRect(sb->rect, ScrollTrack);
                // Both tests are needed: the pointer must be over the bar and the handle must be
                // its active part, so hovering over the bare track leaves the handle dark.
                const bool hover = (sb->activeSubControls & SC_ScrollBarSlider) && (sb->state & State_MouseOver);
                const QRect handle = ScrollSliderRect(*sb).adjusted(ScrollHandleMargin, ScrollHandleMargin,
                                                                    -ScrollHandleMargin, -ScrollHandleMargin);
                // On a tiny bar the margins can use up the whole handle; then only the track is
                // drawn.
                if (handle.isValid()) {
                    p->save();
                    p->setRenderHint(QPainter::Antialiasing);
                    QPainterPath path;
                    path.addRoundedRect(QRectF(handle), 4, 4);
                    p->fillPath(path, hover ? ScrollHandleHover : ScrollHandle);
                    p->restore();
                }
                return;
            }
        }
        QProxyStyle::drawComplexControl(cc, opt, p, w);
    }

    // On the second pass the sheet is no longer empty, which ends the recursion. A menu that
    // already carries rules of its own keeps them.
    void polish(QWidget* w) override {
        QProxyStyle::polish(w);
        // Setting the rules polishes the widget again, through here.
        if (!w->styleSheet().isEmpty())
            return;
        if (qobject_cast<QMenu*>(w) || qobject_cast<QMenuBar*>(w))
            w->setStyleSheet(MenuRules);
    }
    using QProxyStyle::polish;
};

} // namespace

void ApplyDarkTheme(QApplication& app) {
    // The application takes ownership of the style, and the proxy style takes ownership of the
    // Fusion style it wraps.
    app.setStyle(new DarkStyle(QStyleFactory::create("Fusion")));
    QPalette p;
    p.setColor(QPalette::Window, Theme::Window);
    p.setColor(QPalette::WindowText, Theme::Text);
    p.setColor(QPalette::Base, Theme::Plot);
    p.setColor(QPalette::AlternateBase, Theme::Panel);
    p.setColor(QPalette::Text, Theme::Text);
    p.setColor(QPalette::Button, Theme::PanelHigh);
    p.setColor(QPalette::ButtonText, Theme::Text);
    p.setColor(QPalette::Highlight, Theme::Accent);
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::ToolTipBase, Theme::PanelHigh);
    p.setColor(QPalette::ToolTipText, Theme::Text);
    // The calls above set a role in all colour groups at once, so the disabled colours must come
    // after them or they would be overwritten.
    p.setColor(QPalette::Disabled, QPalette::Text, Theme::TextDim);
    p.setColor(QPalette::Disabled, QPalette::WindowText, Theme::TextDim);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, Theme::TextDim);
    app.setPalette(p);
}

// ---------------------------------------------------------------- base

LControlBase::LControlBase(QWidget* parent) : QWidget(parent) {}

// Setting the same text again costs no repaint, which matters when a language pass goes over all
// the rows. The '&' marks stay in FCaption.
void LControlBase::SetCaption(const QString& caption) {
    if (caption == FCaption)
        return;
    FCaption = caption;
    update();
}

void LControlBase::SetCaptionColor(const QColor& c) {
    // Level replies set it several times a second, mostly to what it is.
    if (c == FCaptionColor)
        return;
    FCaptionColor = c;
    update();
}

// The focus reason is not tested, so OnEnter also runs when the window becomes active again with
// this control in focus.
void LControlBase::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    if (OnEnter)
        OnEnter(this);
}

// ---------------------------------------------------------------- panel

LPanel::LPanel(QWidget* parent, Kind kind) : LControlBase(parent), FKind(kind) {}

void LPanel::SetPanelKind(Kind k) {
    FKind = k;
    update();
}

// Plain and Base fill the full rectangle; the rounded kinds leave their corner pixels to whatever
// lies behind the panel. The caption is painted by Group alone.
void LPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, so that a 1 px pen centred on this outline covers whole pixels and
    // stays inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    switch (FKind) {
    case Kind::Plain:
        p.fillRect(rect(), Theme::Panel);
        break;
    case Kind::Base: {
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(0x18, 0x1c, 0x23));
        g.setColorAt(1, QColor(0x10, 0x13, 0x18));
        p.fillRect(rect(), g);
        break;
    }
    case Kind::Bar: {
        QPainterPath path;
        path.addRoundedRect(r, 5, 5);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(0x22, 0x28, 0x32));
        g.setColorAt(1, QColor(0x18, 0x1c, 0x23));
        p.fillPath(path, g);
        p.setPen(QPen(Theme::Border, 1));
        p.drawPath(path);
        break;
    }
    case Kind::Head: {
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(0x2a, 0x31, 0x3d));
        g.setColorAt(0.5, QColor(0x1f, 0x25, 0x2e));
        g.setColorAt(1, QColor(0x17, 0x1b, 0x22));
        QPainterPath path;
        path.addRoundedRect(r, 4, 4);
        p.fillPath(path, g);
        p.setPen(QPen(QColor(0x2f, 0xb8, 0xe8, 90), 1));
        // The glowing bottom line starts and ends 4 px in, where the rounded corners begin.
        p.drawLine(QPointF(r.left() + 4, r.bottom()), QPointF(r.right() - 4, r.bottom()));
        break;
    }
    case Kind::Group: {
        QPainterPath path;
        path.addRoundedRect(r, 4, 4);
        p.fillPath(path, Theme::Panel);
        p.setPen(QPen(Theme::Border, 1));
        p.drawPath(path);
        if (!FCaption.isEmpty()) {
            QFont f = font();
            f.setBold(true);
            p.setFont(f);
            p.setPen(Theme::Header);
            p.drawText(QRectF(8, 2, width() - 16, 16), Qt::AlignLeft | Qt::AlignVCenter,
                       CaptionToDisplay(FCaption));
        }
        break;
    }
    case Kind::Place: {
        QPainterPath path;
        path.addRoundedRect(r, 3, 3);
        p.fillPath(path, Theme::Plot);
        p.setPen(QPen(Theme::Border, 1));
        p.drawPath(path);
        break;
    }
    }
}

// ---------------------------------------------------------------- label

LLabel::LLabel(QWidget* parent) : QLabel(parent) {
    // Plain text, so that a caption containing '<' is not taken for rich text.
    setTextFormat(Qt::PlainText);
    SetFontColor(Theme::Text);
}

void LLabel::SetCaption(const QString& caption) {
    FCaption = caption;
    // The label shows the stripped text, while FCaption keeps the marks as they were given.
    setText(CaptionToDisplay(caption));
}

void LLabel::SetFontColor(const QColor& c) {
    FFontColor = c;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, c);
    setPalette(pal);
}

// ---------------------------------------------------------------- slider

LSlider::LSlider(QWidget* parent) : LControlBase(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

// Used by code, mouse, keys and wheel alike. OnChange runs on a real change only, so a handler
// that sets the same position again ends the exchange here.
void LSlider::SetPosition(int v) {
    v = std::clamp(v, FMin, FMax);
    if (v == FPosition)
        return;
    FPosition = v;
    update();
    if (OnChange)
        OnChange(this);
}

// Unlike SetPosition, calls OnChange even if the position stays the same, so that whatever depends
// on it is refreshed. A handler must not call it on the same slider without a condition, or the
// two would call each other endlessly.
void LSlider::ShowPosition(int v) {
    v = std::clamp(v, FMin, FMax);
    if (v != FPosition) {
        FPosition = v;
        update();
    }
    if (OnChange)
        OnChange(this);
}

void LSlider::SetRange(int min, int max) {
    FMin = min;
    // A maximum below the minimum is raised to it, since std::clamp needs ordered limits:
    // SetRange(10, 5) leaves 10 and 10.
    FMax = std::max(min, max);
    const int clamped = std::clamp(FPosition, FMin, FMax);
    // OnChange runs only if the new limits push the position. They are stored by then, so the
    // handler already sees the new range.
    if (clamped != FPosition) {
        FPosition = clamped;
        if (OnChange)
            OnChange(this);
    }
    update();
}

void LSlider::SetVertical(bool v) {
    FVertical = v;
    update();
}

// The length is at least 1 px even in a very small slider, because PositionAt divides by it.
QRectF LSlider::TrackRect() const {
    // The knob's travel: inset by half a knob at each end.
    if (FVertical)
        return QRectF(width() / 2.0 - 2, 8, 4, std::max(1, height() - 16));
    return QRectF(7, height() / 2.0 - 2, std::max(1, width() - 14), 4);
}

int LSlider::PositionAt(QPointF pt) const {
    const QRectF t = TrackRect();
    // A vertical slider counts upwards from the bottom. Example: 114 px wide gives a track of 100
    // px from x = 7, so a click at x = 44 is 0.37 of the way, and in a range of 0 to 10 it rounds
    // to 4.
    double f = FVertical ? (t.bottom() - pt.y()) / t.height() : (pt.x() - t.left()) / t.width();
    // A drag may leave the widget; beyond either end it counts as that end.
    f = std::clamp(f, 0.0, 1.0);
    return FMin + static_cast<int>(std::lround(f * (FMax - FMin)));
}

void LSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF t = TrackRect();
    // Equal limits would divide by zero, so the knob then rests at the start of the track.
    const double span = FMax > FMin ? double(FPosition - FMin) / (FMax - FMin) : 0.0;
    const bool on = isEnabled();
    // groove
    QPainterPath groove;
    groove.addRoundedRect(t.adjusted(-1, -1, 1, 1), 3, 3);
    p.fillPath(groove, QColor(0x0a, 0x0d, 0x11));
    p.setPen(QPen(QColor(0x3a, 0x44, 0x52), 1));
    p.drawPath(groove);
    // fill up to the knob
    QRectF fill = t;
    QPointF knob;
    // The fill runs from the minimum's end, which is the bottom or the left, up to the middle of
    // the knob. The knob is painted later and covers the fill's edge.
    if (FVertical) {
        const double y = t.bottom() - span * t.height();
        fill.setTop(y);
        knob = QPointF(t.center().x(), y);
        // scale ticks
        p.setPen(QPen(QColor(0x3a, 0x44, 0x52), 1));
        // Eleven ticks at tenths of the track, whatever the range; those at both ends and in the
        // middle are longer.
        for (int i = 0; i <= 10; ++i) {
            const double ty = t.bottom() - i * t.height() / 10.0;
            const double len = (i % 5 == 0) ? 6 : 3;
            p.drawLine(QPointF(t.left() - 4 - len, ty), QPointF(t.left() - 4, ty));
            p.drawLine(QPointF(t.right() + 4, ty), QPointF(t.right() + 4 + len, ty));
        }
    } else {
        const double x = t.left() + span * t.width();
        fill.setRight(x);
        knob = QPointF(x, t.center().y());
    }
    p.fillRect(fill, on ? Theme::Accent : Theme::TextDim);
    // knob
    QRectF k =
        FVertical ? QRectF(knob.x() - 11, knob.y() - 6, 22, 12) : QRectF(knob.x() - 6, knob.y() - 9, 12, 18);
    QLinearGradient g(k.topLeft(), k.bottomLeft());
    g.setColorAt(0, on ? QColor(0xe8, 0xec, 0xf1) : QColor(0x80, 0x88, 0x92));
    g.setColorAt(1, on ? QColor(0x9a, 0xa4, 0xb1) : QColor(0x5a, 0x60, 0x68));
    QPainterPath kp;
    kp.addRoundedRect(k, 2.5, 2.5);
    p.fillPath(kp, g);
    p.setPen(QPen(QColor(0x10, 0x12, 0x16), 1));
    p.drawPath(kp);
    p.setPen(QPen(on ? Theme::Accent.darker(130) : QColor(0x40, 0x40, 0x40), 1.5));
    if (FVertical)
        p.drawLine(QPointF(k.left() + 3, knob.y()), QPointF(k.right() - 3, knob.y()));
    else
        p.drawLine(QPointF(knob.x(), k.top() + 3), QPointF(knob.x(), k.bottom() - 3));
    if (hasFocus()) {
        p.setPen(QPen(QColor(0x2f, 0xb8, 0xe8, 120), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    }
}

// OnMouseDown runs for every button and before the position moves, so it can still read the old
// value. The left button then makes the knob jump to the pointer at once and starts the drag.
void LSlider::mousePressEvent(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    if (OnMouseDown)
        OnMouseDown(this, e->button(), e->modifiers(), int(e->position().x()), int(e->position().y()));
    if (e->button() == Qt::LeftButton) {
        FDragging = true;
        SetPosition(PositionAt(e->position()));
    }
}

void LSlider::mouseMoveEvent(QMouseEvent* e) {
    // A release that went elsewhere (a modal window took the pointer) ends the drag.
    if (FDragging && !(e->buttons() & Qt::LeftButton))
        FDragging = false;
    if (FDragging)
        SetPosition(PositionAt(e->position()));
}

// The release of any button ends the drag, and the flag is cleared before OnMouseUp runs.
void LSlider::mouseReleaseEvent(QMouseEvent* e) {
    FDragging = false;
    if (OnMouseUp)
        OnMouseUp(this, e->button(), e->modifiers(), int(e->position().x()), int(e->position().y()));
}

void LSlider::keyPressEvent(QKeyEvent* e) {
    int key = e->key();
    // Runs before the step, so the handler still finds the old position.
    if (OnKeyDown)
        OnKeyDown(this, key, e->modifiers());
    // A step past either end is clamped in SetPosition; at the limit that is no change, so
    // OnChange stays quiet.
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Right:
        SetPosition(FPosition + 1);
        break;
    case Qt::Key_Down:
    case Qt::Key_Left:
        SetPosition(FPosition - 1);
        break;
    case Qt::Key_PageUp:
        SetPosition(FPosition + FPageSize);
        break;
    case Qt::Key_PageDown:
        SetPosition(FPosition - FPageSize);
        break;
    case Qt::Key_Home:
        SetPosition(FMin);
        break;
    case Qt::Key_End:
        SetPosition(FMax);
        break;
    default:
        // Other keys travel on to the parent widget.
        e->ignore();
        return;
    }
    e->accept();
}

void LSlider::keyReleaseEvent(QKeyEvent* e) {
    // X11 repeats a held key as release/press pairs; only the real release counts.
    if (e->isAutoRepeat())
        return;
    int key = e->key();
    if (OnKeyUp)
        OnKeyUp(this, key, e->modifiers());
}

void LSlider::wheelEvent(QWheelEvent* e) {
    // A wheel notch is 120 units, and finer devices send less, so the remainder is carried over:
    // four events of 50 add up to 200, which is one step with 80 left for the next event.
    FWheelRest += e->angleDelta().y();
    while (FWheelRest >= 120) {
        FWheelRest -= 120;
        SetPosition(FPosition + 1);
    }
    while (FWheelRest <= -120) {
        FWheelRest += 120;
        SetPosition(FPosition - 1);
    }
    e->accept();
}

// ---------------------------------------------------------------- value box

LValueBox::LValueBox(QWidget* parent) : QLineEdit(parent) {
    // The box only displays until code makes it editable; the key filters below apply to the
    // editable state.
    setReadOnly(true);
    setAlignment(Qt::AlignCenter);
    SetFontColor(QColor());
    // textEdited is sent for the user's typing and not for setText, so code can fill the box
    // without OnChange running.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (OnChange)
            OnChange(this);
    });
}

// An invalid colour stands for the default, Theme::Value. FontColor then returns that default and
// not the invalid colour.
void LValueBox::SetFontColor(const QColor& colour) {
    QPalette pal = palette();
    pal.setColor(QPalette::Text, colour.isValid() ? colour : Theme::Value);
    setPalette(pal);
}

QColor LValueBox::FontColor() const {
    return palette().color(QPalette::Text);
}

void LValueBox::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    if (OnEnter)
        OnEnter(this);
}

// A popup is treated the same way: opening the box's context menu does not run OnExit, so an entry
// in progress is not ended by it.
void LValueBox::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // Switching to another application is no exit from the box.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;
    if (OnExit)
        OnExit(this);
}

// A key passes the handler, the digit filter and the length limit in turn before QLineEdit sees
// it. Refused keys are marked as accepted, which keeps them from travelling on to the parent.
void LValueBox::keyPressEvent(QKeyEvent* e) {
    int key = e->key();
    if (OnKeyDown) {
        // The handler may change key through its argument. Apart from 0, a new value affects only
        // the digit test below, as QLineEdit gets the original event.
        OnKeyDown(this, key, e->modifiers());
        if (key == 0) { // the handler swallowed the key
            e->accept();
            return;
        }
    }
    if (FDigitsOnly && !isReadOnly()) {
        const QString t = e->text();
        // Keys without text, such as the arrows, must pass or the cursor could not be moved. Of
        // the keys that do produce text, the digits, the blank and the editing keys listed here
        // get through.
        const bool editing = t.isEmpty() || key == Qt::Key_Backspace || key == Qt::Key_Delete ||
                             key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab;
        if (!editing && !(t.size() == 1 && (t[0].isDigit() || t[0] == u' '))) {
            e->accept();
            return;
        }
    }
    // Selected text is about to be replaced and so does not count. With a limit of 3 and "123" in
    // the box, a digit passes while one character is selected (3 - 1 + 1 = 3) and is refused with
    // no selection (4). Backspace and other control characters are not printable and skip the
    // test.
    if (FMaxLength > 0 && !isReadOnly() && !e->text().isEmpty() && e->text()[0].isPrint() &&
        text().size() - selectedText().size() + e->text().size() > FMaxLength) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

// ---------------------------------------------------------------- up-down

LUpDown::LUpDown(QWidget* parent) : LControlBase(parent) {}

// Clamps the position without asking OnChangingEx, unlike LSlider::SetRange, which reports a
// position it had to move.
void LUpDown::SetRange(int min, int max) {
    FMin = min;
    FMax = std::max(min, max);
    FPosition = std::clamp(FPosition, FMin, FMax);
    update();
}

// Every change except the clamping in SetRange comes through here. OnChangingEx is asked while
// FPosition still holds the old value, and can refuse by clearing allow. It gets the wanted value
// unclamped: at a maximum of 10 the up arrow asks for 11, and 10 is stored.
void LUpDown::Change(int v, int direction) {
    bool allow = true;
    if (OnChangingEx)
        OnChangingEx(this, allow, v, direction);
    if (allow) {
        FPosition = std::clamp(v, FMin, FMax);
        update();
    }
}

// Direction 0 marks a change that did not come from an arrow. A position that is already set asks
// nobody.
void LUpDown::SetPosition(int v) {
    v = std::clamp(v, FMin, FMax);
    if (v == FPosition)
        return;
    Change(v, 0);
}

// Asks OnChangingEx even if the position stays the same, so that the handler can refresh what it
// shows.
void LUpDown::ShowPosition(int v) {
    Change(std::clamp(v, FMin, FMax), 0);
}

void LUpDown::ClickArrow(bool up) {
    Change(FPosition + (up ? 1 : -1), up ? 1 : -1);
}

void LUpDown::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The longer side decides the layout, a square counting as vertical. mousePressEvent has to
    // use the same test, or clicks would land on the wrong arrow.
    const bool vertical = height() >= width();
    for (int i = 0; i < 2; ++i) {
        QRectF r = vertical ? QRectF(0.5, 0.5 + i * height() / 2.0, width() - 1, height() / 2.0 - 1)
                            : QRectF(0.5 + i * width() / 2.0, 0.5, width() / 2.0 - 1, height() - 1);
        QPainterPath path;
        path.addRoundedRect(r, 2, 2);
        p.fillPath(path, Theme::PanelHigh);
        p.setPen(QPen(Theme::Border, 1));
        p.drawPath(path);
        const QPointF c = r.center();
        // Up is the first half when the arrows are stacked, but the second, right-hand half when
        // they lie side by side.
        const bool up = vertical ? i == 0 : i == 1;
        QPolygonF tri;
        if (vertical)
            tri << QPointF(c.x() - 3.5, c.y() + (up ? 2 : -2)) << QPointF(c.x() + 3.5, c.y() + (up ? 2 : -2))
                << QPointF(c.x(), c.y() + (up ? -2 : 2));
        else
            tri << QPointF(c.x() + (up ? -2 : 2), c.y() - 3.5) << QPointF(c.x() + (up ? -2 : 2), c.y() + 3.5)
                << QPointF(c.x() + (up ? 2 : -2), c.y());
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::Text);
        p.drawPolygon(tri);
    }
}

void LUpDown::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    const bool vertical = height() >= width();
    // Splits the area as paintEvent does: the upper half is up, or the right half when lying flat.
    const bool up = vertical ? e->position().y() < height() / 2.0 : e->position().x() >= width() / 2.0;
    ClickArrow(up);
}

// ---------------------------------------------------------------- bitmap button

LBmpButton::LBmpButton(QWidget* parent) : LControlBase(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

// A group is made of the buttons with the same parent and the same index other than 0. The others
// are let up without their OnClick running, so the handler of the newly pressed button has to
// cover both sides of the switch.
void LBmpButton::ReleaseGroup() {
    if (FGroupIndex == 0 || !parentWidget())
        return;
    for (QObject* o : parentWidget()->children()) {
        auto* b = qobject_cast<LBmpButton*>(o);
        if (b && b != this && b->FGroupIndex == FGroupIndex && b->FDown) {
            b->FDown = false;
            b->update();
        }
    }
}

// The others are released first, which keeps at most one button of a group down. Code may let the
// last one up as well, since FAllowAllUp is tested in Click and not here.
void LBmpButton::SetDown(bool v) {
    if (v)
        ReleaseGroup();
    if (FDown != v) {
        FDown = v;
        update();
    }
}

// Index 0 is a plain push button whose FDown is left alone. In a group without FAllowAllUp,
// clicking the button that is down keeps it down but still runs OnClick. The state is settled
// before the handler runs.
void LBmpButton::Click() {
    if (!isEnabled())
        return;
    if (FGroupIndex != 0) {
        if (FAllowAllUp)
            SetDown(!FDown);
        else
            SetDown(true);
    }
    if (OnClick)
        OnClick(this);
}

void LBmpButton::mousePressEvent(QMouseEvent* e) {
    // A button set to NoFocus leaves the focus where it is, so a box being edited does not lose it
    // to the click.
    if (focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
    if (OnMouseDown)
        OnMouseDown(this, e->button(), e->modifiers(), int(e->position().x()), int(e->position().y()));
    if (e->button() == Qt::LeftButton) {
        FPressed = true;
        update();
    }
}

// OnMouseUp runs on every release, even outside the button, and before Click. The click itself
// needs the left button pressed and let go inside, so dragging off the button cancels it.
void LBmpButton::mouseReleaseEvent(QMouseEvent* e) {
    const bool wasPressed = FPressed;
    FPressed = false;
    update();
    if (OnMouseUp)
        OnMouseUp(this, e->button(), e->modifiers(), int(e->position().x()), int(e->position().y()));
    if (wasPressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        Click();
}

void LBmpButton::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        Click();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

// FHot only picks the lighter gradient in PaintFace.
void LBmpButton::enterEvent(QEnterEvent*) {
    FHot = true;
    update();
}

void LBmpButton::leaveEvent(QEvent*) {
    FHot = false;
    update();
}

void LBmpButton::PaintFace(QPainter& p, const QRectF& r) {
    // A button held by the mouse looks the same as one that stays down, so the press shows before
    // Click has changed anything.
    const bool lit = FDown || FPressed;
    QPainterPath path;
    path.addRoundedRect(r, 4, 4);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    if (lit) {
        g.setColorAt(0, QColor(0x12, 0x3a, 0x4c));
        g.setColorAt(1, QColor(0x0d, 0x2a, 0x38));
    } else {
        g.setColorAt(0, FHot ? QColor(0x38, 0x42, 0x50) : QColor(0x31, 0x39, 0x45));
        g.setColorAt(1, FHot ? QColor(0x26, 0x2d, 0x37) : QColor(0x21, 0x27, 0x30));
    }
    p.fillPath(path, g);
    p.setPen(QPen(lit ? Theme::Accent : QColor(0x44, 0x4f, 0x5e), 1));
    p.drawPath(path);
    // A faint light line under the top edge makes the button look raised; a lit one goes without.
    if (!lit) {
        p.setPen(QPen(QColor(255, 255, 255, 18), 1));
        p.drawLine(QPointF(r.left() + 3, r.top() + 1), QPointF(r.right() - 3, r.top() + 1));
    }
}

void LBmpButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    PaintFace(p, r);
    // A colour set by code survives the button going down: only the standard Theme::Text gives way
    // to Theme::Value. Being disabled overrides both.
    QColor c = FCaptionColor;
    if (!isEnabled())
        c = Theme::TextDim.darker(130);
    else if (FDown && c == Theme::Text)
        c = Theme::Value;
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, CaptionToDisplay(FCaption));
    if (hasFocus() && focusPolicy() != Qt::NoFocus) {
        p.setPen(QPen(QColor(0x2f, 0xb8, 0xe8, 110), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 3, 3);
    }
}

// A radius of half the height gives fully round ends. The lit state is amber here, where the base
// class uses the accent colour.
void LShapeButton::PaintFace(QPainter& p, const QRectF& r) {
    const bool lit = FDown || FPressed;
    QPainterPath path;
    path.addRoundedRect(r, r.height() / 2.0, r.height() / 2.0);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, lit ? QColor(0x5a, 0x40, 0x12)
                        : (FHot ? QColor(0x3e, 0x47, 0x55) : QColor(0x35, 0x3d, 0x4a)));
    g.setColorAt(1, lit ? QColor(0x3a, 0x28, 0x0a) : QColor(0x22, 0x28, 0x31));
    p.fillPath(path, g);
    p.setPen(QPen(lit ? Theme::Amber : QColor(0x4a, 0x55, 0x64), 1));
    p.drawPath(path);
}

// ---------------------------------------------------------------- power button

LPowerButton::LPowerButton(QWidget* parent) : LControlBase(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

// Sets the state without running OnClick, so code can mirror a state it has received without
// setting off the action again.
void LPowerButton::SetActive(bool v) {
    if (FActive == v)
        return;
    FActive = v;
    update();
}

// With FToggles the state flips before OnClick, so the handler reads the new one. Without it
// FActive is not touched and the handler is merely told of the click.
void LPowerButton::Click() {
    if (!isEnabled())
        return;
    if (FToggles)
        SetActive(!FActive);
    if (OnClick)
        OnClick(this);
}

void LPowerButton::mousePressEvent(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    if (e->button() == Qt::LeftButton) {
        FPressed = true;
        update();
    }
}

// As with LBmpButton, letting go outside the button cancels the click.
void LPowerButton::mouseReleaseEvent(QMouseEvent* e) {
    const bool was = FPressed;
    FPressed = false;
    update();
    if (was && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        Click();
}

void LPowerButton::keyPressEvent(QKeyEvent* e) {
    // Return and Enter are not taken, unlike in LBmpButton, and go on to the parent.
    if (e->key() == Qt::Key_Space) {
        Click();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void LPowerButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(r, 4, 4);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, FPressed ? QColor(0x1e, 0x24, 0x2c) : QColor(0x2e, 0x35, 0x40));
    g.setColorAt(1, QColor(0x1d, 0x22, 0x2a));
    p.fillPath(path, g);
    p.setPen(QPen(QColor(0x42, 0x4c, 0x5a), 1));
    p.drawPath(path);
    // lamp
    const double d = std::min(7.0, r.height() - 8);
    // The lamp is at most 7 px across and shrinks on low buttons: 12 px of height leave 11 inside
    // the outline, so d is 11 - 8 = 3.
    const QRectF lamp(r.left() + 4, r.center().y() - d / 2, d, d);
    // A button that does not toggle has no lasting state to show, so its lamp is lit just while it
    // is pressed.
    const bool lit = FToggles ? FActive : FPressed;
    if (lit) {
        // The glow fades to nothing at 1.4 lamp diameters from the centre. It is painted first, so
        // the lamp lies on top of it.
        QRadialGradient glow(lamp.center(), d * 1.4);
        glow.setColorAt(0, QColor(0x3d, 0xe0, 0x7a, 140));
        glow.setColorAt(1, QColor(0x3d, 0xe0, 0x7a, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(lamp.center(), d * 1.4, d * 1.4);
    }
    p.setPen(QPen(QColor(0x0a, 0x0c, 0x0f), 1));
    p.setBrush(lit ? Theme::LedOn : Theme::LedOff);
    p.drawEllipse(lamp);
    p.setPen(isEnabled() ? FCaptionColor : Theme::TextDim.darker(130));
    // The caption is centred in what the lamp leaves free: 4 px before it, d for itself and 2 px
    // after it.
    p.drawText(r.adjusted(d + 6, 0, -2, 0), Qt::AlignCenter, CaptionToDisplay(FCaption));
}

// ---------------------------------------------------------------- combo box

LComboBox::LComboBox(QWidget* parent) : QComboBox(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // activated is sent when the user picks an entry, even the one already shown, and not when
    // code sets the index.
    connect(this, &QComboBox::activated, this, [this](int) {
        if (OnChange)
            OnChange(this);
    });
}

void LComboBox::paintEvent(QPaintEvent*) {
    // The look the style-sheet style gave it: a rounded box, the text padded
    // 4 px, and a 16 px drop-down button with shades taken from the fill.
    QPainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    const QRect r = rect();
    PaintRoundedBox(&p, r, ComboFill, ComboEdge);

    QPalette pal = palette();
    for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
        pal.setColor(role, Theme::Text);
    pal.setColor(QPalette::Button, ComboFill);
    pal.setColor(QPalette::Window, ComboFill);
    pal.setColor(QPalette::Light, ComboFill.lighter(115));
    pal.setColor(QPalette::Midlight, ComboFill.lighter(107));
    pal.setColor(QPalette::Dark, ComboFill.darker(150));
    pal.setColor(QPalette::Shadow, ComboFill.darker(300));
    // The button lies just inside the right border: in a box 100 px wide it covers x = 83 to 98,
    // and the border is at 99.
    QRect button(r.right() - 16, r.top() + 1, 16, r.height() - 2);
    const bool sunken = opt.activeSubControls == QStyle::SC_ComboBoxArrow && (opt.state & QStyle::State_Sunken);
    if (sunken) {
        p.setPen(pal.color(QPalette::Dark));
        p.setBrush(ComboFill);
        p.drawRect(button.adjusted(0, 0, -1, -1));
    } else {
        // Light and face swapped, so the button stands out of the box.
        QPalette shades(pal);
        shades.setColor(QPalette::Button, pal.color(QPalette::Light));
        shades.setColor(QPalette::Light, ComboFill);
        const QBrush face(ComboFill);
        qDrawWinButton(&p, button, shades, false, &face);
    }
    QStyleOption arrow(opt);
    arrow.rect = button.adjusted(3, 3, -3, -3);
    arrow.palette = pal;
    // Only these states are handed on, so hovering does not alter the arrow.
    arrow.state = opt.state & (QStyle::State_Enabled | QStyle::State_HasFocus);
    if (sunken)
        arrow.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &p, this);

    if (!opt.currentText.isEmpty()) {
        // 5 px are the border plus the padding. In a box 100 px wide the text gets 100 - 10 - 16 =
        // 74 px, and the clip keeps a long entry off the button.
        const QRect text(r.x() + 5, r.y() + 1, r.width() - 10 - button.width(), r.height() - 2);
        p.setClipRect(text);
        p.setPen(Theme::Text);
        p.drawText(text, opt.textAlignment, opt.currentText);
    }
}

void LComboBox::showPopup() {
    // The list and its frame take the list's colours; the list is made here,
    // on its first showing.
    QAbstractItemView* list = view();
    // setPalette sets this attribute on the list, so the colours are given once and a palette that
    // was set elsewhere is kept.
    if (!list->testAttribute(Qt::WA_SetPalette)) {
        QPalette pal = list->palette();
        pal.setColor(QPalette::Base, ComboListFill);
        pal.setColor(QPalette::Window, ComboListFill);
        pal.setColor(QPalette::Text, Theme::Text);
        pal.setColor(QPalette::WindowText, Theme::Text);
        pal.setColor(QPalette::Highlight, ComboFill);
        pal.setColor(QPalette::HighlightedText, Theme::Text);
        list->setPalette(pal);
    }
    QWidget* frame = list->parentWidget();
    // The frame is judged by its colour, so it is coloured again should that have changed between
    // two showings.
    if (frame && frame->palette().color(QPalette::Window) != Theme::Panel) {
        QPalette pal = frame->palette();
        pal.setColor(QPalette::Window, Theme::Panel);
        frame->setPalette(pal);
    }
    QComboBox::showPopup();
}

// An index outside the list selects nothing. The blocker keeps the box's own signals quiet while
// code sets it.
void LComboBox::SetItemIndex(int i) {
    const QSignalBlocker block(this);
    setCurrentIndex(i >= 0 && i < count() ? i : -1);
}

void LComboBox::SetItems(const QStringList& items) {
    const QSignalBlocker block(this);
    // clear() loses the selection, and filling an empty box may select the first entry by itself,
    // so the old index is saved and set again explicitly. Index 3 survives a new list of four
    // entries, but with three it becomes -1.
    const int keep = currentIndex();
    clear();
    addItems(items);
    setCurrentIndex(keep >= 0 && keep < count() ? keep : -1);
}

void LComboBox::wheelEvent(QWheelEvent* e) {
    // An ignored event goes on to the parent, so scrolling across the box cannot change the choice
    // by accident.
    e->ignore();
}

void LComboBox::focusInEvent(QFocusEvent* e) {
    QComboBox::focusInEvent(e);
    if (OnEnter)
        OnEnter(this);
}

// ---------------------------------------------------------------- spin edit

LSpinEdit::LSpinEdit(QWidget* parent) : QSpinBox(parent) {
    // valueChanged is also sent when code changes the value, so OnChange runs then too, unlike in
    // LComboBox.
    connect(this, &QSpinBox::valueChanged, this, [this](int) {
        if (OnChange)
            OnChange(this);
    });
}

// ---------------------------------------------------------------- lamp

LLedLamp::LLedLamp(QWidget* parent) : LControlBase(parent) {}

// Repeating the current state costs no repaint.
void LLedLamp::SetActive(bool v) {
    if (FActive == v)
        return;
    FActive = v;
    update();
}

// Shows at once even on a lamp that is off, since its dark shade is derived from this colour.
void LLedLamp::SetActiveColor(const QColor& c) {
    FOnColor = c;
    update();
}

void LLedLamp::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addRoundedRect(r, 2, 2);
    if (FActive) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, FOnColor.lighter(130));
        g.setColorAt(1, FOnColor);
        p.fillPath(path, g);
    } else {
        // darker(420) divides the brightness by 4.2, so an unlit lamp keeps a dark tint of its own
        // colour.
        p.fillPath(path, FOnColor.darker(420));
    }
    p.setPen(QPen(QColor(0x0a, 0x0c, 0x0f), 1));
    p.drawPath(path);
}

// ---------------------------------------------------------------- menu item

LMenuItem::LMenuItem(QObject* parent) : QAction(parent) {
    connect(this, &QAction::triggered, this, [this] {
        // Qt has flipped its own check mark already; ours moves only by code.
        if (isCheckable()) {
            // The mark is put back before OnClick, so the handler finds the state from before the
            // click and decides itself whether to move it. The blocker keeps this correction from
            // being signalled as another change.
            const QSignalBlocker block(this);
            setChecked(FChecked);
        }
        if (OnClick)
            OnClick(this);
    });
}

// FChecked is the state that counts and the one a click restores. Calling this once, even with
// false, makes the item checkable from then on.
void LMenuItem::SetChecked(bool v) {
    FChecked = v;
    const QSignalBlocker block(this);
    setCheckable(true);
    setChecked(v);
}

void LMenuItem::SetCaption(const QString& c) {
    FCaption = c;
    // A menu shows "&&" as "&" itself and underlines after a lone "&".
    setText(c);
}

void LMenuItem::SetHint(const QString& h) {
    setStatusTip(h);
    setToolTip(h);
}

// Calls the handler directly instead of going through triggered, so the enabled state is not
// tested and the check mark is left alone.
void LMenuItem::Click() {
    // Code may click a hidden item; Qt would refuse to trigger it.
    if (OnClick)
        OnClick(this);
}
