#pragma once
#include "dialogs/LSecondaryWindow.h"

// Created at start-up in its place in the order; its content comes with its own work.
class TfmLockPassWord : public LSecondaryWindow {
    Q_OBJECT
public:
    explicit TfmLockPassWord(QWidget* parent = nullptr) : LSecondaryWindow("fmLockPassWord", parent) {}
};

inline TfmLockPassWord* fmLockPassWord = nullptr;
