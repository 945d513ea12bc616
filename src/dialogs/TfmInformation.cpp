#include "dialogs/TfmInformation.h"

#include "platform/Controls.h"

TfmInformation::TfmInformation(QWidget* parent)
    : LConfirmWindow("fmInformation", "lbMessage", {}, false, parent) {
    lbMessage = FMessage;
    btnOK->OnClick = [this](QObject*) { done(QDialog::Accepted); };
}

void TfmInformation::FormShow() {
    setWindowTitle(Sid("SID_INFO_TITLE"));
    btnOK->SetCaption(Sid("SID_EXIT_OK"));
}
