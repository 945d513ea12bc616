// Getters, output banks, bypass flags, the microphone copy and the preset slots.
#include "ImageBytes.h"
#include "RecordingHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;

// One getter tied to the image offset of its word. The lambdas widen their results to unsigned, so
// getters with different return types fit one table.
struct GetterCase {
    std::string name;
    int offset;
    std::function<unsigned(const LUnitControl&)> get;
};

// Each getter must read exactly the word written at its raw offset.
TEST(LUnitControlGetters, ReadTheirWords) {
    // The first argument is a channel for most getters, but its meaning varies: GetLimit(0) reads
    // the master limit, GetVolPercent(0) the mic volume, GetPreGain(0) the DVD input, and GetDelay
    // takes 9 to 12 for the left and right sides of Out1 and Out4. The two mic blocks lie 232
    // bytes apart, as 230 and 462 for the feedback level show.
    const std::vector<GetterCase> cases = {
        {"gain mic A", 224, [](const LUnitControl& m) { return m.GetGain(0); }},
        {"gain music", 688, [](const LUnitControl& m) { return m.GetGain(2); }},
        {"limit master", 1558, [](const LUnitControl& m) { return m.GetLimit(0); }},
        {"limit mic B", 458, [](const LUnitControl& m) { return m.GetLimit(1); }},
        {"limit music", 690, [](const LUnitControl& m) { return m.GetLimit(2); }},
        {"limit effect", 1226, [](const LUnitControl& m) { return m.GetLimit(7); }},
        {"gate mic B", 444, [](const LUnitControl& m) { return m.GetAutoMute(1); }},
        {"fbt mic A", 230, [](const LUnitControl& m) { return m.GetFbtLevel(0); }},
        {"pre-gain DVD", 700, [](const LUnitControl& m) { return m.GetPreGain(0); }},
        {"pre-gain BGM", 702, [](const LUnitControl& m) { return m.GetPreGain(1); }},
        {"mic volume", 1556, [](const LUnitControl& m) { return m.GetVolPercent(0); }},
        {"effect volume", 1224, [](const LUnitControl& m) { return m.GetVolPercent(7); }},
        {"key shift", 696, [](const LUnitControl& m) { return m.GetKeyShift(); }},
        {"input select", 698, [](const LUnitControl& m) { return m.GetInputSelect(); }},
        {"mic link", 1554, [](const LUnitControl& m) { return m.GetMicLink(); }},
        {"work status", 1560, [](const LUnitControl& m) { return m.GetWorkStatus(); }},
        {"mic EQ bypass", 1552, [](const LUnitControl& m) { return m.GetMicEqBypass(); }},
        {"EQ bypass mask", 1566, [](const LUnitControl& m) { return m.GetEqBypassMask(); }},
        {"agc", 996, [](const LUnitControl& m) { return m.GetAgc(); }},
        {"delay Out2", 894, [](const LUnitControl& m) { return m.GetDelay(4); }},
        {"delay Out3", 992, [](const LUnitControl& m) { return m.GetDelay(5); }},
        {"delay Out1 L", 796, [](const LUnitControl& m) { return m.GetDelay(9); }},
        {"delay Out1 R", 798, [](const LUnitControl& m) { return m.GetDelay(10); }},
        {"delay Out4 L", 1090, [](const LUnitControl& m) { return m.GetDelay(11); }},
        {"delay Out4 R", 1092, [](const LUnitControl& m) { return m.GetDelay(12); }},
        {"balance Out4 reverb", 1076, [](const LUnitControl& m) { return m.GetBal(6, 3); }},
        {"comp Out3 threshold", 986, [](const LUnitControl& m) { return m.GetComp(5).threshold; }},
        {"comp Out1 ratio", 784, [](const LUnitControl& m) { return m.GetComp(3).ratio; }},
        {"enhancer low gain", 678, [](const LUnitControl& m) { return m.GetBbeXover().lowGain; }},
        {"enhancer low freq", 680, [](const LUnitControl& m) { return m.GetBbeXover().lowFreq; }},
        {"enhancer high gain", 682, [](const LUnitControl& m) { return m.GetBbeXover().highGain; }},
        {"enhancer high freq", 684, [](const LUnitControl& m) { return m.GetBbeXover().highFreq; }},
        {"enhancer mode", 686, [](const LUnitControl& m) { return m.GetBbeXover().mode; }},
        {"exciter Mic B high freq", 452, [](const LUnitControl& m) { return m.GetExciterXover(1).highFreq; }},
        {"exciter Mic A switch", 222, [](const LUnitControl& m) { return m.GetExciterXover(0).mode; }},
        {"echo pre-delay", 1144, [](const LUnitControl& m) { return m.GetEchoPreDelay(); }},
        {"echo delay", 1146, [](const LUnitControl& m) { return m.GetEchoDelay(); }},
        {"echo delay 2", 1148, [](const LUnitControl& m) { return m.GetEchoDelay2(); }},
        {"echo repeat", 1150, [](const LUnitControl& m) { return m.GetEchoRepeat(); }},
        {"echo repeat 2", 1152, [](const LUnitControl& m) { return m.GetEchoRepeat2(); }},
        {"echo gain", 1154, [](const LUnitControl& m) { return m.GetEchoGain(); }},
        {"echo direct", 1156, [](const LUnitControl& m) { return m.GetEchoDirect(); }},
        {"echo type", 1158, [](const LUnitControl& m) { return m.GetEchoType(); }},
        {"echo stereo", 1160, [](const LUnitControl& m) { return m.GetEchoStereo(); }},
        {"echo record stereo", 1160, [](const LUnitControl& m) { return m.GetEcho().stereo; }},
        {"reverb pre-delay", 1210, [](const LUnitControl& m) { return m.GetRvbPreDelay(); }},
        {"reverb space", 1212, [](const LUnitControl& m) { return m.GetRvbSpace(); }},
        {"reverb exciter", 1214, [](const LUnitControl& m) { return m.GetRvbExciter(); }},
        {"reverb reflect", 1216, [](const LUnitControl& m) { return m.GetRvbReflect(); }},
        {"reverb gain", 1218, [](const LUnitControl& m) { return m.GetRvbGain(); }},
        {"reverb time", 1220, [](const LUnitControl& m) { return m.GetRvbTime(); }},
    };
    for (const GetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model for each case keeps an earlier poke from satisfying a later getter.
        LUnitControl model;
        // 0xA7 fits in one byte, so getters that return just the low byte can share the table with
        // those that return the whole word.
        PokeWord(model, c.offset, 0xA7);
        EXPECT_EQ(c.get(model), 0xA7u);
    }
}

