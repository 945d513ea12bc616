/*
 * Answers a unit session's calls with fixed values and appends a short text to one list for the
 * calls worth checking, in the order they come. A test gives the object to the session, drives the
 * session and compares calls with the sequence it expects. The object also owns the model and acts
 * as that model's host, with sending switched off there. Methods with an empty body leave no
 * entry, and no timer is really started, so a test has to bring about timed steps itself.
 */
#pragma once
// A window stand-in for the unit session: it shows nothing and records what
// the session asked of it by name, so that a test drives the connection
// without a main window.
#include "protocol/LUnitControl.h"
#include "session/LUnitSession.h"

#include <QStringList>

struct StubSessionHost : ISessionHost, ITrafficLog, ILUnitHost {
    QStringList calls;
    // Declared after calls, so the list already exists if the model calls back through this while
    // it is being built.
    LUnitControl model{this};
    int currentPreset = 0;
    void Note(const QString& what) { calls << what; }

    // ILUnitHost: the model's own sends go nowhere.
    int GetDeviceAddress() const override { return 1; }
    // Reports sending as held back; SendCommand drops its command as well, so a model that sends
    // anyway reaches nothing.
    bool IsSendSuppressed() const override { return true; }
    void SendCommand(const LCmd&, bool, bool) override {}
    void SetRecallPresetName(int, const QString&) override {}
    void SetStorePresetName(int, const QString&) override {}

    // ITransferWindow
    LUnitControl* Model() override { return &model; }
    int CurrentPreset() const override { return currentPreset; }
    // Leaves no entry in calls; a test reads currentPreset instead.
    void SetCurrentPreset(int preset) override { currentPreset = preset; }
    void ShowPresetLabels(int, std::span<const std::uint8_t>) override { Note("labels"); }
    void StopLevels() override { Note("stop levels"); }
    void StartLevels() override { Note("start levels"); }
    void StartPolling() override { Note("polling"); }
    void ShowProgress(const char* sid, int, bool) override { Note(QString("progress ") + sid); }
    void SetProgressPosition(int) override {}
    int ProgressPosition() const override { return 0; }
    int ProgressMax() const override { return 0; }
    void CloseProgress() override { Note("close progress"); }
    void SetMainEnabled(bool enabled) override { Note(enabled ? "enable" : "disable"); }
    void ShowMessage(const char* sid) override { Note(QString("message ") + sid); }
    void OnUnitHeader(std::span<const std::uint8_t>) override {}
    void OnPresetSlotBlock(int, std::span<const std::uint8_t>) override {}
    void ScheduleUnitFileWrite() override { Note("tmUpload"); }
    void ScheduleDisconnect() override { Note("tmDisconnect"); }

    // ISessionHost
    QString GetSidText(const QString& id) const override { return id; }
    void EnableTimer(const char* name) override { Note(QString("enable ") + name); }
    void StopTimer(const char* name) override { Note(QString("stop ") + name); }
    // For tmDisconnect and 500 the entry is "restart tmDisconnect 500", so a test checks the
    // interval along with the name.
    void RestartTimer(const char* name, int ms) override { Note(QString("restart %1 %2").arg(name).arg(ms)); }
    void SetConnectResult(int result) override { Note(QString("result %1").arg(result)); }
    void LinkBroken() override { Note("link broken"); }
    void ReportLinkBroken() override { Note("report link broken"); }
    // Fixed at false, so the session sees an unfinished connection even after a result was set.
    bool ConnectionCompleted() const override { return false; }
    bool ConnectDialogVisible() const override { return false; }
    void HideConnectDialog() override { Note("hide connect"); }
    void CloseConnectDialog() override { Note("close connect"); }
    void ShowScanText(const QString& text) override { Note("scan " + text); }
    void ShowUnitLinked(LinkKind) override { Note("linked"); }
    void FillFromModel() override { Note("fill"); }
    void ShowUnitRead() override { Note("read"); }
    void ShowDisconnected() override { Note("disconnected"); }
    // Only notes the request: model stays the same object with its contents, and pointers from
    // Model() remain valid.
    void ReplaceModel() override { Note("new model"); }
    void EndInteraction() override {}
    void NoteDownloadCut() override { Note("download cut"); }
    void PrepareProgress(const char* sid, int) override { Note(QString("prepare ") + sid); }
    void CloseProcessWindow() override { Note("close process"); }
    void SetPasswordCheckResult(std::uint8_t) override {}
    void OnLockReply() override {}
    void AbandonLockDialogs() override {}
    void OnMeterReply(const LCmd&) override {}
    void OnUnitAddressReported(std::uint32_t) override {}
    void OnHidDetected() override { Note("hid"); }
    void OnHidGone() override { Note("hid gone"); }
    void ShowHidReadError(const QString&) override {}

    // ITrafficLog
    bool Showing() const override { return false; }
    void PostLine(const QString&) override {}
};
