#pragma once
// A question, a drawn sign, OK and Cancel: the layout shared by the small
// confirmation windows.
#include "dialogs/LSecondaryWindow.h"

class LLabel;
class LBmpButton;

class LConfirmWindow : public LSecondaryWindow {
    Q_OBJECT
public:
    // The drawn sign tells a question, a piece of information and an error apart.
    enum class Sign { Question, Info, Error };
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
