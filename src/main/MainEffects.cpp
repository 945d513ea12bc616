// The effect page: echo and reverb, their fill and their handlers.
#include "main/MainStrips.h"
#include "main/TfmMain.h"

#include "controls/LMyFFTDraw.h"
#include "controls/TMyPEQGain.h"
#include "eq/Plot.h"
#include "protocol/Commands.h"

// Moves echo and reverb settings both ways between UnitControl and the effect page's controls.
// ApplyEffectParameters brings the model to the screen with SuppressSend raised, then redraws the
// curves. In the other direction a slider handler finds its target by the control's tag, writes
// the value text and passes the position to the model; the echo handlers then send one of two
// commands built from the whole echo state. Some sliders wait for release: HoldSliderDown and
// HoldSliderUp track the hold, SliderHeld tells the handlers to wait, and EndSliderHold runs the
// handler once more to deliver the final value.
QString StripText::RvbTime(int p) {
    // The time grows with the square of the position, in tenths of a millisecond: position 0 gives
    // 1 tenth, position 30 gives 31 * 31 = 961 tenths, shown as "96ms".
    const int b = p + 1;
    const float t = float(b * b) * 0.1f;
    // Below 1 ms b is at most 3, so b * b is a single digit and can stand directly after "0.":
    // position 2 gives "0.9ms".
    if (t < 1)
        return QString::asprintf("0.%dms", b * b);
    // The fraction is cut off, not rounded: position 3 is 1.6 ms and reads "1ms".
    if (t < 1000)
        return QString::asprintf("%dms", int(t));
    return QString::asprintf("%1.2fs", double(t) * 0.001);
}

// ------------------------------------------------------------------ fill

bool TfmMain::FillEffectRows() {
    auto* echoEq = Find<TMyPEQGain>("peqPeqOut5");
    auto* rvbEq = Find<TMyPEQGain>("peqPeqOut6");
    if (!echoEq || !rvbEq)
        return false;
    FillEqTable("peqPeqOut5", 7, 5, false);
    FillEqTable("peqPeqOut6", 8, 5, false);
    FillLimitBox("udLimitOut5", "cvdLimitOut5", {"udLimitBackupOut5"}, {"cvdLimitBackupOut5"},
                 UnitControl->GetLimit(7));
    const LUnitControl& m = *UnitControl;
    // Slider names and model words do not always match: isEchoDouble shows the direct word, and
    // below isRvbStereo shows the reverb's space word.
    const std::pair<const char*, int> echo[] = {
        {"isEchoPreDelay", m.GetEchoPreDelay()}, {"isEchoDelay", m.GetEchoDelay()},
        {"isEchoDelay2", m.GetEchoDelay2()},     {"isEchoGain", m.GetEchoGain()},
        {"isEchoRepeat", m.GetEchoRepeat()},     {"isEchoRepeat2", m.GetEchoRepeat2()},
        {"isEchoDouble", m.GetEchoDirect()}};
    for (const auto& [name, value] : echo) {
        auto* s = Find<LSlider>(name);
        if (!s)
            return false;
        s->ShowPosition(value);
    }
    // A nonzero type selects the second button.
    auto* type = Find<LBmpButton>(m.GetEchoType() != 0 ? "rzbEchoType2" : "rzbEchoType1");
    if (!type)
        return false;
    type->SetDown(true);

    const bool stereo = m.GetEchoStereo() != 0;
    auto* mode = Find<LBmpButton>(stereo ? "rzbEchoStereo" : "rzbEchoMono");
    auto* repeat = Find<QWidget>("rzgEchoRepeat");
    auto* delay = Find<QWidget>("rzgEchoDelay");
    auto* repeat2 = Find<QWidget>("rzgEchoRepeat2");
    auto* delay2 = Find<QWidget>("rzgEchoDelay2");
    auto* lbDelay = Find<LLabel>("lbEchoDelay");
    auto* lbRepeat = Find<LLabel>("lbEchoRepeat");
    if (!mode || !repeat || !delay || !repeat2 || !delay2 || !lbDelay || !lbRepeat)
        return false;
    mode->SetDown(true);
    // Stereo moves the first repeat and delay groups left and shows the second pair; mono hides
    // that pair and moves them back. rzbEchoStereoClick uses the same four positions, so change
    // both together.
    repeat->move(stereo ? 545 : 595, repeat->y());
    delay->move(stereo ? 620 : 720, delay->y());
    repeat2->setVisible(stereo);
    delay2->setVisible(stereo);
    lbDelay->SetCaption(GetSidText(stereo ? "SID_OUT5_DELAY_STEREO" : "SID_OUT5_DELAY_MONO"));
    lbRepeat->SetCaption(GetSidText(stereo ? "SID_OUT5_REPEAT_STEREO" : "SID_OUT5_REPEAT_MONO"));

    const std::pair<const char*, int> reverb[] = {
        {"isRvbGain", m.GetRvbGain()},       {"isRvbPreDelay", m.GetRvbPreDelay()},
        {"isRvbTime", m.GetRvbTime()},       {"isRvbStereo", m.GetRvbSpace()},
        {"isRvbExciter", m.GetRvbExciter()}, {"isRvbReflect", m.GetRvbReflect()}};
    for (const auto& [name, value] : reverb) {
        auto* s = Find<LSlider>(name);
        if (!s)
            return false;
        s->ShowPosition(value);
    }
    auto* vol = Find<LSlider>("isGainOut5");
    auto* volBackup = Find<LSlider>("isGainBackupOut5");
    auto* volExtra = Find<LSlider>("isGainExtraOut5");
    if (!vol || !volBackup || !volExtra)
        return false;
    vol->ShowPosition(m.GetVolPercent(7));
    // The two other volume sliders copy what the first one shows rather than the model's number,
    // so the three agree.
    volBackup->ShowPosition(vol->Position());
    volExtra->ShowPosition(vol->Position());
    return true;
}

