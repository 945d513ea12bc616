#pragma once
// A question, a drawn sign, OK and Cancel: the layout shared by the small
// confirmation windows.
#include "dialogs/LSecondaryWindow.h"

class LLabel;
class LBmpButton;

class LConfirmWindow : public LSecondaryWindow {
    Q_OBJECT
public:
    // The drawn sign tells a question, a piece of information and an error
    // apart; None leaves the message the whole width.
    enum class Sign { Question, Info, Error, None };
    LConfirmWindow(const QString& name, const QString& labelName, const QString& cancelName, bool withCancel,
                   QWidget* parent = nullptr);
    LLabel* Message() const { return FMessage; }
    Sign MessageSign() const { return FSign; }
    void SetSign(Sign sign);
    LBmpButton* btnOK = nullptr;
    LBmpButton* Cancel = nullptr;

protected:
    void paintEvent(QPaintEvent* e) override;
    LLabel* FMessage = nullptr;
    Sign FSign = Sign::Question;
};

// A message with one OK button in the information window's look, for the
// messages that have no window of their own (the lock dialogs' messages).
class LMessageWindow : public LConfirmWindow {
    Q_OBJECT
public:
    LMessageWindow(const QString& name, const QString& title, const QString& text, Sign sign,
                   QWidget* parent = nullptr);
    void FormShow() override;
};
