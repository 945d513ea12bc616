/*
 * Shows a table of equaliser bands, one row per band, and keeps frequency, gain and Q as integer
 * positions from which the texts are made. Typing, stepping and clicking make the row current and
 * end in Change, which calls OnChange; the value setters end there too. Rows get their widgets
 * late: until then a row lives in plain fields of FRows, which BuildRow turns into texts, a
 * selection and colours. LayOut places the built rows and hides those past FChannelNumber. New
 * type and bypass words are stored first and reach the built rows through ChangeLanguage.
 */
#include "controls/TMyPEQGain.h"

#include "controls/PeqText.h"
#include "controls/PeqUpDown.h"
#include "protocol/Constants.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QWheelEvent>
#include <algorithm>
#include <iterator>

namespace {

// A fill sets most boxes to what they show already; laying the same text
// out again costs more than the comparison.
void ShowText(QLineEdit* edit, const QString& text) {
    // Leaving equal text alone also keeps the caret, selection and undo history, which setText
    // would reset.
    if (edit->text() != text)
        edit->setText(text);
}

// Dark theme of the tables; the main window may still set the three colour properties.
const QColor TableBackColor(0x1b, 0x1e, 0x23);
const QColor TableFrameColor(0x3a, 0x40, 0x4a);
const QColor TableTextColor(0xe6, 0xed, 0xf3);
const QColor DefaultEditBackColor(0x25, 0x2a, 0x31);
const QColor DefaultBypassBackColor(0x38, 0x3e, 0x48);
const QColor DarkTextColor(0x1b, 0x1e, 0x23);

// Text that stays readable on a background the main window may choose (white boxes, silver buttons).
QColor TextOn(const QColor& back) {
    // Weighted brightness from 0 to 255. Silver (192, 192, 192) gives 192 and gets the dark text;
    // the default box colour (37, 42, 49) gives about 41 and gets the light one.
    return 0.299 * back.red() + 0.587 * back.green() + 0.114 * back.blue() > 140 ? DarkTextColor
                                                                                 : TableTextColor;
}

constexpr int MaxTypedLength = 7;
const char* const BoxProperty = "peqBox";

// Rows past the colour table start it again. Navy, maroon and the like are lifted so that the
// number stays readable on the dark table; the hue stays that of the band's graph marker.
QColor BandColour(int row) {
    const auto count = std::size(BandColorTable);
    QColor c(BandColorTable[std::size_t(row) % count]);
    // Navy (0, 0, 128) comes to about 15 and maroon (128, 0, 0) to about 38, so both are lifted to
    // a lightness of 0.66 with hue and saturation kept.
    if (0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue() < 60) { // perceived brightness
        float h, s, l;
        c.getHslF(&h, &s, &l);
        c.setHslF(h, s, 0.66f);
    }
    return c;
}

void SetRole(QWidget* w, QPalette::ColorRole role, const QColor& c) {
    // Setting what the widget has set already changes nothing and costs a
    // palette resolution; the tables recolour whole columns on every change.
    const QPalette& now = w->palette();
    const QBrush brush(c);
    bool same = true;
    // A colour that is merely inherited does not count as set, even if it is equal: it must become
    // the widget's own, or a later palette change in a parent could replace it. All three groups
    // are compared because setColor without a group writes all three.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        same = same && now.isBrushSet(g, role) && now.brush(g, role) == brush;
    if (same)
        return;
    QPalette p = w->palette();
    p.setColor(role, c);
    w->setPalette(p);
}

// The type words carry blanks for the layout of fixed-width fonts; a narrow list shows them
// without, so that " High Shelf " is not cut short.
class PeqTypeList : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        // Only the option's copy is trimmed; the list items keep their blanks.
        opt.currentText = opt.currentText.trimmed();
        const QRect field =
            style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
        // The measuring uses the trimmed word in the normal font. The condensed font goes to the
        // painter alone, so the next paint measures from the same normal font again.
        if (fontMetrics().horizontalAdvance(opt.currentText) > field.width()) {
            QFont narrow = font();
            narrow.setStretch(QFont::Condensed);
            p.setFont(narrow);
        }
        p.drawComplexControl(QStyle::CC_ComboBox, opt);
        p.drawControl(QStyle::CE_ComboBoxLabel, opt);
    }
};

} // namespace

const QStringList& TMyPEQGain::PeqTypeNames() {
    // The position of a word is the type number used by the setters, GetTypeValue and the list
    // selection, so the order must stay: 0 is the peak, 4 the high cut.
    static const QStringList words = {" Peak       ", " Low Shelf  ", " High Shelf ", " Low Cut    ",
                                      " High Cut   "};
    return words;
}

const QString& TMyPEQGain::PeqBypassName() {
    static const QString word = "   BYPASS   ";
    return word;
}

TMyPEQGain::TMyPEQGain(QWidget* parent) : TMyPEQGain(parent, PeqTypeNames()) {}

