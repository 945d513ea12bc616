#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// One EQ band or cut filter as the image, the files and the commands carry it.
// For a cut filter, type is the slope code and gain and Q are only carried.
struct PeqBand {
    std::uint16_t gain = 0; // gain index, 120 = 0 dB
    std::uint16_t freq = 0; // frequency index, 170 = 1 kHz
    std::uint8_t q = 0;     // Q index into QValueTable
    std::uint8_t type = 0;  // band type 0..4, or slope code 0..10

    static constexpr std::size_t Size = 6;

    // Every field pulled into its range, for use as a table index.
    PeqBand Clamped(bool cutFilter = false) const;
    double Frequency() const; // Hz, frequency index clamped
    double GainDb() const;    // gain index clamped
    double QValue() const;    // Q index clamped

    bool operator==(const PeqBand&) const = default;
};

// The four compressor words of an output.
struct CompRecord {
    std::uint16_t ratio = 0; // index into RatioTexts/RatioValues, 15 = limiting
    std::uint16_t attack = 0;
    std::uint16_t release = 0;
    std::uint16_t threshold = 0;

    bool operator==(const CompRecord&) const = default;
};

// The nine echo words of the effect block, in image order.
struct EchoRecord {
    std::uint16_t preDelay = 0;
    std::uint16_t delay = 0;  // left when stereo
    std::uint16_t delay2 = 0; // right
    std::uint16_t repeat = 0; // left when stereo
    std::uint16_t repeat2 = 0;
    std::uint16_t gain = 0;
    std::uint16_t direct = 0;
    std::uint16_t type = 0;   // 0 mode 1, 1 mode 2
    std::uint16_t stereo = 0; // 0 mono, 1 stereo

    static constexpr int Words = 9;
    std::uint16_t Word(int i) const;
    void SetWord(int i, std::uint16_t v);

    bool operator==(const EchoRecord&) const = default;
};

// Output bank A is in use while the hi mode word is 1, bank B otherwise. It
// holds the outputs' EQ, filters and balances; compressor, polarity, delays
// and AGC live in bank A whatever the mode.
enum class OutputBank { A, B };

// Channel indexes.
enum Channel : int {
    ChMicA = 0,
    ChMicB = 1,
    ChMusic = 2,
    ChOut1 = 3,
    ChOut2 = 4,
    ChOut3 = 5,
    ChOut4 = 6,
    ChEchoEq = 7,
    ChReverbEq = 8,
    ChannelCount = 9
};

// Word fields of an input block (offsets inside the block). The music block
// uses the exciter words for its enhancer and the exciter switch for the
// enhancer mode; the last four words are reserved on the microphones, the
// feedback level on the music.
enum class InputField : std::uint16_t {
    Gate = 204,
    ExciterLowGain = 206, // stored sign-extended
    ExciterLowFreq = 208,
    ExciterHighGain = 210, // stored sign-extended
    ExciterHighFreq = 212,
    ExciterOn = 214, // music: enhancer mode 0 off, 1 on, 2 auto
    Gain = 216,
    Limit = 218,
    Polarity = 220,
    FbtLevel = 222,
    KeyShift = 224,
    InputSelect = 226,
    DvdPreGain = 228,
    BgmPreGain = 230,
};

// Reverb and effect words (absolute offsets).
enum class ReverbField : std::uint16_t {
    PreDelay = 1210,
    Space = 1212,
    Exciter = 1214,
    Reflect = 1216,
    Gain = 1218,
    Time = 1220,
    Polarity = 1222,
    EffectVolume = 1224,
    EffectLimit = 1226,
};

// Mix sources of an output's balance words.
enum BalanceSource : int { BalMic = 0, BalMusic = 1, BalEcho = 2, BalReverb = 3 };

