/*
 * Tests LCmd as packer and parser of frames: 10 02, two address bytes, length, code, payload, 10
 * 03 and an XOR byte. Tables of worked frames check both directions; other tests cover raw payload
 * mode, reads past the end, the size limit and random round trips. Pack puts the unit's address in
 * byte 3, while the parser takes it from byte 2, where a reply carries it, so the round-trip tests
 * patch the frame in between.
 */
#include "protocol/LCmd.h"
#include "Hex.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>

namespace {

struct PackCase {
    const char* name;
    std::uint8_t address;
    std::uint8_t code;
    const char* payload;
    const char* frame;
};

// Frames worked out by hand, checksums included.
const PackCase kPackCases[] = {
    {"heartbeat", 1, 18, "", "10 02 00 01 01 12 10 03 13"},
    {"gain", 1, 52, "00 50 00", "10 02 00 01 04 34 00 50 00 10 03 60"},
    {"peq", 1, 51, "03 00 78 00 AA 00 28 00", "10 02 00 01 09 33 03 00 78 00 AA 00 28 00 10 03 C3"},
    {"mute", 1, 53, "0D 01", "10 02 00 01 03 35 0D 01 10 03 3A"},
    {"eeprom read", 1, 25, "00 00 13", "10 02 00 01 04 19 00 00 13 10 03 0E"},
    // Marker bytes inside the payload travel unescaped.
    {"markers in payload", 1, 51, "10 03 10 02", "10 02 00 01 05 33 10 03 10 02 10 03 37"},
};

// GoogleTest allows only letters, digits and underscores in a parameter name, so "eeprom read"
// becomes eeprom_read. Two names that differ only in replaced characters would clash.
std::string CaseName(const char* text) {
    std::string n = text;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
}

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const PackCase& c, std::ostream* os) {
    *os << c.name;
}

class LCmdPack : public ::testing::TestWithParam<PackCase> {};

TEST_P(LCmdPack, PacksAndParsesBack) {
    const PackCase& c = GetParam();
    LCmd cmd(c.address, c.code);
    cmd.Payload() = FromHex(c.payload);
    const ByteSeq frame = cmd.Pack(LCmd::ModeFrame);
    EXPECT_EQ(ToHex(frame), ToHex(c.frame));
    // 9 is two start markers, two address bytes, length, code, two end markers and the checksum.
    EXPECT_EQ(frame.size(), cmd.Payload().size() + 9);
    EXPECT_EQ(ToHex(cmd.Pack(LCmd::ModePayload)), ToHex(c.payload));
    EXPECT_TRUE(cmd.Pack(2).empty());

    // A reply carries the unit's address in the sender byte.
    ByteSeq reply = frame;
    reply[2] = c.address;
    // The two address bytes have now merely changed places, which leaves the XOR, and so the
    // checksum, as it was.
    reply[3] = 0;
    LCmd parsed(reply, LCmd::ModeFrame);
    EXPECT_TRUE(parsed.IsValid());
    EXPECT_EQ(parsed.Address(), c.address);
    EXPECT_EQ(parsed.Code(), c.code);
    EXPECT_EQ(ToHex(parsed.Payload()), ToHex(c.payload));
}

INSTANTIATE_TEST_SUITE_P(WorkedFrames, LCmdPack, ::testing::ValuesIn(kPackCases),
                         [](const auto& info) { return CaseName(info.param.name); });

struct ParseCase {
    const char* name;
    const char* bytes;
    bool valid;
    std::uint8_t address;
    std::uint8_t code;
    const char* payload;
};