// BuildRows and LayOut run last because they use what is set before them: BuildRows takes the
// number font from the table's font, LayOut the size and the box background. The colours put into
// the palette here serve the table itself; BuildRow gives the cells the application's palette.
TMyPEQGain::TMyPEQGain(QWidget* parent, const QStringList& builtinTypeWords)
    : QFrame(parent), FTypeWords(builtinTypeWords), FBypassWord(PeqBypassName()),
      FEditBackColor(DefaultEditBackColor), FBypassBackColor(DefaultBypassBackColor) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, TableBackColor);
    pal.setColor(QPalette::WindowText, TableTextColor);
    pal.setColor(QPalette::Base, FEditBackColor);
    pal.setColor(QPalette::Text, TableTextColor);
    pal.setColor(QPalette::Button, FBypassBackColor);
    pal.setColor(QPalette::ButtonText, TableTextColor);
    pal.setColor(QPalette::Mid, TableFrameColor);
    pal.setColor(QPalette::Highlight, QColor(0x2f, 0x81, 0xf7));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(pal);
    FLabelColor = TableTextColor;
    FFreshTextColor = TableTextColor;
    FNormalTextColor = TableTextColor;
    resize(FLaidOutWidth, FLaidOutHeight);
    BuildRows();
    LayOut();
}

TMyPEQGain::~TMyPEQGain() {
    // Focus leaving a box while the children go must not reach a half-destroyed table.
    OnChange = nullptr;
    OnEditMouseDown = nullptr;
    OnPeqTypeMouseWheel = nullptr;
    // The cells are children and are deleted by the base class destructor, after this class's own
    // members are gone, so the filter has to come off while FRows still exists. Only the first
    // FBuilt rows have widgets to take it from.
    for (int r = 0; r < FBuilt; ++r) {
        const Row& row = FRows[std::size_t(r)];
        for (QObject* o : std::initializer_list<QObject*>{row.freq, row.q, row.gain, row.type})
            o->removeEventFilter(this);
    }
}

void TMyPEQGain::BuildRows() {
    static const char* const titles[6] = {"EQ", "Frequency", "Q", "Gain", "Type", "Bypass"};
    for (int i = 0; i < 6; ++i) {
        // Kept for completeness of the row model; the tables never show a title line.
        FTitles[std::size_t(i)] = new QLabel(titles[i], this);
        FTitles[std::size_t(i)]->hide();
    }
    // The rows themselves come when first needed (EnsureRows): most of the
    // fifty are never shown, and a table on a hidden page needs only what
    // its fill writes. Their numbers keep the font the table has now.
    FNumberFont = font();
    FNumberFont.setPointSize(12);
    FNumberFont.setBold(true);
}

// Rows are built in order without gaps, so FBuilt is both the number of built rows and the index
// of the next one. Asking for row 7 therefore builds rows 0 to 7. It is const because getters such
// as FrequencyBox and RowRect may be the first to need a row.
void TMyPEQGain::EnsureRows(int count) const {
    count = std::min(count, RowCapacity);
    if (count <= FBuilt)
        return;
    auto* self = const_cast<TMyPEQGain*>(this);
    // FBuilt is already raised when BuildRow's body runs, so the row under construction counts as
    // built there.
    while (FBuilt < count)
        self->BuildRow(FBuilt++);
    // New widgets have no useful geometry until this pass, which also hides those past
    // FChannelNumber.
    self->LayOut();
}

