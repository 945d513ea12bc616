#include "dialogs/TfmMicABSelect.h"

#include "platform/Controls.h"

TfmMicABSelect::TfmMicABSelect(QWidget* parent)
    : LConfirmWindow("fmMicABSelect", "lbMessage", "bnCancel", true, parent) {
    lbMessage = FMessage;
    bnCancel = Cancel;
    btnOK->OnClick = [this](QObject*) { btnOKClick(); };
    bnCancel->OnClick = [this](QObject*) { bnCancelClick(); };
}

void TfmMicABSelect::FormShow() {
    setWindowTitle(Sid("SID_INFO_TITLE"));
    lbMessage->SetCaption(Sid(SourceMic == 1 ? "SID_COPY_B_TO_A" : "SID_COPY_A_TO_B"));
    btnOK->SetCaption(Sid("SID_EXIT_OK"));
    bnCancel->SetCaption(Sid("SID_EXIT_CANCEL"));
}

void TfmMicABSelect::btnOKClick() {
    // The copy goes from the microphone the window was opened for, not from
    // whatever the main window's mode became while it was up.
    if (Host.ApplyMicABMode)
        Host.ApplyMicABMode(SourceMic, TargetMode);
    if (TargetMode == 2 && Host.ShowMicAPage)
        Host.ShowMicAPage();
    done(QDialog::Accepted);
}

void TfmMicABSelect::bnCancelClick() {
    if (Host.ReleaseMicLink)
        Host.ReleaseMicLink();
    done(QDialog::Rejected);
}

// Esc and the window's own close button cancel.
void TfmMicABSelect::reject() {
    bnCancelClick();
}
