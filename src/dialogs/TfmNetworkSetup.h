#pragma once
#include "dialogs/LSecondaryWindow.h"

// Created at start-up in its place in the order; its content comes with its own work.
class TfmNetworkSetup : public LSecondaryWindow {
    Q_OBJECT
public:
    explicit TfmNetworkSetup(QWidget* parent = nullptr) : LSecondaryWindow("fmNetworkSetup", parent) {}
};

inline TfmNetworkSetup* fmNetworkSetup = nullptr;
