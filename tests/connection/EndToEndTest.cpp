// The real main window against the simulated unit over the in-memory HID
// device, loopback TCP and a pseudo-terminal. Nothing here reaches any
// address but 127.0.0.1.
#include "ConnectionFixture.h"
#include "dialogs/TfmInformation.h"
#include "dialogs/TfmLockPassWord.h"
#include "dialogs/TfmNetwork.h"
#include "dialogs/TfmProcess.h"
#include "link/LUsbProc.h"
#include "link/LinkMessages.h"
#include "main/MainWindows.h"
#include "main/TfmMain.h"
#include "platform/Controls.h"
#include "platform/LHidController.h"
#include "platform/MemoryHidBackend.h"
#include "platform/WindowBridge.h"
#include "protocol/Commands.h"
#include "protocol/Constants.h"
#include "support/SimTransports.h"
#include "support/SimUnit.h"
#include "support/EventWait.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <algorithm>

namespace {

// Only a limit for conditions: a whole fill under TSan on a loaded machine
// takes many seconds.
constexpr int Wait = 30000;

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetPresenter(&presenter);
        CreateWindows();
        fmMain->Terminate = [] {};
        // The search may only find what this test offers.
        fmMain->Session().Conn().UnitIp = 0;
        fmMain->Session().NetAddress = "127.0.0.1";
        fmMain->Session().NetPort = 9;
        fmNetwork->Host.ListPorts = [this] { return ports; };
        backend = std::make_shared<MemoryHidBackend>();
        fmMain->Session().SetHidController(std::make_unique<LHidController>(backend));
        Timer("tmStartConnect")->stop();
        // The watch is ticked by hand.
        Timer("tmCheckLink")->stop();
        // The search gives the scan reply 100 ms over USB and serial; the
        // unit's answer passes through threads a loaded machine can hold up
        // longer. The scan gets room here, and so does the search's watch
        // over the attempt; the rest of the handshake keeps the product's
        // timeouts.
        fmMain->Session().OnSendCommand = [](const LCmd& cmd, bool, bool) {
            if (cmd.Code() != MCS_SCAN)
                return;
            const LinkKind kind = fmMain->Session().OpenLinkKind();
            if (kind == LinkKind::Usb || kind == LinkKind::Serial)
                fmMain->Session().SetLinkTimeout(10000);
            if (fmNetwork && fmNetwork->tmWatchDog->Enabled()) {
                fmNetwork->tmWatchDog->SetInterval(60000);
                fmNetwork->tmWatchDog->Restart();
            }
        };
    }
    void TearDown() override {
        DestroyWindows();
        SetPresenter(nullptr);
        if (device)
            device->SetOnOutputReport(nullptr);
        host.reset();
    }

    QTimer* Timer(const char* name) const { return fmMain->Find<QTimer>(name); }

    void PlugUsb() {
        device = backend->Plug(LUnitSession::UnitVendorId, LUnitSession::UnitProductId);
        hidPort = sim.Open([this](const SimChunk& c) {
            SimBytes report = c.bytes;
            report.resize(std::max<std::size_t>(report.size(), 64), 0);
            device->PushInputReport(report);
        });
        device->SetOnOutputReport([this](const MemoryHidDevice::Report& r) {
            if (r.size() > 1)
                hidPort->Feed(r.data() + 1, r.size() - 1);
        });
        fmMain->Session().HidCtlDeviceChange();
        Timer("tmStartConnect")->stop();
        ASSERT_TRUE(fmMain->HasHidDevice());
    }
    void UseTcp() {
        host = std::make_unique<SimThreadHost>(sim);
        ASSERT_TRUE(host->ListenTcp());
        fmMain->Session().NetAddress = "127.0.0.1";
        fmMain->Session().NetPort = host->Port();
        fmMain->Session().Conn().UnitIp = 0x7F000001;
    }
    void UsePty() {
        host = std::make_unique<SimThreadHost>(sim);
        ASSERT_TRUE(host->OpenPty());
        ports = {{"ttySIM0", host->SlavePath()}};
    }

    bool NoLink() const { return !fmMain->Session().HasOpenLink(); }
    bool Filled() const {
        return fmMain->Session().Conn().Linked && Timer("tmInLevelDet")->isActive() && !fmProcess->isVisible() &&
               fmMain->Find<LBmpButton>("rzbMenuLink")->isEnabled();
    }
    // The link button, then the whole handshake.
    bool Connect() {
        fmMain->rzbMenuLinkClick();
        return WaitFor([this] { return Filled(); }, Wait);
    }
    void ExpectShowsTheUnit(const QString& port) {
        const auto image = fmMain->UnitControl->Image().Bytes();
        const SimBytes unit = sim.Image();
        ASSERT_GE(unit.size(), image.size());
        EXPECT_TRUE(std::equal(image.begin(), image.end(), unit.begin()));
        EXPECT_EQ(fmMain->CurrentPreset, sim.CurrentPreset());
        EXPECT_EQ(fmMain->Find<LLabel>("lbPstNum")->Caption(),
                  QString::asprintf("U%02d", sim.CurrentPreset()));
        EXPECT_TRUE(fmMain->windowTitle().endsWith("    Connected Port => " + port));
        EXPECT_TRUE(fmMain->Find<LBmpButton>("rzbMenuLink")->Down());
        EXPECT_EQ(fmMain->Find<LBmpButton>("rzbMenuLink")->Caption(), fmMain->GetSidText("SID_LINK"));
        // The dialog closes 100 ms after the identity reply, maybe after a fast read.
        EXPECT_TRUE(WaitFor([] { return !fmNetwork->isVisible(); }, Wait));
        EXPECT_EQ(sim.CountReceived(MCS_ASK_PRESET_NAME), 16);
        EXPECT_EQ(sim.CountReceived(MCS_ASK_PARAM_BLOCK), 32);
    }
    // A unit that is not the factory default, so that the read shows. The
    // marks stay inside what the controls can show: a fill stores a value
    // its slider had to clamp back into the model.
    void MarkUnit() {
        SimBytes image = sim.Image();
        for (int ch = 0; ch < 3; ++ch)
            for (int band = 0; band < (ch < 2 ? 20 : 10); ++band)
                image[8 + 232 * ch + 6 * band] = static_cast<std::uint8_t>(60 + (band * 7 + ch * 3) % 120);
        sim.SetImage(image);
        sim.SetCurrentPreset(3);
    }

    AppFirst app;
    OpenPresenter presenter;
    SimUnit sim;
    std::shared_ptr<MemoryHidBackend> backend;
    std::shared_ptr<MemoryHidDevice> device;
    std::shared_ptr<SimPort> hidPort;
    std::unique_ptr<SimThreadHost> host;
    std::vector<SerialPortEntry> ports;
};