namespace ImageLayout {
inline constexpr std::size_t Size = 1568;

inline constexpr std::size_t PresetMark = 0;
inline constexpr std::size_t PresetName = 1;
inline constexpr std::size_t PresetNameLength = 7;

inline constexpr std::size_t InputStart = 8;
inline constexpr std::size_t InputBlockSize = 232;
inline constexpr int InputBands = 34;
inline constexpr int MicHighPassBand = 21;
inline constexpr int MusicHighPassBand = 11;

inline constexpr std::size_t BankAStart = 704;
inline constexpr std::size_t BankABlockSize = 98;
inline constexpr std::size_t BankBStart = 1228;
inline constexpr std::size_t BankBBlockSize = 80;
inline constexpr int OutputBands = 12;
inline constexpr int Out3HighPassBand = 6;
inline constexpr int Out3LowPassBand = 7;
// Inside an output block.
inline constexpr std::size_t OutBalances = 72;
inline constexpr std::size_t OutComp = 80;
inline constexpr std::size_t OutReserved = 88;
inline constexpr std::size_t OutPolarity = 90;
inline constexpr std::size_t OutDelayLeft = 92;
inline constexpr std::size_t OutDelayRight = 94;
inline constexpr std::size_t OutAgc = 96;

inline constexpr std::size_t EffectStart = 1096;
inline constexpr std::size_t EffectSize = 132;
inline constexpr std::size_t EchoEq = 1096;
inline constexpr std::size_t EchoWords = 1144;
inline constexpr std::size_t ReverbEq = 1162;
inline constexpr int EffectBands = 8;

inline constexpr std::size_t MuteBits = 1548;
inline constexpr std::size_t HiMode = 1550;
inline constexpr std::size_t MicEqBypass = 1552;
inline constexpr std::size_t MicLink = 1554;
inline constexpr std::size_t MicMasterVolume = 1556;
inline constexpr std::size_t MicMasterLimit = 1558;
inline constexpr std::size_t WorkStatus = 1560;
inline constexpr std::size_t Reserved1562 = 1562;
inline constexpr std::size_t Reserved1564 = 1564;
inline constexpr std::size_t EqBypassMask = 1566;

// -1 where the arguments name no field.
int InputBase(int channel);
int BankBase(OutputBank bank, int channel);
// Bands of channels 0..8; outputs in the given bank.
int BandOffset(OutputBank bank, int channel, int band);
int BandsOf(int channel); // bands the layout holds: 34, 12 or 8
// High-pass of Mic A, Mic B, Music (their input block) and Out3 (bank band 6).
int HighPassOffset(OutputBank bank, int channel);
int BalanceOffset(OutputBank bank, int channel, int source);
// Output delay words by the delay command's item: 4 Out2, 5 Out3,
// 9/10 Out1 left/right, 11/12 Out4 left/right.
int DelayItemOffset(int item);
// Bit of the mute word for a mute item: 13 all, 0, 2, 3, 4, 5, 6, 10, 12.
int MuteItemBit(int item);
} // namespace ImageLayout

// The unit's whole parameter set as one fixed byte record of little-endian
// words. Bytes are kept as they came, reserved fields included; accessors
// never reach outside the record.
class UnitImage {
public:
    static constexpr std::size_t Size = ImageLayout::Size;

    UnitImage() = default; // all zero
    // The first Size bytes; a shorter source leaves the rest zero.
    explicit UnitImage(std::span<const std::uint8_t> bytes);
    // The built-in default image the model starts from.
    static const UnitImage& Default();

    std::span<const std::uint8_t, Size> Bytes() const { return bytes_; }
    std::span<std::uint8_t, Size> Bytes() { return bytes_; }

    // Raw access; out-of-range offsets read 0 and write nothing.
    std::uint8_t Byte(std::size_t off) const;
    void SetByte(std::size_t off, std::uint8_t v);
    std::uint16_t Word(std::size_t off) const;
    void SetWord(std::size_t off, std::uint16_t v);
    std::int16_t SignedWord(std::size_t off) const { return static_cast<std::int16_t>(Word(off)); }
    PeqBand BandAt(std::size_t off) const;
    void SetBandAt(std::size_t off, const PeqBand& band);

    // Top of the image.
    std::uint8_t PresetMark() const { return Byte(ImageLayout::PresetMark); }
    void SetPresetMark(std::uint8_t v) { SetByte(ImageLayout::PresetMark, v); }
    std::string PresetName() const;            // the 7 bytes as stored
    void SetPresetName(std::string_view name); // cut or padded with spaces to 7

    // Banks.
    OutputBank CurrentBank() const { return HiMode() == 1 ? OutputBank::A : OutputBank::B; }

