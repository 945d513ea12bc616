#include "dialogs/TfmMicABSelect.h"

#include "main/TfmMain.h"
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
    if (fmMain) {
        // The copy goes from the microphone the window was opened for, not
        // from whatever the main window's mode became while it was up.
        fmMain->MicABMode = SourceMic;
        fmMain->ApplyMicABMode(TargetMode, true);
        if (TargetMode == 2)
            if (auto* b = fmMain->Find<LBmpButton>("rzbMenuInA"))
                b->Click();
    }
    done(QDialog::Accepted);
}

void TfmMicABSelect::bnCancelClick() {
    if (fmMain)
        if (auto* b = fmMain->Find<LPowerButton>("vrbMicAandB"))
            b->SetActive(false);
    done(QDialog::Rejected);
}

// Esc and the window's own close button cancel.
void TfmMicABSelect::reject() {
    bnCancelClick();
}
