/*
 * Sets up a two-band window with a mode selector on top of LXoverWindow, which supplies the
 * sliders, value boxes and labels. User actions leave through the Host callbacks: StoreBand hands
 * over a band's values and rzbMode0Click the mode, and an unset callback drops the action.
 * FormShow must run before the captions read properly, as the constructor only gives placeholders.
 */
#include "dialogs/TfmBbe.h"

#include "dialogs/DialogBuild.h"
#include "dialogs/TfmBbeInformation.h"
#include "platform/ControlsPresenter.h"

TfmBbe::TfmBbe(QWidget* parent)
    : LXoverWindow(
          "fmBbe",
          {XoverBandNames{"lbBbeLow", "lbBbeLowFreq", "lbBbeLowGain", "isBbeLowFreq", "isBbeLowGain"},
           XoverBandNames{"lbBbeHigh", "lbBbeHighFreq", "lbBbeHighGain", "isBbeHighFreq", "isBbeHighGain"}},
          {BandRanges{25, 73, 5, 57, 10}, BandRanges{208, 288, 10, 242, 14}}, parent) {
    setFixedSize(590, 330);
    // The base class has already built the controls, index 0 for the low band and 1 for the high;
    // the named members only point to the same objects.
    isBbeLowFreq = Freq[0];
    isBbeLowGain = Gain[0];
    isBbeHighFreq = Freq[1];
    isBbeHighGain = Gain[1];
    cvdBbeLowFreq = FreqBox[0];
    cvdBbeLowGain = GainBox[0];
    cvdBbeHighFreq = FreqBox[1];
    cvdBbeHighGain = GainBox[1];
    lbBbeLow = GroupLabel[0];
    lbBbeLowFreq = FreqLabel[0];
    lbBbeLowGain = GainLabel[0];
    lbBbeHigh = GroupLabel[1];
    lbBbeHighFreq = FreqLabel[1];
    lbBbeHighGain = GainLabel[1];

    auto* modes = MakeGroup(this, "rzgBbeMode", QString(), QRect(440, 10, 140, 262));
    lbBbeMode = MakeLabel(modes, "lbBbeMode", "lbBbeMode", QRect(6, 4, 128, 20));
    QFont f = lbBbeMode->font();
    f.setBold(true);
    lbBbeMode->setFont(f);
    lbBbeMode->SetFontColor(Theme::Header);
    // Pointers to the members let one loop create all three buttons. They share one handler, which
    // tells them apart by the tag i.
    LBmpButton** buttons[] = {&rzbMode0, &rzbMode1, &rzbMode2};
    for (int i = 0; i < 3; ++i) {
        *buttons[i] = MakeButton(modes, QString("rzbMode%1").arg(i), QString("rzbMode%1").arg(i),
                                 QRect(14, 40 + i * 50, 112, 36), 2, false, i);
        (*buttons[i])->OnClick = [this](QObject* s) { rzbMode0Click(s); };
    }
    rzbMode0->SetDown(true);
    sbBbeAuto = MakeButton(modes, "sbBbeAuto", "?", QRect(56, 200, 28, 28));
    sbBbeAuto->setToolTip("Auto");
    sbBbeAuto->OnClick = [this](QObject* s) { sbBbeAutoClick(s); };

    bnExpert->setGeometry(340, 284, 115, 34);
    bnKaraoke->setGeometry(465, 284, 115, 34);
    bnExpert->OnClick = [this](QObject* s) { bnExpertClick(s); };
    bnKaraoke->OnClick = [this](QObject* s) { bnKaraokeClick(s); };
    // A virtual call made in the base constructor would not reach this class's GainText; from here
    // it does.
    ShowAllTexts();
}

// The high band reads in steps of 10 around position 10: position 14 shows 40, position 10 shows 0
// and position 0 shows -100. The low band keeps the base class's text.
QString TfmBbe::GainText(int band, int position) const {
    return band == 1 ? QString::asprintf("%d", position * 10 - 100) : LXoverWindow::GainText(band, position);
}

void TfmBbe::FormShow() {
    setWindowTitle(Sid("SID_BBE_TITLE"));
    bnExpert->SetCaption(Sid("SID_BBE_EXPERT"));
    bnKaraoke->SetCaption(Sid("SID_BBE_KARAOKE"));
    lbBbeLow->SetCaption(Sid("SID_BBE_LO_PARAM"));
    lbBbeLowFreq->SetCaption(Sid("SID_BBE_LO_FREQ"));
    lbBbeLowGain->SetCaption(Sid("SID_BBE_LO_GAIN"));
    lbBbeHigh->SetCaption(Sid("SID_BBE_HI_PARAM"));
    lbBbeHighFreq->SetCaption(Sid("SID_BBE_HI_FREQ"));
    lbBbeHighGain->SetCaption(Sid("SID_BBE_HI_GAIN"));
    rzbMode0->SetCaption(Sid("SID_BBE_OFF"));
    rzbMode1->SetCaption(Sid("SID_BBE_ON"));
    rzbMode2->SetCaption(Sid("SID_BBE_AUTO"));
    lbBbeMode->SetCaption(Sid("SID_BBE_MODE"));
}

// The frequency position needs 16 bits: the high band's numbers go up to 288, beyond what a byte
// holds.
void TfmBbe::StoreBand(int gain, int freq, int band) {
    if (Host.SetBbeValues)
        Host.SetBbeValues(std::uint8_t(gain), std::uint16_t(freq), std::uint8_t(band));
}

void TfmBbe::bnExpertClick(QObject*) {
    // These are the same four numbers the constructor gives the bands: 57 and 10 for the low one,
    // 242 and 14 for the high one.
    ApplyReference(10, 57, 242, 14);
}

void TfmBbe::bnKaraokeClick(QObject*) {
    ApplyReference(10, 66, 214, 16);
}

// Also a click on the button already down sends its mode again.
void TfmBbe::rzbMode0Click(QObject* Sender) {
    if (Host.SetBbeMode)
        Host.SetBbeMode(ControlTag(Sender));
}

void TfmBbe::sbBbeAutoClick(QObject*) {
    if (!Information)
        return;
    // The text has to be set here, because the information window's own FormShow fills only its
    // title and button.
    Information->lbMessage->SetCaption(Sid("SID_BBE_AUTO_MEG"));
    Presenter().ShowModal(Information);
}
