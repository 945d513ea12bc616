/*
 * Connects menu items to handlers that open dialogs or load one of the effect presets, and shows
 * the model's effect settings on the main window. A preset click goes from the menu item's tag to
 * the model, and then from the model to the controls. That second half only reads the model, and
 * it skips controls that are not found. SuppressSend is raised while the controls are being set.
 */
#include "main/TfmMain.h"

#include <cmath>

#include "controls/LMyFFTDraw.h"
#include "controls/TMyPEQGain.h"
#include "dialogs/TfmAbout.h"
#include "dialogs/TfmEchoFbEq.h"
#include "dialogs/TfmHidData.h"
#include "dialogs/TfmIrCode.h"
#include "dialogs/TfmIrCodeEnglish.h"
#include "dialogs/TfmRs232Code.h"
#include "dialogs/TfmRs232CodeEnglish.h"
#include "dialogs/TfmRvb.h"
#include "dialogs/TfmTest.h"
#include "dialogs/TfmWorkingStatus.h"
#include "dialogs/TfmWorkingStatusEnglish.h"
#include "eq/Plot.h"
#include "eq/PlotFilter.h"
#include "main/MainInventory.h"
#include "main/MainPages.h"
#include "platform/ControlsPresenter.h"

namespace {

// A null dialog pointer makes the menu click do nothing.
void ShowModal(QWidget* w) {
    if (w)
        Presenter().ShowModal(w);
}

} // namespace

void TfmMain::BindMenuHandlers() {
    using Handler = void (TfmMain::*)(QObject*);
    // Only this and the handler pointer are captured. The name is used just during the call, which
    // is why a temporary string may be passed for the numbered effect items. An item that is not
    // found is skipped.
    auto bind = [this](const char* name, Handler h) {
        if (auto* m = Find<LMenuItem>(name))
            m->OnClick = [this, h](QObject* s) { (this->*h)(s); };
    };
    bind("Open", &TfmMain::OpenClick);
    bind("Save", &TfmMain::SaveClick);
    bind("WorkingStatusHelp", &TfmMain::WorkingStatusHelpClick);
    for (int i = 1; i <= 6; ++i)
        bind(QString("Effect%1").arg(i).toLatin1().constData(), &TfmMain::Effect1Click);
    bind("InfraredCode", &TfmMain::InfraredCodeClick);
    bind("Rs232Code", &TfmMain::Rs232CodeClick);
    bind("HidData", &TfmMain::HidDataClick);
    bind("Rvb", &TfmMain::RvbClick);
    bind("Tone", &TfmMain::ToneClick);
    bind("EchoEbEq1", &TfmMain::EchoEbEq1Click);
    bind("About", &TfmMain::AboutClick);
    // ConnectHelp, Block, MemoShow and Allpass1 do nothing; Connect and
    // LockSetup belong to the connection, the working status, Upload and
    // Download to the transfers.
    BindPageHandlers(this);
}

// Any Language value other than exactly "English" opens the other dialog; the infrared and RS232
// handlers choose the same way.
void TfmMain::WorkingStatusHelpClick(QObject*) {
    if (Language == "English")
        ShowModal(fmWorkingStatusEnglish);
    else
        ShowModal(fmWorkingStatus);
}

void TfmMain::InfraredCodeClick(QObject*) {
    if (Language == "English")
        ShowModal(fmIrCodeEnglish);
    else
        ShowModal(fmIrCode);
}

void TfmMain::Rs232CodeClick(QObject*) {
    if (Language == "English")
        ShowModal(fmRs232CodeEnglish);
    else
        ShowModal(fmRs232Code);
}

// Uses Show instead of the modal helper, so it needs its own null check.
void TfmMain::HidDataClick(QObject*) {
    if (fmHidData)
        Presenter().Show(fmHidData);
}

void TfmMain::RvbClick(QObject*) {
    ShowModal(fmRvb);
}

void TfmMain::ToneClick(QObject*) {
    ShowModal(fmTest);
}

void TfmMain::EchoEbEq1Click(QObject*) {
    ShowModal(fmEchoFbEq);
}

void TfmMain::AboutClick(QObject*) {
    ShowModal(fmAbout);
}

// Shared by the six effect items, told apart by tag 0 to 5. The preset has to be loaded before the
// controls are filled, because they are filled from the model.
void TfmMain::Effect1Click(QObject* Sender) {
    auto* item = qobject_cast<LMenuItem*>(Sender);
    if (!item || !UnitControl)
        return;
    const int tag = ControlTag(item);
    if (tag < 0 || tag > 5)
        return;
    UnitControl->LoadEffectPreset(tag);
    ApplyEffectParameters(*UnitControl);
}

