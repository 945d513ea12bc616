/*
 * Gives typed access to the flat byte image of a unit's parameters. The ImageLayout functions turn
 * a channel, bank, band or item into an offset or bit number, with -1 for one that does not exist.
 * The UnitImage accessors test for that and then go through Word, SetWord, BandAt and SetBandAt,
 * which check against the image size. A refused read gives zero or a default record, and a refused
 * write changes nothing. BuildDefault fills the factory image through the same setters.
 */
#include "protocol/ParamImage.h"

#include "protocol/Constants.h"

#include <algorithm>

using namespace ImageLayout;

// Returns a copy with each index cut to its maximum; the fields are unsigned, so no lower limit is
// needed. The type field has two readings, a slope code for cut filters and a band type otherwise,
// and the caller has to say which applies.
PeqBand PeqBand::Clamped(bool cutFilter) const {
    PeqBand b = *this;
    b.gain = std::min<std::uint16_t>(gain, GainIndexMax);
    b.freq = std::min<std::uint16_t>(freq, FreqIndexMax);
    b.q = std::min<std::uint8_t>(q, QIndexMax);
    b.type = std::min<std::uint8_t>(type, cutFilter ? SlopeCodeMax : BandTypeMax);
    return b;
}

double PeqBand::Frequency() const {
    // The index is limited first, so a stored value past the maximum converts like FreqIndexMax.
    return IndexToFreq(std::min<int>(freq, FreqIndexMax));
}
double PeqBand::GainDb() const {
    return IndexToGain(std::min<int>(gain, GainIndexMax));
}
double PeqBand::QValue() const {
    return QValueAt(q);
}

std::uint16_t EchoRecord::Word(int i) const {
    // This order is the order of the words in the image, since Echo and SetEcho walk it by index.
    // The pointer table in SetWord must list the fields the same way.
    const std::uint16_t w[Words] = {preDelay, delay, delay2, repeat, repeat2, gain, direct, type, stereo};
    return i >= 0 && i < Words ? w[i] : 0;
}

void EchoRecord::SetWord(int i, std::uint16_t v) {
    std::uint16_t* w[Words] = {&preDelay, &delay, &delay2, &repeat, &repeat2, &gain, &direct, &type, &stereo};
    if (i >= 0 && i < Words)
        *w[i] = v;
}

