// The transfers end to end: the real main window connected over loopback TCP
// to the simulated unit, driven through its dialogs and menus.
#include "LoopbackUnit.h"
#include "controls/LProgressBar.h"
#include "dialogs/TfmFactory.h"
#include "dialogs/TfmNetwork.h"
#include "dialogs/TfmProcess.h"
#include "dialogs/TfmRecallPreset.h"
#include "dialogs/TfmStoreName.h"
#include "dialogs/TfmStorePreset.h"
#include "mainframe/MainFixture.h"
#include "platform/FilePresenter.h"
#include "platform/LClientSocket.h"
#include "protocol/Commands.h"
#include "protocol/UnitFile.h"
#include "support/SimTransports.h"
#include "support/SimUnit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>

namespace {

// Gives back an empty sequence when the file can't be opened, so a file that was not written shows
// up as a mismatch against the expected bytes.
ByteSeq ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    return ByteSeq(b.begin(), b.end());
}

// Shortens the steps the tests share. The unit state that a test wants read at connection time has
// to be set on unit before Connect is called.
class UnitEndToEnd : public LoopbackUnitTest<> {
protected:
    bool Connect(SimTcpServer& s) { return ConnectOverLoopback(s); }
    // Starts the fixture's own server first and tries the connection only if listening worked. The
    // overload above takes a server that is already listening, which the download test needs for
    // its second unit.
    bool Connect() { return server.Listen() && Connect(server); }
    QString Label(const char* name) { return fmMain->Find<LLabel>(name)->Caption(); }
};

} // namespace

TEST_F(UnitEndToEnd, StoreToU01AndRecallIt) {
    ASSERT_TRUE(Connect());
    // Store: U01 in the store list, a name typed, OK.
    fmStorePreset->show();
    // The store list counts from 0, so cell 0 is U01. The recall list has one more entry in front,
    // so the same preset is cell 1 there.
    fmStorePreset->vledPresetNameSelectCell(0);
    fmStoreName->edName->setText("Song A");
    fmStoreName->btnOKClick();
    EXPECT_TRUE(unit.IsStored(0));
    // Slot names are padded with blanks to seven characters: the six typed in "Song A" come back
    // with one blank behind them. The label is trimmed before its comparison for the same reason.
    EXPECT_EQ(unit.SlotName(0), "Song A ");
    // The current preset is counted from 1 for U01, while the slot functions count from 0.
    EXPECT_EQ(unit.CurrentPreset(), 1);
    EXPECT_EQ(Part(unit.SlotStream(0)), ModelImage());
    EXPECT_EQ(Label("lbPstNum"), "U01");
    EXPECT_EQ(Label("lbPstName").trimmed(), "Song A");
    EXPECT_EQ(fmStorePreset->PresetName(0), "Song A ");
    EXPECT_EQ(fmRecallPreset->PresetName(1), "Song A ");
    EXPECT_FALSE(fmProcess->isVisible());
    EXPECT_FALSE(fmStorePreset->isVisible());
    // The level timer has to run again after a transfer, or the meters would stand still. State 0
    // below is the idle state.
    EXPECT_TRUE(fmMain->Find<QTimer>("tmInLevelDet")->isActive());
    EXPECT_EQ(fmMain->Transfers().State(), 0);

    // The unit's settings move on; recalling U01 brings the stored ones back.
    const SimBytes stored = unit.SlotStream(0);
    // Moves the unit's live settings away from what U01 holds. A recall that read the unit back
    // without loading the slot would bring image 9 into the model and fail the comparison with
    // stored.
    unit.SetImage(SomeImage(9));
    fmRecallPreset->show();
    fmRecallPreset->vledPresetNameSelectCell(1);
    // The name window also confirms a recall. It opens with the preset's name already filled in,
    // without the padding blank.
    EXPECT_EQ(fmStoreName->edName->text(), "Song A");
    fmStoreName->btnOKClick();
    EXPECT_EQ(unit.CurrentPreset(), 1);
    EXPECT_EQ(fmMain->CurrentPreset, 1);
    EXPECT_EQ(ModelImage(), Part(stored));
    EXPECT_EQ(Label("lbPstNum"), "U01");
    EXPECT_FALSE(fmProcess->isVisible());
    EXPECT_FALSE(fmRecallPreset->isVisible());
    EXPECT_TRUE(fmMain->Find<QTimer>("tmInLevelDet")->isActive());
}

