// The simulated unit's answers, frame by frame, and the state its commands leave.

#include "protocol/Commands.h"
#include "protocol/ParamImage.h"
#include "support/SimUnit.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Checks the simulated unit from the wire: a test packs a command frame, hands it to the unit and
// compares the reply bytes, or the image, slots and lock state the command leaves. Except for the
// damaged frames, which go in through a port, commands pass through AnswerOne, which expects
// exactly one reply; Split then cuts a reply into its fields where the payload matters. Image
// offsets are byte positions of little-endian 16-bit words, and parameter blocks are 50-byte
// slices of the same image. State builds up within one SimUnit, so the order of commands inside a
// test matters.
SimBytes Hex(const std::string& text) {
    SimBytes b;
    std::istringstream in(text);
    std::string t;
    while (in >> t)
        b.push_back(static_cast<std::uint8_t>(std::stoul(t, nullptr, 16)));
    return b;
}

std::string ToHex(const SimBytes& b) {
    std::string s;
    // Two digits, a space and the terminator fill the four bytes exactly.
    char buf[4];
    for (std::uint8_t x : b) {
        std::snprintf(buf, sizeof buf, "%02X ", x);
        s += buf;
    }
    // The space after the last byte goes, so the text can be compared directly with the strings in
    // the tables; an empty frame gives an empty string.
    if (!s.empty())
        s.pop_back();
    return s;
}

// A frame from the PC (address 0) to the unit.
SimBytes Cmd(std::uint8_t code, const SimBytes& payload = {}, std::uint8_t dest = 1) {
    return SimUnit::PackFrame(0, dest, code, payload);
}

// The one reply the unit sends to `frame`.
SimBytes AnswerOne(SimUnit& u, const SimBytes& frame) {
    auto r = u.Answer(frame);
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // A wrong count is reported with the command in hex and the test runs on.
    EXPECT_EQ(r.size(), 1u) << ToHex(frame);
    return r.empty() ? SimBytes{} : r.front();
}

// A reply without its markers, count byte and checksum.
struct Reply {
    std::uint8_t sender, dest, code;
    SimBytes payload;
};

// The count byte f[4] covers the code and the payload; the other 8 bytes are two start markers,
// sender, dest, the count itself, two end markers and the checksum. The status reply has count 7,
// so it is 15 bytes long and its payload is the 6 bytes from index 6 up to the last three.
Reply Split(const SimBytes& f) {
    EXPECT_GE(f.size(), 9u);
    EXPECT_EQ(f.size(), std::size_t{f[4]} + 8);
    return {f[2], f[3], f[5], SimBytes(f.begin() + 6, f.end() - 3)};
}

} // namespace

