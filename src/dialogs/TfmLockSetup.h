#pragma once
#include "dialogs/LSecondaryWindow.h"

// Created at start-up in its place in the order; its content comes with its own work.
class TfmLockSetup : public LSecondaryWindow {
    Q_OBJECT
public:
    explicit TfmLockSetup(QWidget* parent = nullptr) : LSecondaryWindow("fmLockSetup", parent) {}
};

inline TfmLockSetup* fmLockSetup = nullptr;