TEST_F(UnitEndToEnd, UploadIntoAUnitFileAndDownloadIntoAnEmptyUnit) {
    // Nineteen bytes, the length that is compared again at the start of the second unit's EEPROM
    // at the end of the test.
    const SimBytes header = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    unit.SetEeprom(0, header);
    // Slots 1, 6 and 15 are the presets numbered 2, 7 and 16. They leave gaps and include the last
    // slot, so an offset by one or a skipped slot would show.
    unit.StoreSlot(1, SomeImage(2), "Two    ");
    unit.StoreSlot(6, SomeImage(7), "Seven  ");
    unit.StoreSlot(15, SomeImage(16), "Sixteen");
    ASSERT_TRUE(Connect());
    // The path has to be in place before UploadClick, since nobody is there to pick a file.
    files.save = dir.filePath("unit.unt");
    fmMain->UploadClick(nullptr);
    // Both conditions count: the file alone could be seen while the upload timer is still running,
    // and a stopped timer alone does not show that a file was written.
    ASSERT_TRUE(
        WaitFor([&] { return QFile::exists(files.save) && !fmMain->Find<QTimer>("tmUpload")->isActive(); }));
    EXPECT_FALSE(fmProcess->isVisible());
    EXPECT_TRUE(fmMain->Find<QTimer>("tmInLevelDet")->isActive());

    // The file is the codec's file of the unit's header and its three presets.
    UnitHeader h{};
    std::copy(header.begin(), header.end(), h.begin());
    // Starts as all zeros, so the thirteen slots without a preset go into the expected file as
    // zero records.
    PresetSlotRecords records{};
    for (int s : {1, 6, 15}) {
        const SimBytes stream = unit.SlotStream(s);
        // A record is the preset number counted from 1, followed by the start of the slot's
        // stream: slot 15 gets 16 in byte 0, and its stream begins at byte 1.
        records[s][0] = static_cast<std::uint8_t>(s + 1);
        std::copy_n(stream.begin(), PresetSlotRecordSize - 1, records[s].begin() + 1);
    }
    // The callback is asked with numbers counted from 1, so slots 1, 6 and 15 answer as 2, 7 and
    // 16.
    const ByteSeq expected =
        UnitFile::Build(h, records, [](int slot) { return slot == 2 || slot == 7 || slot == 16; });
    const ByteSeq file = ReadAll(files.save);
    ASSERT_EQ(file.size(), UnitFile::Size);
    EXPECT_EQ(file, expected);

    // Into an empty unit: it ends up holding the same presets and header.
    fmMain->Disconnect();
    // Declared before the server that is built on it, so the server is destroyed first and does
    // not outlive its unit.
    SimUnit empty;
    SimTcpServer emptyServer(empty);
    ASSERT_TRUE(emptyServer.Listen());
    ASSERT_TRUE(Connect(emptyServer));
    files.open = files.save;
    fmMain->DownloadClick(nullptr);
    // Checked straight after the click, with no events pumped in between: the window must be
    // locked before the user can start anything else.
    EXPECT_FALSE(fmMain->isEnabled());
    EXPECT_TRUE(fmProcess->isVisible());
    // A download ends with one reset command to the unit and the network link given up. Waiting
    // for both keeps the checks below from looking at a half-written unit.
    ASSERT_TRUE(WaitFor([&] { return empty.CountReceived(MCS_MCU_RESET) == 1 && fmMain->Session().OpenLinkKind() != LinkKind::Network; }));
    for (int s = 0; s < 16; ++s) {
        ASSERT_EQ(empty.IsStored(s), s == 1 || s == 6 || s == 15) << s;
        if (!empty.IsStored(s))
            continue;
        const SimBytes want = unit.SlotStream(s), got = empty.SlotStream(s);
        // Compares the first 1566 bytes, so both streams must be at least that long. The name is
        // compared on its own below.
        EXPECT_TRUE(std::equal(want.begin(), want.begin() + 1566, got.begin())) << s;
        EXPECT_EQ(empty.SlotName(s), unit.SlotName(s));
    }
    const SimBytes eeprom = empty.Eeprom();
    EXPECT_EQ(SimBytes(eeprom.begin(), eeprom.begin() + 19), header);
    EXPECT_TRUE(fmMain->isEnabled());
    EXPECT_FALSE(fmProcess->isVisible());
    EXPECT_EQ(fmProcess->StatusText(), "");
}

