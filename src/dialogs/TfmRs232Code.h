#pragma once
#include "dialogs/LDocWindow.h"

class QLabel;

// The unit's serial control codes, in Chinese.
class TfmRs232Code : public LDocWindow {
    Q_OBJECT
public:
    explicit TfmRs232Code(QWidget* parent = nullptr);
    QLabel* RTFLabel = nullptr;
    // AdvOfficeImage1..13, in order.
    QVector<QLabel*> AdvOfficeImages;
};

inline TfmRs232Code* fmRs232Code = nullptr;
