#pragma once
#include "dialogs/LSecondaryWindow.h"

// Created at start-up in its place in the order; its content comes with its own work.
class TfmBbeInformation : public LSecondaryWindow {
    Q_OBJECT
public:
    explicit TfmBbeInformation(QWidget* parent = nullptr) : LSecondaryWindow("fmBbeInformation", parent) {}
};

inline TfmBbeInformation* fmBbeInformation = nullptr;
