/*
 * Keeps an editable copy of an audio unit's settings and turns each change into a command for the
 * unit. A typical setter stops while an ImageHold is alive, finds the word's offset from channel
 * and field, writes it to image_ and then passes a command to the host through Send. Getters read
 * the same offsets back, so they show the model and not a fresh answer from the unit. Band bypass
 * flags live beside the image in arrays of their own. Loading an effect preset replaces a whole
 * block first and then sends the unit what the image now holds.
 */
#include "protocol/LUnitControl.h"

#include "protocol/Commands.h"
#include "protocol/EffectPresets.h"

#include <algorithm>
#include <cstring>

using namespace ImageLayout;

namespace {

// Input blocks lie one after another, and the InputField value is the offset inside a block. For
// channel 2 the result is InputStart + 2 * InputBlockSize + the field. Channels are not checked
// here, so callers pass only 0 to 2.
constexpr std::size_t InputWordAt(int channel, InputField f) {
    return static_cast<std::size_t>(InputStart + InputBlockSize * channel) + static_cast<std::size_t>(f);
}

// The reverb fields need no base added, because their enum values are used directly as image
// offsets.
constexpr std::size_t Rvb(ReverbField f) {
    return static_cast<std::size_t>(f);
}

// Echo words in image order.
constexpr std::size_t EchoWord(int i) {
    // Each echo word takes two bytes, so word 3 (EchoRepeatAt) sits at EchoWords + 6.
    return EchoWords + 2 * static_cast<std::size_t>(i);
}
// These indices fix the image layout; moving one would make its getter and its store method use a
// different echo word.
constexpr std::size_t EchoPreDelayAt = EchoWord(0);
constexpr std::size_t EchoDelayAt = EchoWord(1);
constexpr std::size_t EchoDelay2At = EchoWord(2);
constexpr std::size_t EchoRepeatAt = EchoWord(3);
constexpr std::size_t EchoRepeat2At = EchoWord(4);
constexpr std::size_t EchoGainAt = EchoWord(5);
constexpr std::size_t EchoDirectAt = EchoWord(6);
constexpr std::size_t EchoTypeAt = EchoWord(7);
constexpr std::size_t EchoStereoAt = EchoWord(8);

// SendPeq puts this gain into a bypassed band before it goes to the unit.
constexpr std::uint16_t FlatGain = 120;

// The range test relies on Mic A, Mic B and Music having consecutive channel numbers. It guards
// InputWordAt, which would otherwise compute an offset outside the input blocks.
bool IsInput(int ch) {
    return ch >= ChMicA && ch <= ChMusic;
}
bool IsMic(int ch) {
    return ch == ChMicA || ch == ChMicB;
}
bool IsOutput(int ch) {
    return ch >= ChOut1 && ch <= ChOut4;
}

// Only Out3 carries a high cut; at that place the other outputs hold EQ
// bands (Out1) or reserved records.
int LowPassOffset(OutputBank bank, int ch) {
    // As in the other offset helpers, -1 means the channel has no such place in the image. Callers
    // must test for it before using the offset.
    return ch == ChOut3 ? BandOffset(bank, ch, Out3LowPassBand) : -1;
}

// Mic A's limit is kept in MicMasterLimit and not in its own input block, unlike Mic B and Music.
// Channels from Out1 up resolve to the single effect limit word, so a value stored through one of
// them is read back through the others. Only a negative channel gives -1.
int LimitOffset(int ch) {
    if (ch == ChMicA)
        return static_cast<int>(MicMasterLimit);
    if (ch == ChMicB || ch == ChMusic)
        return static_cast<int>(InputWordAt(ch, InputField::Limit));
    return ch >= ChOut1 ? static_cast<int>(Rvb(ReverbField::EffectLimit)) : -1;
}

// Output polarity is looked up in bank A whichever bank is current, so it does not change with the
// hi mode. The echo EQ channel has no polarity word and gives -1.
int PolarityOffset(int ch) {
    if (IsInput(ch))
        return static_cast<int>(InputWordAt(ch, InputField::Polarity));
    if (IsOutput(ch))
        return BankBase(OutputBank::A, ch) + static_cast<int>(OutPolarity);
    return ch == ChReverbEq ? static_cast<int>(Rvb(ReverbField::Polarity)) : -1;
}

// The size is passed explicitly because the name bytes carry no terminator. Latin-1 maps each byte
// to one character, so the text has exactly size characters.
QString NameText(const std::uint8_t* bytes, int size) {
    return QString::fromLatin1(reinterpret_cast<const char*>(bytes), size);
}

} // namespace

// The image starts from the default one, so getters give usable values before anything is read
// from the unit. The host may be null; the model then stores but sends nothing.
LUnitControl::LUnitControl(ILUnitHost* host) : image_(UnitImage::Default()), host_(host) {}

