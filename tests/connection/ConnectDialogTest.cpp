// The connect dialog's search on a fake clock, with a recording host.
#include "ConnectionFixture.h"
#include "dialogs/TfmNetwork.h"
#include "platform/Controls.h"

#include <QComboBox>
#include <QProgressBar>

using namespace std::chrono_literals;

namespace {

class ConnectDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ConnectionTestApp();
        SetPresenter(&presenter);
        dlg.UseClock(clock);
        dlg.Host.HasHidDevice = [this] { return usb; };
        dlg.Host.HasUnitIp = [this] { return net; };
        dlg.Host.ListPorts = [this] { return ports; };
        dlg.Host.SetComPortName = [this](const SerialPortEntry& p) { portName = p.Name; };
        dlg.Host.ConnectUsb = [this] { calls << "USB"; };
        dlg.Host.ConnectNet = [this] { calls << "NET"; };
        dlg.Host.ConnectCom = [this] { calls << portName; };
        dlg.Host.Disconnect = [this] { ++disconnects; };
        dlg.Host.ActivateNetLink = [this] { ++activations; };
        dlg.Host.EnableLinkButton = [this] { ++demo; };
        dlg.Host.CloseProgress = [this] { ++progressClosed; };
    }
    void TearDown() override { SetPresenter(nullptr); }

    void Start() {
        dlg.StartScan();
        dlg.show();
    }
    // Runs until the attempt has started (the 100 ms start timer), then
    // reports its result as the main window would.
    void FailAttempt() {
        clock.Advance(100ms);
        dlg.SetConnectResult(0);
        clock.Advance(100ms);
    }
    QString Counter() const { return dlg.lblDeviceID->Caption(); }
    QString Status() const { return dlg.lblScan->Caption(); }

    AppFirst app;
    OpenPresenter presenter;
    FakeTimerClock clock;
    TfmNetwork dlg;
    bool usb = false, net = false;
    std::vector<SerialPortEntry> ports;
    QString portName;
    QStringList calls;
    int disconnects = 0, activations = 0, demo = 0, progressClosed = 0;
};

TEST_F(ConnectDialogTest, AttemptsUsbThenEachPortInNumberOrderAndNeverTheNetwork) {
    usb = true;
    net = true;
    ports = {{"COM3", "/dev/c3"}, {"COM1", "/dev/c1"}};
    Start();
    EXPECT_EQ(Counter(), "1/3");
    EXPECT_EQ(Status(), "SID_SCAN_USB");
    EXPECT_FALSE(dlg.btnOK->isEnabled());
    FailAttempt();
    EXPECT_EQ(Counter(), "2/3");
    EXPECT_EQ(Status(), "SID_SCANCOM1 ......");
    EXPECT_EQ(dlg.pbScan->value(), 2);
    FailAttempt();
    EXPECT_EQ(Counter(), "3/3");
    FailAttempt();
    EXPECT_EQ(calls, QStringList({"USB", "COM1", "COM3"}));
    EXPECT_EQ(activations, 0);
    EXPECT_EQ(disconnects, 3);
    EXPECT_EQ(Status(), "SID_NO_DEVICE");
    EXPECT_EQ(Counter(), "");
    EXPECT_EQ(dlg.pbScan->value(), dlg.pbScan->maximum());
    EXPECT_TRUE(dlg.btnOK->isEnabled());
    EXPECT_TRUE(dlg.btnExit->isEnabled());
    EXPECT_TRUE(dlg.isVisible());
}

TEST_F(ConnectDialogTest, NetworkAloneIsOneAttemptAndActivatesTheSocket) {
    net = true;
    Start();
    EXPECT_EQ(Counter(), "1/1");
    EXPECT_EQ(Status(), "SID_SCAN_NET");
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(dlg.tmWatchDog->Interval(), TfmNetwork::WatchDogNet);
    FailAttempt();
    EXPECT_EQ(calls, QStringList({"NET"}));
    EXPECT_EQ(Status(), "SID_NO_DEVICE");
}

TEST_F(ConnectDialogTest, PortsAreSortedByTheirNumber) {
    ports = {{"COM10", "/dev/a"}, {"COM2", "/dev/b"}, {"COM1", "/dev/c"}};
    Start();
    QStringList listed;
    for (int i = 0; i < dlg.cbCOM->count(); ++i)
        listed << dlg.cbCOM->itemText(i);
    EXPECT_EQ(listed, QStringList({"COM1", "COM2", "COM10"}));
    EXPECT_EQ(dlg.tmWatchDog->Interval(), TfmNetwork::WatchDogCom);
}

TEST_F(ConnectDialogTest, NothingToTryEndsAtOnceWithoutALink) {
    Start();
    EXPECT_EQ(Status(), "SID_NO_DEVICE");
    clock.Advance(100ms);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(dlg.btnOK->isEnabled());
    EXPECT_TRUE(dlg.btnExit->isEnabled());
}

