#pragma once
#include "dialogs/LSecondaryWindow.h"

// Created at start-up in its place in the order; its content comes with its own work.
class TfmProcess : public LSecondaryWindow {
    Q_OBJECT
public:
    explicit TfmProcess(QWidget* parent = nullptr) : LSecondaryWindow("fmProcess", parent) {}
};

inline TfmProcess* fmProcess = nullptr;
