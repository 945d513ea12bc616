/*
 * Declares the help window for the English working-status text, a document window that keeps one
 * label.
 */
#pragma once
#include "dialogs/LDocWindow.h"

class QLabel;

// The working statuses explained, in English.
class TfmWorkingStatusEnglish : public LDocWindow {
    Q_OBJECT
public:
    explicit TfmWorkingStatusEnglish(QWidget* parent = nullptr);
    QLabel* RTFLabel = nullptr;
};

inline TfmWorkingStatusEnglish* fmWorkingStatusEnglish = nullptr;
