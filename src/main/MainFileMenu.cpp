#include "main/TfmMain.h"

#include "controls/LMyFFTDraw.h"
#include "dialogs/TfmProcess.h"
#include "main/LFileOperations.h"
#include "main/MainInventory.h"
#include "platform/ControlsPresenter.h"

namespace {

// What the level reply that ends a load looks for.
constexpr int FileSentMark = 12;

} // namespace

void TfmMain::OpenClick(QObject*) {
    OpenPresetFile();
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
    SuppressSend = 1;
    ApplyUnitParameters();
    SuppressSend = 0;
    Xfer.FileLoadMark = FileSentMark;
    // The first level reply after the commands closes it.
    if (Conn.Online && fmProcess)
        Presenter().ShowModal(fmProcess);
}