TEST_F(UnitEndToEnd, FactoryResetReadsTheUnitAgain) {
    // Stored before connecting, so the read at connection time finds slot 3 in use and the reset
    // has something to erase.
    unit.StoreSlot(3, SomeImage(4), "Four   ");
    unit.SetImage(SomeImage(5));
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(fmMain->UnitControl->IsPresetSaved(3));
    EXPECT_EQ(fmStorePreset->PresetName(3), "Four   ");
    // Connecting has already asked for parameter blocks, so the wait below counts from here: a
    // complete new read is 32 further requests.
    const int reads = unit.CountReceived(MCS_ASK_PARAM_BLOCK);
    fmFactory->show();
    fmFactory->btnOKClick();
    ASSERT_TRUE(WaitFor([&] {
        return unit.CountReceived(MCS_ASK_PARAM_BLOCK) == reads + 32 && !fmProcess->isVisible() &&
               fmMain->Find<QTimer>("tmInLevelDet")->isActive();
    }));
    EXPECT_FALSE(unit.IsStored(3));
    EXPECT_FALSE(fmMain->UnitControl->IsPresetSaved(3));
    // The names are read again: the reset unit's slots are empty.
    EXPECT_EQ(fmStorePreset->PresetName(3), "       ");
    // Entry 4 of the recall list is slot 3, one further on than in the store list.
    EXPECT_EQ(fmRecallPreset->PresetName(4), "       ");
    // The first comparison shows that the model follows the unit, the second that the unit really
    // went back to its defaults. Either one alone would miss the other's failure.
    EXPECT_EQ(ModelImage(), Part(unit.Image()));
    EXPECT_EQ(ModelImage(), Part(SimUnit::DefaultImage()));
    EXPECT_EQ(fmMain->Transfers().State(), 0);
}

TEST_F(UnitEndToEnd, LevelRepliesMoveTheMeters) {
    ASSERT_TRUE(Connect());
    const struct {
        double dB;
        int position;
    } cases[] = {{-80, 0}, {-60, 1}, {-40, 2}, {-30, 3}, {-20, 5},
                 {-13, 6}, {-9, 7},  {-4, 8},  {0, 9},   {3, 10}};
    auto* in = fmMain->Find<LProgressBar>("pbLevelBackupInB");
    auto* out = fmMain->Find<LProgressBar>("pbLevelBackupOut3");
    for (const auto& c : cases) {
        // Sets all ten levels alike, so an input and an output meter can be checked against one
        // position. The factor is 10^(dB/20): -20 dB gives 0.1, -40 dB gives 0.01 and 0 dB gives
        // 1.
        for (int k = 0; k < 10; ++k)
            unit.SetLevel(k, float(std::pow(10.0, c.dB / 20)));
        EXPECT_TRUE(WaitFor(
            [&] { return in->GetPosition() == c.position && out->GetPosition() == c.position; }, 3000))
            << c.dB << " dB shows " << in->GetPosition();
    }
    // Byte 41: the key shift; byte 43: the factory-default entry; byte 42
    // shows the address entry only over USB.
    unit.SetKeyShiftOverride(8);
    // The two values fit a centre of 5: 8 is three above it and shows "#3", 3 is two below and
    // shows "b2".
    EXPECT_TRUE(WaitFor([] { return fmMain->Find<LValueBox>("cvdKeyShiftInC")->Text() == "#3"; }, 3000));
    unit.SetKeyShiftOverride(3);
    EXPECT_TRUE(WaitFor([] { return fmMain->Find<LValueBox>("cvdKeyShiftInC")->Text() == "b2"; }, 3000));
    auto* factory = fmMain->Find<LMenuItem>("FactoryDefault");
    // Flag 0 shows the factory entry and flag 1 hides it.
    unit.SetFactoryFlag(0);
    EXPECT_TRUE(WaitFor([&] { return factory->isVisible(); }, 3000));
    unit.SetFactoryFlag(1);
    unit.SetNetFlag(1);
    // An entry that must stay hidden gives nothing to wait for. The factory entry going away shows
    // that a fresh reply was handled, and only then is the address entry checked.
    EXPECT_TRUE(WaitFor([&] { return !factory->isVisible(); }, 3000));
    EXPECT_FALSE(fmMain->Find<LMenuItem>("UnitIpAddrChange")->isVisible());
}