// Makes the widgets of one row and then moves the values gathered in its fields into them.
// Afterwards the positions and the bypass flag stay the stored values, while gainText and
// laterText are used up and the type is held by the list alone.
void TMyPEQGain::BuildRow(int r) {
    const QFont& numberFont = FNumberFont;
    {
        Row& row = FRows[std::size_t(r)];
        auto makeBox = [&](const char* name, Box box) {
            auto* e = new QLineEdit(this);
            e->setObjectName(QString("%1%2").arg(name).arg(r));
            e->setAlignment(Qt::AlignCenter);
            // eventFilter finds the row and the kind of box from these two properties through
            // RowOf, so an edit box without them is ignored there.
            e->setProperty("Tag", r);
            e->setProperty(BoxProperty, int(box));
            e->setFrame(true);
            e->installEventFilter(this);
            // A length limit that applies to typing only: the program writes "20.16KHz".
            connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
                // textEdited fires for user edits and not for setText, so cutting the text here
                // does not call this handler again. The caret is read first because setText moves
                // it to the end.
                if (t.size() > MaxTypedLength) {
                    const int caret = std::min(e->cursorPosition(), MaxTypedLength);
                    e->setText(t.left(MaxTypedLength));
                    e->setCursorPosition(caret);
                }
            });
            return e;
        };
        auto makeUpDown = [&](Box box) {
            auto* ud = new PeqUpDown(this);
            ud->hide();
            // The row index is captured by value, so each up-down stays tied to its row for life.
            ud->OnStep = [this, r, box](int step) { UpDownStep(r, box, step); };
            return ud;
        };
        row.number = new QLabel(QString::number(r + 1), this);
        row.number->setPalette(QApplication::palette(row.number));
        row.number->setFont(numberFont);
        row.number->setAlignment(Qt::AlignCenter);
        row.number->setAttribute(Qt::WA_TranslucentBackground);
        SetRole(row.number, QPalette::WindowText, BandColour(r));
        // Creation order is the tab order: frequency, Q, gain, type, bypass.
        row.freq = makeBox("edFreq", Box::Freq);
        row.udFreq = makeUpDown(Box::Freq);
        row.q = makeBox("edQ", Box::Q);
        row.udQ = makeUpDown(Box::Q);
        row.gain = makeBox("edGain", Box::Gain);
        row.udGain = makeUpDown(Box::Gain);
        row.type = new PeqTypeList(this);
        row.type->setObjectName(QString("cbType%1").arg(r));
        row.type->setProperty("Tag", r);
        row.type->installEventFilter(this);
        // activated comes only from a choice by the user; setting the index from the program does
        // not reach PeqTypeChange.
        connect(row.type, &QComboBox::activated, this, [this, r](int) { PeqTypeChange(r); });
        row.bypass = new QPushButton(FBypassWord, this);
        row.bypass->setObjectName(QString("btBypass%1").arg(r));
        row.bypass->setProperty("Tag", r);
        connect(row.bypass, &QPushButton::clicked, this, [this, r] { ByPassClick(r); });
        // The cells draw their frames and default texts in the application's
        // colours, not the table's: what they set themselves comes on top.
        for (QWidget* w : std::initializer_list<QWidget*>{row.freq, row.udFreq, row.q, row.udQ, row.gain,
                                                          row.udGain, row.type, row.bypass})
            w->setPalette(QApplication::palette(w));

        row.freq->setText(PeqFreqText(row.freqPos));
        row.q->setText(PeqQText(row.qPos));
        // A gain set before the row existed may be finer than the stored tenth, such as 2.55 dB,
        // so its text was kept apart. Without such a text the position supplies it.
        row.gain->setText(row.gainText.isEmpty() ? PeqGainText(PeqGainOfPosition(row.gainPos))
                                                 : row.gainText);
        row.gainText.clear();
        // The words must be in the list before typeIndex is selected; an empty list could not take
        // the index.
        FillTypeList(r);
        {
            const QSignalBlocker block(row.type);
            row.type->setCurrentIndex(row.typeIndex);
        }
        ApplyBoxColours(r);
        ShowBypassColour(r);
        // A colour that SetColor left for this row wins; otherwise the row starts in the current
        // normal colour.
        const QColor text = row.laterText.value_or(FFreshTextColor);
        row.laterText.reset();
        if (text != TableTextColor)
            for (QLineEdit* e : {row.freq, row.q, row.gain})
                SetRole(e, QPalette::Text, text);
        // Stacking and focus chain as if the rows had been made with the
        // table: under whatever was put on the table since (the main window's
        // band buttons), and each row after the one before it in the chain.
        for (QWidget* w : std::initializer_list<QWidget*>{row.number, row.freq, row.udFreq, row.q, row.udQ,
                                                          row.gain, row.udGain, row.type, row.bypass})
            w->lower();
        QWidget* prev = r > 0 ? static_cast<QWidget*>(FRows[std::size_t(r - 1)].bypass) : this;
        const Qt::FocusPolicy own = focusPolicy();
        if (r == 0)
            setFocusPolicy(Qt::TabFocus); // the chain is anchored at the table itself
        for (QWidget* w : std::initializer_list<QWidget*>{row.freq, row.udFreq, row.q, row.udQ, row.gain,
                                                          row.udGain, row.type, row.bypass}) {
            // The up-downs take no focus, so the chain runs from box to box past them.
            if (w->focusPolicy() == Qt::NoFocus)
                continue;
            QWidget::setTabOrder(prev, w);
            prev = w;
        }
        if (r == 0)
            setFocusPolicy(own);
    }
}

// Refills the list with the current words and keeps the selection, with signals blocked meanwhile.
// The index is read before clear, which resets it to -1. An index the new list does not have
// becomes no selection.
void TMyPEQGain::FillTypeList(int r) {
    QComboBox* list = FRows[std::size_t(r)].type;
    const QSignalBlocker block(list);
    const int selected = list->currentIndex();
    list->clear();
    list->addItems(FTypeWords);
    list->setCurrentIndex(selected < list->count() ? selected : -1);
}

void TMyPEQGain::ApplyBoxColours(int r) {
    Row& row = FRows[std::size_t(r)];
    for (QWidget* w : std::initializer_list<QWidget*>{row.freq, row.q, row.gain, row.type}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, FEditBackColor);
        p.setColor(QPalette::Button, FEditBackColor); // a drop-down list is drawn as a button
        p.setColor(QPalette::ButtonText, TextOn(FEditBackColor));
        w->setPalette(p);
    }
}

// Colours the button from bypassFlag, the only store of the bypass state. shownBypassBack
// remembers the last colour set, so code that recolours the button in another way must keep it in
// step.
void TMyPEQGain::ShowBypassColour(int r) {
    Row& row = FRows[std::size_t(r)];
    QPushButton* b = row.bypass;
    const bool on = row.bypassFlag != 0;
    const QColor back = on ? BypassedColor : FBypassBackColor;
    // Every change recolours every row: only a colour that differs is set.
    if (row.shownBypassBack == back)
        return;
    row.shownBypassBack = back;
    QPalette p = b->palette();
    p.setColor(QPalette::Button, back);
    p.setColor(QPalette::ButtonText, TextOn(back));
    b->setPalette(p);
}