TEST_F(EndToEndTest, WholeHandshakeOverUsbFillsTheWindow) {
    MarkUnit();
    PlugUsb();
    ASSERT_TRUE(Connect());
    ExpectShowsTheUnit("USB");
    EXPECT_EQ(fmMain->Session().Conn().DeviceAddress, 1);
    // A fast unit finishes before the progress window's showing: it stays closed.
    PumpFor(std::chrono::milliseconds(300));
    EXPECT_FALSE(fmProcess->isVisible());
    // The level polling runs.
    sim.ClearReceived();
    EXPECT_TRUE(WaitFor([this] { return sim.CountReceived(MCS_ASK_LEVELS) >= 2; }, Wait));
}

TEST_F(EndToEndTest, WholeHandshakeOverLoopbackTcp) {
    MarkUnit();
    UseTcp();
    ASSERT_TRUE(Connect());
    ExpectShowsTheUnit("IP : 127.0.0.1");
    // The watch leaves a network link alone: its losses come as link errors.
    fmMain->Session().Conn().LinkIdleTicks = 100;
    fmMain->tmCheckLinkTimer();
    EXPECT_TRUE(fmMain->Session().Conn().Online);
    EXPECT_EQ(fmMain->Session().Conn().LinkIdleTicks, 100);
}