// Setters build their command before Send checks the host, so this has to cope with a null host
// itself. The 0 it then returns goes nowhere, because Send drops that command.
std::uint8_t LUnitControl::Address() const {
    return host_ ? static_cast<std::uint8_t>(host_->GetDeviceAddress()) : 0;
}

// The single way out to the unit for the setters. A suppressed host blocks the command unless
// always is set, which only LoadEffectPreset does; force is merely passed on and does not lift the
// suppression.
void LUnitControl::Send(const LCmd& cmd, bool force, bool always) {
    if (!host_)
        return;
    if (!always && host_->IsSendSuppressed())
        return;
    host_->SendCommand(cmd, force, true);
}

// ---- setters -------------------------------------------------------------

void LUnitControl::SetGain(int channel, int value) {
    // A held image makes the setter return before storing as well as before sending, so the value
    // is dropped and not kept for later.
    if (ImageHeld())
        return;
    // Only inputs have a gain word. For another channel the command still goes out, but nothing is
    // remembered and GetGain gives 0.
    if (IsInput(channel))
        image_.SetWord(InputWordAt(channel, InputField::Gain), static_cast<std::uint16_t>(value));
    Send(CM_MCS_GAIN(Address(), static_cast<std::uint8_t>(channel), static_cast<std::uint16_t>(value)),
         false);
}

void LUnitControl::SetLimit(int channel, std::uint8_t value) {
    if (ImageHeld())
        return;
    // Offset 0 would be a valid place, so the test is for >= 0 and not for a non-zero value.
    if (int at = LimitOffset(channel); at >= 0)
        image_.SetWord(at, value);
    Send(CM_MCS_LIMIT(Address(), static_cast<std::uint8_t>(channel), value), false);
}

void LUnitControl::SetComp(int channel, const CompRecord& comp) {
    if (ImageHeld())
        return;
    // Compressor records are kept for the four outputs only; for other channels the command is
    // sent without a stored copy.
    if (IsOutput(channel)) {
        image_.SetComp(channel, comp);
    }
    Send(CM_MCS_COMP(Address(), static_cast<std::uint8_t>(channel), comp), false);
}

void LUnitControl::SetComp(int channel, std::uint16_t ratio, std::uint16_t attack, std::uint16_t release,
                           std::uint16_t threshold) {
    // Value initialisation zeroes whatever the four arguments do not set. The other overload then
    // does the hold check, the store and the send.
    CompRecord comp{};
    comp.ratio = ratio;
    comp.attack = attack;
    comp.release = release;
    comp.threshold = threshold;
    SetComp(channel, comp);
}

void LUnitControl::SetPolarity(std::uint8_t channel, std::uint8_t value) {
    if (ImageHeld())
        return;
    if (int at = PolarityOffset(channel); at >= 0)
        image_.SetWord(at, value);
    Send(CM_MCS_POLARITY(Address(), channel, value), false);
}

// Stores the band as the user set it, even when bypassed, and keeps the bypass state apart. That
// way switching the bypass off can bring the real gain and type back.
void LUnitControl::StorePeq(int channel, int band, const PeqBand& record, std::uint8_t bypass) {
    // Outputs are addressed in the current bank, and the flag below must use the same bank or the
    // band and its bypass state would drift apart. A band with no place leaves both untouched.
    const int at = BandOffset(image_.CurrentBank(), channel, band);
    if (at < 0)
        return;
    image_.SetBandAt(at, record);
    if (std::uint8_t* flag = BypassFlag(image_.CurrentBank(), channel, band))
        *flag = bypass ? 1 : 0;
}

void LUnitControl::SendPeq(int channel, int band, const PeqBand& record, std::uint8_t bypass, bool force) {
    // Works on a copy because the caller's record is the one kept in the image. With bypass set, a
    // band of gain 150 and type 1 leaves here with gain 120 and type 0, its other fields
    // unchanged.
    PeqBand sent = record;
    if (bypass) {
        // The unit gets a flat band; the image keeps the real one.
        sent.gain = FlatGain;
        sent.type = 0;
    }
    Send(CM_MCS_PEQ(Address(), static_cast<std::uint8_t>(channel), static_cast<std::uint8_t>(band), sent),
         force);
}

void LUnitControl::SetPeq(int channel, int band, const PeqBand& record, std::uint8_t bypass) {
    if (ImageHeld())
        return;
    StorePeq(channel, band, record, bypass);
    SendPeq(channel, band, record, bypass, false);
}

// Differs from SetPeq only in the force flag given to the host; the hold still applies and
// suppressed sending still blocks it.
void LUnitControl::SetPeqForced(int channel, int band, const PeqBand& record, std::uint8_t bypass) {
    if (ImageHeld())
        return;
    StorePeq(channel, band, record, bypass);
    SendPeq(channel, band, record, bypass, true);
}

// Writes the full band record, while the high-pass command carries only frequency and type. The
// remaining fields therefore exist only in the image.
void LUnitControl::StoreHighPass(int channel, const PeqBand& record) {
    if (int at = HighPassOffset(image_.CurrentBank(), channel); at >= 0)
        image_.SetBandAt(at, record);
}

