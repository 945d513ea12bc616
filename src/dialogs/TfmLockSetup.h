#pragma once
// The lock-setup dialog: sends a new lock password to the unit, then drops
// the connection.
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
};

inline TfmLockSetup* fmLockSetup = nullptr;
