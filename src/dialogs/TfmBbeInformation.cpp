/*
 * Turns the confirm window into a plain notice with one OK button handler; the message stays as
 * the caller set it, since FormShow touches only the title and button.
 */
#include "dialogs/TfmBbeInformation.h"

#include "platform/Controls.h"

TfmBbeInformation::TfmBbeInformation(QWidget* parent)
    : LConfirmWindow("fmBbeInformation", "lbMessage", {}, false, parent) {
    lbMessage = FMessage;
    lbMessage->setAlignment(Qt::AlignCenter);
    // An explanation, not a question: the information window's sign.
    SetSign(Sign::Info);
    btnOK->OnClick = [this](QObject* s) { btnOKClick(s); };
}

void TfmBbeInformation::FormShow() {
    setWindowTitle(Sid("SID_INFO_TITLE"));
    btnOK->SetCaption(Sid("SID_EXIT_OK"));
}

void TfmBbeInformation::btnOKClick(QObject*) {
    done(QDialog::Accepted);
}
