// Every setter against the raw image offsets and the command it hands over.
#include "ImageBytes.h"
#include "RecordingHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A run of bytes a setter is expected to leave in the image, starting at an absolute offset. Bytes
// not named by a case's writes are expected to stay as they were.
struct Write {
    int offset;
    Bytes bytes;
};

// Splits a word low byte first, as the image stores it: 300 is 0x012C and becomes 0x2C, 0x01. The
// value is spelled out here and not read through the model, so the expectation does not depend on
// the code under test.
Write W(int offset, std::uint16_t v) {
    return {offset, {static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>(v >> 8)}};
}
// Builds the six bytes of a band: gain and frequency as words, low byte first, then q and type as
// single bytes. The offset of a band is its channel's first band plus six times the band number,
// so Mic A band 3 is at 8 + 3 × 6 = 26.
Write B(int offset, std::uint16_t gain, std::uint16_t freq, std::uint8_t q, std::uint8_t type) {
    return {offset,
            {static_cast<std::uint8_t>(gain & 0xFF), static_cast<std::uint8_t>(gain >> 8),
             static_cast<std::uint8_t>(freq & 0xFF), static_cast<std::uint8_t>(freq >> 8), q, type}};
}

// Negative, so it cannot equal a real command code, which is a single byte.
constexpr int NoCommand = -1;

// One row of the table. The same rows drive three tests: normal sending, suppressed sending and a
// held image. A new setter added here is therefore covered by all of them.
struct Case {
    std::string name;
    // May be empty, in which case the call runs on a model with the default image.
    std::function<void(LUnitControl&)> prepare; // runs with sending suppressed
    std::function<void(LUnitControl&)> call;
    // An empty list means that the image must not change at all. Combined with a real code, it
    // describes an argument without a place in the image: nothing is stored, yet the command still
    // goes out.
    std::vector<Write> writes;
    // An int and not a byte, so that it can also hold NoCommand.
    int code;
    // Expected payload of the command, without its address or code. Ignored when the code is
    // NoCommand.
    Bytes payload;
    // Expected force flag of the command; the enhancer mode and the forced EQ and filter setters
    // are the cases that expect true.
    bool force;
};

// Used by the preparation steps to select an output bank: mode 1 is bank A, modes 0 and 2 are bank
// B. It has to run before the setter under test, which picks its offset by the mode in force at
// the time of the call.
void HiMode(LUnitControl& m, std::uint16_t mode) {
    m.SetHiMode(mode);
}

