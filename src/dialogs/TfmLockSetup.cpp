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
    if (Waiting_)
        return; // already sent; the dialog closes on the answer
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
    Waiting_ = true;
    Confirmed_ = false;
    Ticks_ = 0;
    if (Host.HoldLevels)
        Host.HoldLevels(true);
    if (Host.SendCommand)
        Host.SendCommand(CM_MCS_SET_LOCK(static_cast<std::uint8_t>(addr), *password), true);
    tmClose->SetEnabled(true);
}

void TfmLockSetup::btnExitClick() {
    if (Waiting_)
        return; // the lock is on its way; its answer decides
    edName->clear();
    done(QDialog::Rejected);
}

void TfmLockSetup::OnLockReply() {
    if (Waiting_)
        Confirmed_ = true;
}

void TfmLockSetup::EndWait() {
    tmClose->SetEnabled(false);
    Waiting_ = false;
    edName->clear();
}

void TfmLockSetup::Abandon() {
    if (!Waiting_)
        return;
    EndWait();
    if (isVisible())
        done(QDialog::Rejected);
}

void TfmLockSetup::tmCloseTimer() {
    if (!Waiting_) {
        tmClose->SetEnabled(false);
        return;
    }
    if (Confirmed_) {
        EndWait();
        // The connection is dropped only behind a lock the unit has taken.
        if (Host.EnableDisconnect)
            Host.EnableDisconnect();
        done(QDialog::Accepted);
        return;
    }
    if (++Ticks_ <= ConfirmTickLimit)
        return;
    EndWait();
    if (Host.HoldLevels)
        Host.HoldLevels(false);
    done(QDialog::Rejected);
    // The unit is not locked: the operator must not believe it is.
    if (Host.Message)
        Host.Message(CheckTimeOutText, false);
    else
        ShowLockMessage(CheckTimeOutText, false);
}
