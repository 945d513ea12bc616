#pragma once
#include "dialogs/LSecondaryWindow.h"

// Created at start-up in its place in the order; its content comes with its own work.
class TfmExciter : public LSecondaryWindow {
    Q_OBJECT
public:
    explicit TfmExciter(QWidget* parent = nullptr) : LSecondaryWindow("fmExciter", parent) {}
};

inline TfmExciter* fmExciter = nullptr;