std::vector<Case> Cases() {
    // The values in these bands are chosen to differ from what the default image holds at the
    // places they are written to. RunCase fails a case whose write would change nothing.
    const PeqBand b1 = MakeBand(130, 61, 30, 1);
    const PeqBand b2 = MakeBand(100, 100, 20, 2);
    // Also used for the bypassed echo band. There the image gets the band as given, 140, 180, 5,
    // 4, while the command carries gain 120 and type 0 with frequency and q kept: 120, 0, 180, 0,
    // 5, 0.
    const PeqBand b3 = MakeBand(140, 180, 5, 4);
    // The whole band is stored, including the gain of 112, but the filter command leaves the gain
    // out: for Mic A its payload is 0, 60, 0, 5.
    const PeqBand hp = MakeBand(112, 60, 0, 5);
    const PeqBand lp = MakeBand(0, 80, 0, 8);
    // Image and command do not always carry the same value. Polarity 5 is stored as 5 but sent as
    // 1, and a limit is stored as a word but sent as one byte. A negative exciter gain is stored
    // in two's complement, so -3 becomes 0xFFFD. For banked settings the offset depends on the
    // mode: the balance of Out2 from source 1 is at 876 in bank A and at 1382 in bank B, with the
    // same payload for both.
    return {
        {"gain mic A", {}, [](LUnitControl& m) { m.SetGain(0, 77); }, {W(224, 77)}, 52, {0, 77, 0}, false},
        {"gain music",
         {},
         [](LUnitControl& m) { m.SetGain(2, 300); },
         {W(688, 300)},
         52,
         {2, 0x2C, 1},
         false},
        {"gain output has no word", {}, [](LUnitControl& m) { m.SetGain(4, 50); }, {}, 52, {4, 50, 0}, false},
        {"limit master", {}, [](LUnitControl& m) { m.SetLimit(0, 90); }, {W(1558, 90)}, 55, {0, 90}, false},
        {"limit mic B", {}, [](LUnitControl& m) { m.SetLimit(1, 80); }, {W(458, 80)}, 55, {1, 80}, false},
        {"limit music", {}, [](LUnitControl& m) { m.SetLimit(2, 70); }, {W(690, 70)}, 55, {2, 70}, false},
        {"limit effect", {}, [](LUnitControl& m) { m.SetLimit(7, 60); }, {W(1226, 60)}, 55, {7, 60}, false},
        // Every channel from 3 up names the effect limit, not only 7.
        {"limit output channel",
         {},
         [](LUnitControl& m) { m.SetLimit(4, 61); },
         {W(1226, 61)},
         55,
         {4, 61},
         false},
        {"comp Out2 record",
         [](LUnitControl& m) { HiMode(m, 2); },
         [](LUnitControl& m) { m.SetComp(4, MakeComp(3, 20, 300, 100)); },
         {W(882, 3), W(884, 20), W(886, 300), W(888, 100)},
         48,
         {4, 3, 0, 20, 0, 0x2C, 1, 100, 0},
         false},
        {"comp Out4 words",
         {},
         [](LUnitControl& m) { m.SetComp(6, 15, 1, 2, 3); },
         {W(1078, 15), W(1080, 1), W(1082, 2), W(1084, 3)},
         48,
         {6, 15, 0, 1, 0, 2, 0, 3, 0},
         false},
        {"polarity mic B", {}, [](LUnitControl& m) { m.SetPolarity(1, 1); }, {W(460, 1)}, 54, {1, 1}, false},
        {"polarity Out3 bank A in any mode",
         [](LUnitControl& m) { HiMode(m, 0); },
         [](LUnitControl& m) { m.SetPolarity(5, 5); },
         {W(990, 5)},
         54,
         {5, 1},
         false},
        {"polarity reverb",
         {},
         [](LUnitControl& m) { m.SetPolarity(8, 1); },
         {W(1222, 1)},
         54,
         {8, 1},
         false},
        {"polarity echo has no word",
         {},
         [](LUnitControl& m) { m.SetPolarity(7, 1); },
         {},
         54,
         {7, 1},
         false},
        {"peq mic A",
         {},
         [b1](LUnitControl& m) { m.SetPeq(0, 3, b1, 0); },
         {B(26, 130, 61, 30, 1)},
         51,
         {0, 3, 130, 0, 61, 0, 30, 1},
         false},
        {"peq Out1 bank A",
         {},
         [b2](LUnitControl& m) { m.SetPeq(3, 2, b2, 0); },
         {B(716, 100, 100, 20, 2)},
         51,
         {3, 2, 100, 0, 100, 0, 20, 2},
         false},
        {"peq Out2 bank B",
         [](LUnitControl& m) { HiMode(m, 2); },
         [b2](LUnitControl& m) { m.SetPeq(4, 0, b2, 0); },
         {B(1308, 100, 100, 20, 2)},
         51,
         {4, 0, 100, 0, 100, 0, 20, 2},
         false},
        {"peq echo bypassed sends flat",
         {},
         [b3](LUnitControl& m) { m.SetPeq(7, 3, b3, 1); },
         {B(1114, 140, 180, 5, 4)},
         51,
         {7, 3, 120, 0, 180, 0, 5, 0},
         false},
        {"peq reverb",
         {},
         [b3](LUnitControl& m) { m.SetPeq(8, 4, b3, 0); },
         {B(1186, 140, 180, 5, 4)},
         51,
         {8, 4, 140, 0, 180, 0, 5, 4},
         false},
        {"peq forced music",
         {},
         [b1](LUnitControl& m) { m.SetPeqForced(2, 9, b1, 0); },
         {B(526, 130, 61, 30, 1)},
         51,
         {2, 9, 130, 0, 61, 0, 30, 1},
         true},
        {"peq band past the output block stores nothing",
         {},
         [b1](LUnitControl& m) { m.SetPeq(3, 12, b1, 0); },
         {},
         51,
         {3, 12, 130, 0, 61, 0, 30, 1},
         false},
        {"high pass mic A",
         {},
         [hp](LUnitControl& m) { m.SetHighPass(0, hp); },
         {B(134, 112, 60, 0, 5)},
         50,
         {0, 60, 0, 5},
         false},
        {"high pass music",
         {},
         [](LUnitControl& m) { m.SetHighPass(2, MakeBand(0, 30, 0, 2)); },
         {B(538, 0, 30, 0, 2)},
         50,
         {2, 30, 0, 2},
         false},
        {"high pass Out3 bank A",
         {},
         [hp](LUnitControl& m) { m.SetHighPass(5, hp); },
         {B(936, 112, 60, 0, 5)},
         50,
         {5, 60, 0, 5},
         false},
        {"high pass Out3 bank B",
         [](LUnitControl& m) { HiMode(m, 0); },
         [hp](LUnitControl& m) { m.SetHighPass(5, hp); },
         {B(1424, 112, 60, 0, 5)},
         50,
         {5, 60, 0, 5},
         false},
        // Band 6 of Out1 is one of its EQ bands, not a filter.
        {"high pass Out1 leaves its EQ alone",
         {},
         [hp](LUnitControl& m) { m.SetHighPass(3, hp); },
         {},
         50,
         {3, 60, 0, 5},
         false},
        {"high pass forced mic B",
         {},
         [hp](LUnitControl& m) { m.SetHighPassForced(1, hp); },
         {B(366, 112, 60, 0, 5)},
         50,
         {1, 60, 0, 5},
         true},
        {"low pass Out3",
         {},
         [lp](LUnitControl& m) { m.SetLowPass(5, lp); },
         {B(942, 0, 80, 0, 8)},
         49,
         {5, 80, 0, 8},
         false},
        {"low pass Out3 bank B",
         [](LUnitControl& m) { HiMode(m, 2); },
         [lp](LUnitControl& m) { m.SetLowPass(5, lp); },
         {B(1430, 0, 80, 0, 8)},
         49,
         {5, 80, 0, 8},
         false},
        {"low pass Out1 leaves its EQ alone",
         {},
         [lp](LUnitControl& m) { m.SetLowPass(3, lp); },
         {},
         49,
         {3, 80, 0, 8},
         false},
        {"low pass Out3 forced",
         {},
         [lp](LUnitControl& m) { m.SetLowPassForced(5, lp); },
         {B(942, 0, 80, 0, 8)},
         49,
         {5, 80, 0, 8},
         true},
        {"balance bank A",
         {},
         [](LUnitControl& m) { m.SetBal(4, 1, 70); },
         {W(876, 70)},
         63,
         {4, 1, 70},
         false},
        {"balance bank B",
         [](LUnitControl& m) { HiMode(m, 2); },
         [](LUnitControl& m) { m.SetBal(4, 1, 70); },
         {W(1382, 70)},
         63,
         {4, 1, 70},
         false},
        {"balance source out of range",
         {},
         [](LUnitControl& m) { m.SetBal(3, 4, 5); },
         {},
         63,
         {3, 4, 5},
         false},
        {"delay Out2",
         {},
         [](LUnitControl& m) { m.SetDelay(4, 480); },
         {W(894, 480)},
         56,
         {4, 0xE0, 1},
         false},
        {"delay Out3", {}, [](LUnitControl& m) { m.SetDelay(5, 7); }, {W(992, 7)}, 56, {5, 7, 0}, false},
        {"delay Out1 left", {}, [](LUnitControl& m) { m.SetDelay(9, 8); }, {W(796, 8)}, 56, {9, 8, 0}, false},
        {"delay Out1 right",
         {},
         [](LUnitControl& m) { m.SetDelay(10, 9); },
         {W(798, 9)},
         56,
         {10, 9, 0},
         false},
        {"delay Out4 left",
         {},
         [](LUnitControl& m) { m.SetDelay(11, 10); },
         {W(1090, 10)},
         56,
         {11, 10, 0},
         false},
        {"delay Out4 right",
         {},
         [](LUnitControl& m) { m.SetDelay(12, 11); },
         {W(1092, 11)},
         56,
         {12, 11, 0},
         false},
        {"delay unknown item", {}, [](LUnitControl& m) { m.SetDelay(7, 12); }, {}, 56, {7, 12, 0}, false},
        {"agc", {}, [](LUnitControl& m) { m.SetAgc(40); }, {W(996, 40)}, 61, {40}, false},
        {"mute all", {}, [](LUnitControl& m) { m.SetMute(13, 1); }, {W(1548, 0x0001)}, 53, {13, 1}, false},
        {"mute mic A", {}, [](LUnitControl& m) { m.SetMute(0, 1); }, {W(1548, 0x0002)}, 53, {0, 1}, false},
        {"mute music", {}, [](LUnitControl& m) { m.SetMute(2, 1); }, {W(1548, 0x0004)}, 53, {2, 1}, false},
        {"mute Out1 right",
         {},
         [](LUnitControl& m) { m.SetMute(10, 1); },
         {W(1548, 0x0080)},
         53,
         {10, 1},
         false},
        {"mute Out4 right",
         {},
         [](LUnitControl& m) { m.SetMute(12, 1); },
         {W(1548, 0x0100)},
         53,
         {12, 1},
         false},
        {"mute clears its bit only",
         [](LUnitControl& m) {
             // Two mute bits are set first, so that clearing item 3 has a neighbour to preserve:
             // item 4's bit, 0x0010, must be all that remains.
             m.SetMute(3, 1);
             m.SetMute(4, 1);
         },
         [](LUnitControl& m) { m.SetMute(3, 0); },
         {W(1548, 0x0010)},
         53,
         {3, 0},
         false},
        {"mute unknown item", {}, [](LUnitControl& m) { m.SetMute(7, 1); }, {}, 53, {7, 1}, false},
        {"gate music", {}, [](LUnitControl& m) { m.SetAutoMute(2, 1); }, {W(676, 1)}, 67, {2, 1}, false},
        {"fbt mic B", {}, [](LUnitControl& m) { m.SetFbt(1, 4); }, {W(462, 4)}, 99, {1, 4}, false},
        {"mic exciter", {}, [](LUnitControl& m) { m.SetMicExciter(0, 1); }, {W(222, 1)}, 107, {0, 1}, false},
        {"exciter high band",
         {},
         [](LUnitControl& m) { m.StoreExciterXover(1, 4, 80, 1); },
         {W(450, 4), W(452, 80)},
         NoCommand,
         {},
         false},
        {"exciter low band sign-extended",
         {},
         [](LUnitControl& m) { m.StoreExciterXover(0, -3, 60, 0); },
         {W(214, 0xFFFD), W(216, 60)},
         NoCommand,
         {},
         false},
        {"enhancer high band",
         {},
         [](LUnitControl& m) { m.StoreBbeXover(12, 230, 1); },
         {W(682, 12), W(684, 230)},
         NoCommand,
         {},
         false},
        {"enhancer low band",
         {},
         [](LUnitControl& m) { m.StoreBbeXover(5, 40, 0); },
         {W(678, 5), W(680, 40)},
         NoCommand,
         {},
         false},
        {"enhancer mode", {}, [](LUnitControl& m) { m.SetBbe(2); }, {W(686, 2)}, 105, {2}, true},
        {"key shift", {}, [](LUnitControl& m) { m.SetKeyShift(7); }, {W(696, 7)}, 62, {7}, false},
        {"input select", {}, [](LUnitControl& m) { m.SetInSel(3); }, {W(698, 3)}, 43, {3}, false},
        {"pre-gain DVD", {}, [](LUnitControl& m) { m.SetPreGain(0, 80); }, {W(700, 80)}, 104, {0, 80}, false},
        {"pre-gain BGM", {}, [](LUnitControl& m) { m.SetPreGain(1, 60); }, {W(702, 60)}, 104, {1, 60}, false},
        {"pre-gain unknown", {}, [](LUnitControl& m) { m.SetPreGain(2, 10); }, {}, 104, {2, 10}, false},
        {"mic master volume",
         {},
         [](LUnitControl& m) { m.SetVolPercent(0, 66); },
         {W(1556, 66)},
         98,
         {0, 66},
         false},
        {"effect volume",
         {},
         [](LUnitControl& m) { m.SetVolPercent(7, 30); },
         {W(1224, 30)},
         98,
         {7, 30},
         false},
        {"volume of any other which is the effect's",
         {},
         [](LUnitControl& m) { m.SetVolPercent(3, 31); },
         {W(1224, 31)},
         98,
         {3, 31},
         false},
        {"reverb gain", {}, [](LUnitControl& m) { m.SetRvb(45); }, {W(1218, 45)}, 60, {45}, false},
        {"reverb pre-delay",
         {},
         [](LUnitControl& m) { m.SetRvbPreDelay(30); },
         {W(1210, 30)},
         96,
         {30},
         false},
        {"reverb time", {}, [](LUnitControl& m) { m.SetRvbTime(99); }, {W(1220, 99)}, 97, {99}, false},
        {"reverb space", {}, [](LUnitControl& m) { m.SetRvbStereo(10); }, {W(1212, 10)}, 101, {10}, false},
        {"reverb exciter", {}, [](LUnitControl& m) { m.SetRvbExciter(20); }, {W(1214, 20)}, 102, {20}, false},
        {"reverb reflect", {}, [](LUnitControl& m) { m.SetRvbReflect(7); }, {W(1216, 7)}, 103, {7}, false},
        {"hi mode", {}, [](LUnitControl& m) { m.SetHiMode(2); }, {W(1550, 2)}, 69, {2}, false},
        {"mic EQ bypass", {}, [](LUnitControl& m) { m.SetMicEqBypass(1); }, {W(1552, 1)}, 70, {1}, false},
        {"work status", {}, [](LUnitControl& m) { m.SetWorkStatus(2); }, {W(1560, 2)}, NoCommand, {}, false},
        {"EQ bypass mask",
         {},
         [](LUnitControl& m) { m.SetEqBypassMask(0x41); },
         {W(1566, 0x41)},
         NoCommand,
         {},
         false},
        {"echo pre-delay",
         {},
         [](LUnitControl& m) { m.StoreEchoPreDelay(11); },
         {W(1144, 11)},
         NoCommand,
         {},
         false},
        {"echo delay",
         {},
         [](LUnitControl& m) { m.StoreEchoDelay(301); },
         {W(1146, 301)},
         NoCommand,
         {},
         false},
        {"echo delay 2",
         {},
         [](LUnitControl& m) { m.StoreEchoDelay2(302); },
         {W(1148, 302)},
         NoCommand,
         {},
         false},
        {"echo repeat",
         {},
         [](LUnitControl& m) { m.StoreEchoRepeat(31); },
         {W(1150, 31)},
         NoCommand,
         {},
         false},
        {"echo repeat 2",
         {},
         [](LUnitControl& m) { m.StoreEchoRepeat2(32); },
         {W(1152, 32)},
         NoCommand,
         {},
         false},
        {"echo gain", {}, [](LUnitControl& m) { m.StoreEchoGain(33); }, {W(1154, 33)}, NoCommand, {}, false},
        {"echo direct",
         {},
         [](LUnitControl& m) { m.StoreEchoDirect(34); },
         {W(1156, 34)},
         NoCommand,
         {},
         false},
        {"echo type", {}, [](LUnitControl& m) { m.StoreEchoType(1); }, {W(1158, 1)}, NoCommand, {}, false},
        {"echo stereo",
         {},
         [](LUnitControl& m) { m.StoreEchoStereo(1); },
         {W(1160, 1)},
         NoCommand,
         {},
         false},
    };
}

