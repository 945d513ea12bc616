// The main window's side of the preset and unit transfers: the chains run in
// LTransferChain, which the unit session owns; here they meet the window's
// timers, labels, progress and message windows, the file dialogs and the
// preset dialogs.
#include "dialogs/TfmInformation.h"
#include "dialogs/TfmProcess.h"
#include "dialogs/TfmRecallPreset.h"
#include "dialogs/TfmStoreName.h"
#include "dialogs/TfmStorePreset.h"
#include "link/LTransferChain.h"
#include "main/LFileOperations.h"
#include "main/MainSessionHost.h"
#include "main/MainStrips.h"
#include "main/TfmMain.h"
#include "platform/AnsiText.h"
#include "platform/ControlsPresenter.h"
#include "platform/FilePresenter.h"
#include "protocol/Commands.h"
#include "protocol/NetAddress.h"

#include <QTimer>

namespace {

// Starting a running QTimer would begin its interval again, so repeated requests leave the pending
// timeout where it is.
void Enable(QTimer* t) {
    if (t && !t->isActive())
        t->start();
}

} // namespace

ForwardingFilePresenter::ForwardingFilePresenter(TfmMain* main) : FMain(main), FStandard(main) {}

// The file messages go to the information window like every other message to
// the operator, with its caption and button in the language in force.
void ForwardingFilePresenter::ShowMessage(const QString& text) {
    // A presenter set through SetTransferFilePresenter takes precedence, and without an
    // information window the message still goes out through Use().
    if (Current || !fmInformation) {
        Use().ShowMessage(text);
        return;
    }
    // Every file message is an error but the one that asks for a unit.
    const bool info = text == FMain->GetSidText("SID_INFO_CON_FIRST");
    // The sign is chosen by comparing whole texts, so the message must have been fetched in the
    // language that is in force now.
    fmInformation->SetMessage(text, info ? TfmInformation::Sign::Info : TfmInformation::Sign::Error);
    FMain->ShowModalOnce(fmInformation);
}

// FileOps gets a lookup function instead of ready texts, so each message is fetched when it is
// needed and follows a change of language.
LMainSessionHost::LMainSessionHost(TfmMain& m)
    : M(m), Files(&m), FileOps(Files, [&m](const QString& id) { return m.GetSidText(id); }) {}

// ------------------------------------------------------------------ what the chains ask of the window

LUnitControl* LMainSessionHost::Model() {
    return M.UnitControl.get();
}
int LMainSessionHost::CurrentPreset() const {
    return M.CurrentPreset;
}
void LMainSessionHost::SetCurrentPreset(int preset) {
    M.CurrentPreset = preset;
}
// Presets from 1 up are shown as U with at least two digits, so 7 gives "U07"; 0 and below give
// "F01". The name is passed on with its length and needs no terminating zero.
void LMainSessionHost::ShowPresetLabels(int preset, std::span<const std::uint8_t> name) {
    if (auto* l = M.Find<LLabel>("lbPstNum"))
        l->SetCaption(preset >= 1 ? QString::asprintf("U%02d", preset) : QStringLiteral("F01"));
    if (auto* l = M.Find<LLabel>("lbPstName"))
        l->SetCaption(StripText::PresetNameCaption(QByteArrayView(name.data(), qsizetype(name.size()))));
}
// The timer is stopped as well as the meters cleared, since a later tick of it would follow the
// clearing.
void LMainSessionHost::StopLevels() {
    if (auto* t = M.Find<QTimer>("tmInLevelDet"))
        t->stop();
    M.ClearLevelMeters();
}
void LMainSessionHost::StartLevels() {
    Enable(M.Find<QTimer>("tmInLevelDet"));
}
void LMainSessionHost::StartPolling() {
    Enable(M.Find<QTimer>("tmPolling"));
}
void LMainSessionHost::ShowProgress(const char* sid, int max, bool modal) {
    if (!fmProcess)
        return;
    // Text, range and position are set before the window is shown, so it doesn't open with the
    // values of the previous run.
    fmProcess->SetStatusText(M.GetSidText(sid));
    fmProcess->SetMax(max);
    fmProcess->SetPosition(0);
    if (modal)
        M.ShowModalOnce(fmProcess);
    else
        Presenter().Show(fmProcess);
}
void LMainSessionHost::SetProgressPosition(int position) {
    if (fmProcess)
        fmProcess->SetPosition(position);
}
// Without a progress window both this and ProgressMax give 0, so a caller comparing the two finds
// them equal.
int LMainSessionHost::ProgressPosition() const {
    return fmProcess ? fmProcess->Position() : 0;
}
int LMainSessionHost::ProgressMax() const {
    return fmProcess ? fmProcess->Max() : 0;
}
void LMainSessionHost::CloseProgress() {
    if (!fmProcess)
        return;
    fmProcess->CloseProcess();
    fmProcess->SetStatusText(QString());
}
void LMainSessionHost::SetMainEnabled(bool enabled) {
    // The old state has to be read before setEnabled changes it, or the return from disabled to
    // enabled couldn't be recognised.
    const bool was = M.isEnabled();
    M.setEnabled(enabled);
    // Only a window given back takes the focus; a search under way keeps its dialog in front.
    if (enabled && !was)
        M.activateWindow();
}
void LMainSessionHost::ShowMessage(const char* sid) {
    if (!fmInformation)
        return;
    // The sign is derived from the id, not from the translated text, so it doesn't depend on the
    // language.
    fmInformation->SetMessage(M.GetSidText(sid), TfmInformation::SignOf(sid));
    M.ShowModalOnce(fmInformation);
}
// The model is reached through UnitControl, which may be null; the header is then dropped, as slot
// blocks are below.
void LMainSessionHost::OnUnitHeader(std::span<const std::uint8_t> header) {
    if (Model())
        Model()->SetUnitHeader(header);
}
void LMainSessionHost::OnPresetSlotBlock(int slot, std::span<const std::uint8_t> payload) {
    if (Model())
        Model()->OnPresetSlotBlock(slot, payload);
}
// Only starts the timer; the file is written in tmUploadTimer, after the calling chain step has
// returned to the event loop.
void LMainSessionHost::ScheduleUnitFileWrite() {
    Enable(M.Find<QTimer>("tmUpload"));
}
void LMainSessionHost::ScheduleDisconnect() {
    Enable(M.Find<QTimer>("tmDisconnect"));
}

