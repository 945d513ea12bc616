/*
 * Pins down the code number and payload bytes of commands made by the CM_MCS builders. A table
 * pairs builder calls with the expected result; one test walks it, runs each call and compares
 * code and payload. It also shows what becomes of data that is too short or too long. Two more
 * tests look at packed frames, where address, length byte and checksum are added. Words go out low
 * byte first throughout.
 */
#include "protocol/Commands.h"
#include "Hex.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>

namespace {

// One row of the table. The command is held as a function, so it is built inside the test loop,
// under the trace that names the row.
struct CommandCase {
    const char* name;
    std::function<LCmd()> build;
    std::uint8_t code;
    const char* payload;
};

// Gives the bytes 1, 2, 3 and so on, so that a dropped, repeated or shifted byte shows in the
// result. The values would wrap to 0 after 255.
std::vector<std::uint8_t> Counting(std::size_t n) {
    std::vector<std::uint8_t> v(n);
    std::iota(v.begin(), v.end(), std::uint8_t{1});
    return v;
}

// Words 1 and 2 are both 210 and words 3 and 4 both 50, so this record can't show which of a pair
// is picked. The rows with a record of 1 to 9 settle that.
const EchoRecord kEcho{5, 210, 210, 50, 50, 75, 65, 0, 0};

const std::vector<CommandCase>& Cases() {
    static const std::vector<CommandCase> cases = {
        {"CMD no data", [] { return CM_MCS_CMD(1, MCS_SCAN); }, 16, ""},
        {"CMD one byte", [] { return CM_MCS_CMD(1, MCS_RECALL, 3); }, 32, "03"},
        {"CMD two bytes", [] { return CM_MCS_CMD(1, MCS_EQ_BYPASS, 4, 1); }, 75, "04 01"},
        {"CMD four bytes", [] { return CM_MCS_CMD(253, MCS_SET_IP, 127, 0, 0, 1); }, 184, "7F 00 00 01"},
        {"MCU_RESET", [] { return CM_MCS_MCU_RESET(1); }, 4, ""},
        {"DSP_THOUSAND", [] { return CM_MCS_DSP_THOUSAND(1, 730338, 500); }, 23, "E2 24 0B F4 01"},
        {"DSP_THOUSAND keeps 24 bits", [] { return CM_MCS_DSP_THOUSAND(1, 0xFF123456, 1); }, 23,
         "56 34 12 01 00"},
        {"READ_EEPROM", [] { return CM_MCS_READ_EEPROM(1, 0, 19); }, 25, "00 00 13"},
        {"WRITE_EEPROM",
         [] {
             const auto d = Counting(3);
             return CM_MCS_WRITE_EEPROM(1, 0x0102, 3, d);
         },
         26, "02 01 03 01 02 03"},
        {"WRITE_EEPROM count beyond data",
         [] {
             // 19 bytes are asked for but only 2 exist, so the count byte becomes 2 and agrees
             // with the data after it.
             const auto d = Counting(2);
             return CM_MCS_WRITE_EEPROM(1, 0, 19, d);
         },
         26, "00 00 02 01 02"},
        {"WRITE_DSP_DIR", [] { return CM_MCS_WRITE_DSP_DIR(1, 0x0B24E2, 0x11223344); }, 27,
         "E2 24 0B 44 33 22 11"},
        {"DOWNLOAD block before slot",
         [] {
             // The payload order is not the argument order: the third argument, 31, leads as 1F
             // and the second, 3, follows.
             const auto d = Counting(16);
             return CM_MCS_DOWNLOAD(1, 3, 31, 16, d);
         },
         37, "1F 03 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10"},
        {"DOWNLOAD count beyond data",
         [] {
             // There is no count byte here; the two leading bytes are followed by the 4 bytes that
             // exist, not by 50.
             const auto d = Counting(4);
             return CM_MCS_DOWNLOAD(1, 0, 1, 50, d);
         },
         37, "01 00 01 02 03 04"},
        {"DOWNLOAD negative count",
         [] {
             // A negative count means no data. Converted to an unsigned size it would be huge, so
             // it has to be caught before that.
             const auto d = Counting(4);
             return CM_MCS_DOWNLOAD(1, 0, 1, -1, d);
         },
         37, "01 00"},
        {"PRESETNAME from the image", [] { return CM_MCS_PRESETNAME(1, UnitImage::Default()); }, 38,
         "4B 54 56 31 20 20 20 78 00 12 00 28 00 78"},
        {"PRESETNAME short data padded",
         [] {
             // The payload is fixed at 14 bytes, so 2 bytes of input are followed by 12 zeros.
             const std::uint8_t d[] = {'A', 'B'};
             return CM_MCS_PRESETNAME(1, d);
         },
         38, "41 42 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"PRESETNAME long data cut",
         [] {
             const auto d = Counting(20);
             return CM_MCS_PRESETNAME(1, d);
         },
         38, "01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E"},
        {"IN_SEL", [] { return CM_MCS_IN_SEL(1, 3); }, 43, "03"},
        {"PASS_SUBMIT", [] { return CM_MCS_PASS_SUBMIT(1, 0, "1234"); }, 45, "00 31 32 33 34"},
        {"PASS_SUBMIT short password", [] { return CM_MCS_PASS_SUBMIT(1, 0, "12"); }, 45, "00 31 32 00 00"},
        {"PASS_SUBMIT long password", [] { return CM_MCS_PASS_SUBMIT(1, 0, "123456"); }, 45,
         "00 31 32 33 34"},
        {"SET_LOCK", [] { return CM_MCS_SET_LOCK(1, "abcd"); }, 47, "61 62 63 64"},
        {"SET_LOCK empty", [] { return CM_MCS_SET_LOCK(1, ""); }, 47, "00 00 00 00"},
        {"COMP",
         [] {
             // After the leading byte 4 come four words; 499 is 0x01F3 and goes out as F3 01.
             return CM_MCS_COMP(1, 4, {7, 49, 499, 220});
         },
         48, "04 07 00 31 00 F3 01 DC 00"},
        {"LOW_PASS", [] { return CM_MCS_LOW_PASS(1, 5, 71, 10); }, 49, "05 47 00 0A"},
        {"HIGH_PASS", [] { return CM_MCS_HIGH_PASS(1, 0, 300, 3); }, 50, "00 2C 01 03"},
        {"PEQ",
         [] {
             // 3 and 0 go out as single bytes, gain 120 and frequency 170 as words, Q 40 and type
             // 0 as bytes: 8 bytes in all.
             return CM_MCS_PEQ(1, 3, 0, {120, 170, 40, 0});
         },
         51, "03 00 78 00 AA 00 28 00"},
        {"GAIN", [] { return CM_MCS_GAIN(1, 0, 80); }, 52, "00 50 00"},
        {"MUTE", [] { return CM_MCS_MUTE(1, 13, 1); }, 53, "0D 01"},
        {"POLARITY on 5 sends 1", [] { return CM_MCS_POLARITY(1, 8, 5); }, 54, "08 01"},
        {"POLARITY off", [] { return CM_MCS_POLARITY(1, 2, 0); }, 54, "02 00"},
        {"LIMIT", [] { return CM_MCS_LIMIT(1, 7, 100); }, 55, "07 64"},
        {"DELAY", [] { return CM_MCS_DELAY(1, 9, 0x0123); }, 56, "09 23 01"},
        {"WORK_MODE", [] { return CM_MCS_WORK_MODE(1, 3, 17); }, 57, "03 11"},
        {"ECHO from the record", [] { return CM_MCS_ECHO(1, kEcho); }, 59, "05 00 D2 00 32 00 4B 00 41 00"},
        {"ECHO from words", [] { return CM_MCS_ECHO(1, 5, 210, 50, 75, 65); }, 59,
         "05 00 D2 00 32 00 4B 00 41 00"},
        {"ECHO2 from the record", [] { return CM_MCS_ECHO2(1, kEcho); }, 68, "D2 00 32 00 00 00"},
        {"ECHO2 picks words 2, 4, 8",
         [] {
             // Words count from 0 and each holds its position plus one, so picking 2, 4 and 8
             // gives 3, 5 and 9.
             return CM_MCS_ECHO2(1, EchoRecord{1, 2, 3, 4, 5, 6, 7, 8, 9});
         },
         68, "03 00 05 00 09 00"},
        {"ECHO picks words 0, 1, 3, 5, 6",
         [] {
             // Together with ECHO2 this covers the record except word 7, which neither payload
             // carries.
             return CM_MCS_ECHO(1, EchoRecord{1, 2, 3, 4, 5, 6, 7, 8, 9});
         },
         59, "01 00 02 00 04 00 06 00 07 00"},
        {"ECHO2 from words", [] { return CM_MCS_ECHO2(1, 0x0102, 3, 1); }, 68, "02 01 03 00 01 00"},
        {"RVB", [] { return CM_MCS_RVB(1, 45); }, 60, "2D"},
        {"AGC", [] { return CM_MCS_AGC(1, 2); }, 61, "02"},
        {"KEYSHIFT", [] { return CM_MCS_KEYSHIFT(1, 5); }, 62, "05"},
        {"BAL", [] { return CM_MCS_BAL(1, 5, 1, 90); }, 63, "05 01 5A"},
        {"AUTO_MUTE", [] { return CM_MCS_AUTO_MUTE(1, 1, 9); }, 67, "01 09"},
        {"ECHO_FB_EQ", [] { return CM_MCS_ECHO_FB_EQ(1, 0, 1, 0x0155, 5); }, 73, "00 01 55 01 05"},
        {"RVB_PREDLY", [] { return CM_MCS_RVB_PREDLY(1, 25); }, 96, "19"},
        {"RVB_TIME", [] { return CM_MCS_RVB_TIME(1, 121); }, 97, "79"},
        {"VOL_PERCENT", [] { return CM_MCS_VOL_PERCENT(1, 7, 50); }, 98, "07 32"},
        {"FBT", [] { return CM_MCS_FBT(1, 1, 6); }, 99, "01 06"},
        {"RVB_STEREO", [] { return CM_MCS_RVB_STEREO(1, 0); }, 101, "00"},
        {"RVB_EXCITER", [] { return CM_MCS_RVB_EXCITER(1, 36); }, 102, "24"},
        {"RVB_REFLECT", [] { return CM_MCS_RVB_REFLECT(1, 15); }, 103, "0F"},
        {"PRE_GAIN", [] { return CM_MCS_PRE_GAIN(1, 1, 100); }, 104, "01 64"},
        {"BBE", [] { return CM_MCS_BBE(1, 2); }, 105, "02"},
        {"MIC_EXCITER", [] { return CM_MCS_MIC_EXCITER(1, 0, 1); }, 107, "00 01"},
        {"BBE_XOVER enhancer high", [] { return CM_MCS_BBE_XOVER(1, 2, 14, 242, 1); }, 111, "02 0E F2 00 01"},
    };
    return cases;
}

TEST(Commands, PayloadLayouts) {
    for (const CommandCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const LCmd cmd = c.build();
        EXPECT_EQ(cmd.Code(), c.code);
        // Both sides pass through ToHex, so spacing and letter case in the table don't matter.
        EXPECT_EQ(ToHex(cmd.Payload()), ToHex(c.payload));
        EXPECT_TRUE(cmd.IsValid());
    }
}

TEST(Commands, AddressGoesIntoTheFrame) {
    // The length byte 09 counts the code and 8 payload bytes. The last byte is the XOR of all
    // bytes before it, here C3.
    EXPECT_EQ(ToHex(CM_MCS_PEQ(1, 3, 0, {120, 170, 40, 0}).Pack()),
              ToHex("10 02 00 01 09 33 03 00 78 00 AA 00 28 00 10 03 C3"));
    EXPECT_EQ(ToHex(CM_MCS_MUTE(1, 13, 1).Pack()), ToHex("10 02 00 01 03 35 0D 01 10 03 3A"));
    EXPECT_EQ(CM_MCS_CMD(LeaveAllAddress, MCS_LEAVE).Address(), 255);
    EXPECT_EQ(CM_MCS_GAIN(7, 0, 0).Address(), 7);
}

TEST(Commands, LargestBlockFitsAFrame) {
    const auto data = Counting(BlockDataSize);
    // 61 is 9 bytes of framing, 2 leading payload bytes and the data, so this also pins
    // BlockDataSize to 50.
    const ByteSeq frame = CM_MCS_DOWNLOAD(1, 16, 0, static_cast<int>(BlockDataSize), data).Pack();
    EXPECT_EQ(frame.size(), 61u);
}

} // namespace
