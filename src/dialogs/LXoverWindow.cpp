/*
 * Builds two bands of frequency and gain sliders and passes their settings on to storage and to
 * the unit. A slider move enters BandChange, which updates the value box and, unless Loading is
 * set, goes on to StoreAndSend. That stores through the subclass's StoreBand and then sends one
 * command holding both values of the band. Subclasses supply the channel, the kind and the
 * storage, and may override the texts.
 */
#include "dialogs/LXoverWindow.h"

#include "dialogs/DialogBuild.h"
#include "dialogs/EffectTexts.h"
#include "protocol/Commands.h"

LXoverWindow::LXoverWindow(const QString& name, const std::array<XoverBandNames, 2>& names,
                           const std::array<BandRanges, 2>& ranges, QWidget* parent)
    : LSecondaryWindow(name, parent) {
    for (int band = 0; band < 2; ++band) {
        const XoverBandNames& n = names[band];
        const BandRanges& r = ranges[band];
        auto* group =
            MakeGroup(this, QString("rzg") + n.Group, QString(), QRect(10 + band * 215, 10, 205, 262));
        GroupLabel[band] = MakeLabel(group, n.Group, n.Group, QRect(8, 4, 189, 20));
        QFont f = GroupLabel[band]->font();
        f.setBold(true);
        GroupLabel[band]->setFont(f);
        GroupLabel[band]->SetFontColor(Theme::Header);
        FreqLabel[band] = MakeLabel(group, n.FreqLabel, n.FreqLabel, QRect(6, 28, 92, 18));
        GainLabel[band] = MakeLabel(group, n.GainLabel, n.GainLabel, QRect(106, 28, 92, 18));
        // The last number in the braces is the slider's tag, 0 for frequency and 1 for gain, by
        // which BandChange tells the two apart.
        Freq[band] = MakeSlider(group, n.Freq, {r.FreqMin, r.FreqMax, r.FreqPage, r.FreqPosition, 0},
                                QRect(32, 50, 40, 170));
        Gain[band] = MakeSlider(group, n.Gain, {0, 20, 1, r.GainPosition, 1}, QRect(132, 50, 40, 170));
        // Adding 2 skips the first two characters of the slider's name, which must be at least
        // that long: "xxLow" would give "cvdLow".
        FreqBox[band] = MakeValueBox(group, QString("cvd") + (n.Freq + 2), QRect(6, 228, 92, 24));
        GainBox[band] = MakeValueBox(group, QString("cvd") + (n.Gain + 2), QRect(106, 228, 92, 24));
        Freq[band]->OnChange = [this, band](QObject* s) { BandChange(s, band); };
        Gain[band]->OnChange = [this, band](QObject* s) { BandChange(s, band); };
    }
    bnExpert = MakeButton(this, "bnExpert", "bnExpert", QRect(0, 0, 10, 10));
    bnKaraoke = MakeButton(this, "bnKaraoke", "bnKaraoke", QRect(0, 0, 10, 10));
}

QString LXoverWindow::FreqText(int band, int position) const {
    // The low band's boxes take a leading blank.
    return FreqIndexText(position, band == 0, band == 0);
}

QString LXoverWindow::GainText(int, int position) const {
    // Positions 0 to 20 read as 0 to 100, so 13 shows "65".
    return QString::asprintf("%d", position * 5);
}

void LXoverWindow::BandChange(QObject* Sender, int band) {
    auto* s = qobject_cast<LSlider*>(Sender);
    if (!s)
        return;
    const int tag = ControlTag(s);
    if (tag == 0)
        FreqBox[band]->SetText(FreqText(band, s->Position()));
    else if (tag == 1)
        GainBox[band]->SetText(GainText(band, s->Position()));
    // Tested only after the text update, so the boxes also follow moves made by the program.
    if (Loading)
        return;
    StoreAndSend(band, false);
}

void LXoverWindow::StoreAndSend(int band, bool force) {
    const int gain = Gain[band]->Position();
    const int freq = Freq[band]->Position();
    // Storing does not depend on the unit: the band is kept even when CanSend is false.
    StoreBand(gain, freq, band);
    if (Unit.CanSend())
        Unit.SendCommand(CM_MCS_BBE_XOVER(std::uint8_t(Unit.GetDeviceAddress()), std::uint8_t(XoverChannel()),
                                          std::uint8_t(gain), std::uint16_t(freq),
                                          std::uint8_t(XoverKind(band))),
                         force);
}

void LXoverWindow::ApplyReference(int lowGain, int lowFreq, int highFreq, int highGain) {
    // Without Loading, each changed slider would store and send its band while the other values
    // were still old. StoreAndSend itself ignores the flag, so the two calls below go through,
    // once per band with the final values.
    Loading = 1;
    Gain[0]->SetPosition(lowGain);
    Freq[0]->SetPosition(lowFreq);
    Freq[1]->SetPosition(highFreq);
    Gain[1]->SetPosition(highGain);
    StoreAndSend(0, true);
    StoreAndSend(1, true);
    Loading = 0;
}

// This cannot be done in the base constructor: virtual calls made there would not reach a
// subclass's FreqText or GainText.
void LXoverWindow::ShowAllTexts() {
    for (int band = 0; band < 2; ++band) {
        FreqBox[band]->SetText(FreqText(band, Freq[band]->Position()));
        GainBox[band]->SetText(GainText(band, Gain[band]->Position()));
    }
}
