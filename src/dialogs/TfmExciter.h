#pragma once
#include "dialogs/LXoverWindow.h"

// A microphone's exciter: its two bands, its switch and two reference settings.
class TfmExciter : public LXoverWindow {
    Q_OBJECT
public:
    explicit TfmExciter(QWidget* parent = nullptr);
    void FormShow() override;
    void isExciterLowFreqChange(QObject* Sender) { BandChange(Sender, 0); }
    void isExciterHighFreqChange(QObject* Sender) { BandChange(Sender, 1); }
    void bnBypassClick(QObject* Sender);
    void bnExpertClick(QObject* Sender);
    void bnKaraokeClick(QObject* Sender);

    // 0 Mic A, 1 Mic B; set by the opener.
    std::uint8_t Channel = 0;
    void SetChannel(std::uint8_t channel) { Channel = channel; }
    ExciterWindowHost Host;

    LSlider* isExciterLowFreq = nullptr;
    LSlider* isExciterLowGain = nullptr;
    LSlider* isExciterHighFreq = nullptr;
    LSlider* isExciterHighGain = nullptr;
    LValueBox* cvdExciterLowFreq = nullptr;
    LValueBox* cvdExciterLowGain = nullptr;
    LValueBox* cvdExciterHighFreq = nullptr;
    LValueBox* cvdExciterHighGain = nullptr;
    LLabel* lbExciterLow = nullptr;
    LLabel* lbExciterLowFreq = nullptr;
    LLabel* lbExciterLowGain = nullptr;
    LLabel* lbExciterHigh = nullptr;
    LLabel* lbExciterHighFreq = nullptr;
    LLabel* lbExciterHighGain = nullptr;
    // Down: the exciter is on.
    LBmpButton* bnBypass = nullptr;

    // Band kinds of the crossover command.
    static constexpr int LowKind = 2;
    static constexpr int HighKind = 3;

protected:
    int XoverChannel() const override { return Channel; }
    int XoverKind(int band) const override { return band == 0 ? LowKind : HighKind; }
    void StoreBand(int gain, int freq, int band) override;
};

inline TfmExciter* fmExciter = nullptr;
