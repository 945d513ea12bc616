#pragma once
#include "dialogs/LSecondaryWindow.h"

// Created at start-up in its place in the order; its content comes with its own work.
class TfmHidData : public LSecondaryWindow {
    Q_OBJECT
public:
    explicit TfmHidData(QWidget* parent = nullptr) : LSecondaryWindow("fmHidData", parent) {}
};

inline TfmHidData* fmHidData = nullptr;
