// Preset files: layout, flattening, round trips, the load's command sequence
// and the files a load or a save refuses.
#include "protocol/PresetFile.h"
#include "FileFixtures.h"
#include "model/RecordingHost.h"
#include "protocol/Commands.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Image byte 0 is not stored, so byte 1 follows the 16 signature bytes directly: FileAt(1) is 16
// and FileAt(1565) is 1580, just before the line end at 1581.
constexpr std::size_t FileAt(std::size_t imageOffset) {
    return imageOffset + 15;
}

UnitImage RandomImage(unsigned seed) {
    return UnitImage(RandomBytes(UnitImage::Size, seed));
}

Bytes ImageOf(const LUnitControl& m) {
    const auto b = m.Image().Bytes();
    return {b.begin(), b.end()};
}

TEST(PresetFileLayout, SignatureBodyAndLineEnd) {
    UnitImage img = RandomImage(1);
    // With all mute bits set, the clearing of the all-mute bit shows: the low byte at 1548 must
    // leave as 0xFE while the other bits stay.
    img.SetMuteBits(0xFFFF);
    const Bytes file = PresetFile::Encode(img);
    // 16 signature bytes, 1565 image bytes and the two line end bytes make 1583.
    ASSERT_EQ(file.size(), 1583u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 16), Sig());
    for (std::size_t i = 1; i <= 1565; ++i) {
        const std::uint8_t want = i == 1548 ? 0xFE : img.Bytes()[i];
        ASSERT_EQ(file[FileAt(i)], want) << "image byte " << i;
    }
    EXPECT_EQ(file[1581], 0x0D);
    EXPECT_EQ(file[1582], 0x0A);
}

// Bypassed bands go into the file flat, in the bank they were set in; the
// model keeps its real bands, its flags and its all-mute bit.
TEST(PresetFileLayout, BypassedBandsAreFlatAndTheModelIsUntouched) {
    RecordingHost host;
    host.suppressed = true;
    LUnitControl m(&host);
    const PeqBand band{100, 150, 33, 2};
    const PeqBand cut{90, 44, 7, 5};
    struct Set {
        int ch, band;
        std::uint16_t hiMode;
        std::size_t at; // absolute image offset of the record
        PeqBand value;
    };
    // Each offset is the start of the channel's bands plus 6 bytes per band: channel 1 starts at 8
    // + 232 = 240, so band 21 lies at 240 + 126 = 366. Channel 4 band 1 appears twice because the
    // mode selects the bank: 802 + 6 in mode 1, 1308 + 6 in mode 2.
    const std::vector<Set> sets = {
        {0, 3, 1, 8 + 18, band},     {1, 21, 1, 366, cut},       {2, 33, 1, 472 + 198, band},
        {4, 1, 1, 802 + 6, band},    {4, 1, 2, 1308 + 6, band},  {5, 6, 1, 900 + 36, cut},
        {6, 11, 2, 1468 + 66, band}, {7, 2, 1, 1096 + 12, band}, {8, 7, 2, 1162 + 42, band},
    };
    for (const auto& s : sets) {
        // The mode has to be set before the band, because SetPeq writes to the bank that is
        // selected at that moment.
        m.Image().SetHiMode(s.hiMode);
        m.SetPeq(s.ch, s.band, s.value, 1);
    }
    m.Image().SetHiMode(1);
    m.SetPeq(3, 0, band, 0); // set but not bypassed
    m.SetMute(13, 1);
    // The snapshot is taken after the last change to the model, so any later difference can only
    // come from the encoding.
    const Bytes before = ImageOf(m);

    const Bytes enc = m.EncodePresetImage();
    // The encoded image is the signature plus 1565 bytes; the CR LF is added only when a file is
    // made of it.
    ASSERT_EQ(enc.size(), 1581u);
    EXPECT_EQ(ImageOf(m), before);
    EXPECT_TRUE(m.GetMute(13));
    // Bypass flags are kept per bank, so the second setting of channel 4 band 1 can only be
    // checked with mode 2 selected. The switch comes after the image comparison because it changes
    // the model.
    m.Image().SetHiMode(2);
    EXPECT_EQ(m.GetPeqBypass(4, 1), 1);

    // This copy starts at image byte 1, so every absolute offset below is reduced by one.
    Bytes want(before.begin() + 1, before.begin() + 1566);
    for (const auto& s : sets) {
        const std::size_t i = s.at - 1;
        // Flattening writes 120 (0x78, 0) into the first word of the record and 0 into its last
        // byte. The second word and the byte at + 4 keep their values, so a bypassed band keeps
        // its frequency.
        want[i] = 0x78;
        want[i + 1] = 0;
        want[i + 5] = 0;
    }
    want[1548 - 1] &= 0xFE;
    EXPECT_EQ(Bytes(enc.begin() + 16, enc.end()), want);
}

