/*
 * Sets up a microphone's two-band exciter window on top of LXoverWindow, which supplies the band
 * controls. Band values leave through StoreBand and the switch through bnBypassClick, both using
 * Channel as it stands at that moment, so the opener has to set it before the user can act. An
 * unset Host callback drops the action. FormShow replaces the placeholder captions and matches the
 * switch's caption to its state.
 */
#include "dialogs/TfmExciter.h"

#include "dialogs/DialogBuild.h"

TfmExciter::TfmExciter(QWidget* parent)
    : LXoverWindow("fmExciter",
                   {XoverBandNames{"lbExciterLow", "lbExciterLowFreq", "lbExciterLowGain", "isExciterLowFreq",
                                   "isExciterLowGain"},
                    XoverBandNames{"lbExciterHigh", "lbExciterHighFreq", "lbExciterHighGain",
                                   "isExciterHighFreq", "isExciterHighGain"}},
                   {BandRanges{55, 96, 5, 87, 3}, BandRanges{160, 270, 10, 256, 1}}, parent) {
    setFixedSize(440, 330);
    // Second names for the base class's controls: index 0 is the low band, 1 the high.
    isExciterLowFreq = Freq[0];
    isExciterLowGain = Gain[0];
    isExciterHighFreq = Freq[1];
    isExciterHighGain = Gain[1];
    cvdExciterLowFreq = FreqBox[0];
    cvdExciterLowGain = GainBox[0];
    cvdExciterHighFreq = FreqBox[1];
    cvdExciterHighGain = GainBox[1];
    lbExciterLow = GroupLabel[0];
    lbExciterLowFreq = FreqLabel[0];
    lbExciterLowGain = GainLabel[0];
    lbExciterHigh = GroupLabel[1];
    lbExciterHighFreq = FreqLabel[1];
    lbExciterHighGain = GainLabel[1];
    bnBypass = MakeButton(this, "bnBypass", "bnBypass", QRect(10, 284, 130, 34), 13, true);
    bnExpert->setGeometry(190, 284, 115, 34);
    bnKaraoke->setGeometry(315, 284, 115, 34);
    bnBypass->OnClick = [this](QObject* s) { bnBypassClick(s); };
    bnExpert->OnClick = [this](QObject* s) { bnExpertClick(s); };
    bnKaraoke->OnClick = [this](QObject* s) { bnKaraokeClick(s); };
    // Run once the derived part is being built, so virtual calls made from it can reach this
    // class's overrides.
    ShowAllTexts();
}

void TfmExciter::FormShow() {
    setWindowTitle(Sid("SID_EXCITER_TITLE"));
    bnExpert->SetCaption(Sid("SID_EXCITER_EXPERT"));
    bnKaraoke->SetCaption(Sid("SID_EXCITER_KARAOKE"));
    lbExciterLow->SetCaption(Sid("SID_EXCITER_LO_PARAM"));
    lbExciterLowFreq->SetCaption(Sid("SID_EXCITER_LO_FREQ"));
    lbExciterLowGain->SetCaption(Sid("SID_EXCITER_LO_GAIN"));
    lbExciterHigh->SetCaption(Sid("SID_EXCITER_HI_PARAM"));
    lbExciterHighFreq->SetCaption(Sid("SID_EXCITER_HI_FREQ"));
    lbExciterHighGain->SetCaption(Sid("SID_EXCITER_HI_GAIN"));
    // The caption follows the button's state, as the switch may have been set before the window is
    // shown. Despite the member's name, down means the exciter is on, not bypassed.
    bnBypass->SetCaption(Sid(bnBypass->Down() ? "SID_EXCITER_ON" : "SID_EXCITER_OFF"));
}

// Channel, gain and band are cut to a byte, but the frequency position keeps 16 bits because the
// high band's numbers reach 270.
void TfmExciter::StoreBand(int gain, int freq, int band) {
    if (Host.SetExciterValues)
        Host.SetExciterValues(std::uint8_t(Channel), std::uint8_t(gain), std::uint16_t(freq),
                              std::uint8_t(band));
}

// Acts on every click, loading or not: the opener never clicks it.
void TfmExciter::bnBypassClick(QObject*) {
    // The state is read after the click has changed it, so it is the new state that is shown and
    // sent.
    const bool on = bnBypass->Down();
    bnBypass->SetCaption(Sid(on ? "SID_EXCITER_ON" : "SID_EXCITER_OFF"));
    if (Host.SetExciterOn)
        Host.SetExciterOn(Channel, std::uint8_t(on ? 1 : 0));
}

void TfmExciter::bnExpertClick(QObject*) {
    // Unlike in the enhancer window, these numbers differ from the starting ones in the
    // constructor, which are 87 and 3 for the low band and 256 and 1 for the high.
    ApplyReference(2, 70, 225, 2);
}

void TfmExciter::bnKaraokeClick(QObject*) {
    // Same argument order as the expert setting: 90 falls within the low band's 55 to 96 and 214
    // within the high band's 160 to 270.
    ApplyReference(1, 90, 214, 12);
}
