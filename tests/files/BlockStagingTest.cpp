// Block staging and the two decodes behind it.
#include "protocol/BlockStaging.h"
#include "FileFixtures.h"
#include "model/RecordingHost.h"

#include <gtest/gtest.h>

namespace {

// The payload is one number byte followed by n data bytes, so the vector is n + 1 long. Block(0,
// 0, x) is therefore a one-byte payload with no data, which the staging area treats differently
// from an empty payload.
Bytes Block(int b, std::size_t n, std::uint8_t fill) {
    Bytes p(n + 1, fill);
    p[0] = static_cast<std::uint8_t>(b);
    return p;
}

// The data field counts data bytes without the leading number byte. Equal from and to mean that
// nothing may be written.
struct StageCase {
    int block;
    std::size_t data;
    LBlockStaging::Result result;
    std::size_t from, to; // positions written, [from, to)
};

TEST(BlockStaging, WritesOnlyItsOwnPositions) {
    using R = LBlockStaging::Result;
    // Block b starts at position 50 * b, so block 5 with 10 bytes covers 250 to 259. Data beyond
    // 50 bytes is cut: block 30 with 60 bytes stops at 1550 and does not spill into block 31.
    // Completion depends on the number alone, so block 31 completes with only 16 bytes, and
    // numbers above 31 complete without writing.
    const std::vector<StageCase> cases = {
        {0, 50, R::Stored, 0, 50},         {5, 10, R::Stored, 250, 260},
        {30, 50, R::Stored, 1500, 1550},   {31, 16, R::Complete, 1550, 1566},
        {31, 18, R::Complete, 1550, 1568}, {31, 50, R::Complete, 1550, 1600},
        {30, 60, R::Stored, 1500, 1550},   {31, 80, R::Complete, 1550, 1600},
        {0, 0, R::Stored, 0, 0},           {32, 50, R::Complete, 0, 0},
        {40, 10, R::Complete, 0, 0},       {255, 50, R::Complete, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "block " << c.block << ", " << c.data << " bytes");
        LBlockStaging s;
        // The background differs from the 0xAB data, so the scan over all 1600 positions catches a
        // stray write as well as a missing one.
        s.Fill(Bytes(1600, 0x11));
        EXPECT_EQ(s.Store(Block(c.block, c.data, 0xAB)), c.result);
        for (std::size_t i = 0; i < 1600; ++i)
            ASSERT_EQ(s.Bytes()[i], i >= c.from && i < c.to ? 0xAB : 0x11) << "position " << i;
    }
    LBlockStaging s;
    // With no number byte there is no block to store, so the result is Refused, unlike block 0
    // without data, which is Stored.
    EXPECT_EQ(s.Store({}), LBlockStaging::Result::Refused);
}

// The second argument of IsWhole says how much block 31 must carry: 1550 + 18 = 1568 positions for
// the image, 1550 + 21 = 1571 for a slot record. Every earlier block needs its full 50 bytes
// whichever limit is passed. Block 32 holds no positions, so it is whole even without data.
TEST(BlockStaging, ABlockIsWholeOnlyWithAllTheDataItHolds) {
    constexpr std::size_t image = LBlockStaging::ImageLastBlockData;   // 18
    constexpr std::size_t record = LBlockStaging::RecordLastBlockData; // 21
    const struct {
        int block;
        std::size_t data, last;
        bool whole;
    } cases[] = {
        {0, 50, image, true},       {0, 49, image, false},      {0, 0, image, false},
        {30, 50, record, true},     {30, 20, record, false},    {31, 18, image, true},
        {31, 17, image, false},     {31, 21, record, true},     {31, 20, record, false},
        {31, 50, record, true},     {32, 0, image, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LBlockStaging::IsWhole(Block(c.block, c.data, 0), c.last), c.whole)
            << "block " << c.block << ", " << c.data << " bytes";
    EXPECT_FALSE(LBlockStaging::IsWhole({}, image));
}

Bytes Stream(unsigned seed) {
    return RandomBytes(1600, seed);
}

// Sends blocks 0 to 31 in order. Only block 31 is shortened by lastData, and the stream must hold
// at least 1550 + lastData bytes. A failed ASSERT ends this helper but not the test that called
// it.
void SendParamBlocks(LUnitControl& m, const Bytes& stream, std::size_t lastData = 50) {
    for (int b = 0; b < 32; ++b) {
        const std::size_t n = b == 31 ? lastData : 50;
        Bytes p{static_cast<std::uint8_t>(b)};
        p.insert(p.end(), stream.begin() + 50 * b, stream.begin() + 50 * b + static_cast<std::ptrdiff_t>(n));
        const auto r = m.OnEepromBlock(p);
        ASSERT_EQ(r, b == 31 ? LBlockStaging::Result::Complete : LBlockStaging::Result::Stored);
    }
}

TEST(EepromBlocks, ParameterReadReplacesImageBytes1To1567) {
    RecordingHost host;
    LUnitControl m(&host);
    m.Image().SetPresetMark(0x42);
    const Bytes stream = Stream(3);
    SendParamBlocks(m, stream);
    const auto img = m.Image().Bytes();
    EXPECT_EQ(img[0], 0x42);
    // Staging position i becomes image byte i, except that position 0 is skipped, so the mark set
    // above survives in byte 0.
    EXPECT_EQ(Bytes(img.begin() + 1, img.end()), Bytes(stream.begin() + 1, stream.begin() + 1568));
    EXPECT_TRUE(host.sent.empty());
}

// A short block 31 leaves the last image words as the model had them, not
// as some earlier transfer left the staging area.
TEST(EepromBlocks, ShortLastBlockKeepsTheImageTail) {
    LUnitControl m;
    for (int b = 0; b < 32; ++b) // a slot read leaves its bytes behind
        m.OnPresetSlotBlock(3, Block(b, 50, 0xEE));
    m.SetEqBypassMask(0x0041);
    const Bytes stream = Stream(4);
    // Sixteen bytes end at position 1565, so the word at 1566, where the bypass mask lives, is not
    // sent. Were the staging area not primed from the model, the mask would come back as the
    // 0xEEEE left by the slot read.
    SendParamBlocks(m, stream, 16);
    const auto img = m.Image().Bytes();
    EXPECT_EQ(Bytes(img.begin() + 1, img.begin() + 1566), Bytes(stream.begin() + 1, stream.begin() + 1566));
    EXPECT_EQ(m.GetEqBypassMask(), 0x0041);
}

// A block numbered past the last completes the read: the staging area is
// decoded, and the block's own data, past its end, is dropped.
TEST(EepromBlocks, BlocksPastTheLastCompleteWithoutOverrun) {
    for (const Bytes& p : {Block(32, 50, 0x44), Block(200, 10, 0x44)}) {
        LUnitControl m;
        m.OnEepromBlock(Block(0, 50, 0x33));
        // The staged bytes are copied because the next call works on the same staging area, and a
        // view would change along with it.
        const Bytes staged(m.Staging().Bytes().begin(), m.Staging().Bytes().end());
        EXPECT_EQ(m.OnEepromBlock(p), LBlockStaging::Result::Complete);
        EXPECT_EQ(Bytes(m.Staging().Bytes().begin(), m.Staging().Bytes().end()), staged);
        EXPECT_EQ(m.Image().Bytes()[1], 0x33);
        // Byte 49 is the last position of block 0, so together with byte 1 it shows that the
        // staged block was decoded, not the 0x44 data.
        EXPECT_EQ(m.Image().Bytes()[49], 0x33);
        EXPECT_EQ(m.OnPresetSlotBlock(1, p), LBlockStaging::Result::Complete);
        // Completing a slot read stamps the slot number into byte 0 of the record, even when the
        // completing block is past the last.
        EXPECT_EQ(m.GetSlotRecord(1)[0], 1);
    }
}

TEST(EepromBlocks, AnEmptyBlockChangesNothing) {
    LUnitControl m;
    m.OnEepromBlock(Block(0, 50, 0x33));
    const auto before = m.Image();
    const Bytes staged(m.Staging().Bytes().begin(), m.Staging().Bytes().end());
    EXPECT_EQ(m.OnEepromBlock({}), LBlockStaging::Result::Refused);
    EXPECT_EQ(m.OnPresetSlotBlock(1, {}), LBlockStaging::Result::Refused);
    EXPECT_EQ(m.Image(), before);
    EXPECT_EQ(Bytes(m.Staging().Bytes().begin(), m.Staging().Bytes().end()), staged);
}

// Record byte 0 is the slot number and byte i + 1 is staging position i, which makes 1 + 1571 =
// 1572 bytes.
TEST(PresetSlotBlocks, RecordIsSlotThenPositions0To1570) {
    LUnitControl m;
    const Bytes stream = Stream(8);
    for (int b = 0; b < 32; ++b) {
        Bytes p{static_cast<std::uint8_t>(b)};
        const std::size_t n = b == 31 ? 16 : 50; // what a download's block 31 carries
        p.insert(p.end(), stream.begin() + 50 * b, stream.begin() + 50 * b + static_cast<std::ptrdiff_t>(n));
        EXPECT_EQ(m.OnPresetSlotBlock(17, p),
                  b == 31 ? LBlockStaging::Result::Complete : LBlockStaging::Result::Stored);
    }
    const auto& rec = m.GetSlotRecord(17);
    EXPECT_EQ(rec[0], 17);
    EXPECT_EQ(Bytes(rec.begin() + 1, rec.begin() + 1567), Bytes(stream.begin(), stream.begin() + 1566));
    // The 16 bytes of block 31 end at position 1565, which is record byte 1566. The five positions
    // 1566 to 1570 remain, as record bytes 1567 to 1571.
    EXPECT_EQ(Bytes(rec.begin() + 1567, rec.end()), Bytes(5, 0)); // never sent: zero, not left over
    // Reading a record does not mark its slot as saved; that comes from the separately set preset
    // flags.
    EXPECT_FALSE(m.IsSlotSaved(17));

    // The slot number is checked before completion counts: block 31 would otherwise report
    // Complete. Reading the record of slot 18 gives a zero record instead of indexing out of
    // range.
    for (int slot : {0, 18, -1})
        EXPECT_EQ(m.OnPresetSlotBlock(slot, Block(31, 50, 1)), LBlockStaging::Result::Refused);
    EXPECT_EQ(m.GetSlotRecord(18), PresetSlotRecord{});
}

TEST(UnitHeader, TakesNineteenBytes) {
    LUnitControl m;
    m.SetUnitHeader(RandomBytes(30, 1));
    const Bytes want = RandomBytes(30, 1);
    EXPECT_EQ(Bytes(m.GetUnitHeader().begin(), m.GetUnitHeader().end()),
              Bytes(want.begin(), want.begin() + 19));
    // A header shorter than 19 bytes is filled up with zeros, so nothing of the longer header set
    // before shows through.
    m.SetUnitHeader(Bytes{1, 2});
    Bytes shortOne(19, 0);
    shortOne[0] = 1;
    shortOne[1] = 2;
    EXPECT_EQ(Bytes(m.GetUnitHeader().begin(), m.GetUnitHeader().end()), shortOne);
}

} // namespace
