#pragma once
#include "dialogs/LConfirmWindow.h"

// The general message window: the caller puts the text into lbMessage.
class TfmInformation : public LConfirmWindow {
    Q_OBJECT
public:
    explicit TfmInformation(QWidget* parent = nullptr);
    void FormShow() override;
    // The text and the sign for its kind: an error or a piece of information.
    void SetMessage(const QString& text, Sign sign);
    // The sign for a message id: the error ids carry "ERROR".
    static Sign SignOf(const QString& sid);
    LLabel* lbMessage = nullptr;
};

inline TfmInformation* fmInformation = nullptr;
