#pragma once
#include "dialogs/LSecondaryWindow.h"

// Created at start-up in its place in the order; its content comes with its own work.
class TfmRs232Code : public LSecondaryWindow {
    Q_OBJECT
public:
    explicit TfmRs232Code(QWidget* parent = nullptr) : LSecondaryWindow("fmRs232Code", parent) {}
};

inline TfmRs232Code* fmRs232Code = nullptr;
