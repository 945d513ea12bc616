// Unit files: layout, round trips through the codec and the model, and the
// files a download refuses.
#include "protocol/UnitFile.h"
#include "FileFixtures.h"
#include "model/RecordingHost.h"

#include <gtest/gtest.h>

namespace {

// Random content made into a valid stored record: byte 0 has to match the slot number, and 0xFF in
// byte 1 marks the record as stored.
PresetSlotRecord StoredRecord(int slot, unsigned seed) {
    const Bytes r = RandomBytes(PresetSlotRecordSize, seed);
    PresetSlotRecord rec;
    std::copy(r.begin(), r.end(), rec.begin());
    rec[0] = static_cast<std::uint8_t>(slot);
    rec[1] = 0xFF;
    return rec;
}

UnitFile::Content SomeContent(unsigned seed) {
    UnitFile::Content c;
    const Bytes h = RandomBytes(UnitHeaderSize, seed);
    std::copy(h.begin(), h.end(), c.header.begin());
    // Records are indexed from 0 but slots count from 1. Each record gets its own seed, so two
    // swapped records would not compare equal.
    for (int k = 0; k < 17; ++k)
        c.records[static_cast<std::size_t>(k)] = StoredRecord(k + 1, seed + 1 + static_cast<unsigned>(k));
    return c;
}

TEST(UnitFileLayout, HeaderRecordsFillerAndLineEnds) {
    const auto c = SomeContent(5);
    // Slots 3, 6, 9, 12 and 15 are reported as not saved. Slot 17 is reported as saved on purpose,
    // to show that Build ignores the answer for it.
    const auto saved = [](int slot) { return slot % 3 != 0 || slot == 17; };
    const Bytes file = UnitFile::Build(c.header, c.records, saved);
    // 16 signature bytes, 19 header bytes and 17 records of 1572 + 2 bytes: 35 + 26758 = 26793.
    ASSERT_EQ(file.size(), 26793u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 16), Sig());
    EXPECT_EQ(Bytes(file.begin() + 16, file.begin() + 35), Bytes(c.header.begin(), c.header.end()));
    for (int k = 0; k < 17; ++k) {
        SCOPED_TRACE(k);
        const std::size_t at = 35 + 1574 * static_cast<std::size_t>(k);
        const Bytes rec(file.begin() + static_cast<std::ptrdiff_t>(at),
                        file.begin() + static_cast<std::ptrdiff_t>(at + 1572));
        // Slot 17 has no flag: always filler, whatever the model holds.
        if (saved(k + 1) && k + 1 != 17)
            EXPECT_EQ(rec, Bytes(c.records[k].begin(), c.records[k].end()));
        else
            EXPECT_EQ(rec, Bytes(1572, 0x64));
        EXPECT_EQ(file[at + 1572], 0x0D);
        EXPECT_EQ(file[at + 1573], 0x0A);
    }
}

TEST(UnitFileRoundTrip, RecordsFileRecords) {
    // Steps of 50 keep the seeds apart, since one content uses 18 of them in a row.
    for (unsigned seed = 1; seed < 6; ++seed) {
        const auto c = SomeContent(seed * 50);
        const Bytes file = UnitFile::Build(c.header, c.records, [](int) { return true; });
        UnitFile::Content back;
        ASSERT_EQ(UnitFile::Read(file, back), UnitFile::Check::Ok);
        EXPECT_EQ(back.header, c.header);
        // Only 16 records can return as they were. The last one held a stored record too, but went
        // into the file as filler and is read back as 0x64 bytes.
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(back.records[k], c.records[k]) << k;
        PresetSlotRecord filler;
        filler.fill(0x64);
        EXPECT_EQ(back.records[16], filler);
        EXPECT_FALSE(IsStoredRecord(back.records[16]));
        // Written again, the same bytes.
        EXPECT_EQ(UnitFile::Build(back.header, back.records, [](int) { return true; }), file);
    }
}

