// Filling the main window from the parameter image: the whole-window fill,
// the microphone strips refresh and the output section of the Hi mode.
#include "main/MainStrips.h"
#include "main/TfmMain.h"

#include "controls/LMyFFTDraw.h"
#include "controls/TMyPEQGain.h"
#include "dialogs/TfmBbe.h"
#include "dialogs/TfmComp.h"
#include "eq/Plot.h"
#include "main/MainEq.h"
#include "main/MainInventory.h"
#include "platform/AnsiText.h"
#include "protocol/Commands.h"
#include "protocol/Constants.h"

#include <QApplication>
#include <QPalette>
#include <cmath>
#include <vector>

namespace {

// Clears the send-suppression flag on every way out of a fill.
struct SuppressScope {
    // The flag is set to 0 at the end, not back to its former value. When one scope ends inside
    // another, suppression is therefore over for the outer one as well.
    TfmMain& m;
    explicit SuppressScope(TfmMain& main) : m(main) { m.SuppressSend = 1; }
    ~SuppressScope() { m.SuppressSend = 0; }
};

// Thrown by a lookup that finds no control: ends the fill where it stands.
struct MissingControl {};

// Returning a reference spares the fill routines a check on each control. The throw unwinds to the
// catch in ApplyUnitParameters, RefreshMicChannels or ApplyOutputParameters, and the scope objects
// on the way release what they hold.
template <class T> T& Need(const TfmMain& m, const QString& name) {
    T* c = m.Find<T>(name);
    if (!c)
        throw MissingControl{};
    return *c;
}

} // namespace

QString StripText::CutFrequency(int index) {
    const float f = float(IndexToFreq(index));
    // From 1000 up the text changes unit: 1250 gives "1.25KHz", while 80 gives " 80.0Hz".
    if (f >= 1000)
        return QString::asprintf("%4.2f", f * 0.001) + "KHz";
    return QString::asprintf(" %4.1f", f) + "Hz";
}

float StripText::BandFrequency(int index) {
    // Index 170 is 1000 Hz, and the factor is the thirtieth root of 2, so 30 steps make an octave:
    // index 200 is 2000 Hz and index 140 is 500 Hz.
    return 1000.0f * std::pow(1.023373891996775f, float(index - 170));
}

QString StripText::Threshold(int position) {
    // One slider step is half a decibel, and the sign is always written: -40 gives " -20.0dB".
    return QString::asprintf(" %+5.1fdB", double(float(position) * 0.5f));
}

QString StripText::KeyShift(int p) {
    // Position 5 is the neutral middle. Position 2 gives "b3" and position 8 gives "#3".
    if (p < 5)
        return QString::asprintf("b%d", 5 - p);
    if (p == 5)
        return QStringLiteral("Normal");
    return QString::asprintf("#%d", p - 5);
}

QString StripText::Limit(int v) {
    return QString::asprintf("%3d", v);
}

QString StripText::PresetNameCaption(QByteArrayView name) {
    // The name ends at the first zero byte or after seven bytes, whichever comes first, so it
    // needs no terminator. An empty view is fine, as the size is tested before a byte is read.
    qsizetype n = 0;
    while (n < name.size() && n < 7 && name[n] != 0)
        ++n;
    return TextToCaption(UnitNameToWide(name.first(n)));
}

// ------------------------------------------------------------------ shared rows

void TfmMain::FillEqTable(const QString& table, int channel, int rows, bool selectFirst) {
    auto& peq = Need<TMyPEQGain>(*this, table);
    // A band beyond what the section's frequency slider reaches shows at the
    // slider's end in the table and on the curve too.
    auto* freqSlider = Find<LSlider>("isEqFreq" + ChannelSuffix(channel));
    // Without a slider the general upper limit applies. With a slider that ends at 200, a stored
    // 230 is shown as 200, which is 2000 Hz; the model is only read here and keeps its 230.
    const int freqMax = freqSlider ? freqSlider->Max() : FreqIndexMax;
    if (selectFirst)
        peq.SetNowIndex(0);
    for (int k = 0; k < rows; ++k) {
        // The stored gain has its zero at 120 and counts in tenths: 135 shows as +1.5 and 105 as
        // -1.5.
        const PeqBand b = UnitControl->GetPeqBand(channel, k);
        peq.SetEqParamValue(k, StripText::BandFrequency(std::min<int>(b.freq, freqMax)), b.q,
                            (int(b.gain) - 120) * 0.1, b.type, UnitControl->GetPeqBypass(channel, k) != 0);
    }
}

