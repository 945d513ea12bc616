#pragma once
// The preset and unit transfers: each is a chain whose next command is sent
// from the handler of the previous reply. The chain's one state says which
// chain an acknowledgement continues; the acknowledgements are
// matched, oldest first, against the commands that the unit answers with one,
// so that an acknowledgement nobody waits for moves nothing.
#include "protocol/LCmd.h"
#include "protocol/ReplyMatch.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class LUnitControl;

// What the chains need of the main window: the model, the labels, the
// levels, the progress and message windows, the timers that act after a
// reply handler has returned.
class ITransferWindow {
public:
    virtual ~ITransferWindow() = default;
    virtual LUnitControl* Model() = 0;
    virtual int CurrentPreset() const = 0;
    virtual void SetCurrentPreset(int preset) = 0;
    // The preset number and name labels of the main window.
    // preset 0 is F01, 1..16 U01..U16; the name is 7 bytes.
    virtual void ShowPresetLabels(int preset, std::span<const std::uint8_t> name) = 0;
    // Level requests off and the meters cleared; on again; tmPolling once.
    virtual void StopLevels() = 0;
    virtual void StartLevels() = 0;
    virtual void StartPolling() = 0;
    // The progress window. A modal showing returns when the window closes.
    virtual void ShowProgress(const char* sid, int max, bool modal) = 0;
    virtual void SetProgressPosition(int position) = 0;
    virtual int ProgressPosition() const = 0;
    virtual int ProgressMax() const = 0;
    // Closes (or hides) it, empties its status text.
    virtual void CloseProgress() = 0;
    virtual void SetMainEnabled(bool enabled) = 0;
    // The information window, modal.
    virtual void ShowMessage(const char* sid) = 0;
    // The model's block staging of a stored-preset read.
    virtual void OnUnitHeader(std::span<const std::uint8_t> header) = 0;
    virtual void OnPresetSlotBlock(int slot, std::span<const std::uint8_t> payload) = 0;
    // tmUpload: the unit file is written once the reply handler has returned.
    virtual void ScheduleUnitFileWrite() = 0;
    // tmDisconnect.
    virtual void ScheduleDisconnect() = 0;
};

// What the chains need: the window's part and the link's.
class ITransferHost : public ITransferWindow {
public:
    virtual void SendCommand(const LCmd& cmd, bool force, bool framed) = 0;
    virtual int GetDeviceAddress() const = 0;
    virtual bool IsOnline() const = 0;
    virtual void SetLinkTimeout(int ms) = 0;
    virtual void SetLinkIdleLimit(int ticks) = 0;
};

class LTransferChain {
public:
    // The one state of every chain, with the step it waits for. The steps up to DownloadStart wait for an acknowledgement.
    enum State : int {
        None = 0,
        Recall = 1,
        StoreName = 2,
        FactoryReset = 3,
        UploadSelect = 4,
        DownloadHeader = 5,
        Locked = 8,
        StoreSent = 9,
        DownloadStart = 10,
        UploadHeader = 11,   // the unit file header's read
        UploadBlocks = 12,   // the blocks of the selected slot
        DownloadBlocks = 13, // the blocks of the slot being written
    };
    static constexpr int RecordSize = 1572;
    static constexpr int RecordCount = 17;
    static constexpr int HeaderSize = 19;
    static constexpr int NoSlot = 255;
    using Record = std::array<std::uint8_t, RecordSize>;

    explicit LTransferChain(ITransferHost& host) : FHost(host) {}

    // Which chain runs and the step it waits for; None when none runs.
    int State() const { return FState; }
    // The unit's operation lock is set: its unlock prompt is due, and no
    // acknowledgement moves a chain until a chain starts again.
    void MarkLocked() { FState = Locked; }
    bool IsLocked() const { return FState == Locked; }

    // Store the current settings as user preset slot + 1 under a 7-byte
    // name. True once the unit has acknowledged the store; false offline,
    // or when the chain ended before that: the link going (or a reply the
    // chain cannot use) puts the model and labels back as they were, at
    // once, before any new connection can start.
    bool StorePreset(int slot, std::span<const std::uint8_t> name);
    void RecallPreset(int preset);
    void UploadUnit();
    void ReadStoredPreset(int slot);
    void DownloadNextPreset();
    // The factory reset's command; its acknowledgement asks for the preset flags.
    void StartFactoryReset();
    // The unit file read, then the download chain (the main window is disabled
    // and the progress window shown without waiting).
    void StartDownload(std::span<const std::uint8_t> header, std::span<const Record> records);

    // Replies.
    void OnAckReply();
    void OnUnitHeaderReply(std::span<const std::uint8_t> payload);
    void OnPresetBlockReply(std::span<const std::uint8_t> payload);
    void OnDownloadReply(std::span<const std::uint8_t> payload);

    // The link went: every chain ends here and the windows are given back.
    // True when it cut a download short after the unit's reset.
    bool LinkLost();

    int UploadSlot() const { return FUploadSlot; }
    int DownloadSlot() const { return FDownloadSlot; }
    const std::array<std::uint8_t, 50>& DownloadBlock() const { return FDownloadBlock; }
    const std::vector<Record>& UnitFileImages() const { return FImages; }
    const std::vector<std::uint8_t>& UnitFileHeader() const { return FHeader; }
    // The chain's last command waits for its acknowledgement.
    bool AwaitingAck() const;

protected:
    // A state entered without its command: for tests of what a stray reply moves.
    void EnterState(int state) { FState = state; }

private:
    static bool WaitsForAck(int state);
    void Send(const LCmd& cmd);
    void SendCmd(std::uint8_t code);
    void SendCmd(std::uint8_t code, std::uint8_t data);
    std::uint8_t Address() const;
    void FinishDownload();
    // A reply too short to act on: the chain ends with a message. A download
    // has reset the unit by then, so the link is dropped as well: the window
    // must not show what the unit held before as connected.
    void GiveUp();
    void EndChains();
    void SendDownloadBlock(int preset, int block, int offset, int count);
    void PutBackStore();

    // What a store not yet acknowledged has changed.
    struct StorePutBack {
        int slot = 0;
        bool wasSaved = false;
        std::array<std::uint8_t, 7> name{};
        int preset = 0;
    };
    std::optional<StorePutBack> FPutBack;

    ITransferHost& FHost;
    int FState = None;
    // The store's result, read once its modal window returns.
    bool FStoreDone = false;
    // The reply the chain's last command waits for; a block reply counts only
    // when it names the block asked for. With the state it is the step: an
    // acknowledgement moves the chain only in a step that waits for one and
    // after its command went out.
    ExpectedReply FAwaited{ExpectedReply::NoReply};
    int FUploadSlot = 0;
    int FDownloadSlot = 0;
    std::array<std::uint8_t, 50> FDownloadBlock{};
    std::vector<Record> FImages;
    std::vector<std::uint8_t> FHeader;
};
