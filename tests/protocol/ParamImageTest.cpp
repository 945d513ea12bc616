/*
 * Tests UnitImage, the 1568-byte parameter memory of the unit, against absolute byte offsets. The
 * layout test writes one field at a time into a zeroed image and looks at which bytes changed; the
 * others read the default image, switch between the two output banks, and check mute bits, delay
 * items, raw bytes and refused arguments. The hi mode word is state shared by many calls: it
 * decides which bank the output bands, filters and balances use unless the call names a bank, so
 * it has to be set before them.
 */
#include "protocol/ParamImage.h"
#include "DefaultImageBytes.h"
#include "protocol/Constants.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// No byte is zero and no two are alike, because the layout test finds a field by its nonzero bytes
// and the byte-order test must tell them apart. The values lie above the limits of Clamped, 240,
// 300, 100 and 4, so a setter that clamps would be caught.
const PeqBand kBand{0x1234, 0x5678, 0x9A, 0xBC};
// Stored as 5A A5: both bytes are nonzero, so the layout test sees the full width of the word.
constexpr std::uint16_t kWord = 0xA55A;

// One field and the setter that reaches it. Offset and size are plain byte numbers, so the
// expectation does not depend on the constants in ImageLayout.
struct LayoutCase {
    const char* field;
    std::size_t offset;
    std::size_t size;
    std::function<void(UnitImage&)> write;
};