TEST(PresetFileRoundTrip, ImageFileImage) {
    for (unsigned seed = 10; seed < 20; ++seed) {
        UnitImage a = RandomImage(seed);
        // Encoding clears the all-mute bit, so the source must not have it set, or byte 1548 would
        // differ after the round trip for some seeds.
        a.SetMuteBits(a.MuteBits() & 0xFFFE);
        const Bytes file = PresetFile::Encode(a);
        ASSERT_EQ(PresetFile::Inspect(file), PresetFile::Check::Ok);
        // The target starts from different random bytes, so a byte that decoding should leave
        // alone can be told from one it copied.
        UnitImage b = RandomImage(seed + 100);
        const UnitImage old = b;
        ASSERT_TRUE(PresetFile::DecodeTail(PresetFile::Tail(file), b));
        for (std::size_t i = 0; i < UnitImage::Size; ++i) {
            // Decoding takes only bytes 1 to 1559. Byte 0 and the bytes from 1560 on keep what the
            // target had.
            const bool taken = i >= 1 && i <= 1559;
            ASSERT_EQ(b.Bytes()[i], taken ? a.Bytes()[i] : old.Bytes()[i]) << "byte " << i;
        }
        // Work status and the two words behind it are in the file all the same.
        for (std::size_t i = 1560; i <= 1565; ++i)
            ASSERT_EQ(file[FileAt(i)], a.Bytes()[i]);
    }
}

TEST(PresetFileRoundTrip, ShortTailChangesNothing) {
    UnitImage img = RandomImage(3);
    const UnitImage old = img;
    // Bytes 1 to 1559 are needed, so a tail of 1558 bytes is exactly one short.
    const Bytes tail(1558, 0x11);
    EXPECT_FALSE(PresetFile::DecodeTail(tail, img));
    EXPECT_EQ(img, old);

    RecordingHost host;
    LUnitControl m(&host);
    m.SetPeq(0, 0, PeqBand{1, 2, 3, 4}, 1);
    host.sent.clear();
    const Bytes before = ImageOf(m);
    // The length must be refused before anything else happens: neither the mute that opens a load
    // nor the clearing of the bypass flags may have taken place.
    EXPECT_FALSE(m.ApplyPresetImage(tail));
    EXPECT_EQ(ImageOf(m), before);
    EXPECT_TRUE(host.sent.empty());
    EXPECT_EQ(m.GetPeqBypass(0, 0), 1);
}

// ---- through the File menu operations ------------------------------------

struct Ops {
    FakePresenter presenter;
    // The presenter has to stay declared above this member, since members are constructed in
    // declaration order and this one is built from it.
    LFileOperations ops{presenter, TextOf};
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }
};

