// The received-frame handler of the real main window, fed frames directly
// with no link open: what each reply makes the window send and change.
#include "ConnectionFixture.h"
#include "dialogs/TfmInformation.h"
#include "dialogs/TfmLockPassWord.h"
#include "dialogs/TfmNetwork.h"
#include "dialogs/TfmProcess.h"
#include "link/LinkMessages.h"
#include "main/MainWindows.h"
#include "main/TfmMain.h"
#include "platform/Controls.h"
#include "platform/WindowBridge.h"
#include "protocol/Commands.h"
#include "protocol/ReplyMatch.h"
#include "support/UnitFrames.h"

#include <QTimer>

namespace {

// Feeds reply frames straight into the main window's handler and checks the commands, timers and
// flags that result. SetUp builds the real windows and puts a recording hook where the session
// sends, so requests end up in sent. A test calls Await to set the read step, then Reply, which
// packs a frame and passes it to Raw for delivery; replies that belong to a read step are dropped
// when that step is not awaited. The connection flags and timers last for the whole test, so tests
// that loop over cases put them back themselves.
class ReplyHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the windows exist, so that whatever they open modally is listed in
        // presenter.modal.
        SetPresenter(&presenter);
        CreateWindows();
        fmMain->Terminate = [] {};
        fmMain->Session().Conn().UnitIp = 0;
        fmMain->Session().Conn().DeviceAddress = 1;
        // Stopped so that its tick cannot change the connection state in the middle of a test.
        fmMain->Find<QTimer>("tmStartConnect")->stop();
        fmMain->Session().OnSendCommand = [this](const LCmd& c, bool force, bool) {
            sent.push_back({c.Address(), c.Code(), c.Payload(), force});
        };
    }
    void TearDown() override {
        // The windows go first, while the presenter they may still use is in place.
        DestroyWindows();
        SetPresenter(nullptr);
    }
    // The read step the window would wait for after sending this request.
    void Await(std::uint8_t code, const ByteSeq& payload = {}) {
        // The payload is part of the match: after asking for block 4, a reply carrying block 3
        // does not count.
        fmMain->Session().Conn().ReadStep = ExpectedReplyTo(code, payload);
    }
    void Reply(std::uint8_t code, const ByteSeq& payload = {}, std::uint8_t sender = 1) {
        Raw(PackFrame(sender, 0, code, payload));
    }
    // Delivers the bytes as they are, which lets a test send a damaged frame that Reply could not
    // build.
    void Raw(const ByteSeq& frame) {
        LinkMessage m;
        m.Msg = WM_LINK_FRAME;
        m.Data = frame;
        fmMain->OnLinkFrameMessage(m);
    }
    bool Active(const char* timer) const { return fmMain->Find<QTimer>(timer)->isActive(); }
    std::vector<std::uint8_t> Codes() const {
        std::vector<std::uint8_t> c;
        for (const auto& s : sent)
            c.push_back(s.code);
        return c;
    }

    AppFirst app;
    OpenPresenter presenter;
    std::vector<SentCommand> sent;
};

TEST_F(ReplyHandlerTest, ScanReplyEndsTheScanAndAsksForTheIdentity) {
    fmMain->Session().Conn().Connecting = 1;
    Await(MCS_SCAN);
    Reply(RPL_SCAN);
    EXPECT_EQ(Codes(), (std::vector<std::uint8_t>{MCS_ASK_IDENTITY}));
    EXPECT_TRUE(sent[0].force);
    EXPECT_FALSE(fmMain->Session().Conn().Connecting);
    EXPECT_TRUE(fmMain->Session().Conn().Online);
    EXPECT_EQ(fmMain->Session().Conn().UnitsAnswered, 1);
    // A second scan reply (a late answer to a resent scan) waits on nothing:
    // it neither starts the read afresh nor asks for the identity again.
    fmMain->UnitControl->Image().Bytes()[100] ^= 0x5A;
    // XOR with a nonzero value always changes the byte, so a reset of the image by a second scan
    // reply would show up here.
    const auto changed = fmMain->UnitControl->Image().Bytes()[100];
    Reply(RPL_SCAN);
    EXPECT_EQ(fmMain->UnitControl->Image().Bytes()[100], changed);
    EXPECT_EQ(Codes(), (std::vector<std::uint8_t>{MCS_ASK_IDENTITY}));
    EXPECT_EQ(fmMain->Session().Conn().UnitsAnswered, 1);
}

