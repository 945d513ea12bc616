/*
 * Runs the multi-step exchanges with the unit: recalling and storing a preset, factory reset,
 * reading the stored presets and writing a whole unit file. A starting method sets FState and
 * sends the first command; the reply handlers then check FState and FAwaited, send the next
 * command and so carry the chain on. A modal progress window may hold the starting method while
 * those replies come in. Chains share one state, so one step is pending at a time. A chain ends by
 * reaching its last step, through GiveUp on an unusable reply, or through LinkLost.
 */
#include "link/LTransferChain.h"

#include "protocol/Commands.h"
#include "protocol/LUnitControl.h"

#include <algorithm>

namespace {
constexpr int LongTimeout = 10000;
constexpr int ShortTimeout = 5000;
constexpr int LongIdleLimit = 15;
constexpr int IdleLimit = 5;
// Blocks are numbered from 0, so a preset is 32 blocks, 0 to 31.
constexpr int LastBlock = 31;
constexpr int UserSlots = 16;
} // namespace

std::uint8_t LTransferChain::Address() const {
    return static_cast<std::uint8_t>(FHost.GetDeviceAddress());
}

// UploadHeader, UploadBlocks and DownloadBlocks are left out because data replies move them,
// through their own handlers. A new step that an acknowledgement should move must be added here as
// well as in OnAckReply.
bool LTransferChain::WaitsForAck(int state) {
    switch (state) {
    case Recall:
    case StoreName:
    case FactoryReset:
    case UploadSelect:
    case DownloadHeader:
    case StoreSent:
    case DownloadStart:
        return true;
    default:
        return false;
    }
}

// The state alone is not enough: OnAckReply clears FAwaited when it takes an acknowledgement, so a
// second one does not move the same step twice.
bool LTransferChain::AwaitingAck() const {
    return WaitsForAck(FState) && FAwaited.Code == RPL_ACK;
}

void LTransferChain::Send(const LCmd& cmd) {
    // The expectation is recorded before the command goes out, so its reply cannot be measured
    // against the previous command.
    FAwaited = ExpectedReplyTo(cmd.Code(), cmd.Payload());
    FHost.SendCommand(cmd, true, true);
}

void LTransferChain::SendCmd(std::uint8_t code) {
    Send(CM_MCS_CMD(Address(), code));
}

void LTransferChain::SendCmd(std::uint8_t code, std::uint8_t data) {
    Send(CM_MCS_CMD(Address(), code, data));
}

bool LTransferChain::StorePreset(int slot, std::span<const std::uint8_t> name) {
    LUnitControl* model = FHost.Model();
    if (!FHost.IsOnline() || !model || slot < 0 || slot >= UserSlots)
        return false;
    // What the store changes ahead of the unit's answer, to put back if it never comes.
    StorePutBack back;
    // These values must be read before the lines below overwrite the flag, the name and the
    // current preset.
    back.slot = slot;
    back.wasSaved = model->IsPresetSaved(slot);
    std::copy_n(model->GetPresetName(), back.name.size(), back.name.begin());
    back.preset = FHost.CurrentPreset();

    FState = StoreName;
    FHost.StopLevels();
    // Slots count from 0 and presets from 1, since preset 0 is F01: slot 3 becomes preset 4. The
    // StoreName step later sends this current preset as the store's target, so it has to be set
    // before the chain starts.
    FHost.SetCurrentPreset(slot + 1);
    model->MarkPresetSaved(slot);
    model->SetPresetName(name.first(std::min<std::size_t>(name.size(), LUnitControl::PresetNameLength)));
    FHost.ShowPresetLabels(slot + 1, {model->GetPresetName(), LUnitControl::PresetNameLength});
    FHost.SetLinkTimeout(LongTimeout);
    FStoreDone = false;
    FPutBack = back;
    Send(CM_MCS_PRESETNAME(Address(), model->Image()));

    // A store cut short is put back where its chain ends (the link going), so
    // nothing here may touch the model: a newer connection may have filled it
    // while the window was up.
    FHost.ShowProgress("SID_STORE_PRESET", 2, true);
    // Still false unless the StoreSent acknowledgement arrived while the window was up.
    return FStoreDone;
}