// The load's commands, written out from the file's raw offsets.
std::vector<SentCommand> ExpectedLoad(const Bytes& img, const Bytes& oldImg, std::uint8_t a) {
    std::vector<SentCommand> out;
    auto add = [&](const LCmd& c, bool force) {
        out.push_back({c.Address(), c.Code(), c.Payload(), force, true});
    };
    auto f = [&](const LCmd& c) { add(c, true); };
    // Words are stored low byte first. L reads just the low byte of such a word, and B reads a
    // six-byte band record: two words, then two single bytes.
    auto W = [&](std::size_t o) { return static_cast<std::uint16_t>(img[o] | img[o + 1] << 8); };
    auto L = [&](std::size_t o) { return img[o]; };
    auto B = [&](std::size_t o) { return PeqBand{W(o), W(o + 2), img[o + 4], img[o + 5]}; };
    auto u8 = [](int v) { return static_cast<std::uint8_t>(v); };

    add(CM_MCS_MUTE(a, 13, 1), false); // the open entry's own
    add(CM_MCS_MUTE(a, 13, 1), false); // the decoder's
    // The name is read before the bytes behind it.
    Bytes name(img.begin() + 1, img.begin() + 8);
    // The name payload is 14 bytes long but the name fills only bytes 1 to 7. Bytes 8 to 14
    // already belong to the first bands, which the decoder has not yet taken from the file, so the
    // old image supplies them.
    name.insert(name.end(), oldImg.begin() + 8, oldImg.begin() + 15);
    f(CM_MCS_PRESETNAME(a, name));
    for (int c = 0; c < 3; ++c) {
        // Channels 0 to 2 lie 232 bytes apart, which puts their bands at 8, 240 and 472.
        const std::size_t d = 232 * c;
        // Fewer bands are sent than the image has room for: 20 on channels 0 and 1, and 10 on
        // channel 2, where a band 33 can still be stored.
        for (int b = 0; b < (c < 2 ? 20 : 10); ++b)
            f(CM_MCS_PEQ(a, u8(c), u8(b), B(8 + d + 6 * b)));
        const PeqBand hp = B(c < 2 ? 134 + d : 538);
        f(CM_MCS_HIGH_PASS(a, u8(c), hp.freq, hp.type));
        f(CM_MCS_AUTO_MUTE(a, u8(c), L(212 + d)));
        if (c < 2) {
            f(CM_MCS_BBE_XOVER(a, u8(c), L(214 + d), W(216 + d), 2));
            f(CM_MCS_BBE_XOVER(a, u8(c), L(218 + d), W(220 + d), 3));
            f(CM_MCS_MIC_EXCITER(a, u8(c), L(222 + d)));
        } else {
            f(CM_MCS_BBE_XOVER(a, 2, L(678), W(680), 4));
            f(CM_MCS_BBE_XOVER(a, 2, L(682), W(684), 1));
            f(CM_MCS_BBE(a, L(686)));
        }
        f(CM_MCS_GAIN(a, u8(c), W(224 + d)));
        f(CM_MCS_LIMIT(a, u8(c), L(226 + d)));
        if (c < 2) {
            // The whole word is tested, not its low byte, so a stored 0x0100 counts as 1 too.
            f(CM_MCS_POLARITY(a, u8(c), W(228 + d) ? 1 : 0));
            f(CM_MCS_FBT(a, u8(c), L(230 + d)));
        } else {
            f(CM_MCS_IN_SEL(a, L(698)));
            f(CM_MCS_PRE_GAIN(a, 0, L(700)));
            f(CM_MCS_PRE_GAIN(a, 1, L(702)));
        }
    }
    // Both banks are sent under the same channel numbers 3 to 6, so command 69 has to go out
    // before each of them, with 1 here and 2 further down. The stored value at 1550 follows after
    // both and is the one that remains in force.
    f(CM_MCS_CMD(a, 69, 1));
    const int counts[4] = {9, 6, 5, 6};
    // Shared by the two banks, which have the same layout for their first 80 bytes: room for
    // twelve six-byte records up to + 72, then four words of balance.
    auto bank = [&](int c, std::size_t base) {
        for (int b = 0; b < counts[c - 3]; ++b)
            f(CM_MCS_PEQ(a, u8(c), u8(b), B(base + 6 * b)));
        if (c == 5) {
            // The two filters occupy records 6 and 7 of the channel. Record 6 starts at + 36, with
            // its frequency at + 2 and its type at + 5, hence 38 and 41; record 7 starts at + 42,
            // hence 44 and 47.
            f(CM_MCS_HIGH_PASS(a, 5, W(base + 38), L(base + 41)));
            f(CM_MCS_LOW_PASS(a, 5, W(base + 44), L(base + 47)));
        }
        for (int s = 0; s < 4; ++s)
            f(CM_MCS_BAL(a, u8(c), u8(s), L(base + 72 + 2 * s)));
    };
    // The first bank's channels lie 98 bytes apart: 80 that both banks have, and 18 for the
    // compressor, polarity and delay settings that are sent only once.
    const std::size_t bankA[4] = {704, 802, 900, 998};
    for (int c = 3; c <= 6; ++c) {
        const std::size_t base = bankA[c - 3];
        bank(c, base);
        f(CM_MCS_COMP(a, u8(c), CompRecord{W(base + 80), W(base + 82), W(base + 84), W(base + 86)}));
        f(CM_MCS_POLARITY(a, u8(c), W(base + 90) ? 1 : 0));
        if (c == 3) {
            f(CM_MCS_DELAY(a, 9, W(796)));
            f(CM_MCS_DELAY(a, 10, W(798)));
        } else if (c == 4) {
            f(CM_MCS_DELAY(a, 4, W(894)));
        } else if (c == 5) {
            f(CM_MCS_DELAY(a, 5, W(992)));
            f(CM_MCS_AGC(a, L(996)));
        } else {
            f(CM_MCS_DELAY(a, 11, W(1090)));
            f(CM_MCS_DELAY(a, 12, W(1092)));
        }
    }
    for (int b = 0; b < 5; ++b)
        f(CM_MCS_PEQ(a, 7, u8(b), B(1096 + 6 * b)));
    // The echo, and the reverb below, are not sent in the order of their offsets. Sorting these
    // lines by offset would break the comparison.
    f(CM_MCS_ECHO2(a, W(1148), W(1152), W(1160)));
    f(CM_MCS_ECHO(a, W(1144), W(1146), W(1150), W(1154), W(1156)));
    f(CM_MCS_CMD(a, 74, L(1158)));
    for (int b = 0; b < 5; ++b)
        f(CM_MCS_PEQ(a, 8, u8(b), B(1162 + 6 * b)));
    f(CM_MCS_RVB_PREDLY(a, L(1210)));
    f(CM_MCS_RVB_TIME(a, L(1220)));
    f(CM_MCS_RVB(a, L(1218)));
    f(CM_MCS_RVB_EXCITER(a, L(1214)));
    f(CM_MCS_POLARITY(a, 8, W(1222) ? 1 : 0));
    f(CM_MCS_RVB_STEREO(a, L(1212)));
    f(CM_MCS_RVB_REFLECT(a, L(1216)));
    f(CM_MCS_VOL_PERCENT(a, 7, L(1224)));
    f(CM_MCS_LIMIT(a, 7, L(1226)));
    f(CM_MCS_CMD(a, 69, 2));
    // The second bank is packed at 80 bytes per channel, so its channels start at 1228, 1308, 1388
    // and 1468. It has only bands and balance.
    for (int c = 3; c <= 6; ++c)
        bank(c, 1228 + 80 * (c - 3));
    const unsigned m = W(1548);
    f(CM_MCS_MUTE(a, 13, u8(m & 0x01)));
    // The masked bit is passed on as it is, so a muted channel 3 sends 8 and not 1. Bit 0x100
    // further down has to be turned into 1 first, because cast to a byte it would become 0.
    f(CM_MCS_MUTE(a, 3, u8(m & 0x08)));
    f(CM_MCS_MUTE(a, 4, u8(m & 0x10)));
    f(CM_MCS_MUTE(a, 5, u8(m & 0x20)));
    f(CM_MCS_MUTE(a, 6, u8(m & 0x40)));
    f(CM_MCS_MUTE(a, 10, u8(m & 0x80)));
    f(CM_MCS_MUTE(a, 12, (m & 0x100) ? 1 : 0));
    f(CM_MCS_CMD(a, 69, L(1550)));
    f(CM_MCS_CMD(a, 70, L(1552)));
    // Any nonzero word gives 4, and zero gives 3.
    f(CM_MCS_CMD(a, 71, W(1554) ? 4 : 3));
    f(CM_MCS_VOL_PERCENT(a, 0, L(1556)));
    f(CM_MCS_LIMIT(a, 0, L(1558)));
    add(CM_MCS_MUTE(a, 13, 0), false);
    return out;
}