void LUnitControl::SetHighPass(int channel, const PeqBand& record) {
    if (ImageHeld())
        return;
    StoreHighPass(channel, record);
    Send(CM_MCS_HIGH_PASS(Address(), static_cast<std::uint8_t>(channel), record.freq, record.type), false);
}

void LUnitControl::SetHighPassForced(int channel, const PeqBand& record) {
    if (ImageHeld())
        return;
    StoreHighPass(channel, record);
    Send(CM_MCS_HIGH_PASS(Address(), static_cast<std::uint8_t>(channel), record.freq, record.type), true);
}

void LUnitControl::SetLowPass(int channel, const PeqBand& record) {
    if (ImageHeld())
        return;
    // Among the channels only Out3 gets a stored record here; for the others the command is sent
    // and the image left alone.
    if (int at = LowPassOffset(image_.CurrentBank(), channel); at >= 0)
        image_.SetBandAt(at, record);
    Send(CM_MCS_LOW_PASS(Address(), static_cast<std::uint8_t>(channel), record.freq, record.type), false);
}

void LUnitControl::SetLowPassForced(int channel, const PeqBand& record) {
    if (ImageHeld())
        return;
    if (int at = LowPassOffset(image_.CurrentBank(), channel); at >= 0)
        image_.SetBandAt(at, record);
    Send(CM_MCS_LOW_PASS(Address(), static_cast<std::uint8_t>(channel), record.freq, record.type), true);
}

void LUnitControl::SetBal(int channel, int source, std::uint16_t value) {
    if (ImageHeld())
        return;
    // The balance place depends on the output, the source and the current bank. The image takes
    // the whole word, the command its low byte.
    if (int at = BalanceOffset(image_.CurrentBank(), channel, source); at >= 0)
        image_.SetWord(at, value);
    Send(CM_MCS_BAL(Address(), static_cast<std::uint8_t>(channel), static_cast<std::uint8_t>(source),
                    static_cast<std::uint8_t>(value)),
         false);
}

void LUnitControl::SetDelay(int item, int samples) {
    if (ImageHeld())
        return;
    // Image and command both take the value cut to 16 bits, so they agree even for a large input:
    // 70000 becomes 4464 in both.
    if (int at = DelayItemOffset(item); at >= 0)
        image_.SetWord(at, static_cast<std::uint16_t>(samples));
    Send(CM_MCS_DELAY(Address(), static_cast<std::uint8_t>(item), static_cast<std::uint16_t>(samples)),
         false);
}

void LUnitControl::SetAgc(std::uint16_t value) {
    if (ImageHeld())
        return;
    // There is one AGC word, in Out3's bank A record; GetAgc reads the same place, whatever bank
    // is current.
    image_.SetWord((BankBase(OutputBank::A, ChOut3) + OutAgc), value);
    Send(CM_MCS_AGC(Address(), static_cast<std::uint8_t>(value)), false);
}

void LUnitControl::SetMute(int item, std::uint8_t on) {
    if (ImageHeld())
        return;
    // All mutes share one word, so a single bit is changed and the rest written back. With bit 2
    // and a word of 0x0003, switching on gives 0x0007 and switching off again gives 0x0003. An
    // item without a bit is sent but not stored.
    if (int bit = MuteItemBit(item); bit >= 0) {
        std::uint16_t word = image_.Word(MuteBits);
        const auto mask = static_cast<std::uint16_t>(1u << bit);
        // The bit operations are done in a wider integer type, hence the casts back to 16 bits.
        word = on ? static_cast<std::uint16_t>(word | mask) : static_cast<std::uint16_t>(word & ~mask);
        image_.SetWord(MuteBits, word);
    }
    Send(CM_MCS_MUTE(Address(), static_cast<std::uint8_t>(item), on), false);
}

void LUnitControl::SetAutoMute(int channel, std::uint16_t value) {
    if (ImageHeld())
        return;
    // The auto-mute value lives in the input block's Gate word, which GetAutoMute reads back.
    if (IsInput(channel))
        image_.SetWord(InputWordAt(channel, InputField::Gate), value);
    Send(CM_MCS_AUTO_MUTE(Address(), static_cast<std::uint8_t>(channel), static_cast<std::uint8_t>(value)),
         false);
}

void LUnitControl::SetFbt(int channel, std::uint8_t level) {
    if (ImageHeld())
        return;
    if (IsMic(channel))
        image_.SetWord(InputWordAt(channel, InputField::FbtLevel), level);
    Send(CM_MCS_FBT(Address(), static_cast<std::uint8_t>(channel), level), false);
}

void LUnitControl::SetMicExciter(int channel, int value) {
    if (ImageHeld())
        return;
    // ExciterOn is also the word SetBbe writes for Music; the mic test keeps this setter away from
    // that channel.
    if (IsMic(channel))
        image_.SetWord(InputWordAt(channel, InputField::ExciterOn), static_cast<std::uint16_t>(value));
    Send(CM_MCS_MIC_EXCITER(Address(), static_cast<std::uint8_t>(channel), static_cast<std::uint8_t>(value)),
         false);
}