TEST_F(ReplyHandlerTest, IdentityTextDecidesTheConnection) {
    // The unit name is judged before the version and with regard to case, so a wrong or cut name
    // gives the unit error whatever follows it. Text after V010 is ignored, as "build 7" shows,
    // while a missing or cut version gives the version error.
    struct Case {
        const char* text;
        const char* error; // nullptr: accepted
    } cases[] = {
        {"QAVKQS5300 V010", nullptr},
        {"QAVKQS5300 V010 build 7", nullptr},
        {"QAVKQS5300 V011", "SID_INFO_ERROR_VERSION"},
        {"QAVKQS5300 V", "SID_INFO_ERROR_VERSION"},
        {"QAVKQS5300", "SID_INFO_ERROR_VERSION"},
        {"QAVKQS5310 V010", "SID_INFO_ERROR_UNIT"},
        {"qavkqs5300 V010", "SID_INFO_ERROR_UNIT"},
        {"QAVKQS530", "SID_INFO_ERROR_UNIT"},
        {"", "SID_INFO_ERROR_UNIT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        sent.clear();
        presenter.modal.clear();
        // The case before may have set Linked, cleared Online or started tmDisconnect, so all
        // three are put back for each text.
        fmMain->Session().Conn().Online = 1;
        fmMain->Session().Conn().Linked = 0;
        fmMain->Find<QTimer>("tmDisconnect")->stop();
        const std::string t = c.text;
        Await(MCS_ASK_IDENTITY);
        Reply(RPL_IDENTITY, ByteSeq(t.begin(), t.end()));
        // These two hold for accepted and refused units alike: they show that an identity arrived,
        // not that it was good.
        EXPECT_TRUE(fmNetwork->tmConnect->Enabled());
        EXPECT_EQ(fmNetwork->ConnectedFlag, 1);
        if (!c.error) {
            EXPECT_TRUE(fmMain->Session().Conn().Linked);
            EXPECT_EQ(Codes(), (std::vector<std::uint8_t>{MCS_ASK_STATUS}));
            EXPECT_TRUE(fmMain->windowTitle().endsWith("    Connected Port => IP : 0.0.0.0"));
            EXPECT_FALSE(Active("tmDisconnect"));
        } else {
            EXPECT_FALSE(fmMain->Session().Conn().Linked);
            EXPECT_FALSE(fmMain->Session().Conn().Online);
            // A refused unit gets no status request; the only command is a leave to
            // LeaveAllAddress.
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].code, MCS_LEAVE);
            EXPECT_EQ(sent[0].address, LeaveAllAddress);
            EXPECT_EQ(presenter.modal, QStringList({"fmInformation"}));
            // The expected text comes from the same lookup by key, so the test does not depend on
            // the wording.
            EXPECT_EQ(fmInformation->lbMessage->Caption(), fmMain->GetSidText(c.error));
            EXPECT_TRUE(Active("tmDisconnect"));
        }
    }
}

TEST_F(ReplyHandlerTest, StatusReplyLockedOrNot) {
    Await(MCS_ASK_STATUS);
    // The sixth byte is the lock flag. With 0 the read goes on to the preset flags; with 1 nothing
    // is sent and tmPts is started to bring up the password dialog.
    Reply(RPL_STATUS, {0, 0, 0, 0, 0, 0});
    ASSERT_EQ(Codes(), (std::vector<std::uint8_t>{MCS_ASK_PRESET_FLAGS}));
    EXPECT_FALSE(sent[0].force);
    sent.clear();
    fmMain->Session().Conn().Online = 1;
    Await(MCS_ASK_STATUS);
    Reply(RPL_STATUS, {0, 0, 0, 0, 0, 1});
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(fmMain->Transfers().State(), 8);
    EXPECT_TRUE(Active("tmPts"));
    // The tick is run by hand, so the test need not wait for real time.
    fmMain->tmPtsTimer();
    EXPECT_EQ(presenter.modal, QStringList({"fmLockPassWord"}));
}

TEST_F(ReplyHandlerTest, NameAndBlockStepsAndTheirEnds) {
    Await(MCS_ASK_PRESET);
    Reply(RPL_PRESET_NUMBER, {3});
    EXPECT_EQ(fmMain->CurrentPreset, 3);
    Await(MCS_ASK_PRESET_NAME, {15});
    // 15 is the last name, so the next request is for block 0.
    Reply(RPL_PRESET_NAME, {15, 'A', 'B', 'C', 'D', 'E', 'F', 'G'});
    // Name 16 is not awaited and must add no request; the total of three sent commands proves it.
    Reply(RPL_PRESET_NAME, {16, 'A', 'B', 'C', 'D', 'E', 'F', 'G'});
    Await(MCS_ASK_PARAM_BLOCK, {30});
    // Every byte is 30, the first one included, and that first byte is the block number. The next
    // request is therefore for block 31.
    Reply(RPL_PARAM_BLOCK, ByteSeq(51, 30));
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].code, MCS_ASK_PRESET_NAME);
    EXPECT_EQ(sent[0].payload, ByteSeq{0});
    EXPECT_EQ(sent[1].code, MCS_ASK_PARAM_BLOCK);
    EXPECT_EQ(sent[1].payload, ByteSeq{0});
    EXPECT_EQ(sent[2].payload, ByteSeq{31});
}