void TfmMain::FillCutFrequency(const QString& slider, const QString& box, int index) {
    auto& s = Need<LSlider>(*this, slider);
    auto& b = Need<LValueBox>(*this, box);
    s.ShowPosition(index);
    // The text comes from the position the slider ended up with, not from the index passed in, so
    // the two agree even if the slider limited the value.
    b.SetText(StripText::CutFrequency(s.Position()));
}

void TfmMain::FillSlope(const QString& combo, const QString& bypass, int code) {
    auto& c = Need<LComboBox>(*this, combo);
    auto& b = Need<LBmpButton>(*this, bypass);
    // Code 0 means bypassed: the button goes down and the combo box keeps its last choice. Other
    // codes count from 1 while items count from 0, so code 3 picks item 2, and a code above the
    // maximum picks the last item.
    if (code != 0) {
        c.SetItemIndex(std::min(code, int(SlopeCodeMax)) - 1);
        b.SetDown(false);
    } else {
        b.SetDown(true);
    }
}

// The first pair takes the limit, and the twins copy what that pair then shows rather than the raw
// number. The two twin lists run in parallel: twinBoxes needs at least as many names as twinUds.
void TfmMain::FillLimitBox(const QString& ud, const QString& box, const QStringList& twinUds,
                           const QStringList& twinBoxes, int limit) {
    auto& u = Need<LUpDown>(*this, ud);
    auto& b = Need<LValueBox>(*this, box);
    u.SetPosition(limit);
    b.SetText(StripText::Limit(u.Position()));
    for (int i = 0; i < twinUds.size(); ++i) {
        auto& tu = Need<LUpDown>(*this, twinUds[i]);
        auto& tb = Need<LValueBox>(*this, twinBoxes[i]);
        tu.SetPosition(u.Position());
        tb.SetText(b.Text());
    }
}

// The result is true whenever the routine returns at all. A missing control leaves by the
// exception from Need, as in the other fill routines here.
bool TfmMain::FillMicMasterRows() {
    auto& vol = Need<LSlider>(*this, "isMicVol");
    vol.ShowPosition(UnitControl->GetVolPercent(0));
    for (const char* twin : {"isMicVolBackup1", "isMicVolBackup2", "isMicVolExtra"})
        Need<LSlider>(*this, twin).ShowPosition(vol.Position());
    FillLimitBox("udMicLimit", "cvdMicLimit", {"udMicLimitBackup1", "udMicLimitBackup2"},
                 {"cvdMicLimitBackup1", "cvdMicLimitBackup2"}, UnitControl->GetLimit(0));
    return true;
}

// Fills channel ch in one of three ways: without the gate button (withGate false), complete
// (withGate true), or the gate button alone (both flags true). The split lets the whole fill set
// microphone A's gate later than its other rows, and lets the music strip, which has its own
// layout, use only the gate part.
bool TfmMain::FillInputStrip(int ch, bool withGate, bool gateOnly) {
    const QString s = ChannelSuffix(ch);
    if (!gateOnly) {
        auto& inv = Need<LBmpButton>(*this, "rzbInv" + s);
        inv.SetDown(UnitControl->GetPolarity(ch));
        inv.SetCaption(GetSidText(inv.Down() ? "SID_MIC_INV_ON" : "SID_MIC_INV_OFF"));
        // The level picks the button by name; a level beyond the buttons
        // shows as the highest one.
        const int level = std::min<int>(UnitControl->GetFbtLevel(ch), 6);
        // Level 3 on channel 1 gives "rzbFbtLevel3InB". The limit of 6 above also keeps the level
        // to one digit, which the name needs.
        const QString fbt = QString("rzbFbtLevel") + QChar(48 + level) + "In" + QChar('A' + ch);
        // Find is used instead of Need, so a missing button here does not end the fill.
        if (auto* b = Find<LBmpButton>(fbt))
            b->SetDown(true);
        const PeqBand low = UnitControl->GetHighPass(ch);
        FillCutFrequency("isLowCutFreq" + s, "cvdLowCutFreq" + s, low.freq);
        FillSlope("rzcLowCutSlop" + s, "rzbLowCutBypass" + s, low.type);
        Need<LSlider>(*this, "isGain" + s).ShowPosition(UnitControl->GetGain(ch));
        FillEqTable("peqPeq" + s, ch, 20, true);
    }
    if (withGate) {
        auto& gate = Need<LBmpButton>(*this, "rzbGate" + s);
        gate.SetDown(UnitControl->GetAutoMute(ch) != 0);
        gate.SetCaption(GetSidText(gate.Down() ? "SID_MUSIC_BBE_ON" : "SID_MUSIC_BBE_OFF"));
    }
    return true;
}