namespace ImageLayout {

int InputBase(int channel) {
    if (channel < ChMicA || channel > ChMusic)
        return -1;
    return static_cast<int>(InputStart + InputBlockSize * channel);
}

// The banks differ in block size as well as start, so an offset in one bank cannot be turned into
// the other's by adding a constant.
int BankBase(OutputBank bank, int channel) {
    if (channel < ChOut1 || channel > ChOut4)
        return -1;
    const int k = channel - ChOut1;
    return static_cast<int>(bank == OutputBank::A ? BankAStart + BankABlockSize * k
                                                  : BankBStart + BankBBlockSize * k);
}

int BandsOf(int channel) {
    if (channel >= ChMicA && channel <= ChMusic)
        return InputBands;
    if (channel >= ChOut1 && channel <= ChOut4)
        return OutputBands;
    if (channel == ChEchoEq || channel == ChReverbEq)
        return EffectBands;
    // Zero bands makes BandOffset refuse every band of an unknown channel.
    return 0;
}

// Bank matters only for the output channels; inputs and effect EQs have one set of bands.
int BandOffset(OutputBank bank, int channel, int band) {
    // This also rejects unknown channels, so the base found below is never -1. The comparisons
    // that follow rely on channel numbers rising from inputs through outputs to the effect EQs.
    if (band < 0 || band >= BandsOf(channel))
        return -1;
    int base;
    if (channel <= ChMusic)
        base = InputBase(channel);
    else if (channel <= ChOut4)
        base = BankBase(bank, channel);
    else
        base = static_cast<int>(channel == ChEchoEq ? EchoEq : ReverbEq);
    return base + static_cast<int>(PeqBand::Size) * band;
}

// Gives -1 for a channel without a high-pass. Only Out3 has one per bank.
int HighPassOffset(OutputBank bank, int channel) {
    if (channel == ChMicA || channel == ChMicB)
        return BandOffset(bank, channel, MicHighPassBand);
    if (channel == ChMusic)
        return BandOffset(bank, channel, MusicHighPassBand);
    if (channel == ChOut3)
        return BandOffset(bank, channel, Out3HighPassBand);
    return -1;
}

// Both banks hold balances, one word per source counted from BalMic.
int BalanceOffset(OutputBank bank, int channel, int source) {
    const int base = BankBase(bank, channel);
    if (base < 0 || source < BalMic || source > BalReverb)
        return -1;
    return base + static_cast<int>(OutBalances) + 2 * source;
}

// Delays exist only in bank A, whatever bank is current. Out1 and Out4 use both sides; Out2 and
// Out3 use just the left word.
int DelayItemOffset(int item) {
    switch (item) {
    case 4:
        return BankBase(OutputBank::A, ChOut2) + OutDelayLeft;
    case 5:
        return BankBase(OutputBank::A, ChOut3) + OutDelayLeft;
    case 9:
        return BankBase(OutputBank::A, ChOut1) + OutDelayLeft;
    case 10:
        return BankBase(OutputBank::A, ChOut1) + OutDelayRight;
    case 11:
        return BankBase(OutputBank::A, ChOut4) + OutDelayLeft;
    case 12:
        return BankBase(OutputBank::A, ChOut4) + OutDelayRight;
    default:
        return -1;
    }
}

// Items 3 to 6 match their bit numbers and the others do not: item 10 is bit 7, mask 0x80. The
// masks in ApplyPresetImage follow the same mapping, so change both together.
int MuteItemBit(int item) {
    switch (item) {
    case 13:
        return 0;
    case 0:
        return 1;
    case 2:
        return 2;
    case 3:
    case 4:
    case 5:
    case 6:
        return item;
    case 10:
        return 7;
    case 12:
        return 8;
    default:
        return -1;
    }
}

} // namespace ImageLayout

UnitImage::UnitImage(std::span<const std::uint8_t> bytes) {
    // Bytes past the image size are ignored, and a shorter span fills only the front.
    std::copy_n(bytes.begin(), std::min(bytes.size(), Size), bytes_.begin());
}

std::uint8_t UnitImage::Byte(std::size_t off) const {
    return off < Size ? bytes_[off] : 0;
}

void UnitImage::SetByte(std::size_t off, std::uint8_t v) {
    if (off < Size)
        bytes_[off] = v;
}

std::uint16_t UnitImage::Word(std::size_t off) const {
    // Low byte first: 2C 01 reads as 300. At the last byte of the image the high half reads as 0.
    return static_cast<std::uint16_t>(Byte(off) | Byte(off + 1) << 8);
}

void UnitImage::SetWord(std::size_t off, std::uint16_t v) {
    // Unlike Word, which can read half a word at the end, this writes both bytes or none.
    if (off + 1 >= Size)
        return;
    bytes_[off] = static_cast<std::uint8_t>(v);
    bytes_[off + 1] = static_cast<std::uint8_t>(v >> 8);
}

PeqBand UnitImage::BandAt(std::size_t off) const {
    // Checking the whole record here is what allows the direct indexing of q and type below.
    if (off + PeqBand::Size > Size)
        return {};
    return {Word(off), Word(off + 2), bytes_[off + 4], bytes_[off + 5]};
}

void UnitImage::SetBandAt(std::size_t off, const PeqBand& band) {
    if (off + PeqBand::Size > Size)
        return;
    SetWord(off, band.gain);
    SetWord(off + 2, band.freq);
    bytes_[off + 4] = band.q;
    bytes_[off + 5] = band.type;
}

std::string UnitImage::PresetName() const {
    // The full fixed length is returned, so the padding spaces from SetPresetName are included.
    return std::string(reinterpret_cast<const char*>(&bytes_[ImageLayout::PresetName]), PresetNameLength);
}

void UnitImage::SetPresetName(std::string_view name) {
    // Writes the whole field every time, so nothing of a longer old name remains; a name that is
    // too long is cut.
    for (std::size_t i = 0; i < PresetNameLength; ++i)
        bytes_[ImageLayout::PresetName + i] = i < name.size() ? static_cast<std::uint8_t>(name[i]) : ' ';
}

