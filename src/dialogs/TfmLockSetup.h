#pragma once
// The lock-setup dialog: sends a new lock password to the unit and, once the
// unit has answered it, drops the connection. A lock the unit does not
// confirm in time is reported and the connection stays.
#include "dialogs/LSecondaryWindow.h"
#include "dialogs/LockPassword.h"
#include "platform/LTimer.h"

#include <memory>

class LBmpButton;
class LLabel;
class QCheckBox;
class QLineEdit;

class TfmLockSetup : public LSecondaryWindow {
    Q_OBJECT
public:
    explicit TfmLockSetup(QWidget* parent = nullptr);
    ~TfmLockSetup() override;

    LockDialogHost Host;
    void UseClock(TimerClock& clock);

    void FormShow() override;
    void RzBmpButton1Click();
    void btnExitClick();
    void tmCloseTimer();
    // The unit answered the lock command.
    void OnLockReply();
    // The link went while the lock waited for its answer.
    void Abandon();
    // Polls (100 ms each) the answer may take: the lock can wait behind a
    // level request and its resends.
    static constexpr int ConfirmTickLimit = 100;

    LLabel* lblLockPassword = nullptr;
    QLineEdit* edName = nullptr;
    // One typo would lock the unit with a password nobody knows: the operator
    // types it twice, or shows what was typed.
    LLabel* lblConfirm = nullptr;
    QLineEdit* edConfirm = nullptr;
    QCheckBox* cbShow = nullptr;
    LBmpButton* btnOK = nullptr;
    LBmpButton* btnExit = nullptr;
    std::unique_ptr<LTimer> tmClose;

protected:
    void reject() override { btnExitClick(); }

private:
    void EndWait();
    bool Waiting_ = false;
    bool Confirmed_ = false;
    int Ticks_ = 0;
};

inline TfmLockSetup* fmLockSetup = nullptr;
