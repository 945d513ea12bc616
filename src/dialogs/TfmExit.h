#pragma once
#include "dialogs/LConfirmWindow.h"

// Asks before the program ends; OK confirms and closes the main window.
class TfmExit : public LConfirmWindow {
    Q_OBJECT
public:
    explicit TfmExit(QWidget* parent = nullptr);
    void FormShow() override;
    void btnOKClick();
    void btnExitClick();
    LLabel* lbExit = nullptr;
    LBmpButton* btnCancel = nullptr;
    ExitWindowHost Host;

protected:
    void reject() override;
};

inline TfmExit* fmExit = nullptr;