bool TfmMain::FillPreGainRows() {
    auto& dvd = Need<LSlider>(*this, "isDvdGain");
    // The stored gain counts up from the slider's lower end. With a minimum of -12, a stored 12 is
    // shown at 0.
    dvd.ShowPosition(UnitControl->GetPreGain(0) + dvd.Min());
    auto& bgm = Need<LSlider>(*this, "isBgmGain");
    bgm.ShowPosition(UnitControl->GetPreGain(1) + bgm.Min());
    return true;
}

bool TfmMain::FillMusicStrip() {
    const PeqBand low = UnitControl->GetHighPass(2);
    FillCutFrequency("isLowCutFreqInC", "cvdLowCutFreqInC", low.freq);
    FillSlope("rzcLowCutSlopInC", "rzbLowCutBypassInC", low.type);
    auto& gain = Need<LSlider>(*this, "isGainInC");
    gain.ShowPosition(UnitControl->GetGain(2));
    // The twins follow the first slider's resulting position, so all three show the same gain even
    // if that slider limited it.
    Need<LSlider>(*this, "isGainBackupInC").ShowPosition(gain.Position());
    Need<LSlider>(*this, "isGainExtraInC").ShowPosition(gain.Position());
    FillEqTable("peqPeqInC", 2, 10, true);
    FillLimitBox("udLimitInC", "cvdLimitInC", {"udLimitBackupInC"}, {"cvdLimitBackupInC"},
                 UnitControl->GetLimit(2));
    // The input word's low byte picks two buttons by name; one beyond the
    // buttons shows as the last input.
    const QChar digit(48 + std::min(UnitControl->GetInputSelect() & 0xff, 4));
    auto* in = Find<LBmpButton>(QString("rzbIn") + digit);
    auto* backupIn = Find<LBmpButton>(QString("rzbBackupIn") + digit);
    // The two buttons show one and the same choice, so they are set together or not at all.
    if (in && backupIn) {
        in->SetDown(true);
        backupIn->SetDown(true);
    }
    // The dialog may not exist, and then its values are simply left out. The loading mark brackets
    // the changes so that the dialog can tell them from the operator's.
    if (fmBbe) {
        const XoverRecord x = UnitControl->GetBbeXover();
        fmBbe->SetLoading(true);
        fmBbe->isBbeLowGain->ShowPosition(x.lowGain);
        fmBbe->isBbeLowFreq->ShowPosition(x.lowFreq);
        fmBbe->isBbeHighGain->ShowPosition(x.highGain);
        fmBbe->isBbeHighFreq->ShowPosition(x.highFreq);
        LBmpButton* const modes[] = {fmBbe->rzbMode0, fmBbe->rzbMode1, fmBbe->rzbMode2};
        // The table has three entries, so a mode above 2 has to be cut to 2 before it serves as
        // index.
        modes[std::min<int>(x.mode, 2)]->SetDown(true);
        fmBbe->SetLoading(false);
    }
    // Only the gate button: the strip's other rows have been filled above under their own names.
    FillInputStrip(2, true, true);
    auto& ud = Need<LUpDown>(*this, "udKeyShiftInC");
    auto& box = Need<LValueBox>(*this, "cvdKeyShiftInC");
    ud.SetPosition(UnitControl->GetKeyShift());
    box.SetText(StripText::KeyShift(ud.Position()));
    return true;
}

// Balances of one output, each twin taking the first slider's position.
static void FillBalances(TfmMain& m, int ch) {
    // Outputs are channels 3 to 6 in the model but 1 to 4 in the control names: channel 4 and the
    // first stem give "isMicBalOut2" and its twin "isMicBalBackupOut2".
    const QString d = QString::number(ch - 2);
    const char* const stems[] = {"Mic", "Music", "Echo", "Rvb"};
    for (int src = 0; src < 4; ++src) {
        auto& s = Need<LSlider>(m, QString("is") + stems[src] + "BalOut" + d);
        s.ShowPosition(m.UnitControl->GetBal(ch, src));
        Need<LSlider>(m, QString("is") + stems[src] + "BalBackupOut" + d).ShowPosition(s.Position());
    }
}

// Band counts of outputs 1 to 4, indexed by channel minus 3, so channel 3 has nine rows and
// channel 5 has five.
static const int OutputRows[] = {9, 6, 5, 6};

static void FillOut3Cuts(TfmMain& m) {
    // Model channel 5 is output 3, the one output here whose low and high cut are filled.
    const PeqBand low = m.UnitControl->GetHighPass(5);
    m.FillCutFrequency("isLowCutFreqOut3", "cvaMhlFgbJmqoOhj0", low.freq);
    m.FillSlope("rzcLowCutSlopOut3", "rzgMnaHljXxfdklOfv6", low.type);
    const PeqBand high = m.UnitControl->GetLowPass(5);
    m.FillCutFrequency("isHighCutFreqOut3", "cvdHighCutFreqOut3", high.freq);
    // No bypass button on the high cut: code 0 selects nothing.
    Need<LComboBox>(m, "rzcHighCutSlopOut3").SetItemIndex(std::min<int>(high.type, SlopeCodeMax) - 1);
}