TEST_F(ReplyHandlerTest, FastUnitNeverLeavesTheProgressWindowOpen) {
    fmMain->Session().Conn().Online = 1;
    Await(MCS_ASK_PRESET_FLAGS);
    Reply(RPL_PRESET_FLAGS, ByteSeq(16, 0));
    EXPECT_TRUE(Active("tmProcessShow"));
    // Blocks 0 to 31 make 32 steps.
    EXPECT_EQ(fmProcess->Max(), 32);
    // The last block comes before the 100 ms showing.
    ByteSeq last(51, 0);
    last[0] = 31;
    Await(MCS_ASK_PARAM_BLOCK, {31});
    Reply(RPL_PARAM_BLOCK, last);
    EXPECT_FALSE(Active("tmProcessShow"));
    EXPECT_FALSE(fmProcess->ShowWanted);
    // Runs the handler although its timer is stopped. With ShowWanted cleared even such a late
    // tick must leave the window hidden.
    fmMain->tmProcessShowTimer();
    EXPECT_FALSE(fmProcess->isVisible());
    EXPECT_EQ(fmProcess->Position(), 32);
    EXPECT_TRUE(Active("tmInLevelDet"));
    EXPECT_TRUE(Active("tmPolling"));
}

TEST_F(ReplyHandlerTest, ABlockNumberedPastTheLastEndsTheReadAndIsDecoded) {
    fmMain->Session().Conn().Online = 1;
    // The filler differs from the 0x5A in block 0, so the byte checked at the end shows which
    // block it came from.
    ByteSeq block(51, 0x77);
    ByteSeq first(51, 0x5A);
    first[0] = 0;
    // Given to UnitControl directly, so the window's read step plays no part in it.
    fmMain->UnitControl->OnEepromBlock(first); // block 0: the read under way
    Await(MCS_ASK_PARAM_BLOCK, {31});
    // One past the last block, 31. A higher number than the one awaited still ends the read here,
    // while a lower one is dropped as late.
    block[0] = 32;
    Reply(RPL_PARAM_BLOCK, block);
    EXPECT_FALSE(fmMain->Session().Conn().ReadStep);
    EXPECT_TRUE(Active("tmInLevelDet"));
    EXPECT_EQ(fmProcess->Position(), 32);
    // Block 0 reached the image: the staging area was decoded.
    EXPECT_EQ(fmMain->UnitControl->Image().Bytes()[1], 0x5A);
}

TEST_F(ReplyHandlerTest, ShortRepliesEndTheReadAsALostLink) {
    fmMain->Session().Conn().Online = 1;
    // Each payload is too short for its reply: no preset number, 5 status bytes of 6, 15 flag
    // bytes of 16, and a name with 2 characters of 7.
    struct Case {
        std::uint8_t ask;
        ByteSeq askPayload;
        std::uint8_t reply;
        ByteSeq payload;
    } cases[] = {
        {MCS_ASK_PRESET, {}, RPL_PRESET_NUMBER, {}},
        {MCS_ASK_STATUS, {}, RPL_STATUS, {0, 0, 0, 0, 1}},
        {MCS_ASK_PRESET_FLAGS, {}, RPL_PRESET_FLAGS, ByteSeq(15, 0xFF)},
        {MCS_ASK_PRESET_NAME, {2}, RPL_PRESET_NAME, {2, 'A', 'B'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.reply));
        // Left running from the case before, the timer would make the check below pass by itself.
        fmMain->Find<QTimer>("tmLinkBroken")->stop();
        Await(c.ask, c.askPayload);
        Reply(c.reply, c.payload);
        EXPECT_TRUE(sent.empty());
        EXPECT_TRUE(Active("tmLinkBroken"));
        EXPECT_FALSE(fmMain->Session().Conn().ReadStep);
    }
    fmMain->Find<QTimer>("tmLinkBroken")->stop();
    // An empty block names no block: it is no answer, and the read waits on.
    Await(MCS_ASK_PARAM_BLOCK, {0});
    Reply(RPL_PARAM_BLOCK, {});
    EXPECT_FALSE(Active("tmLinkBroken"));
    EXPECT_TRUE(fmMain->Session().Conn().ReadStep);
}

