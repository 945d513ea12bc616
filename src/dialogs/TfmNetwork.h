#pragma once
#include "dialogs/LSecondaryWindow.h"

// Created at start-up in its place in the order; its content comes with its own work.
class TfmNetwork : public LSecondaryWindow {
    Q_OBJECT
public:
    explicit TfmNetwork(QWidget* parent = nullptr) : LSecondaryWindow("fmNetwork", parent) {}
};

inline TfmNetwork* fmNetwork = nullptr;
