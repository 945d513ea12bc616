#include "platform/ControlsPresenter.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {
LPresenter standardPresenter;
LPresenter* current = nullptr;

const char* const FrameProperty = "kqsWindowFrame";

// Lives on the owner: when a window manager minimises a tied window alone,
// the owner follows it (no blocked owner stays behind on its own); when the
// owner comes back, so do the tied windows that went with it.
class LOwnerWatch : public QObject {
public:
    explicit LOwnerWatch(QWidget* owner) : QObject(owner), FOwner(owner) { owner->installEventFilter(this); }

    void Watch(QWidget* window) {
        for (const QPointer<QWidget>& w : FTied)
            if (w == window)
                return;
        FTied.removeAll(nullptr);
        FTied << window;
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::WindowStateChange)
            return false;
        if (o == FOwner) {
            if (!FOwner->isMinimized())
                QMetaObject::invokeMethod(this, [this] { BringBack(); }, Qt::QueuedConnection);
            return false;
        }
        auto* w = qobject_cast<QWidget*>(o);
        if (w && w->isVisible() && w->isMinimized() && !FOwner->isMinimized() && Blocks(w))
            FOwner->showMinimized();
        return false;
    }

private:
    static bool Blocks(const QWidget* w) {
        return w->isModal() || w->windowModality() != Qt::NonModal || WindowFrameOf(w) != WindowFrame::Free;
    }

    void BringBack() {
        if (FOwner->isMinimized())
            return;
        for (const QPointer<QWidget>& w : FTied) {
            if (!w || !w->isVisible() || !w->isMinimized())
                continue;
            w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
            w->raise();
            w->activateWindow();
        }
    }

    QWidget* FOwner;
    QList<QPointer<QWidget>> FTied;
};

QPointer<QWidget> owner;
QPointer<LOwnerWatch> watch;

} // namespace

int LPresenter::ShowModal(QWidget* window) {
    if (!window)
        return 0;
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
        // Modal from here on (exec makes it so too), so that it is tied as it comes up.
        if (dialog->windowModality() == Qt::NonModal)
            dialog->setWindowModality(Qt::ApplicationModal);
        TieToOwner(dialog);
        return dialog->exec();
    }
    // A plain window: run a local loop until it is hidden.
    QPointer<QWidget> guard(window);
    window->setWindowModality(Qt::ApplicationModal);
    TieToOwner(window);
    window->show();
    QEventLoop loop;
    while (guard && guard->isVisible())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    return 0;
}

void LPresenter::Show(QWidget* window) {
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

LPresenter& Presenter() {
    return current ? *current : standardPresenter;
}

void SetPresenter(LPresenter* presenter) {
    current = presenter;
}

void SetWindowFrame(QWidget* window, WindowFrame frame) {
    if (!window)
        return;
    window->setProperty(FrameProperty, static_cast<int>(frame));
    if (frame == WindowFrame::Free)
        return;
    // Always-on-top and a fixed size stay as the window set them.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            (window->windowFlags() & (Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint));
    if (frame != WindowFrame::Fixed)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (frame == WindowFrame::Resizable)
        flags |= Qt::WindowMaximizeButtonHint;
    window->setWindowFlags(flags);
}

WindowFrame WindowFrameOf(const QWidget* window) {
    const QVariant v = window ? window->property(FrameProperty) : QVariant();
    return v.isValid() ? static_cast<WindowFrame>(v.toInt()) : WindowFrame::Free;
}

void SetModalOwner(QWidget* w) {
    owner = w;
}

QWidget* ModalOwner() {
    return owner;
}

void TieToOwner(QWidget* window) {
    QWidget* main = owner;
    if (!window || !main || window == main || !window->isWindow() || window->parentWidget())
        return;
    const bool modal = window->isModal() || window->windowModality() != Qt::NonModal;
    if (!modal && WindowFrameOf(window) == WindowFrame::Free)
        return;
    // An owner not yet on screen has nothing to keep the window with.
    QWindow* mainHandle = main->windowHandle();
    if (!mainHandle)
        return;
    // A window that comes up over another modal one stays above that one.
    QWindow* above = mainHandle;
    if (QWidget* top = QApplication::activeModalWidget();
        top && top != window && top->isVisible() && top->windowHandle())
        above = top->windowHandle();
    if (!window->windowHandle())
        window->winId();
    if (QWindow* handle = window->windowHandle())
        handle->setTransientParent(above);
    if (!watch || watch->parent() != main)
        watch = new LOwnerWatch(main);
    watch->Watch(window);
}
