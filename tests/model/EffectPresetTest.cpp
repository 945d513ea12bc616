// The built-in effect presets and what loading one sends.
#include "ImageBytes.h"
#include "RecordingHost.h"
#include "protocol/EffectPresets.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes an absolute image offset, so the table can be checked with the same numbers as the image.
// A record starts at image byte 1096 and stores words low byte first: offset 1144 gives index 48,
// and the result is p[48] | p[49] << 8. Offsets must lie in 1096 to 1226, because a record is 132
// bytes long and nothing here checks the range.
std::uint16_t RecordWord(const EffectPreset& p, int imageOffset) {
    const int at = imageOffset - 1096;
    return static_cast<std::uint16_t>(p[at] | p[at + 1] << 8);
}

// Each row of want is one record and each column one word, in the order of the offsets array. A
// column added to one must be added to the other at the same place.
TEST(EffectPresetTable, DifferingWordsByRecord) {
    // pre-delay, delay, delay 2, repeat, repeat 2, echo gain, stereo, reverb pre-delay, reflect, reverb gain
    const std::uint16_t want[6][10] = {
        {5, 210, 210, 50, 50, 75, 0, 25, 15, 20}, {0, 165, 165, 56, 56, 75, 1, 25, 15, 25},
        {13, 186, 210, 58, 50, 75, 0, 25, 15, 0}, {5, 210, 210, 50, 50, 0, 0, 25, 30, 45},
        {0, 165, 165, 56, 56, 80, 1, 25, 15, 15}, {25, 150, 150, 50, 50, 50, 1, 36, 25, 45},
    };
    // The gaps in this list, such as 1156 and 1158, are words with the same value in all six
    // records; they are checked separately below.
    const int offsets[10] = {1144, 1146, 1148, 1150, 1152, 1154, 1160, 1210, 1216, 1218};
    for (int r = 0; r < 6; ++r) {
        SCOPED_TRACE(r);
        // Taken by reference, so the checks read the table entry itself.
        const EffectPreset& p = EffectPresetTable[r];
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(RecordWord(p, offsets[i]), want[r][i]) << offsets[i];
        // Shared words.
        EXPECT_EQ(RecordWord(p, 1156), 65);
        EXPECT_EQ(RecordWord(p, 1158), 0);
        EXPECT_EQ(RecordWord(p, 1212), 0);
        EXPECT_EQ(RecordWord(p, 1214), 36);
        EXPECT_EQ(RecordWord(p, 1220), 121);
        EXPECT_EQ(RecordWord(p, 1222), 0);
        EXPECT_EQ(RecordWord(p, 1224), 50);
        // Offset 1226 is index 130, the last word of a 132-byte record.
        EXPECT_EQ(RecordWord(p, 1226), 100);
        // Shared EQ: echo band 4 and reverb band 0, the unused bands zero.
        EXPECT_EQ(Bytes(p.begin() + 24, p.begin() + 30), (Bytes{120, 0, 11, 1, 4, 4}));
        // Reverb bands start at record byte 66, image byte 1162, right after the echo stereo word
        // at 1160. Six bytes make a band: gain 120, frequency 61, q 2, type 3.
        EXPECT_EQ(Bytes(p.begin() + 66, p.begin() + 72), (Bytes{120, 0, 61, 0, 2, 3}));
        // Bytes 36 to 47 are echo bands 6 and 7, since 6 × 6 = 36. The same two bands of the
        // reverb start at 66 + 36 = 102.
        EXPECT_EQ(Bytes(p.begin() + 36, p.begin() + 48), Bytes(12, 0));
        EXPECT_EQ(Bytes(p.begin() + 102, p.begin() + 114), Bytes(12, 0));
    }
}

TEST(EffectPresetTable, RecordZeroIsTheDefaultEffectBlock) {
    // The 132 bytes from 1096 end just before 1228. This equality is what lets loading record 0
    // into a fresh model leave its image unchanged.
    const auto block = UnitImage::Default().Bytes().subspan(1096, 132);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), EffectPresetTable[0].begin()));
}

// One command a load should produce. The address, force and framed values are the same for the
// whole sequence, so the test checks them directly and not through this struct.
struct Expected {
    std::uint8_t code;
    Bytes payload;
};

// What loading record 0 sends, built from the record's values by hand.
std::vector<Expected> Record0Commands() {
    // The order matters, because the tests index into the sent list: 0 to 4 are echo bands, 5 to 9
    // reverb bands, and 10 to 21 the remaining values. A band payload is channel, band, gain,
    // frequency, q and type, with gain and frequency low byte first, so 11, 1 means 11 + 256 =
    // 267.
    return {
        {51, {7, 0, 120, 0, 55, 0, 0, 3}},
        {51, {7, 1, 120, 0, 80, 0, 0, 0}},
        {51, {7, 2, 120, 0, 165, 0, 0, 0}},
        {51, {7, 3, 120, 0, 200, 0, 0, 0}},
        {51, {7, 4, 120, 0, 11, 1, 4, 4}},
        {51, {8, 0, 120, 0, 61, 0, 2, 3}},
        {51, {8, 1, 120, 0, 165, 0, 9, 0}},
        {51, {8, 2, 120, 0, 200, 0, 0, 0}},
        {51, {8, 3, 120, 0, 245, 0, 0, 0}},
        {51, {8, 4, 120, 0, 31, 1, 0, 4}},
        {98, {7, 50}},                             // effect volume
        {55, {7, 100}},                            // effect limit
        {74, {0}},                                 // echo type
        {68, {210, 0, 50, 0, 0, 0}},               // delay 2, repeat 2, stereo
        {59, {5, 0, 210, 0, 50, 0, 75, 0, 65, 0}}, // pre-delay, delay, repeat, gain, direct
        {96, {25}},                                // reverb pre-delay
        {97, {121}},                               // time
        {60, {20}},                                // gain
        {102, {36}},                               // exciter
        {101, {0}},                                // space
        {103, {15}},                               // reflect
        {54, {8, 0}},                              // reverb polarity
    };
}