void LTransferChain::PutBackStore() {
    // Empty when no store is pending, either because none began or because the unit acknowledged
    // it.
    if (!FPutBack)
        return;
    static_assert(std::tuple_size_v<decltype(StorePutBack::name)> == LUnitControl::PresetNameLength);
    const StorePutBack back = *FPutBack;
    FPutBack.reset();
    // The model takes its flags as a whole set, so the present ones are read back and just the
    // stored slot's flag is replaced. Without a model the current preset and the labels are still
    // put back.
    if (LUnitControl* model = FHost.Model()) {
        std::array<std::uint8_t, LUnitControl::PresetSlotCount> flags{};
        for (int i = 0; i < LUnitControl::PresetSlotCount; ++i)
            flags[i] = model->IsPresetSaved(i) ? 0xFF : 0;
        flags[back.slot] = back.wasSaved ? 0xFF : 0;
        model->SetPresetFlags(flags);
        model->SetPresetName(back.name);
    }
    FHost.SetCurrentPreset(back.preset);
    FHost.ShowPresetLabels(back.preset, back.name);
}

void LTransferChain::RecallPreset(int preset) {
    // Both ends are valid here: 0 recalls F01 and 16 the last user preset.
    if (!FHost.IsOnline() || preset < 0 || preset > UserSlots)
        return;
    FState = Recall;
    FHost.StopLevels();
    FHost.SetLinkTimeout(LongTimeout);
    FHost.SetCurrentPreset(preset);
    SendCmd(MCS_RECALL, static_cast<std::uint8_t>(preset));
    // The parameter read that the acknowledgement starts closes the window.
    FHost.ShowProgress("SID_LOAD_PRESET", ImageBlocks, true);
}

void LTransferChain::UploadUnit() {
    if (!FHost.IsOnline()) {
        FHost.ShowMessage("SID_INFO_CON_FIRST");
        return;
    }
    LUnitControl* model = FHost.Model();
    FUploadSlot = NoSlot;
    int saved = 0;
    // Counts the saved presets for the progress range and keeps the first as a number from 1. With
    // flags 2 and 5 set, FUploadSlot becomes 3 and saved becomes 2. Without a model nothing counts
    // as saved, and the message below is shown.
    for (int i = 0; model && i < UserSlots; ++i) {
        if (!model->IsPresetSaved(i))
            continue;
        if (saved++ == 0)
            FUploadSlot = i + 1;
    }
    if (saved == 0) {
        FHost.ShowMessage("SID_INFO_NO_SAVE_EXIST");
        return;
    }
    FHost.StopLevels();
    FState = UploadHeader;
    Send(CM_MCS_READ_EEPROM(Address(), 0, HeaderSize));
    FHost.ShowProgress("SID_UPLOAD_PRESET", saved, true);
}

void LTransferChain::OnUnitHeaderReply(std::span<const std::uint8_t> payload) {
    if (FState != UploadHeader)
        return;
    // The size is checked first because first(HeaderSize) requires that many bytes.
    if (payload.size() < static_cast<std::size_t>(HeaderSize)) {
        GiveUp();
        return;
    }
    FHost.OnUnitHeader(payload.first(HeaderSize));
    ReadStoredPreset(FUploadSlot);
}

// Selecting comes before reading: the acknowledgement moves the chain to UploadBlocks and asks for
// block 0. The slot must equal FUploadSlot, under which the blocks are filed.
void LTransferChain::ReadStoredPreset(int slot) {
    FState = UploadSelect;
    SendCmd(MCS_SELECT_PRESET, static_cast<std::uint8_t>(slot));
}

void LTransferChain::OnPresetBlockReply(std::span<const std::uint8_t> payload) {
    // Blocks count only once the slot is selected and its first block asked for.
    if (FState != UploadBlocks)
        return;
    if (payload.empty()) {
        GiveUp();
        return;
    }
    // A late answer to a block asked for again.
    if (!FAwaited.Matches(RPL_PRESET_BLOCK, payload))
        return;
    // A block short of its data would be filed as the slot's own bytes.
    if (!LBlockStaging::IsWhole(payload, LBlockStaging::RecordLastBlockData)) {
        GiveUp();
        return;
    }
    const int b = payload[0];
    FHost.OnPresetSlotBlock(FUploadSlot, payload);
    // Blocks 0 to 30 each ask for the one after; block 31 completes the slot.
    if (b < LastBlock) {
        SendCmd(MCS_ASK_PRESET_BLOCK, static_cast<std::uint8_t>(b + 1));
        return;
    }
    LUnitControl* model = FHost.Model();
    // Looks for the next saved preset; next counts from 1 and the flags from 0. After slot 3, with
    // flag 5 set, it stops at next = 6 and selects that slot.
    for (int next = FUploadSlot + 1; model && next <= UserSlots; ++next) {
        if (model->IsPresetSaved(next - 1)) {
            FUploadSlot = next;
            FHost.SetProgressPosition(FHost.ProgressPosition() + 1);
            ReadStoredPreset(next);
            return;
        }
    }
    FState = None;
    FHost.StartPolling();
    FHost.CloseProgress();
    FHost.ScheduleUnitFileWrite();
}

