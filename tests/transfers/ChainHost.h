#pragma once
// A main window stand-in for the transfer chains: commands go to a simulated
// unit, its replies come back to the chain one frame at a time, as the link
// would hand them over. A modal progress window runs the exchange to its end.
#include "link/LTransferChain.h"
#include "protocol/Commands.h"
#include "protocol/LUnitControl.h"
#include "support/SimUnit.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

// The chain with a way into a state its command never reached.
struct TestChain : LTransferChain {
    using LTransferChain::EnterState;
    using LTransferChain::LTransferChain;
};

struct ChainHost : ITransferHost {
    SimUnit unit;
    LUnitControl model;
    TestChain chain{*this};

    bool online = true;
    bool mainEnabled = true;
    int currentPreset = 0;
    int timeout = 0, idleLimit = 5;
    bool levelsOn = true;
    int pollingStarts = 0;
    bool progressVisible = false;
    bool progressModal = false;
    std::string progressSid;
    int progressPos = 0, progressMax = 0;
    std::vector<std::pair<int, int>> progressSeen; // (position, max) at each slot select
    std::vector<std::string> messages;
    int presetLabel = -1;
    std::string nameLabel;
    std::vector<std::uint8_t> header;
    std::vector<SimBytes> slotStreams = std::vector<SimBytes>(18, SimBytes(1600, 0));
    int unitFileWrites = 0;
    int disconnects = 0;
    int paramBlocks = 0;

    std::deque<ByteSeq> outbox;
    std::vector<LCmd> sent;
    // In place of running the exchange while the modal window is up.
    std::function<void()> onModal;
    // Runs before each reply is handed to the chain; false drops it.
    std::function<bool(const LCmd& reply)> beforeReply;

    void SendCommand(const LCmd& cmd, bool, bool) override {
        sent.push_back(cmd);
        outbox.push_back(cmd.Pack());
    }
    int GetDeviceAddress() const override { return 1; }
    bool IsOnline() const override { return online; }
    LUnitControl* Model() override { return &model; }
    void SetLinkTimeout(int ms) override { timeout = ms; }
    void SetLinkIdleLimit(int ticks) override { idleLimit = ticks; }
    int CurrentPreset() const override { return currentPreset; }
    void SetCurrentPreset(int p) override { currentPreset = p; }
    void ShowPresetLabels(int preset, std::span<const std::uint8_t> name) override {
        presetLabel = preset;
        nameLabel.assign(name.begin(), name.end());
    }
    void StopLevels() override { levelsOn = false; }
    void StartLevels() override { levelsOn = true; }
    void StartPolling() override { ++pollingStarts; }
    void ShowProgress(const char* sid, int max, bool modal) override {
        progressSid = sid;
        progressPos = 0;
        progressMax = max;
        progressVisible = true;
        progressModal = modal;
        if (modal && onModal)
            onModal();
        else if (modal)
            Pump();
    }
    void SetProgressPosition(int p) override { progressPos = std::min(p, progressMax); }
    int ProgressPosition() const override { return progressPos; }
    int ProgressMax() const override { return progressMax; }
    void CloseProgress() override { progressVisible = false; }
    void SetMainEnabled(bool e) override { mainEnabled = e; }
    void ShowMessage(const char* sid) override { messages.push_back(sid); }
    void OnUnitHeader(std::span<const std::uint8_t> h) override { header.assign(h.begin(), h.end()); }
    void OnPresetSlotBlock(int slot, std::span<const std::uint8_t> p) override {
        const std::size_t b = p[0];
        for (std::size_t i = 1; i < p.size() && b < 32; ++i)
            slotStreams[slot][50 * b + i - 1] = p[i];
        if (b == 0)
            progressSeen.emplace_back(progressPos, progressMax);
    }
    void ScheduleUnitFileWrite() override { ++unitFileWrites; }
    void ScheduleDisconnect() override { ++disconnects; }

    // One reply as the reply dispatch hands it on; the parameter read and the
    // preset flags are answered as the handshake does.
    void Dispatch(const LCmd& r) {
        const auto& p = r.Payload();
        switch (r.Code()) {
        case RPL_ACK:
            chain.OnAckReply();
            break;
        case RPL_EEPROM:
            chain.OnUnitHeaderReply(p);
            break;
        case RPL_PRESET_BLOCK:
            chain.OnPresetBlockReply(p);
            break;
        case RPL_DOWNLOAD:
            chain.OnDownloadReply(p);
            break;
        case RPL_PRESET_FLAGS:
            model.SetPresetFlags(p);
            SendCommand(CM_MCS_CMD(1, MCS_ASK_PARAM_BLOCK, 0), true, true);
            break;
        case RPL_PARAM_BLOCK:
            ++paramBlocks;
            if (r.ByteAt(0) < 31) {
                SendCommand(CM_MCS_CMD(1, MCS_ASK_PARAM_BLOCK, std::uint8_t(r.ByteAt(0) + 1)), true, true);
            } else {
                levelsOn = true;
                CloseProgress();
            }
            break;
        default:
            break;
        }
    }

    // Sends the queued frames one at a time and hands each reply back.
    void Pump() {
        while (!outbox.empty()) {
            const ByteSeq frame = outbox.front();
            outbox.pop_front();
            for (const SimBytes& reply : unit.Answer(frame)) {
                const LCmd r(reply, LCmd::ModeFrame);
                if (beforeReply && !beforeReply(r))
                    continue;
                Dispatch(r);
            }
        }
    }

    std::vector<std::uint8_t> SentCodes() const {
        std::vector<std::uint8_t> c;
        for (const LCmd& s : sent)
            c.push_back(s.Code());
        return c;
    }
    int CountSent(std::uint8_t code) const {
        int n = 0;
        for (const LCmd& s : sent)
            n += s.Code() == code;
        return n;
    }
};