// The model starts from the default image, whose effect block equals record 0, so the copy must
// change no byte, yet the full sequence must still go out.
TEST(LoadEffectPreset, DefaultImageUnchangedAndEveryCommandForcedInOrder) {
    RecordingHost host;
    LUnitControl model(&host);
    host.suppressed = true; // the presets go out whatever the flag says
    const Bytes before = ImageBytes(model);
    model.LoadEffectPreset(0);
    EXPECT_EQ(ImageBytes(model), before);

    const std::vector<Expected> want = Record0Commands();
    // Stops the test on a wrong count, since the loop below indexes sent by the size of want.
    ASSERT_EQ(host.sent.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(host.sent[i].code, want[i].code);
        EXPECT_EQ(host.sent[i].payload, want[i].payload);
        EXPECT_TRUE(host.sent[i].force);
        EXPECT_TRUE(host.sent[i].framed);
        EXPECT_EQ(host.sent[i].address, 0x21);
    }
}

TEST(LoadEffectPreset, RoomReverbCopiesItsBlockAndSendsItsValues) {
    RecordingHost host;
    LUnitControl model(&host);
    // Both values lie inside the effect block, at 1154 and 1222, and differ from record 3, so the
    // load has to overwrite them.
    model.StoreEchoGain(99);
    model.SetPolarity(8, 1);
    // SetPolarity has just sent a command; clearing keeps the indexes below relative to the load.
    host.sent.clear();
    const Bytes before = ImageBytes(model);

    model.LoadEffectPreset(3);

    const Bytes after = ImageBytes(model);
    // The end offset is exclusive: 1096 + 132 = 1228. The loop after it covers the bytes on both
    // sides of the block.
    EXPECT_TRUE(std::equal(after.begin() + 1096, after.begin() + 1228, EffectPresetTable[3].begin()));
    for (int i = 0; i < static_cast<int>(after.size()); ++i) {
        if (i < 1096 || i >= 1228) {
            ASSERT_EQ(after[i], before[i]) << i;
        }
    }
    EXPECT_EQ(model.GetEchoGain(), 0);
    EXPECT_FALSE(model.GetPolarity(8));

    ASSERT_EQ(host.sent.size(), 22u);
    // Index 14 is the grouped echo command. Its gain bytes are 0, 0 here, where record 0 has 75,
    // 0.
    EXPECT_EQ(host.sent[14].code, 59);
    EXPECT_EQ(host.sent[14].payload, (Bytes{5, 0, 210, 0, 50, 0, 0, 0, 65, 0}));
    EXPECT_EQ(host.sent[17].code, 60);
    EXPECT_EQ(host.sent[17].payload, Bytes{45});
    EXPECT_EQ(host.sent[20].code, 103);
    EXPECT_EQ(host.sent[20].payload, Bytes{30});
    EXPECT_EQ(host.sent[21].code, 54);
    EXPECT_EQ(host.sent[21].payload, (Bytes{8, 0}));
}

TEST(LoadEffectPreset, StereoEchoSendsItsSecondGroup) {
    RecordingHost host;
    LUnitControl model(&host);
    model.LoadEffectPreset(5);
    ASSERT_EQ(host.sent.size(), 22u);
    // Index 13 carries delay 2, repeat 2 and the stereo word, here 150, 50 and 1 from record 5.
    EXPECT_EQ(host.sent[13].code, 68);
    EXPECT_EQ(host.sent[13].payload, (Bytes{150, 0, 50, 0, 1, 0}));
    EXPECT_EQ(host.sent[15].payload, Bytes{36});
    EXPECT_EQ(model.GetEchoStereo(), 1);
}

// A preset's bands go out active, so the model must not go on showing them
// bypassed: that would make the editor and the unit disagree.
TEST(LoadEffectPreset, SendsRecordBandsAndClearsTheEffectBypassFlags) {
    RecordingHost host;
    LUnitControl model(&host);
    // Flags one echo band, one reverb band and one mic band. The mic band lies outside the effect
    // block, so its flag must survive the load.
    model.SetPeq(7, 2, MakeBand(150, 170, 10, 1), 1);
    model.SetPeq(8, 4, MakeBand(150, 170, 10, 1), 1);
    model.SetPeq(0, 2, MakeBand(150, 170, 10, 1), 1);
    host.sent.clear();

    model.LoadEffectPreset(1);

    EXPECT_EQ(host.sent[2].payload, (Bytes{7, 2, 120, 0, 165, 0, 0, 0}));
    // Type 4 shows that the record's band was sent as it is: a bypassed band goes out with type 0.
    EXPECT_EQ(host.sent[9].payload, (Bytes{8, 4, 120, 0, 31, 1, 0, 4}));
    EXPECT_EQ(model.GetPeqBypass(7, 2), 0);
    EXPECT_EQ(model.GetPeqBypass(8, 4), 0);
    EXPECT_EQ(model.GetPeqBypass(0, 2), 1);
}

// Valid indexes are 0 to 5, so 6 and -1 are the nearest values on either side.
TEST(LoadEffectPreset, IndexOutsideTheTableDoesNothing) {
    RecordingHost host;
    LUnitControl model(&host);
    const Bytes before = ImageBytes(model);
    model.LoadEffectPreset(6);
    model.LoadEffectPreset(-1);
    EXPECT_EQ(ImageBytes(model), before);
    EXPECT_TRUE(host.sent.empty());
}

} // namespace