// Stores one half of the crossover, the high pair when high is non-zero and otherwise the low
// pair. Nothing is sent from here, so the caller has to send the change itself.
void LUnitControl::StoreExciterXover(std::uint8_t channel, std::int8_t gain, std::uint16_t freq,
                                     std::uint8_t high) {
    if (ImageHeld())
        return;
    if (!IsInput(channel))
        return;
    // The gain word carries the byte sign-extended.
    const auto gainWord = static_cast<std::uint16_t>(static_cast<std::int16_t>(gain));
    image_.SetWord(InputWordAt(channel, high ? InputField::ExciterHighGain : InputField::ExciterLowGain),
                   gainWord);
    image_.SetWord(InputWordAt(channel, high ? InputField::ExciterHighFreq : InputField::ExciterLowFreq),
                   freq);
}

void LUnitControl::StoreBbeXover(std::int8_t gain, std::uint16_t freq, std::uint8_t high) {
    // Channel 2 is Music, whose exciter words serve as the enhancer's.
    StoreExciterXover(2, gain, freq, high);
}

void LUnitControl::SetBbe(std::uint16_t mode) {
    if (ImageHeld())
        return;
    // The mode shares the ExciterOn field of the Music block, so GetBbeXover returns it as mode.
    image_.SetWord(InputWordAt(2, InputField::ExciterOn), mode);
    Send(CM_MCS_BBE(Address(), static_cast<std::uint8_t>(mode)), true);
}

void LUnitControl::SetKeyShift(std::uint16_t value) {
    if (ImageHeld())
        return;
    image_.SetWord(InputWordAt(ChMusic, InputField::KeyShift), value);
    Send(CM_MCS_KEYSHIFT(Address(), static_cast<std::uint8_t>(value)), false);
}

void LUnitControl::SetInSel(std::uint16_t input) {
    if (ImageHeld())
        return;
    image_.SetWord(InputWordAt(ChMusic, InputField::InputSelect), input);
    Send(CM_MCS_IN_SEL(Address(), static_cast<std::uint8_t>(input)), false);
}

void LUnitControl::SetPreGain(int which, int value) {
    if (ImageHeld())
        return;
    // Only 0 and 1 have a word in the Music block. Another number is still sent to the unit, but
    // GetPreGain will give 0 for it.
    if (which == 0 || which == 1)
        image_.SetWord(which == 0 ? InputWordAt(ChMusic, InputField::DvdPreGain)
                                  : InputWordAt(ChMusic, InputField::BgmPreGain),
                       static_cast<std::uint16_t>(value));
    Send(CM_MCS_PRE_GAIN(Address(), static_cast<std::uint8_t>(which), static_cast<std::uint8_t>(value)),
         false);
}

void LUnitControl::SetVolPercent(std::uint8_t which, std::uint16_t value) {
    if (ImageHeld())
        return;
    // In the image anything but 0 means the effect volume, while the command keeps the caller's
    // number. LoadEffectPreset uses 7 for that volume.
    image_.SetWord(which == 0 ? MicMasterVolume : Rvb(ReverbField::EffectVolume), value);
    Send(CM_MCS_VOL_PERCENT(Address(), which, static_cast<std::uint8_t>(value)), false);
}

// The reverb setters store the full 16-bit word but send its low byte, so values should stay
// within 0 to 255. A value of 300 would be stored as 300 and sent as 44.
void LUnitControl::SetRvb(std::uint16_t value) {
    if (ImageHeld())
        return;
    image_.SetWord(Rvb(ReverbField::Gain), value);
    Send(CM_MCS_RVB(Address(), static_cast<std::uint8_t>(value)), false);
}

void LUnitControl::SetRvbPreDelay(std::uint16_t value) {
    if (ImageHeld())
        return;
    image_.SetWord(Rvb(ReverbField::PreDelay), value);
    Send(CM_MCS_RVB_PREDLY(Address(), static_cast<std::uint8_t>(value)), false);
}

void LUnitControl::SetRvbTime(std::uint16_t value) {
    if (ImageHeld())
        return;
    image_.SetWord(Rvb(ReverbField::Time), value);
    Send(CM_MCS_RVB_TIME(Address(), static_cast<std::uint8_t>(value)), false);
}

void LUnitControl::SetRvbStereo(std::uint16_t value) {
    if (ImageHeld())
        return;
    // The stereo setting is kept in the Space field, so its getter is GetRvbSpace.
    image_.SetWord(Rvb(ReverbField::Space), value);
    Send(CM_MCS_RVB_STEREO(Address(), static_cast<std::uint8_t>(value)), false);
}