// A high byte in the word must not leak into these results: 0x1234 reads as 0x34 and 0x0305 as
// 0x05.
TEST(LUnitControlGetters, LimitIsTheLowByteAndFbtToo) {
    LUnitControl model;
    PokeWord(model, 1558, 0x1234);
    PokeWord(model, 462, 0x0305);
    EXPECT_EQ(model.GetLimit(0), 0x34);
    EXPECT_EQ(model.GetFbtLevel(1), 0x05);
}

TEST(LUnitControlGetters, PolarityAndMuteAreFlags) {
    LUnitControl model;
    // A polarity word counts as set for a nonzero value, not just for 1, hence the 9 here and the
    // 2 below.
    PokeWord(model, 692, 9);       // music
    PokeWord(model, 1088, 2);      // Out4, bank A
    PokeWord(model, 1222, 1);      // reverb
    // 0x0180 sets bits 7 and 8. Mute items are not bit numbers: item 10 reads bit 7 and item 12
    // reads bit 8.
    PokeWord(model, 1548, 0x0180); // Out1 right, Out4 right
    // Selects output bank B. The polarity of Out4 must still come from 1088, because polarity is
    // not banked.
    PokeWord(model, 1550, 2);
    EXPECT_TRUE(model.GetPolarity(2));
    EXPECT_TRUE(model.GetPolarity(6));
    EXPECT_TRUE(model.GetPolarity(8));
    EXPECT_FALSE(model.GetPolarity(5));
    // Channel 7, the echo, has no polarity word, so it reads as false.
    EXPECT_FALSE(model.GetPolarity(7));
    EXPECT_TRUE(model.GetMute(10));
    EXPECT_TRUE(model.GetMute(12));
    EXPECT_FALSE(model.GetMute(6));
    // Bit 7 is set, but it belongs to item 10, so item 7 must not pick it up.
    EXPECT_FALSE(model.GetMute(7));
}