// Fills the part of an output that is read again when the Hi mode changes: balances, bands and, on
// output 3, the cut filters. Delay, phase, threshold and mute are left to FillOutputStrips.
bool TfmMain::FillOutputBankRows(int ch) {
    const QString s = ChannelSuffix(ch);
    if (ch == 5) {
        FillEqTable("peqPeqOut3", 5, OutputRows[2], false);
        FillOut3Cuts(*this);
        FillBalances(*this, ch);
    } else {
        FillBalances(*this, ch);
        FillEqTable("peqPeq" + s, ch, OutputRows[ch - 3], false);
    }
    return true;
}

bool TfmMain::FillOutputStrips() {
    for (int ch = 3; ch <= 6; ++ch) {
        const QString s = ChannelSuffix(ch);
        const int d = ch - 2;
        if (ch == 5) {
            FillEqTable("peqPeqOut3", 5, OutputRows[2], false);
            FillOut3Cuts(*this);
            // The slider runs the opposite way to the stored value: 6 is shown at -6.
            Need<LUpDown>(*this, "udOut3Agc").ShowPosition(-int(UnitControl->GetAgc()));
            FillBalances(*this, ch);
        } else {
            FillBalances(*this, ch);
            FillEqTable("peqPeq" + s, ch, OutputRows[ch - 3], false);
        }
        // Outputs 1 and 4 are stereo pairs with a delay for each side, at model indices 9 and 10
        // for output 1 and 11 and 12 for output 4. Outputs 2 and 3 have one delay, stored under
        // their own channel number, 4 or 5.
        if (d == 1 || d == 4) {
            Need<LSlider>(*this, "isLDelay" + s).ShowPosition(UnitControl->GetDelay(d == 1 ? 9 : 11));
            Need<LSlider>(*this, "isRDelay" + s).ShowPosition(UnitControl->GetDelay(d == 1 ? 10 : 12));
        } else {
            Need<LSlider>(*this, "isDelay" + s).ShowPosition(UnitControl->GetDelay(d == 2 ? 4 : 5));
        }
        auto& phase = Need<LBmpButton>(*this, "rzbPhase" + s);
        phase.SetDown(UnitControl->GetPolarity(ch));
        // The text id is put together from the output number and the button state, for example
        // "SID_OUT2_INV_ON".
        const QString o = "SID_OUT" + QString::number(d);
        phase.SetCaption(GetSidText(o + (phase.Down() ? "_INV_ON" : "_INV_OFF")));
        auto& thr = Need<LSlider>(*this, "isCompThreshold" + s);
        // The stored threshold counts from the slider's minimum, while the caption needs the
        // slider's own position. With a minimum of -80, a stored 40 stands at -40 and reads
        // -20.0dB.
        thr.ShowPosition(UnitControl->GetComp(ch).threshold + thr.Min());
        Need<LValueBox>(*this, "cvdCompThreshold" + s).SetText(StripText::Threshold(thr.Position()));
        auto& mute = Need<LBmpButton>(*this, "rzbGainMute" + s);
        mute.SetDown(UnitControl->GetMute(ch));
        Need<LBmpButton>(*this, "rzbGainMuteBackup" + s).SetDown(mute.Down());
        if (d == 1 || d == 4) {
            auto& right = Need<LBmpButton>(*this, "rzbGainMute" + s + "R");
            // Mutes are not numbered like the delays: the left side uses the output's own channel,
            // 3 or 6, and only the right side has an extra index, 10 or 12.
            right.SetDown(UnitControl->GetMute(d == 1 ? 10 : 12));
            Need<LBmpButton>(*this, "rzbGainMuteBackup" + s + "R").SetDown(right.Down());
        }
    }
    return true;
}

// ------------------------------------------------------------------ curves

void TfmMain::RedrawFillCurves(const QStringList& lowCut, const QStringList& peqOnly,
                               const QStringList& highCut) {
    // In order: graphs with a low cut, graphs with bands only, and graphs
    // with both cut filters.
    for (const QString& name : lowCut)
        if (auto* g = Find<LMyFFTDraw>(name)) {
            RedrawPeqCurves(g);
            RefreshLowCutCurve(g);
        }
    for (const QString& name : peqOnly)
        if (auto* g = Find<LMyFFTDraw>(name))
            RedrawPeqCurves(g);
    for (const QString& name : highCut)
        if (auto* g = Find<LMyFFTDraw>(name)) {
            RedrawPeqCurves(g);
            RefreshLowCutCurve(g);
            RefreshHighCutCurve(g);
        }
}