void LUnitControl::SetRvbExciter(std::uint16_t value) {
    if (ImageHeld())
        return;
    image_.SetWord(Rvb(ReverbField::Exciter), value);
    Send(CM_MCS_RVB_EXCITER(Address(), static_cast<std::uint8_t>(value)), false);
}

void LUnitControl::SetRvbReflect(std::uint16_t value) {
    if (ImageHeld())
        return;
    image_.SetWord(Rvb(ReverbField::Reflect), value);
    Send(CM_MCS_RVB_REFLECT(Address(), static_cast<std::uint8_t>(value)), false);
}

void LUnitControl::SetHiMode(std::uint16_t value) {
    if (ImageHeld())
        return;
    // The hi mode decides which output bank is current. Output bands, filters and balances looked
    // up after this store may thus come from the other bank; nothing is copied between the banks.
    image_.SetWord(HiMode, value);
    Send(CM_MCS_CMD(Address(), MCS_HI_MODE, static_cast<std::uint8_t>(value)), false);
}

void LUnitControl::SetMicEqBypass(std::uint16_t value) {
    if (ImageHeld())
        return;
    image_.SetWord(MicEqBypass, value);
    Send(CM_MCS_CMD(Address(), MCS_MIC_EQ_BYPASS, static_cast<std::uint8_t>(value)), false);
}

void LUnitControl::CopyMicChannel(int type) {
    if (ImageHeld())
        return;
    // The subspans are views into the image, so the copies below change it directly. The two
    // blocks are adjacent and of equal size, so source and target do not overlap.
    const auto img = image_.Bytes();
    const auto micA = img.subspan(InputStart, InputBlockSize);
    const auto micB = img.subspan(InputStart + InputBlockSize, InputBlockSize);
    // Types 0 and 1 set the link and copy A to B or B to A; type 2 clears the link and copies A to
    // B. Another type changes nothing in the image, yet its command is still sent.
    switch (type) {
    case 0:
        image_.SetWord(MicLink, 1);
        std::copy(micA.begin(), micA.end(), micB.begin());
        break;
    case 1:
        image_.SetWord(MicLink, 1);
        std::copy(micB.begin(), micB.end(), micA.begin());
        break;
    case 2:
        image_.SetWord(MicLink, 0);
        std::copy(micA.begin(), micA.end(), micB.begin());
        break;
    default:
        break;
    }
    Send(CM_MCS_CMD(Address(), MCS_MIC_LINK, static_cast<std::uint8_t>(type)), true);
}

void LUnitControl::SetWorkStatus(std::uint16_t value) {
    if (ImageHeld())
        return;
    image_.SetWord(WorkStatus, value);
}

// This word is separate from the per-band bypass flags: storing it does not change them, and
// SetPeq does not change it.
void LUnitControl::SetEqBypassMask(std::uint16_t mask) {
    if (ImageHeld())
        return;
    image_.SetWord(EqBypassMask, mask);
}

// Generates the echo store methods, which differ only in name and offset. Each returns its
// argument even when a hold prevents the store, so a caller can store a value and use it in one
// expression.
#define KQS_STORE_WORD(Name, At)                                                                             \
    std::uint16_t LUnitControl::Name(std::uint16_t value) {                                                  \
        if (!ImageHeld())                                                                                    \
            image_.SetWord(At, value);                                                                       \
        return value;                                                                                        \
    }
KQS_STORE_WORD(StoreEchoPreDelay, EchoPreDelayAt)
KQS_STORE_WORD(StoreEchoDelay, EchoDelayAt)
KQS_STORE_WORD(StoreEchoDelay2, EchoDelay2At)
KQS_STORE_WORD(StoreEchoRepeat, EchoRepeatAt)
KQS_STORE_WORD(StoreEchoRepeat2, EchoRepeat2At)
KQS_STORE_WORD(StoreEchoGain, EchoGainAt)
KQS_STORE_WORD(StoreEchoDirect, EchoDirectAt)
KQS_STORE_WORD(StoreEchoType, EchoTypeAt)
KQS_STORE_WORD(StoreEchoStereo, EchoStereoAt)
#undef KQS_STORE_WORD

// ---- getters -------------------------------------------------------------

std::uint16_t LUnitControl::GetGain(int channel) const {
    return IsInput(channel) ? image_.Word(InputWordAt(channel, InputField::Gain)) : 0;
}

std::uint8_t LUnitControl::GetLimit(int channel) const {
    const int at = LimitOffset(channel);
    // A channel without a limit word falls back to the effect limit. Only the low byte is
    // returned, matching the 8-bit value SetLimit takes.
    return static_cast<std::uint8_t>(image_.Word(at >= 0 ? at : Rvb(ReverbField::EffectLimit)) & 0xFF);
}

CompRecord LUnitControl::GetComp(int channel) const {
    CompRecord comp{};
    if (IsOutput(channel))
        comp = image_.Comp(channel);
    return comp;
}

bool LUnitControl::GetPolarity(int channel) const {
    const int at = PolarityOffset(channel);
    return at >= 0 && image_.Word(at) != 0;
}