// ------------------------------------------------------------------ what the preset dialogs ask

bool LMainSessionHost::StorePreset(int slot, const QByteArray& name) {
    return M.StorePreset(slot, name);
}
void LMainSessionHost::RecallPreset(int preset) {
    M.RecallPreset(preset);
}
void LMainSessionHost::SetLinkIdleLimit(int ticks) {
    M.SetLinkIdleLimit(ticks);
}
bool LMainSessionHost::IsOnline() const {
    return M.IsOnline();
}
bool LMainSessionHost::IsDemonstration() const {
    return M.Session().Conn().Demonstration;
}

// Connects the window's named controls to the transfer handlers. FHost must exist by now, because
// the preset dialogs are given a pointer to it. Controls are looked up by name and one that is
// absent is skipped, leaving the others working.
void TfmMain::CreateTransfers() {
    SetPresetHost(FHost.get());
    if (auto* t = Find<QTimer>("tmUpload"))
        connect(t, &QTimer::timeout, this, &TfmMain::tmUploadTimer);
    if (auto* m = Find<LMenuItem>("Upload"))
        m->OnClick = [this](QObject* s) { UploadClick(s); };
    if (auto* m = Find<LMenuItem>("Download"))
        m->OnClick = [this](QObject* s) { DownloadClick(s); };
    // The three items share one handler, which tells them apart by their tag.
    for (const char* n : {"Memorize", "Forget", "U01"})
        if (auto* m = Find<LMenuItem>(n))
            m->OnClick = [this](QObject* s) { MemorizeClick(s); };
    if (auto* b = Find<LBmpButton>("bStore"))
        b->OnClick = [this](QObject* s) { bStoreClick(s); };
    if (auto* b = Find<LBmpButton>("bRecall"))
        b->OnClick = [this](QObject* s) { bRecallClick(s); };
}

// The chain is fetched from the session on each call and not kept here, because the session owns
// it.
LTransferChain& TfmMain::Transfers() {
    return Session().Transfers();
}

// The pointer is stored as given, so the presenter must outlive its use here. Passing null sends
// messages back to the information window.
void TfmMain::SetTransferFilePresenter(LFilePresenter* presenter) {
    FHost->Files.Current = presenter;
}

LFileOperations& TfmMain::FileOperations() {
    return FHost->FileOps;
}

// The name's bytes are viewed in place with their explicit length, so the span is valid only as
// long as the caller's array.
bool TfmMain::StorePreset(int slot, const QByteArray& name) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.constData());
    return Transfers().StorePreset(slot, std::span<const std::uint8_t>(bytes, std::size_t(name.size())));
}