void LTransferChain::StartFactoryReset() {
    FState = FactoryReset;
    FHost.StopLevels();
    FHost.SetLinkIdleLimit(LongIdleLimit);
    SendCmd(MCS_FACTORY_RESET);
}

void LTransferChain::StartDownload(std::span<const std::uint8_t> header, std::span<const Record> records) {
    if (!FHost.IsOnline())
        return;
    // A short header is padded with zeros and a long one cut to 19 bytes. Missing records stay
    // zero, so their second byte is not 0xFF and DownloadNextPreset passes over them.
    FHeader.assign(HeaderSize, 0);
    std::copy_n(header.begin(), std::min<std::size_t>(header.size(), HeaderSize), FHeader.begin());
    FImages.assign(RecordCount, Record{});
    std::copy_n(records.begin(), std::min<std::size_t>(records.size(), RecordCount), FImages.begin());
    FDownloadSlot = 1;
    FHost.StopLevels();
    FHost.SetLinkTimeout(LongTimeout);
    FHost.SetLinkIdleLimit(LongIdleLimit);
    // The command is the same as in StartFactoryReset, but this state makes its acknowledgement
    // write the header instead of asking for the preset flags.
    FState = DownloadStart;
    SendCmd(MCS_FACTORY_RESET);
    // The progress window is not modal here and the call returns at once, so the main window is
    // disabled by hand until FinishDownload or EndChains enables it again.
    FHost.SetMainEnabled(false);
    FHost.ShowProgress("SID_DOWNLOAD_PRESET", UserSlots, false);
}

// Sends block 0 of the next record whose second byte is 0xFF, starting with FDownloadSlot itself.
// With records 1 and 4 marked, the call after record 1 starts at 2, passes over 2 and 3 and sends
// from 4. When none is left the download is finished.
void LTransferChain::DownloadNextPreset() {
    while (FDownloadSlot <= RecordCount) {
        const Record& r = FImages[FDownloadSlot - 1];
        if (r[1] == 0xFF) {
            // Byte 0 of a record is not part of the data, so block 0 is bytes 1 to 50.
            std::copy_n(r.begin() + 1, FDownloadBlock.size(), FDownloadBlock.begin());
            FHost.SetLinkIdleLimit(LongIdleLimit);
            Send(CM_MCS_DOWNLOAD(Address(), static_cast<std::uint8_t>(r[0] - 1), 0,
                                 int(FDownloadBlock.size()), FDownloadBlock));
            return;
        }
        ++FDownloadSlot;
        FHost.SetProgressPosition(FDownloadSlot);
    }
    FinishDownload();
}

void LTransferChain::SendDownloadBlock(int preset, int block, int offset, int count) {
    // The count may not exceed the 50 bytes of FDownloadBlock, and offset plus count must stay
    // within the record.
    const Record& r = FImages[FDownloadSlot - 1];
    std::copy_n(r.begin() + offset, count, FDownloadBlock.begin());
    Send(CM_MCS_DOWNLOAD(Address(), static_cast<std::uint8_t>(preset), static_cast<std::uint8_t>(block),
                         count, std::span<const std::uint8_t>(FDownloadBlock).first(count)));
}

void LTransferChain::OnDownloadReply(std::span<const std::uint8_t> payload) {
    // The slot range is checked because SendDownloadBlock uses FDownloadSlot - 1 as an index into
    // FImages.
    if (FState != DownloadBlocks || FDownloadSlot < 1 || FDownloadSlot > RecordCount)
        return;
    if (payload.empty()) {
        GiveUp();
        return;
    }
    if (!FAwaited.Matches(RPL_DOWNLOAD, payload))
        return;
    const int b = payload[0];
    // The reply names the block just written. After block 4, block 5 goes out from offset 1 + 50 *
    // 5 = 251; block 30 ends at byte 1550, so the last, shorter block starts at 1551.
    if (b < LastBlock - 1) {
        SendDownloadBlock(FDownloadSlot - 1, b + 1, 1 + 50 * (b + 1), 50);
    } else if (b == LastBlock - 1) {
        SendDownloadBlock(FDownloadSlot - 1, LastBlock, 1551, int(LastBlockDataSize));
    } else {
        ++FDownloadSlot;
        FHost.SetProgressPosition(FDownloadSlot);
        if (FDownloadSlot <= RecordCount)
            DownloadNextPreset();
        else
            FinishDownload();
    }
}

