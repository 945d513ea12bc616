#pragma once
// What the unit session needs of the main window: its texts and labels, the
// fill, the connect, lock, progress and message windows, and the window's
// timers (which act once a reply handler has returned). The session calls
// these on the main thread only.
#include "link/LTransferChain.h"
#include "session/UnitLink.h"

#include <QString>

#include <cstdint>

class LCmd;

class ISessionHost : public ITransferWindow {
public:
    virtual QString GetSidText(const QString& id) const = 0;

    // The window's timers by name: started unless running; stopped; and
    // started now with the interval unless running (then only restarted).
    virtual void EnableTimer(const char* name) = 0;
    virtual void StopTimer(const char* name) = 0;
    virtual void RestartTimer(const char* name, int ms) = 0;

    // The connect dialog.
    virtual void SetConnectResult(int result) = 0;
    virtual void LinkBroken() = 0;
    // Its bar back to 0, "Link Broken" and the dialog shown again.
    virtual void ReportLinkBroken() = 0;
    // Its connected flag: a connection was completed.
    virtual bool ConnectionCompleted() const = 0;
    virtual bool ConnectDialogVisible() const = 0;
    virtual void HideConnectDialog() = 0;
    virtual void CloseConnectDialog() = 0;
    virtual void ShowScanText(const QString& text) = 0;

    // The unit identified on a link of the kind; the unit's read done and
    // its settings on the controls; the window back to unconnected.
    virtual void ShowUnitLinked(LinkKind kind) = 0;
    virtual void FillFromModel() = 0;
    virtual void ShowUnitRead() = 0;
    virtual void ShowDisconnected() = 0;
    // A fresh model with the default image.
    virtual void ReplaceModel() = 0;
    // A drag or a hold under way ends with the link.
    virtual void EndInteraction() = 0;
    // The link went in the middle of a download, after the unit's reset: told
    // with the broken link.
    virtual void NoteDownloadCut() = 0;

    // The handshake's progress window: texts and bar set, shown by tmProcessShow.
    virtual void PrepareProgress(const char* sid, int max) = 0;
    // Closes it without touching its text.
    virtual void CloseProcessWindow() = 0;

    // The lock dialogs.
    virtual void SetPasswordCheckResult(std::uint8_t result) = 0;
    virtual void OnLockReply() = 0;
    virtual void AbandonLockDialogs() = 0;

    // The level and status replies (the meters), and the unit's reported address.
    virtual void OnMeterReply(const LCmd& reply) = 0;
    virtual void OnUnitAddressReported(std::uint32_t address) = 0;

    // The unit's USB device came or went; a read of it failed.
    virtual void OnHidDetected() = 0;
    virtual void OnHidGone() = 0;
    virtual void ShowHidReadError(const QString& error) = 0;
};

// The traffic monitor: called from the workers and the main thread alike.
class ITrafficLog {
public:
    virtual ~ITrafficLog() = default;
    virtual bool Showing() const = 0;
    virtual void PostLine(const QString& line) = 0;
};
