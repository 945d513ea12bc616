#pragma once
#include "dialogs/LSecondaryWindow.h"

// Created at start-up in its place in the order; its content comes with its own work.
class TfmChangeIp : public LSecondaryWindow {
    Q_OBJECT
public:
    explicit TfmChangeIp(QWidget* parent = nullptr) : LSecondaryWindow("fmChangeIp", parent) {}
};

inline TfmChangeIp* fmChangeIp = nullptr;