// Runs one case and checks the bytes written (and no others) and the command.
void RunCase(const Case& c, bool suppressed) {
    // Runs in a fixed order: prepare, snapshot, call, compare the image, then check the command.
    // The case name is attached to each failure, since all rows share the same checks. A failed
    // ASSERT leaves this function alone, so the loop in the calling test goes on with the next
    // row.
    SCOPED_TRACE(c.name + (suppressed ? " (suppressed)" : ""));
    // A new host and model for each case, so no row depends on the ones before it.
    RecordingHost host;
    LUnitControl model(&host);
    if (c.prepare) {
        // Preparation stores its values without sending, so its commands do not mix with those of
        // the call.
        host.suppressed = true;
        c.prepare(model);
    }
    // Set after the preparation, because that step turns suppression on whichever run this is.
    host.suppressed = suppressed;
    host.sent.clear();
    // Taken after the preparation, so that the bank switch or mute bits it stored do not count as
    // changes made by the call.
    const Bytes before = ImageBytes(model);

    c.call(model);

    // Maps an image offset to the byte expected there. If two writes of a case overlapped, the
    // later one would win.
    std::map<int, std::uint8_t> expected;
    for (const Write& w : c.writes)
        for (std::size_t i = 0; i < w.bytes.size(); ++i)
            expected[w.offset + static_cast<int>(i)] = w.bytes[i];
    const Bytes after = ImageBytes(model);
    // The loop below indexes before by the size of after, so the sizes must match first.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        auto it = expected.find(static_cast<int>(i));
        // A byte without an expected write must equal its old value; this is how a write to the
        // wrong offset or the wrong bank is caught.
        const std::uint8_t want = it != expected.end() ? it->second : before[i];
        ASSERT_EQ(after[i], want) << "image byte " << i;
    }
    // Guards the table itself. If the image already held the expected bytes, a setter that stored
    // nothing would pass the comparison above, so each write must differ from the snapshot.
    for (const Write& w : c.writes)
        ASSERT_NE(Bytes(before.begin() + w.offset, before.begin() + w.offset + w.bytes.size()), w.bytes)
            << "the case shows no change at " << w.offset;

    // The image checks come before this return, so a suppressed setter is still required to store
    // its value.
    if (c.code == NoCommand || suppressed) {
        EXPECT_TRUE(host.sent.empty());
        return;
    }
    // Must stop here on an empty list, because front() on an empty vector is undefined.
    ASSERT_EQ(host.sent.size(), 1u);
    const SentCommand& s = host.sent.front();
    // The address is the one RecordingHost reports, so this shows that the model asks its host for
    // it.
    EXPECT_EQ(s.address, 0x21);
    EXPECT_EQ(s.code, c.code);
    EXPECT_EQ(s.payload, c.payload);
    EXPECT_EQ(s.force, c.force);
    // Expected of every command in the table, so it has no column of its own.
    EXPECT_TRUE(s.framed);
}

