/*
 * Asks before a factory reset and starts the reset through Host when OK is pressed. OK closes the
 * window before it looks at the link, so a unit that has gone is reported in Information and not
 * on top of the question.
 */
#include "dialogs/TfmFactory.h"

#include "dialogs/TfmInformation.h"
#include "platform/Controls.h"
#include "platform/ControlsPresenter.h"

TfmFactory::TfmFactory(QWidget* parent) : LConfirmWindow("fmFactory", "lbMessage", "bnCancel", true, parent) {
    lbMessage = FMessage;
    bnCancel = Cancel;
    btnOK->OnClick = [this](QObject*) { btnOKClick(); };
    bnCancel->OnClick = [this](QObject*) { bnCancelClick(); };
}

void TfmFactory::FormShow() {
    setWindowTitle(Sid("SID_INFO_TITLE"));
    lbMessage->SetCaption(Sid("SID_FACTORY_DEFAULT"));
    btnOK->SetCaption(Sid("SID_EXIT_OK"));
    bnCancel->SetCaption(Sid("SID_EXIT_CANCEL"));
}

void TfmFactory::btnOKClick() {
    done(QDialog::Accepted);
    // Both hooks must be set; with either missing, OK only closes the window.
    if (!Host.IsOnline || !Host.StartFactoryReset)
        return;
    // The unit may have gone while the question was open.
    if (!Host.IsOnline()) {
        if (Information) {
            Information->SetMessage(Sid("SID_INFO_CON_FIRST"), TfmInformation::Sign::Info);
            Presenter().ShowModal(Information);
        }
        return;
    }
    Host.StartFactoryReset();
}

void TfmFactory::bnCancelClick() {
    done(QDialog::Rejected);
}