// ------------------------------------------------------------------ whole-window fill

namespace {

// The band tables show their rows' selection colours once, at the end of a fill.
class TableColourHold {
public:
    explicit TableColourHold(const TfmMain& m) {
        // Only tables that exist are held, and they are remembered, so the destructor releases
        // exactly those it held.
        for (int c = 0; c < EqChannelCount; ++c)
            if (TMyPEQGain* t = eqnames::Table(m, c)) {
                t->HoldColours(true);
                FTables.push_back(t);
            }
    }
    ~TableColourHold() {
        for (TMyPEQGain* t : FTables)
            t->HoldColours(false);
    }
    // A copy would release the same tables a second time, and too early.
    TableColourHold(const TableColourHold&) = delete;
    TableColourHold& operator=(const TableColourHold&) = delete;

private:
    std::vector<TMyPEQGain*> FTables;
};

// The window whose whole fill is running: it draws every graph at its end,
// so the output fill inside it leaves its four graphs' curves to that
// instead of computing them twice.
const TfmMain* WholeFill = nullptr;

class WholeFillScope {
public:
    // The former value is kept and put back, so a whole fill started inside another one does not
    // end the outer one's mark.
    explicit WholeFillScope(const TfmMain& m) : FOuter(WholeFill) { WholeFill = &m; }
    ~WholeFillScope() { WholeFill = FOuter; }
    WholeFillScope(const WholeFillScope&) = delete;
    WholeFillScope& operator=(const WholeFillScope&) = delete;

private:
    const TfmMain* FOuter;
};

} // namespace

bool TfmMain::MicsLinked() const {
    // Any word but 0 is shown, and edited, as linked.
    return UnitControl && UnitControl->GetMicLink() != 0;
}

QString TfmMain::WorkingStatusText() const {
    const int status = UnitControl ? UnitControl->GetWorkStatus() : -1;
    const char* const names[] = {"SID_MEMORIZE", "SID_FORGET", "SID_U01"};
    QString text = GetSidText("SID_WORK_STATUS") + " : ";
    // With no model, or a status outside 0 to 2, only the heading and the colon remain.
    if (status >= 0 && status <= 2)
        text += GetSidText(names[status]);
    return text;
}

