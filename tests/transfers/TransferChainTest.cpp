// The transfer chains against the simulated unit: what is sent, in which
// order, what the unit then holds, and how a chain ends when its unit goes.
#include "ChainHost.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Codes = std::vector<std::uint8_t>;

// Runs the transfer chain inside a host that joins it to a simulated unit and a model, and checks
// the commands sent, the unit's memory and the window state at the end. Store, recall and upload
// are finished when their call returns; a download or factory reset is only started and needs Pump
// to deliver the replies. A test steps in through beforeReply, where returning false keeps a reply
// from the chain, or through onModal, which runs while the progress window is up. The helpers here
// build names, slot images and file records as plain bytes.
std::vector<std::uint8_t> Name(const std::string& s) {
    return {s.begin(), s.end()};
}

SimBytes StoredImage(std::uint8_t fill) {
    SimBytes img = SimUnit::DefaultImage();
    // Every seventh byte depends on both its position and the fill, so mixed-up slots or shifted
    // blocks show in a comparison. Sums wrap at 256: position 258 with fill 7 gives 265 and is
    // kept as 9.
    for (std::size_t i = 20; i < 1500; i += 7)
        img[i] = static_cast<std::uint8_t>(fill + i);
    return img;
}

// A slot record as the upload builds it: slot number, then stream positions 0..1570.
LTransferChain::Record RecordOf(int slot, const SimBytes& stream) {
    LTransferChain::Record r{};
    r[0] = static_cast<std::uint8_t>(slot);
    // The stream is moved up by one to make room for the slot number, so stream byte 0 lands in
    // r[1]. The stream must hold at least RecordSize - 1 bytes.
    std::copy_n(stream.begin(), LTransferChain::RecordSize - 1, r.begin() + 1);
    return r;
}

} // namespace

TEST(TransferChain, StoreIntoFirstSlot) {
    ChainHost h;
    ASSERT_TRUE(h.chain.StorePreset(0, Name("Song 1x")));
    // The name goes first and the store command only after its acknowledgement.
    EXPECT_EQ(h.SentCodes(), (Codes{MCS_PRESETNAME, MCS_STORE}));
    // Slots count from 0 here but from 1 in the command, so slot 0 is sent as 1.
    EXPECT_EQ(h.sent[1].Payload(), (ByteSeq{1}));
    EXPECT_EQ(h.sent[0].Payload().size(), CM_MCS_PRESETNAME::Bytes);
    EXPECT_TRUE(h.unit.IsStored(0));
    EXPECT_EQ(h.unit.SlotName(0), "Song 1x");
    EXPECT_EQ(h.unit.CurrentPreset(), 1);
    EXPECT_TRUE(h.model.IsPresetSaved(0));
    EXPECT_EQ(h.presetLabel, 1);
    EXPECT_EQ(h.nameLabel, "Song 1x");
    EXPECT_EQ(h.progressSid, "SID_STORE_PRESET");
    EXPECT_FALSE(h.progressVisible);
    // One step for each of the two acknowledgements.
    EXPECT_EQ(h.progressPos, 2);
    EXPECT_TRUE(h.levelsOn);
    EXPECT_EQ(h.pollingStarts, 1);
    EXPECT_EQ(h.chain.State(), 0);
    EXPECT_FALSE(h.chain.AwaitingAck());
}

TEST(TransferChain, OfflineStoreAndRecallSendNothing) {
    ChainHost h;
    // The chain has to refuse before it touches the model, or the window would show a preset that
    // no unit holds.
    h.online = false;
    EXPECT_FALSE(h.chain.StorePreset(3, Name("abc    ")));
    h.chain.RecallPreset(2);
    EXPECT_TRUE(h.sent.empty());
    EXPECT_FALSE(h.model.IsPresetSaved(3));
    EXPECT_EQ(h.currentPreset, 0);
    EXPECT_EQ(h.presetLabel, -1);
}

