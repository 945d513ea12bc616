#pragma once
// A question, a drawn sign, OK and Cancel: the layout shared by the small
// confirmation windows.
#include "dialogs/LSecondaryWindow.h"

class LLabel;
class LBmpButton;

class LConfirmWindow : public LSecondaryWindow {
    Q_OBJECT
public:
    LConfirmWindow(const QString& name, const QString& labelName, const QString& cancelName, bool withCancel,
                   QWidget* parent = nullptr);
    LLabel* Message() const { return FMessage; }
    LBmpButton* btnOK = nullptr;
    LBmpButton* Cancel = nullptr;

protected:
    void paintEvent(QPaintEvent* e) override;
    LLabel* FMessage = nullptr;
};
