/*
 * Shows a long page of text and pictures in a scroll area. The labels keep the tops they were
 * added with; FormResize sets their common left edge and the size of the content, and therefore
 * runs after each addition, on showing and on resizing. Pictures are only drawn when the window is
 * shown. Keys and wheel are turned into scroll bar moves by the window itself, and closing
 * restores the initial size for the next showing.
 */
#include "dialogs/LDocWindow.h"

#include "platform/Controls.h"

#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
constexpr int ArrowStep = 30;
constexpr int WheelStep = 30;
} // namespace

// Q_INIT_RESOURCE must not be used inside a namespace, hence a plain static function. The call
// makes sure the resources are registered even when they are linked in from a static library.
static void InitDocResources() {
    Q_INIT_RESOURCE(docs);
}

// Centres the column once the window is wider than threshold. With threshold 700 and margin 20, a
// width of 900 gives 120; 700 and anything below give 20, so the column does not jump at the
// threshold.
int LDocWindow::ColumnLeft(int outerWidth, int threshold, int margin) {
    return outerWidth < threshold ? margin : (outerWidth - threshold) / 2 + margin;
}

LDocWindow::LDocWindow(const QString& name, const QString& captionId, QSize initialSize, int threshold,
                       int margin, QWidget* parent)
    : LSecondaryWindow(name, parent), FCaptionId(captionId), FInitialSize(initialSize), FThreshold(threshold),
      FMargin(margin) {
    InitDocResources();
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FScroll = new QScrollArea(this);
    FScroll->setObjectName("ScrollBox");
    FScroll->setFrameShape(QFrame::NoFrame);
    FScroll->setWidgetResizable(false);
    // The window handles the keys and the wheel itself.
    FScroll->setFocusPolicy(Qt::NoFocus);
    FScroll->viewport()->installEventFilter(this);
    FScroll->verticalScrollBar()->setSingleStep(WheelStep);
    FContent = new QWidget;
    FContent->setObjectName("Content");
    FContent->setAutoFillBackground(true);
    QPalette pal = FContent->palette();
    pal.setColor(QPalette::Window, Theme::Panel);
    FContent->setPalette(pal);
    // The scroll area takes ownership of the content, which was made without a parent.
    FScroll->setWidget(FContent);
    layout->addWidget(FScroll);
    setFocusPolicy(Qt::StrongFocus);
    resize(FInitialSize);
}

