#pragma once
#include "dialogs/LSecondaryWindow.h"

// Created at start-up in its place in the order; its content comes with its own work.
class TfmBbe : public LSecondaryWindow {
    Q_OBJECT
public:
    explicit TfmBbe(QWidget* parent = nullptr) : LSecondaryWindow("fmBbe", parent) {}
};

inline TfmBbe* fmBbe = nullptr;
