/*
 * Asks for confirmation and, on OK, hands Channel to Host.ResetChannelPeq; the channel is read at
 * the click, so SetChannel has to come first.
 */
#include "dialogs/TfmPeqRst.h"

#include "platform/Controls.h"

TfmPeqRst::TfmPeqRst(QWidget* parent) : LConfirmWindow("fmPeqRst", "lbReset", "btnCancel", true, parent) {
    // The base class has built both controls; these members only name them for this window.
    lbReset = FMessage;
    btnCancel = Cancel;
    btnOK->OnClick = [this](QObject*) { btnOKClick(); };
    btnCancel->OnClick = [this](QObject*) { btnExitClick(); };
}

void TfmPeqRst::FormShow() {
    setWindowTitle(Sid("SID_PEQRST"));
    lbReset->SetCaption(Sid("SID_PEQRST_RESET"));
    btnOK->SetCaption(Sid("SID_PEQRST_OK"));
    btnCancel->SetCaption(Sid("SID_PEQRST_CANCEL"));
}

void TfmPeqRst::btnOKClick() {
    // Out of sight before the first band goes; closed after the last.
    hide();
    if (Host.ResetChannelPeq)
        Host.ResetChannelPeq(Channel);
    done(QDialog::Accepted);
}

void TfmPeqRst::btnExitClick() {
    done(QDialog::Rejected);
}