TEST(TransferChain, StoreCutOffByALostLinkPutsTheModelBack) {
    ChainHost h;
    // A preset other than 0, so that putting the old number back can be told from simply clearing
    // it.
    h.currentPreset = 4;
    const std::string oldName(reinterpret_cast<const char*>(h.model.GetPresetName()), 7);
    // The link goes once the unit has taken the name, before the store command.
    h.beforeReply = [&](const LCmd& r) {
        if (r.Code() == RPL_ACK && h.chain.State() == LTransferChain::StoreName) {
            // Waiting replies are dropped with the link; one delivered later would reach a chain
            // that has already ended.
            h.outbox.clear();
            h.chain.LinkLost();
            return false;
        }
        return true;
    };
    // Set to disabled beforehand, so the check below proves that the lost link gave the window
    // back.
    h.mainEnabled = false;
    EXPECT_FALSE(h.chain.StorePreset(2, Name("Lost   ")));
    EXPECT_FALSE(h.unit.IsStored(2));
    EXPECT_FALSE(h.model.IsPresetSaved(2));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(h.model.GetPresetName()), 7), oldName);
    EXPECT_EQ(h.currentPreset, 4);
    // The label returns to the preset from before the store, and does not stay on the one
    // attempted.
    EXPECT_EQ(h.presetLabel, 4);
    EXPECT_FALSE(h.progressVisible);
    EXPECT_TRUE(h.mainEnabled);
    EXPECT_EQ(h.chain.State(), 0);
}

TEST(TransferChain, StrayAcknowledgementsMoveNothing) {
    ChainHost h;
    h.idleLimit = 15;
    h.chain.OnAckReply();
    // Even an acknowledgement nobody waited for brings the idle limit down from 15 to 5.
    EXPECT_EQ(h.idleLimit, 5);
    EXPECT_TRUE(h.sent.empty());

    // The unlock prompt's state survives a stray acknowledgement.
    h.chain.EnterState(LTransferChain::Locked);
    h.chain.OnAckReply();
    EXPECT_EQ(h.chain.State(), LTransferChain::Locked);
    EXPECT_TRUE(h.sent.empty());

    // A state set without its command being sent is not continued either.
    for (int s : {1, 2, 3, 4, 5, 9, 10}) {
        // EnterState sets the state but sends nothing, so no acknowledgement is due; the state
        // alone must not be enough to move the chain on.
        h.chain.EnterState(s);
        h.chain.OnAckReply();
        EXPECT_EQ(h.chain.State(), s);
        EXPECT_TRUE(h.sent.empty()) << s;
    }
}

TEST(TransferChain, SecondAcknowledgementEndsTheStoreAndAThirdDoesNothing) {
    ChainHost h;
    // The acknowledgements are given by hand while StorePreset waits in its progress window, so
    // the state can be checked after each one.
    h.onModal = [&] {
        h.chain.OnAckReply();
        EXPECT_EQ(h.SentCodes(), (Codes{MCS_PRESETNAME, MCS_STORE}));
        EXPECT_EQ(h.chain.State(), LTransferChain::StoreSent);
        // The first acknowledgement moves the bar one step and sends the store command; the limit
        // stays at 15 because another answer is due.
        EXPECT_EQ(h.progressPos, 1);
        EXPECT_EQ(h.idleLimit, 15);
        EXPECT_TRUE(h.progressVisible);
        h.chain.OnAckReply();
        EXPECT_FALSE(h.progressVisible);
        const std::size_t n = h.sent.size();
        const int polls = h.pollingStarts;
        // The chain is at rest by now, so a third acknowledgement may neither send a command nor
        // start the polling again.
        h.chain.OnAckReply();
        EXPECT_EQ(h.sent.size(), n);
        EXPECT_EQ(h.pollingStarts, polls);
        EXPECT_EQ(h.chain.State(), 0);
    };
    // True although the unit's own replies were not needed: the result depends on the chain having
    // seen both acknowledgements.
    EXPECT_TRUE(h.chain.StorePreset(5, Name("Twice  ")));
    EXPECT_EQ(h.sent[1].Payload(), (ByteSeq{6}));
}