// Absolute offsets, from the unit's memory map.
const std::vector<LayoutCase>& LayoutCases() {
    // Input blocks are 232 bytes long from offset 8, with 6-byte bands, so Mic A band 33 is at 8 +
    // 33 * 6 = 206. Output blocks are 98 bytes from 704, which puts Out4 band 11 at 704 + 3 * 98 +
    // 66 = 1064. Bank B blocks are 80 bytes from 1228, so the same band there is at 1228 + 3 * 80
    // + 66 = 1534.
    static const std::vector<LayoutCase> cases = {
        {"preset mark", 0, 1, [](UnitImage& im) { im.SetPresetMark(0xFF); }},
        {"preset name", 1, 7, [](UnitImage& im) { im.SetPresetName("ABCDEFG"); }},
        {"Mic A band 0", 8, 6, [](UnitImage& im) { im.SetBand(ChMicA, 0, kBand); }},
        {"Mic A band 19", 122, 6, [](UnitImage& im) { im.SetBand(ChMicA, 19, kBand); }},
        {"Mic A band 33", 206, 6, [](UnitImage& im) { im.SetBand(ChMicA, 33, kBand); }},
        {"Mic A high-pass", 134, 6, [](UnitImage& im) { im.SetHighPass(ChMicA, kBand); }},
        {"Mic B high-pass", 366, 6, [](UnitImage& im) { im.SetHighPass(ChMicB, kBand); }},
        {"Music high-pass", 538, 6, [](UnitImage& im) { im.SetHighPass(ChMusic, kBand); }},
        {"Music band 9", 526, 6, [](UnitImage& im) { im.SetBand(ChMusic, 9, kBand); }},
        {"Mic A gate", 212, 2, [](UnitImage& im) { im.SetInputWord(ChMicA, InputField::Gate, kWord); }},
        {"Mic B gate", 444, 2, [](UnitImage& im) { im.SetInputWord(ChMicB, InputField::Gate, kWord); }},
        {"Music gate", 676, 2, [](UnitImage& im) { im.SetInputWord(ChMusic, InputField::Gate, kWord); }},
        {"Mic A exciter low gain", 214, 2,
         [](UnitImage& im) { im.SetInputWord(ChMicA, InputField::ExciterLowGain, kWord); }},
        {"Mic B exciter low freq", 448, 2,
         [](UnitImage& im) { im.SetInputWord(ChMicB, InputField::ExciterLowFreq, kWord); }},
        {"Music enhancer high gain", 682, 2,
         [](UnitImage& im) { im.SetInputWord(ChMusic, InputField::ExciterHighGain, kWord); }},
        {"Mic A exciter high freq", 220, 2,
         [](UnitImage& im) { im.SetInputWord(ChMicA, InputField::ExciterHighFreq, kWord); }},
        {"Mic B exciter on", 454, 2,
         [](UnitImage& im) { im.SetInputWord(ChMicB, InputField::ExciterOn, kWord); }},
        {"Music enhancer mode", 686, 2,
         [](UnitImage& im) { im.SetInputWord(ChMusic, InputField::ExciterOn, kWord); }},
        {"Mic A gain", 224, 2, [](UnitImage& im) { im.SetInputWord(ChMicA, InputField::Gain, kWord); }},
        {"Music gain", 688, 2, [](UnitImage& im) { im.SetInputWord(ChMusic, InputField::Gain, kWord); }},
        {"Mic A limit", 226, 2, [](UnitImage& im) { im.SetInputWord(ChMicA, InputField::Limit, kWord); }},
        {"Mic B limit", 458, 2, [](UnitImage& im) { im.SetInputWord(ChMicB, InputField::Limit, kWord); }},
        {"Music limit", 690, 2, [](UnitImage& im) { im.SetInputWord(ChMusic, InputField::Limit, kWord); }},
        {"Mic B polarity", 460, 2,
         [](UnitImage& im) { im.SetInputWord(ChMicB, InputField::Polarity, kWord); }},
        {"Music polarity", 692, 2,
         [](UnitImage& im) { im.SetInputWord(ChMusic, InputField::Polarity, kWord); }},
        {"Mic A feedback", 230, 2,
         [](UnitImage& im) { im.SetInputWord(ChMicA, InputField::FbtLevel, kWord); }},
        {"Mic B feedback", 462, 2,
         [](UnitImage& im) { im.SetInputWord(ChMicB, InputField::FbtLevel, kWord); }},
        {"key shift", 696, 2, [](UnitImage& im) { im.SetInputWord(ChMusic, InputField::KeyShift, kWord); }},
        {"input select", 698, 2,
         [](UnitImage& im) { im.SetInputWord(ChMusic, InputField::InputSelect, kWord); }},
        {"DVD pre-gain", 700, 2,
         [](UnitImage& im) { im.SetInputWord(ChMusic, InputField::DvdPreGain, kWord); }},
        {"BGM pre-gain", 702, 2,
         [](UnitImage& im) { im.SetInputWord(ChMusic, InputField::BgmPreGain, kWord); }},
        {"Out1 band 0, bank A", 704, 6,
         [](UnitImage& im) { im.SetBandInBank(OutputBank::A, ChOut1, 0, kBand); }},
        {"Out2 band 0, bank A", 802, 6,
         [](UnitImage& im) { im.SetBandInBank(OutputBank::A, ChOut2, 0, kBand); }},
        {"Out4 band 11, bank A", 1064, 6,
         [](UnitImage& im) { im.SetBandInBank(OutputBank::A, ChOut4, 11, kBand); }},
        {"Out1 band 0, bank B", 1228, 6,
         [](UnitImage& im) { im.SetBandInBank(OutputBank::B, ChOut1, 0, kBand); }},
        {"Out2 band 0, bank B", 1308, 6,
         [](UnitImage& im) { im.SetBandInBank(OutputBank::B, ChOut2, 0, kBand); }},
        {"Out4 band 11, bank B", 1534, 6,
         [](UnitImage& im) { im.SetBandInBank(OutputBank::B, ChOut4, 11, kBand); }},
        {"Out3 high-pass, bank A", 936, 6,
         [](UnitImage& im) {
             // A zeroed image has hi mode 0, which selects bank B, so bank A must be chosen before
             // the write. The high-pass is band slot 6 of Out3: 900 + 36 = 936 here, and 1388 + 36
             // = 1424 in bank B.
             im.SetHiMode(1);
             im.SetHighPass(ChOut3, kBand);
         }},
        {"Out3 low-pass, bank A", 942, 6,
         [](UnitImage& im) {
             // The low-pass is slot 7, at 900 + 42 = 942. With the two calls the other way round
             // it would land in bank B at 1430.
             im.SetHiMode(1);
             im.SetOut3LowPass(kBand);
         }},
        {"Out3 high-pass, bank B", 1424, 6, [](UnitImage& im) { im.SetHighPass(ChOut3, kBand); }},
        {"Out3 low-pass, bank B", 1430, 6, [](UnitImage& im) { im.SetOut3LowPass(kBand); }},
        {"Out1 mic balance, bank A", 776, 2,
         [](UnitImage& im) { im.SetBalanceInBank(OutputBank::A, ChOut1, BalMic, kWord); }},
        {"Out3 reverb balance, bank A", 978, 2,
         [](UnitImage& im) { im.SetBalanceInBank(OutputBank::A, ChOut3, BalReverb, kWord); }},
        {"Out1 mic balance, bank B", 1300, 2,
         [](UnitImage& im) { im.SetBalanceInBank(OutputBank::B, ChOut1, BalMic, kWord); }},
        {"Out4 reverb balance, bank B", 1546, 2,
         [](UnitImage& im) { im.SetBalanceInBank(OutputBank::B, ChOut4, BalReverb, kWord); }},
        {"Out1 compressor", 784, 8,
         [](UnitImage& im) {
             // Four words, so bytes 1 0 2 0 3 0 4 0 from 784 on. The last nonzero byte is 790, one
             // short of the field's end, which the final check of the layout test allows for.
             im.SetComp(ChOut1, {1, 2, 3, 4});
         }},
        {"Out4 compressor", 1078, 8,
         [](UnitImage& im) {
             im.SetComp(ChOut4, {1, 2, 3, 4});
         }},
        {"Out2 polarity", 892, 2, [](UnitImage& im) { im.SetOutputPolarity(ChOut2, kWord); }},
        {"Out1 delay left", 796, 2, [](UnitImage& im) { im.SetOutputDelay(ChOut1, 0, kWord); }},
        {"Out1 delay right", 798, 2, [](UnitImage& im) { im.SetOutputDelay(ChOut1, 1, kWord); }},
        {"Out2 delay", 894, 2, [](UnitImage& im) { im.SetOutputDelay(ChOut2, 0, kWord); }},
        {"Out3 delay", 992, 2, [](UnitImage& im) { im.SetOutputDelay(ChOut3, 0, kWord); }},
        {"Out4 delay left", 1090, 2, [](UnitImage& im) { im.SetOutputDelay(ChOut4, 0, kWord); }},
        {"Out4 delay right", 1092, 2, [](UnitImage& im) { im.SetOutputDelay(ChOut4, 1, kWord); }},
        {"Out3 AGC", 996, 2, [](UnitImage& im) { im.SetOut3Agc(kWord); }},
        {"echo EQ band 0", 1096, 6, [](UnitImage& im) { im.SetBand(ChEchoEq, 0, kBand); }},
        {"echo EQ band 7", 1138, 6, [](UnitImage& im) { im.SetBand(ChEchoEq, 7, kBand); }},
        {"echo record", 1144, 18,
         [](UnitImage& im) {
             // Nine words, 18 bytes, directly after the eight 6-byte bands of the echo EQ: 1096 +
             // 48 = 1144.
             im.SetEcho({1, 2, 3, 4, 5, 6, 7, 8, 9});
         }},
        {"reverb EQ band 0", 1162, 6, [](UnitImage& im) { im.SetBand(ChReverbEq, 0, kBand); }},
        {"reverb EQ band 7", 1204, 6, [](UnitImage& im) { im.SetBand(ChReverbEq, 7, kBand); }},
        {"reverb pre-delay", 1210, 2, [](UnitImage& im) { im.SetReverb(ReverbField::PreDelay, kWord); }},
        {"reverb space", 1212, 2, [](UnitImage& im) { im.SetReverb(ReverbField::Space, kWord); }},
        {"reverb exciter", 1214, 2, [](UnitImage& im) { im.SetReverb(ReverbField::Exciter, kWord); }},
        {"reverb reflect", 1216, 2, [](UnitImage& im) { im.SetReverb(ReverbField::Reflect, kWord); }},
        {"reverb gain", 1218, 2, [](UnitImage& im) { im.SetReverb(ReverbField::Gain, kWord); }},
        {"reverb time", 1220, 2, [](UnitImage& im) { im.SetReverb(ReverbField::Time, kWord); }},
        {"reverb polarity", 1222, 2, [](UnitImage& im) { im.SetReverb(ReverbField::Polarity, kWord); }},
        {"effect volume", 1224, 2, [](UnitImage& im) { im.SetReverb(ReverbField::EffectVolume, kWord); }},
        {"effect limit", 1226, 2, [](UnitImage& im) { im.SetReverb(ReverbField::EffectLimit, kWord); }},
        {"mute bits", 1548, 2, [](UnitImage& im) { im.SetMuteBits(kWord); }},
        {"hi mode", 1550, 2, [](UnitImage& im) { im.SetHiMode(kWord); }},
        {"mic EQ bypass", 1552, 2, [](UnitImage& im) { im.SetMicEqBypass(kWord); }},
        {"mic link", 1554, 2, [](UnitImage& im) { im.SetMicLink(kWord); }},
        {"mic master volume", 1556, 2, [](UnitImage& im) { im.SetMicMasterVolume(kWord); }},
        {"mic master limit", 1558, 2, [](UnitImage& im) { im.SetMicMasterLimit(kWord); }},
        {"work status", 1560, 2, [](UnitImage& im) { im.SetWorkStatus(kWord); }},
        {"EQ bypass mask", 1566, 2, [](UnitImage& im) { im.SetEqBypassMask(kWord); }},
    };
    return cases;
}