void TfmMain::ApplyEffectParameters(const LUnitControl& model) {
    // A model other than the window's own is ignored, as the fill reads UnitControl and not the
    // argument.
    if (&model != UnitControl.get())
        return;
    // Held until the function returns, so it spans the redraw too. The EQ tables' change handler
    // leaves at once while the image is held, which keeps a fill from being stored as an edit.
    const LUnitControl::ImageHold hold(*UnitControl);
    ClearEqSelection();
    SuppressSend = 1;
    const bool done = FillEffectRows();
    // Cleared before the result is tested, so a failed fill cannot leave sending switched off.
    // ShowBandParameters also does nothing while the flag is set, so band values can be shown
    // again from here on.
    SuppressSend = 0;
    if (!done)
        return;
    RedrawFillCurves({}, {"fftDrawOut5", "fftDrawOut6"}, {});
    SelectFirstEqBand();
    if (auto* w = Find<QWidget>("rzgFftOut5"))
        w->update();
    // Plot 11 has no bands of its own here: its filter 0 takes the summed response of the reverb
    // EQ (8) or the echo EQ (7), whichever ShowReverbCurve picks. This follows the redraw of both
    // graphs.
    if (FPlots[11] && FPlots[7] && FPlots[8]) {
        FPlots[11]->Filter(0)->Response =
            FPlots[Strips.ShowReverbCurve ? 8 : 7]->Filter(Plot::SumSlot)->Response;
        FPlots[11]->DrawFilterCurve(0, QColor(0xa6, 0xca, 0xf0));
    }
    if (auto* g = Find<LMyFFTDraw>("fftGainOut5"))
        g->UpdateCurvePage();
}

// ------------------------------------------------------------------ echo

// The echo commands carry every echo word; an edit sends the others as the
// sliders show them and keeps them so, never a word the window could not show.
void TfmMain::AdoptEchoReading() {
    LUnitControl& m = *UnitControl;
    const std::pair<const char*, std::uint16_t (LUnitControl::*)(std::uint16_t)> sliders[] = {
        {"isEchoPreDelay", &LUnitControl::StoreEchoPreDelay},
        {"isEchoDelay", &LUnitControl::StoreEchoDelay},
        {"isEchoDelay2", &LUnitControl::StoreEchoDelay2},
        {"isEchoGain", &LUnitControl::StoreEchoGain},
        {"isEchoRepeat", &LUnitControl::StoreEchoRepeat},
        {"isEchoRepeat2", &LUnitControl::StoreEchoRepeat2},
        {"isEchoDouble", &LUnitControl::StoreEchoDirect}};
    // A slider that is not found leaves its word in the model as it was.
    for (const auto& [name, store] : sliders)
        if (auto* s = Find<LSlider>(name))
            (m.*store)(std::uint16_t(s->Position()));
    // The mode has no slider, so it is brought into range here: a stored 3 goes out as 1, while 0
    // and 1 stay.
    if (m.GetEchoStereo() > 1)
        m.StoreEchoStereo(1);
}

