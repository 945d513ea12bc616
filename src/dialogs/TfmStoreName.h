#pragma once
#include "dialogs/LSecondaryWindow.h"

// Created at start-up in its place in the order; its content comes with its own work.
class TfmStoreName : public LSecondaryWindow {
    Q_OBJECT
public:
    explicit TfmStoreName(QWidget* parent = nullptr) : LSecondaryWindow("fmStoreName", parent) {}
};

inline TfmStoreName* fmStoreName = nullptr;
