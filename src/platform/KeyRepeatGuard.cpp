/*
 * An application-wide event filter that lets auto-repeated key presses through only to the widget
 * that got the original press, or to its ancestors. A fresh press records widget and key, and
 * repeats that don't match the record are swallowed. The key's release, focus loss, and windows
 * showing, hiding or changing activation clear the record, so a key held across such a change does
 * nothing until pressed anew.
 */
#include "platform/KeyRepeatGuard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {
QPointer<LKeyRepeatGuard>& Instance() {
    static QPointer<LKeyRepeatGuard> guard;
    return guard;
}
} // namespace

void LKeyRepeatGuard::Install() {
    if (Instance() || !qApp)
        return;
    auto* guard = new LKeyRepeatGuard(qApp);
    qApp->installEventFilter(guard);
    Instance() = guard;
}

void LKeyRepeatGuard::Forget() {
    if (Instance())
        Instance()->Clear();
}

void LKeyRepeatGuard::Clear() {
    FOwner = nullptr;
    FKey = 0;
}

bool LKeyRepeatGuard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (!watched->isWidgetType())
            break;
        auto* key = static_cast<QKeyEvent*>(event);
        auto* w = static_cast<QWidget*>(watched);
        // An unhandled key goes on to the parents: the same press, the same owner.
        const bool owned = FOwner && FKey == key->key() && (FOwner == w || w->isAncestorOf(FOwner));
        if (key->isAutoRepeat()) {
            if (!owned) {
                // Accepted as well as filtered, since Qt would otherwise offer the repeat to the
                // parent widget.
                key->accept();
                return true;
            }
        } else if (!owned) {
            FOwner = w;
            FKey = key->key();
        }
        break;
    }
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Some platforms send a release before each repeated press, flagged as auto-repeat; only
        // the real release ends the ownership.
        if (!key->isAutoRepeat() && key->key() == FKey)
            Clear();
        break;
    }
    case QEvent::FocusOut:
        if (watched == FOwner)
            Clear();
        break;
    case QEvent::Show:
    case QEvent::Hide: {
        if (!watched->isWidgetType())
            break;
        auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow() && w->windowType() != Qt::ToolTip)
            Clear();
        break;
    }
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::WindowBlocked:
    case QEvent::WindowUnblocked:
    case QEvent::ApplicationDeactivate:
        Clear();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
