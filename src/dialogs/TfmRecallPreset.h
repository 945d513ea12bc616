#pragma once
#include "dialogs/LSecondaryWindow.h"

// Created at start-up in its place in the order; its content comes with its own work.
class TfmRecallPreset : public LSecondaryWindow {
    Q_OBJECT
public:
    explicit TfmRecallPreset(QWidget* parent = nullptr) : LSecondaryWindow("fmRecallPreset", parent) {}
};

inline TfmRecallPreset* fmRecallPreset = nullptr;