// The upload's path: blocks of two slots, the header, the flags, then the
// file; the download reads back what the unit sent.
TEST(UnitFileRoundTrip, ThroughTheModel) {
    FakePresenter presenter;
    LFileOperations ops(presenter, TextOf);
    QTemporaryDir dir;
    RecordingHost host;
    LUnitControl m(&host);

    const Bytes header = RandomBytes(19, 77);
    m.SetUnitHeader(header);
    // The flags are indexed by slot number minus one, so these two mark slots 2 and 16. There are
    // 16 of them, which leaves slot 17 without one.
    Bytes flags(16, 0);
    flags[1] = 0xFF;
    flags[15] = 0xFF;
    m.SetPresetFlags(flags);
    std::vector<Bytes> streams;
    for (int slot : {2, 16, 5}) { // slot 5 is read but not flagged
        Bytes stream = RandomBytes(1600, 100 + static_cast<unsigned>(slot));
        // Stream position 0 becomes byte 1 of the record, so this value makes the record a stored
        // one; without it the download would not see it as such.
        stream[0] = 0xFF;
        for (int b = 0; b < 32; ++b) {
            Bytes payload{static_cast<std::uint8_t>(b)};
            payload.insert(payload.end(), stream.begin() + 50 * b, stream.begin() + 50 * b + 50);
            m.OnPresetSlotBlock(slot, payload);
        }
        streams.push_back(stream);
    }
    // A parameter read afterwards leaves the records alone.
    for (int b = 0; b < 32; ++b)
        m.OnEepromBlock(Bytes(51, static_cast<std::uint8_t>(b)));

    presenter.answers = {dir.filePath("unit.UNT"), dir.filePath("again")};
    ASSERT_EQ(ops.SaveUnitFile(m), LFileOperations::Result::Done);
    const Bytes file = ReadFile(dir.filePath("unit.unt"));
    ASSERT_EQ(file.size(), 26793u);
    EXPECT_EQ(file, m.BuildUnitFile());
    ASSERT_EQ(ops.SaveUnitFile(m), LFileOperations::Result::Done);
    // The second dialog starts with the name chosen in the first one, exactly as it was chosen:
    // unit.UNT, not the completed unit.unt.
    EXPECT_EQ(presenter.initialNames, (std::vector<QString>{QString(), dir.filePath("unit.UNT")}));
    EXPECT_EQ(ReadFile(dir.filePath("again.unt")), file);

    UnitFile::Content c;
    presenter.answers = {dir.filePath("unit.unt")};
    // The first argument says whether the unit is connected; with false the operation is refused
    // before any dialog opens.
    ASSERT_EQ(ops.ReadUnitFile(true, c), LFileOperations::Result::Done);
    EXPECT_TRUE(presenter.messages.empty());
    EXPECT_EQ(Bytes(c.header.begin(), c.header.end()), header);
    for (int k = 0; k < 17; ++k) {
        SCOPED_TRACE(k);
        Bytes want(1572, 0x64);
        // Index 1 is slot 2 and index 15 is slot 16, the first two streams read. Slot 5 was read
        // as well, but without its flag it is filler in the file.
        if (k == 1 || k == 15) {
            const Bytes& s = streams[k == 1 ? 0 : 1];
            want.assign(1, static_cast<std::uint8_t>(k + 1));
            // The slot number and the first 1571 stream bytes fill the 1572 bytes of a record; the
            // rest of the 1600 is not kept.
            want.insert(want.end(), s.begin(), s.begin() + 1571);
        }
        EXPECT_EQ(Bytes(c.records[k].begin(), c.records[k].end()), want);
    }
    EXPECT_TRUE(host.sent.empty());
}

// The change is applied to a file that is valid in every other respect, so each case has a single
// reason to be refused.
struct BadUnit {
    const char* name;
    std::function<void(Bytes&)> change;
};