TEST_F(ConnectDialogTest, IdentityReplyClosesTheDialog100msLater) {
    usb = true;
    Start();
    clock.Advance(100ms);
    dlg.SetConnectResult(1);
    EXPECT_TRUE(dlg.isVisible());
    clock.Advance(100ms);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(dlg.GetConnectedFlag());
    EXPECT_EQ(disconnects, 0);
    // The watchdog of the ended attempt finds the flag set and changes nothing.
    clock.Advance(10s);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(disconnects, 0);
}

TEST_F(ConnectDialogTest, EachSerialAttemptRunsItsOwnWatchdog) {
    ports = {{"COM1", "/dev/a"}, {"COM2", "/dev/b"}, {"COM3", "/dev/c"}};
    Start();
    FailAttempt(); // COM1 failed at 200 ms; COM2 starts its own countdown at 300 ms
    ASSERT_EQ(calls, QStringList({"COM1"}));
    clock.Advance(100ms);
    ASSERT_EQ(calls, QStringList({"COM1", "COM2"}));
    // Where the first attempt's countdown would have ended, COM2 still runs.
    clock.Advance(std::chrono::milliseconds(TfmNetwork::WatchDogCom) - 300ms + 100ms);
    EXPECT_EQ(Counter(), "2/3");
    EXPECT_EQ(disconnects, 1);
    clock.Advance(200ms); // COM2's own countdown ends, then tmConnect
    EXPECT_EQ(Counter(), "3/3");
    EXPECT_EQ(disconnects, 2);
}

TEST_F(ConnectDialogTest, ASearchStartedAgainRunsItsOwnDeadlines) {
    // A search given up on while its watchdog ran, a new one soon after:
    // the old countdown neither ends the new attempt nor rewrites its text.
    usb = true;
    Start();
    clock.Advance(100ms);
    clock.Advance(std::chrono::milliseconds(TfmNetwork::WatchDogNet) - 900ms);
    dlg.SetConnectResult(1);
    clock.Advance(100ms);
    ASSERT_FALSE(dlg.isVisible());
    dlg.LinkBroken(); // the connection went soon after
    dlg.show();
    clock.Advance(100ms);
    EXPECT_EQ(Status(), "SID_LINK_BROKEN");
    clock.Advance(1s);
    EXPECT_EQ(Status(), "SID_LINK_BROKEN");
    EXPECT_EQ(disconnects, 0);
    dlg.StartScan();
    const int before = disconnects;
    clock.Advance(std::chrono::milliseconds(TfmNetwork::WatchDogNet) - 1ms);
    EXPECT_EQ(disconnects, before);
    EXPECT_EQ(Status(), "SID_SCAN_USB");
    clock.Advance(1ms + 100ms);
    EXPECT_EQ(disconnects, before + 1);
}

TEST_F(ConnectDialogTest, UnitThatNeverIdentifiesIsEndedByTheWatchdog) {
    usb = true;
    Start();
    clock.Advance(100ms);
    clock.Advance(std::chrono::milliseconds(TfmNetwork::WatchDogNet));
    EXPECT_EQ(disconnects, 1);
    EXPECT_EQ(Status(), "SID_NO_DEVICE");
}

TEST_F(ConnectDialogTest, DemoEnablesTheLinkButtonAndCloses) {
    Start();
    clock.Advance(100ms); // nothing to try: the buttons come back
    dlg.btnExit->Click();
    EXPECT_EQ(demo, 1);
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(ConnectDialogTest, SearchAgainActivatesTheSocketAndStartsOver) {
    ports = {{"COM1", "/dev/a"}};
    Start();
    FailAttempt();
    ASSERT_EQ(Status(), "SID_NO_DEVICE");
    dlg.btnOK->Click();
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(Counter(), "1/1");
    clock.Advance(100ms);
    EXPECT_EQ(calls, QStringList({"COM1", "COM1"}));
}

TEST_F(ConnectDialogTest, LinkBrokenShowsItAndClosesTheProgressWindow) {
    dlg.ConnectedFlag = 1;
    dlg.show();
    dlg.LinkBroken();
    EXPECT_FALSE(dlg.GetConnectedFlag());
    EXPECT_EQ(progressClosed, 1);
    clock.Advance(100ms);
    EXPECT_EQ(Status(), "SID_LINK_BROKEN");
    EXPECT_TRUE(dlg.btnOK->isEnabled());
}

TEST_F(ConnectDialogTest, EscDoesNotCloseIt) {
    Start();
    QMetaObject::invokeMethod(&dlg, "reject");
    EXPECT_TRUE(dlg.isVisible());
}

TEST_F(ConnectDialogTest, ClosedByTheProgramItStopsTheSearch) {
    ports = {{"COM1", "/dev/a"}};
    Start();
    dlg.close(); // a USB unit arrived
    EXPECT_FALSE(dlg.isVisible());
    clock.Advance(std::chrono::milliseconds(TfmNetwork::WatchDogCom) * 2);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(disconnects, 0);
}

} // namespace
