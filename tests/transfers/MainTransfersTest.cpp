// The main window's own transfer operations without a unit: working status,
// the unit's network address, the menus and buttons that start transfers.
#include "dialogs/TfmInformation.h"
#include "dialogs/TfmProcess.h"
#include "dialogs/TfmRecallPreset.h"
#include "dialogs/TfmStorePreset.h"
#include "link/LTransferChain.h"
#include "mainframe/MainFixture.h"
#include "protocol/Commands.h"

#include <QTimer>

namespace {

// Checks the main window's own transfer entry points with no unit behind them. SetUp swaps the
// session's send hook for one that records each command and its force flag, so a test clicks a
// control or calls a method and then judges it by that record, the model and the captions. No
// reply comes by itself: a test that needs an acknowledgement or a lost link calls the window's
// handler by hand.
class MainTransfers : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The start-up search would send its own frames into the record.
        if (auto* t = fmMain->Find<QTimer>("tmStartConnect"))
            t->stop();
        fmMain->Session().Conn().DeviceAddress = 1;
        fmMain->Session().OnSendCommand = [this](const LCmd& c, bool force, bool) {
            sent.push_back(c);
            forced.push_back(force);
        };
    }
    std::vector<LCmd> sent;
    std::vector<bool> forced;
};

} // namespace

TEST_F(MainTransfers, WorkingStatusFromTheMenu) {
    const struct {
        const char* item;
        int value;
        const char* sid;
    } cases[] = {{"Forget", 1, "SID_FORGET"}, {"U01", 2, "SID_U01"}, {"Memorize", 0, "SID_MEMORIZE"}};
    for (const auto& c : cases) {
        sent.clear();
        fmMain->Find<LMenuItem>(c.item)->Click();
        // The three entries exclude each other, so the two that were not clicked have to be looked
        // at as well.
        for (const char* n : {"Memorize", "Forget", "U01"})
            EXPECT_EQ(fmMain->Find<LMenuItem>(n)->Checked(), QString(n) == c.item) << n;
        EXPECT_EQ(fmMain->Find<LLabel>("lbWorkingStatus")->Caption(),
                  fmMain->GetSidText("SID_WORK_STATUS") + " : " + fmMain->GetSidText(c.sid));
        EXPECT_EQ(fmMain->UnitControl->GetWorkStatus(), c.value);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].Code(), MCS_WORK_STATUS);
        EXPECT_EQ(sent[0].Payload(), (ByteSeq{std::uint8_t(c.value)}));
        EXPECT_TRUE(forced[0]);
        // Sending leaves the idle limit at 15 until the acknowledgement puts it back to 5.
        EXPECT_EQ(fmMain->Session().Conn().LinkIdleLimit, 15);
        // Its acknowledgement only brings the idle limit back.
        fmMain->OnAckReply();
        EXPECT_EQ(fmMain->Session().Conn().LinkIdleLimit, 5);
        EXPECT_EQ(sent.size(), 1u);
    }
}

TEST_F(MainTransfers, UnitAddressGoesToTheUnitOnce) {
    // The connection already holds this address, so the first call finds no change and has nothing
    // to tell the unit.
    fmMain->Session().Conn().UnitIp = 0x7F000001;
    fmMain->SetUnitIp(0x7F000001);
    EXPECT_TRUE(sent.empty());
    fmMain->SetUnitIp(0x7F000102);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Address(), NetConfigAddress);
    EXPECT_EQ(sent[0].Code(), MCS_SET_IP);
    // The high byte goes first: 0x7F000102 is sent as 127, 0, 1, 2.
    EXPECT_EQ(sent[0].Payload(), (ByteSeq{127, 0, 1, 2}));
    EXPECT_EQ(fmMain->Session().Conn().UnitIp, 0x7F000102u);
    // An address nobody can reach is never given to the unit.
    for (std::uint32_t bad : {0u, 0xFFFFFFFFu, 0xE0000001u, 0x00000005u}) {
        // Zero, the broadcast address, a multicast one and a host in network zero: each is refused
        // before the connection's own copy changes, so the last good address stays.
        fmMain->SetUnitIp(bad);
        EXPECT_EQ(fmMain->Session().Conn().UnitIp, 0x7F000102u);
    }
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(MainTransfers, OfflineTransfersSayWhatIsMissing) {
    fmMain->Session().Conn().Online = 0;
    fmMain->Find<LMenuItem>("Upload")->Click();
    EXPECT_EQ(presenter.modal, QStringList{"fmInformation"});
    EXPECT_EQ(fmInformation->lbMessage->Caption(), fmMain->GetSidText("SID_INFO_CON_FIRST"));
    presenter.modal.clear();
    // Online now, but the model has no preset marked as saved, so the same menu entry passes the
    // first refusal and meets the second.
    fmMain->Session().Conn().Online = 1;
    fmMain->Find<LMenuItem>("Upload")->Click();
    EXPECT_EQ(fmInformation->lbMessage->Caption(), fmMain->GetSidText("SID_INFO_NO_SAVE_EXIST"));
    EXPECT_TRUE(sent.empty());
    // Store and recall offline send nothing and change nothing.
    fmMain->Session().Conn().Online = 0;
    EXPECT_FALSE(fmMain->StorePreset(0, "Name   "));
    fmMain->RecallPreset(3);
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(fmMain->UnitControl->IsPresetSaved(0));
}

TEST_F(MainTransfers, StoreAndRecallButtonsOpenTheirLists) {
    fmMain->Find<LBmpButton>("bStore")->Click();
    fmMain->Find<LBmpButton>("bRecall")->Click();
    EXPECT_EQ(presenter.modal, (QStringList{"fmStorePreset", "fmRecallPreset"}));
    // The unit's names reach both lists through the model.
    const std::uint8_t reply[] = {4, 'S', 'o', 'n', 'g', '\r', '\n', 0};
    // The name is the seven bytes after the first: four letters, CR, LF and zero, and the last
    // three become blanks. The recall list has F01 in row 0, so store row 4 and recall row 5 are
    // the same slot.
    fmMain->UnitControl->ShowSlotName(5, reply);
    EXPECT_EQ(fmStorePreset->PresetName(4), "Song   ");
    EXPECT_EQ(fmRecallPreset->PresetName(5), "Song   ");
}

TEST_F(MainTransfers, DisconnectMidStoreEndsItAndRenamesNothing) {
    fmMain->Session().Conn().Online = 1;
    // This runs where the progress window would have its loop, while StorePreset is still waiting:
    // the name is out and its acknowledgement has not come.
    presenter.onModal = [&](QWidget* w) {
        if (w == fmProcess) {
            EXPECT_EQ(sent.size(), 1u);
            EXPECT_EQ(fmMain->Transfers().State(), LTransferChain::StoreName);
            fmMain->TransfersLinkLost();
        }
        return 0;
    };
    EXPECT_FALSE(fmMain->StorePreset(2, "Lost   "));
    EXPECT_FALSE(fmMain->UnitControl->IsPresetSaved(2));
    EXPECT_EQ(fmMain->Transfers().State(), 0);
    // Slot 2 would be captioned U03 had the store gone through.
    EXPECT_NE(fmMain->Find<LLabel>("lbPstNum")->Caption(), "U03");
    EXPECT_TRUE(fmMain->isEnabled());
    // A late acknowledgement after the loss moves nothing.
    fmMain->OnAckReply();
    // The count still stands at the name command alone; a store command sent now would belong to a
    // chain that has already ended.
    EXPECT_EQ(sent.size(), 1u);
}
