#pragma once
#include "dialogs/LSecondaryWindow.h"

// Created at start-up in its place in the order; its content comes with its own work.
class TfmIrCode : public LSecondaryWindow {
    Q_OBJECT
public:
    explicit TfmIrCode(QWidget* parent = nullptr) : LSecondaryWindow("fmIrCode", parent) {}
};

inline TfmIrCode* fmIrCode = nullptr;
