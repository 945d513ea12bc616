#pragma once
#include "dialogs/LSecondaryWindow.h"

// Created at start-up in its place in the order; its content comes with its own work.
class TfmMemo : public LSecondaryWindow {
    Q_OBJECT
public:
    explicit TfmMemo(QWidget* parent = nullptr) : LSecondaryWindow("fmMemo", parent) {}
};

inline TfmMemo* fmMemo = nullptr;