// Returns the stored band, not the flattened one the unit has while it is bypassed. Ask
// GetPeqBypass as well to know what is in effect.
PeqBand LUnitControl::GetPeqBand(int channel, int band) const {
    const int at = BandOffset(image_.CurrentBank(), channel, band);
    return at >= 0 ? image_.BandAt(at) : PeqBand{};
}

std::uint8_t LUnitControl::GetPeqBypass(int channel, int band) const {
    return GetPeqBypassInBank(image_.CurrentBank(), channel, band);
}

std::uint8_t LUnitControl::GetPeqBypassInBank(OutputBank bank, int channel, int band) const {
    // A null flag means the channel or band has no bypass state, which counts as not bypassed.
    const std::uint8_t* flag = BypassFlag(bank, channel, band);
    return flag ? *flag : 0;
}

// Reads the default image and not the live one, and uses bank A for outputs even while bank B is
// current.
PeqBand LUnitControl::GetDefaultPeqBand(int channel, int band) const {
    const int at = BandOffset(OutputBank::A, channel, band);
    return at >= 0 ? UnitImage::Default().BandAt(at) : PeqBand{};
}

PeqBand LUnitControl::GetHighPass(int channel) const {
    const int at = HighPassOffset(image_.CurrentBank(), channel);
    return at >= 0 ? image_.BandAt(at) : PeqBand{};
}

PeqBand LUnitControl::GetLowPass(int channel) const {
    const int at = LowPassOffset(image_.CurrentBank(), channel);
    return at >= 0 ? image_.BandAt(at) : PeqBand{};
}

std::uint16_t LUnitControl::GetBal(int channel, int source) const {
    const int at = BalanceOffset(image_.CurrentBank(), channel, source);
    return at >= 0 ? image_.Word(at) : 0;
}

std::uint16_t LUnitControl::GetDelay(int item) const {
    const int at = DelayItemOffset(item);
    return at >= 0 ? image_.Word(at) : 0;
}

bool LUnitControl::GetMute(int item) const {
    const int bit = MuteItemBit(item);
    // The shift binds tighter than the &, so the mute bit is moved to position 0 before it is
    // tested. The bit >= 0 check must come first, because a negative shift is undefined.
    return bit >= 0 && (image_.Word(MuteBits) >> bit & 1u) != 0;
}

std::uint16_t LUnitControl::GetAutoMute(int channel) const {
    return IsInput(channel) ? image_.Word(InputWordAt(channel, InputField::Gate)) : 0;
}

std::uint8_t LUnitControl::GetFbtLevel(int channel) const {
    return IsMic(channel)
               ? static_cast<std::uint8_t>(image_.Word(InputWordAt(channel, InputField::FbtLevel)) & 0xFF)
               : 0;
}

std::uint16_t LUnitControl::GetPreGain(int which) const {
    if (which == 0)
        return image_.Word(InputWordAt(ChMusic, InputField::DvdPreGain));
    if (which == 1)
        return image_.Word(InputWordAt(ChMusic, InputField::BgmPreGain));
    return 0;
}

std::uint16_t LUnitControl::GetVolPercent(int which) const {
    return image_.Word(which == 0 ? MicMasterVolume : Rvb(ReverbField::EffectVolume));
}

std::uint16_t LUnitControl::GetKeyShift() const {
    return image_.Word(InputWordAt(ChMusic, InputField::KeyShift));
}
std::uint16_t LUnitControl::GetInputSelect() const {
    return image_.Word(InputWordAt(ChMusic, InputField::InputSelect));
}
std::uint16_t LUnitControl::GetMicLink() const {
    return image_.Word(MicLink);
}
std::uint16_t LUnitControl::GetWorkStatus() const {
    return image_.Word(WorkStatus);
}
std::uint16_t LUnitControl::GetHiMode() const {
    return image_.Word(HiMode);
}
std::uint16_t LUnitControl::GetMicEqBypass() const {
    return image_.Word(MicEqBypass);
}
std::uint16_t LUnitControl::GetEqBypassMask() const {
    return image_.Word(EqBypassMask);
}
std::uint16_t LUnitControl::GetAgc() const {
    return image_.Word((BankBase(OutputBank::A, ChOut3) + OutAgc));
}

// The gains come back as raw words: one stored as -3 reads 0xFFFD and needs a cast to int16_t to
// regain its sign. A channel that is not an input gives an all-zero record.
XoverRecord LUnitControl::GetExciterXover(int channel) const {
    XoverRecord x;
    if (!IsInput(channel))
        return x;
    x.lowGain = image_.Word(InputWordAt(channel, InputField::ExciterLowGain));
    x.lowFreq = image_.Word(InputWordAt(channel, InputField::ExciterLowFreq));
    x.highGain = image_.Word(InputWordAt(channel, InputField::ExciterHighGain));
    x.highFreq = image_.Word(InputWordAt(channel, InputField::ExciterHighFreq));
    x.mode = image_.Word(InputWordAt(channel, InputField::ExciterOn));
    return x;
}

