#pragma once
#include "dialogs/LSecondaryWindow.h"

#include <array>
#include <cstdint>

class LSlider;
class LValueBox;
class LComboBox;

// The three filters in the echo's feedback path: each change goes straight
// to the unit; nothing is kept but the controls.
class TfmEchoFbEq : public LSecondaryWindow {
    Q_OBJECT
public:
    explicit TfmEchoFbEq(QWidget* parent = nullptr);
    void isEchoEqFreq1Change(QObject* Sender);
    void rzcEchoEqType1Change(QObject* Sender);

    std::array<LSlider*, 3> isEchoEqFreq{};
    std::array<LValueBox*, 3> cvdEchoEqFreq{};
    std::array<LComboBox*, 3> rzcEchoEqType{};

    static constexpr std::array<std::uint8_t, 3> EchoFbEqBandKind = {1, 0, 0};
    static QString FreqText(int index);
    UnitCommandHost Unit;

private:
    void Send(int tag);
};

inline TfmEchoFbEq* fmEchoFbEq = nullptr;
