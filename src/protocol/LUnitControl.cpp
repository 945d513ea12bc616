#include "protocol/LUnitControl.h"

#include "protocol/Commands.h"
#include "protocol/EffectPresets.h"

#include <algorithm>
#include <cstring>

namespace {

// Image layout.
constexpr int InputBlockSize = 232;
constexpr int BankASize = 98;
constexpr int BankBSize = 80;
constexpr int BandSize = 6;
constexpr int EchoEqAt = 1096;
constexpr int EchoWordsAt = 1144;
constexpr int ReverbEqAt = 1162;
constexpr int EffectBlockAt = EchoEqAt;

constexpr int InputBlock(int ch) {
    return 8 + InputBlockSize * ch;
}
constexpr int BankA(int ch) {
    return 704 + BankASize * (ch - 3);
}
constexpr int BankB(int ch) {
    return 1228 + BankBSize * (ch - 3);
}

// Input block words.
constexpr int InGate = 204;
constexpr int InXoverLowGain = 206;
constexpr int InXoverLowFreq = 208;
constexpr int InXoverHighGain = 210;
constexpr int InXoverHighFreq = 212;
constexpr int InXoverMode = 214;
constexpr int InGain = 216;
constexpr int InLimit = 218;
constexpr int InPolarity = 220;
constexpr int InFbt = 222;

// Output block fields; the balances are banked, the rest live in bank A only.
constexpr int OutBalance = 72;
constexpr int OutComp = 80;
constexpr int OutPolarity = 90;

constexpr int MicHighPassBand = 21;
constexpr int MusicHighPassBand = 11;
constexpr int SubHighPassBand = 6;
constexpr int SubLowPassBand = 7;
constexpr int SubChannel = 5;

constexpr int KeyShiftAt = 696;
constexpr int InSelAt = 698;
constexpr int DvdPreGainAt = 700;
constexpr int BgmPreGainAt = 702;
constexpr int AgcAt = 996;
constexpr int EchoPreDelayAt = 1144;
constexpr int EchoDelayAt = 1146;
constexpr int EchoDelay2At = 1148;
constexpr int EchoRepeatAt = 1150;
constexpr int EchoRepeat2At = 1152;
constexpr int EchoGainAt = 1154;
constexpr int EchoDirectAt = 1156;
constexpr int EchoTypeAt = 1158;
constexpr int EchoStereoAt = 1160;
constexpr int RvbPreDelayAt = 1210;
constexpr int RvbSpaceAt = 1212;
constexpr int RvbExciterAt = 1214;
constexpr int RvbReflectAt = 1216;
constexpr int RvbGainAt = 1218;
constexpr int RvbTimeAt = 1220;
constexpr int RvbPolarityAt = 1222;
constexpr int EffectVolumeAt = 1224;
constexpr int EffectLimitAt = 1226;
constexpr int MuteAt = 1548;
constexpr int HiModeAt = 1550;
constexpr int MicEqBypassAt = 1552;
constexpr int MicLinkAt = 1554;
constexpr int MicVolumeAt = 1556;
constexpr int MicLimitAt = 1558;
constexpr int WorkStatusAt = 1560;
constexpr int EqBypassMaskAt = 1566;

constexpr std::uint16_t FlatGain = 120;
constexpr int ReverbChannel = 8;

bool IsInput(int ch) {
    return ch >= 0 && ch <= 2;
}
bool IsMic(int ch) {
    return ch == 0 || ch == 1;
}
bool IsOutput(int ch) {
    return ch >= 3 && ch <= 6;
}

int MuteBit(int item) {
    switch (item) {
    case 13:
        return 0;
    case 0:
        return 1;
    case 2:
        return 2;
    case 3:
        return 3;
    case 4:
        return 4;
    case 5:
        return 5;
    case 6:
        return 6;
    case 10:
        return 7;
    case 12:
        return 8;
    default:
        return -1;
    }
}

int DelayAt(int item) {
    switch (item) {
    case 4:
        return 894;
    case 5:
        return 992;
    case 9:
        return 796;
    case 10:
        return 798;
    case 11:
        return 1090;
    case 12:
        return 1092;
    default:
        return -1;
    }
}

std::uint16_t ReadWord(const std::uint8_t* img, int at) {
    return static_cast<std::uint16_t>(img[at] | (img[at + 1] << 8));
}

void WriteWord(std::uint8_t* img, int at, std::uint16_t v) {
    img[at] = static_cast<std::uint8_t>(v & 0xFF);
    img[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

PeqBand ReadBand(const std::uint8_t* img, int at) {
    PeqBand b{};
    b.gain = ReadWord(img, at);
    b.freq = ReadWord(img, at + 2);
    b.q = img[at + 4];
    b.type = img[at + 5];
    return b;
}

void WriteBand(std::uint8_t* img, int at, const PeqBand& b) {
    WriteWord(img, at, b.gain);
    WriteWord(img, at + 2, b.freq);
    img[at + 4] = b.q;
    img[at + 5] = b.type;
}

std::uint8_t* Raw(UnitImage& image) {
    return image.Bytes().data();
}
const std::uint8_t* Raw(const UnitImage& image) {
    return image.Bytes().data();
}

// Where band `band` of channel `ch` lives, with output bank A or B chosen
// by the caller; -1 when the channel has no such band.
int BandAt(int ch, int band, bool bankA) {
    if (band < 0)
        return -1;
    if (IsInput(ch))
        return band < LUnitControl::InputBandSlots ? InputBlock(ch) + BandSize * band : -1;
    if (IsOutput(ch)) {
        if (band >= LUnitControl::OutputBandSlots)
            return -1;
        return (bankA ? BankA(ch) : BankB(ch)) + BandSize * band;
    }
    if (ch == 7 || ch == 8) {
        if (band >= LUnitControl::EffectBandSlots)
            return -1;
        return (ch == 7 ? EchoEqAt : ReverbEqAt) + BandSize * band;
    }
    return -1;
}

// The cut filters: only the inputs and the subwoofer carry them. The other
// outputs hold EQ bands (Out1) or reserved records at those places.
int HighPassAt(int ch, bool bankA) {
    if (IsMic(ch))
        return BandAt(ch, MicHighPassBand, bankA);
    if (ch == 2)
        return BandAt(ch, MusicHighPassBand, bankA);
    if (ch == SubChannel)
        return BandAt(ch, SubHighPassBand, bankA);
    return -1;
}

int LowPassAt(int ch, bool bankA) {
    return ch == SubChannel ? BandAt(ch, SubLowPassBand, bankA) : -1;
}

int LimitAt(int ch) {
    if (ch == 0)
        return MicLimitAt;
    if (ch == 1 || ch == 2)
        return InputBlock(ch) + InLimit;
    return ch >= 3 ? EffectLimitAt : -1;
}

int PolarityAt(int ch) {
    if (IsInput(ch))
        return InputBlock(ch) + InPolarity;
    if (IsOutput(ch))
        return BankA(ch) + OutPolarity;
    return ch == ReverbChannel ? RvbPolarityAt : -1;
}

QString NameText(const std::uint8_t* bytes, int size) {
    return QString::fromLatin1(reinterpret_cast<const char*>(bytes), size);
}

} // namespace

LUnitControl::LUnitControl(ILUnitHost* host) : image_(UnitImage::Default()), host_(host) {}

std::uint8_t LUnitControl::Address() const {
    return host_ ? static_cast<std::uint8_t>(host_->GetDeviceAddress()) : 0;
}

void LUnitControl::Send(const LCmd& cmd, bool force, bool always) {
    if (!host_)
        return;
    if (!always && host_->IsSendSuppressed())
        return;
    host_->SendCommand(cmd, force, true);
}

// ---- setters -------------------------------------------------------------

void LUnitControl::SetGain(int channel, int value) {
    if (IsInput(channel))
        WriteWord(Raw(image_), InputBlock(channel) + InGain, static_cast<std::uint16_t>(value));
    Send(CM_MCS_GAIN(Address(), static_cast<std::uint8_t>(channel), static_cast<std::uint16_t>(value)),
         false);
}

void LUnitControl::SetLimit(int channel, std::uint8_t value) {
    if (int at = LimitAt(channel); at >= 0)
        WriteWord(Raw(image_), at, value);
    Send(CM_MCS_LIMIT(Address(), static_cast<std::uint8_t>(channel), value), false);
}

void LUnitControl::SetComp(int channel, const CompRecord& comp) {
    if (IsOutput(channel)) {
        std::uint8_t* img = Raw(image_);
        const int at = BankA(channel) + OutComp;
        WriteWord(img, at, comp.ratio);
        WriteWord(img, at + 2, comp.attack);
        WriteWord(img, at + 4, comp.release);
        WriteWord(img, at + 6, comp.threshold);
    }
    Send(CM_MCS_COMP(Address(), static_cast<std::uint8_t>(channel), comp), false);
}

void LUnitControl::SetComp(int channel, std::uint16_t ratio, std::uint16_t attack, std::uint16_t release,
                           std::uint16_t threshold) {
    CompRecord comp{};
    comp.ratio = ratio;
    comp.attack = attack;
    comp.release = release;
    comp.threshold = threshold;
    SetComp(channel, comp);
}

void LUnitControl::SetPolarity(std::uint8_t channel, std::uint8_t value) {
    if (int at = PolarityAt(channel); at >= 0)
        WriteWord(Raw(image_), at, value);
    Send(CM_MCS_POLARITY(Address(), channel, value), false);
}

void LUnitControl::StorePeq(int channel, int band, const PeqBand& record, std::uint8_t bypass) {
    const int at = BandAt(channel, band, GetHiMode() == 1);
    if (at < 0)
        return;
    WriteBand(Raw(image_), at, record);
    if (std::uint8_t* flag = BypassFlag(channel, band))
        *flag = bypass ? 1 : 0;
}

void LUnitControl::SendPeq(int channel, int band, const PeqBand& record, std::uint8_t bypass, bool force) {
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
    StorePeq(channel, band, record, bypass);
    SendPeq(channel, band, record, bypass, false);
}

void LUnitControl::SetPeqForced(int channel, int band, const PeqBand& record, std::uint8_t bypass) {
    StorePeq(channel, band, record, bypass);
    SendPeq(channel, band, record, bypass, true);
}

void LUnitControl::StoreHighPass(int channel, const PeqBand& record) {
    if (int at = HighPassAt(channel, GetHiMode() == 1); at >= 0)
        WriteBand(Raw(image_), at, record);
}

void LUnitControl::SetHighPass(int channel, const PeqBand& record) {
    StoreHighPass(channel, record);
    Send(CM_MCS_HIGH_PASS(Address(), static_cast<std::uint8_t>(channel), record.freq, record.type), false);
}

void LUnitControl::SetHighPassForced(int channel, const PeqBand& record) {
    StoreHighPass(channel, record);
    Send(CM_MCS_HIGH_PASS(Address(), static_cast<std::uint8_t>(channel), record.freq, record.type), true);
}

void LUnitControl::SetLowPass(int channel, const PeqBand& record) {
    if (int at = LowPassAt(channel, GetHiMode() == 1); at >= 0)
        WriteBand(Raw(image_), at, record);
    Send(CM_MCS_LOW_PASS(Address(), static_cast<std::uint8_t>(channel), record.freq, record.type), false);
}

void LUnitControl::SetBal(int channel, int source, std::uint16_t value) {
    if (IsOutput(channel) && source >= 0 && source <= 3) {
        const int block = GetHiMode() == 1 ? BankA(channel) : BankB(channel);
        WriteWord(Raw(image_), block + OutBalance + 2 * source, value);
    }
    Send(CM_MCS_BAL(Address(), static_cast<std::uint8_t>(channel), static_cast<std::uint8_t>(source),
                    static_cast<std::uint8_t>(value)),
         false);
}

void LUnitControl::SetDelay(int item, int samples) {
    if (int at = DelayAt(item); at >= 0)
        WriteWord(Raw(image_), at, static_cast<std::uint16_t>(samples));
    Send(CM_MCS_DELAY(Address(), static_cast<std::uint8_t>(item), static_cast<std::uint16_t>(samples)),
         false);
}

void LUnitControl::SetAgc(std::uint16_t value) {
    WriteWord(Raw(image_), AgcAt, value);
    Send(CM_MCS_AGC(Address(), static_cast<std::uint8_t>(value)), false);
}

void LUnitControl::SetMute(int item, std::uint8_t on) {
    if (int bit = MuteBit(item); bit >= 0) {
        std::uint16_t word = ReadWord(Raw(image_), MuteAt);
        const auto mask = static_cast<std::uint16_t>(1u << bit);
        word = on ? static_cast<std::uint16_t>(word | mask) : static_cast<std::uint16_t>(word & ~mask);
        WriteWord(Raw(image_), MuteAt, word);
    }
    Send(CM_MCS_MUTE(Address(), static_cast<std::uint8_t>(item), on), false);
}

void LUnitControl::SetAutoMute(int channel, std::uint16_t value) {
    if (IsInput(channel))
        WriteWord(Raw(image_), InputBlock(channel) + InGate, value);
    Send(CM_MCS_AUTO_MUTE(Address(), static_cast<std::uint8_t>(channel), static_cast<std::uint8_t>(value)),
         false);
}

void LUnitControl::SetFbt(int channel, std::uint8_t level) {
    if (IsMic(channel))
        WriteWord(Raw(image_), InputBlock(channel) + InFbt, level);
    Send(CM_MCS_FBT(Address(), static_cast<std::uint8_t>(channel), level), false);
}

void LUnitControl::SetMicExciter(int channel, int value) {
    if (IsMic(channel))
        WriteWord(Raw(image_), InputBlock(channel) + InXoverMode, static_cast<std::uint16_t>(value));
    Send(CM_MCS_MIC_EXCITER(Address(), static_cast<std::uint8_t>(channel), static_cast<std::uint8_t>(value)),
         false);
}

void LUnitControl::StoreExciterXover(std::uint8_t channel, std::int8_t gain, std::uint16_t freq,
                                     std::uint8_t high) {
    if (!IsInput(channel))
        return;
    const int block = InputBlock(channel);
    // The gain word carries the byte sign-extended.
    const auto gainWord = static_cast<std::uint16_t>(static_cast<std::int16_t>(gain));
    WriteWord(Raw(image_), block + (high ? InXoverHighGain : InXoverLowGain), gainWord);
    WriteWord(Raw(image_), block + (high ? InXoverHighFreq : InXoverLowFreq), freq);
}

void LUnitControl::StoreBbeXover(std::int8_t gain, std::uint16_t freq, std::uint8_t high) {
    StoreExciterXover(2, gain, freq, high);
}

void LUnitControl::SetBbe(std::uint16_t mode) {
    WriteWord(Raw(image_), InputBlock(2) + InXoverMode, mode);
    Send(CM_MCS_BBE(Address(), static_cast<std::uint8_t>(mode)), true);
}

void LUnitControl::SetKeyShift(std::uint16_t value) {
    WriteWord(Raw(image_), KeyShiftAt, value);
    Send(CM_MCS_KEYSHIFT(Address(), static_cast<std::uint8_t>(value)), false);
}

void LUnitControl::SetInSel(std::uint16_t input) {
    WriteWord(Raw(image_), InSelAt, input);
    Send(CM_MCS_IN_SEL(Address(), static_cast<std::uint8_t>(input)), false);
}

void LUnitControl::SetPreGain(int which, int value) {
    if (which == 0 || which == 1)
        WriteWord(Raw(image_), which == 0 ? DvdPreGainAt : BgmPreGainAt, static_cast<std::uint16_t>(value));
    Send(CM_MCS_PRE_GAIN(Address(), static_cast<std::uint8_t>(which), static_cast<std::uint8_t>(value)),
         false);
}

void LUnitControl::SetVolPercent(std::uint8_t which, std::uint16_t value) {
    WriteWord(Raw(image_), which == 0 ? MicVolumeAt : EffectVolumeAt, value);
    Send(CM_MCS_VOL_PERCENT(Address(), which, static_cast<std::uint8_t>(value)), false);
}

void LUnitControl::SetRvb(std::uint16_t value) {
    WriteWord(Raw(image_), RvbGainAt, value);
    Send(CM_MCS_RVB(Address(), static_cast<std::uint8_t>(value)), false);
}

void LUnitControl::SetRvbPreDelay(std::uint16_t value) {
    WriteWord(Raw(image_), RvbPreDelayAt, value);
    Send(CM_MCS_RVB_PREDLY(Address(), static_cast<std::uint8_t>(value)), false);
}

void LUnitControl::SetRvbTime(std::uint16_t value) {
    WriteWord(Raw(image_), RvbTimeAt, value);
    Send(CM_MCS_RVB_TIME(Address(), static_cast<std::uint8_t>(value)), false);
}

void LUnitControl::SetRvbStereo(std::uint16_t value) {
    WriteWord(Raw(image_), RvbSpaceAt, value);
    Send(CM_MCS_RVB_STEREO(Address(), static_cast<std::uint8_t>(value)), false);
}

void LUnitControl::SetRvbExciter(std::uint16_t value) {
    WriteWord(Raw(image_), RvbExciterAt, value);
    Send(CM_MCS_RVB_EXCITER(Address(), static_cast<std::uint8_t>(value)), false);
}

void LUnitControl::SetRvbReflect(std::uint16_t value) {
    WriteWord(Raw(image_), RvbReflectAt, value);
    Send(CM_MCS_RVB_REFLECT(Address(), static_cast<std::uint8_t>(value)), false);
}

void LUnitControl::SetHiMode(std::uint16_t value) {
    WriteWord(Raw(image_), HiModeAt, value);
    Send(CM_MCS_CMD(Address(), MCS_HI_MODE, static_cast<std::uint8_t>(value)), false);
}

void LUnitControl::SetMicEqBypass(std::uint16_t value) {
    WriteWord(Raw(image_), MicEqBypassAt, value);
    Send(CM_MCS_CMD(Address(), MCS_MIC_EQ_BYPASS, static_cast<std::uint8_t>(value)), false);
}

void LUnitControl::CopyMicChannel(int type) {
    std::uint8_t* img = Raw(image_);
    const int micA = InputBlock(0);
    const int micB = InputBlock(1);
    switch (type) {
    case 0:
        WriteWord(img, MicLinkAt, 1);
        std::memcpy(img + micB, img + micA, InputBlockSize);
        break;
    case 1:
        WriteWord(img, MicLinkAt, 1);
        std::memcpy(img + micA, img + micB, InputBlockSize);
        break;
    case 2:
        WriteWord(img, MicLinkAt, 0);
        std::memcpy(img + micB, img + micA, InputBlockSize);
        break;
    default:
        break;
    }
    Send(CM_MCS_CMD(Address(), MCS_MIC_LINK, static_cast<std::uint8_t>(type)), true);
}

void LUnitControl::SetWorkStatus(std::uint16_t value) {
    WriteWord(Raw(image_), WorkStatusAt, value);
}

void LUnitControl::SetEqBypassMask(std::uint16_t mask) {
    WriteWord(Raw(image_), EqBypassMaskAt, mask);
}

#define KQS_STORE_WORD(Name, At)                                                                             \
    std::uint16_t LUnitControl::Name(std::uint16_t value) {                                                  \
        WriteWord(Raw(image_), At, value);                                                                   \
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
    return IsInput(channel) ? ReadWord(Raw(image_), InputBlock(channel) + InGain) : 0;
}

std::uint8_t LUnitControl::GetLimit(int channel) const {
    const int at = LimitAt(channel);
    return static_cast<std::uint8_t>(ReadWord(Raw(image_), at >= 0 ? at : EffectLimitAt) & 0xFF);
}

CompRecord LUnitControl::GetComp(int channel) const {
    CompRecord comp{};
    if (IsOutput(channel)) {
        const std::uint8_t* img = Raw(image_);
        const int at = BankA(channel) + OutComp;
        comp.ratio = ReadWord(img, at);
        comp.attack = ReadWord(img, at + 2);
        comp.release = ReadWord(img, at + 4);
        comp.threshold = ReadWord(img, at + 6);
    }
    return comp;
}

bool LUnitControl::GetPolarity(int channel) const {
    const int at = PolarityAt(channel);
    return at >= 0 && ReadWord(Raw(image_), at) != 0;
}

PeqBand LUnitControl::GetPeqBand(int channel, int band) const {
    const int at = BandAt(channel, band, GetHiMode() == 1);
    return at >= 0 ? ReadBand(Raw(image_), at) : PeqBand{};
}

std::uint8_t LUnitControl::GetPeqBypass(int channel, int band) const {
    const std::uint8_t* flag = BypassFlag(channel, band);
    return flag ? *flag : 0;
}

PeqBand LUnitControl::GetDefaultPeqBand(int channel, int band) const {
    const int at = BandAt(channel, band, true);
    return at >= 0 ? ReadBand(Raw(UnitImage::Default()), at) : PeqBand{};
}

PeqBand LUnitControl::GetHighPass(int channel) const {
    const int at = HighPassAt(channel, GetHiMode() == 1);
    return at >= 0 ? ReadBand(Raw(image_), at) : PeqBand{};
}

PeqBand LUnitControl::GetLowPass(int channel) const {
    const int at = LowPassAt(channel, GetHiMode() == 1);
    return at >= 0 ? ReadBand(Raw(image_), at) : PeqBand{};
}

std::uint16_t LUnitControl::GetBal(int channel, int source) const {
    if (!IsOutput(channel) || source < 0 || source > 3)
        return 0;
    const int block = GetHiMode() == 1 ? BankA(channel) : BankB(channel);
    return ReadWord(Raw(image_), block + OutBalance + 2 * source);
}

std::uint16_t LUnitControl::GetDelay(int item) const {
    const int at = DelayAt(item);
    return at >= 0 ? ReadWord(Raw(image_), at) : 0;
}

bool LUnitControl::GetMute(int item) const {
    const int bit = MuteBit(item);
    return bit >= 0 && (ReadWord(Raw(image_), MuteAt) >> bit & 1u) != 0;
}

std::uint16_t LUnitControl::GetAutoMute(int channel) const {
    return IsInput(channel) ? ReadWord(Raw(image_), InputBlock(channel) + InGate) : 0;
}

std::uint8_t LUnitControl::GetFbtLevel(int channel) const {
    return IsMic(channel)
               ? static_cast<std::uint8_t>(ReadWord(Raw(image_), InputBlock(channel) + InFbt) & 0xFF)
               : 0;
}

std::uint16_t LUnitControl::GetPreGain(int which) const {
    if (which == 0)
        return ReadWord(Raw(image_), DvdPreGainAt);
    if (which == 1)
        return ReadWord(Raw(image_), BgmPreGainAt);
    return 0;
}

std::uint16_t LUnitControl::GetVolPercent(int which) const {
    return ReadWord(Raw(image_), which == 0 ? MicVolumeAt : EffectVolumeAt);
}

std::uint16_t LUnitControl::GetKeyShift() const {
    return ReadWord(Raw(image_), KeyShiftAt);
}
std::uint16_t LUnitControl::GetInputSelect() const {
    return ReadWord(Raw(image_), InSelAt);
}
std::uint16_t LUnitControl::GetMicLink() const {
    return ReadWord(Raw(image_), MicLinkAt);
}
std::uint16_t LUnitControl::GetWorkStatus() const {
    return ReadWord(Raw(image_), WorkStatusAt);
}
std::uint16_t LUnitControl::GetHiMode() const {
    return ReadWord(Raw(image_), HiModeAt);
}
std::uint16_t LUnitControl::GetMicEqBypass() const {
    return ReadWord(Raw(image_), MicEqBypassAt);
}
std::uint16_t LUnitControl::GetEqBypassMask() const {
    return ReadWord(Raw(image_), EqBypassMaskAt);
}
std::uint16_t LUnitControl::GetAgc() const {
    return ReadWord(Raw(image_), AgcAt);
}

XoverRecord LUnitControl::GetExciterXover(int channel) const {
    XoverRecord x;
    if (!IsInput(channel))
        return x;
    const std::uint8_t* img = Raw(image_);
    const int block = InputBlock(channel);
    x.lowGain = ReadWord(img, block + InXoverLowGain);
    x.lowFreq = ReadWord(img, block + InXoverLowFreq);
    x.highGain = ReadWord(img, block + InXoverHighGain);
    x.highFreq = ReadWord(img, block + InXoverHighFreq);
    x.mode = ReadWord(img, block + InXoverMode);
    return x;
}

XoverRecord LUnitControl::GetBbeXover() const {
    return GetExciterXover(2);
}

std::uint16_t LUnitControl::GetEchoPreDelay() const {
    return ReadWord(Raw(image_), EchoPreDelayAt);
}
std::uint16_t LUnitControl::GetEchoDelay() const {
    return ReadWord(Raw(image_), EchoDelayAt);
}
std::uint16_t LUnitControl::GetEchoDelay2() const {
    return ReadWord(Raw(image_), EchoDelay2At);
}
std::uint16_t LUnitControl::GetEchoRepeat() const {
    return ReadWord(Raw(image_), EchoRepeatAt);
}
std::uint16_t LUnitControl::GetEchoRepeat2() const {
    return ReadWord(Raw(image_), EchoRepeat2At);
}
std::uint16_t LUnitControl::GetEchoGain() const {
    return ReadWord(Raw(image_), EchoGainAt);
}
std::uint16_t LUnitControl::GetEchoDirect() const {
    return ReadWord(Raw(image_), EchoDirectAt);
}
std::uint16_t LUnitControl::GetEchoType() const {
    return ReadWord(Raw(image_), EchoTypeAt);
}
std::uint16_t LUnitControl::GetEchoStereo() const {
    return ReadWord(Raw(image_), EchoStereoAt);
}
std::uint16_t LUnitControl::GetRvbPreDelay() const {
    return ReadWord(Raw(image_), RvbPreDelayAt);
}
std::uint16_t LUnitControl::GetRvbSpace() const {
    return ReadWord(Raw(image_), RvbSpaceAt);
}
std::uint16_t LUnitControl::GetRvbExciter() const {
    return ReadWord(Raw(image_), RvbExciterAt);
}
std::uint16_t LUnitControl::GetRvbReflect() const {
    return ReadWord(Raw(image_), RvbReflectAt);
}
std::uint16_t LUnitControl::GetRvbGain() const {
    return ReadWord(Raw(image_), RvbGainAt);
}
std::uint16_t LUnitControl::GetRvbTime() const {
    return ReadWord(Raw(image_), RvbTimeAt);
}

EchoRecord LUnitControl::GetEcho() const {
    const std::uint8_t* img = Raw(image_);
    EchoRecord e{};
    e.preDelay = ReadWord(img, EchoPreDelayAt);
    e.delay = ReadWord(img, EchoDelayAt);
    e.delay2 = ReadWord(img, EchoDelay2At);
    e.repeat = ReadWord(img, EchoRepeatAt);
    e.repeat2 = ReadWord(img, EchoRepeat2At);
    e.gain = ReadWord(img, EchoGainAt);
    e.direct = ReadWord(img, EchoDirectAt);
    e.type = ReadWord(img, EchoTypeAt);
    e.stereo = ReadWord(img, EchoStereoAt);
    return e;
}

// ---- bypass flags --------------------------------------------------------

std::uint8_t* LUnitControl::BypassFlag(int channel, int band) {
    return const_cast<std::uint8_t*>(std::as_const(*this).BypassFlag(channel, band));
}

const std::uint8_t* LUnitControl::BypassFlag(int channel, int band) const {
    if (band < 0)
        return nullptr;
    if (IsInput(channel))
        return band < InputBandSlots ? &bypassA_[channel][band] : nullptr;
    if (IsOutput(channel)) {
        if (band >= OutputBandSlots)
            return nullptr;
        return GetHiMode() == 1 ? &bypassA_[channel][band] : &bypassB_[channel - 3][band];
    }
    if (channel == 7 || channel == 8)
        return band < EffectBandSlots ? &bypassEffect_[channel - 7][band] : nullptr;
    return nullptr;
}

void LUnitControl::ClearBypassFlags() {
    std::memset(bypassA_, 0, sizeof bypassA_);
    std::memset(bypassEffect_, 0, sizeof bypassEffect_);
    std::memset(bypassB_, 0, sizeof bypassB_);
}

// ---- preset slots --------------------------------------------------------

void LUnitControl::SetPresetFlags(std::span<const std::uint8_t> reply) {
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

const std::uint8_t* LUnitControl::GetPresetName() const {
    return Raw(image_) + 1;
}

QString LUnitControl::GetPresetNameText() const {
    return NameText(GetPresetName(), PresetNameLength);
}

void LUnitControl::SetPresetName(std::span<const std::uint8_t> name) {
    std::uint8_t* dst = Raw(image_) + 1;
    for (int i = 0; i < PresetNameLength; ++i)
        dst[i] = static_cast<std::size_t>(i) < name.size() ? name[i] : ' ';
}

void LUnitControl::ResetPresetNames() {
    if (!host_)
        return;
    const QString text = QStringLiteral("Default");
    for (int row = 1; row <= PresetSlotCount; ++row) {
        host_->SetRecallPresetName(row, text);
        host_->SetStorePresetName(row - 1, text);
    }
}

void LUnitControl::ShowSlotName(int row, std::span<const std::uint8_t> reply) {
    if (!host_ || row < 1 || row > PresetSlotCount)
        return;
    std::uint8_t name[PresetNameLength];
    for (int i = 0; i < PresetNameLength; ++i) {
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
    std::memcpy(Raw(image_) + EffectBlockAt, EffectPresetTable[index].data(), EffectPresetSize);
    // The preset's bands go out active, so the model must not keep showing
    // them bypassed.
    std::memset(bypassEffect_, 0, sizeof bypassEffect_);

    const std::uint8_t addr = Address();
    const std::uint8_t* img = Raw(image_);
    auto low = [&](int at) { return static_cast<std::uint8_t>(img[at]); };
    auto send = [&](const LCmd& cmd) { Send(cmd, true, true); };
    for (int b = 0; b < 5; ++b)
        send(CM_MCS_PEQ(addr, 7, static_cast<std::uint8_t>(b), ReadBand(img, EchoEqAt + BandSize * b)));
    for (int b = 0; b < 5; ++b)
        send(CM_MCS_PEQ(addr, 8, static_cast<std::uint8_t>(b), ReadBand(img, ReverbEqAt + BandSize * b)));
    send(CM_MCS_VOL_PERCENT(addr, 7, low(EffectVolumeAt)));
    send(CM_MCS_LIMIT(addr, 7, low(EffectLimitAt)));
    send(CM_MCS_CMD(addr, MCS_ECHO_TYPE, low(EchoTypeAt)));
    const EchoRecord echo = GetEcho();
    send(CM_MCS_ECHO2(addr, echo));
    send(CM_MCS_ECHO(addr, echo));
    send(CM_MCS_RVB_PREDLY(addr, low(RvbPreDelayAt)));
    send(CM_MCS_RVB_TIME(addr, low(RvbTimeAt)));
    send(CM_MCS_RVB(addr, low(RvbGainAt)));
    send(CM_MCS_RVB_EXCITER(addr, low(RvbExciterAt)));
    send(CM_MCS_RVB_STEREO(addr, low(RvbSpaceAt)));
    send(CM_MCS_RVB_REFLECT(addr, low(RvbReflectAt)));
    // The block also resets the reverb polarity; without this the unit could
    // stay inverted while the image says normal.
    send(CM_MCS_POLARITY(addr, ReverbChannel, low(RvbPolarityAt)));
}
