#pragma once
#include "dialogs/LConfirmWindow.h"

// Asks before one microphone's settings are copied over the other's when
// the two are linked.
class TfmMicABSelect : public LConfirmWindow {
    Q_OBJECT
public:
    explicit TfmMicABSelect(QWidget* parent = nullptr);
    void FormShow() override;
    void SetTargetMode(int mode) { TargetMode = mode; }
    void SetSourceMic(int mic) { SourceMic = mic; }
    void btnOKClick();
    void bnCancelClick();
    // The microphone mode OK applies, and the page the request came from.
    int TargetMode = 2;
    int SourceMic = 0;
    LLabel* lbMessage = nullptr;
    LBmpButton* bnCancel = nullptr;
    MicSelectWindowHost Host;

protected:
    void reject() override;
};

inline TfmMicABSelect* fmMicABSelect = nullptr;