void TfmMain::SendEcho() {
    // Must come before the command is built, since its arguments are read from the model.
    AdoptEchoReading();
    const LUnitControl& m = *UnitControl;
    SendCommand(CM_MCS_ECHO(std::uint8_t(GetDeviceAddress()), m.GetEchoPreDelay(), m.GetEchoDelay(),
                            m.GetEchoRepeat(), m.GetEchoGain(), m.GetEchoDirect()),
                false, true);
}

// Carries the second delay, the second repeat and the mode; the remaining slider words travel in
// SendEcho.
void TfmMain::SendEcho2() {
    AdoptEchoReading();
    const LUnitControl& m = *UnitControl;
    SendCommand(CM_MCS_ECHO2(std::uint8_t(GetDeviceAddress()), m.GetEchoDelay2(), m.GetEchoRepeat2(),
                             m.GetEchoStereo()),
                false, true);
}

void TfmMain::isEchoGainChange(QObject* Sender) {
    auto* s = qobject_cast<LSlider*>(Sender);
    if (!s || !UnitControl)
        return;
    // The tag indexes the box names and picks the model word: 0 repeat, 1 direct, 2 gain, 3 second
    // repeat. The order of boxes and the switch must stay in step.
    const int t = ControlTag(s);
    const char* const boxes[] = {"cvdEchoRepeat", "cvdEchoDouble", "cvdEchoGain", "cvdEchoRepeat2"};
    if (t < 0 || t > 3)
        return;
    auto* box = Find<LValueBox>(boxes[t]);
    if (!box)
        return;
    const int p = s->Position();
    switch (t) {
    case 0:
        UnitControl->StoreEchoRepeat(std::uint16_t(p));
        break;
    case 1:
        UnitControl->StoreEchoDirect(std::uint16_t(p));
        break;
    case 2:
        UnitControl->StoreEchoGain(std::uint16_t(p));
        break;
    default:
        UnitControl->StoreEchoRepeat2(std::uint16_t(p));
        break;
    }
    box->SetText(t == 2 ? QString::asprintf("%3d", p) : QString::asprintf("%4d%%", p));
    // Only sending is suppressed. The model and the text are already updated, which the presets in
    // rzbEchoStereoClick depend on.
    if (SuppressSend)
        return;
    // The second repeat is the one word of these four that belongs to the second command.
    if (t == 3)
        SendEcho2();
    else
        SendEcho();
}

void TfmMain::isEchoDelayChange(QObject* Sender) {
    auto* s = qobject_cast<LSlider*>(Sender);
    if (!s || !UnitControl)
        return;
    const bool second = ControlTag(s) != 0;
    auto* box = Find<LValueBox>(second ? "cvdEchoDelay2" : "cvdEchoDelay");
    if (!box)
        return;
    const int p = s->Position();
    if (second)
        UnitControl->StoreEchoDelay2(std::uint16_t(p));
    else
        UnitControl->StoreEchoDelay(std::uint16_t(p));
    box->SetText(QString::asprintf("%4d ms", p));
    // During a hold the model and text follow each move but nothing is sent; EndSliderHold calls
    // this again with the hold cleared, and that run sends.
    if (SuppressSend || SliderHeld(s))
        return;
    if (second)
        SendEcho2();
    else
        SendEcho();
}

void TfmMain::isEchoPreDelayChange(QObject* Sender) {
    auto* s = qobject_cast<LSlider*>(Sender);
    if (!s || !UnitControl)
        return;
    auto* box = Find<LValueBox>("cvdEchoPreDelay");
    if (!box)
        return;
    UnitControl->StoreEchoPreDelay(std::uint16_t(s->Position()));
    box->SetText(QString::asprintf("%4d ms", s->Position()));
    if (SuppressSend || SliderHeld(s))
        return;
    SendEcho();
}