TEST(ParamImage, FieldsSitAtTheirOffsets) {
    // 8 bytes of preset mark and name, three input blocks, four output blocks, the effect block,
    // four bank B blocks and a 20-byte tail make 1568. The compiler checks this before any offset
    // is tried.
    static_assert(UnitImage::Size == 8 + 3 * 232 + 4 * 98 + 132 + 4 * 80 + 20);
    for (const LayoutCase& c : LayoutCases()) {
        SCOPED_TRACE(c.field);
        // A fresh image for each row, since leftovers of the previous field would widen the range
        // found below.
        UnitImage im;
        c.write(im);
        // A hi mode word written to pick a bank is not part of the field.
        if (c.offset != ImageLayout::HiMode)
            im.SetHiMode(0);
        // first starts past the last byte, so it stays at Size when no byte changed and the
        // assertion below catches that.
        std::size_t first = UnitImage::Size, last = 0;
        for (std::size_t i = 0; i < UnitImage::Size; ++i)
            if (im.Bytes()[i] != 0) {
                first = std::min(first, i);
                last = i;
            }
        ASSERT_LT(first, UnitImage::Size) << "nothing written";
        EXPECT_EQ(first, c.offset);
        EXPECT_LE(last + 1, c.offset + c.size);
        EXPECT_GE(last + 1, c.offset + c.size - 1); // a word's high byte may be 0
    }
}

