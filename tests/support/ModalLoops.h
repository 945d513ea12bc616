#pragma once
// A presenter that runs every modal window as the application does: in a
// real nested loop (a dialog's exec, or a local loop for a plain window), so
// that timers, link messages and further modal windows run while it is up,
// and the windows beneath it are blocked. What the operator does in a window
// is scripted by its name and runs inside that window's loop; a window with
// no script is dismissed (as with Esc) once it is up, except the windows
// left to their callers (the progress window), which the program closes.
#include "platform/ControlsPresenter.h"

#include <QList>
#include <QMap>
#include <QStringList>

#include <functional>

class QWidget;

class NestedModalPresenter : public LPresenter {
public:
    using Action = std::function<void(QWidget*)>;

    // Runs the next time the named window is up; afterwards the window is
    // dismissed unless the action closed it or the window is left to its callers.
    void When(const QString& name, Action action);
    // As When, for every showing.
    void Always(const QString& name, Action action);

    // A window whose loop has not returned yet is refused, as Qt refuses it,
    // and the test fails.
    int ShowModal(QWidget* window) override;
    void Show(QWidget* window) override;

    // Closes a window as the operator's Esc does; one that refuses is hidden.
    static void Dismiss(QWidget* window);

    // Names of the modal windows in the order they came up.
    QStringList modal;
    // How deep the modal loops went at most (2: one inside another).
    int depth = 0, maxDepth = 0;
    // Windows the program closes itself; a test fails if one is still up after timeoutMs.
    QStringList leftToCallers{"fmProcess"};
    int timeoutMs = 20000;
    // Called inside every window's loop before its script; the fixtures' old hook.
    std::function<int(QWidget*)> onModal;

private:
    // Windows whose loop is on the stack: Qt refuses to run one of them again
    // (QDialog::exec: Recursive call detected) and returns at once.
    QList<QWidget*> FRunning;
    QMap<QString, Action> FOnce;
    QMap<QString, Action> FAlways;
};
