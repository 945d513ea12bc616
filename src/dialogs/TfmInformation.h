#pragma once
#include "dialogs/LConfirmWindow.h"

// The general message window: the caller puts the text into lbMessage.
class TfmInformation : public LConfirmWindow {
    Q_OBJECT
public:
    explicit TfmInformation(QWidget* parent = nullptr);
    void FormShow() override;
    LLabel* lbMessage = nullptr;
};

inline TfmInformation* fmInformation = nullptr;