// Replies that the handshake, the transfers and the link's heartbeat wait for: a reply
// always comes from address 1 to address 0, an acknowledge (code 1) only to the commands
// the transfers wait on.
TEST(SimReplies, EachCommandGetsItsReply) {
    struct Row {
        const char* what;
        SimBytes command;
        const char* reply;
    };
    // Three kinds of reply appear here: the command's own code with no payload, the own code with
    // data, and the bare acknowledge with code 1. The checksum is the XOR of all bytes before it,
    // markers included, which for the acknowledge comes to 00.
    const Row rows[] = {
        {"scan", Hex("10 02 00 01 01 10 10 03 11"), "10 02 01 00 01 10 10 03 11"},
        {"heartbeat", Hex("10 02 00 01 01 12 10 03 13"), "10 02 01 00 01 12 10 03 13"},
        {"resume polling", Cmd(15), "10 02 01 00 01 0F 10 03 0E"},
        {"leave unit", Cmd(17), "10 02 01 00 01 11 10 03 10"},
        {"identity", Cmd(82), "10 02 01 00 10 52 51 41 56 4B 51 53 35 33 30 30 20 56 30 31 30 10 03 0C"},
        {"status", Cmd(44), "10 02 01 00 07 2C 00 00 00 00 00 00 10 03 2B"},
        {"current preset", Cmd(20), "10 02 01 00 02 14 00 10 03 16"},
        {"preset flags", Cmd(34),
         "10 02 01 00 11 22 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 10 03 33"},
        {"slot name", Cmd(41, {3}), "10 02 01 00 09 29 03 00 00 00 00 00 00 00 10 03 23"},
        {"password, default", Cmd(45, {0, '9', '0', '7', '1'}), "10 02 01 00 03 2D 00 01 10 03 2F"},
        {"password, wrong", Cmd(45, {0, '1', '2', '3', '4'}), "10 02 01 00 03 2D 00 00 10 03 2E"},
        {"set lock", Cmd(47, {'1', '2', '3', '4'}), "10 02 01 00 01 2F 10 03 2E"},
        {"preset name", Cmd(38, SimBytes(14, 'A')), "10 02 01 00 01 01 10 03 00"},
        {"store", Cmd(33, {1}), "10 02 01 00 01 01 10 03 00"},
        {"recall", Cmd(32, {0}), "10 02 01 00 01 01 10 03 00"},
        {"factory reset", Cmd(35), "10 02 01 00 01 01 10 03 00"},
        {"select stored", Cmd(36, {1}), "10 02 01 00 01 01 10 03 00"},
        {"write header", Cmd(26, {0, 0, 2, 0xAA, 0xBB}), "10 02 01 00 01 01 10 03 00"},
        {"work status", Cmd(106, {1}), "10 02 01 00 01 01 10 03 00"},
        {"download block",
         Cmd(37,
             [] {
                 // Block 5 for slot 0, then 50 data bytes, 52 in all. The reply carries only the
                 // block number.
                 SimBytes p{5, 0};
                 p.resize(52, 0x11);
                 return p;
             }()),
         "10 02 01 00 02 25 05 10 03 22"},
        {"unit address to 253", Cmd(184, {127, 0, 0, 2}, 253), "10 02 01 00 01 B8 10 03 B9"},
        {"mcu reset", Cmd(4), "10 02 01 00 01 04 10 03 05"},
        {"gain", Hex("10 02 00 01 04 34 00 50 00 10 03 60"), "10 02 01 00 01 34 10 03 35"},
        {"peq", Hex("10 02 00 01 09 33 03 00 78 00 AA 00 28 00 10 03 C3"), "10 02 01 00 01 33 10 03 32"},
        {"mute", Hex("10 02 00 01 03 35 0D 01 10 03 3A"), "10 02 01 00 01 35 10 03 34"},
        {"unknown code", Cmd(0x7E), "10 02 01 00 01 7E 10 03 7F"},
    };
    for (const Row& row : rows) {
        // A fresh unit per row keeps commands such as "set lock" or "store" from changing the
        // answers expected in later rows.
        SimUnit u;
        EXPECT_EQ(ToHex(AnswerOne(u, row.command)), row.reply) << row.what;
    }
}