// ------------------------------------------------------------------ reverb and effect volume

void TfmMain::isRvbPreDelayChange(QObject* Sender) {
    auto* s = qobject_cast<LSlider*>(Sender);
    if (!s || !UnitControl)
        return;
    const int p = s->Position();
    // Tags 0, 1, 2 and 5 are handled; others fall through to the default and change nothing.
    switch (ControlTag(s)) {
    case 0: {
        auto* box = Find<LValueBox>("cvdRvbPreDelay");
        if (!box)
            return;
        box->SetText(QString::asprintf("%4d ms", p));
        // While held, only the text follows. Unlike the echo delays, the model gets this value at
        // release.
        if (!SliderHeld(s))
            UnitControl->SetRvbPreDelay(std::uint16_t(p));
        break;
    }
    case 1: {
        auto* box = Find<LValueBox>("cvdRvbTime");
        if (!box)
            return;
        // The model takes the raw position; the squared time exists only in the text.
        UnitControl->SetRvbTime(std::uint16_t(p));
        box->SetText(StripText::RvbTime(p));
        break;
    }
    case 2: {
        auto* box = Find<LValueBox>("cvdGainOut5");
        auto* twinBox = Find<LValueBox>("cvdGainBackupOut5");
        auto* twin = Find<LSlider>("isGainBackupOut5");
        if (!box || !twinBox || !twin)
            return;
        const QString text = QString::number(p);
        box->SetText(text);
        const int limit = UnitControl->GetLimit(7);
        // With a limit of 70, a move to 80 is put back to 70 and this run ends before 80 reaches
        // the model or the twin slider. The change raised by SetPosition runs the handler again
        // with 70, which passes because equal is allowed.
        if (limit < p) {
            s->SetPosition(limit);
            return;
        }
        UnitControl->SetVolPercent(7, std::uint16_t(p));
        twin->SetPosition(p);
        twinBox->SetText(text);
        break;
    }
    case 5: {
        auto* box = Find<LValueBox>("cvdRvbGain");
        if (!box)
            return;
        UnitControl->SetRvb(std::uint16_t(p));
        box->SetText(QString::asprintf("%2d", p));
        break;
    }
    default:
        break;
    }
}

void TfmMain::isRvbStereoChange(QObject* Sender) {
    auto* s = qobject_cast<LSlider*>(Sender);
    if (!s || !UnitControl)
        return;
    const int p = s->Position();
    const int t = ControlTag(s);
    const char* const boxes[] = {"cvdRvbExciter", "cvdRvbReflect", "cvdRvbStereo"};
    if (t < 0 || t > 2)
        return;
    auto* box = Find<LValueBox>(boxes[t]);
    if (!box)
        return;
    if (t == 0) {
        // Of these three sliders only the exciter waits for release; the other two reach the model
        // on each move.
        if (!SliderHeld(s))
            UnitControl->SetRvbExciter(std::uint16_t(p));
        box->SetText(QString::asprintf("%3d", p));
    } else if (t == 1) {
        UnitControl->SetRvbReflect(std::uint16_t(p));
        box->SetText(QString::asprintf("%3d", p));
    } else {
        UnitControl->SetRvbStereo(std::uint16_t(p));
        box->SetText(QString::asprintf("%3d ms", p));
    }
}

// ------------------------------------------------------------------ echo buttons

