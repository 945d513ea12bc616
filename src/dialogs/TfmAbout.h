#pragma once
#include "dialogs/LSecondaryWindow.h"

// Created at start-up in its place in the order; its content comes with its own work.
class TfmAbout : public LSecondaryWindow {
    Q_OBJECT
public:
    explicit TfmAbout(QWidget* parent = nullptr) : LSecondaryWindow("fmAbout", parent) {}
};

inline TfmAbout* fmAbout = nullptr;