void ExpectSameCommands(const std::vector<SentCommand>& got, const std::vector<SentCommand>& want) {
    // The sizes are compared with an ASSERT because the loop indexes both lists by the length of
    // the expected one.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("command " + std::to_string(i));
        EXPECT_EQ(got[i].address, want[i].address);
        // Cast to int, the codes print as numbers when they differ.
        EXPECT_EQ(static_cast<int>(got[i].code), static_cast<int>(want[i].code));
        EXPECT_EQ(got[i].payload, want[i].payload);
        EXPECT_EQ(got[i].force, want[i].force);
        EXPECT_EQ(got[i].framed, want[i].framed);
    }
}

// A file of random bytes with the all-mute bit set: the load sends every
// setting in order, 218 forced commands between the unforced all-mutes.
TEST(PresetFileLoad, SendsEverySettingInOrder) {
    Ops t;
    Bytes file = Sig();
    // 1565 image bytes and two for the line end. The line end is random here as well, and the load
    // must still accept it.
    const Bytes body = RandomBytes(1567, 7);
    file.insert(file.end(), body.begin(), body.end());
    file[FileAt(1548)] |= 0x01;
    // This sets bit 0x100 of the mute word, the one bit that does not fit into the low byte, so
    // the command for channel 12 must carry 1.
    file[FileAt(1549)] |= 0x01; // Out4 right
    // Both bytes are cleared so that the word at 1554 is zero and the load takes the branch that
    // sends 3.
    file[FileAt(1554)] = 0;
    file[FileAt(1555)] = 0;
    WriteFile(t.Path("load.prs"), file);

    RecordingHost host;
    LUnitControl m(&host);
    // Every band of channel 0 starts out bypassed, so the check at the end proves that the load
    // drops the flags, also for the bands it does not send.
    for (int band = 0; band < 34; ++band)
        m.SetPeq(0, band, PeqBand{1, 2, 3, 4}, 1);
    // Both words lie past byte 1559, where decoding stops, so they must come through the load
    // unchanged although the file has other bytes at 1560.
    m.Image().SetWord(1560, 0x1234);
    m.Image().SetWord(1566, 0x0055);
    // Setting up the bands sent commands of its own, which must not be counted with the load's.
    host.sent.clear();
    const Bytes old = ImageOf(m);
    int cleared = 0;

    t.presenter.answers = {t.Path("load.prs")};
    ASSERT_EQ(t.ops.OpenPresetFile(m, [&] { ++cleared; }), LFileOperations::Result::Done);
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(t.presenter.messages.empty());

    // The expected image is the old one with 1559 bytes laid over it, from file offset 16 to image
    // byte 1.
    Bytes img = old;
    std::copy_n(file.begin() + 16, 1559, img.begin() + 1);
    const auto want = ExpectedLoad(img, old, 0x21);
    ASSERT_EQ(want.size(), 221u);
    ExpectSameCommands(host.sent, want);

    // The image holds the file but for the all-mute bit, which the load
    // clears at its end; what follows the master limit stays.
    img[1548] &= 0xFE;
    EXPECT_EQ(ImageOf(m), img);
    EXPECT_EQ(m.GetWorkStatus(), 0x1234);
    EXPECT_EQ(m.GetEqBypassMask(), 0x0055);
    for (int band = 0; band < 34; ++band)
        EXPECT_EQ(m.GetPeqBypass(0, band), 0);
}