TEST_F(EndToEndTest, WholeHandshakeOverAPseudoTerminal) {
    MarkUnit();
    UsePty();
    ASSERT_TRUE(Connect());
    ExpectShowsTheUnit("ttySIM0");
}

TEST_F(EndToEndTest, EachIdentityCase) {
    struct Case {
        const char* identity;
        const char* error; // nullptr: accepted
    } cases[] = {
        {"QAVKQS5300 V010", nullptr},
        {"QAVKQS5300 V010 rev B", nullptr},
        {"QAVKQS5300 V020", "SID_INFO_ERROR_VERSION"},
        {"QAVKQS5300 V", "SID_INFO_ERROR_VERSION"},
        {"QAVKQS5301 V010", "SID_INFO_ERROR_UNIT"},
    };
    PlugUsb();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identity);
        sim.SetIdentity(c.identity);
        sim.ClearReceived();
        presenter.modal.clear();
        fmMain->rzbMenuLinkClick();
        if (!c.error) {
            ASSERT_TRUE(WaitFor([this] { return Filled(); }, Wait));
            fmMain->rzbMenuLinkClick(); // linked: the operator disconnects
        } else {
            ASSERT_TRUE(WaitFor([this] { return presenter.modal.contains("fmInformation"); }, Wait));
            EXPECT_EQ(fmInformation->lbMessage->Caption(), fmMain->GetSidText(c.error));
            EXPECT_FALSE(fmMain->Session().Conn().Linked);
            EXPECT_FALSE(fmNetwork->isVisible());
            fmInformation->hide();
        }
        ASSERT_TRUE(WaitFor([this] { return NoLink(); }, Wait));
        EXPECT_FALSE(fmMain->Session().Conn().Online);
        EXPECT_FALSE(fmMain->Session().Conn().Linked);
        EXPECT_EQ(fmMain->windowTitle(), QString(ProductTitle) + " " + ProductVersion);
        const auto frames = sim.Received();
        const bool leftAll = std::any_of(frames.begin(), frames.end(), [](const SimFrame& f) {
            return f.code == MCS_LEAVE && f.dest == LeaveAllAddress;
        });
        EXPECT_EQ(leftAll, c.error != nullptr);
        EXPECT_EQ(sim.CountReceived(MCS_ASK_STATUS), c.error ? 0 : 1);
        // Either way the goodbye reaches the unit before the link closes.
        ASSERT_TRUE(WaitFor(
            [this] {
                const auto got = sim.Received();
                return std::any_of(got.begin(), got.end(), [](const SimFrame& f) {
                    return f.code == MCS_LEAVE && f.dest == DefaultDeviceAddress;
                });
            },
            Wait));
        EXPECT_TRUE(fmMain->Find<LBmpButton>("rzbMenuLink")->isEnabled());
    }
}

class LockedUnitTest : public EndToEndTest {
protected:
    void SetUp() override {
        EndToEndTest::SetUp();
        sim.SetLock(true, "AB12");
        fmLockPassWord->Host.Message = [this](const QString& t, bool) { messages << t; };
        PlugUsb();
        fmMain->rzbMenuLinkClick();
        ASSERT_TRUE(WaitFor([] { return fmLockPassWord->isVisible(); }, Wait));
        EXPECT_EQ(fmMain->Transfers().State(), 8);
        EXPECT_EQ(sim.CountReceived(MCS_ASK_PRESET_FLAGS), 0);
        EXPECT_EQ(fmLockPassWord->edName->echoMode(), QLineEdit::Password);
    }
    void Submit(const QString& text) {
        fmLockPassWord->edName->setText(text);
        fmLockPassWord->btnOK->Click();
    }
    QStringList messages;
};

