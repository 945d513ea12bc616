#pragma once
#include "dialogs/LConfirmWindow.h"

class TfmInformation;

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
    // Handed by the main window: where "connect first" is told.
    TfmInformation* Information = nullptr;
};

inline TfmFactory* fmFactory = nullptr;
