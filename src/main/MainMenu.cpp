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

void ShowModal(QWidget* w) {
    if (w)
        Presenter().ShowModal(w);
}

} // namespace

void TfmMain::BindMenuHandlers() {
    using Handler = void (TfmMain::*)(QObject*);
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
