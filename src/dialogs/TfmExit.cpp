#include "dialogs/TfmExit.h"

#include "platform/Controls.h"

TfmExit::TfmExit(QWidget* parent) : LConfirmWindow("fmExit", "lbExit", "btnCancel", true, parent) {
    lbExit = FMessage;
    btnCancel = Cancel;
    btnOK->OnClick = [this](QObject*) { btnOKClick(); };
    btnCancel->OnClick = [this](QObject*) { btnExitClick(); };
}

void TfmExit::FormShow() {
    setWindowTitle(Sid("SID_EXIT"));
    lbExit->SetCaption(Sid("SID_EXIT_QUIT"));
    btnOK->SetCaption(Sid("SID_EXIT_OK"));
    btnCancel->SetCaption(Sid("SID_EXIT_CANCEL"));
}

void TfmExit::btnOKClick() {
    if (Host.SetExitConfirmed)
        Host.SetExitConfirmed(1);
    // Out of the way first: a window still open would keep the program alive.
    done(QDialog::Accepted);
    if (Host.CloseMain)
        Host.CloseMain();
}

void TfmExit::btnExitClick() {
    done(QDialog::Rejected);
    if (Host.SetExitConfirmed)
        Host.SetExitConfirmed(0);
}

// Esc and the window's own close button cancel.
void TfmExit::reject() {
    btnExitClick();
}