PeqBand UnitImage::BandInBank(OutputBank bank, int channel, int band) const {
    const int off = BandOffset(bank, channel, band);
    return off < 0 ? PeqBand{} : BandAt(off);
}

void UnitImage::SetBandInBank(OutputBank bank, int channel, int band, const PeqBand& v) {
    const int off = BandOffset(bank, channel, band);
    if (off >= 0)
        SetBandAt(off, v);
}

PeqBand UnitImage::HighPass(int channel) const {
    // The current bank makes a difference only for Out3.
    const int off = HighPassOffset(CurrentBank(), channel);
    return off < 0 ? PeqBand{} : BandAt(off);
}

void UnitImage::SetHighPass(int channel, const PeqBand& v) {
    const int off = HighPassOffset(CurrentBank(), channel);
    if (off >= 0)
        SetBandAt(off, v);
}

PeqBand UnitImage::Out3LowPass() const {
    return Band(ChOut3, Out3LowPassBand);
}

void UnitImage::SetOut3LowPass(const PeqBand& v) {
    SetBand(ChOut3, Out3LowPassBand, v);
}

std::uint16_t UnitImage::InputWord(int channel, InputField f) const {
    const int base = InputBase(channel);
    // The enum value of a field is its byte offset within the input block.
    return base < 0 ? 0 : Word(base + static_cast<std::size_t>(f));
}

void UnitImage::SetInputWord(int channel, InputField f, std::uint16_t v) {
    const int base = InputBase(channel);
    if (base >= 0)
        SetWord(base + static_cast<std::size_t>(f), v);
}

std::uint16_t UnitImage::Balance(int channel, int source) const {
    // Follows the current bank, so the same call can give another value after a bank switch.
    // BalanceInBank reads a fixed bank.
    return BalanceInBank(CurrentBank(), channel, source);
}

void UnitImage::SetBalance(int channel, int source, std::uint16_t v) {
    SetBalanceInBank(CurrentBank(), channel, source, v);
}

std::uint16_t UnitImage::BalanceInBank(OutputBank bank, int channel, int source) const {
    const int off = BalanceOffset(bank, channel, source);
    return off < 0 ? 0 : Word(off);
}

void UnitImage::SetBalanceInBank(OutputBank bank, int channel, int source, std::uint16_t v) {
    const int off = BalanceOffset(bank, channel, source);
    if (off >= 0)
        SetWord(off, v);
}

CompRecord UnitImage::Comp(int channel) const {
    // Compressor, polarity, delay and AGC are kept in bank A alone, so these accessors do not
    // depend on the current bank.
    const int base = BankBase(OutputBank::A, channel);
    if (base < 0)
        return {};
    const std::size_t o = base + OutComp;
    return {Word(o), Word(o + 2), Word(o + 4), Word(o + 6)};
}

void UnitImage::SetComp(int channel, const CompRecord& c) {
    const int base = BankBase(OutputBank::A, channel);
    if (base < 0)
        return;
    const std::size_t o = base + OutComp;
    SetWord(o, c.ratio);
    SetWord(o + 2, c.attack);
    SetWord(o + 4, c.release);
    SetWord(o + 6, c.threshold);
}

std::uint16_t UnitImage::OutputPolarity(int channel) const {
    const int base = BankBase(OutputBank::A, channel);
    return base < 0 ? 0 : Word(base + OutPolarity);
}

void UnitImage::SetOutputPolarity(int channel, std::uint16_t v) {
    const int base = BankBase(OutputBank::A, channel);
    if (base >= 0)
        SetWord(base + OutPolarity, v);
}

std::uint16_t UnitImage::OutputDelay(int channel, int side) const {
    const int base = BankBase(OutputBank::A, channel);
    // Side 0 is left and 1 is right; other sides read as 0 and are not written by SetOutputDelay.
    if (base < 0 || side < 0 || side > 1)
        return 0;
    return Word(base + (side ? OutDelayRight : OutDelayLeft));
}

void UnitImage::SetOutputDelay(int channel, int side, std::uint16_t v) {
    const int base = BankBase(OutputBank::A, channel);
    if (base >= 0 && side >= 0 && side <= 1)
        SetWord(base + (side ? OutDelayRight : OutDelayLeft), v);
}