TEST(ParamImage, WordsAndBandsAreLittleEndian) {
    UnitImage im;
    im.SetBandAt(8, kBand);
    EXPECT_EQ(im.Byte(8), 0x34);
    EXPECT_EQ(im.Byte(9), 0x12);
    EXPECT_EQ(im.Byte(10), 0x78);
    EXPECT_EQ(im.Byte(11), 0x56);
    EXPECT_EQ(im.Byte(12), 0x9A);
    EXPECT_EQ(im.Byte(13), 0xBC);
    EXPECT_EQ(im.BandAt(8), kBand);
    EXPECT_EQ(im.Band(ChMicA, 0), kBand);
    im.SetWord(1566, 0xBEEF);
    EXPECT_EQ(im.Byte(1566), 0xEF);
    EXPECT_EQ(im.Byte(1567), 0xBE);
    // -3 is stored as 0xFFFD, and SignedWord turns it back.
    im.SetInputWord(ChMicA, InputField::ExciterLowGain, static_cast<std::uint16_t>(-3));
    EXPECT_EQ(im.SignedWord(214), -3);
}

TEST(ParamImage, DefaultImageBytes) {
    const UnitImage& im = UnitImage::Default();
    for (std::size_t i = 0; i < UnitImage::Size; ++i)
        ASSERT_EQ(im.Bytes()[i], kDefaultImageBytes[i]) << "offset " << i;
    // The bytes are settled by the loop above; from here on the getters and their choice of offset
    // are tested.
    EXPECT_EQ(im.PresetName(), "KTV1   ");
    EXPECT_EQ(im.CurrentBank(), OutputBank::A);
    EXPECT_EQ(im.HighPass(ChMicA), (PeqBand{112, 45, 0, 3}));
    EXPECT_EQ(im.Out3LowPass(), (PeqBand{0, 71, 0, 10}));
    EXPECT_EQ(im.Comp(ChOut2), (CompRecord{7, 49, 499, 220}));
    EXPECT_EQ(im.Echo(), (EchoRecord{5, 210, 210, 50, 50, 75, 65, 0, 0}));
    EXPECT_EQ(im.Reverb(ReverbField::Time), 121);
    EXPECT_EQ(im.InputWord(ChMusic, InputField::KeyShift), 5);
    EXPECT_EQ(im.Balance(ChOut3, BalMusic), 90);
    EXPECT_EQ(im.Balance(ChOut3, BalMic), 0);
}