TEST(TransferChain, RecallReadsTheParametersAgain) {
    // Preset 0 has no slot of its own; 1 and 16 are the first and last slots, which the unit keeps
    // as 0 and 15.
    for (int preset : {0, 1, 16}) {
        ChainHost h;
        if (preset > 0)
            h.unit.StoreSlot(preset - 1, StoredImage(7), "Recall ");
        h.chain.RecallPreset(preset);
        ASSERT_GE(h.sent.size(), 2u);
        EXPECT_EQ(h.sent[0].Code(), MCS_RECALL);
        EXPECT_EQ(h.sent[0].Payload(), (ByteSeq{std::uint8_t(preset)}));
        // A recall changes the unit's settings, so all 32 parameter blocks are read again,
        // starting with block 0.
        EXPECT_EQ(h.sent[1].Code(), MCS_ASK_PARAM_BLOCK);
        EXPECT_EQ(h.sent[1].Payload(), (ByteSeq{0}));
        EXPECT_EQ(h.paramBlocks, 32);
        EXPECT_EQ(h.currentPreset, preset);
        EXPECT_EQ(h.unit.CurrentPreset(), preset);
        EXPECT_EQ(h.progressSid, "SID_LOAD_PRESET");
        EXPECT_EQ(h.progressMax, 32);
        EXPECT_EQ(h.timeout, 5000);
        EXPECT_FALSE(h.progressVisible);
    }
}

