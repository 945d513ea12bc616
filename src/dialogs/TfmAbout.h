/*
 * Declares the about box, whose controls are created in the constructor, and the shared pointer to
 * it, null until something assigns it.
 */
#pragma once
#include "dialogs/LSecondaryWindow.h"

class LLabel;
class LBmpButton;

// The about box.
class TfmAbout : public LSecondaryWindow {
    Q_OBJECT
public:
    explicit TfmAbout(QWidget* parent = nullptr);
    void FormShow() override;
    void btnOKClick(QObject* Sender);

    LLabel* ProductName = nullptr;
    LLabel* Version = nullptr;
    LLabel* Copyright = nullptr;
    LBmpButton* btnOK = nullptr;
};

inline TfmAbout* fmAbout = nullptr;