// A resource that cannot be opened gives an empty string, the same as an empty document.
QString LDocWindow::ReadDocument(const QString& resource) {
    QFile f(resource);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

QLabel* LDocWindow::AddText(const QString& name, const QString& html, QSize size, int top) {
    auto* l = new QLabel(FContent);
    l->setObjectName(name);
    l->setTextFormat(Qt::RichText);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setText(html);
    // The left edge is provisional; FormResize moves the label at once.
    l->setGeometry(FMargin, top, size.width(), size.height());
    FColumn.push_back(l);
    FormResize();
    return l;
}

// draw is kept until the next show event and called once, so whatever it captures must live that
// long. The layout relies on size alone, so it should equal the drawn picture's size.
QLabel* LDocWindow::AddPicture(const QString& name, QSize size, int top, std::function<QPixmap()> draw) {
    auto* l = new QLabel(FContent);
    l->setObjectName(name);
    l->setGeometry(FMargin, top, size.width(), size.height());
    FUndrawn.push_back({l, std::move(draw)});
    FColumn.push_back(l);
    FormResize();
    return l;
}

void LDocWindow::FormShow() {
    setWindowTitle(Sid(FCaptionId));
    FormResize();
}

void LDocWindow::FormResize() {
    if (FColumn.isEmpty())
        return;
    const int left = ColumnLeft(frameGeometry().width(), FThreshold, FMargin);
    // The text leads; the pictures follow its left edge.
    FColumn.front()->move(left, FColumn.front()->y());
    int right = 0, bottom = 0;
    for (QWidget* w : FColumn) {
        w->move(FColumn.front()->x(), w->y());
        // QRect::right() is the last pixel inside, so 1 is added to get the first one past it; the
        // same holds for bottom.
        right = std::max(right, w->geometry().right() + 1);
        bottom = std::max(bottom, w->geometry().bottom() + 1);
    }
    // At least the visible area, so that no strip of another colour shows;
    // that area is the window's less the vertical bar a long page needs (the
    // viewport's own size lags behind until the window is laid out).
    const QSize room = FScroll->maximumViewportSize();
    // The bar's width comes off only when the page with its 10 pixel margin is taller than the
    // room. In a room 480 high, a bottom of 470 still fits and 471 does not.
    const int w =
        room.width() - (bottom + 10 > room.height() ? FScroll->verticalScrollBar()->sizeHint().width() : 0);
    FContent->resize(std::max(right + 10, w), std::max(bottom + 10, room.height()));
}

// Returns true for the keys it used. No limits are checked here because setValue clamps to the
// bar's range.
bool LDocWindow::FormKeyDown(int key) {
    QScrollBar* v = FScroll->verticalScrollBar();
    QScrollBar* h = FScroll->horizontalScrollBar();
    switch (key) {
    case Qt::Key_PageUp:
        v->setValue(v->value() - frameGeometry().height());
        return true;
    case Qt::Key_PageDown:
        v->setValue(v->value() + frameGeometry().height());
        return true;
    case Qt::Key_Up:
        v->setValue(v->value() - ArrowStep);
        return true;
    case Qt::Key_Down:
        v->setValue(v->value() + ArrowStep);
        return true;
    case Qt::Key_Left:
        h->setValue(h->value() - ArrowStep);
        return true;
    case Qt::Key_Right:
        h->setValue(h->value() + ArrowStep);
        return true;
    default:
        return false;
    }
}

// Steps up are negative.
void LDocWindow::FormMouseWheel(int steps) {
    QScrollBar* v = FScroll->verticalScrollBar();
    v->setValue(v->value() + steps * WheelStep);
}

void LDocWindow::SetOuterSize(QSize outer) {
    // resize() takes the size without the frame, so the frame's share is subtracted: for 800 x 600
    // outside and a frame adding 16 x 39, the window gets 784 x 561.
    resize(outer - (frameGeometry().size() - size()));
}

void LDocWindow::FormClose() {
    setWindowState(Qt::WindowNoState);
    SetOuterSize(FInitialSize);
    // Makes showEvent apply the size again, with the frame measured at that time.
    FSizePending = true;
}

void LDocWindow::showEvent(QShowEvent* e) {
    // Drawn before the base class handles the event, so the labels have their pictures for the
    // first paint. Clearing the list keeps later showings from drawing them again.
    for (auto& [label, draw] : FUndrawn)
        label->setPixmap(draw());
    FUndrawn.clear();
    LSecondaryWindow::showEvent(e);
    // While the window is maximized the request stays pending for a later showing.
    if (FSizePending && !isMaximized()) {
        FSizePending = false;
        SetOuterSize(FInitialSize);
    }
}

void LDocWindow::resizeEvent(QResizeEvent* e) {
    LSecondaryWindow::resizeEvent(e);
    FormResize();
}

void LDocWindow::keyPressEvent(QKeyEvent* e) {
    if (FormKeyDown(e->key()))
        return;
    // Of the keys not used for scrolling only Escape reaches the base class; the rest are left
    // unhandled.
    if (e->key() == Qt::Key_Escape)
        return LSecondaryWindow::keyPressEvent(e);
    e->ignore();
}

void LDocWindow::wheelEvent(QWheelEvent* e) {
    // Touchpads send many small deltas: one step per full notch.
    FWheelRest += e->angleDelta().y();
    int steps = 0;
    // What is short of a notch is carried over: a rest of 100 plus a delta of 50 gives one step up
    // and leaves 30. Turning back first uses up the rest.
    while (FWheelRest >= 120) {
        FWheelRest -= 120;
        --steps;
    }
    while (FWheelRest <= -120) {
        FWheelRest += 120;
        ++steps;
    }
    if (steps)
        FormMouseWheel(steps);
    e->accept();
}

// Wheel events over the page arrive at the viewport. Returning true keeps the scroll area from
// scrolling a second time by its own rules.
bool LDocWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == FScroll->viewport() && e->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(e));
        return true;
    }
    return LSecondaryWindow::eventFilter(watched, e);
}

void LDocWindow::done(int r) {
    LSecondaryWindow::done(r);
    FormClose();
}

// Closing may also pass through done(); FormClose then runs twice, which only sets the same state
// again.
void LDocWindow::closeEvent(QCloseEvent* e) {
    LSecondaryWindow::closeEvent(e);
    FormClose();
}