// Arguments that have no place in the image must yield zero or an empty record, not neighbouring
// bytes. The values sit close to the limits: balance sources run from 0 to 3, and the echo has
// bands 0 to 7.
TEST(LUnitControlGetters, ArgumentsWithoutAPlaceGiveNothing) {
    LUnitControl model;
    EXPECT_EQ(model.GetGain(4), 0);
    EXPECT_EQ(model.GetGain(-1), 0);
    EXPECT_EQ(model.GetBal(2, 0), 0);
    EXPECT_EQ(model.GetBal(3, 4), 0);
    EXPECT_EQ(model.GetDelay(3), 0);
    EXPECT_EQ(model.GetPreGain(2), 0);
    // Out1 starts at 704 and has twelve bands, so band 12 would begin at 704 + 12 × 6 = 776,
    // beyond its EQ.
    EXPECT_EQ(model.GetPeqBand(3, 12), PeqBand{});
    EXPECT_EQ(model.GetPeqBand(7, 8), PeqBand{});
    EXPECT_EQ(model.GetPeqBand(9, 0), PeqBand{});
    EXPECT_EQ(model.GetPeqBypass(-1, 0), 0);
    // Mic A bands start at byte 8, so band 34 would begin at 8 + 34 × 6 = 212, past the last one.
    EXPECT_EQ(model.GetDefaultPeqBand(0, 34), PeqBand{});
    EXPECT_EQ(model.GetComp(2), CompRecord{});
    EXPECT_EQ(model.GetExciterXover(3), XoverRecord{});
    // Only the inputs and the subwoofer have cut filters.
    EXPECT_EQ(model.GetHighPass(3), PeqBand{});
    EXPECT_EQ(model.GetLowPass(4), PeqBand{});
    // An input has a high pass but no low pass.
    EXPECT_EQ(model.GetLowPass(0), PeqBand{});
}

TEST(LUnitControlGetters, DefaultsOfTheBuiltInImage) {
    LUnitControl model;
    EXPECT_EQ(model.GetHighPass(0), MakeBand(112, 45, 0, 3));
    EXPECT_EQ(model.GetHighPass(5), MakeBand(0, 0, 0, 10));
    EXPECT_EQ(model.GetLowPass(5), MakeBand(0, 71, 0, 10));
    EXPECT_EQ(model.GetComp(4), MakeComp(7, 49, 499, 220));
    EXPECT_EQ(model.GetBal(5, 1), 90);
    EXPECT_EQ(model.GetBal(5, 0), 0);
    // Names are seven characters wide, so the four-character name comes back with three spaces
    // after it.
    EXPECT_EQ(model.GetPresetNameText(), QStringLiteral("KTV1   "));
    // Mode 1 selects output bank A. The bank and bypass tests below rely on a new model starting
    // there.
    EXPECT_EQ(model.GetHiMode(), 1);
    EXPECT_EQ(model.GetMicLink(), 1);
}

// The model is edited in both an input and an output band, the latter in bank B, to show that
// neither the edits nor the mode affect the defaults.
TEST(LUnitControlGetters, DefaultBandsComeFromTheDefaultImageWhateverTheModel) {
    RecordingHost host;
    LUnitControl model(&host);
    model.SetPeq(0, 0, MakeBand(10, 10, 10, 1), 0);
    model.SetHiMode(2);
    model.SetPeq(3, 0, MakeBand(10, 10, 10, 1), 0);
    EXPECT_EQ(model.GetDefaultPeqBand(0, 0), MakeBand(120, 18, 40, 0));
    EXPECT_EQ(model.GetDefaultPeqBand(3, 0), MakeBand(120, 11, 25, 0));
    // Band 6 of channel 5 is its high pass cell, so this equals the default that GetHighPass(5)
    // returns.
    EXPECT_EQ(model.GetDefaultPeqBand(5, 6), MakeBand(0, 0, 0, 10));
    EXPECT_EQ(model.GetDefaultPeqBand(8, 0), MakeBand(120, 61, 2, 3));
}