TEST(SimReplies, ReadRepliesCarryTheUnitsData) {
    SimUnit u;
    // Level request: 44 bytes, unit's key shift at 41.
    u.SetLevel(0, 1.0f);
    u.SetLevel(9, 0.5f);
    u.SetCompBits(0x05);
    u.SetInputBits(0x02);
    u.SetNetFlag(1);
    Reply lv = Split(AnswerOne(u, Cmd(64)));
    EXPECT_EQ(lv.code, 64);
    ASSERT_EQ(lv.payload.size(), 44u);
    // 1.0f is 0x3F800000; its two high bytes go out low byte first as 80 3F, followed by a zero.
    // In the same way 0.5f, 0x3F000000, gives 00 3F 00.
    EXPECT_EQ(ToHex(SimBytes(lv.payload.begin() + 9, lv.payload.begin() + 12)), "80 3F 00");  // 1.0
    EXPECT_EQ(ToHex(SimBytes(lv.payload.begin() + 36, lv.payload.begin() + 39)), "00 3F 00"); // 0.5
    EXPECT_EQ(lv.payload[39], 0x05);
    EXPECT_EQ(lv.payload[40], 0x02);
    EXPECT_EQ(lv.payload[41], 5);
    EXPECT_EQ(lv.payload[42], 1);
    EXPECT_EQ(lv.payload[43], 0);
    // With 41 bytes the payload ends at index 40, so the input bits are the last field and the key
    // shift at 41 is no longer there.
    u.SetLevelReplyLength(41);
    EXPECT_EQ(Split(AnswerOne(u, Cmd(64))).payload.size(), 41u);

    // Parameter blocks: byte 0 the block, then 50 bytes of the image stream.
    Reply b0 = Split(AnswerOne(u, Cmd(39, {0})));
    // A block read is asked with code 39 but answered with code 36, which as a command means
    // selecting a stored preset. Stored blocks, read with code 40, come back as 40.
    EXPECT_EQ(b0.code, 36);
    ASSERT_EQ(b0.payload.size(), 51u);
    // Payload index i holds image byte i - 1 here: the stored mark at image 0, seven name bytes
    // from 1, and the first band from 8 with gain 0x78 = 120 and frequency 0x12 = 18.
    EXPECT_EQ(ToHex(SimBytes(b0.payload.begin(), b0.payload.begin() + 14)),
              "00 00 4B 54 56 31 20 20 20 78 00 12 00 28"); // "KTV1   ", Mic A band 0
    Reply b31 = Split(AnswerOne(u, Cmd(39, {31})));
    ASSERT_EQ(b31.payload.size(), 51u);
    EXPECT_EQ(b31.payload[0], 31);
    // Block 31 starts at image byte 31 * 50 = 1550, so these five words are 1550 to 1558: hi mode,
    // mic EQ bypass, mic link, mic master volume and master limit.
    EXPECT_EQ(ToHex(SimBytes(b31.payload.begin() + 1, b31.payload.begin() + 11)),
              "01 00 00 00 01 00 00 00 64 00"); // hi mode 1, linked, limit 100
    const SimBytes image = u.Image();
    SimBytes stream;
    // Each reply loses its leading block number before joining the stream. 32 blocks of 50 give
    // 1600 bytes, more than the 1568 of the image, so the last 32 are left out of the comparison.
    for (int b = 0; b < 32; ++b) {
        Reply r = Split(AnswerOne(u, Cmd(39, {static_cast<std::uint8_t>(b)})));
        stream.insert(stream.end(), r.payload.begin() + 1, r.payload.end());
    }
    EXPECT_EQ(SimBytes(stream.begin(), stream.begin() + 1568), image);

    // Unit header.
    Reply h = Split(AnswerOne(u, Cmd(25, {0, 0, 19})));
    // Unlike a block reply, this payload is the bare 19 bytes asked for, with no number in front.
    EXPECT_EQ(h.code, 25);
    const SimBytes eeprom = u.Eeprom();
    EXPECT_EQ(h.payload, SimBytes(eeprom.begin(), eeprom.begin() + 19));

    // Network address, asked or set.
    u.SetNetworkAddress({127, 0, 0, 9});
    // The request goes to address 253, yet the reply still names 1 as its sender.
    EXPECT_EQ(ToHex(AnswerOne(u, Cmd(176, {}, 253))), "10 02 01 00 05 B0 7F 00 00 09 10 03 C3");
    AnswerOne(u, Cmd(184, {127, 0, 0, 5}, 253));
    EXPECT_EQ(u.NetworkAddress(), (std::array<std::uint8_t, 4>{127, 0, 0, 5}));

    u.SetIdentity("QAVKQS5300 V011");
    EXPECT_EQ(Split(AnswerOne(u, Cmd(82))).payload, Hex("51 41 56 4B 51 53 35 33 30 30 20 56 30 31 31"));
}