TEST(ParamImage, OutputBanksFollowTheHiMode) {
    UnitImage im = UnitImage::Default();
    const PeqBand a{100, 150, 20, 1};
    const PeqBand b{130, 160, 30, 2};
    im.SetHiMode(1);
    im.SetBand(ChOut2, 0, a);
    im.SetBalance(ChOut2, BalEcho, 11);
    EXPECT_EQ(im.BandAt(802), a);
    // 0, 2 and 7 select bank B alike, while 1 selects bank A, so the choice is not zero against
    // nonzero.
    for (std::uint16_t mode : {0, 2, 7}) {
        im.SetHiMode(mode);
        EXPECT_EQ(im.CurrentBank(), OutputBank::B);
        // Bank B must still hold its default, which shows that the write in mode 1 did not reach
        // it.
        EXPECT_EQ(im.Band(ChOut2, 0), UnitImage::Default().BandAt(1308));
    }
    im.SetBand(ChOut2, 0, b);
    im.SetBalance(ChOut2, BalEcho, 22);
    EXPECT_EQ(im.BandAt(1308), b);
    // The balance words follow 12 bands of 6 bytes, and echo is the third of them: 72 + 4 = 76.
    EXPECT_EQ(im.Word(1308 + 76), 22);
    im.SetHiMode(1);
    EXPECT_EQ(im.Band(ChOut2, 0), a) << "switching banks moves no data";
    EXPECT_EQ(im.Balance(ChOut2, BalEcho), 11);

    // Compressor, polarity, delays and AGC are not banked.
    for (std::uint16_t mode : {1, 0}) {
        im.SetHiMode(mode);
        // The compressor, delay and AGC values contain the mode, so the second pass can't succeed
        // on data left by the first. The offsets below count from Out3's block at 900, such as 900
        // + 80 for the compressor.
        im.SetComp(ChOut3, {mode, 1, 2, 3});
        im.SetOutputPolarity(ChOut3, 1);
        im.SetOutputDelay(ChOut3, 0, 40 + mode);
        im.SetOut3Agc(5 + mode);
        EXPECT_EQ(im.Word(980), mode);
        EXPECT_EQ(im.Word(990), 1);
        EXPECT_EQ(im.Word(992), 40 + mode);
        EXPECT_EQ(im.Word(996), 5 + mode);
    }
}

TEST(ParamImage, DelayItemsAndMuteBits) {
    // Items 4 and 5 are the single delays of Out2 and Out3, 9 and 10 the two sides of Out1, 11 and
    // 12 those of Out4. An item without a delay gives -1, which must not be used as an offset.
    const std::pair<int, int> delays[] = {{4, 894},   {5, 992}, {9, 796}, {10, 798}, {11, 1090},
                                          {12, 1092}, {0, -1},  {6, -1},  {13, -1}};
    for (auto [item, off] : delays)
        EXPECT_EQ(ImageLayout::DelayItemOffset(item), off) << item;

    // Bit numbers don't follow item numbers: item 13 is bit 0 and item 0 is bit 1, while 1, 7 and
    // 11 have no bit.
    const std::pair<int, int> mutes[] = {{13, 0}, {0, 1},  {2, 2},  {3, 3},  {4, 4},  {5, 5},
                                         {6, 6},  {10, 7}, {12, 8}, {1, -1}, {7, -1}, {11, -1}};
    for (auto [item, bit] : mutes) {
        SCOPED_TRACE(item);
        UnitImage im;
        im.SetMuted(item, true);
        // Item 10 has bit 7, so the word becomes 128. An item without a bit leaves the word at 0;
        // it needs its own branch, as a shift by -1 is undefined.
        EXPECT_EQ(im.MuteBits(), bit < 0 ? 0 : 1 << bit);
        EXPECT_EQ(im.Muted(item), bit >= 0);
        // Starting from all bits set shows any other bit lost along with the cleared one: for item
        // 10 the result is 0xFF7F.
        im.SetMuteBits(0xFFFF);
        im.SetMuted(item, false);
        EXPECT_EQ(im.MuteBits(), bit < 0 ? 0xFFFF : 0xFFFF & ~(1 << bit));
    }
}

