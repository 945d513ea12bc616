#pragma once
#include "dialogs/LSecondaryWindow.h"

// Created at start-up in its place in the order; its content comes with its own work.
class TfmPeqRst : public LSecondaryWindow {
    Q_OBJECT
public:
    explicit TfmPeqRst(QWidget* parent = nullptr) : LSecondaryWindow("fmPeqRst", parent) {}
};

inline TfmPeqRst* fmPeqRst = nullptr;