TEST_F(LockedUnitTest, RightPasswordUnlocksAndTheReadGoesOn) {
    Submit("ab12");
    ASSERT_TRUE(WaitFor([this] { return Filled(); }, Wait));
    EXPECT_TRUE(sim.IsUnlocked());
    EXPECT_FALSE(fmLockPassWord->isVisible());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(sim.CountReceived(MCS_ASK_PARAM_BLOCK), 32);
}

TEST_F(LockedUnitTest, WrongPasswordIsRefusedAndCancelDropsTheLink) {
    Submit("zz99");
    ASSERT_TRUE(WaitFor([this] { return !messages.isEmpty(); }, Wait));
    EXPECT_EQ(messages, QStringList({"Password Error!!"}));
    EXPECT_FALSE(sim.IsUnlocked());
    EXPECT_TRUE(fmLockPassWord->isVisible());
    EXPECT_TRUE(fmMain->Session().Conn().Online);
    // The close box acts as Cancel.
    fmLockPassWord->close();
    ASSERT_TRUE(WaitFor([this] { return NoLink(); }, Wait));
    EXPECT_FALSE(fmMain->Session().Conn().Online);
    EXPECT_FALSE(fmMain->Session().Conn().Linked);
    EXPECT_EQ(sim.CountReceived(MCS_ASK_PRESET_FLAGS), 0);
    EXPECT_EQ(sim.CountReceived(MCS_ASK_PARAM_BLOCK), 0);
}

TEST_F(LockedUnitTest, LinkLostWhileAskingClosesTheUnlockDialog) {
    Submit("ab12");
    fmMain->Disconnect(); // as the watch or a link error does
    EXPECT_FALSE(fmLockPassWord->isVisible());
    EXPECT_FALSE(fmLockPassWord->tmCheck->Enabled());
    EXPECT_FALSE(fmLockPassWord->tmCmd->Enabled());
    PumpFor(std::chrono::milliseconds(400));
    EXPECT_FALSE(Timer("tmDisconnect")->isActive());
}

TEST_F(EndToEndTest, SilentUnitIsDroppedAtTheSixthTickAndTheDialogReturns) {
    PlugUsb();
    ASSERT_TRUE(Connect());
    sim.SetSilent(true);
    PumpFor(std::chrono::milliseconds(300)); // replies already on their way arrive first
    presenter.modal.clear();
    for (int tick = 1; tick <= 5; ++tick) {
        fmMain->tmCheckLinkTimer();
        ASSERT_TRUE(fmMain->Session().Conn().Online) << "tick " << tick;
    }
    fmMain->tmCheckLinkTimer();
    EXPECT_FALSE(fmMain->Session().Conn().Online);
    EXPECT_FALSE(fmMain->Session().Conn().Linked);
    EXPECT_TRUE(NoLink());
    EXPECT_EQ(presenter.modal, QStringList({"fmNetwork"}));
    EXPECT_TRUE(fmNetwork->isVisible());
    EXPECT_EQ(fmNetwork->pbScan->value(), 0);
    EXPECT_TRUE(WaitFor(
        [] { return fmNetwork->lblScan->Caption() == fmMain->GetSidText("SID_LINK_BROKEN"); }, Wait));
    EXPECT_TRUE(fmNetwork->btnOK->isEnabled());
    EXPECT_FALSE(Timer("tmInLevelDet")->isActive());
}

TEST_F(EndToEndTest, LongOperationLimitDropsAtTheSixteenthTick) {
    PlugUsb();
    ASSERT_TRUE(Connect());
    sim.SetSilent(true);
    PumpFor(std::chrono::milliseconds(300));
    fmMain->SetLinkIdleLimit(15);
    for (int tick = 1; tick <= 15; ++tick)
        fmMain->tmCheckLinkTimer();
    EXPECT_TRUE(fmMain->Session().Conn().Online);
    fmMain->tmCheckLinkTimer();
    EXPECT_FALSE(fmMain->Session().Conn().Online);
}

