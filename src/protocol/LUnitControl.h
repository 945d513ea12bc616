#pragma once

#include "protocol/BlockStaging.h"
#include "protocol/LCmd.h"
#include "protocol/ParamImage.h"
#include "protocol/UnitFile.h"

#include <QString>

#include <cstdint>
#include <span>

// What the model needs of the main window: the send routine, the
// send-suppression flag, the unit's address and the two preset lists.
class ILUnitHost {
public:
    virtual ~ILUnitHost() = default;
    virtual void SendCommand(const LCmd& cmd, bool force, bool framed) = 0;
    virtual bool IsSendSuppressed() const = 0;
    virtual int GetDeviceAddress() const = 0;
    // Recall list: row 0 is F01, rows 1..16 are U01..U16.
    virtual void SetRecallPresetName(int row, const QString& name) = 0;
    // Store list: rows 0..15 are U01..U16.
    virtual void SetStorePresetName(int row, const QString& name) = 0;
};

// The five exciter or enhancer words of an input block.
struct XoverRecord {
    std::uint16_t lowGain = 0;
    std::uint16_t lowFreq = 0;
    std::uint16_t highGain = 0;
    std::uint16_t highFreq = 0;
    std::uint16_t mode = 0; // exciter switch, or enhancer mode 0 off, 1 on, 2 auto
    bool operator==(const XoverRecord&) const = default;
};

// The editor's model of the unit: the parameter image, the band bypass
// flags and the preset-slot bookkeeping. Every setter stores first and then,
// unless the host suppresses sending, hands the unit its command.
class LUnitControl {
public:
    static constexpr int PresetSlotCount = 16;
    static constexpr int PresetNameLength = 7;
    static constexpr int InputBandSlots = 34;
    static constexpr int OutputBandSlots = 12;
    static constexpr int EffectBandSlots = 8;

    explicit LUnitControl(ILUnitHost* host = nullptr);

    void SetHost(ILUnitHost* host) { host_ = host; }
    ILUnitHost* Host() const { return host_; }

    // The whole image, for the file codecs and the block transfers.
    UnitImage& Image() { return image_; }
    const UnitImage& Image() const { return image_; }

    // Held while the window shows the image: every setter below stores and
    // sends nothing, so a control that shows a value as its nearest one never
    // writes that back. Holds nest.
    class ImageHold {
    public:
        explicit ImageHold(LUnitControl& m) : m_(m) { ++m_.holds_; }
        ~ImageHold() { --m_.holds_; }
        ImageHold(const ImageHold&) = delete;
        ImageHold& operator=(const ImageHold&) = delete;

    private:
        LUnitControl& m_;
    };
    bool ImageHeld() const { return holds_ > 0; }

    // Channel setters (channels: 0 Mic A, 1 Mic B, 2 Music, 3..6 Out1..Out4,
    // 7 echo EQ, 8 reverb EQ).
    void SetGain(int channel, int value);
    void SetLimit(int channel, std::uint8_t value);
    void SetComp(int channel, const CompRecord& comp);
    void SetComp(int channel, std::uint16_t ratio, std::uint16_t attack, std::uint16_t release,
                 std::uint16_t threshold);
    void SetPolarity(std::uint8_t channel, std::uint8_t value);
    void SetPeq(int channel, int band, const PeqBand& record, std::uint8_t bypass);
    void SetPeqForced(int channel, int band, const PeqBand& record, std::uint8_t bypass);
    void SetHighPass(int channel, const PeqBand& record);
    void SetHighPassForced(int channel, const PeqBand& record);
    void SetLowPass(int channel, const PeqBand& record);
    void SetLowPassForced(int channel, const PeqBand& record);
    void SetBal(int channel, int source, std::uint16_t value);
    void SetDelay(int item, int samples);
    void SetAgc(std::uint16_t value);
    void SetMute(int item, std::uint8_t on);
    void SetAutoMute(int channel, std::uint16_t value);
    void SetFbt(int channel, std::uint8_t level);
    void SetMicExciter(int channel, int value);
    void StoreExciterXover(std::uint8_t channel, std::int8_t gain, std::uint16_t freq, std::uint8_t high);
    void StoreBbeXover(std::int8_t gain, std::uint16_t freq, std::uint8_t high);
    void SetBbe(std::uint16_t mode);
    void SetKeyShift(std::uint16_t value);
    void SetInSel(std::uint16_t input);
    void SetPreGain(int which, int value);
    void SetVolPercent(std::uint8_t which, std::uint16_t value);
    void SetRvb(std::uint16_t value);
    void SetRvbPreDelay(std::uint16_t value);
    void SetRvbTime(std::uint16_t value);
    void SetRvbStereo(std::uint16_t value);
    void SetRvbExciter(std::uint16_t value);
    void SetRvbReflect(std::uint16_t value);
    void SetHiMode(std::uint16_t value);
    void SetMicEqBypass(std::uint16_t value);
    void CopyMicChannel(int type);
    // Store only: the main window or a dialog sends these itself.
    void SetWorkStatus(std::uint16_t value);
    void SetEqBypassMask(std::uint16_t mask);
    std::uint16_t StoreEchoPreDelay(std::uint16_t value);
    std::uint16_t StoreEchoDelay(std::uint16_t value);
    std::uint16_t StoreEchoDelay2(std::uint16_t value);
    std::uint16_t StoreEchoRepeat(std::uint16_t value);
    std::uint16_t StoreEchoRepeat2(std::uint16_t value);
    std::uint16_t StoreEchoGain(std::uint16_t value);
    std::uint16_t StoreEchoDirect(std::uint16_t value);
    std::uint16_t StoreEchoType(std::uint16_t value);
    std::uint16_t StoreEchoStereo(std::uint16_t value);

