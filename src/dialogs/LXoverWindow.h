#pragma once
// The common body of the exciter and enhancer windows: a low and a high band,
// each a frequency and a gain slider (Tag 0 and 1) with their value boxes.
// A move stores the band through the main window and sends it whole; the
// reference buttons set all four at once.
#include "dialogs/LSecondaryWindow.h"

#include <array>
#include <cstdint>

class LSlider;
class LValueBox;
class LLabel;
class LBmpButton;

struct XoverBandNames {
    const char* Group;     // the band's caption label
    const char* FreqLabel; // and those of its two sliders
    const char* GainLabel;
    const char* Freq; // slider names; the boxes are "cvd" + the rest
    const char* Gain;
};

class LXoverWindow : public LSecondaryWindow {
    Q_OBJECT
public:
    // Set while the main window (or a reference button) moves the sliders:
    // texts follow, nothing is stored or sent.
    std::uint8_t Loading = 0;
    // Where the crossover commands go.
    UnitCommandHost Unit;
    void SetLoading(bool loading) { Loading = loading ? 1 : 0; }

    std::array<LSlider*, 2> Freq{};
    std::array<LSlider*, 2> Gain{};
    std::array<LValueBox*, 2> FreqBox{};
    std::array<LValueBox*, 2> GainBox{};
    std::array<LLabel*, 2> GroupLabel{};
    std::array<LLabel*, 2> FreqLabel{};
    std::array<LLabel*, 2> GainLabel{};
    LBmpButton* bnExpert = nullptr;
    LBmpButton* bnKaraoke = nullptr;

    // The box text of a band's slider at a position.
    virtual QString FreqText(int band, int position) const;
    virtual QString GainText(int band, int position) const;

protected:
    struct BandRanges {
        int FreqMin, FreqMax, FreqPage, FreqPosition;
        int GainPosition;
    };
    LXoverWindow(const QString& name, const std::array<XoverBandNames, 2>& names,
                 const std::array<BandRanges, 2>& ranges, QWidget* parent);
    // The band handler shared by both sliders of a band.
    void BandChange(QObject* Sender, int band);
    // Low gain, low frequency, high frequency, high gain.
    void ApplyReference(int lowGain, int lowFreq, int highFreq, int highGain);

    // Every box shows its slider; the subclasses call it once built.
    void ShowAllTexts();
    virtual int XoverChannel() const = 0;
    virtual int XoverKind(int band) const = 0;
    virtual void StoreBand(int gain, int freq, int band) = 0;

private:
    void StoreAndSend(int band, bool force);
};