TEST_F(EndToEndTest, ForeignAddressMakesTheSearchMoveOn) {
    sim.AddFault(SimFault(SimFaultKind::ForeignAddress, MCS_SCAN, 0, -1, 2));
    // The search moves on by the scan's own timeout.
    fmMain->Session().OnSendCommand = nullptr;
    PlugUsb();
    fmMain->rzbMenuLinkClick();
    ASSERT_TRUE(WaitFor(
        [] { return fmNetwork->lblScan->Caption() == fmMain->GetSidText("SID_NO_DEVICE"); }, Wait));
    EXPECT_TRUE(NoLink());
    EXPECT_FALSE(fmMain->Session().Conn().Online);
    EXPECT_EQ(fmMain->Session().Conn().UnitsAnswered, 0);
    EXPECT_EQ(sim.CountReceived(MCS_ASK_IDENTITY), 0);
}

TEST_F(EndToEndTest, ForeignFrameWhileConnectedChangesNothing) {
    PlugUsb();
    ASSERT_TRUE(Connect());
    // The foreign frame is no answer: the level request is written again
    // after its timeout, and the unit's own answer moves the link on.
    sim.AddFault(SimFault(SimFaultKind::ForeignAddress, MCS_ASK_LEVELS, 0, 1, 2));
    sim.ClearReceived();
    ASSERT_TRUE(WaitFor([this] { return sim.CountReceived(MCS_ASK_LEVELS) >= 4; }, 2 * Wait));
    EXPECT_TRUE(fmMain->Session().Conn().Linked);
    EXPECT_EQ(fmMain->Session().OpenLinkKind(), LinkKind::Usb);
    EXPECT_FALSE(fmNetwork->isVisible());
}

TEST_F(EndToEndTest, DemonstrationModeWithNothingToFind) {
    fmMain->rzbMenuLinkClick();
    EXPECT_EQ(presenter.modal, QStringList({"fmNetwork"}));
    ASSERT_TRUE(WaitFor([] { return fmNetwork->btnExit->isEnabled(); }, Wait));
    EXPECT_EQ(fmNetwork->lblScan->Caption(), fmMain->GetSidText("SID_NO_DEVICE"));
    fmNetwork->btnExit->Click();
    EXPECT_FALSE(fmNetwork->isVisible());
    EXPECT_TRUE(fmMain->Find<LBmpButton>("rzbMenuLink")->isEnabled());
    EXPECT_TRUE(NoLink());
    EXPECT_FALSE(fmMain->Session().Conn().Online);
    // Commands find no link and go nowhere; the link button searches again.
    fmMain->tmInLevelDetTimer();
    fmMain->rzbMenuLinkClick();
    EXPECT_TRUE(fmNetwork->isVisible());
}

TEST_F(EndToEndTest, StaleErrorOfAClosedLinkLeavesTheNextOneAlone) {
    PlugUsb();
    ASSERT_TRUE(Connect());
    const std::uint64_t old = fmMain->Session().LinkGeneration();
    fmMain->rzbMenuLinkClick();
    ASSERT_TRUE(WaitFor([this] { return NoLink(); }, Wait));
    ASSERT_TRUE(Connect());
    ASSERT_NE(fmMain->Session().LinkGeneration(), old);
    LinkMessage stale;
    stale.Msg = WM_LINK_ERROR;
    stale.WParam = LINK_ERROR_NO_REPLY;
    stale.Generation = old;
    fmMain->Dispatch(stale);
    EXPECT_TRUE(fmMain->Session().Conn().Linked);
    EXPECT_EQ(fmMain->Session().OpenLinkKind(), LinkKind::Usb);
}

} // namespace