void TfmMain::ApplyEffectParameters(const LUnitControl& model) {
    // The earlier value is put back at the end instead of 0, so a caller that already holds the
    // flag keeps it. An early return in between would leave it raised.
    const std::uint8_t held = SuppressSend;
    SuppressSend = 1;
    // The two effect EQ tables, row by row from the band records.
    for (int ch : {7, 8}) {
        auto* peq = Find<TMyPEQGain>("peqPeq" + ChannelSuffix(ch));
        if (!peq)
            continue;
        // GetChannelNumber serves as the row count here: k is the band within channel ch, where 7
        // is Out5 and 8 is Out6.
        for (int k = 0; k < peq->GetChannelNumber(); ++k) {
            const PeqBand b = model.GetPeqBand(ch, k);
            // Thirty steps make an octave around 170: 170 gives 1000 Hz, 200 gives 2000 Hz and 140
            // gives 500 Hz. Gain is in tenths around 120, so 135 becomes 1.5.
            const float hz = 1000.0f * std::pow(2.0f, (float(b.freq) - 170.0f) / 30.0f);
            peq->SetEqParamValue(k, hz, b.q, (int(b.gain) - 120) * 0.1, b.type,
                                 model.GetPeqBypass(ch, k) != 0);
        }
    }
    // The effect limit on the effect page and its twin on the volume page.
    if (auto* ud = Find<LUpDown>("udLimitOut5")) {
        // The position is read back after setting, so both boxes and the twin follow what the
        // control holds, not the raw model value.
        ud->SetPosition(model.GetLimit(7));
        const QString text = QString::asprintf("%3d", ud->Position());
        if (auto* box = Find<LValueBox>("cvdLimitOut5"))
            box->SetText(text);
        if (auto* twin = Find<LUpDown>("udLimitBackupOut5"))
            twin->SetPosition(ud->Position());
        if (auto* box = Find<LValueBox>("cvdLimitBackupOut5"))
            box->SetText(text);
    }
    // The values are all read before the first slider moves. Control and model names differ in
    // places: isEchoDouble shows GetEchoDirect and isRvbStereo shows GetRvbSpace.
    const std::pair<const char*, int> sliders[] = {
        {"isEchoPreDelay", model.GetEchoPreDelay()}, {"isEchoDelay", model.GetEchoDelay()},
        {"isEchoDelay2", model.GetEchoDelay2()},     {"isEchoGain", model.GetEchoGain()},
        {"isEchoRepeat", model.GetEchoRepeat()},     {"isEchoRepeat2", model.GetEchoRepeat2()},
        {"isEchoDouble", model.GetEchoDirect()},     {"isRvbGain", model.GetRvbGain()},
        {"isRvbPreDelay", model.GetRvbPreDelay()},   {"isRvbTime", model.GetRvbTime()},
        {"isRvbStereo", model.GetRvbSpace()},        {"isRvbExciter", model.GetRvbExciter()},
        {"isRvbReflect", model.GetRvbReflect()},     {"isGainOut5", model.GetVolPercent(7)},
    };
    for (const auto& [name, value] : sliders) {
        auto* s = Find<LSlider>(name);
        if (!s)
            continue;
        s->SetPosition(value);
        // The value boxes show the positions until the strips format them.
        if (auto* box = Find<LValueBox>("cvd" + QString(name).mid(2)))
            box->SetText(QString::number(s->Position()));
    }
    // Has to follow the loop, since the twins copy the position isGainOut5 has just been given.
    if (auto* gain = Find<LSlider>("isGainOut5"))
        for (const char* twin : {"isGainBackupOut5", "isGainExtraOut5"})
            if (auto* t = Find<LSlider>(twin))
                t->SetPosition(gain->Position());
    if (auto* b = Find<LBmpButton>(model.GetEchoType() == 0 ? "rzbEchoType1" : "rzbEchoType2"))
        b->SetDown(true);
    // Mono hides the second delay and repeat and moves the first ones over.
    const bool stereo = model.GetEchoStereo() != 0;
    if (auto* b = Find<LBmpButton>(stereo ? "rzbEchoStereo" : "rzbEchoMono"))
        b->SetDown(true);
    // Only x changes: repeat goes from 545 to 595 and delay from 620 to 720 when switching to
    // mono.
    if (auto* w = Find<QWidget>("rzgEchoRepeat"))
        w->move(stereo ? 545 : 595, w->y());
    if (auto* w = Find<QWidget>("rzgEchoDelay"))
        w->move(stereo ? 620 : 720, w->y());
    for (const char* n : {"rzgEchoRepeat2", "rzgEchoDelay2"})
        if (auto* w = Find<QWidget>(n))
            w->setVisible(stereo);
    if (auto* l = Find<LLabel>("lbEchoRepeat"))
        l->SetCaption(GetSidText(stereo ? "SID_OUT5_REPEAT_STEREO" : "SID_OUT5_REPEAT_MONO"));
    if (auto* l = Find<LLabel>("lbEchoDelay"))
        l->SetCaption(GetSidText(stereo ? "SID_OUT5_DELAY_STEREO" : "SID_OUT5_DELAY_MONO"));
    // Sending is released only after the last control has been set; what follows just redraws.
    SuppressSend = held;
    if (auto* g = Find<QWidget>("rzgFftOut5"))
        g->update();
    // The volume page's effect view by its choice.
    const int from = ShowReverbCurve ? 8 : 7;
    // Plot 11 takes over the summed response of channel 7, or of 8 when the reverb curve is
    // chosen. The response must be in place before the curve is drawn, and the curve drawn before
    // the graph updates its page.
    if (FPlots[from] && FPlots[11]) {
        FPlots[11]->Filter(0)->Response = FPlots[from]->Filter(Plot::SumSlot)->Response;
        FPlots[11]->DrawFilterCurve(0, QColor(0xa6, 0xca, 0xf0)); // TColor 0xF0CAA6
        if (auto* g = Find<LMyFFTDraw>("fftGainOut5"))
            g->UpdateCurvePage();
    }
}
