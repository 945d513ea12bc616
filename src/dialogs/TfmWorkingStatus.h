#pragma once
#include "dialogs/LSecondaryWindow.h"

// Created at start-up in its place in the order; its content comes with its own work.
class TfmWorkingStatus : public LSecondaryWindow {
    Q_OBJECT
public:
    explicit TfmWorkingStatus(QWidget* parent = nullptr) : LSecondaryWindow("fmWorkingStatus", parent) {}
};

inline TfmWorkingStatus* fmWorkingStatus = nullptr;