// Suppressed sending stops the two all-mutes as every setter's, not the
// decoder's own commands.
TEST(PresetFileLoad, DecoderCommandsIgnoreSuppression) {
    RecordingHost host;
    host.suppressed = true;
    LUnitControl m(&host);
    // ApplyPresetImage takes what follows the signature, so the body goes in without one.
    Bytes body(1567, 0);
    ASSERT_TRUE(m.ApplyPresetImage(body));
    EXPECT_EQ(host.sent.size(), 218u);
    for (const auto& c : host.sent)
        EXPECT_TRUE(c.force);
}

TEST(PresetFileSaveLoad, BypassedBandComesBackActiveAndFlat) {
    Ops t;
    RecordingHost host;
    LUnitControl m(&host);
    // Only the band's flat form reaches the file, and the bypass flag is not stored at all. After
    // the load 150 has become 120 and the last field 0, while 99 and 12 return unchanged and the
    // band counts as active.
    m.SetPeq(1, 4, PeqBand{150, 99, 12, 2}, 1);
    t.presenter.answers = {t.Path("b")};
    ASSERT_EQ(t.ops.SavePresetFile(m), LFileOperations::Result::Done);

    LUnitControl n(&host);
    t.presenter.answers = {t.Path("b.prs")};
    ASSERT_EQ(t.ops.OpenPresetFile(n), LFileOperations::Result::Done);
    EXPECT_EQ(n.GetPeqBand(1, 4), (PeqBand{120, 99, 12, 0}));
    EXPECT_EQ(n.GetPeqBypass(1, 4), 0);
}

