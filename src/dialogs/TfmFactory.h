#pragma once
#include "dialogs/LConfirmWindow.h"

// Asks before the unit is returned to its factory settings.
class TfmFactory : public LConfirmWindow {
    Q_OBJECT
public:
    explicit TfmFactory(QWidget* parent = nullptr);
    void FormShow() override;
    void btnOKClick();
    void bnCancelClick();
    LLabel* lbMessage = nullptr;
    LBmpButton* bnCancel = nullptr;
    FactoryWindowHost Host;
};

inline TfmFactory* fmFactory = nullptr;
