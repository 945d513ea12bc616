/*
 * A message window with a single OK button: the caller sets the text and sign, while FormShow
 * fills in only the title and the button.
 */
#include "dialogs/TfmInformation.h"

#include "platform/Controls.h"

TfmInformation::TfmInformation(QWidget* parent)
    : LConfirmWindow("fmInformation", "lbMessage", {}, false, parent) {
    lbMessage = FMessage;
    lbMessage->setAlignment(Qt::AlignCenter);
    SetSign(Sign::Info);
    btnOK->OnClick = [this](QObject*) { done(QDialog::Accepted); };
}

void TfmInformation::FormShow() {
    setWindowTitle(Sid("SID_INFO_TITLE"));
    btnOK->SetCaption(Sid("SID_EXIT_OK"));
}

void TfmInformation::SetMessage(const QString& text, Sign sign) {
    lbMessage->SetCaption(text);
    SetSign(sign);
}

LConfirmWindow::Sign TfmInformation::SignOf(const QString& sid) {
    // An id such as SID_LINK_ERROR gives Error in any letter case; SID_LINK gives Info.
    return sid.contains(QLatin1String("_ERROR"), Qt::CaseInsensitive) ? Sign::Error : Sign::Info;
}
