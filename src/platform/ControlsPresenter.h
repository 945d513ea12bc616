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

// What a window asks of the window manager's frame. A modal window gets no
// minimise or maximise button, since a modal window out of sight leaves the
// main window refusing every click; Closable adds a close button, Resizable
// (the document pages) a close and a maximise button. Free leaves the
// window's own frame alone (the windows that never block the main window).
enum class WindowFrame { Fixed, Closable, Resizable, Free };
void SetWindowFrame(QWidget* window, WindowFrame frame);
[[nodiscard]] WindowFrame WindowFrameOf(const QWidget* window);

// The main window that modal windows stay with; nullptr lets them go.
void SetModalOwner(QWidget* owner);
[[nodiscard]] QWidget* ModalOwner();
// Makes a parentless window that blocks the owner transient for the owner
// (for the modal window it comes up over, if any), so that a window manager
// keeps it above them and minimises them together; a Free window only while
// it is modal. Should a window manager
// minimise the window alone, the owner goes with it, and the window comes
// back with the owner. Runs at every showing.
void TieToOwner(QWidget* window);