TEST_F(UnitEndToEnd, ALostLinkMidTransferGivesTheWindowBack) {
    ASSERT_TRUE(Connect());
    unit.StoreSlot(0, SomeImage(1), "One    ");
    // The unit answers the header and nothing after it.
    files.open = dir.filePath("in.unt");
    ASSERT_TRUE(WriteOnePresetUnitFile(files.open));
    unit.AddFault(SimFault(SimFaultKind::Silent, MCS_DOWNLOAD));
    fmMain->DownloadClick(nullptr);
    // Once the command has been counted the transfer is stuck waiting for an answer, which is the
    // moment the link has to go.
    ASSERT_TRUE(WaitFor([&] { return unit.CountReceived(MCS_DOWNLOAD) == 1; }));
    EXPECT_FALSE(fmMain->isEnabled());
    fmMain->Disconnect();
    // No wait here: Disconnect itself has to end the transfer and unlock the window before it
    // returns.
    EXPECT_TRUE(fmMain->isEnabled());
    EXPECT_FALSE(fmProcess->isVisible());
    EXPECT_EQ(fmMain->Transfers().State(), 0);
}

// A unit whose settings are out of every range (damaged, or a newer
// firmware's): after the read, and after a recall, the model holds the
// unit's bytes, and a preset file saved then is the unit's state.
TEST_F(UnitEndToEnd, AnOutOfRangeImageIsKeptByteForByteAndSavedAsTheUnitHoldsIt) {
    SimBytes damaged = SimUnit::DefaultImage();
    // The first 8 bytes keep their defaults and everything after them becomes 0xFF.
    std::fill(damaged.begin() + 8, damaged.end(), std::uint8_t(0xFF));
    unit.SetImage(damaged);
    SimBytes slot = damaged;
    // Changes bytes 8, 11, 14 and so on, so the stored preset is out of range too but differs from
    // the live settings.
    for (std::size_t i = 8; i < slot.size(); i += 3)
        slot[i] = 0xEE;
    unit.StoreSlot(0, slot, "Damaged");
    ASSERT_TRUE(Connect());
    EXPECT_EQ(ModelImage(), Part(damaged));

    files.save = dir.filePath("damaged.prs");
    fmMain->SaveClick(nullptr);
    // A fresh model is given the raw bytes directly, without the read over the link. Its encoding
    // plus CR and LF is what the saved file must contain, so a value clamped during the read would
    // show.
    LUnitControl unitState;
    std::copy(damaged.begin(), damaged.end(), unitState.Image().Bytes().begin());
    ByteSeq expected = unitState.EncodePresetImage();
    expected.push_back(0x0D);
    expected.push_back(0x0A);
    EXPECT_EQ(ReadAll(files.save), expected);

    fmRecallPreset->show();
    fmRecallPreset->vledPresetNameSelectCell(1);
    fmStoreName->btnOKClick();
    ASSERT_TRUE(WaitFor([] { return !fmProcess->isVisible() && fmMain->Transfers().State() == 0; }));
    EXPECT_EQ(unit.CurrentPreset(), 1);
    // Makes sure the recall changed the unit. Without this, the next comparison would also hold if
    // nothing had been loaded.
    EXPECT_NE(Part(unit.Image()), Part(damaged));
    EXPECT_EQ(ModelImage(), Part(unit.Image()));
}
