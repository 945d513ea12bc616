#pragma once
// The unlock dialog: the operator types the unit's lock password; the unit
// answers with its verdict, which the dialog polls every 100 ms.
#include "dialogs/LSecondaryWindow.h"
#include "dialogs/LockPassword.h"
#include "platform/LTimer.h"

#include <cstdint>
#include <memory>

class LBmpButton;
class LLabel;
class QLineEdit;

class TfmLockPassWord : public LSecondaryWindow {
    Q_OBJECT
public:
    static constexpr std::uint8_t Pending = 255;
    static constexpr int CheckTickLimit = 30;

    explicit TfmLockPassWord(QWidget* parent = nullptr);
    ~TfmLockPassWord() override;

    LockDialogHost Host;
    void UseClock(TimerClock& clock);

    void FormShow() override;
    void SetCheckResult(std::uint8_t result) { CheckResult = result; }
    void RzBmpButton1Click();
    void bnCancelClick();
    void tmCheckTimer();
    void tmCmdTimer();
    // The link went while the dialog was up: it closes without touching the
    // next connection (no disconnect request, no late time-out).
    void Abandon();

    std::int8_t CheckTicks = 0;
    std::uint8_t CheckResult = Pending;

    LLabel* lblLockPassword = nullptr;
    QLineEdit* edName = nullptr;
    LBmpButton* btnOK = nullptr;
    LBmpButton* bnCancel = nullptr;
    std::unique_ptr<LTimer> tmCheck;
    std::unique_ptr<LTimer> tmCmd;

protected:
    // Esc and the close box act as Cancel: the handshake must not hang.
    void reject() override { bnCancelClick(); }

private:
    void Message(const QString& text, bool info);
    void ResetEntry();
};

inline TfmLockPassWord* fmLockPassWord = nullptr;
