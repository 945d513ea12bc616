/*
 * Declares the enhancer window as a specialisation of LXoverWindow. The overrides tell the base
 * which channel and band kinds to use and where a band's values go, while the mode buttons act on
 * their own.
 */
#pragma once
#include "dialogs/LXoverWindow.h"

class TfmBbeInformation;

// The music enhancer: its two bands, its mode and two reference settings.
class TfmBbe : public LXoverWindow {
    Q_OBJECT
public:
    explicit TfmBbe(QWidget* parent = nullptr);
    void FormShow() override;
    void isBbeLowFreqChange(QObject* Sender) { BandChange(Sender, 0); }
    void isBbeHighFreqChange(QObject* Sender) { BandChange(Sender, 1); }
    void bnExpertClick(QObject* Sender);
    void bnKaraokeClick(QObject* Sender);
    void rzbMode0Click(QObject* Sender);
    void sbBbeAutoClick(QObject* Sender);

    // The sliders, boxes and band labels below are second names for controls held in the base
    // class's arrays, so replacing a pointer here would not change what the base works with.
    LSlider* isBbeLowFreq = nullptr;
    LSlider* isBbeLowGain = nullptr;
    LSlider* isBbeHighFreq = nullptr;
    LSlider* isBbeHighGain = nullptr;
    LValueBox* cvdBbeLowFreq = nullptr;
    LValueBox* cvdBbeLowGain = nullptr;
    LValueBox* cvdBbeHighFreq = nullptr;
    LValueBox* cvdBbeHighGain = nullptr;
    LLabel* lbBbeLow = nullptr;
    LLabel* lbBbeLowFreq = nullptr;
    LLabel* lbBbeLowGain = nullptr;
    LLabel* lbBbeHigh = nullptr;
    LLabel* lbBbeHighFreq = nullptr;
    LLabel* lbBbeHighGain = nullptr;
    LLabel* lbBbeMode = nullptr;
    // Tag = mode: 0 off, 1 on, 2 automatic; one always down.
    LBmpButton* rzbMode0 = nullptr;
    LBmpButton* rzbMode1 = nullptr;
    LBmpButton* rzbMode2 = nullptr;
    LBmpButton* sbBbeAuto = nullptr;

    BbeWindowHost Host;
    // Handed by the main window: the note on the automatic mode.
    TfmBbeInformation* Information = nullptr;
    // TfmExciter answers XoverChannel with 0 or 1 and uses kinds 2 and 3, so neither the channel
    // nor the kinds here coincide with its own.
    static constexpr int BbeChannel = 2;
    static constexpr int LowKind = 4;
    static constexpr int HighKind = 1;

    QString GainText(int band, int position) const override;

protected:
    int XoverChannel() const override { return BbeChannel; }
    // Any band other than 0 counts as the high one.
    int XoverKind(int band) const override { return band == 0 ? LowKind : HighKind; }
    void StoreBand(int gain, int freq, int band) override;
};

inline TfmBbe* fmBbe = nullptr;