    // EQ band b of channel 0..8; outputs in the current bank.
    PeqBand Band(int channel, int band) const { return BandInBank(CurrentBank(), channel, band); }
    void SetBand(int channel, int band, const PeqBand& v) { SetBandInBank(CurrentBank(), channel, band, v); }
    PeqBand BandInBank(OutputBank bank, int channel, int band) const;
    void SetBandInBank(OutputBank bank, int channel, int band, const PeqBand& v);

    // Low-cut of Mic A, Mic B, Music and Out3; high-cut of Out3 alone.
    PeqBand HighPass(int channel) const;
    void SetHighPass(int channel, const PeqBand& v);
    PeqBand Out3LowPass() const;
    void SetOut3LowPass(const PeqBand& v);

    // Input blocks, channels 0..2.
    std::uint16_t InputWord(int channel, InputField f) const;
    void SetInputWord(int channel, InputField f, std::uint16_t v);

    // Outputs, channels 3..6.
    std::uint16_t Balance(int channel, int source) const;
    void SetBalance(int channel, int source, std::uint16_t v);
    std::uint16_t BalanceInBank(OutputBank bank, int channel, int source) const;
    void SetBalanceInBank(OutputBank bank, int channel, int source, std::uint16_t v);
    CompRecord Comp(int channel) const;
    void SetComp(int channel, const CompRecord& c);
    std::uint16_t OutputPolarity(int channel) const;
    void SetOutputPolarity(int channel, std::uint16_t v);
    // side 0 left (or the only delay), 1 right
    std::uint16_t OutputDelay(int channel, int side) const;
    void SetOutputDelay(int channel, int side, std::uint16_t v);
    std::uint16_t Out3Agc() const;
    void SetOut3Agc(std::uint16_t v);

    // Effect block.
    EchoRecord Echo() const;
    void SetEcho(const EchoRecord& e);
    std::uint16_t Reverb(ReverbField f) const { return Word(static_cast<std::size_t>(f)); }
    void SetReverb(ReverbField f, std::uint16_t v) { SetWord(static_cast<std::size_t>(f), v); }
    std::span<const std::uint8_t, ImageLayout::EffectSize> EffectBlock() const;
    void SetEffectBlock(std::span<const std::uint8_t, ImageLayout::EffectSize> block);

    // Flag words.
    std::uint16_t MuteBits() const { return Word(ImageLayout::MuteBits); }
    void SetMuteBits(std::uint16_t v) { SetWord(ImageLayout::MuteBits, v); }
    bool Muted(int item) const;
    void SetMuted(int item, bool on); // items without a bit change nothing
    std::uint16_t HiMode() const { return Word(ImageLayout::HiMode); }
    void SetHiMode(std::uint16_t v) { SetWord(ImageLayout::HiMode, v); }
    std::uint16_t MicEqBypass() const { return Word(ImageLayout::MicEqBypass); }
    void SetMicEqBypass(std::uint16_t v) { SetWord(ImageLayout::MicEqBypass, v); }
    std::uint16_t MicLink() const { return Word(ImageLayout::MicLink); }
    void SetMicLink(std::uint16_t v) { SetWord(ImageLayout::MicLink, v); }
    std::uint16_t MicMasterVolume() const { return Word(ImageLayout::MicMasterVolume); }
    void SetMicMasterVolume(std::uint16_t v) { SetWord(ImageLayout::MicMasterVolume, v); }
    std::uint16_t MicMasterLimit() const { return Word(ImageLayout::MicMasterLimit); }
    void SetMicMasterLimit(std::uint16_t v) { SetWord(ImageLayout::MicMasterLimit, v); }
    std::uint16_t WorkStatus() const { return Word(ImageLayout::WorkStatus); }
    void SetWorkStatus(std::uint16_t v) { SetWord(ImageLayout::WorkStatus, v); }
    std::uint16_t EqBypassMask() const { return Word(ImageLayout::EqBypassMask); }
    void SetEqBypassMask(std::uint16_t v) { SetWord(ImageLayout::EqBypassMask, v); }

    bool operator==(const UnitImage&) const = default;

private:
    std::array<std::uint8_t, Size> bytes_{};
};