// Brings the whole window in line with the model. The controls are filled first, with sending
// suppressed; then the curves are computed and the first band is selected. The three scope objects
// are declared outside the try block, so they last until the curves are done, while the
// suppression ends with the filling. If a control is missing, what was filled so far stays and the
// drawing is left out.
void TfmMain::ApplyUnitParameters() {
    if (!UnitControl)
        return;
    LUnitControl& model = *UnitControl;
    const LUnitControl::ImageHold hold(model);
    const TableColourHold colours(*this);
    const WholeFillScope whole(*this);
    ClearEqSelection();
    try {
        SuppressScope suppress(*this);
        // User presets count from 1 and keep their number, so 3 reads "U03". Preset 0 is the first
        // factory one and reads "F01".
        Need<LLabel>(*this, "lbPstNum")
            .SetCaption(CurrentPreset >= 1 ? QString::asprintf("U%02d", CurrentPreset)
                                           : QString::asprintf("F%02d", CurrentPreset + 1));
        Need<LLabel>(*this, "lbPstName")
            .SetCaption(StripText::PresetNameCaption(
                QByteArrayView(model.GetPresetName(), LUnitControl::PresetNameLength)));

        const bool linked = MicsLinked();
        auto& menuB = Need<LBmpButton>(*this, "rzbMenuInB");
        auto& gainLabel = Need<LLabel>(*this, "lbGainInA");
        menuB.setEnabled(!linked);
        gainLabel.SetCaption(GetSidText(linked ? "SID_MIC_LEVEL" : "SID_MICA_LEVEL"));
        auto& andB = Need<LPowerButton>(*this, "vrbMicAandB");
        auto& orB = Need<LPowerButton>(*this, "vrbMicAorB");
        auto& gainMic = Need<QWidget>(*this, "lbFftGainInA");
        auto& viewA = Need<QWidget>(*this, "vrbFftGainMicA");
        auto& viewB = Need<QWidget>(*this, "vrbFftGainMicB");
        auto& menuA = Need<LBmpButton>(*this, "rzbMenuInA");
        auto& channelA = Need<LLabel>(*this, "lbFftChannelInA");
        if (linked) {
            Strips.MicABMode = 2;
            gainMic.show();
            viewA.hide();
            viewB.hide();
            menuA.SetCaption(GetSidText("SID_VOL_MIC"));
            channelA.SetCaption(GetSidText("SID_VOL_MIC"));
            // The layout moves only when the link state has changed. A refill of a window already
            // showing linked microphones leaves the operator on the page in use.
            if (!andB.Active()) {
                andB.SetActive(true);
                orB.SetActive(false);
                // Panels are switched by hand as well as by the click below, because the page
                // handler does nothing when page A is already the current one.
                Need<QWidget>(*this, "rzgFftInB").hide();
                Need<QWidget>(*this, "rzgParamInB").hide();
                Need<QWidget>(*this, "rzgFftInA").show();
                Need<QWidget>(*this, "rzgParamInA").show();
                // Goes through the page change bound to this button, so CurrentPage and the
                // caption colours follow the panels.
                menuA.Click();
            }
        } else {
            gainMic.hide();
            viewA.show();
            viewB.show();
            menuA.SetCaption(GetSidText("SID_PANEL_MICA"));
            channelA.SetCaption(GetSidText("SID_PANEL_MICA"));
            if (andB.Active()) {
                andB.SetActive(false);
                orB.SetActive(true);
                // Reset only when the link has just been released, so that a refill while unlinked
                // keeps the mode already chosen.
                Strips.MicABMode = 0;
            }
        }

        FillMicMasterRows();
        FillInputStrip(0, false);
        FillEffectRows();
        FillPreGainRows();
        FillInputStrip(0, true, true);
        SendCommand(CM_MCS_CMD(std::uint8_t(GetDeviceAddress()), 18), true, true);
        FillInputStrip(1, true);
        FillMusicStrip();
        FillOutputStrips();

        Need<LBmpButton>(*this, "rzbAllMute").SetDown(model.GetMute(13));

        const std::uint16_t mask = model.GetEqBypassMask();
        const QColor face = QApplication::palette().color(QPalette::Button);
        // Bit c of the mask belongs to channel c: 0x05 marks channels 0 and 2. The text is also
        // set for clear bits, so that a word from an earlier fill does not stay. In a graph of 600
        // by 300 it starts at 120, 90.
        for (int c = 0; c <= 6; ++c) {
            auto& g = Need<LMyFFTDraw>(*this, "fftDraw" + ChannelSuffix(c));
            g.DrawTextA(g.width() / 2 - 180, g.height() / 2 - 60, 60, face, "Times New Roman",
                        (mask >> c) & 1 ? QStringLiteral("BYPASS") : QString());
        }

        auto& memorize = Need<LMenuItem>(*this, "Memorize");
        auto& forget = Need<LMenuItem>(*this, "Forget");
        auto& u01 = Need<LMenuItem>(*this, "U01");
        const int status = model.GetWorkStatus();
        // A status other than 0, 1 or 2 leaves all three items unchecked.
        memorize.SetChecked(status == 0);
        forget.SetChecked(status == 1);
        u01.SetChecked(status == 2);
        Need<LLabel>(*this, "lbWorkingStatus").SetCaption(WorkingStatusText());

        auto& voice = Need<LPowerButton>(*this, "vrbHiModeVoice");
        auto& autoMode = Need<LPowerButton>(*this, "vrbHiModeAuto");
        auto& manual = Need<LPowerButton>(*this, "vrbHiModeManual");
        auto& dance = Need<LPowerButton>(*this, "vrbHiModeDance");
        // All four lamps go out first. A mode the switch does not know therefore leaves none lit,
        // instead of the one from the previous fill.
        for (LPowerButton* b : {&voice, &autoMode, &manual, &dance})
            b->SetActive(false);
        voice.setEnabled(true);
        dance.setEnabled(true);
        switch (model.GetHiMode()) {
        case 0:
            autoMode.SetActive(true);
            // Voice and dance are variants of manual operation, so in automatic mode they cannot
            // be chosen and the output controls are locked too.
            voice.setEnabled(false);
            dance.setEnabled(false);
            EnableOutputControls(false);
            break;
        case 1:
        case 2:
            (model.GetHiMode() == 1 ? voice : dance).SetActive(true);
            manual.SetActive(true);
            // Clears SuppressSend on its way out; nothing after it can send.
            ApplyOutputParameters(UnitControl.get());
            EnableOutputControls(true);
            break;
        default:
            break;
        }

        Need<LPowerButton>(*this, "vrbMicEqBypass").SetActive(model.GetMicEqBypass() != 0);

        // Before the dialog was first opened its channel names no output.
        if (fmComp && fmComp->HasChannel()) {
            // The dialog's loading mark does for it what SuppressSend does for the main window,
            // and it is the mark that counts here, as the output fill above may already have
            // cleared SuppressSend.
            fmComp->SetLoading(true);
            const CompRecord c = UnitControl->GetComp(fmComp->GetChannel());
            fmComp->isThreshold->ShowPosition(c.threshold + fmComp->isThreshold->Min());
            fmComp->isAttack->ShowPosition(c.attack);
            fmComp->isRelease->ShowPosition(c.release);
            fmComp->isRatio->ShowPosition(c.ratio);
            fmComp->SetLoading(false);
        }
    } catch (const MissingControl&) {
        return;
    }

    // Output 4 needs a second call because one call draws its third list last. Split like this,
    // the outputs are drawn in order from 1 to 6.
    RedrawFillCurves({"fftDrawInA", "fftDrawInB", "fftDrawInC"}, {"fftDrawOut1", "fftDrawOut2"},
                     {"fftDrawOut3"});
    RedrawFillCurves({}, {"fftDrawOut4", "fftDrawOut5", "fftDrawOut6"}, {});
    // The selection was cleared before the tables changed and is set again only now, when rows and
    // curves match the model.
    SelectFirstEqBand();
    for (const char* p : {"rzgFftInA", "rzgFftInB", "rzgFftInC", "rzgFftOut1", "rzgFftOut2", "rzgFftOut3",
                          "rzgFftOut4", "rzgFftOut5"})
        if (auto* w = Find<QWidget>(p))
            w->update();
    RefreshGainViews();
}