TEST(TransferChain, UploadReadsEveryStoredSlot) {
    ChainHost h;
    h.unit.SetEeprom(0, SimBytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
    h.unit.StoreSlot(2, StoredImage(3), "Three  ");
    h.unit.StoreSlot(15, StoredImage(16), "Sixteen");
    std::uint8_t flags[16] = {};
    // The upload picks its slots by the model's flags, so these have to match what was stored in
    // the unit.
    flags[2] = flags[15] = 0xFF;
    h.model.SetPresetFlags(flags);

    h.chain.UploadUnit();
    // 25, then per slot 36 [s] and 40 [0..31].
    Codes expect{MCS_READ_EEPROM, MCS_SELECT_PRESET};
    expect.insert(expect.end(), 32, MCS_ASK_PRESET_BLOCK);
    expect.push_back(MCS_SELECT_PRESET);
    expect.insert(expect.end(), 32, MCS_ASK_PRESET_BLOCK);
    EXPECT_EQ(h.SentCodes(), expect);
    EXPECT_EQ(h.sent[1].Payload(), (ByteSeq{3}));
    // One header request, one slot selection and 32 blocks fill entries 0 to 33, so entry 34
    // selects the second slot.
    EXPECT_EQ(h.sent[34].Payload(), (ByteSeq{16}));
    for (int b = 0; b < 32; ++b)
        EXPECT_EQ(h.sent[2 + b].Payload(), (ByteSeq{std::uint8_t(b)}));
    // The progress counts stored slots, two here, and not all sixteen.
    EXPECT_EQ(h.progressSeen, (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}}));
    EXPECT_EQ(h.header,
              (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    // The streams are kept under the slot number counted from 1, so slot 2 of the unit is entry 3.
    EXPECT_EQ(h.slotStreams[3], h.unit.SlotStream(2));
    EXPECT_EQ(h.slotStreams[16], h.unit.SlotStream(15));
    EXPECT_EQ(h.unitFileWrites, 1);
    EXPECT_EQ(h.pollingStarts, 1);
    EXPECT_FALSE(h.progressVisible);
    EXPECT_FALSE(h.levelsOn); // the file write turns them on again
}

TEST(TransferChain, UploadRefusals) {
    ChainHost h;
    h.online = false;
    h.chain.UploadUnit();
    // The second host is online but its model marks no preset as saved, which is the other reason
    // to refuse.
    ChainHost none;
    none.chain.UploadUnit();
    EXPECT_EQ(h.messages, (std::vector<std::string>{"SID_INFO_CON_FIRST"}));
    EXPECT_EQ(none.messages, (std::vector<std::string>{"SID_INFO_NO_SAVE_EXIST"}));
    EXPECT_TRUE(h.sent.empty());
    EXPECT_TRUE(none.sent.empty());
    // The refusal comes before the level requests are switched off, so the meters go on.
    EXPECT_TRUE(none.levelsOn);
}

TEST(TransferChain, DownloadWritesTheStoredRecordsBack) {
    // A file's records as an upload of another unit made them: 3 and 5 stored.
    SimUnit source;
    source.StoreSlot(2, StoredImage(30), "Third  ");
    source.StoreSlot(4, StoredImage(50), "Fifth  ");
    std::vector<LTransferChain::Record> records(17);
    for (int k = 0; k < 17; ++k) {
        // The seventeenth record has no slot in the unit and gets a stream of zeros.
        records[k] = RecordOf(k + 1, k < 16 ? source.SlotStream(k) : SimBytes(1600, 0));
        // A slot that was not stored has its whole record overwritten, number included, and must
        // be skipped by the download.
        if (k < 16 && !source.IsStored(k))
            records[k].fill(0x64);
    }
    const std::vector<std::uint8_t> header(19, 0x5A);

    ChainHost h;
    // A slot the file does not hold: it has to be gone afterwards, which shows that the unit was
    // reset before the writing.
    h.unit.StoreSlot(0, StoredImage(1), "Old    ");
    h.chain.StartDownload(header, records);
    // The call has returned with the transfer still running, so the window is locked while the
    // progress window stays open without a loop of its own.
    EXPECT_FALSE(h.mainEnabled);
    EXPECT_TRUE(h.progressVisible);
    EXPECT_FALSE(h.progressModal);
    EXPECT_EQ(h.progressSid, "SID_DOWNLOAD_PRESET");
    h.Pump();

    // 35, the header, then 32 blocks per stored record, the restart.
    Codes expect{MCS_FACTORY_RESET, MCS_WRITE_EEPROM};
    // Two stored records of 32 blocks each make 64.
    expect.insert(expect.end(), 64, MCS_DOWNLOAD);
    expect.push_back(MCS_MCU_RESET);
    EXPECT_EQ(h.SentCodes(), expect);
    const SimBytes eeprom = h.unit.Eeprom();
    ASSERT_GE(eeprom.size(), 19u);
    EXPECT_EQ(SimBytes(eeprom.begin(), eeprom.begin() + 19), SimBytes(19, 0x5A));
    for (int b = 0; b < 32; ++b) {
        const ByteSeq& p = h.sent[2 + b].Payload();
        ASSERT_GE(p.size(), 2u);
        EXPECT_EQ(p[0], b);
        // The block carries the slot counted from 0, while the record's first byte counts from 1.
        EXPECT_EQ(p[1], 2); // slot 3
        // Two bytes of block and slot number come before the data, so a full block has 50 data
        // bytes and the last one 16: 31 * 50 + 16 = 1566.
        EXPECT_EQ(p.size(), b < 31 ? 52u : 18u) << b;
    }
    EXPECT_EQ(h.sent[34].Payload()[1], 4);
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ(h.unit.IsStored(s), s == 2 || s == 4) << s;
    // The unit took back its stream positions up to the last block's end.
    for (int s : {2, 4}) {
        const SimBytes want = source.SlotStream(s), got = h.unit.SlotStream(s);
        // Only the 1566 positions that the blocks cover are compared; the stream goes on beyond
        // them.
        EXPECT_TRUE(std::equal(want.begin(), want.begin() + 1566, got.begin())) << s;
        EXPECT_EQ(h.unit.SlotName(s), source.SlotName(s));
    }
    EXPECT_TRUE(h.mainEnabled);
    EXPECT_FALSE(h.progressVisible);
    // The restart ends the connection, so the chain closes it itself, exactly once.
    EXPECT_EQ(h.disconnects, 1);
}

TEST(TransferChain, FactoryResetAsksForTheFlagsAndReadsAgain) {
    ChainHost h;
    h.unit.StoreSlot(0, StoredImage(1), "Gone   ");
    // Only the first flag is set; the rest of the array is zero.
    std::uint8_t flags[16] = {0xFF};
    h.model.SetPresetFlags(flags);
    h.chain.StartFactoryReset();
    h.Pump();
    ASSERT_GE(h.sent.size(), 3u);
    EXPECT_EQ(h.sent[0].Code(), MCS_FACTORY_RESET);
    EXPECT_EQ(h.sent[1].Code(), MCS_ASK_PRESET_FLAGS);
    EXPECT_EQ(h.paramBlocks, 32);
    // The flags were asked for again after the reset, so the model no longer claims the wiped
    // slot.
    EXPECT_FALSE(h.model.IsPresetSaved(0));
    EXPECT_EQ(h.idleLimit, 15);
}

TEST(TransferChain, ShortRepliesEndTheChainWithAMessage) {
    struct Case {
        std::uint8_t code;
        SimBytes payload;
    };
    // The first case fails at the header, with 5 bytes of the 19; the second gets past it and
    // fails at the first block.
    for (const Case& c : {Case{RPL_EEPROM, SimBytes(5, 1)}, Case{RPL_PRESET_BLOCK, {}}}) {
        ChainHost h;
        h.unit.StoreSlot(0, StoredImage(1), "One    ");
        std::uint8_t flags[16] = {0xFF};
        h.model.SetPresetFlags(flags);
        h.beforeReply = [&](const LCmd& r) {
            // Other replies go through as usual, which carries the chain to the stage where the
            // short one belongs.
            if (r.Code() != c.code)
                return true;
            // Both handlers get the short payload, but only the one whose stage it is reacts; the
            // single message below proves it.
            h.chain.OnUnitHeaderReply(c.payload);
            h.chain.OnPresetBlockReply(c.payload);
            return false;
        };
        h.chain.UploadUnit();
        EXPECT_FALSE(h.progressVisible) << int(c.code);
        EXPECT_EQ(h.unitFileWrites, 0);
        EXPECT_EQ(h.chain.State(), 0);
        EXPECT_EQ(h.messages, (std::vector<std::string>{"SID_LINK_BROKEN"}));
        // The message says the link is broken: the window must not stay connected.
        EXPECT_EQ(h.disconnects, 1);
    }
    // A download block reply without its block number.
    ChainHost d;
    std::vector<LTransferChain::Record> records(17);
    // Slot number 1 with the mark of a stored preset; the other records are zero and are not sent.
    records[0][0] = 1;
    records[0][1] = 0xFF;
    d.beforeReply = [&](const LCmd& r) {
        if (r.Code() != RPL_DOWNLOAD)
            return true;
        d.chain.OnDownloadReply({});
        return false;
    };
    d.chain.StartDownload(SimBytes(19, 0), records);
    d.Pump();
    EXPECT_TRUE(d.mainEnabled);
    EXPECT_FALSE(d.progressVisible);
    // The first block went out, and its broken reply stopped the second.
    EXPECT_EQ(d.CountSent(MCS_DOWNLOAD), 1);
    // The unit was reset and holds half a download: the link goes with it, so
    // the window cannot show the settings from before as connected.
    EXPECT_EQ(d.disconnects, 1);
    // The file was whole: what failed is the unit.
    EXPECT_EQ(d.messages, (std::vector<std::string>{"SID_INFO_ERROR_UNIT_REPLY"}));
}

TEST(TransferChain, RepliesOutsideTheirChainAreIgnored) {
    ChainHost h;
    // These replies are well formed, so they are ignored because no chain is running and not
    // because of their length.
    const ByteSeq block(51, 0);
    h.chain.OnPresetBlockReply(block);
    h.chain.OnDownloadReply(ByteSeq{3});
    h.chain.OnUnitHeaderReply(ByteSeq(19, 0));
    EXPECT_TRUE(h.sent.empty());
    EXPECT_EQ(h.unitFileWrites, 0);
}

TEST(TransferChain, LinkLostMidDownloadGivesTheWindowBack) {
    ChainHost h;
    std::vector<LTransferChain::Record> records(17);
    records[0][0] = 1;
    records[0][1] = 0xFF;
    int blocks = 0;
    h.beforeReply = [&](const LCmd& r) {
        // The link goes at the tenth of 32 block replies, well inside the only record.
        if (r.Code() == RPL_DOWNLOAD && ++blocks == 10) {
            h.outbox.clear();
            // Past the unit's reset: the loss must be told as a download cut short.
            EXPECT_TRUE(h.chain.LinkLost());
            return false;
        }
        return true;
    };
    h.chain.StartDownload(SimBytes(19, 0), records);
    h.Pump();
    EXPECT_TRUE(h.mainEnabled);
    EXPECT_FALSE(h.progressVisible);
    // No restart command may follow a download that was cut short.
    EXPECT_EQ(h.CountSent(MCS_MCU_RESET), 0);
    // A late block reply after the loss sends nothing.
    const std::size_t n = h.sent.size();
    // This is the reply the chain would have had next; with the chain ended, it must not bring out
    // another block.
    h.chain.OnDownloadReply(ByteSeq{10});
    h.chain.OnAckReply();
    EXPECT_EQ(h.sent.size(), n);
}
