// The main window's side of the links, which the unit session owns: the send
// routine and the link setters under their names, the message dispatcher,
// and the traffic monitor the session writes its lines to.
#include "main/MainSessionHost.h"
#include "main/TfmMain.h"

#include "dialogs/TfmHidData.h"
#include "platform/LHidController.h"

// ------------------------------------------------------------------ set-up

void TfmMain::CreateSession() {
    FHost = std::make_unique<LMainSessionHost>(*this);
    FSession = std::make_unique<LUnitSession>(*FHost, *FHost);
    FSession->SetHidController(std::make_unique<LHidController>(MakeHidApiBackend()));
}

// ------------------------------------------------------------------ send routine and setters

void TfmMain::SendCommand(const LCmd& cmd, bool force, bool framed) {
    Session().SendCommand(cmd, force, framed);
}

void TfmMain::SetLinkTimeout(std::uint32_t ms) {
    Session().SetLinkTimeout(ms);
}

void TfmMain::SetLinkRetries(std::uint32_t count) {
    Session().SetLinkRetries(count);
}

void TfmMain::SetHeartbeatPause(bool pause) {
    Session().SetHeartbeatPause(pause);
}

void TfmMain::SetLinkIdleLimit(int ticks) {
    Session().SetLinkIdleLimit(ticks);
}

int TfmMain::GetDeviceAddress() const {
    return Session().DeviceAddress();
}

bool TfmMain::IsOnline() const {
    return Session().IsOnline();
}

void TfmMain::Dispatch(const LinkMessage& message) {
    Session().Dispatch(message);
}

void TfmMain::ActivateNetLink() {
    Session().ActivateNetLink();
}

// ------------------------------------------------------------------ traffic lines

bool LMainSessionHost::Showing() const {
    // The monitor's flag is atomic and its lines are posted: both safe on a worker.
    return fmHidData && fmHidData->Showing();
}

void LMainSessionHost::PostLine(const QString& line) {
    if (fmHidData)
        fmHidData->PostLine(line);
}
