#pragma once
#include "dialogs/LSecondaryWindow.h"

// Created at start-up in its place in the order; its content comes with its own work.
class TfmRs232CodeEnglish : public LSecondaryWindow {
    Q_OBJECT
public:
    explicit TfmRs232CodeEnglish(QWidget* parent = nullptr)
        : LSecondaryWindow("fmRs232CodeEnglish", parent) {}
};

inline TfmRs232CodeEnglish* fmRs232CodeEnglish = nullptr;