TEST(PresetFileSave, WritesTheEncodingAndLeavesTheModel) {
    Ops t;
    RecordingHost host;
    LUnitControl m(&host);
    // The all-mute bit is set so that the save has something to clear: the bit must be missing in
    // the file but still set in the model.
    m.SetMute(13, 1);
    const Bytes before = ImageOf(m);
    host.sent.clear();

    t.presenter.answers = {t.Path("song.PRS")};
    ASSERT_EQ(t.ops.SavePresetFile(m), LFileOperations::Result::Done);
    Bytes want = m.EncodePresetImage();
    want.push_back(0x0D);
    want.push_back(0x0A);
    EXPECT_EQ(ReadFile(t.Path("song.prs")), want);
    EXPECT_EQ(ReadFile(t.Path("song.prs")).size(), 1583u);
    // Nothing was saved before, so the dialog starts with an empty name.
    EXPECT_EQ(t.presenter.initialNames, std::vector<QString>{QString()});
    EXPECT_EQ(t.presenter.filters, std::vector<QString>{QStringLiteral("*.prs")});
    EXPECT_EQ(ImageOf(m), before);
    EXPECT_TRUE(host.sent.empty());
    EXPECT_TRUE(t.presenter.messages.empty());
    // The finished file must be the only one in the folder, so a save may not leave a helper file
    // behind.
    EXPECT_EQ(QDir(t.dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("song.prs")});

    // Cancelled: nothing written, nothing said.
    EXPECT_EQ(t.ops.SavePresetFile(m), LFileOperations::Result::Cancelled);
    EXPECT_TRUE(t.presenter.messages.empty());
}

