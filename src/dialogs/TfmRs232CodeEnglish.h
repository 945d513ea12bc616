#pragma once
#include "dialogs/LDocWindow.h"

class QLabel;

// The unit's serial control codes, in English.
class TfmRs232CodeEnglish : public LDocWindow {
    Q_OBJECT
public:
    explicit TfmRs232CodeEnglish(QWidget* parent = nullptr);
    QLabel* RTFLabel = nullptr;
    // AdvOfficeImage1..13, in order.
    QVector<QLabel*> AdvOfficeImages;
};

inline TfmRs232CodeEnglish* fmRs232CodeEnglish = nullptr;