std::uint16_t UnitImage::Out3Agc() const {
    // ChOut3 always has a base in bank A, so no test for -1 is needed.
    return Word(BankBase(OutputBank::A, ChOut3) + OutAgc);
}

void UnitImage::SetOut3Agc(std::uint16_t v) {
    SetWord(BankBase(OutputBank::A, ChOut3) + OutAgc, v);
}

EchoRecord UnitImage::Echo() const {
    EchoRecord e;
    for (int i = 0; i < EchoRecord::Words; ++i)
        e.SetWord(i, Word(EchoWords + 2 * i));
    return e;
}

void UnitImage::SetEcho(const EchoRecord& e) {
    for (int i = 0; i < EchoRecord::Words; ++i)
        SetWord(EchoWords + 2 * i, e.Word(i));
}

std::span<const std::uint8_t, EffectSize> UnitImage::EffectBlock() const {
    // The fixed extents let the compiler check the range. The result is a view into this image and
    // must not outlive it.
    return std::span<const std::uint8_t, Size>(bytes_).subspan<EffectStart, EffectSize>();
}

void UnitImage::SetEffectBlock(std::span<const std::uint8_t, EffectSize> block) {
    std::copy(block.begin(), block.end(), bytes_.begin() + EffectStart);
}

bool UnitImage::Muted(int item) const {
    const int bit = MuteItemBit(item);
    // An unknown item reads as not muted. The shift binds tighter than the &, so the chosen bit is
    // moved down and then isolated.
    return bit >= 0 && (MuteBits() >> bit & 1);
}

void UnitImage::SetMuted(int item, bool on) {
    const int bit = MuteItemBit(item);
    if (bit < 0)
        return;
    const std::uint16_t mask = static_cast<std::uint16_t>(1u << bit);
    // Only the item's own bit changes: turning item 10 off clears 0x80 and keeps the rest of the
    // word.
    SetMuteBits(on ? (MuteBits() | mask) : (MuteBits() & ~mask));
}