TEST(ParamImage, KeepsBytesAsTheyCameButClampsLookups) {
    std::vector<std::uint8_t> raw(UnitImage::Size, 0xFF);
    const UnitImage im(raw);
    EXPECT_TRUE(std::equal(raw.begin(), raw.end(), im.Bytes().begin()));
    // Band hands out the raw values. The limits come in only with Clamped and with the value
    // functions below, such as QValue and GainDb.
    const PeqBand band = im.Band(ChMicA, 0);
    EXPECT_EQ(band, (PeqBand{0xFFFF, 0xFFFF, 0xFF, 0xFF}));
    EXPECT_EQ(band.Clamped(), (PeqBand{240, 300, 100, 4}));
    // With true the type may go up to 10 instead of 4; Out3's low-pass in the default image has
    // type 10.
    EXPECT_EQ(band.Clamped(true).type, 10);
    EXPECT_DOUBLE_EQ(band.QValue(), 128);
    EXPECT_DOUBLE_EQ(band.GainDb(), 12.0);
    EXPECT_DOUBLE_EQ(band.Frequency(), IndexToFreq(300));
    EXPECT_STREQ(RatioTextAt(im.Comp(ChOut1).ratio), "Limit");

    // A short source fills the front; the rest stays zero.
    const std::vector<std::uint8_t> shortSrc(10, 0x11);
    const UnitImage part(shortSrc);
    EXPECT_EQ(part.Byte(9), 0x11);
    EXPECT_EQ(part.Byte(10), 0);
}

TEST(ParamImage, ArgumentsOutsideTheLayoutTouchNothing) {
    UnitImage im = UnitImage::Default();
    // This and the next two calls use the first band number past a block: Mic A has 34 bands, an
    // output 12 and the echo EQ 8. Unchecked, band 34 of Mic A would land on its gate word at 212.
    im.SetBand(ChMicA, 34, kBand);
    im.SetBand(ChOut1, 12, kBand);
    im.SetBand(ChEchoEq, 8, kBand);
    im.SetBand(9, 0, kBand);
    im.SetBand(-1, 0, kBand);
    im.SetHighPass(ChOut1, kBand); // Out1's bands 6 and 7 are EQ bands
    im.SetInputWord(ChOut1, InputField::Gain, kWord);
    im.SetBalance(ChMusic, BalMic, kWord);
    im.SetBalance(ChOut1, 4, kWord);
    im.SetComp(ChEchoEq, {1, 1, 1, 1});
    im.SetOutputDelay(ChOut1, 2, kWord);
    // A word here would need byte 1568, one past the end, and a band at 1565 would need bytes up
    // to 1570. Neither may be written in part.
    im.SetWord(1567, kWord);
    im.SetWord(5000, kWord);
    im.SetBandAt(1565, kBand);
    EXPECT_EQ(im, UnitImage::Default());
    EXPECT_EQ(im.Band(ChOut4, 12), PeqBand{});
    // A word read at the last byte gives that byte with a zero high half.
    EXPECT_EQ(im.Word(1567), im.Byte(1567));
    EXPECT_EQ(im.Word(9999), 0);
}

TEST(ParamImage, PresetNameIsSevenBytes) {
    UnitImage im;
    im.SetPresetName("AB");
    // Short names are filled up with spaces, not zeros.
    EXPECT_EQ(im.PresetName(), "AB     ");
    im.SetPresetName("ABCDEFGHIJ");
    EXPECT_EQ(im.PresetName(), "ABCDEFG");
    EXPECT_EQ(im.Byte(8), 0) << "nothing written past the name";
}

TEST(ParamImage, EffectBlockCopies) {
    UnitImage im;
    im.SetEffectBlock(UnitImage::Default().EffectBlock());
    for (std::size_t i = 0; i < UnitImage::Size; ++i) {
        // The effect block holds the echo EQ, echo record, reverb EQ and reverb words, 132 bytes
        // from 1096 up to the start of bank B at 1228. Bytes on both sides must stay 0.
        const bool inBlock = i >= 1096 && i < 1228;
        ASSERT_EQ(im.Byte(i), inBlock ? kDefaultImageBytes[i] : 0) << i;
    }
}

} // namespace