void TfmMain::rzbEchoStereoClick(QObject* Sender) {
    auto* b = qobject_cast<LBmpButton*>(Sender);
    if (!b || !UnitControl)
        return;
    const int t = ControlTag(b);
    UnitControl->StoreEchoStereo(std::uint16_t(t));
    const bool stereo = t != 0;
    // The presets below move up to four sliders, whose handlers would otherwise each send an echo
    // command. With the flag up they still store and show their values.
    SuppressSend = 1;
    // Both delays start at 178 in stereo and 200 in mono, and both repeats at 60 either way.
    const int delay = stereo ? 178 : 200;
    const std::pair<const char*, int> presets[] = {
        {"isEchoRepeat", 60}, {"isEchoDelay", delay}, {"isEchoRepeat2", 60}, {"isEchoDelay2", delay}};
    for (const auto& [name, value] : presets)
        if (auto* s = Find<LSlider>(name))
            s->SetPosition(value);
    if (auto* l = Find<LLabel>("lbEchoDelay"))
        l->SetCaption(GetSidText(stereo ? "SID_OUT5_DELAY_STEREO" : "SID_OUT5_DELAY_MONO"));
    if (auto* l = Find<LLabel>("lbEchoRepeat"))
        l->SetCaption(GetSidText(stereo ? "SID_OUT5_REPEAT_STEREO" : "SID_OUT5_REPEAT_MONO"));
    if (auto* w = Find<QWidget>("rzgEchoRepeat"))
        w->move(stereo ? 545 : 595, w->y());
    if (auto* w = Find<QWidget>("rzgEchoDelay"))
        w->move(stereo ? 620 : 720, w->y());
    for (const char* n : {"rzgEchoRepeat2", "rzgEchoDelay2"})
        if (auto* w = Find<QWidget>(n))
            w->setVisible(stereo);
    SuppressSend = 0;
    // Carries only the button's tag. The preset values are in the model and go out with the next
    // echo command.
    SendCommand(CM_MCS_CMD(std::uint8_t(GetDeviceAddress()), 72, std::uint8_t(t)), true, true);
}

void TfmMain::rzbEchoType1Click(QObject* Sender) {
    auto* b = qobject_cast<LBmpButton*>(Sender);
    if (!b || !UnitControl)
        return;
    const int t = ControlTag(b);
    // The type is stored here because neither echo command carries it.
    UnitControl->StoreEchoType(std::uint16_t(t));
    SendCommand(CM_MCS_CMD(std::uint8_t(GetDeviceAddress()), 74, std::uint8_t(t)), true, true);
}

// ------------------------------------------------------------------ hold-to-send

void TfmMain::HoldSliderDown(QObject* Sender, bool mouse) {
    auto* s = qobject_cast<LSlider*>(Sender);
    // A hold moving to another slider ends the first one's hold with its value.
    if (Strips.FHeldSlider && Strips.FHeldSlider != s)
        EndSliderHold();
    (mouse ? Strips.SliderMouseHeld : Strips.SliderKeyHeld) = 1;
    Strips.FHeldSlider = s;
}

void TfmMain::HoldSliderUp(QObject* Sender, bool mouse) {
    // A release of a hold that already ended (the window was left first),
    // or on another slider than the held one, sends nothing and leaves the
    // hold alone; the other of key and button may still hold it.
    if (!Strips.FHeldSlider || Strips.FHeldSlider != Sender)
        return;
    (mouse ? Strips.SliderMouseHeld : Strips.SliderKeyHeld) = 0;
    if (Strips.SliderKeyHeld || Strips.SliderMouseHeld)
        return;
    EndSliderHold();
}

bool TfmMain::SliderHeld(const QObject* slider) const {
    // The null test matters: with no hold, FHeldSlider is null too and would compare equal to a
    // null argument.
    return slider && slider == Strips.FHeldSlider && (Strips.SliderKeyHeld || Strips.SliderMouseHeld);
}

void TfmMain::EndSliderHold() {
    // The hold is cleared before the handler is called; otherwise SliderHeld would still be true
    // and the handler would hold the value back again.
    Strips.SliderKeyHeld = 0;
    Strips.SliderMouseHeld = 0;
    LSlider* s = Strips.FHeldSlider;
    Strips.FHeldSlider = nullptr;
    if (!s)
        return;
    // The family's first handler with the released slider: the value it
    // shows goes out once, moved or not.
    const QString n = s->objectName();
    // Handlers are chosen by object name, so a slider given hold-to-send needs an entry here.
    // Without one its hold ends and no handler delivers the final value.
    if (n == "isRvbPreDelay")
        isRvbPreDelayChange(s);
    else if (n == "isRvbExciter")
        isRvbStereoChange(s);
    else if (n == "isEchoPreDelay")
        isEchoPreDelayChange(s);
    else if (n == "isEchoDelay" || n == "isEchoDelay2")
        isEchoDelayChange(s);
    else if (n.startsWith("isLDelay") || n.startsWith("isRDelay"))
        isLDelayOut1Change(s);
    else if (n == "isDelayOut2" || n == "isDelayOut3")
        isDelayOut2Change(s);
}