void TfmMain::RecallPreset(int preset) {
    Transfers().RecallPreset(preset);
}
void TfmMain::UploadUnit() {
    Transfers().UploadUnit();
}
void TfmMain::ReadStoredPreset(int slot) {
    Transfers().ReadStoredPreset(slot);
}
void TfmMain::DownloadNextPreset() {
    Transfers().DownloadNextPreset();
}
// This and the following reply handlers keep no state of their own; the chain decides what a reply
// means for the step in progress.
void TfmMain::OnAckReply() {
    Transfers().OnAckReply();
}
void TfmMain::OnUnitHeaderReply(std::span<const std::uint8_t> payload) {
    Transfers().OnUnitHeaderReply(payload);
}
void TfmMain::OnPresetBlockReply(std::span<const std::uint8_t> payload) {
    Transfers().OnPresetBlockReply(payload);
}
void TfmMain::OnDownloadReply(std::span<const std::uint8_t> payload) {
    Transfers().OnDownloadReply(payload);
}
// DownloadCut is only ever raised here: a lost link for which the chain returns false leaves an
// earlier mark standing.
void TfmMain::TransfersLinkLost() {
    if (Transfers().LinkLost())
        Xfer.DownloadCut = true;
}

// The chain starts only when the read ends with Done; with any other result nothing is sent and
// the content is discarded.
void TfmMain::DownloadUnitFile() {
    UnitFile::Content content;
    if (FHost->FileOps.ReadUnitFile(IsOnline(), content) != LFileOperations::Result::Done)
        return;
    Transfers().StartDownload(content.header, content.records);
}

// Makes one file write out of a repeating timer. The check for an active timer turns away a call
// that comes when no write has been scheduled.
void TfmMain::tmUploadTimer() {
    auto* t = Find<QTimer>("tmUpload");
    if (!t || !t->isActive())
        return;
    Enable(Find<QTimer>("tmInLevelDet"));
    // Stopped before saving, because a file dialog runs its own event loop and another timeout
    // there would enter this function again.
    t->stop();
    if (UnitControl)
        FHost->FileOps.SaveUnitFile(*UnitControl);
}

// Shows the chosen status, records it in the model and sends it to the unit. The values index the
// ids in order, so 1 reads as the SID_FORGET text; outside 0 to 2 the label keeps just its prefix.
void TfmMain::SetWorkStatus(int value) {
    static const char* const sids[] = {"SID_MEMORIZE", "SID_FORGET", "SID_U01"};
    if (auto* l = Find<LLabel>("lbWorkingStatus")) {
        QString text = GetSidText("SID_WORK_STATUS") + " : ";
        if (value >= 0 && value <= 2)
            text += GetSidText(sids[value]);
        l->SetCaption(text);
    }
    if (UnitControl)
        UnitControl->SetWorkStatus(static_cast<std::uint16_t>(value));
    // The command carries the status in a single byte, while the model takes it as 16 bits.
    SendCommand(CM_MCS_CMD(static_cast<std::uint8_t>(GetDeviceAddress()), MCS_WORK_STATUS,
                           static_cast<std::uint8_t>(value)),
                true, true);
    SetLinkTimeout(10000);
    SetLinkIdleLimit(15);
}

void TfmMain::SetUnitIp(std::uint32_t address) {
    // A unit given an address nobody can reach is lost to the network.
    if (address == GetUnitIp() || !IsUsableUnicastIp(address))
        return;
    // The new address is recorded before the command goes out. The command itself is sent to
    // NetConfigAddress, not to the device address, with the highest byte first: 0x0A0B0C0D goes as
    // 0x0A, 0x0B, 0x0C, 0x0D.
    AssignUnitIp(address);
    SendCommand(CM_MCS_CMD(NetConfigAddress, MCS_SET_IP, std::uint8_t(address >> 24),
                           std::uint8_t(address >> 16), std::uint8_t(address >> 8), std::uint8_t(address)),
                true, true);
}

void TfmMain::UploadClick(QObject*) {
    UploadUnit();
}
void TfmMain::DownloadClick(QObject*) {
    DownloadUnitFile();
}

// The item's tag is both its index in the names below and the status value, so this order must
// match the id table in SetWorkStatus. Tag 1 checks Forget and unchecks the other two; a tag
// outside 0 to 2 unchecks all three.
void TfmMain::MemorizeClick(QObject* Sender) {
    auto* item = qobject_cast<LMenuItem*>(Sender);
    if (!item)
        return;
    const int tag = ControlTag(item);
    const char* const names[] = {"Memorize", "Forget", "U01"};
    for (int i = 0; i < 3; ++i)
        if (auto* m = Find<LMenuItem>(names[i]))
            m->SetChecked(i == tag);
    SetWorkStatus(tag);
}

void TfmMain::bStoreClick(QObject*) {
    if (!fmStorePreset)
        return;
    // The heading is set at each opening, before the modal call, so that it is in place when the
    // dialog appears.
    fmStorePreset->lPresetSelect->SetCaption("Store Preset");
    Presenter().ShowModal(fmStorePreset);
}

// Only opens the dialog; the recall itself comes back through the host's RecallPreset and goes on
// to the chain.
void TfmMain::bRecallClick(QObject*) {
    if (!fmRecallPreset)
        return;
    fmRecallPreset->lPresetSelect->SetCaption("Recall Preset");
    Presenter().ShowModal(fmRecallPreset);
}
