#include "support/LiveWindow.h"

#include "dialogs/TfmNetwork.h"
#include "dialogs/TfmProcess.h"
#include "link/LCommProc.h"
#include "main/MainApplication.h"
#include "main/MainWindows.h"
#include "main/TfmMain.h"
#include "platform/LClientSocket.h"
#include "protocol/Commands.h"
#include "support/EventWait.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace {

void EnsureApp() {
    if (qApp)
        return;
    static int argc = 1;
    static char arg0[] = "test_live";
    static char* argv[] = {arg0, nullptr};
    auto* app = new QApplication(argc, argv);
    PrepareApplication(*app);
}

} // namespace

void LiveWindowTest::SetUp() {
    EnsureApp();
    SetPresenter(&presenter);
    CreateWindows();
    fmMain->Terminate = [] {};
    if (auto* t = fmMain->Find<QTimer>("tmStartConnect"))
        t->stop();
    ASSERT_TRUE(server.Listen());
}

void LiveWindowTest::TearDown() {
    fmMain->Disconnect();
    DestroyWindows();
    SetPresenter(nullptr);
}

bool LiveWindowTest::WaitFor(const std::function<bool()>& pred, int ms) {
    return ::WaitFor(pred, ms);
}

bool ConnectOverLoopback(SimTcpServer& to, int ms) {
    fmMain->Conn.UnitIp = 0x7F000001;
    fmMain->NetAddress = "127.0.0.1";
    fmMain->NetPort = to.Port();
    fmMain->Conn.AutoIp = false;
    fmMain->Conn.DeviceAddress = 1;
    fmMain->ActivateNetLink();
    if (!LiveWindowTest::WaitFor([] { return fmMain->ClientSocket->Connected(); }))
        return false;
    fmMain->ConnectNet();
    return LiveWindowTest::WaitFor(
        [] {
            return fmMain->Conn.Linked && fmMain->Find<QTimer>("tmInLevelDet")->isActive() &&
                   !fmProcess->isVisible();
        },
        ms);
}

namespace {
bool Filled() {
    return fmMain->Conn.Linked && fmMain->Find<QTimer>("tmInLevelDet")->isActive() &&
           !fmProcess->isVisible() && !(fmNetwork && fmNetwork->isVisible());
}
} // namespace

bool LiveWindowTest::ConnectSerial() {
    if (!pty.IsOpen() && !pty.Open())
        return false;
    fmMain->Conn.DeviceAddress = 1;
    fmMain->SetComPortName("ttySIM0", pty.SlavePath());
    // The search's 100 ms for the scan reply, never resent, is the wire's
    // rule; this unit answers from the loop of this thread, which a loaded
    // machine can hold up longer than that. The scan gets room here, and the
    // rest of the handshake keeps its own timeouts.
    auto record = fmMain->OnSendCommand;
    fmMain->OnSendCommand = [record](const LCmd& cmd, bool force, bool framed) {
        if (record)
            record(cmd, force, framed);
        if (cmd.Code() == MCS_SCAN && fmMain->CommProc)
            fmMain->CommProc->SetTimeout(10000);
    };
    fmMain->ConnectCom();
    const bool filled = WaitFor(Filled);
    fmMain->OnSendCommand = std::move(record);
    return filled;
}

bool LiveWindowTest::SearchAgain() {
    fmMain->Conn.UnitIp = 0x7F000001;
    fmMain->NetAddress = "127.0.0.1";
    fmMain->NetPort = server.Port();
    fmMain->Conn.AutoIp = false;
    if (!WaitFor([] { return fmNetwork->btnOK->isEnabled(); }))
        return false;
    fmNetwork->btnOK->Click();
    return WaitFor(Filled);
}

void LiveWindowTest::Settle() {
    // The level requests keep coming; two more taken by the unit mean that
    // everything queued before them has reached it and been answered.
    const int before = unit.CountReceived(MCS_ASK_LEVELS);
    WaitFor([&] { return unit.CountReceived(MCS_ASK_LEVELS) >= before + 2; }, 5000);
    QCoreApplication::processEvents();
}

std::vector<std::uint8_t> LiveWindowTest::ModelBytes(int offset, int count) {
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