TEST_F(ReplyHandlerTest, RepliesNobodyWaitsForChangeNothing) {
    fmMain->Session().Conn().Online = 1;
    fmLockPassWord->SetCheckResult(TfmLockPassWord::Pending);
    // These are replies that do have an effect when their step is awaited; here no step is set.
    Reply(RPL_PRESET_NUMBER, {3});
    Reply(RPL_STATUS, {0, 0, 0, 0, 0, 0});
    Reply(RPL_PRESET_FLAGS, ByteSeq(16, 0xFF));
    Reply(RPL_PRESET_NAME, {2, 'A', 'B', 'C', 'D', 'E', 'F', 'G'});
    Reply(RPL_PARAM_BLOCK, ByteSeq(51, 3));
    // The block asked for is 4: an answer to an earlier ask of block 3 is late.
    Await(MCS_ASK_PARAM_BLOCK, {4});
    Reply(RPL_PARAM_BLOCK, ByteSeq(51, 3));
    // One byte short of an address, and the password reply after it lacks its verdict byte.
    Reply(RPL_NET_ADDRESS, {127, 0, 0});
    Reply(RPL_PASSWORD, {0});
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(fmMain->Transfers().State(), 0);
    EXPECT_FALSE(Active("tmProcessShow"));
    EXPECT_EQ(fmLockPassWord->CheckResult, TfmLockPassWord::Pending);
    EXPECT_EQ(fmMain->Meters.ReportedUnitIp, 0u);
    Reply(RPL_NET_ADDRESS, {127, 0, 0, 1});
    EXPECT_EQ(fmMain->Meters.ReportedUnitIp, 0x7F000001u);
    // Kind 0 with verdict 1 reaches the unlock dialog.
    Reply(RPL_PASSWORD, {0, 1});
    EXPECT_EQ(fmLockPassWord->CheckResult, 1);
    // Another kind is not for the unlock dialog, so its 0 must not overwrite the 1.
    Reply(RPL_PASSWORD, {1, 0});
    EXPECT_EQ(fmLockPassWord->CheckResult, 1);
}

TEST_F(ReplyHandlerTest, BadEndMarkersNeverPassForAScanReply) {
    fmMain->Session().Conn().Connecting = 1;
    ByteSeq f = UnitReply(RPL_SCAN);
    // Damages the last byte but one; the rest of the frame stays a proper scan reply.
    f[f.size() - 2] = 0x04;
    Raw(f);
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(fmMain->Session().Conn().Online);
    EXPECT_TRUE(fmMain->Session().Conn().Connecting);
}

TEST_F(ReplyHandlerTest, ForeignSenderIsNotDispatchedNorResetsTheWatch) {
    fmMain->Session().Conn().Connecting = 1;
    // Any value but 0 would do: it makes a reset of the idle count visible.
    fmMain->Session().Conn().LinkIdleTicks = 4;
    // Sender 2 is not the device address, 1.
    Reply(RPL_SCAN, {}, 2);
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(fmMain->Session().Conn().Online);
    EXPECT_EQ(fmMain->Session().Conn().LinkIdleTicks, 4);
    EXPECT_TRUE(Active("tmComScan"));
    // A frame from the right unit resets the count even though no read step was set for it.
    Reply(RPL_LEVELS, ByteSeq(44, 0), 1);
    EXPECT_EQ(fmMain->Session().Conn().LinkIdleTicks, 0);
}

TEST_F(ReplyHandlerTest, StaleLinkErrorIsIgnored) {
    fmMain->Session().Conn().Online = 1;
    fmMain->Session().Conn().Linked = 1;
    LinkMessage m;
    m.Msg = WM_LINK_ERROR;
    m.WParam = LINK_ERROR_NO_REPLY;
    m.Generation = 7; // no link of that generation is open
    fmMain->OnLinkErrorMessage(m);
    EXPECT_TRUE(fmMain->Session().Conn().Online);
    EXPECT_TRUE(fmMain->Session().Conn().Linked);
    EXPECT_TRUE(presenter.modal.isEmpty());
}

TEST_F(ReplyHandlerTest, LinkButtonWhileLinkedDisconnectsLaterWithoutTheDialog) {
    fmMain->Session().Conn().Linked = 1;
    fmMain->rzbMenuLinkClick();
    // The click only starts the timer and disables the button, so no second click can come in
    // before the disconnect runs.
    EXPECT_TRUE(Active("tmDisconnect"));
    EXPECT_FALSE(fmMain->Find<LBmpButton>("rzbMenuLink")->isEnabled());
    EXPECT_TRUE(presenter.modal.isEmpty());
}

TEST_F(ReplyHandlerTest, PollingRestartAndLevelRequest) {
    // Both tick handlers are called by hand, so the order of the three commands is fixed. Only the
    // resume is forced.
    fmMain->tmPollingTimer();
    fmMain->tmInLevelDetTimer();
    ASSERT_EQ(Codes(), (std::vector<std::uint8_t>{MCS_LEVEL_RESUME, MCS_HEARTBEAT, MCS_ASK_LEVELS}));
    EXPECT_TRUE(sent[0].force);
    EXPECT_FALSE(sent[1].force);
    EXPECT_FALSE(sent[2].force);
}

} // namespace