    // Getters; an argument with no place in the image gives 0 or an empty record.
    std::uint16_t GetGain(int channel) const;
    std::uint8_t GetLimit(int channel) const;
    CompRecord GetComp(int channel) const;
    bool GetPolarity(int channel) const;
    PeqBand GetPeqBand(int channel, int band) const;
    std::uint8_t GetPeqBypass(int channel, int band) const;
    // An output's flag in a given bank, whatever the hi mode (the preset file
    // writes both banks); inputs and effect EQs ignore the bank.
    std::uint8_t GetPeqBypassInBank(OutputBank bank, int channel, int band) const;
    PeqBand GetDefaultPeqBand(int channel, int band) const;
    PeqBand GetHighPass(int channel) const;
    PeqBand GetLowPass(int channel) const;
    std::uint16_t GetBal(int channel, int source) const;
    std::uint16_t GetDelay(int item) const;
    bool GetMute(int item) const;
    std::uint16_t GetAutoMute(int channel) const;
    std::uint8_t GetFbtLevel(int channel) const;
    std::uint16_t GetPreGain(int which) const;
    std::uint16_t GetVolPercent(int which) const;
    std::uint16_t GetKeyShift() const;
    std::uint16_t GetInputSelect() const;
    std::uint16_t GetMicLink() const;
    std::uint16_t GetWorkStatus() const;
    std::uint16_t GetHiMode() const;
    std::uint16_t GetMicEqBypass() const;
    std::uint16_t GetEqBypassMask() const;
    std::uint16_t GetAgc() const;
    XoverRecord GetBbeXover() const;
    XoverRecord GetExciterXover(int channel) const;
    std::uint16_t GetEchoPreDelay() const;
    std::uint16_t GetEchoDelay() const;
    std::uint16_t GetEchoDelay2() const;
    std::uint16_t GetEchoRepeat() const;
    std::uint16_t GetEchoRepeat2() const;
    std::uint16_t GetEchoGain() const;
    std::uint16_t GetEchoDirect() const;
    std::uint16_t GetEchoType() const;
    std::uint16_t GetEchoStereo() const;
    EchoRecord GetEcho() const;
    std::uint16_t GetRvbPreDelay() const;
    std::uint16_t GetRvbSpace() const;
    std::uint16_t GetRvbExciter() const;
    std::uint16_t GetRvbReflect() const;
    std::uint16_t GetRvbGain() const;
    std::uint16_t GetRvbTime() const;

    // Preset slots (user presets U01..U16 as slots 0..15).
    void SetPresetFlags(std::span<const std::uint8_t> reply);
    bool IsPresetSaved(int slot) const;
    void MarkPresetSaved(int slot);
    // Image byte 1 onwards: the 7-character name and the rest of the image.
    const std::uint8_t* GetPresetName() const;
    QString GetPresetNameText() const;
    // Up to 7 bytes; a shorter name is padded with spaces.
    void SetPresetName(std::span<const std::uint8_t> name);
    void ResetPresetNames();
    void ShowSlotName(int row, std::span<const std::uint8_t> reply);

    void ClearBypassFlags();

    // Built-in effect preset 0..5 over the effect block, sent to the unit at once.
    void LoadEffectPreset(int index);

    // Preset file: the signature and the body (1581 bytes), bypassed bands
    // flat and the all-mute bit clear. The model is not changed.
    ByteSeq EncodePresetImage() const;
    // The bytes behind a preset file's signature: takes image bytes 1..1559
    // and sends every setting, forced. False, with nothing changed or sent,
    // when the body is too short.
    bool ApplyPresetImage(std::span<const std::uint8_t> body);

    // Block transfers. Block 0 starts a transfer afresh: a parameter read
    // from the current image, a slot read from zeros, so that positions the
    // unit leaves out are never left over from another transfer.
    LBlockStaging::Result OnEepromBlock(std::span<const std::uint8_t> payload);
    // Slot 1..17; any other slot is refused.
    LBlockStaging::Result OnPresetSlotBlock(int slot, std::span<const std::uint8_t> payload);
    // A short payload leaves the rest of the header zero.
    void SetUnitHeader(std::span<const std::uint8_t> payload);
    const UnitHeader& GetUnitHeader() const { return unitHeader_; }
    // Slot 1..17; out of range gives an empty record.
    const PresetSlotRecord& GetSlotRecord(int slot) const;
    // Slots 1..16 follow their preset flag; slot 17 is never saved.
    bool IsSlotSaved(int slot) const;
    // The unit file of the header and every saved slot's record.
    ByteSeq BuildUnitFile() const;
    const LBlockStaging& Staging() const { return staging_; }

private:
    void Send(const LCmd& cmd, bool force, bool always = false);
    std::uint8_t Address() const;
    void StorePeq(int channel, int band, const PeqBand& record, std::uint8_t bypass);
    void SendPeq(int channel, int band, const PeqBand& record, std::uint8_t bypass, bool force);
    void StoreHighPass(int channel, const PeqBand& record);
    std::uint8_t* BypassFlag(OutputBank bank, int channel, int band);
    const std::uint8_t* BypassFlag(OutputBank bank, int channel, int band) const;

    UnitImage image_;
    std::uint8_t presetFlags_[PresetSlotCount] = {};
    // Inputs, and outputs while the hi mode selects bank A.
    std::uint8_t bypassA_[7][InputBandSlots] = {};
    std::uint8_t bypassEffect_[2][EffectBandSlots] = {};
    // Outputs while the hi mode selects bank B.
    std::uint8_t bypassB_[4][InputBandSlots] = {};
    ILUnitHost* host_ = nullptr;
    int holds_ = 0;
    LBlockStaging staging_;
    UnitHeader unitHeader_{};
    PresetSlotRecords slotRecords_{};
};
