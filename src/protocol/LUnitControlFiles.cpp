// The model's preset-file codec and block transfers.
#include "protocol/Commands.h"
#include "protocol/Constants.h"
#include "protocol/LUnitControl.h"
#include "protocol/PresetFile.h"

#include <algorithm>

using namespace ImageLayout;

namespace {

// Mute item 13, bit 0 of the mute word. ApplyPresetImage sets it before the first stored byte and
// clears it after the last command.
constexpr int MuteAll = 13;

} // namespace

// Bypass state is not read from the image: the encoder asks the callback for it by bank, channel
// and band. The resize then fixes the file length at EncodedSize whatever the encoder returned.
ByteSeq LUnitControl::EncodePresetImage() const {
    ByteSeq file = PresetFile::Encode(image_, [this](OutputBank bank, int ch, int band) {
        return GetPeqBypassInBank(bank, ch, band) != 0;
    });
    file.resize(PresetFile::EncodedSize);
    return file;
}

// Loads a decoded preset into the image and sends it to the unit piece by piece. The body starts
// at image byte FirstImageByte, not at byte 0. A short body is refused before the image or the
// unit is touched; bytes beyond those taken below are ignored.
bool LUnitControl::ApplyPresetImage(std::span<const std::uint8_t> body) {
    if (body.size() < PresetFile::DecodedSize)
        return false;

    ClearBypassFlags();
    SetMute(MuteAll, 1);

    // Read front to back into the image; each command is built from what
    // has been stored so far.
    std::size_t at = PresetFile::FirstImageByte;
    // Copies the next n body bytes to their place in the image and moves on. The calls must follow
    // the image layout without gaps, because the block bases computed below have to match where
    // the bytes landed. A changed size or order shifts everything after it.
    auto take = [&](std::size_t n) {
        std::copy_n(body.begin() + static_cast<std::ptrdiff_t>(at - PresetFile::FirstImageByte), n,
                    image_.Bytes().begin() + static_cast<std::ptrdiff_t>(at));
        at += n;
    };
    const std::uint8_t a = Address();
    auto send = [&](const LCmd& cmd) { Send(cmd, SendMode::Unconditional); };
    auto word = [&](std::size_t off) { return image_.Word(off); };
    // Takes the low byte of a field stored as a low-first word: 100, held as 64 00, goes out as
    // 0x64.
    auto low = [&](std::size_t off) { return image_.Byte(off); };
    auto u8 = [](int v) { return static_cast<std::uint8_t>(v); };
    // Reads the band back from the image, so its block must have been taken first.
    auto sendBand = [&](int ch, int band, std::size_t off) {
        send(CM_MCS_PEQ(a, u8(ch), u8(band), image_.BandAt(off)));
    };

    take(PresetNameLength);
    send(CM_MCS_PRESETNAME(a, image_));

    for (int c = ChMicA; c <= ChMusic; ++c) {
        const std::size_t base = InputStart + InputBlockSize * c;
        auto field = [&](InputField f) { return base + static_cast<std::size_t>(f); };
        const bool mic = c != ChMusic;
        take(InputBlockSize);
        for (int b = 0; b < PeqBandCountAt(c); ++b)
            sendBand(c, b, base + PeqBand::Size * b);
        // The high-pass is stored as a band but has its own command, which carries only frequency
        // and type.
        const PeqBand hp = image_.BandAt(base + PeqBand::Size * (mic ? MicHighPassBand : MusicHighPassBand));
        send(CM_MCS_HIGH_PASS(a, u8(c), hp.freq, hp.type));
        send(CM_MCS_AUTO_MUTE(a, u8(c), low(field(InputField::Gate))));
        // The kind byte names the exciter filter being set. Mic channels use 2 for low and 3 for
        // high, music 4 and 1, so neither pair follows from the other.
        const std::uint8_t lowKind = mic ? 2 : 4;
        const std::uint8_t highKind = mic ? 3 : 1;
        send(CM_MCS_BBE_XOVER(a, u8(c), low(field(InputField::ExciterLowGain)),
                              word(field(InputField::ExciterLowFreq)), lowKind));
        send(CM_MCS_BBE_XOVER(a, u8(c), low(field(InputField::ExciterHighGain)),
                              word(field(InputField::ExciterHighFreq)), highKind));
        if (mic)
            send(CM_MCS_MIC_EXCITER(a, u8(c), low(field(InputField::ExciterOn))));
        else
            send(CM_MCS_BBE(a, low(field(InputField::ExciterOn))));
        send(CM_MCS_GAIN(a, u8(c), word(field(InputField::Gain))));
        send(CM_MCS_LIMIT(a, u8(c), low(field(InputField::Limit))));
        if (mic) {
            send(CM_MCS_POLARITY(a, u8(c), word(field(InputField::Polarity)) != 0));
            send(CM_MCS_FBT(a, u8(c), low(field(InputField::FbtLevel))));
        } else {
            // The key shift is kept; the unit keeps its own.
            send(CM_MCS_IN_SEL(a, low(field(InputField::InputSelect))));
            send(CM_MCS_PRE_GAIN(a, 0, low(field(InputField::DvdPreGain))));
            send(CM_MCS_PRE_GAIN(a, 1, low(field(InputField::BgmPreGain))));
        }
    }

    // Bank A goes out while the unit is in hi mode 1, bank B in hi mode 2.
    image_.SetHiMode(1);
    send(CM_MCS_CMD(a, MCS_HI_MODE, 1));

    // Shared by both banks: base picks the bytes in the image, but no command here names a bank.
    // The hi mode command must therefore go out before the first call for a bank.
    auto sendBankBands = [&](int c, std::size_t base) {
        for (int b = 0; b < PeqBandCountAt(c); ++b)
            sendBand(c, b, base + PeqBand::Size * b);
        if (c == ChOut3) {
            const PeqBand hp = image_.BandAt(base + PeqBand::Size * Out3HighPassBand);
            const PeqBand lp = image_.BandAt(base + PeqBand::Size * Out3LowPassBand);
            send(CM_MCS_HIGH_PASS(a, u8(c), hp.freq, hp.type));
            send(CM_MCS_LOW_PASS(a, u8(c), lp.freq, lp.type));
        }
        // The four balances are words, hence the step of 2: source 2 is read at OutBalances + 4.
        for (int s = 0; s < 4; ++s)
            send(CM_MCS_BAL(a, u8(c), u8(s), low(base + OutBalances + 2 * s)));
    };

    for (int c = ChOut1; c <= ChOut4; ++c) {
        const std::size_t base = BankAStart + BankABlockSize * (c - ChOut1);
        take(BankABlockSize);
        sendBankBands(c, base);
        const CompRecord comp{word(base + OutComp), word(base + OutComp + 2), word(base + OutComp + 4),
                              word(base + OutComp + 6)};
        send(CM_MCS_COMP(a, u8(c), comp));
        send(CM_MCS_POLARITY(a, u8(c), word(base + OutPolarity) != 0));
        // Out1 and Out4 have a left and a right delay, items 9 and 10, and 11 and 12, as in
        // DelayItemOffset. Out2 and Out3 have one, sent under the channel number.
        if (c == ChOut1 || c == ChOut4) {
            const std::uint8_t left = c == ChOut1 ? 9 : 11;
            send(CM_MCS_DELAY(a, left, word(base + OutDelayLeft)));
            send(CM_MCS_DELAY(a, u8(left + 1), word(base + OutDelayRight)));
        } else {
            send(CM_MCS_DELAY(a, u8(c), word(base + OutDelayLeft)));
        }
        if (c == ChOut3)
            send(CM_MCS_AGC(a, low(base + OutAgc)));
    }

    // One take covers both effect EQs, the echo words and the reverb fields, so it must come
    // before all the reads below.
    take(EffectSize);
    for (int b = 0; b < PeqBandCountAt(ChEchoEq); ++b)
        sendBand(ChEchoEq, b, EchoEq + PeqBand::Size * b);
    const EchoRecord echo = image_.Echo();
    send(CM_MCS_ECHO2(a, echo));
    send(CM_MCS_ECHO(a, echo));
    send(CM_MCS_CMD(a, MCS_ECHO_TYPE, static_cast<std::uint8_t>(echo.type)));
    for (int b = 0; b < PeqBandCountAt(ChReverbEq); ++b)
        sendBand(ChReverbEq, b, ReverbEq + PeqBand::Size * b);
    auto rvb = [&](ReverbField f) { return low(static_cast<std::size_t>(f)); };
    send(CM_MCS_RVB_PREDLY(a, rvb(ReverbField::PreDelay)));
    send(CM_MCS_RVB_TIME(a, rvb(ReverbField::Time)));
    send(CM_MCS_RVB(a, rvb(ReverbField::Gain)));
    send(CM_MCS_RVB_EXCITER(a, rvb(ReverbField::Exciter)));
    send(CM_MCS_POLARITY(a, ChReverbEq, image_.Reverb(ReverbField::Polarity) != 0));
    send(CM_MCS_RVB_STEREO(a, rvb(ReverbField::Space)));
    send(CM_MCS_RVB_REFLECT(a, rvb(ReverbField::Reflect)));
    // Effect volume and limit are stored among the reverb fields but addressed to the unit as
    // channel ChEchoEq.
    send(CM_MCS_VOL_PERCENT(a, ChEchoEq, rvb(ReverbField::EffectVolume)));
    send(CM_MCS_LIMIT(a, ChEchoEq, rvb(ReverbField::EffectLimit)));

    image_.SetHiMode(2);
    send(CM_MCS_CMD(a, MCS_HI_MODE, 2));

    for (int c = ChOut1; c <= ChOut4; ++c) {
        // Bank B blocks supply only bands and balances here; compressor, polarity, delay and AGC
        // went out once with bank A.
        take(BankBBlockSize);
        sendBankBands(c, BankBStart + BankBBlockSize * (c - ChOut1));
    }

    // The flag words up to the master limit; work status and what follows
    // keep their values.
    take(MicMasterLimit + 2 - MuteBits);
    // With 0x0108, item 3 is sent 0x08, item 12 is sent 1 and the other items 0.
    const std::uint16_t mute = word(MuteBits);
    // The unit takes the masked bit as the state byte.
    const std::pair<int, unsigned> mutes[] = {{13, 0x01}, {3, 0x08}, {4, 0x10},
                                              {5, 0x20},  {6, 0x40}, {10, 0x80}};
    for (const auto& [item, mask] : mutes)
        send(CM_MCS_MUTE(a, u8(item), static_cast<std::uint8_t>(mute & mask)));
    // Bit 8 would be lost in a cast to one byte, so this item gets 1 or 0 instead of the masked
    // bit.
    send(CM_MCS_MUTE(a, 12, (mute & 0x100) ? 1 : 0));
    // The unit was left in hi mode 2 by the bank B transfer; this puts it in the mode the preset
    // holds.
    send(CM_MCS_CMD(a, MCS_HI_MODE, low(HiMode)));
    send(CM_MCS_CMD(a, MCS_MIC_EQ_BYPASS, low(MicEqBypass)));
    send(CM_MCS_CMD(a, MCS_MIC_LINK, word(MicLink) != 0 ? 4 : 3));
    send(CM_MCS_VOL_PERCENT(a, 0, low(MicMasterVolume)));
    send(CM_MCS_LIMIT(a, 0, low(MicMasterLimit)));

    // Comes after the mute word, so item 13 ends off whatever bit 0 of the preset said.
    SetMute(MuteAll, 0);
    return true;
}

