#pragma once
#include "dialogs/LSecondaryWindow.h"

// Created at start-up in its place in the order; its content comes with its own work.
class TfmEchoFbEq : public LSecondaryWindow {
    Q_OBJECT
public:
    explicit TfmEchoFbEq(QWidget* parent = nullptr) : LSecondaryWindow("fmEchoFbEq", parent) {}
};

inline TfmEchoFbEq* fmEchoFbEq = nullptr;