XoverRecord LUnitControl::GetBbeXover() const {
    return GetExciterXover(2);
}

std::uint16_t LUnitControl::GetEchoPreDelay() const {
    return image_.Word(EchoPreDelayAt);
}
std::uint16_t LUnitControl::GetEchoDelay() const {
    return image_.Word(EchoDelayAt);
}
std::uint16_t LUnitControl::GetEchoDelay2() const {
    return image_.Word(EchoDelay2At);
}
std::uint16_t LUnitControl::GetEchoRepeat() const {
    return image_.Word(EchoRepeatAt);
}
std::uint16_t LUnitControl::GetEchoRepeat2() const {
    return image_.Word(EchoRepeat2At);
}
std::uint16_t LUnitControl::GetEchoGain() const {
    return image_.Word(EchoGainAt);
}
std::uint16_t LUnitControl::GetEchoDirect() const {
    return image_.Word(EchoDirectAt);
}
std::uint16_t LUnitControl::GetEchoType() const {
    return image_.Word(EchoTypeAt);
}
std::uint16_t LUnitControl::GetEchoStereo() const {
    return image_.Word(EchoStereoAt);
}
std::uint16_t LUnitControl::GetRvbPreDelay() const {
    return image_.Word(Rvb(ReverbField::PreDelay));
}
std::uint16_t LUnitControl::GetRvbSpace() const {
    return image_.Word(Rvb(ReverbField::Space));
}
std::uint16_t LUnitControl::GetRvbExciter() const {
    return image_.Word(Rvb(ReverbField::Exciter));
}
std::uint16_t LUnitControl::GetRvbReflect() const {
    return image_.Word(Rvb(ReverbField::Reflect));
}
std::uint16_t LUnitControl::GetRvbGain() const {
    return image_.Word(Rvb(ReverbField::Gain));
}
std::uint16_t LUnitControl::GetRvbTime() const {
    return image_.Word(Rvb(ReverbField::Time));
}

EchoRecord LUnitControl::GetEcho() const {
    return image_.Echo();
}

// ---- bypass flags --------------------------------------------------------

std::uint8_t* LUnitControl::BypassFlag(OutputBank bank, int channel, int band) {
    // Reuses the const overload so that the lookup rules exist once. Casting const away is valid
    // because this overload is called on a non-const object, and a null result stays null.
    return const_cast<std::uint8_t*>(std::as_const(*this).BypassFlag(bank, channel, band));
}

// Maps channel and band to a flag, or to null when there is none, so callers must check. For
// outputs the bank picks the array: channel 4, band 5 is bypassA_[4][5] in bank A and
// bypassB_[1][5] in bank B.
const std::uint8_t* LUnitControl::BypassFlag(OutputBank bank, int channel, int band) const {
    if (band < 0)
        return nullptr;
    if (IsInput(channel))
        return band < InputBandSlots ? &bypassA_[channel][band] : nullptr;
    if (IsOutput(channel)) {
        // Outputs have 12 usable slots although their rows are as long as the input rows, so band
        // 12 already gives null.
        if (band >= OutputBandSlots)
            return nullptr;
        return bank == OutputBank::A ? &bypassA_[channel][band] : &bypassB_[channel - ChOut1][band];
    }
    // The two effect EQs are channels 7 and 8, which become rows 0 and 1.
    if (channel == ChEchoEq || channel == ChReverbEq)
        return band < EffectBandSlots ? &bypassEffect_[channel - ChEchoEq][band] : nullptr;
    return nullptr;
}

void LUnitControl::ClearBypassFlags() {
    // These members are real two-dimensional arrays, so sizeof covers all their rows. The image,
    // with its own bypass words, stays as it is.
    std::memset(bypassA_, 0, sizeof bypassA_);
    std::memset(bypassEffect_, 0, sizeof bypassEffect_);
    std::memset(bypassB_, 0, sizeof bypassB_);
}

// ---- preset slots --------------------------------------------------------

void LUnitControl::SetPresetFlags(std::span<const std::uint8_t> reply) {
    // A slot counts as saved only when its reply byte is 0xFF. Slots beyond a short reply are
    // cleared, so old flags do not survive: a reply of FF 00 leaves just slot 0 saved.
    for (int i = 0; i < PresetSlotCount; ++i)
        presetFlags_[i] = (static_cast<std::size_t>(i) < reply.size() && reply[i] == 0xFF) ? 1 : 0;
}

bool LUnitControl::IsPresetSaved(int slot) const {
    return slot >= 0 && slot < PresetSlotCount && presetFlags_[slot] != 0;
}

void LUnitControl::MarkPresetSaved(int slot) {
    if (slot >= 0 && slot < PresetSlotCount)
        presetFlags_[slot] = 1;
}