namespace {

// Fills consecutive bands from first with peak filters that share one q and have gain index
// GainIndexZero. The list length decides how many are written, and a band past the channel's count
// is dropped silently by SetBandInBank.
void PutBands(UnitImage& im, OutputBank bank, int channel, int first, std::initializer_list<int> freqs,
              std::uint8_t q) {
    int b = first;
    for (int f : freqs)
        im.SetBandInBank(bank, channel, b++, {GainIndexZero, static_cast<std::uint16_t>(f), q, BandPeak});
}

void PutFlatBand(UnitImage& im, OutputBank bank, int channel, int band) {
    im.SetBandInBank(bank, channel, band, {GainIndexZero, 0, 0, 0});
}

UnitImage BuildDefault() {
    UnitImage im;
    const OutputBank A = OutputBank::A;
    im.SetPresetMark(0);
    im.SetPresetName("KTV1");

    for (int c : {ChMicA, ChMicB}) {
        // Seventeen entries fill bands 0 to 16, so the next list starts at 17 and the flat band is
        // 20. Changing a list's length means moving the ones after it.
        PutBands(im, A, c, 0, {18, 26, 37, 61, 70, 85, 100, 118, 130, 140, 155, 170, 185, 218, 230, 248, 266},
                 40);
        PutBands(im, A, c, 17, {48, 200, 278}, 7);
        PutFlatBand(im, A, c, 20);
        im.SetBandInBank(A, c, MicHighPassBand, {112, 45, 0, SlopeButterworth12});
        im.SetInputWord(c, InputField::ExciterLowGain, 2);
        im.SetInputWord(c, InputField::ExciterLowFreq, 70);
        im.SetInputWord(c, InputField::ExciterHighGain, 2);
        im.SetInputWord(c, InputField::ExciterHighFreq, 225);
        im.SetInputWord(c, InputField::Gain, 80);
        im.SetInputWord(c, InputField::Limit, 100);
        im.SetInputWord(c, InputField::FbtLevel, 2);
    }

    PutBands(im, A, ChMusic, 0, {20, 80, 110, 140, 170, 230, 255}, 22);
    PutBands(im, A, ChMusic, 7, {48, 200, 278}, 7);
    PutFlatBand(im, A, ChMusic, 10);
    im.SetInputWord(ChMusic, InputField::ExciterLowGain, 10);
    im.SetInputWord(ChMusic, InputField::ExciterLowFreq, 57);
    im.SetInputWord(ChMusic, InputField::ExciterHighGain, 14);
    im.SetInputWord(ChMusic, InputField::ExciterHighFreq, 242);
    im.SetInputWord(ChMusic, InputField::Limit, 100);
    // 5 is the middle of the range, shown as Normal by KeyShiftText.
    im.SetInputWord(ChMusic, InputField::KeyShift, 5);
    im.SetInputWord(ChMusic, InputField::DvdPreGain, 100);
    im.SetInputWord(ChMusic, InputField::BgmPreGain, 100);

    // Both banks start with identical bands and balances, so switching banks on the default image
    // changes none of them.
    for (OutputBank bank : {OutputBank::A, OutputBank::B}) {
        PutBands(im, bank, ChOut1, 0, {11, 48, 88, 130, 170, 200, 230, 260, 290}, 25);
        PutFlatBand(im, bank, ChOut1, 9);
        for (int c : {ChOut2, ChOut4}) {
            PutBands(im, bank, c, 0, {19, 71, 118, 170, 230, 290}, 25);
            PutFlatBand(im, bank, c, 6);
        }
        PutBands(im, bank, ChOut3, 0, {12, 24, 37, 49, 61}, 40);
        PutFlatBand(im, bank, ChOut3, 5);
        im.SetBandInBank(bank, ChOut3, Out3HighPassBand, {0, 0, 0, SlopeLinkwitzRiley24});
        im.SetBandInBank(bank, ChOut3, Out3LowPassBand, {0, 71, 0, SlopeLinkwitzRiley24});
        // Out3 starts with music only: its other sources get 0, while every source of the other
        // outputs gets 90.
        for (int c = ChOut1; c <= ChOut4; ++c)
            for (int s = BalMic; s <= BalReverb; ++s)
                im.SetBalanceInBank(bank, c, s, c == ChOut3 && s != BalMusic ? 0 : 90);
    }
    for (int c = ChOut1; c <= ChOut4; ++c) {
        // In SetComp's order: ratio 7, attack 49, release 499, threshold 220.
        im.SetComp(c, {7, 49, 499, 220});
        im.SetWord(BankBase(A, c) + OutReserved, 90);
    }

    // The effect block is the factory effect record.
    const PeqBand echoEq[] = {{120, 55, 0, 3},  {120, 80, 0, 0},  {120, 165, 0, 0},
                              {120, 200, 0, 0}, {120, 267, 4, 4}, {120, 0, 0, 0}};
    const PeqBand reverbEq[] = {{120, 61, 2, 3},  {120, 165, 9, 0}, {120, 200, 0, 0},
                                {120, 245, 0, 0}, {120, 287, 0, 4}, {120, 0, 0, 0}};
    for (int b = 0; b < 6; ++b) {
        // SetBand can be used before the hi mode is set below, because the effect EQs do not
        // depend on the bank.
        im.SetBand(ChEchoEq, b, echoEq[b]);
        im.SetBand(ChReverbEq, b, reverbEq[b]);
    }
    im.SetEcho({5, 210, 210, 50, 50, 75, 65, 0, 0});
    const std::uint16_t reverb[] = {25, 0, 36, 15, 20, 121, 0, 50, 100};
    // The reverb fields are nine words in a row from PreDelay, so the last value, 100, lands 16
    // bytes after the first.
    for (int i = 0; i < 9; ++i)
        im.SetWord(static_cast<std::size_t>(ReverbField::PreDelay) + 2 * i, reverb[i]);

    im.SetHiMode(1);
    im.SetMicLink(1);
    im.SetMicMasterLimit(100);
    return im;
}

} // namespace

const UnitImage& UnitImage::Default() {
    // Built on the first call and then shared by all callers; copy it to get an image that can be
    // changed.
    static const UnitImage image = BuildDefault();
    return image;
}