// Mode 1 works on bank A, while modes 0 and 2 share bank B. The test edits A, switches to B and
// returns, checking that neither bank's values reach the other.
TEST(LUnitControlBanks, HiModeSwitchesOutputEqFiltersAndBalances) {
    RecordingHost host;
    LUnitControl model(&host);
    model.SetBal(4, 1, 70);
    model.SetPeq(4, 0, MakeBand(100, 50, 5, 2), 0);
    model.SetLowPass(5, MakeBand(0, 60, 0, 4));
    model.SetDelay(4, 100);
    model.SetComp(4, MakeComp(1, 2, 3, 4));
    // The raw word shows that the edit landed in bank A; the same balance in bank B is at 1382.
    EXPECT_EQ(PeekWord(model, 876), 70);

    model.SetHiMode(2);
    // Bank B still holds its default of 90, although 70 was stored while bank A was selected.
    EXPECT_EQ(model.GetBal(4, 1), 90);
    EXPECT_EQ(model.GetPeqBand(4, 0), MakeBand(120, 19, 25, 0));
    EXPECT_EQ(model.GetLowPass(5), MakeBand(0, 71, 0, 10));
    // Not banked.
    EXPECT_EQ(model.GetDelay(4), 100);
    // Delay and compressor have one place each, so values set in mode 1 read back in mode 2.
    EXPECT_EQ(model.GetComp(4), MakeComp(1, 2, 3, 4));
    model.SetBal(4, 1, 33);
    EXPECT_EQ(PeekWord(model, 1382), 33);

    // Mode 0 must show the 33 stored under mode 2, as both use bank B.
    model.SetHiMode(0);
    EXPECT_EQ(model.GetBal(4, 1), 33);
    // Back in bank A, the first edits reappear unchanged.
    model.SetHiMode(1);
    EXPECT_EQ(model.GetBal(4, 1), 70);
    EXPECT_EQ(model.GetPeqBand(4, 0), MakeBand(100, 50, 5, 2));
    EXPECT_EQ(model.GetLowPass(5), MakeBand(0, 60, 0, 4));
}

// Input flags are independent of the mode, while each output bank keeps its own. Bypass is kept
// apart from the band, so the stored settings are still there when the bypass ends.
TEST(LUnitControlBypass, InputFlagsHoldInEveryModeOutputFlagsPerBank) {
    RecordingHost host;
    LUnitControl model(&host);
    const PeqBand band = MakeBand(150, 90, 12, 1);
    model.SetPeq(1, 5, band, 1);
    // Set in mode 1, so this flag belongs to bank A and must show in the loop below for mode 1
    // alone.
    model.SetPeq(6, 2, band, 1);
    EXPECT_EQ(model.GetPeqBand(1, 5), band); // the real band stays in the image
    for (std::uint16_t mode : {0, 1, 2}) {
        model.SetHiMode(mode);
        EXPECT_EQ(model.GetPeqBypass(1, 5), 1) << mode;
        EXPECT_EQ(model.GetPeqBypass(6, 2), mode == 1 ? 1 : 0) << mode;
    }
    // The reverse direction: a flag set in bank B must not show once bank A is selected.
    model.SetHiMode(2);
    model.SetPeq(6, 3, band, 1);
    model.SetHiMode(1);
    EXPECT_EQ(model.GetPeqBypass(6, 3), 0);
    // Storing a band with a bypass argument of 0 is what clears its flag.
    model.SetPeq(6, 2, band, 0);
    EXPECT_EQ(model.GetPeqBypass(6, 2), 0);
    // Mode 0 reads the flag that was set under mode 2.
    model.SetHiMode(0);
    EXPECT_EQ(model.GetPeqBypass(6, 3), 1);
    // The bank is named explicitly here, so the answers do not depend on the current mode. For an
    // input channel the bank makes no difference, as the last check shows.
    EXPECT_EQ(model.GetPeqBypassInBank(OutputBank::A, 6, 3), 0);
    EXPECT_EQ(model.GetPeqBypassInBank(OutputBank::B, 6, 3), 1);
    EXPECT_EQ(model.GetPeqBypassInBank(OutputBank::B, 1, 5), 1);
}

TEST(LUnitControlBypass, EchoAndReverbHaveTheirOwnFlagsAndClearAllClearsThem) {
    RecordingHost host;
    LUnitControl model(&host);
    model.SetPeq(7, 3, MakeBand(130, 100, 4, 0), 1);
    EXPECT_EQ(model.GetPeqBypass(7, 3), 1);
    // The same band number on the reverb must stay unflagged, so the two effects cannot share one
    // set of flags.
    EXPECT_EQ(model.GetPeqBypass(8, 3), 0);
    model.SetPeq(8, 3, MakeBand(130, 100, 4, 0), 1);
    model.SetPeq(0, 19, MakeBand(130, 100, 4, 0), 1);
    // Puts an output flag into bank B. The mode stays at 2 after the clear, so the last check
    // reads that same bank.
    model.SetHiMode(2);
    model.SetPeq(3, 8, MakeBand(130, 100, 4, 0), 1);
    model.ClearBypassFlags();
    EXPECT_EQ(model.GetPeqBypass(7, 3), 0);
    EXPECT_EQ(model.GetPeqBypass(8, 3), 0);
    EXPECT_EQ(model.GetPeqBypass(0, 19), 0);
    EXPECT_EQ(model.GetPeqBypass(3, 8), 0);
}

