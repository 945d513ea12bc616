#pragma once
#include "dialogs/LSecondaryWindow.h"

#include <QVector>
#include <array>
#include <cstdint>
#include <vector>

class LSlider;
class LValueBox;
class LLabel;
class LBmpButton;

// One family of reverb sliders: a run of Tags that share a box prefix, a DSP
// address base and the way a position becomes the written value.
struct RvbFamily {
    const char* Slider; // name prefix; the slider is Slider + digit of its Tag
    const char* Box;    // value box prefix
    int FirstTag;
    int Count;
    std::uint32_t Base; // DSP address = Base + Tag
    bool Thousandths;   // gains: position x 10 as thousandths; else the position as is
    int Max;
    bool HallGuarded;   // the diffusion delays: not written while a hall preset moves them
    const char* Format; // box text of the position
};

// Writes the reverb algorithm's inner coefficients and a few routing and
// polarity switches straight into the unit's DSP memory. It holds its values
// only in its controls.
class TfmRvb : public LSecondaryWindow {
    Q_OBJECT
public:
    explicit TfmRvb(QWidget* parent = nullptr);
    void FormShow() override;
    void isRvbEarlyReflectGainChange(QObject* Sender);
    void isGain0Change(QObject* Sender);
    void isGain4Change(QObject* Sender);
    void isDelay0Change(QObject* Sender);
    void isDelay4Change(QObject* Sender);
    void isApGain0Change(QObject* Sender);
    void isApDelay0Change(QObject* Sender);
    void isTankDelay0Change(QObject* Sender);
    void isLeftOutDelay0Change(QObject* Sender);
    void isRightOutDelay0Change(QObject* Sender);
    void rzbEchoInvClick(QObject* Sender);
    void rzbRvbInvClick(QObject* Sender);
    void rzbBbeInvClick(QObject* Sender);
    void rzbExciterInvClick(QObject* Sender);
    void rzbEchoAfterExciterClick(QObject* Sender);
    void rzbReverbAfterExciterClick(QObject* Sender);
    void rzbHallAClick(QObject* Sender);
    void rzbHallBClick(QObject* Sender);
    void rzbHallCClick(QObject* Sender);

    // Set while a hall preset moves the diffusion delays.
    int HallLoading = 0;
    UnitCommandHost Unit;

    // The families in table order; index with the constants below.
    static const std::vector<RvbFamily>& Families();
    enum FamilyIndex {
        Gain0,
        Gain4,
        Delay0,
        Delay4,
        ApGain0,
        ApDelay0,
        TankDelay0,
        LeftOutDelay0,
        RightOutDelay0
    };
    static constexpr std::uint32_t EarlyReflectAddress = 0xB25E3;
    // The slider of a family with the given Tag, or null.
    LSlider* FamilySlider(int family, int tag) const;
    LValueBox* FamilyBox(int family, int tag) const;

    LSlider* isRvbEarlyReflectGain = nullptr;
    LValueBox* cvdRvbEarlyReflectGain = nullptr;
    LLabel* lbRvbEarlyReflectGain = nullptr;
    std::array<LSlider*, 7> isDelay{};
    LBmpButton* rzbEchoInv = nullptr;
    LBmpButton* rzbRvbInv = nullptr;
    LBmpButton* rzbBbeInv = nullptr;
    LBmpButton* rzbExciterInv = nullptr;
    LBmpButton* rzbEchoAfterExciter = nullptr;
    LBmpButton* rzbReverbAfterExciter = nullptr;
    LBmpButton* rzbHallA = nullptr;
    LBmpButton* rzbHallB = nullptr;
    LBmpButton* rzbHallC = nullptr;

    static constexpr std::array<std::array<int, 7>, 3> HallDelays = {
        {{794, 649, 529, 437, 333, 236, 141},
         {1182, 989, 813, 612, 411, 286, 176},
         {1558, 1274, 1057, 879, 557, 387, 286}}};

private:
    void FamilyChange(QObject* Sender, int family);
    void WriteSwitch(LBmpButton* button, std::uint32_t address, bool oneWhenDown);
    void LoadHall(int hall);
    void Write(std::uint32_t address, std::uint32_t value, bool thousandths, bool force);
    std::vector<std::vector<LSlider*>> FSliders;
    std::vector<std::vector<LValueBox*>> FBoxes;
};

inline TfmRvb* fmRvb = nullptr;
