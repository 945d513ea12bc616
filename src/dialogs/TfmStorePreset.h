#pragma once
#include "dialogs/LSecondaryWindow.h"

// Created at start-up in its place in the order; its content comes with its own work.
class TfmStorePreset : public LSecondaryWindow {
    Q_OBJECT
public:
    explicit TfmStorePreset(QWidget* parent = nullptr) : LSecondaryWindow("fmStorePreset", parent) {}
};

inline TfmStorePreset* fmStorePreset = nullptr;