// Despite its name this lays out again only if the size differs from the one LayOut recorded.
// Changes that move cells at an unchanged size, such as another row count, must call LayOut
// directly.
void TMyPEQGain::RePaint() {
    if (width() == FLaidOutWidth && height() == FLaidOutHeight)
        return;
    LayOut();
}

// The one source of the row and column measures, shared by LayOut and ShownRowsRect so that both
// agree. It needs no built rows.
TMyPEQGain::Grid TMyPEQGain::LayoutGrid() const {
    const int titleSpace = FTitleVisable ? 13 : 0;
    const int rows = std::max(1, FChannelNumber);
    Grid g;
    // The 68 pixels are the part of the width outside the five equal columns. A width of 568 gives
    // c = 100: frequency starts at 40, Q at 148, gain at 256, type at 364 and bypass at 478, which
    // ends at 564.
    g.c = std::max(1, (width() - 68) / 5);
    g.h = std::max(1, (height() - FTopBottomSpace - titleSpace - 16) / rows);
    // Boxes leave 2 pixels between rows but never get lower than 12 pixels, nor higher than the
    // font height plus 8, however tall the table is.
    g.boxHeight = std::clamp(g.h - 2, 12, fontMetrics().height() + 8);
    g.top = FTopBottomSpace + titleSpace + 8;
    return g;
}

// Bounds of the shown rows from the grid alone, so unlike RowRect it builds nothing. With top 8,
// pitch 30, box height 28 and two rows it spans y 7 to 64.
QRect TMyPEQGain::ShownRowsRect() const {
    if (FChannelNumber < 1)
        return {};
    const Grid g = LayoutGrid();
    const int top = g.top - 1;
    const int bottom = g.top - 1 + g.h * (FChannelNumber - 1) + g.boxHeight;
    // This QRect constructor takes the last pixel inside as its corner, hence the two subtractions
    // of 1.
    return QRect(QPoint(12, top), QPoint(width() - 1, bottom - 1));
}

// Places the built rows and records the size it did so for, which RePaint compares. Calling it
// again with nothing changed gives the same result, so a setter may call it freely.
void TMyPEQGain::LayOut() {
    FLaidOutWidth = width();
    FLaidOutHeight = height();
    const Grid g = LayoutGrid();
    const int c = g.c;
    const int h = g.h;
    const int boxHeight = g.boxHeight;
    // The normal text colour follows the box background, not row 0's text, which may be highlighted.
    FNormalTextColor = TextOn(FEditBackColor);
    // The up-down takes its room from the box: with c = 100 the box is 80 wide, and the up-down
    // starts 81 pixels from the box's left edge and ends within the column.
    const int w = FUpdownVisable ? c - 20 : c;
    for (int r = 0; r < FBuilt; ++r) {
        Row& row = FRows[std::size_t(r)];
        const bool shown = r < FChannelNumber;
        QWidget* all[] = {row.number, row.freq,   row.q,   row.gain,  row.type,
                          row.bypass, row.udFreq, row.udQ, row.udGain};
        if (!shown) {
            for (QWidget* x : all) {
                x->hide();
                // Hidden rows are also moved far below the table, so their geometry means nothing
                // until they are shown again.
                x->move(x->x(), 10000);
            }
            continue;
        }
        const int t = g.top + h * r;
        row.number->setGeometry(12, t - 1, 20, boxHeight);
        row.freq->setGeometry(40, t - 1, w, boxHeight);
        row.q->setGeometry(c + 48, t - 1, w, boxHeight);
        row.gain->setGeometry(2 * c + 56, t - 1, w, boxHeight);
        // The type list keeps its selected item: a table filled while hidden is laid out later.
        row.type->setGeometry(3 * c + 64, t - 1, c + 8, boxHeight);
        row.bypass->setGeometry(4 * c + 78, t - 1, std::max(1, c - 14), boxHeight);
        // A word stored by SetBypassString therefore also reaches the shown rows with any new
        // layout.
        row.bypass->setText(FBypassWord);
        int i = 0;
        for (PeqUpDown* ud : {row.udFreq, row.udQ, row.udGain}) {
            const QLineEdit* box = i == 0 ? row.freq : i == 1 ? row.q : row.gain;
            ud->setGeometry(box->x() + w + 1, t - 1, 18, boxHeight);
            ud->setVisible(FUpdownVisable);
            ++i;
        }
        for (QWidget* x :
             std::initializer_list<QWidget*>{row.number, row.freq, row.q, row.gain, row.type, row.bypass})
            x->show();
    }
    update();
}

// The shown rows are built here at the latest, before the base class handles the event. A table
// that was filled while hidden gets its widgets from the stored fields at this point.
void TMyPEQGain::showEvent(QShowEvent* event) {
    EnsureRows(FChannelNumber);
    QFrame::showEvent(event);
}

void TMyPEQGain::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    RePaint();
}

