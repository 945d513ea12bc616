/*
 * Plays the operator in modal windows: ShowModal arms two timers, then hands the window to
 * LPresenter::ShowModal, which returns when the window's loop ends. The first timer runs the
 * script from inside that loop, the second fails the test if the window stays up. A script may
 * open further windows, so ShowModal can be re-entered for a different window.
 */
#include "support/ModalLoops.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>

void NestedModalPresenter::When(const QString& name, Action action) {
    FOnce.insert(name, std::move(action));
}

void NestedModalPresenter::Always(const QString& name, Action action) {
    FAlways.insert(name, std::move(action));
}

void NestedModalPresenter::Dismiss(QWidget* window) {
    if (!window || !window->isVisible())
        return;
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
    if (window->isVisible())
        window->hide();
}

int NestedModalPresenter::ShowModal(QWidget* window) {
    if (!window)
        return 0;
    const QString name = window->objectName();
    if (FRunning.contains(window)) {
        ADD_FAILURE() << "modal window " << name.toStdString() << " run again inside its own loop";
        return 0;
    }
    modal << name;
    // take removes the one-shot script, so a second showing falls back to the one set by Always,
    // or to none.
    Action action = FOnce.take(name);
    if (!action)
        action = FAlways.value(name);
    const bool keep = leftToCallers.contains(name);
    QPointer<QWidget> guard(window);

    // The first tick of the window's own loop: it is up and what lies
    // beneath is blocked when the operator acts.
    QTimer act;
    act.setSingleShot(true);
    QObject::connect(&act, &QTimer::timeout, [this, guard, action, keep] {
        // Visibility is asked again before each step because the step before may have closed the
        // window, or destroyed it, which turns guard null.
        if (guard && guard->isVisible() && onModal)
            onModal(guard);
        if (guard && guard->isVisible() && action)
            action(guard);
        if (guard && guard->isVisible() && !keep)
            Dismiss(guard);
    });
    // Both timers are locals, so they die when ShowModal returns and cannot fire on a later
    // showing.
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, [guard, name] {
        if (!guard || !guard->isVisible())
            return;
        ADD_FAILURE() << "modal window " << name.toStdString() << " never closed";
        if (auto* dialog = qobject_cast<QDialog*>(guard.data()))
            dialog->done(QDialog::Rejected);
        guard->hide();
    });
    act.start(0);
    timeout.start(timeoutMs);
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    FRunning.append(window);
    const int result = LPresenter::ShowModal(window);
    FRunning.removeOne(window);
    --depth;
    return result;
}

void NestedModalPresenter::Show(QWidget* window) {
    LPresenter::Show(window);
}