// The first payload byte is the block number. Block 0 preloads the staging buffer with the current
// image, and the image changes only once the transfer is complete. OnPresetSlotBlock uses the same
// buffer, so the two transfers must not be interleaved.
LBlockStaging::Result LUnitControl::OnEepromBlock(std::span<const std::uint8_t> payload) {
    if (!payload.empty() && payload[0] == 0)
        staging_.Fill(image_.Bytes());
    const auto r = staging_.Store(payload);
    if (r == LBlockStaging::Result::Complete) {
        const auto s = staging_.Bytes();
        // Byte 0 is left out and keeps its value in the image.
        std::copy(s.begin() + 1, s.begin() + static_cast<std::ptrdiff_t>(UnitImage::Size),
                  image_.Bytes().begin() + 1);
    }
    return r;
}

// Slots count from 1; others are refused before staging is touched. The slot is not remembered
// between blocks: the one passed with the completing block decides which record is written.
LBlockStaging::Result LUnitControl::OnPresetSlotBlock(int slot, std::span<const std::uint8_t> payload) {
    if (slot < 1 || slot > PresetSlotRecordCount)
        return LBlockStaging::Result::Refused;
    if (!payload.empty() && payload[0] == 0)
        staging_.Fill({});
    const auto r = staging_.Store(payload);
    if (r == LBlockStaging::Result::Complete) {
        PresetSlotRecord& rec = slotRecords_[static_cast<std::size_t>(slot - 1)];
        // The record starts with its slot number, so staged byte 0 lands in rec[1].
        rec[0] = static_cast<std::uint8_t>(slot);
        const auto s = staging_.Bytes();
        std::copy_n(s.begin(), PresetSlotRecordSize - 1, rec.begin() + 1);
    }
    return r;
}

void LUnitControl::SetUnitHeader(std::span<const std::uint8_t> payload) {
    // Clearing first leaves zeros behind a short payload; a long one is cut.
    unitHeader_.fill(0);
    std::copy_n(payload.begin(), std::min(payload.size(), UnitHeaderSize), unitHeader_.begin());
}

const PresetSlotRecord& LUnitControl::GetSlotRecord(int slot) const {
    // Static, so the reference returned for a bad slot stays valid.
    static const PresetSlotRecord empty{};
    if (slot < 1 || slot > PresetSlotRecordCount)
        return empty;
    return slotRecords_[static_cast<std::size_t>(slot - 1)];
}

bool LUnitControl::IsSlotSaved(int slot) const {
    // IsPresetSaved counts from 0, so slot 1 asks for 0.
    return slot >= 1 && slot <= PresetSlotCount && IsPresetSaved(slot - 1);
}

ByteSeq LUnitControl::BuildUnitFile() const {
    return UnitFile::Build(unitHeader_, slotRecords_, [this](int slot) { return IsSlotSaved(slot); });
}
