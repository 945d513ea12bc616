#pragma once
#include "dialogs/LDocWindow.h"

class QLabel;

// The remote control's code table, in Chinese.
class TfmIrCode : public LDocWindow {
    Q_OBJECT
public:
    explicit TfmIrCode(QWidget* parent = nullptr);
    QLabel* AdvOfficeImage = nullptr;
};

inline TfmIrCode* fmIrCode = nullptr;
