#include "dialogs/TfmLockSetup.h"

#include "dialogs/DialogBuild.h"
#include "platform/Controls.h"
#include "protocol/Commands.h"

#include <QLineEdit>

TfmLockSetup::TfmLockSetup(QWidget* parent) : LSecondaryWindow("fmLockSetup", parent) {
    setFixedSize(300, 130);
    lblLockPassword = new LLabel(this);
    lblLockPassword->setObjectName("lblLockPassword");
    lblLockPassword->setGeometry(20, 24, 140, 24);
    edName = NewLockPasswordBox(this, [this] { RzBmpButton1Click(); });
    edName->setGeometry(170, 24, 100, 24);
    btnOK = MakeButton(this, "btnOK", QString(), QRect(60, 80, 80, 30));
    btnOK->OnClick = [this](QObject*) { RzBmpButton1Click(); };
    btnExit = MakeButton(this, "btnExit", QString(), QRect(160, 80, 80, 30));
    btnExit->OnClick = [this](QObject*) { btnExitClick(); };
    UseClock(TimerClock::System());
}

TfmLockSetup::~TfmLockSetup() = default;

void TfmLockSetup::UseClock(TimerClock& clock) {
    tmClose = std::make_unique<LTimer>(clock);
    tmClose->SetInterval(100);
    tmClose->SetOnTimer([this] { tmCloseTimer(); });
}

void TfmLockSetup::FormShow() {
    setWindowTitle(Sid("SID_LOCK_TITLE"));
    lblLockPassword->SetCaption(Sid("SID_LOCK_PASSWORD"));
    btnOK->SetCaption(Sid("SID_EXIT_OK"));
    btnExit->SetCaption(Sid("SID_EXIT_CANCEL"));
    tmClose->SetEnabled(false);
    // The suggestion is shown masked like any password.
    edName->setText(DefaultLockPassword());
    edName->setFocus();
    edName->selectAll();
}

void TfmLockSetup::RzBmpButton1Click() {
    if (tmClose->Enabled())
        return; // already sent; the dialog is closing
    const auto password = LockPasswordFromText(edName->text());
    if (!password) {
        if (Host.Message)
            Host.Message(PasswordFormText(), true);
        else
            ShowLockMessage(PasswordFormText(), true);
        edName->setFocus();
        edName->selectAll();
        return;
    }
    const int addr = Host.GetDeviceAddress ? Host.GetDeviceAddress() : 0;
    if (Host.SendCommand)
        Host.SendCommand(CM_MCS_SET_LOCK(static_cast<std::uint8_t>(addr), *password), true);
    tmClose->SetEnabled(true);
}

void TfmLockSetup::btnExitClick() {
    if (tmClose->Enabled())
        return; // the lock is on its way; the connection is dropped next
    edName->clear();
    done(QDialog::Rejected);
}

void TfmLockSetup::tmCloseTimer() {
    tmClose->SetEnabled(false);
    if (Host.EnableDisconnect)
        Host.EnableDisconnect();
    edName->clear();
    done(QDialog::Accepted);
}
