#pragma once
#include "dialogs/LSecondaryWindow.h"

// Created at start-up in its place in the order; its content comes with its own work.
class TfmWorkingStatusEnglish : public LSecondaryWindow {
    Q_OBJECT
public:
    explicit TfmWorkingStatusEnglish(QWidget* parent = nullptr)
        : LSecondaryWindow("fmWorkingStatusEnglish", parent) {}
};

inline TfmWorkingStatusEnglish* fmWorkingStatusEnglish = nullptr;
