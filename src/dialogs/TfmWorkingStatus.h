#pragma once
#include "dialogs/LDocWindow.h"

class QLabel;

// The working statuses explained, in Chinese.
class TfmWorkingStatus : public LDocWindow {
    Q_OBJECT
public:
    explicit TfmWorkingStatus(QWidget* parent = nullptr);
    QLabel* RTFLabel = nullptr;
};

inline TfmWorkingStatus* fmWorkingStatus = nullptr;