TEST(UnitFileDownload, RefusesBadFiles) {
    const auto good = [] {
        const auto c = SomeContent(9);
        return UnitFile::Build(c.header, c.records, [](int) { return true; });
    };
    // Cuts the file or pads it with 0x0A. The signature stays that of a unit file except at size
    // zero, so 1583 bytes are refused for their length.
    auto resize = [](std::size_t n) { return [n](Bytes& f) { f.resize(n, 0x0A); }; };
    const std::vector<BadUnit> cases = {
        {"25186 bytes", resize(25186)},
        {"25187 bytes (the tail of record 15 missing)", resize(25187)},
        {"26791 bytes (no last line end)", resize(26791)},
        {"26792 bytes", resize(26792)},
        {"26794 bytes", resize(26794)},
        {"a preset file", resize(1583)},
        {"empty", resize(0)},
        {"signature in lower case", [](Bytes& f) { f[1] = 'q'; }},
        {"foreign signature", [](Bytes& f) { f[15] = '#'; }},
        {"stored record under another slot number", [](Bytes& f) { f[35 + 1574 * 3] = 7; }},
        {"stored record with slot 0", [](Bytes& f) { f[35] = 0; }},
        {"slot 17 stored",
         [](Bytes& f) {
             // The number is right and the record is marked as stored, yet the file is refused:
             // the last record may only be filler.
             f[35 + 1574 * 16] = 17;
             f[35 + 1574 * 16 + 1] = 0xFF;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakePresenter presenter;
        LFileOperations ops(presenter, TextOf);
        QTemporaryDir dir;
        Bytes f = good();
        c.change(f);
        WriteFile(dir.filePath("u.unt"), f);
        // The content starts out different from the file, so the comparison at the end shows that
        // a refused read writes nothing into it, not even the header.
        UnitFile::Content content = SomeContent(1234);
        const UnitFile::Content before = content;
        presenter.answers = {dir.filePath("u.unt")};
        EXPECT_EQ(ops.ReadUnitFile(true, content), LFileOperations::Result::Refused);
        EXPECT_EQ(presenter.messages,
                  std::vector<QString>{TextOf(QStringLiteral("SID_INFO_ERROR_DOWNLAOD"))});
        EXPECT_EQ(content, before);
    }
}

TEST(UnitFileDownload, FolderMissingFileOfflineAndCancel) {
    FakePresenter presenter;
    LFileOperations ops(presenter, TextOf);
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("d.unt");
    UnitFile::Content content = SomeContent(4);
    const UnitFile::Content before = content;
    const QString refused = TextOf(QStringLiteral("SID_INFO_ERROR_DOWNLAOD"));

    for (const QString& path : {dir.filePath("d.unt"), dir.filePath("none.unt")}) {
        presenter.messages.clear();
        presenter.answers = {path};
        EXPECT_EQ(ops.ReadUnitFile(true, content), LFileOperations::Result::Refused);
        EXPECT_EQ(presenter.messages, std::vector<QString>{refused});
    }
    presenter.messages.clear();
    // The refused reads above have recorded their filters, so the list must be empty before it can
    // show that no dialog opened.
    presenter.filters.clear();
    presenter.answers = {dir.filePath("none.unt")};
    EXPECT_EQ(ops.ReadUnitFile(false, content), LFileOperations::Result::Refused);
    EXPECT_EQ(presenter.messages, std::vector<QString>{TextOf(QStringLiteral("SID_INFO_CON_FIRST"))});
    EXPECT_TRUE(presenter.filters.empty()); // no dialog offline

    presenter.messages.clear();
    // The offline call never took its answer. Left in the queue, it would be handed to the next
    // dialog and turn the cancel into a refusal.
    presenter.answers.clear();
    EXPECT_EQ(ops.ReadUnitFile(true, content), LFileOperations::Result::Cancelled);
    EXPECT_TRUE(presenter.messages.empty());
    EXPECT_EQ(content, before);
}

TEST(UnitFileSave, FolderTargetWritesNothing) {
    FakePresenter presenter;
    LFileOperations ops(presenter, TextOf);
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("d.unt");
    LUnitControl m;
    presenter.answers = {dir.filePath("d.unt")};
    EXPECT_EQ(ops.SaveUnitFile(m), LFileOperations::Result::Refused);
    EXPECT_EQ(presenter.messages, std::vector<QString>{TextOf(QStringLiteral("SID_INFO_ERROR_FILE"))});
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    // The first save used up the only answer, so this one is cancelled, which is a different
    // result from being refused.
    EXPECT_EQ(ops.SaveUnitFile(m), LFileOperations::Result::Cancelled);
}

} // namespace
