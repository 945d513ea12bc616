#pragma once
#include "dialogs/LSecondaryWindow.h"

// Created at start-up in its place in the order; its content comes with its own work.
class TfmComp : public LSecondaryWindow {
    Q_OBJECT
public:
    explicit TfmComp(QWidget* parent = nullptr) : LSecondaryWindow("fmComp", parent) {}
};

inline TfmComp* fmComp = nullptr;
