/*
 * Serves the Open and Save commands by passing the current unit to the file operations.
 */
#include "main/TfmMain.h"

#include "controls/LMyFFTDraw.h"
#include "dialogs/TfmProcess.h"
#include "main/LFileOperations.h"
#include "main/MainInventory.h"
#include "platform/ControlsPresenter.h"

void TfmMain::OpenClick(QObject*) {
    OpenPresetFile();
    // The graphs are redrawn even when OpenPresetFile gave up early, since it returns nothing to
    // test.
    for (int c = 0; c < 9; ++c)
        if (auto* g = Find<LMyFFTDraw>("fftDraw" + ChannelSuffix(c)))
            g->Invalidate();
}

void TfmMain::SaveClick(QObject*) {
    SavePresetFile();
}

void TfmMain::SavePresetFile() {
    if (UnitControl)
        FileOperations().SavePresetFile(*UnitControl);
}

void TfmMain::OpenPresetFile() {
    if (!UnitControl)
        return;
    if (FileOperations().OpenPresetFile(*UnitControl, [this] { ClearEqSelection(); }) !=
        LFileOperations::Result::Done)
        return;
    // The flag is up only while ApplyUnitParameters runs and ends at 0 whatever it held before.
    SuppressSend = 1;
    ApplyUnitParameters();
    SuppressSend = 0;
    Xfer.FileLoadMark = TransferPart::FileSentMark;
    // The first level reply after the commands closes it.
    if (IsOnline() && fmProcess)
        Presenter().ShowModal(fmProcess);
}