TEST(PresetFileSave, RefusedTargetsWriteNothing) {
    Ops t;
    LUnitControl m;
    ASSERT_TRUE(QDir(t.dir.path()).mkdir(QStringLiteral("folder.prs")));
    WriteFile(t.Path("kept.prs"), {1, 2, 3});
    const std::vector<QString> targets = {
        t.Path("folder.prs"),    // a folder
        t.Path("missing/x.prs"), // no such folder
    };
    for (const auto& target : targets) {
        SCOPED_TRACE(target.toStdString());
        t.presenter.messages.clear();
        t.presenter.answers = {target};
        EXPECT_EQ(t.ops.SavePresetFile(m), LFileOperations::Result::Refused);
        EXPECT_EQ(t.presenter.messages, std::vector<QString>{TextOf(QStringLiteral("SID_INFO_ERROR_FILE"))});
    }
    EXPECT_TRUE(QFileInfo(t.Path("folder.prs")).isDir());
    // A missing folder is refused, not created on the way.
    EXPECT_FALSE(QFileInfo::exists(t.Path("missing")));
    EXPECT_EQ(ReadFile(t.Path("kept.prs")), (Bytes{1, 2, 3}));
    EXPECT_EQ(QDir(t.dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.prs")});
}

TEST(PresetFileName, Completion) {
    // An extension in all lower or all upper case is recognised and written in lower case. Mixed
    // case such as a.Prs is not, so the extension is appended. Text after a recognised extension
    // is cut, which turns x.prs.bak into x.prs. Only the last path part is searched: the .prs in
    // the folder name a.prs.old does not count.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"song.PRS", "song.prs"},
        {"song", "song.prs"},
        {"a.Prs", "a.Prs.prs"},
        {"x.prs.bak", "x.prs"},
        {"my.file", "my.file.prs"},
        {"song.prs", "song.prs"},
        {"/d/a.prs.old/x", "/d/a.prs.old/x.prs"},
        {"/d/a.b/c.PRS", "/d/a.b/c.prs"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(LFileOperations::CompleteFileName(QString::fromLatin1(in), QStringLiteral("prs")),
                  QString::fromLatin1(out))
            << in;
    EXPECT_EQ(LFileOperations::CompleteFileName(QStringLiteral("u.UNT"), QStringLiteral("unt")),
              QStringLiteral("u.unt"));
    EXPECT_EQ(LFileOperations::CompleteFileName(QStringLiteral("a.Unt"), QStringLiteral("unt")),
              QStringLiteral("a.Unt.unt"));
}

// The make function puts something at the path, or nothing for the missing file, and accepted
// tells whether the load should go through.
struct BadPreset {
    const char* name;
    std::function<void(const QString& path)> make;
    bool accepted;
};

Bytes GoodPresetFile() {
    return PresetFile::Encode(UnitImage::Default());
}

TEST(PresetFileOpen, RefusesBadFiles) {
    // Cuts the good file or pads it with 0x20. The signature stays intact at every size but zero,
    // so those refusals come from the length alone.
    auto withSize = [](std::size_t n) {
        return [n](const QString& p) {
            Bytes f = GoodPresetFile();
            f.resize(n, 0x20);
            WriteFile(p, f);
        };
    };
    auto withSignature = [](const char* sig) {
        return [sig](const QString& p) {
            Bytes f = GoodPresetFile();
            std::copy_n(sig, 16, f.begin());
            WriteFile(p, f);
        };
    };
    const std::vector<BadPreset> cases = {
        {"1582 bytes", withSize(1582), false},
        {"1584 bytes", withSize(1584), false},
        {"empty", withSize(0), false},
        {"a unit file", withSize(26793), false},
        {"signature in lower case", withSignature("*qavkqs5300v010*"), false},
        {"foreign signature", withSignature("*QAVKQS5300V011*"), false},
        {"a folder", [](const QString& p) { QDir().mkdir(p); }, false},
        {"no such file", [](const QString&) {}, false},
        {"line end not CR LF",
         [](const QString& p) {
             // The last two bytes are not checked, only counted: the size must include them, but
             // they may hold anything.
             Bytes f = GoodPresetFile();
             f[1581] = 'x';
             f[1582] = 'y';
             WriteFile(p, f);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ops t;
        const QString path = t.Path(QStringLiteral("f.prs"));
        c.make(path);
        RecordingHost host;
        LUnitControl m(&host);
        // The model is given a bypassed band and a name of its own, so that even a partly applied
        // file would show in the comparisons below.
        m.SetPeq(2, 1, PeqBand{7, 8, 9, 1}, 1);
        m.Image().SetPresetName("zzzzzzz");
        host.sent.clear();
        const Bytes before = ImageOf(m);
        int cleared = 0;
        t.presenter.answers = {path};
        const auto r = t.ops.OpenPresetFile(m, [&] { ++cleared; });
        // The callback runs once a file has been chosen, before it is known to be good, so it runs
        // for refused files as well.
        EXPECT_EQ(cleared, 1);
        if (c.accepted) {
            EXPECT_EQ(r, LFileOperations::Result::Done);
            EXPECT_TRUE(t.presenter.messages.empty());
            EXPECT_EQ(host.sent.size(), 221u);
            continue;
        }
        EXPECT_EQ(r, LFileOperations::Result::Refused);
        EXPECT_EQ(t.presenter.messages, std::vector<QString>{TextOf(QStringLiteral("SID_INFO_ERROR_FILE"))});
        EXPECT_EQ(ImageOf(m), before);
        EXPECT_TRUE(host.sent.empty());
        EXPECT_EQ(m.GetPeqBypass(2, 1), 1);
    }
}

TEST(PresetFileOpen, CancelChangesNothing) {
    Ops t;
    RecordingHost host;
    LUnitControl m(&host);
    int cleared = 0;
    // With no answer queued the dialog counts as cancelled, and the callback must not run.
    EXPECT_EQ(t.ops.OpenPresetFile(m, [&] { ++cleared; }), LFileOperations::Result::Cancelled);
    EXPECT_EQ(cleared, 0);
    EXPECT_TRUE(host.sent.empty());
    EXPECT_TRUE(t.presenter.messages.empty());
}

} // namespace