// The pointer leads into the image and the name has no terminator, so read at most
// PresetNameLength bytes as text.
const std::uint8_t* LUnitControl::GetPresetName() const {
    return image_.Bytes().data() + ImageLayout::PresetName;
}

QString LUnitControl::GetPresetNameText() const {
    return NameText(GetPresetName(), PresetNameLength);
}

// Writes all seven bytes each time, so a shorter name leaves no tail of the old one; bytes past
// the seventh are ignored. It does not look at the hold and sends nothing.
void LUnitControl::SetPresetName(std::span<const std::uint8_t> name) {
    for (int i = 0; i < PresetNameLength; ++i)
        image_.SetByte(ImageLayout::PresetName + i,
                       static_cast<std::size_t>(i) < name.size() ? name[i] : ' ');
}

void LUnitControl::ResetPresetNames() {
    if (!host_)
        return;
    const QString text = QStringLiteral("Default");
    // Row 0 of the recall list is the factory entry F01 and keeps its name. The store list has no
    // such entry, so its rows are one lower.
    for (int row = 1; row <= PresetSlotCount; ++row) {
        host_->SetRecallPresetName(row, text);
        host_->SetStorePresetName(row - 1, text);
    }
}

// Shows a name the unit reported in both lists without touching the image. Row 3 (U03) goes to
// recall row 3 and store row 2.
void LUnitControl::ShowSlotName(int row, std::span<const std::uint8_t> reply) {
    if (!host_ || row < 1 || row > PresetSlotCount)
        return;
    std::uint8_t name[PresetNameLength];
    for (int i = 0; i < PresetNameLength; ++i) {
        // Byte 0 of the reply is not part of the name, which takes bytes 1 to 7. Zero or absent
        // bytes become spaces, so the text keeps its full length.
        const std::size_t at = static_cast<std::size_t>(i) + 1;
        const std::uint8_t c = at < reply.size() ? reply[at] : 0;
        name[i] = c == 0 ? ' ' : c;
    }
    const QString text = NameText(name, PresetNameLength);
    host_->SetRecallPresetName(row, text);
    host_->SetStorePresetName(row - 1, text);
}

// ---- effect presets ------------------------------------------------------

void LUnitControl::LoadEffectPreset(int index) {
    if (index < 0 || index >= EffectPresetCount)
        return;
    // The block must be in the image before anything is sent, because the commands below read
    // their values from there.
    image_.SetEffectBlock(EffectPresetTable[index]);
    // The preset's bands go out active, so the model must not keep showing
    // them bypassed.
    std::memset(bypassEffect_, 0, sizeof bypassEffect_);

    const std::uint8_t addr = Address();
    auto low = [&](std::size_t at) { return image_.Byte(at); };
    // Sets both force and always, so the preset reaches the host even while ordinary sending is
    // suppressed. Otherwise the image could change without the unit following.
    auto send = [&](const LCmd& cmd) { Send(cmd, true, true); };
    // Bands are stored back to back, so band 3 of the echo EQ is read at EchoEq + 3 *
    // PeqBand::Size. They are sent directly and not through SendPeq, which suits the flags just
    // cleared.
    for (int b = 0; b < 5; ++b)
        send(CM_MCS_PEQ(addr, 7, static_cast<std::uint8_t>(b), image_.BandAt(EchoEq + PeqBand::Size * b)));
    for (int b = 0; b < 5; ++b)
        send(CM_MCS_PEQ(addr, 8, static_cast<std::uint8_t>(b), image_.BandAt(ReverbEq + PeqBand::Size * b)));
    send(CM_MCS_VOL_PERCENT(addr, 7, low(Rvb(ReverbField::EffectVolume))));
    send(CM_MCS_LIMIT(addr, 7, low(Rvb(ReverbField::EffectLimit))));
    send(CM_MCS_CMD(addr, MCS_ECHO_TYPE, low(EchoTypeAt)));
    // Taken from the image after the block was replaced, so both echo commands carry the new
    // preset's values.
    const EchoRecord echo = GetEcho();
    send(CM_MCS_ECHO2(addr, echo));
    send(CM_MCS_ECHO(addr, echo));
    send(CM_MCS_RVB_PREDLY(addr, low(Rvb(ReverbField::PreDelay))));
    send(CM_MCS_RVB_TIME(addr, low(Rvb(ReverbField::Time))));
    send(CM_MCS_RVB(addr, low(Rvb(ReverbField::Gain))));
    send(CM_MCS_RVB_EXCITER(addr, low(Rvb(ReverbField::Exciter))));
    send(CM_MCS_RVB_STEREO(addr, low(Rvb(ReverbField::Space))));
    send(CM_MCS_RVB_REFLECT(addr, low(Rvb(ReverbField::Reflect))));
    // The block also resets the reverb polarity; without this the unit could
    // stay inverted while the image says normal.
    send(CM_MCS_POLARITY(addr, ChReverbEq, low(Rvb(ReverbField::Polarity))));
}