// The end markers are expected just before the last byte of the buffer, not where the length byte
// points. The payload is length - 1 bytes from offset 6, cut short if the frame ends earlier:
// length F0 in an 11-byte frame gives 05 06.
const ParseCase kParseCases[] = {
    {"good reply", "10 02 01 00 02 14 05 10 03 14", true, 1, 20, "05"},
    {"wrong checksum is accepted", "10 02 01 00 02 14 05 10 03 FF", true, 1, 20, "05"},
    {"payload holding 10 03", "10 02 01 00 04 24 10 03 07 10 03 00", true, 1, 0x24, "10 03 07"},
    {"empty payload", "10 02 01 00 01 10 10 03 00", true, 1, 16, ""},
    // Bad markers: code is the first byte, but the frame is flagged and
    // carries address 0, so it never passes for a scan reply from unit 1.
    {"bad end markers", "10 02 01 00 02 14 05 10 04 00", false, 0, 0x10, "05"},
    {"bad start markers", "10 03 01 00 02 14 05 10 03 00", false, 0, 0x10, "05"},
    // Length byte 0 in an 8-byte frame puts the end marker where the code is.
    {"length 0, 8 bytes", "10 02 01 00 00 10 03 00", false, 0, 0x10, ""},
    {"length 0, 9 bytes", "10 02 01 00 00 14 10 03 00", true, 1, 20, ""},
    {"length past the end", "10 02 01 00 F0 14 05 06 10 03 00", true, 1, 20, "05 06"},
    {"length past the end, bad markers", "10 02 01 00 F0 14 05 06 07", false, 0, 0x10, "05 06 07"},
    {"length short of the frame", "10 02 01 00 02 14 05 06 07 10 03 00", true, 1, 20, "05"},
    {"only the header", "10 02 01 00 05 14", false, 0, 0x10, ""},
    {"one byte", "10", false, 0, 0x10, ""},
    {"nothing", "", false, 0, 0, ""},
};

TEST(LCmdParse, TableOfFrames) {
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(c.name);
        // A buffer of the exact size, so that ASan sees any overread.
        const ByteSeq bytes = FromHex(c.bytes);
        LCmd parsed(bytes, LCmd::ModeFrame);
        EXPECT_EQ(parsed.IsValid(), c.valid);
        EXPECT_EQ(parsed.Address(), c.address);
        EXPECT_EQ(parsed.Code(), c.code);
        EXPECT_EQ(ToHex(parsed.Payload()), ToHex(c.payload));
    }
}

TEST(LCmdParse, OtherModeTakesBytesAsPayload) {
    const ByteSeq bytes = FromHex("10 02 01 00 02 14 05 10 03 14");
    // In mode 0 nothing is decoded: markers and checksum stay in the payload, and address and code
    // are 0.
    LCmd cmd(bytes, 0);
    EXPECT_EQ(cmd.Address(), 0);
    EXPECT_EQ(cmd.Code(), 0);
    EXPECT_EQ(cmd.Payload(), bytes);
}

TEST(LCmdParse, ReadersPastTheEndGiveZero) {
    LCmd cmd(FromHex("10 02 01 00 02 14 05 10 03 14"), LCmd::ModeFrame);
    EXPECT_EQ(cmd.ByteAt(0), 0x05);
    EXPECT_EQ(cmd.ByteAt(1), 0);
    // The payload is one byte long, so the missing high byte reads as 0.
    EXPECT_EQ(cmd.WordAt(0), 0x0005);
    EXPECT_EQ(cmd.WordAt(100), 0);
}

TEST(LCmdPack, LargestPayloadAndOneTooMany) {
    LCmd cmd(1, 37);
    // The length byte counts the code as well, so 254 payload bytes make it 255, its largest
    // value.
    cmd.Payload().assign(254, 0xAA);
    const ByteSeq frame = cmd.Pack();
    ASSERT_EQ(frame.size(), CmdFrame::MaxSize);
    ASSERT_EQ(frame.size(), 263u);
    EXPECT_EQ(frame[4], 255);
    cmd.Payload().push_back(0);
    EXPECT_TRUE(cmd.Pack().empty()) << "the length byte would wrap";
}

TEST(LCmdPack, RandomRoundTrips) {
    // The fixed seed gives the same 500 frames on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int round = 0; round < 500; ++round) {
        LCmd cmd(static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()));
        // 0 to 254 bytes, the range that still fits the length byte.
        cmd.Payload().resize(rng() % 255);
        for (auto& b : cmd.Payload())
            b = static_cast<std::uint8_t>(rng());
        ByteSeq frame = cmd.Pack();
        std::uint8_t x = 0;
        for (std::size_t i = 0; i + 1 < frame.size(); ++i)
            x ^= frame[i];
        ASSERT_EQ(frame.back(), x);
        // The checksum is not redone after this change; the parser accepts a frame whose checksum
        // differs.
        frame[2] = cmd.Address(); // as the unit would send it back
        LCmd back(frame, LCmd::ModeFrame);
        ASSERT_TRUE(back.IsValid());
        ASSERT_EQ(back, cmd);
    }
}

} // namespace
