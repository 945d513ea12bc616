#pragma once
#include "dialogs/LSecondaryWindow.h"

// Created at start-up in its place in the order; its content comes with its own work.
class TfmIrCodeEnglish : public LSecondaryWindow {
    Q_OBJECT
public:
    explicit TfmIrCodeEnglish(QWidget* parent = nullptr) : LSecondaryWindow("fmIrCodeEnglish", parent) {}
};

inline TfmIrCodeEnglish* fmIrCodeEnglish = nullptr;