// Each setting command lands in its image field; outputs use the bank of the hi mode.
TEST(SimReplies, SettingCommandsChangeTheImage) {
    // hiMode is put into the image before the command; word is the value expected at offset
    // afterwards.
    struct Row {
        const char* what;
        std::uint16_t hiMode;
        SimBytes command;
        std::size_t offset;
        std::uint16_t word;
    };
    // With hi mode 1 the output EQ, cut filter and balance rows land in bank A, with 0 or 2 in
    // bank B; the compressor and polarity rows use mode 2 and still land among the bank A offsets.
    // Bands are 6 bytes long, so band 19 of mic B has its frequency at 240 + 19 * 6 + 2 = 356.
    // Some values change on the way: polarity 5 is stored as 1, and the gain byte 0xFE is
    // sign-extended to 0xFFFE.
    const Row rows[] = {
        {"gain mic A", 1, Cmd(52, {0, 0x51, 0x00}), 224, 0x51},
        {"gain music", 1, Cmd(52, {2, 0x34, 0x12}), 688, 0x1234},
        {"limit 0 is the master", 1, Cmd(55, {0, 90}), 1558, 90},
        {"limit mic B", 1, Cmd(55, {1, 80}), 458, 80},
        {"limit effect", 1, Cmd(55, {7, 70}), 1226, 70},
        {"comp Out2 ratio", 2, Cmd(48, {4, 3, 0, 10, 0, 20, 0, 30, 0}), 882, 3},
        {"comp Out2 threshold", 2, Cmd(48, {4, 3, 0, 10, 0, 20, 0, 30, 0}), 888, 30},
        {"peq Out1 band 0 gain, bank A", 1, Cmd(51, {3, 0, 0x64, 0, 0xAA, 0, 40, 1}), 704, 100},
        {"peq Out1 band 0 gain, bank B", 0, Cmd(51, {3, 0, 0x64, 0, 0xAA, 0, 40, 1}), 1228, 100},
        {"peq echo EQ band 2 freq", 1, Cmd(51, {7, 2, 120, 0, 0x2C, 0x01, 3, 0}), 1110, 300},
        {"peq reverb EQ band 1 gain", 1, Cmd(51, {8, 1, 100, 0, 165, 0, 9, 0}), 1168, 100},
        {"peq mic B band 19 freq", 1, Cmd(51, {1, 19, 120, 0, 0x20, 0x01, 7, 0}), 240 + 114 + 2, 0x120},
        {"low cut mic A freq", 1, Cmd(50, {0, 50, 0, 4}), 136, 50},
        {"low cut music freq", 1, Cmd(50, {2, 30, 0, 2}), 540, 30},
        {"low cut music slope (high byte)", 1, Cmd(50, {2, 30, 0, 2}), 542, 0x200},
        {"low cut Out3 bank B freq", 2, Cmd(50, {5, 9, 0, 10}), 1388 + 36 + 2, 9},
        {"high cut Out3 bank A freq", 1, Cmd(49, {5, 80, 0, 8}), 900 + 42 + 2, 80},
        {"balance Out2 music, bank A", 1, Cmd(63, {4, 1, 70}), 876, 70},
        {"balance Out2 music, bank B", 2, Cmd(63, {4, 1, 70}), 1382, 70},
        {"polarity Out4 is bank A", 2, Cmd(54, {6, 5}), 1088, 1},
        {"polarity reverb", 1, Cmd(54, {8, 1}), 1222, 1},
        {"delay Out1 right", 1, Cmd(56, {10, 0x10, 0x02}), 798, 0x210},
        {"delay Out2", 1, Cmd(56, {4, 48, 0}), 894, 48},
        {"mute item 12", 1, Cmd(53, {12, 1}), 1548, 0x100},
        {"mute item 7 has no bit", 1, Cmd(53, {7, 1}), 1548, 0},
        {"agc", 1, Cmd(61, {3}), 996, 3},
        {"gate music", 1, Cmd(67, {2, 9}), 676, 9},
        {"feedback mic B", 1, Cmd(99, {1, 4}), 462, 4},
        {"mic exciter A", 1, Cmd(107, {0, 1}), 222, 1},
        {"exciter high gain, signed", 1, Cmd(111, {1, 0xFE, 0xE1, 0x00, 3}), 450, 0xFFFE},
        {"exciter high freq", 1, Cmd(111, {1, 0xFE, 0xE2, 0x00, 3}), 452, 226},
        {"enhancer low freq", 1, Cmd(111, {2, 10, 57, 0, 4}), 680, 57},
        {"enhancer mode", 1, Cmd(105, {2}), 686, 2},
        {"key shift", 1, Cmd(62, {7}), 696, 7},
        {"input select", 1, Cmd(43, {3}), 698, 3},
        {"pre-gain BGM", 1, Cmd(104, {1, 90}), 702, 90},
        {"mic master volume", 1, Cmd(98, {0, 60}), 1556, 60},
        {"effect volume", 1, Cmd(98, {7, 40}), 1224, 40},
        {"echo delay", 1, Cmd(59, {5, 0, 0xD3, 0, 50, 0, 75, 0, 65, 0}), 1146, 211},
        {"echo direct", 1, Cmd(59, {5, 0, 0xD2, 0, 50, 0, 75, 0, 66, 0}), 1156, 66},
        {"echo2 stereo", 1, Cmd(68, {0xD2, 0, 50, 0, 1, 0}), 1160, 1},
        {"echo2 delay 2", 1, Cmd(68, {0xD3, 0, 50, 0, 1, 0}), 1148, 211},
        {"echo stereo", 1, Cmd(72, {1}), 1160, 1},
        {"echo type", 1, Cmd(74, {1}), 1158, 1},
        {"reverb gain", 1, Cmd(60, {33}), 1218, 33},
        {"reverb pre-delay", 1, Cmd(96, {12}), 1210, 12},
        {"reverb time", 1, Cmd(97, {13}), 1220, 13},
        {"reverb space", 1, Cmd(101, {14}), 1212, 14},
        {"reverb exciter", 1, Cmd(102, {15}), 1214, 15},
        {"reverb reflect", 1, Cmd(103, {16}), 1216, 16},
        {"hi mode", 1, Cmd(69, {2}), 1550, 2},
        {"mic EQ bypass", 1, Cmd(70, {1}), 1552, 1},
        {"channel EQ bypass", 1, Cmd(75, {4, 1}), 1566, 0x10},
        {"work status", 1, Cmd(106, {2}), 1560, 2},
    };
    for (const Row& row : rows) {
        SimUnit u;
        // The mode must be in place before the command runs, because the unit picks the output
        // bank from it at that moment.
        u.SetImageWord(1550, row.hiMode);
        AnswerOne(u, row.command);
        EXPECT_EQ(u.ImageWord(row.offset), row.word) << row.what;
    }
}

