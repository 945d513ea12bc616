#pragma once
#include "dialogs/LConfirmWindow.h"

// Explains the enhancer's automatic mode; the enhancer window puts the text in.
class TfmBbeInformation : public LConfirmWindow {
    Q_OBJECT
public:
    explicit TfmBbeInformation(QWidget* parent = nullptr);
    void FormShow() override;
    void btnOKClick(QObject* Sender);
    LLabel* lbMessage = nullptr;
};

inline TfmBbeInformation* fmBbeInformation = nullptr;