void LTransferChain::FinishDownload() {
    // With no chain running, an acknowledgement of the restart command below moves nothing.
    FState = None;
    FHost.CloseProgress();
    FHost.SetMainEnabled(true);
    // The unit restarts on the new presets; the link goes with it.
    Send(CM_MCS_MCU_RESET(Address()));
    FHost.ScheduleDisconnect();
}

void LTransferChain::OnAckReply() {
    // This applies to every acknowledgement, even one no chain waits for. Steps that need the
    // longer limit must therefore set it again below.
    FHost.SetLinkIdleLimit(IdleLimit);
    if (!AwaitingAck())
        return;
    // Taken: the step's next command says what comes next.
    FAwaited = {ExpectedReply::NoReply};
    switch (FState) {
    case Recall:
        FState = None;
        FHost.SetLinkTimeout(ShortTimeout);
        SendCmd(MCS_ASK_PARAM_BLOCK, 0);
        break;
    case StoreName:
        FState = StoreSent;
        FHost.SetLinkTimeout(LongTimeout);
        FHost.SetLinkIdleLimit(LongIdleLimit);
        // The current preset is still the slot + 1 that StorePreset set.
        SendCmd(MCS_STORE, static_cast<std::uint8_t>(FHost.CurrentPreset()));
        FHost.SetProgressPosition(1);
        break;
    case FactoryReset:
        FState = None;
        FHost.SetLinkTimeout(ShortTimeout);
        FHost.SetLinkIdleLimit(LongIdleLimit);
        SendCmd(MCS_ASK_PRESET_FLAGS);
        break;
    case UploadSelect:
        FState = UploadBlocks;
        FHost.SetLinkTimeout(ShortTimeout);
        SendCmd(MCS_ASK_PRESET_BLOCK, 0);
        break;
    case DownloadHeader:
        FState = DownloadBlocks;
        DownloadNextPreset();
        break;
    case StoreSent:
        FState = None;
        // The result is set and the put-back dropped before CloseProgress, which lets the modal
        // call in StorePreset return and read FStoreDone. A put-back left here would undo the
        // finished store when the link later goes.
        FStoreDone = true;
        FPutBack.reset();
        FHost.StartPolling();
        FHost.SetProgressPosition(FHost.ProgressMax());
        FHost.CloseProgress();
        FHost.StartLevels();
        break;
    case DownloadStart:
        FState = DownloadHeader;
        Send(CM_MCS_WRITE_EEPROM(Address(), 0, HeaderSize, FHeader));
        break;
    default:
        break;
    }
}

void LTransferChain::EndChains() {
    // The store is put back before the window closes, so StorePreset returns with the old model
    // and labels already in place.
    PutBackStore();
    FState = None;
    FAwaited = {ExpectedReply::NoReply};
    FHost.CloseProgress();
    FHost.SetMainEnabled(true);
}

void LTransferChain::GiveUp() {
    // A unit whose answers cannot be used is dropped: the window must not
    // say "connected" beside a message that the link is broken, nor show the
    // state from before a download that has already reset the unit (from
    // its first step on).
    const bool unitChanged = FState == DownloadStart || FState == DownloadHeader || FState == DownloadBlocks;
    // This clears FState, so unitChanged had to be worked out first.
    EndChains();
    // Scheduled ahead of the message, which is modal and would otherwise delay the disconnect
    // until the user closes it.
    FHost.ScheduleDisconnect();
    // The file was read whole before the download began: what failed is the unit.
    FHost.ShowMessage(unitChanged ? "SID_INFO_ERROR_UNIT_REPLY" : "SID_LINK_BROKEN");
}

bool LTransferChain::LinkLost() {
    // Once the unit has acknowledged its reset, it holds neither its old
    // presets nor all of the file's.
    const bool cutAfterReset = FState == DownloadHeader || FState == DownloadBlocks;
    // DownloadStart does not count as cut after the reset, because its acknowledgement has not
    // come yet; GiveUp does count it.
    EndChains();
    return cutAfterReset;
}
