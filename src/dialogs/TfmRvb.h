#pragma once
#include "dialogs/LSecondaryWindow.h"

// Created at start-up in its place in the order; its content comes with its own work.
class TfmRvb : public LSecondaryWindow {
    Q_OBJECT
public:
    explicit TfmRvb(QWidget* parent = nullptr) : LSecondaryWindow("fmRvb", parent) {}
};

inline TfmRvb* fmRvb = nullptr;