// Mic A occupies bytes 8 to 239 and Mic B 240 to 471, 232 bytes each. The copy must move a whole
// block, set the link word and send a single command.
TEST(LUnitControlCopy, MicBlocksAndLinkFlag) {
    struct Case {
        int type;
        // True when Mic A is the source and Mic B is overwritten.
        bool aOverB;
        std::uint16_t link;
    };
    // Types 0 and 1 copy in opposite directions and turn the link on; type 2 copies like type 0
    // but turns the link off.
    for (const Case c : {Case{0, true, 1}, Case{1, false, 1}, Case{2, true, 0}}) {
        SCOPED_TRACE(c.type);
        RecordingHost host;
        LUnitControl model(&host);
        // Keeps the preparation out of the sent list, so the count of one below covers the copy
        // alone.
        host.suppressed = true;
        // The band and the gain make the two blocks differ; with equal blocks a copy in the wrong
        // direction could go unnoticed.
        model.SetPeq(0, 0, MakeBand(1, 2, 3, 1), 1);
        model.SetGain(1, 12);
        // Starts the link word at the opposite of the expected value, so leaving it untouched
        // fails the test.
        PokeWord(model, 1554, c.link ? 0 : 1);
        host.suppressed = false;
        const Bytes before = ImageBytes(model);

        model.CopyMicChannel(c.type);

        const Bytes after = ImageBytes(model);
        const int from = c.aOverB ? 8 : 240;
        const int to = c.aOverB ? 240 : 8;
        EXPECT_TRUE(std::equal(after.begin() + to, after.begin() + to + 232, before.begin() + from));
        // The source block must come through the copy unchanged.
        EXPECT_TRUE(std::equal(after.begin() + from, after.begin() + from + 232, before.begin() + from));
        EXPECT_EQ(PeekWord(model, 1554), c.link);
        // Nothing outside the two blocks and the link word.
        for (int i = 0; i < static_cast<int>(after.size()); ++i) {
            // Bytes 8 to 471 are covered by the two block comparisons above, and 1554 and 1555 are
            // the link word.
            if (i < 8 || (i >= 472 && i != 1554 && i != 1555)) {
                ASSERT_EQ(after[i], before[i]) << i;
            }
        }
        // The bypass flags stay with their channel.
        EXPECT_EQ(model.GetPeqBypass(0, 0), 1);
        // Mic A had the flag and Mic B did not. This holds in both directions, so the flag neither
        // travels with the block nor gets lost when Mic A is overwritten.
        EXPECT_EQ(model.GetPeqBypass(1, 0), 0);
        ASSERT_EQ(host.sent.size(), 1u);
        EXPECT_EQ(host.sent[0].code, 71);
        EXPECT_EQ(host.sent[0].payload, Bytes{static_cast<std::uint8_t>(c.type)});
        EXPECT_TRUE(host.sent[0].force);
    }
}

TEST(LUnitControlCopy, UnknownTypeChangesNothingButIsSent) {
    RecordingHost host;
    LUnitControl model(&host);
    const Bytes before = ImageBytes(model);
    model.CopyMicChannel(3);
    EXPECT_EQ(ImageBytes(model), before);
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].payload, Bytes{3});
    // Suppression holds this command back even though it is sent with force set, so the count
    // stays at one.
    host.suppressed = true;
    model.CopyMicChannel(0);
    EXPECT_EQ(host.sent.size(), 1u);
}