// ------------------------------------------------------------------ microphone refresh

void TfmMain::RefreshMicChannels(LUnitControl* model) {
    // The pointer is compared before it is used, so a model that the window has since replaced is
    // ignored without being touched.
    if (!model || model != UnitControl.get())
        return;
    const LUnitControl::ImageHold hold(*model);
    try {
        SuppressScope suppress(*this);
        FillInputStrip(0, true);
        FillInputStrip(1, true);
    } catch (const MissingControl&) {
        return;
    }
    // Must come before the view update below, which takes its responses from the sums of these
    // plots.
    RedrawFillCurves({"fftDrawInA", "fftDrawInB"}, {}, {});
    SelectFirstEqBand();
    for (const char* p : {"rzgFftInA", "rzgFftInB"})
        if (auto* w = Find<QWidget>(p))
            w->update();
    // Mic and music views only.
    if (FPlots[9] && FPlots[10] && FPlots[0] && FPlots[1] && FPlots[2]) {
        // Plot 10 is the music view and follows plot 2. Plot 9 follows microphone A or B,
        // whichever was last chosen on the volume page. All five plots have to exist, or neither
        // view is changed.
        FPlots[10]->Filter(0)->Response = FPlots[2]->Filter(Plot::SumSlot)->Response;
        FPlots[9]->Filter(0)->Response =
            FPlots[Strips.ShowMicBCurve ? 1 : 0]->Filter(Plot::SumSlot)->Response;
        FPlots[9]->DrawSum(0);
        FPlots[10]->DrawSum(0);
    }
    for (const char* n : {"fftGainInA", "fftGainInC"})
        if (auto* g = Find<LMyFFTDraw>(n))
            g->UpdateCurvePage();
}

// ------------------------------------------------------------------ output section and Hi mode

void TfmMain::ApplyOutputParameters(LUnitControl* model) {
    // Accepts only the model the window is showing, as RefreshMicChannels does.
    if (!model || model != UnitControl.get())
        return;
    const LUnitControl::ImageHold hold(*model);
    // The output tables are filled without choosing a row, so the old selection is dropped here
    // and SelectFirstEqBand sets a new one at the end.
    ClearEqSelection();
    try {
        SuppressScope suppress(*this);
        for (int ch = 3; ch <= 6; ++ch)
            FillOutputBankRows(ch);
    } catch (const MissingControl&) {
        return;
    }
    if (WholeFill != this) {
        RedrawFillCurves({}, {"fftDrawOut1", "fftDrawOut2"}, {"fftDrawOut3"});
        RedrawFillCurves({}, {"fftDrawOut4"}, {});
    }
    SelectFirstEqBand();
    for (const char* p : {"rzgFftOut1", "rzgFftOut2", "rzgFftOut3", "rzgFftOut4"})
        if (auto* w = Find<QWidget>(p))
            w->update();
}

