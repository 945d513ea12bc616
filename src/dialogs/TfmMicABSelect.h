#pragma once
#include "dialogs/LSecondaryWindow.h"

// Created at start-up in its place in the order; its content comes with its own work.
class TfmMicABSelect : public LSecondaryWindow {
    Q_OBJECT
public:
    explicit TfmMicABSelect(QWidget* parent = nullptr) : LSecondaryWindow("fmMicABSelect", parent) {}
};

inline TfmMicABSelect* fmMicABSelect = nullptr;