void TMyPEQGain::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setPen(QPen(palette().color(QPalette::Mid), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

// Gives -1 for an object without a row tag or with a row out of range. The box kind is written
// only when the caller passes a place for it.
int TMyPEQGain::RowOf(QObject* child, Box* box) const {
    const QVariant tag = child->property("Tag");
    if (!tag.isValid())
        return -1;
    if (box)
        *box = Box(child->property(BoxProperty).toInt());
    const int r = tag.toInt();
    return ValidRow(r) ? r : -1;
}

// Watches the edit boxes and type lists of all built rows. Returning true keeps the event from the
// widget; otherwise the widget handles it as usual after this.
bool TMyPEQGain::eventFilter(QObject* watched, QEvent* event) {
    if (auto* list = qobject_cast<QComboBox*>(watched)) {
        if (event->type() == QEvent::Wheel && OnPeqTypeMouseWheel) {
            auto* we = static_cast<QWheelEvent*>(event);
            bool handled = false;
            OnPeqTypeMouseWheel(list, we->modifiers(), we->angleDelta().y(), we->position().toPoint(),
                                handled);
            // If the listener sets handled, the list does not see the wheel and keeps its
            // selection; if not, the list scrolls as usual.
            return handled;
        }
        return QFrame::eventFilter(watched, event);
    }
    Box box{};
    const int r = qobject_cast<QLineEdit*>(watched) ? RowOf(watched, &box) : -1;
    if (r < 0)
        return QFrame::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching windows or opening the box's menu does not leave the box.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            BoxExit(r, box);
        break;
    }
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            // The key still goes on to the box after this. Leaving the box later runs BoxExit once
            // more, on the text already rewritten, and so calls Change again.
            BoxExit(r, box);
        } else if (FUpdownVisable && (ke->key() == Qt::Key_Up || ke->key() == Qt::Key_Down)) {
            UpDownStep(r, box, ke->key() == Qt::Key_Up ? 1 : -1);
            // The arrow is used up by the step, so the edit box does not act on it as well.
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        // The row becomes current before the callback, which can thus rely on FNowIndex.
        MakeCurrent(r);
        if (OnEditMouseDown) {
            // The position is relative to the pressed box, although the table is passed as the
            // sender.
            const QPoint at = me->position().toPoint();
            OnEditMouseDown(this, me->button(), me->modifiers(), at.x(), at.y());
        }
        break;
    }
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

// Only notes the row and the one before it; no text is recoloured here. SetNowIndex uses the pair
// later to move the highlight.
void TMyPEQGain::MakeCurrent(int row) {
    FPreviousIndex = FNowIndex;
    FNowIndex = row;
}

// Takes over a typed text when the box is left or Enter is pressed. A rejected text leaves the
// stored position as it was, and the box is rewritten from that position either way, so the typed
// form never stays. A stored gain of -35, for example, is shown as -3.5dB. Change is called even
// when the value is the same.
void TMyPEQGain::BoxExit(int r, Box box) {
    Row& row = FRows[std::size_t(r)];
    QLineEdit* edit = box == Box::Freq ? row.freq : box == Box::Q ? row.q : row.gain;
    const QString typed = edit->text();
    std::optional<int> pos = box == Box::Freq ? PeqParseFreqText(typed)
                             : box == Box::Q  ? PeqParseQText(typed)
                                              : PeqParseGainText(typed);
    // A reference to the field itself, so the assignment below changes the row.
    int& stored = box == Box::Freq ? row.freqPos : box == Box::Q ? row.qPos : row.gainPos;
    if (pos)
        stored = *pos;
    edit->setText(box == Box::Freq ? PeqFreqText(stored)
                  : box == Box::Q  ? PeqQText(stored)
                                   : PeqGainText(PeqGainOfPosition(stored)));
    if (!pos)
        edit->setCursorPosition(int(edit->text().size()));
    MakeCurrent(r);
    Change();
}

// Steps the stored position, not the text in the box: anything typed and not yet taken over is
// replaced. At the end of a scale the value stays, as with gain 120 and a step of +1, but Change
// is still called. A gain shown with hundredths loses them at the first step.
void TMyPEQGain::UpDownStep(int r, Box box, int step) {
    Row& row = FRows[std::size_t(r)];
    switch (box) {
    case Box::Freq:
        row.freqPos = std::clamp(row.freqPos + step, PeqFreqPosMin, PeqFreqPosMax);
        row.freq->setText(PeqFreqText(row.freqPos));
        break;
    case Box::Q:
        row.qPos = std::clamp(row.qPos + step, PeqQPosMin, PeqQPosMax);
        row.q->setText(PeqQText(row.qPos));
        break;
    case Box::Gain:
        row.gainPos = std::clamp(row.gainPos + step, PeqGainPosMin, PeqGainPosMax);
        row.gain->setText(PeqGainText(PeqGainOfPosition(row.gainPos)));
        break;
    }
    MakeCurrent(r);
    Change();
}

// The flag is switched before Change, so a listener reading GetBypassValue gets the new state.
void TMyPEQGain::ByPassClick(int r) {
    MakeCurrent(r);
    Row& row = FRows[std::size_t(r)];
    row.bypassFlag = row.bypassFlag ? 0 : 1;
    ShowBypassColour(r);
    Change();
}

// The list already holds the new selection when this runs, so there is nothing to store.
void TMyPEQGain::PeqTypeChange(int r) {
    MakeCurrent(r);
    Change();
}

// Every value change ends here, whether made by the user or by a setter. A listener that calls a
// setter is therefore called again from within itself and needs its own guard.
void TMyPEQGain::Change() {
    // The buttons follow their flags whether or not anyone listens.
    for (int r = 0; r < std::min(FChannelNumber, FBuilt); ++r)
        ShowBypassColour(r);
    if (OnChange)
        OnChange(this);
}

// Moves the highlight to row a; -1 only takes it off and leaves FNowIndex as it is. MakeCurrent
// may have changed the index already: if row 2 was current and row 5 was clicked, the pair is 2
// and 5, so SetNowIndex(5) takes the branch below, resets row 2 and highlights row 5.
void TMyPEQGain::SetNowIndex(int a) {
    const QColor normal = FNormalTextColor;
    if (a == -1) {
        SetColor(FNowIndex, normal);
        return;
    }
    if (a == FNowIndex) {
        if (FNowIndex == FPreviousIndex)
            return;
        SetColor(FPreviousIndex, normal);
        // With both indexes equal, a repeated call for the same row returns early.
        FPreviousIndex = FNowIndex;
        SetColor(a, HighlightColor);
        return;
    }
    SetColor(FNowIndex, normal);
    FNowIndex = a;
    SetColor(a, HighlightColor);
}

// Colours the three texts of a shown row, now or later. An unmade row keeps the colour in
// laterText for BuildRow; a built one keeps it in heldText while a hold is on. In both cases a
// later colour replaces the earlier one.
void TMyPEQGain::SetColor(int row, const QColor& colour) {
    if (row < 0 || row >= FChannelNumber)
        return;
    if (Unmade(row)) {
        FRows[std::size_t(row)].laterText = colour;
        return;
    }
    EnsureRows(row + 1);
    Row& r = FRows[std::size_t(row)];
    if (FColourHolds > 0) {
        r.heldText = colour;
        return;
    }
    for (QLineEdit* e : {r.freq, r.q, r.gain})
        SetRole(e, QPalette::Text, colour);
}

// Holds are counted, so they may be nested: after two calls with true, the second call with false
// shows the colours. A release without a hold is ignored. Between the two a row may change colour
// many times and is recoloured once.
void TMyPEQGain::HoldColours(bool hold) {
    if (hold) {
        ++FColourHolds;
        return;
    }
    if (FColourHolds > 0 && --FColourHolds == 0)
        ShowHeldColours();
}

// Shows and forgets what was held. It does not touch the hold count, so it may also run in the
// middle of a hold.
void TMyPEQGain::ShowHeldColours() {
    for (int i = 0; i < FBuilt; ++i) {
        Row& r = FRows[std::size_t(i)];
        if (!r.heldText)
            continue;
        const QColor colour = *r.heldText;
        r.heldText.reset();
        for (QLineEdit* e : {r.freq, r.q, r.gain})
            SetRole(e, QPalette::Text, colour);
    }
}

// Fills a whole row with a single Change at the end, where separate setters would each cause one.
// An unmade row takes the values into its fields only, by the same rules as the widgets, so that
// it looks the same once BuildRow makes it.
void TMyPEQGain::SetEqParamValue(int row, double frequency, double qIndex, double gain, int type,
                                 bool bypass) {
    if (!ValidRow(row))
        return;
    if (Unmade(row)) {
        Row& r = FRows[std::size_t(row)];
        r.freqPos = PeqFreqPosition(frequency);
        r.gainPos = PeqGainPosition(gain);
        // Within the scale the gain is shown as given, so 2.55 reads 2.55dB while the position
        // holds whole tenths. Outside it, 15 is limited to position 120 and shown from there.
        r.gainText = PeqGainText(gain >= -12 && gain <= 12 ? gain : PeqGainOfPosition(r.gainPos));
        // With five words, type 7 becomes index 4; a negative type means no selection.
        r.typeIndex = type >= 0 ? std::min(type, int(FTypeWords.size()) - 1) : -1;
        r.bypassFlag = bypass ? 1 : 0;
        r.qPos = PeqQPosition(qIndex);
        Change();
        return;
    }
    EnsureRows(row + 1);
    Row& r = FRows[std::size_t(row)];
    r.freqPos = PeqFreqPosition(frequency);
    ShowText(r.freq, PeqFreqText(r.freqPos));
    r.gainPos = PeqGainPosition(gain);
    ShowText(r.gain, PeqGainText(gain >= -12 && gain <= 12 ? gain : PeqGainOfPosition(r.gainPos)));
    {
        // A type beyond the list shows as its last entry, as the curve draws it.
        const QSignalBlocker block(r.type);
        r.type->setCurrentIndex(type >= 0 ? std::min(type, int(r.type->count()) - 1) : -1);
    }
    r.bypassFlag = bypass ? 1 : 0;
    r.qPos = PeqQPosition(qIndex);
    ShowText(r.q, PeqQText(r.qPos));
    Change();
}

// The position is stored in either case; the text is written only if the row need not stay unmade,
// since BuildRow makes it from the position.
void TMyPEQGain::SetFreqValue(int row, double frequency) {
    if (!ValidRow(row))
        return;
    Row& r = FRows[std::size_t(row)];
    r.freqPos = PeqFreqPosition(frequency);
    if (!Unmade(row)) {
        EnsureRows(row + 1);
        ShowText(r.freq, PeqFreqText(r.freqPos));
    }
    Change();
}

// Stores the limited position, which GetGainValue reads back, while the text may show more digits
// than that.
void TMyPEQGain::SetGainValue(int row, double gain) {
    if (!ValidRow(row))
        return;
    Row& r = FRows[std::size_t(row)];
    r.gainPos = PeqGainPosition(gain);
    // The argument is shown as given; beyond the scale the stored, limited value is shown.
    const QString text = PeqGainText(gain >= -12 && gain <= 12 ? gain : PeqGainOfPosition(r.gainPos));
    if (Unmade(row)) {
        // The position alone could not restore the exact digits, so the text waits here for
        // BuildRow.
        r.gainText = text;
    } else {
        EnsureRows(row + 1);
        ShowText(r.gain, text);
    }
    Change();
}

void TMyPEQGain::SetQValue(int row, double qIndex) {
    if (!ValidRow(row))
        return;
    Row& r = FRows[std::size_t(row)];
    r.qPos = PeqQPosition(qIndex);
    if (!Unmade(row)) {
        EnsureRows(row + 1);
        ShowText(r.q, PeqQText(r.qPos));
    }
    Change();
}

// Unlike SetEqParamValue, a type beyond the list clears the selection instead of taking the last
// entry.
void TMyPEQGain::SetTypeValue(int row, int type) {
    if (!ValidRow(row))
        return;
    if (Unmade(row)) {
        FRows[std::size_t(row)].typeIndex = type >= 0 && type < FTypeWords.size() ? type : -1;
        Change();
        return;
    }
    EnsureRows(row + 1);
    QComboBox* list = FRows[std::size_t(row)].type;
    {
        const QSignalBlocker block(list);
        list->setCurrentIndex(type >= 0 && type < list->count() ? type : -1);
    }
    Change();
}

// The flag is written for built and unmade rows alike, as BuildRow colours the new button from it.
void TMyPEQGain::SetBypassValue(int row, bool bypass) {
    if (!ValidRow(row))
        return;
    FRows[std::size_t(row)].bypassFlag = bypass ? 1 : 0;
    if (!Unmade(row)) {
        EnsureRows(row + 1);
        ShowBypassColour(row);
    }
    Change();
}

// Read from the stored position, so text still being typed does not show here. The value is the
// one on the scale, not necessarily the exact number passed to the setter.
double TMyPEQGain::GetFreqValue(int row) const {
    return ValidRow(row) ? PeqFreqOfPosition(FRows[std::size_t(row)].freqPos) : 0.0;
}

double TMyPEQGain::GetGainValue(int row) const {
    return ValidRow(row) ? PeqGainOfPosition(FRows[std::size_t(row)].gainPos) : 0.0;
}

double TMyPEQGain::GetQValue(int row) const {
    return ValidRow(row) ? PeqQOfPosition(FRows[std::size_t(row)].qPos) : 0.0;
}

// The type has two homes: typeIndex before the row is built, the list's selection after. Nothing
// updates typeIndex later, so it must not be read for a built row. -1 means no selection or no
// such row.
int TMyPEQGain::GetTypeValue(int row) const {
    if (!ValidRow(row))
        return -1;
    if (Unmade(row))
        return FRows[std::size_t(row)].typeIndex;
    EnsureRows(row + 1);
    return FRows[std::size_t(row)].type->currentIndex();
}

bool TMyPEQGain::GetBypassValue(int row) const {
    return ValidRow(row) && FRows[std::size_t(row)].bypassFlag != 0;
}

// The 0 for an invalid row is also a real position on all three scales, so callers must check the
// row themselves.
int TMyPEQGain::GetFreqPosition(int row) const {
    return ValidRow(row) ? FRows[std::size_t(row)].freqPos : 0;
}
int TMyPEQGain::GetGainPosition(int row) const {
    return ValidRow(row) ? FRows[std::size_t(row)].gainPos : 0;
}
int TMyPEQGain::GetQPosition(int row) const {
    return ValidRow(row) ? FRows[std::size_t(row)].qPos : 0;
}

// Only stores the word; an index outside the list is ignored, so the number of types is fixed at
// construction. Lists already built keep the old word until ChangeLanguage.
void TMyPEQGain::SetEqTypeString(const QString& text, int k) {
    if (k >= 0 && k < FTypeWords.size())
        FTypeWords[k] = text;
}

void TMyPEQGain::SetBypassString(const QString& text) {
    FBypassWord = text;
}

// Call it after the new words are stored. Rows built later take them from FTypeWords and
// FBypassWord on their own, and selections survive the refill.
void TMyPEQGain::ChangeLanguage() {
    for (int r = 0; r < FBuilt; ++r) {
        FillTypeList(r);
        FRows[std::size_t(r)].bypass->setText(FBypassWord);
    }
}

// Changes how many rows are shown. Rows past the new number keep their values and show them again
// when the number grows.
void TMyPEQGain::SetChannelNumber(int rows) {
    if (rows == FChannelNumber)
        return;
    // A request for 0 rows gives 1, and one above RowCapacity gives RowCapacity.
    FChannelNumber = std::clamp(rows, 1, RowCapacity);
    LayOut(); // the shown rows change even when the size does not
    Change();
}

void TMyPEQGain::SetUpdownVisable(bool on) {
    if (on == FUpdownVisable)
        return;
    // Besides showing the up-downs this narrows the boxes by 20 pixels and turns on the arrow keys
    // in eventFilter.
    FUpdownVisable = on;
    LayOut();
}

void TMyPEQGain::SetTitleVisable(bool on) {
    if (on == FTitleVisable)
        return;
    // This moves the rows down by 13 pixels and takes the same amount from the height they share;
    // the title labels themselves stay hidden.
    FTitleVisable = on;
    LayOut();
}

void TMyPEQGain::SetLabelColor(const QColor& c) {
    if (c == FLabelColor)
        return;
    FLabelColor = c;
    for (QLabel* t : FTitles)
        SetRole(t, QPalette::WindowText, c);
    RePaint();
}

// Changes the box background and, with it, the normal text colour. Going from the dark default to
// white turns normal texts from light to dark, while texts in another colour, such as a
// highlighted row, are left alone.
void TMyPEQGain::SetEditBackColor(const QColor& c) {
    if (c == FEditBackColor)
        return;
    // It reads the rows' text colours: they are shown first.
    ShowHeldColours();
    // The old colour is kept because it is the only mark by which normal texts can be told from
    // highlighted ones in the loops below.
    const QColor oldNormal = FNormalTextColor;
    FEditBackColor = c;
    FNormalTextColor = TextOn(c);
    if (FFreshTextColor == oldNormal)
        FFreshTextColor = FNormalTextColor;
    // Unmade rows have no palette to look at, so their waiting colours are translated by the same
    // test.
    for (int r = FBuilt; r < RowCapacity; ++r)
        if (auto& later = FRows[std::size_t(r)].laterText; later && *later == oldNormal)
            later = FNormalTextColor;
    for (int r = 0; r < FBuilt; ++r) {
        ApplyBoxColours(r);
        for (QLineEdit* e :
             {FRows[std::size_t(r)].freq, FRows[std::size_t(r)].q, FRows[std::size_t(r)].gain}) {
            if (e->palette().color(QPalette::Text) == oldNormal)
                SetRole(e, QPalette::Text, FNormalTextColor);
        }
    }
    RePaint();
}

void TMyPEQGain::SetBypassBackColor(const QColor& c) {
    if (c == FBypassBackColor)
        return;
    // Buttons of bypassed rows keep BypassedColor; only the others change.
    FBypassBackColor = c;
    for (int r = 0; r < FBuilt; ++r)
        ShowBypassColour(r);
    RePaint();
}

// Covers the row from its number to its bypass button. Rows past FChannelNumber give an empty
// rectangle, because their cells are parked outside the table.
QRect TMyPEQGain::RowRect(int row) const {
    if (row < 0 || row >= FChannelNumber)
        return {};
    EnsureRows(row + 1);
    const Row& r = FRows[std::size_t(row)];
    return r.number->geometry().united(r.bypass->geometry());
}

// The present size is the wanted one, so a layout that asks finds no other preference here.
QSize TMyPEQGain::sizeHint() const {
    return size();
}

// This and the getters below give null for an invalid row and otherwise build the row if needed,
// so a call can create widgets for all rows up to this one. The table owns what is returned.
QLineEdit* TMyPEQGain::FrequencyBox(int row) const {
    if (!ValidRow(row))
        return nullptr;
    EnsureRows(row + 1);
    return FRows[std::size_t(row)].freq;
}
QLineEdit* TMyPEQGain::QBox(int row) const {
    if (!ValidRow(row))
        return nullptr;
    EnsureRows(row + 1);
    return FRows[std::size_t(row)].q;
}
QLineEdit* TMyPEQGain::GainBox(int row) const {
    if (!ValidRow(row))
        return nullptr;
    EnsureRows(row + 1);
    return FRows[std::size_t(row)].gain;
}
// Selecting an item through this pointer from the program does not call Change; SetTypeValue does.
QComboBox* TMyPEQGain::TypeList(int row) const {
    if (!ValidRow(row))
        return nullptr;
    EnsureRows(row + 1);
    return FRows[std::size_t(row)].type;
}
// A click made through this pointer toggles the bypass flag just as the user's click does.
QPushButton* TMyPEQGain::BypassButton(int row) const {
    if (!ValidRow(row))
        return nullptr;
    EnsureRows(row + 1);
    return FRows[std::size_t(row)].bypass;
}
QLabel* TMyPEQGain::NumberLabel(int row) const {
    if (!ValidRow(row))
        return nullptr;
    EnsureRows(row + 1);
    return FRows[std::size_t(row)].number;
}
// The up-downs exist for each built row even while FUpdownVisable is off; they are only hidden
// then.
PeqUpDown* TMyPEQGain::FrequencyUpDown(int row) const {
    if (!ValidRow(row))
        return nullptr;
    EnsureRows(row + 1);
    return FRows[std::size_t(row)].udFreq;
}
PeqUpDown* TMyPEQGain::QUpDown(int row) const {
    if (!ValidRow(row))
        return nullptr;
    EnsureRows(row + 1);
    return FRows[std::size_t(row)].udQ;
}
PeqUpDown* TMyPEQGain::GainUpDown(int row) const {
    if (!ValidRow(row))
        return nullptr;
    EnsureRows(row + 1);
    return FRows[std::size_t(row)].udGain;
}
