#include "platform/ControlsPresenter.h"

#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace {
LPresenter standardPresenter;
LPresenter* current = nullptr;
} // namespace

int LPresenter::ShowModal(QWidget* window) {
    if (!window)
        return 0;
    if (auto* dialog = qobject_cast<QDialog*>(window))
        return dialog->exec();
    // A plain window: run a local loop until it is hidden.
    QPointer<QWidget> guard(window);
    window->setWindowModality(Qt::ApplicationModal);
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
