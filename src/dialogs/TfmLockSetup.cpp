/*
 * Takes a new lock password twice, sends it and stays open until the unit answers or the time runs
 * out. RzBmpButton1Click checks both boxes, sets Waiting_ and starts tmClose; OnLockReply only
 * sets Confirmed_, and the next tmCloseTimer tick finishes the job. While Waiting_ is set, OK and
 * Cancel do nothing, so the wait ends through that timer or through Abandon. Both go through
 * EndWait, which stops the timer and empties the boxes.
 */
#include "dialogs/TfmLockSetup.h"

#include "dialogs/DialogBuild.h"
#include "platform/Controls.h"
#include "protocol/Commands.h"

#include <QCheckBox>
#include <QLineEdit>

TfmLockSetup::TfmLockSetup(QWidget* parent) : LSecondaryWindow("fmLockSetup", parent) {
    setFixedSize(300, 190);
    lblLockPassword = new LLabel(this);
    lblLockPassword->setObjectName("lblLockPassword");
    lblLockPassword->setGeometry(20, 24, 140, 24);
    // The handler reads edConfirm when it runs, not now, so that box can be created further down.
    edName = NewLockPasswordBox(this, [this] { edConfirm->setFocus(); });
    edName->setGeometry(170, 24, 100, 24);
    lblConfirm = new LLabel(this);
    lblConfirm->setObjectName("lblConfirm");
    lblConfirm->setGeometry(20, 58, 140, 24);
    edConfirm = NewLockPasswordBox(this, [this] { RzBmpButton1Click(); });
    edConfirm->setObjectName("edConfirm");
    edConfirm->setGeometry(170, 58, 100, 24);
    cbShow = new QCheckBox(this);
    cbShow->setObjectName("cbShow");
    cbShow->setGeometry(170, 90, 120, 22);
    connect(cbShow, &QCheckBox::toggled, this, [this](bool shown) {
        for (QLineEdit* ed : {edName, edConfirm})
            ed->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    });
    btnOK = MakeButton(this, "btnOK", QString(), QRect(60, 140, 80, 30));
    btnOK->OnClick = [this](QObject*) { RzBmpButton1Click(); };
    btnExit = MakeButton(this, "btnExit", QString(), QRect(160, 140, 80, 30));
    btnExit->OnClick = [this](QObject*) { btnExitClick(); };
    UseClock(TimerClock::System());
}

TfmLockSetup::~TfmLockSetup() = default;

void TfmLockSetup::UseClock(TimerClock& clock) {
    // The old timer is destroyed here, so a clock must not be swapped during a wait.
    tmClose = std::make_unique<LTimer>(clock);
    tmClose->SetInterval(100);
    tmClose->SetOnTimer([this] { tmCloseTimer(); });
}

void TfmLockSetup::FormShow() {
    setWindowTitle(Sid("SID_LOCK_TITLE"));
    lblLockPassword->SetCaption(Sid("SID_LOCK_PASSWORD"));
    btnOK->SetCaption(Sid("SID_EXIT_OK"));
    btnExit->SetCaption(Sid("SID_EXIT_CANCEL"));
    lblConfirm->SetCaption(OwnText("Confirm", "确认密码"));
    cbShow->setText(OwnText("Show", "显示密码"));
    // Unticking a ticked box fires the toggled handler, which masks both fields again before the
    // suggestion goes in.
    cbShow->setChecked(false);
    tmClose->SetEnabled(false);
    // The suggestion is masked like any password; the confirmation is typed.
    edName->setText(DefaultLockPassword());
    edConfirm->clear();
    edName->setFocus();
    edName->selectAll();
}

void TfmLockSetup::RzBmpButton1Click() {
    if (Waiting_)
        return; // already sent; the dialog closes on the answer
    const auto password = LockPasswordFromText(edName->text());
    // Letter case does not count: ab12 and AB12 are the same entry.
    const bool same = edConfirm->text().toUpper() == edName->text().toUpper();
    if (!password || !same) {
        // A badly formed password is reported ahead of a mismatch. The focus follows the cause:
        // edName for the form, edConfirm for the mismatch.
        const QString why = password ? PasswordMismatchText() : PasswordFormText();
        if (Host.Message)
            Host.Message(why, true);
        else
            ShowLockMessage(why, true);
        QLineEdit* back = password ? edConfirm : edName;
        back->setFocus();
        back->selectAll();
        return;
    }
    const int addr = Host.GetDeviceAddress ? Host.GetDeviceAddress() : 0;
    // The flags are set before the command goes out: OnLockReply ignores an answer while Waiting_
    // is false, and a Confirmed_ left from an earlier lock would confirm this one.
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
    edConfirm->clear();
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
    edConfirm->clear();
}

void TfmLockSetup::Abandon() {
    // The link is gone: a hold has nothing left to give back.
    if (Host.HoldLevels)
        Host.HoldLevels(false);
    // With no lock under way the dialog stays as it is, with the typed text kept.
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
    // Looked at before the queue and the deadline, so an answer that came since the last tick
    // still counts on the final one.
    if (Confirmed_) {
        EndWait();
        // The connection is dropped only behind a lock the unit has taken.
        if (Host.EnableDisconnect)
            Host.EnableDisconnect();
        done(QDialog::Accepted);
        return;
    }
    // The deadline runs from when the lock leaves the link's queue.
    if (Host.Queued && Host.Queued(MCS_SET_LOCK))
        return;
    // The timer keeps running between polls. With a limit of 100 the 101st counted tick gives up,
    // about 10.1 s after the lock left the queue.
    if (++Ticks_ <= ConfirmTickLimit)
        return;
    // The wait ends before the message is shown, so no further tick can report the same time-out
    // again.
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
