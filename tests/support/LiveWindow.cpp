/*
 * Brings up the real windows, links them to the simulated unit over TCP or a pseudo-terminal, and
 * reads back what both ends hold. SetUp must come first, since it creates the windows and starts
 * the listener whose port the network connects use. The unit answers on this same thread, so a
 * wait has to keep the event loop running instead of blocking. A test then edits, calls Settle,
 * and compares ModelBytes, UnitBytes and Received.
 */
#include "support/LiveWindow.h"

#include "dialogs/TfmNetwork.h"
#include "dialogs/TfmProcess.h"
#include "main/MainApplication.h"
#include "main/MainWindows.h"
#include "main/TfmMain.h"
#include "platform/LClientSocket.h"
#include "protocol/Commands.h"
#include "support/EventWait.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

void LiveWindowTest::SetUp() {
    TestApp(TestAppKind::Program, "test_live");
    SetPresenter(&presenter);
    CreateWindows();
    fmMain->Terminate = [] {};
    // The start-up search is stopped so that it cannot begin a connection of its own beside the
    // one the test makes.
    if (auto* t = fmMain->Find<QTimer>("tmStartConnect"))
        t->stop();
    ASSERT_TRUE(server.Listen());
}

void LiveWindowTest::TearDown() {
    // The link is dropped while the windows still exist, and the presenter, a member of this
    // fixture, is detached only after they are destroyed.
    fmMain->Disconnect();
    DestroyWindows();
    SetPresenter(nullptr);
}

bool ConnectOverLoopback(SimTcpServer& to, int ms) {
    return ConnectOverLoopback(to.Port(), ms);
}

bool ConnectOverLoopback(quint16 port, int ms) {
    fmMain->Session().Conn().UnitIp = 0x7F000001;
    fmMain->Session().NetAddress = "127.0.0.1";
    fmMain->Session().NetPort = port;
    fmMain->Session().Conn().AutoIp = false;
    fmMain->Session().Conn().DeviceAddress = 1;
    fmMain->ActivateNetLink();
    // This first wait uses the default 20000 ms; ms limits only the second one, so a call may take
    // both spans.
    if (!WaitFor([] { return fmMain->Session().Socket()->Connected(); }))
        return false;
    fmMain->ConnectNet();
    return WaitFor(
        [] {
            // Linked alone is not enough: the level timer must run and the progress window be gone
            // before the fill counts as done.
            return fmMain->Session().Conn().Linked && fmMain->Find<QTimer>("tmInLevelDet")->isActive() &&
                   !fmProcess->isVisible();
        },
        ms);
}

namespace {
bool Filled() {
    return fmMain->Session().Conn().Linked && fmMain->Find<QTimer>("tmInLevelDet")->isActive() &&
           !fmProcess->isVisible() && !(fmNetwork && fmNetwork->isVisible());
}
} // namespace

bool LiveWindowTest::ConnectSerial() {
    if (!pty.IsOpen() && !pty.Open())
        return false;
    fmMain->Session().Conn().DeviceAddress = 1;
    fmMain->SetComPortName("ttySIM0", pty.SlavePath());
    // The search's 100 ms for the scan reply, never resent, is the wire's
    // rule; this unit answers from the loop of this thread, which a loaded
    // machine can hold up longer than that. The scan gets room here, and the
    // rest of the handshake keeps its own timeouts.
    auto record = fmMain->Session().OnSendCommand;
    fmMain->Session().OnSendCommand = [record](const LCmd& cmd, bool force, bool framed) {
        // The hook already installed runs first, so a test's own recording goes on during the
        // connection.
        if (record)
            record(cmd, force, framed);
        if (cmd.Code() == MCS_SCAN && fmMain->Session().OpenLinkKind() == LinkKind::Serial)
            fmMain->Session().SetLinkTimeout(10000);
    };
    fmMain->ConnectCom();
    const bool filled = WaitFor(Filled);
    // Put back whether or not the fill succeeded, so the longer timeout does not reach a later
    // scan.
    fmMain->Session().OnSendCommand = std::move(record);
    return filled;
}

bool LiveWindowTest::SearchAgain() {
    fmMain->Session().Conn().UnitIp = 0x7F000001;
    fmMain->Session().NetAddress = "127.0.0.1";
    fmMain->Session().NetPort = server.Port();
    fmMain->Session().Conn().AutoIp = false;
    if (!WaitFor([] { return fmNetwork->btnOK->isEnabled(); }))
        return false;
    fmNetwork->btnOK->Click();
    return WaitFor(Filled);
}

void LiveWindowTest::Settle() {
    // The level requests keep coming; two more taken by the unit mean that
    // everything queued before them has reached it and been answered.
    const int before = unit.CountReceived(MCS_ASK_LEVELS);
    // The result is dropped: after 5 s Settle returns anyway, and the test's own checks have to
    // show the difference. With 7 requests counted before, it waits for 9.
    WaitFor([&] { return unit.CountReceived(MCS_ASK_LEVELS) >= before + 2; }, 5000);
    QCoreApplication::processEvents();
}

std::vector<std::uint8_t> LiveWindowTest::ModelBytes(int offset, int count) {
    // There is no range check here: offset + count must not pass the end of the image.
    const auto b = std::as_const(*fmMain->UnitControl).Image().Bytes();
    return {b.begin() + offset, b.begin() + offset + count};
}

std::vector<std::uint8_t> LiveWindowTest::UnitBytes(int offset, int count) const {
    const SimBytes b = unit.Image();
    return {b.begin() + offset, b.begin() + offset + count};
}

std::vector<SimBytes> LiveWindowTest::Received(std::uint8_t code) const {
    std::vector<SimBytes> out;
    for (const SimFrame& f : unit.Received())
        if (f.code == code)
            out.push_back(f.payload);
    return out;
}
