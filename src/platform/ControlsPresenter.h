#pragma once
// Every modal or modeless showing of a window goes through the presenter, so
// that tests put a recorder in its place and never block on a window.
#include <QString>

class QWidget;

class LPresenter {
public:
    virtual ~LPresenter() = default;
    // Runs the window modally and returns its result code.
    virtual int ShowModal(QWidget* window);
    // Shows the window and returns at once.
    virtual void Show(QWidget* window);
};

LPresenter& Presenter();
// Installs another presenter (not owned); nullptr restores the standard one.
void SetPresenter(LPresenter* presenter);
