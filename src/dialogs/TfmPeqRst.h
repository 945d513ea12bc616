#pragma once
#include "dialogs/LConfirmWindow.h"

// Asks before one channel's EQ bands go back to their factory values.
class TfmPeqRst : public LConfirmWindow {
    Q_OBJECT
public:
    explicit TfmPeqRst(QWidget* parent = nullptr);
    void FormShow() override;
    void SetChannel(int channel) { Channel = channel; }
    void btnOKClick();
    void btnExitClick();
    // The channel 0..8 whose EQ is reset.
    int Channel = 0;
    LLabel* lbReset = nullptr;
    LBmpButton* btnCancel = nullptr;
    PeqResetWindowHost Host;
};

inline TfmPeqRst* fmPeqRst = nullptr;
