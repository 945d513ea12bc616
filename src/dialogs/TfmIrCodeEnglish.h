#pragma once
#include "dialogs/LDocWindow.h"

class QLabel;

// The remote control's code table, in English.
class TfmIrCodeEnglish : public LDocWindow {
    Q_OBJECT
public:
    explicit TfmIrCodeEnglish(QWidget* parent = nullptr);
    QLabel* AdvOfficeImage = nullptr;
};

inline TfmIrCodeEnglish* fmIrCodeEnglish = nullptr;
