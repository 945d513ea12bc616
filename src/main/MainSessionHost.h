#pragma once
// The main window's side of the unit session: everything the session and its
// transfer chains may ask of the window (texts, labels, timers, the fill,
// the connect, lock, progress and message windows), the traffic monitor, and
// what the preset dialogs ask. The connection's part is in MainConnection.cpp,
// the transfers' in MainTransfers.cpp.
#include "dialogs/TfmStoreName.h"
#include "main/LFileOperations.h"
#include "platform/FilePresenter.h"
#include "session/SessionHost.h"

class TfmMain;

// Hands every call to the presenter in use, so that the file operations keep
// their last file name across a change of presenter.
class ForwardingFilePresenter : public LFilePresenter {
public:
    explicit ForwardingFilePresenter(TfmMain* main);
    LFilePresenter* Current = nullptr;
    QString OpenFile(const QString& filter) override { return Use().OpenFile(filter); }
    QString SaveFile(const QString& filter, const QString& initialName) override {
        return Use().SaveFile(filter, initialName);
    }
    QString ChooseFolder() override { return Use().ChooseFolder(); }
    void ShowMessage(const QString& text) override;

private:
    LFilePresenter& Use() { return Current ? *Current : FStandard; }
    TfmMain* FMain;
    LDialogFilePresenter FStandard;
};

class LMainSessionHost final : public ISessionHost, public ITrafficLog, public IPresetHost {
public:
    explicit LMainSessionHost(TfmMain& m);

    // ---- ITransferWindow (MainTransfers.cpp)
    LUnitControl* Model() override;
    int CurrentPreset() const override;
    void SetCurrentPreset(int preset) override;
    void ShowPresetLabels(int preset, std::span<const std::uint8_t> name) override;
    void StopLevels() override;
    void StartLevels() override;
    void StartPolling() override;
    void ShowProgress(const char* sid, int max, bool modal) override;
    void SetProgressPosition(int position) override;
    int ProgressPosition() const override;
    int ProgressMax() const override;
    void CloseProgress() override;
    void SetMainEnabled(bool enabled) override;
    void ShowMessage(const char* sid) override;
    void OnUnitHeader(std::span<const std::uint8_t> header) override;
    void OnPresetSlotBlock(int slot, std::span<const std::uint8_t> payload) override;
    void ScheduleUnitFileWrite() override;
    void ScheduleDisconnect() override;

    // ---- ISessionHost (MainConnection.cpp)
    QString GetSidText(const QString& id) const override;
    void EnableTimer(const char* name) override;
    void StopTimer(const char* name) override;
    void RestartTimer(const char* name, int ms) override;
    void SetConnectResult(int result) override;
    void LinkBroken() override;
    void ReportLinkBroken() override;
    bool ConnectionCompleted() const override;
    bool ConnectDialogVisible() const override;
    void HideConnectDialog() override;
    void CloseConnectDialog() override;
    void ShowScanText(const QString& text) override;
    void ShowUnitLinked(LinkKind kind) override;
    void FillFromModel() override;
    void ShowUnitRead() override;
    void ShowDisconnected() override;
    void ReplaceModel() override;
    void EndInteraction() override;
    void PrepareProgress(const char* sid, int max) override;
    void CloseProcessWindow() override;
    void SetPasswordCheckResult(std::uint8_t result) override;
    void OnLockReply() override;
    void NoteDownloadCut() override;
    void AbandonLockDialogs() override;
    void OnMeterReply(const LCmd& reply) override;
    void OnUnitAddressReported(std::uint32_t address) override;
    void OnHidDetected() override;
    void OnHidGone() override;
    void ShowHidReadError(const QString& error) override;

    // ---- ITrafficLog (MainTransport.cpp)
    bool Showing() const override;
    void PostLine(const QString& line) override;

    // ---- IPresetHost (MainTransfers.cpp)
    bool StorePreset(int slot, const QByteArray& name) override;
    void RecallPreset(int preset) override;
    void SetLinkIdleLimit(int ticks) override;
    bool IsOnline() const override;
    bool IsDemonstration() const override;

    TfmMain& M;
    ForwardingFilePresenter Files;
    LFileOperations FileOps;
};