TEST(LUnitControlSetters, StoreAndSendByTable) {
    for (const Case& c : Cases())
        RunCase(c, false);
}

TEST(LUnitControlSetters, SuppressedStoresButSendsNothing) {
    for (const Case& c : Cases())
        RunCase(c, true);
}

// While the window shows the image, no setter stores or sends anything.
TEST(LUnitControlSetters, HeldImageTakesNothing) {
    // Here the expected writes, code and payload are not used; a row supplies just its preparation
    // and its call. Setters that send no command are held back from storing as well.
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        RecordingHost host;
        LUnitControl model(&host);
        if (c.prepare) {
            // The preparation has to finish before the hold begins, since a held model would
            // refuse its values too.
            host.suppressed = true;
            c.prepare(model);
            // Suppression is lifted again, so an empty sent list can be put down to the hold and
            // not to the flag.
            host.suppressed = false;
        }
        const Bytes before = ImageBytes(model);
        {
            // The hold lasts as long as this object, so the inner braces limit it to the single
            // call. It must be a named variable: an unnamed temporary would be destroyed before
            // the call ran.
            const LUnitControl::ImageHold hold(model);
            c.call(model);
        }
        EXPECT_EQ(ImageBytes(model), before);
        EXPECT_TRUE(host.sent.empty());
    }
}

// A model built without a host must accept the same calls, storing values and bypass flags with
// nowhere to send them.
TEST(LUnitControlSetters, WithoutHostStillStores) {
    LUnitControl model;
    model.SetGain(0, 55);
    model.SetPeq(7, 1, MakeBand(130, 90, 3, 0), 1);
    EXPECT_EQ(model.GetGain(0), 55);
    // The band is stored as given although it is bypassed; the flat version appears just in the
    // command.
    EXPECT_EQ(model.GetPeqBand(7, 1), MakeBand(130, 90, 3, 0));
    EXPECT_EQ(model.GetPeqBypass(7, 1), 1);
    // This call exists to fill the host's lists, so without a host it must simply return.
    model.ResetPresetNames();
    model.LoadEffectPreset(2);
    // Record 2 has an echo delay of 186, so its block was copied into the image even though its
    // commands had no receiver.
    EXPECT_EQ(model.GetEchoDelay(), 186);
}

} // namespace
