// The main window's side of the secondary windows' hosts: what each of them
// may ask of it, handed over once the windows exist.
#include "main/TfmMain.h"

#include "dialogs/LSecondaryWindow.h"
#include "dialogs/TfmBbe.h"
#include "dialogs/TfmBbeInformation.h"
#include "dialogs/TfmComp.h"
#include "dialogs/TfmEchoFbEq.h"
#include "dialogs/TfmExciter.h"
#include "dialogs/TfmExit.h"
#include "dialogs/TfmFactory.h"
#include "dialogs/TfmInformation.h"
#include "dialogs/TfmMicABSelect.h"
#include "dialogs/TfmPeqRst.h"
#include "dialogs/TfmRecallPreset.h"
#include "dialogs/TfmRvb.h"
#include "dialogs/TfmStoreName.h"
#include "dialogs/TfmStorePreset.h"
#include "dialogs/TfmTest.h"
#include "platform/Controls.h"

// The host is shared by the whole secondary window class, so it is registered once, and before the
// windows are built because they may look up texts in their constructors. Both lambdas hold this
// window's pointer; the destructor and DestroyWindows put an empty host in their place.
void TfmMain::RegisterTextHost() {
    LSecondaryWindow::SetTextHost(
        {[this](const QString& id) { return GetSidText(id); }, [this] { return Language == "English"; }});
}

// Commands from a secondary window go out with framed set to true; the window chooses only force.
// The device address is asked for at each call, so a later change reaches windows that were wired
// before it.
UnitCommandHost TfmMain::CommandHost() {
    return {[this](const LCmd& cmd, bool force) { SendCommand(cmd, force, true); },
            [this] { return GetDeviceAddress(); }};
}

void TfmMain::WireSecondaryWindows() {
    const UnitCommandHost unit = CommandHost();
    // The two pointers have different types, so they are cast to their common base to share one
    // loop.
    for (LXoverWindow* w : {static_cast<LXoverWindow*>(fmExciter), static_cast<LXoverWindow*>(fmBbe)})
        if (w)
            w->Unit = unit;
    if (fmEchoFbEq)
        fmEchoFbEq->Unit = unit;
    if (fmRvb)
        fmRvb->Unit = unit;
    if (fmTest)
        fmTest->Unit = unit;
    if (fmComp)
        fmComp->Host.SetCompParam = [this](int channel, int which, int value) {
            SetCompParam(channel, which, value);
        };
    if (fmExciter)
        fmExciter->Host = {[this](std::uint8_t channel, std::uint8_t gain, std::uint16_t freq,
                                  std::uint8_t band) { SetExciterValues(channel, gain, freq, band); },
                           [this](int channel, std::uint8_t on) { SetExciterOn(channel, on); }};
    if (fmBbe)
        fmBbe->Host = {[this](std::uint8_t gain, std::uint16_t freq, std::uint8_t band) {
                           SetBbeValues(gain, freq, band);
                       },
                       [this](int mode) { SetBbeMode(mode); }};
    // The confirmation has to be set before close is called: closeEvent turns down a close while
    // ExitConfirmed is not 1 and would show the exit window again.
    if (fmExit)
        fmExit->Host = {[this](std::uint8_t confirmed) { SetExitConfirmed(confirmed); }, [this] { close(); }};
    if (fmFactory) {
        // The factory window gets the online test and the reset as separate calls. The information
        // window is handed over as a plain pointer that it does not own.
        fmFactory->Host = {[this] { return IsOnline(); }, [this] { StartFactoryReset(); }};
        fmFactory->Information = fmInformation;
    }
    if (fmBbe)
        fmBbe->Information = fmBbeInformation;
    WirePresetWindows(fmRecallPreset, fmStorePreset, fmStoreName, fmInformation);
    if (fmPeqRst)
        fmPeqRst->Host.ResetChannelPeq = [this](int channel) { ResetChannelPeq(channel); };
    // The source microphone and the mode are separate values: the first is stored in Strips before
    // ApplyMicABMode runs with the second, so the stored one is already in place during that call.
    if (fmMicABSelect)
        fmMicABSelect->Host = {[this](int sourceMic, int mode) {
                                   Strips.MicABMode = sourceMic;
                                   ApplyMicABMode(mode, true);
                               },
                               [this] {
                                   if (auto* b = Find<LBmpButton>("rzbMenuInA"))
                                       b->Click();
                               },
                               [this] {
                                   if (auto* b = Find<LPowerButton>("vrbMicAandB"))
                                       b->SetActive(false);
                               }};
}
