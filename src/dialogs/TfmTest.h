#pragma once
#include "dialogs/LSecondaryWindow.h"

// Created at start-up in its place in the order; its content comes with its own work.
class TfmTest : public LSecondaryWindow {
    Q_OBJECT
public:
    explicit TfmTest(QWidget* parent = nullptr) : LSecondaryWindow("fmTest", parent) {}
};

inline TfmTest* fmTest = nullptr;
