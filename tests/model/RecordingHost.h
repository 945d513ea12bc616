#pragma once

#include "protocol/LUnitControl.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

// Stands in for the main window: keeps every command the model hands over
// and every name it puts into the preset lists.
struct SentCommand {
    std::uint8_t address = 0;
    std::uint8_t code = 0;
    std::vector<std::uint8_t> payload;
    bool force = false;
    bool framed = false;
};

class RecordingHost : public ILUnitHost {
public:
    void SendCommand(const LCmd& cmd, bool force, bool framed) override {
        sent.push_back(
            {cmd.Address(), cmd.Code(), {cmd.Payload().begin(), cmd.Payload().end()}, force, framed});
    }
    bool IsSendSuppressed() const override { return suppressed; }
    int GetDeviceAddress() const override { return address; }
    void SetRecallPresetName(int row, const QString& name) override { recallNames.emplace_back(row, name); }
    void SetStorePresetName(int row, const QString& name) override { storeNames.emplace_back(row, name); }

    std::vector<SentCommand> sent;
    std::vector<std::pair<int, QString>> recallNames;
    std::vector<std::pair<int, QString>> storeNames;
    bool suppressed = false;
    int address = 0x21;
};