TEST(SimReplies, MicCopyAndLink) {
    SimUnit u;
    // Word 224, the gain of mic A, starts at 80, so finding 33 there shows that the value came
    // over from mic B.
    AnswerOne(u, Cmd(52, {1, 33, 0})); // Mic B gain
    AnswerOne(u, Cmd(71, {1}));        // link, B over A
    EXPECT_EQ(u.ImageWord(224), 33);
    EXPECT_EQ(u.ImageWord(1554), 1);
    // A new value on A makes the direction of the second copy visible: B at 456 must become 44 and
    // not stay at 33.
    AnswerOne(u, Cmd(52, {0, 44, 0}));
    AnswerOne(u, Cmd(71, {2})); // unlink, A over B
    EXPECT_EQ(u.ImageWord(456), 44);
    EXPECT_EQ(u.ImageWord(1554), 0);
    AnswerOne(u, Cmd(71, {9})); // unknown: nothing
    EXPECT_EQ(u.ImageWord(1554), 0);
}

// Two numberings meet here. Store, recall and select take a preset number, where 0 is the factory
// image and 3 means slot index 2; the name request, the flags and the SimUnit accessors count
// slots from 0.
TEST(SimReplies, StoreRecallAndNames) {
    SimUnit u;
    AnswerOne(u, Cmd(52, {0, 61, 0}));
    SimBytes name{'V', 'O', 'C', 'A', 'L', ' ', ' '};
    SimBytes nameCmd = name;
    nameCmd.resize(14, 0x99); // the 7 image bytes after the name ride along
    AnswerOne(u, Cmd(38, nameCmd));
    // Store comes after the gain and the name, since it saves the live image as it stands, name
    // included.
    AnswerOne(u, Cmd(33, {3}));
    EXPECT_TRUE(u.IsStored(2));
    EXPECT_EQ(u.SlotName(2), "VOCAL  ");
    EXPECT_EQ(u.CurrentPreset(), 3);

    Reply flags = Split(AnswerOne(u, Cmd(34)));
    SimBytes want(16, 0);
    // One byte per slot, 0xFF for a stored one.
    want[2] = 0xFF;
    EXPECT_EQ(flags.payload, want);
    Reply nm = Split(AnswerOne(u, Cmd(41, {2})));
    EXPECT_EQ(nm.payload, (SimBytes{2, 'V', 'O', 'C', 'A', 'L', ' ', ' '}));

    // Moves the live gain away from the stored 61, so the recall has something to bring back.
    AnswerOne(u, Cmd(52, {0, 99, 0}));
    AnswerOne(u, Cmd(32, {3}));
    EXPECT_EQ(u.ImageWord(224), 61);
    EXPECT_EQ(u.Image()[0], 0); // the live image carries no stored mark
    EXPECT_EQ(Split(AnswerOne(u, Cmd(20))).payload, SimBytes{3});

    AnswerOne(u, Cmd(32, {0})); // F01: the factory image
    EXPECT_EQ(u.Image(), SimUnit::DefaultImage());
    EXPECT_EQ(u.CurrentPreset(), 0);

    // Preset 5 is slot index 4, which was never stored. The command still gets its one reply.
    AnswerOne(u, Cmd(32, {5})); // an empty slot changes nothing
    EXPECT_EQ(u.Image(), SimUnit::DefaultImage());
    EXPECT_EQ(u.CurrentPreset(), 0);

    // Stored blocks: select, then read; position 0 is the stored mark.
    AnswerOne(u, Cmd(36, {3}));
    // Index 0 of the payload is the block number, so the record itself starts at index 1 with its
    // mark 0xFF, and the name follows.
    Reply s0 = Split(AnswerOne(u, Cmd(40, {0})));
    EXPECT_EQ(s0.code, 40);
    EXPECT_EQ(s0.payload[0], 0);
    EXPECT_EQ(s0.payload[1], 0xFF);
    EXPECT_EQ(s0.payload[2], 'V');

    AnswerOne(u, Cmd(35)); // factory reset empties the slots
    EXPECT_FALSE(u.IsStored(2));
    EXPECT_EQ(Split(AnswerOne(u, Cmd(34))).payload, SimBytes(16, 0));
}

