#pragma once
#include "dialogs/LSecondaryWindow.h"

#include <QStringList>

class QRadioButton;
class LComboBox;
class LBmpButton;

// Switches the unit's input between the analog input and its test
// generators; every choice is sent at once.
class TfmTest : public LSecondaryWindow {
    Q_OBJECT
public:
    explicit TfmTest(QWidget* parent = nullptr);
    void rbAnalogInClick(QObject* Sender);
    void cbSineFreqSelect(QObject* Sender);
    void bnExitClick(QObject* Sender);

    QRadioButton* rbAnalogIn = nullptr;
    QRadioButton* rbPinkNoise = nullptr;
    QRadioButton* rbWhiteNoise = nullptr;
    QRadioButton* rbSineWave = nullptr;
    LComboBox* cbSineFreq = nullptr;
    LBmpButton* bnExit = nullptr;

    static const QStringList& SineFrequencies();
    UnitCommandHost Unit;

private:
    void Send(int mode);
};

inline TfmTest* fmTest = nullptr;