// Lists the controls of outputs 1 to 4 that are locked in automatic Hi mode. The order counts, as
// EnableOutputControls works through it from the front.
QStringList OutputControlNames() {
    QStringList names;
    for (int d = 1; d <= 4; ++d) {
        const QString s = QString("Out%1").arg(d);
        // Cut filters are listed for output 3 alone, matching what FillOut3Cuts fills.
        if (d == 3)
            names << "isLowCutFreqOut3"
                  << "rzcLowCutSlopOut3"
                  << "rzgMnaHljXxfdklOfv6"
                  << "isHighCutFreqOut3"
                  << "rzcHighCutSlopOut3";
        // Each stem adds a slider and its twin: for output 2, "isMicBalOut2" and
        // "isMicBalBackupOut2". The next loop does the same for the value boxes.
        for (const char* stem : {"Mic", "Music", "Echo", "Rvb"})
            names << QString("is%1Bal").arg(stem) + s << QString("is%1BalBackup").arg(stem) + s;
        for (const char* stem : {"Mic", "Music", "Echo", "Rvb"})
            names << QString("cvd%1Bal").arg(stem) + s << QString("cvd%1BalBackup").arg(stem) + s;
        names << "peqPeq" + s << "fftDraw" + s;
        names << "isEqFreq" + s << "isEqBw" + s << "isEqGain" + s << "vrbEqReset" + s;
        names << "cvdEqFreq" + s;
        // Output 3 adds no bandwidth or gain box. A name without a control would stop the
        // switching at that point.
        if (d != 3)
            names << "cvdEqBw" + s << "cvdEqGain" + s;
    }
    return names;
}

void TfmMain::EnableOutputControls(bool enable) {
    for (const QString& name : OutputControlNames()) {
        auto* w = Find<QWidget>(name);
        // Ends at the first name without a control: those before it are already switched, those
        // after it stay as they were. Each name in the list must therefore exist in the window.
        if (!w)
            return;
        w->setEnabled(enable);
    }
}

void TfmMain::vrbHiModeAutoClick(QObject* Sender) {
    auto* button = qobject_cast<LPowerButton*>(Sender);
    if (!button || !UnitControl)
        return;
    auto* autoMode = Find<LPowerButton>("vrbHiModeAuto");
    auto* manual = Find<LPowerButton>("vrbHiModeManual");
    auto* voice = Find<LPowerButton>("vrbHiModeVoice");
    auto* dance = Find<LPowerButton>("vrbHiModeDance");
    if (!autoMode || !manual || !voice || !dance)
        return;
    // Read before anything is set, because the model is changed further down and the comparison
    // needs the old mode.
    const int before = UnitControl->GetHiMode();
    const int asked = ControlTag(button);
    switch (asked) {
    case 0:
        autoMode->SetActive(true);
        voice->SetActive(false);
        dance->SetActive(false);
        manual->SetActive(false);
        // Locked until manual operation is chosen, which enables both again in
        // vrbHiModeManualClick.
        voice->setEnabled(false);
        dance->setEnabled(false);
        break;
    case 1:
        // The manual lamp is left alone, since voice and dance both count as manual operation.
        voice->SetActive(true);
        autoMode->SetActive(false);
        dance->SetActive(false);
        break;
    case 2:
        dance->SetActive(true);
        autoMode->SetActive(false);
        voice->SetActive(false);
        break;
    default:
        return;
    }
    // The lamps have been put right above even for a repeated click, but the model is written and
    // the rows are refilled only on a real change.
    if (before == asked)
        return;
    UnitControl->SetHiMode(std::uint16_t(asked));
    // Automatic mode only locks the output rows. They are not refilled and go on showing their
    // last values.
    if (asked == 0) {
        EnableOutputControls(false);
        return;
    }
    // Has to follow SetHiMode, so that the rows are read from the model as it stands in the new
    // mode.
    ApplyOutputParameters(UnitControl.get());
    EnableOutputControls(true);
}

void TfmMain::vrbHiModeManualClick(QObject* Sender) {
    if (!qobject_cast<LPowerButton*>(Sender) || !UnitControl)
        return;
    auto* autoMode = Find<LPowerButton>("vrbHiModeAuto");
    auto* manual = Find<LPowerButton>("vrbHiModeManual");
    auto* voice = Find<LPowerButton>("vrbHiModeVoice");
    auto* dance = Find<LPowerButton>("vrbHiModeDance");
    if (!autoMode || !manual || !voice || !dance)
        return;
    const int before = UnitControl->GetHiMode();
    autoMode->SetActive(false);
    manual->SetActive(true);
    voice->setEnabled(true);
    dance->setEnabled(true);
    // Modes 1 and 2 are already manual, so the variant in use is kept. Only a change from
    // automatic goes on, and it starts with voice, mode 1.
    if (before != 0)
        return;
    voice->SetActive(true);
    UnitControl->SetHiMode(1);
    ApplyOutputParameters(UnitControl.get());
    EnableOutputControls(true);
}