// Sends a whole record in blocks, then reads it back through the stored-block command. The byte
// pattern i * 7 differs from block to block, so blocks that were swapped or shifted would show.
TEST(SimReplies, DownloadedSlotReadsBackAsSent) {
    SimUnit u;
    SimBytes record(1571, 0);
    for (std::size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<std::uint8_t>(i * 7);
    // The pattern gives 0 at position 0, but this byte is the stored mark and must be 0xFF for the
    // slot to count as stored.
    record[0] = 0xFF;
    for (int b = 0; b < 32; ++b) {
        // 31 * 50 + 16 = 1566 bytes are sent. The record's last 5 bytes never go out, which is why
        // the comparison below stops at 1566.
        const std::size_t n = b == 31 ? 16 : 50;
        SimBytes p{static_cast<std::uint8_t>(b), 4}; // block, slot 4 (U05)
        p.insert(p.end(), record.begin() + 50 * b, record.begin() + 50 * b + static_cast<std::ptrdiff_t>(n));
        EXPECT_EQ(Split(AnswerOne(u, Cmd(37, p))).payload, SimBytes{static_cast<std::uint8_t>(b)});
    }
    EXPECT_TRUE(u.IsStored(4));
    // The download addressed slot index 4, while select takes the preset number, one higher.
    AnswerOne(u, Cmd(36, {5}));
    SimBytes back;
    for (int b = 0; b < 32; ++b) {
        Reply r = Split(AnswerOne(u, Cmd(40, {static_cast<std::uint8_t>(b)})));
        back.insert(back.end(), r.payload.begin() + 1, r.payload.end());
    }
    EXPECT_EQ(SimBytes(back.begin(), back.begin() + 1566), SimBytes(record.begin(), record.begin() + 1566));

    // The unit header goes in with WRITE_EEPROM and comes out with READ_EEPROM.
    SimBytes hdr{0, 0, 19};
    // The header bytes run from 0xA0 to 0xB2. The three bytes before them are the request's own
    // fields, so the comparison skips them.
    for (int i = 0; i < 19; ++i)
        hdr.push_back(static_cast<std::uint8_t>(0xA0 + i));
    AnswerOne(u, Cmd(26, hdr));
    EXPECT_EQ(Split(AnswerOne(u, Cmd(25, {0, 0, 19}))).payload, SimBytes(hdr.begin() + 3, hdr.end()));

    // A block number past the stream writes nothing and is still answered.
    SimBytes far{40, 4};
    // Block 40 would begin at byte 2000, beyond the 1571 of a record.
    far.resize(52, 0xEE);
    EXPECT_EQ(Split(AnswerOne(u, Cmd(37, far))).payload, SimBytes{40});
}

TEST(SimReplies, OperationLock) {
    SimUnit u;
    u.SetLock(true, "1234");
    // The last of the six status bytes tells whether a lock is set; on a fresh unit it is 0.
    EXPECT_EQ(Split(AnswerOne(u, Cmd(44))).payload[5], 1);
    // The reply repeats the kind of password and adds 1 for accepted or 0 for refused. Once a
    // password of its own is set, the default one no longer opens the unit.
    EXPECT_EQ(Split(AnswerOne(u, Cmd(45, {0, '9', '0', '7', '1'}))).payload, (SimBytes{0, 0}));
    EXPECT_FALSE(u.IsUnlocked());
    EXPECT_EQ(Split(AnswerOne(u, Cmd(45, {0, '1', '2', '3', '4'}))).payload, (SimBytes{0, 1}));
    EXPECT_TRUE(u.IsUnlocked());
    // Another kind of password is never accepted; short submissions neither.
    EXPECT_EQ(Split(AnswerOne(u, Cmd(45, {1, '1', '2', '3', '4'}))).payload, (SimBytes{1, 0}));
    EXPECT_EQ(Split(AnswerOne(u, Cmd(45, {0, '1', '2', '3'}))).payload, (SimBytes{0, 0}));

    // Setting a password also sets the lock, and the unit then stays locked until the new password
    // is submitted.
    AnswerOne(u, Cmd(47, {'A', 'B', 'C', 'D'}));
    EXPECT_TRUE(u.IsLockSet());
    EXPECT_EQ(u.LockPassword(), "ABCD");
    EXPECT_FALSE(u.IsUnlocked());
    EXPECT_EQ(Split(AnswerOne(u, Cmd(45, {0, 'A', 'B', 'C', 'D'}))).payload, (SimBytes{0, 1}));
}

// A damaged frame is recorded but not answered nor acted on.
TEST(SimReplies, DamagedFramesAreNotAnswered) {
    SimUnit u;
    std::vector<SimChunk> out;
    auto port = u.Open([&](const SimChunk& c) { out.push_back(c); });
    // The right checksum for this frame is 60, so only the last byte is wrong.
    SimBytes badSum = Hex("10 02 00 01 04 34 00 50 00 10 03 61");
    // The second end marker is 04 instead of 03. The checksum is adjusted to match, 60 ^ 03 ^ 04 =
    // 67, so the marker is the only damage.
    SimBytes badEnd = Hex("10 02 00 01 04 34 00 50 00 10 04 67");
    port->Feed(badSum);
    port->Feed(badEnd);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(u.ImageWord(224), 80);
    auto got = u.Received();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_FALSE(got[0].goodChecksum);
    EXPECT_TRUE(got[0].goodMarkers);
    EXPECT_FALSE(got[1].goodMarkers);
}

// The editor's own command classes, applied by the unit, read back through the editor's image
// accessors: both sides agree on where each setting lives.
TEST(SimReplies, EditorCommandsLandWhereTheEditorReadsThem) {
    SimUnit u;
    // Going through AnswerOne also checks that each editor command draws exactly one reply.
    auto send = [&](const LCmd& c) { AnswerOne(u, c.Pack()); };
    const PeqBand band{100, 200, 30, 2};
    const CompRecord comp{15, 10, 900, 180};
    EchoRecord echo;
    // Every word gets its own value, 10, 11 and so on, so two swapped echo fields would show in
    // the comparison.
    for (int i = 0; i < EchoRecord::Words; ++i)
        echo.SetWord(i, static_cast<std::uint16_t>(10 + i));

    // Hi mode 0 goes first because it makes bank B current; the output EQ, balance and filter
    // commands after it depend on that.
    send(CM_MCS_CMD(1, MCS_HI_MODE, 0));
    send(CM_MCS_PEQ(1, 4, 2, band));
    send(CM_MCS_BAL(1, 4, BalEcho, 55));
    send(CM_MCS_COMP(1, 6, comp));
    // The echo record is spread over three commands, this one, ECHO2 and the echo type; it is
    // compared as a whole only after all three.
    send(CM_MCS_ECHO(1, echo));
    send(CM_MCS_ECHO2(1, echo));
    send(CM_MCS_CMD(1, MCS_ECHO_TYPE, static_cast<std::uint8_t>(echo.type)));
    send(CM_MCS_DELAY(1, 12, 480));
    send(CM_MCS_HIGH_PASS(1, 5, 33, 6));
    send(CM_MCS_LOW_PASS(1, 5, 250, 7));
    send(CM_MCS_HIGH_PASS(1, 1, 44, 2));
    send(CM_MCS_BBE_XOVER(1, 0, 0xFB, 90, 2));
    send(CM_MCS_MUTE(1, 10, 1));
    send(CM_MCS_RVB_TIME(1, 77));

    const UnitImage im(u.Image());
    EXPECT_EQ(im.CurrentBank(), OutputBank::B);
    EXPECT_EQ(im.Band(4, 2), band);
    // The band was written to bank B alone, so the same band in bank A must still have its
    // default.
    EXPECT_EQ(im.BandInBank(OutputBank::A, 4, 2), UnitImage::Default().BandInBank(OutputBank::A, 4, 2));
    EXPECT_EQ(im.Balance(4, BalEcho), 55);
    EXPECT_EQ(im.Comp(6), comp);
    EXPECT_EQ(im.Echo(), echo);
    // Delay item 12 on the wire is output 6, side 1 in the editor's accessor.
    EXPECT_EQ(im.OutputDelay(6, 1), 480);
    EXPECT_EQ(im.HighPass(5).freq, 33);
    EXPECT_EQ(im.HighPass(5).type, 6);
    EXPECT_EQ(im.Out3LowPass().freq, 250);
    EXPECT_EQ(im.Out3LowPass().type, 7);
    EXPECT_EQ(im.HighPass(1).freq, 44);
    // The gain was sent as the single byte 0xFB, which is -5 when signed; the cast reads the
    // widened image word the same way.
    EXPECT_EQ(static_cast<std::int16_t>(im.InputWord(0, InputField::ExciterLowGain)), -5);
    EXPECT_EQ(im.InputWord(0, InputField::ExciterLowFreq), 90);
    EXPECT_TRUE(im.Muted(10));
    EXPECT_EQ(im.Reverb(ReverbField::Time), 77);
}