// Slots are 0 to 15, and a slot counts as saved when its reply byte is exactly 0xFF; 0xFE does not
// count.
TEST(LUnitControlPresets, FlagsCountOnlyFF) {
    LUnitControl model;
    Bytes reply(16, 0x00);
    reply[0] = 0xFF;
    reply[2] = 0xFE;
    reply[15] = 0xFF;
    model.SetPresetFlags(reply);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(model.IsPresetSaved(i), i == 0 || i == 15) << i;
    // A short reply leaves the missing slots empty.
    model.SetPresetFlags(Bytes{0xFF, 0xFF});
    EXPECT_TRUE(model.IsPresetSaved(1));
    EXPECT_FALSE(model.IsPresetSaved(15));
    model.MarkPresetSaved(9);
    // Marking a slot outside 0 to 15 must be ignored, and asking about one gives false.
    model.MarkPresetSaved(16);
    model.MarkPresetSaved(-1);
    EXPECT_TRUE(model.IsPresetSaved(9));
    EXPECT_FALSE(model.IsPresetSaved(16));
    EXPECT_FALSE(model.IsPresetSaved(-1));
}

// The name sits in image bytes 1 to 7. Shorter input is padded with spaces and longer input is cut
// after the seventh byte.
TEST(LUnitControlPresets, NameIsSevenBytesFollowedByTheImage) {
    LUnitControl model;
    model.SetPresetName(Bytes{'S', 'O', 'N', 'G'});
    EXPECT_EQ(model.GetPresetNameText(), QStringLiteral("SONG   "));
    model.SetPresetName(Bytes{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I'});
    EXPECT_EQ(model.GetPresetNameText(), QStringLiteral("ABCDEFG"));
    const Bytes image = ImageBytes(model);
    // Compares 14 bytes: the seven of the name and the seven after it. The returned pointer
    // therefore leads into the image itself, and the name has no terminator of its own.
    EXPECT_TRUE(std::equal(image.begin() + 1, image.begin() + 15, model.GetPresetName()));
    // In the nine-letter name, G lands on byte 7, so H would land on byte 8, the low byte of this
    // band's gain.
    EXPECT_EQ(image[8], 120); // Mic A band 0 untouched by a long name
}

TEST(LUnitControlPresets, SlotNamesGoToBothLists) {
    RecordingHost host;
    LUnitControl model(&host);
    // The first reply byte is not part of the text. The seven after it are, with zero bytes shown
    // as spaces: 0x41, 0x00, 0x42 becomes "A B" and four more spaces.
    model.ShowSlotName(4, Bytes{0x03, 0x41, 0x00, 0x42, 0x00, 0x00, 0x00, 0x00});
    ASSERT_EQ(host.recallNames.size(), 1u);
    ASSERT_EQ(host.storeNames.size(), 1u);
    EXPECT_EQ(host.recallNames[0], std::make_pair(4, QStringLiteral("A B    ")));
    // The store list counts from 0 and the recall list from 1, so recall row 4 is store row 3.
    EXPECT_EQ(host.storeNames[0], std::make_pair(3, QStringLiteral("A B    ")));

    // A short reply gives blanks; rows without a place in the lists are dropped.
    model.ShowSlotName(16, Bytes{0x0F, 'X'});
    EXPECT_EQ(host.recallNames.back(), std::make_pair(16, QStringLiteral("X      ")));
    EXPECT_EQ(host.storeNames.back(), std::make_pair(15, QStringLiteral("X      ")));
    // Recall rows run from 1 to 16. Rows 17 and 0 lie just outside, so both lists keep the two
    // entries they had.
    model.ShowSlotName(17, Bytes{0x10, 'Y'});
    model.ShowSlotName(0, Bytes{0x00, 'Z'});
    EXPECT_EQ(host.recallNames.size(), 2u);
    EXPECT_EQ(host.storeNames.size(), 2u);
    // Showing a name updates the lists without sending anything to the unit.
    EXPECT_TRUE(host.sent.empty());
}

TEST(LUnitControlPresets, ResetNamesFillsEveryUserRow) {
    RecordingHost host;
    LUnitControl model(&host);
    model.ResetPresetNames();
    ASSERT_EQ(host.recallNames.size(), 16u);
    ASSERT_EQ(host.storeNames.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        // Recall rows are filled from 1 to 16 and store rows from 0 to 15, in ascending order; row
        // 0 of the recall list is left alone.
        EXPECT_EQ(host.recallNames[i], std::make_pair(i + 1, QStringLiteral("Default")));
        EXPECT_EQ(host.storeNames[i], std::make_pair(i, QStringLiteral("Default")));
    }
}

} // namespace
