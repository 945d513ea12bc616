#pragma once
#include "dialogs/LSecondaryWindow.h"

class QPlainTextEdit;

// A plain note window; nothing in the program opens it.
class TfmMemo : public LSecondaryWindow {
    Q_OBJECT
public:
    explicit TfmMemo(QWidget* parent = nullptr);
    QPlainTextEdit* Memo1 = nullptr;
};

inline TfmMemo* fmMemo = nullptr;
