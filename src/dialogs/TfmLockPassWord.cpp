/*
 * Sends the typed password to the unit and waits for the verdict on timer ticks. RzBmpButton1Click
 * checks the text, sends the command and starts tmCheck; SetCheckResult stores the answer, and the
 * next tmCheckTimer acts on it. A 0 lets the operator try again, a 1 starts tmCmd, which sends one
 * more command and accepts the dialog, and silence ends as a cancel.
 */
#include "dialogs/TfmLockPassWord.h"

#include "dialogs/DialogBuild.h"
#include "platform/Controls.h"
#include "protocol/Commands.h"

#include <QLineEdit>

TfmLockPassWord::TfmLockPassWord(QWidget* parent) : LSecondaryWindow("fmLockPassWord", parent) {
    setFixedSize(300, 130);
    lblLockPassword = new LLabel(this);
    lblLockPassword->setObjectName("lblLockPassword");
    lblLockPassword->setGeometry(20, 24, 140, 24);
    edName = NewLockPasswordBox(this, [this] { RzBmpButton1Click(); });
    edName->setGeometry(170, 24, 100, 24);
    edName->setPlaceholderText("****");
    btnOK = MakeButton(this, "btnOK", QString(), QRect(60, 80, 80, 30));
    btnOK->OnClick = [this](QObject*) { RzBmpButton1Click(); };
    bnCancel = MakeButton(this, "bnCancel", QString(), QRect(160, 80, 80, 30));
    bnCancel->OnClick = [this](QObject*) { bnCancelClick(); };
    UseClock(TimerClock::System());
}

TfmLockPassWord::~TfmLockPassWord() = default;

void TfmLockPassWord::UseClock(TimerClock& clock) {
    // Both timers are replaced, so intervals and handlers are set again here. Call it outside a
    // wait: the timer that a wait runs on would be destroyed.
    tmCheck = std::make_unique<LTimer>(clock);
    tmCheck->SetInterval(100);
    tmCheck->SetOnTimer([this] { tmCheckTimer(); });
    tmCmd = std::make_unique<LTimer>(clock);
    tmCmd->SetInterval(100);
    tmCmd->SetOnTimer([this] { tmCmdTimer(); });
}

void TfmLockPassWord::FormShow() {
    setWindowTitle(Sid("SID_UNLOCK_TITLE"));
    lblLockPassword->SetCaption(Sid("SID_UNLOCK_PASSWORD"));
    btnOK->SetCaption(Sid("SID_EXIT_OK"));
    bnCancel->SetCaption(Sid("SID_EXIT_CANCEL"));
    tmCheck->SetEnabled(false);
    tmCmd->SetEnabled(false);
    ResetEntry();
}

void TfmLockPassWord::ResetEntry() {
    edName->clear();
    edName->setFocus();
}

void TfmLockPassWord::Message(const QString& text, bool info) {
    if (Host.Message)
        Host.Message(text, info);
    else
        ShowLockMessage(text, info);
}

void TfmLockPassWord::RzBmpButton1Click() {
    const auto password = LockPasswordFromText(edName->text(), UnlockPasswordMinLength);
    // Text that does not form a password is not sent; the box is emptied for another try.
    if (!password) {
        Message(PasswordFormText(UnlockPasswordMinLength), true);
        ResetEntry();
        return;
    }
    const int addr = Host.GetDeviceAddress ? Host.GetDeviceAddress() : 0;
    // Nothing may queue ahead of the password, nor come back in its place.
    if (Host.HoldLevels)
        Host.HoldLevels(true);
    if (Host.SendCommand)
        Host.SendCommand(CM_MCS_PASS_SUBMIT(static_cast<std::uint8_t>(addr), 0, *password), true);
    CheckTicks = 0;
    // Wipes the verdict of an earlier try, which the first tick would otherwise take for the
    // answer to this one.
    CheckResult = Pending;
    tmCheck->SetEnabled(true);
}

void TfmLockPassWord::tmCheckTimer() {
    // Off first, so no second tick arrives while this one is handled; the branches that go on
    // waiting turn it on again.
    tmCheck->SetEnabled(false);
    // The deadline runs from when the password leaves: it may wait behind
    // a heartbeat still out.
    if (CheckResult == Pending && Host.Queued && Host.Queued(MCS_PASS_SUBMIT)) {
        tmCheck->SetEnabled(true);
        return;
    }
    ++CheckTicks;
    if (CheckResult != Pending && Host.HoldLevels)
        Host.HoldLevels(false);
    switch (CheckResult) {
    case 0:
        Message(PasswordErrorText, true);
        ResetEntry();
        break;
    case 1:
        tmCmd->SetEnabled(true);
        break;
    case Pending:
        // CheckTicks counts 100 ms ticks: with a limit of 30 the 31st silent one gives up, about
        // 3.1 s after the command left the queue.
        if (CheckTicks > CheckTickLimit) {
            if (Host.HoldLevels)
                Host.HoldLevels(false);
            Message(CheckTimeOutText, false);
            bnCancelClick();
        } else {
            tmCheck->SetEnabled(true);
        }
        break;
    default:
        break;
    }
}

void TfmLockPassWord::tmCmdTimer() {
    tmCmd->SetEnabled(false);
    const int addr = Host.GetDeviceAddress ? Host.GetDeviceAddress() : 0;
    if (Host.SendCommand)
        Host.SendCommand(CM_MCS_CMD(static_cast<std::uint8_t>(addr), MCS_ASK_PRESET_FLAGS), false);
    edName->clear();
    done(QDialog::Accepted);
}

void TfmLockPassWord::bnCancelClick() {
    tmCheck->SetEnabled(false);
    tmCmd->SetEnabled(false);
    // The time-out and Esc come through here as well, so they also call EnableDisconnect.
    if (Host.EnableDisconnect)
        Host.EnableDisconnect();
    edName->clear();
    done(QDialog::Rejected);
}

void TfmLockPassWord::Abandon() {
    if (Host.HoldLevels)
        Host.HoldLevels(false);
    tmCheck->SetEnabled(false);
    tmCmd->SetEnabled(false);
    edName->clear();
    // This may be called while the dialog is hidden, when there is nothing to close.
    if (isVisible())
        done(QDialog::Rejected);
}
