/*
 * Searches for a unit by trying one link after another and shows the progress. ScanLinks lists the
 * serial ports, puts a USB or network unit ahead of them and starts the first attempt. An attempt
 * arms a short timer that makes the Host call, and a watchdog against silence; SetConnectResult or
 * the watchdog then arms tmConnect, whose handler closes the window, moves on to the next port or
 * ends the search. ConnectedFlag, AttemptNo and ExtraLinkCount carry the state between ticks. A
 * new search must enter through StartScan, which stops the old timers first.
 */
#include "dialogs/TfmNetwork.h"

#include "dialogs/DialogBuild.h"
#include "platform/Controls.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QProgressBar>

TfmNetwork::TfmNetwork(QWidget* parent) : LSecondaryWindow("fmNetwork", parent) {
    // CustomizeWindowHint with only the title hint leaves out the close button; closeEvent deals
    // with a close that arrives by another way.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setFixedSize(359, 150);

    pbScan = new QProgressBar(this);
    pbScan->setObjectName("pbScan");
    pbScan->setGeometry(16, 56, 327, 16);
    pbScan->setTextVisible(false);
    // Qt shows a moving busy bar for a range of 0 to 0; 0 to 1 keeps it empty and still.
    pbScan->setRange(0, 1);
    pbScan->setValue(0);

    lblScan = new LLabel(this);
    lblScan->setObjectName("lblScan");
    lblScan->setGeometry(16, 20, 250, 24);

    lblDeviceID = new LLabel(this);
    lblDeviceID->setObjectName("lblDeviceID");
    lblDeviceID->setGeometry(270, 20, 73, 24);
    lblDeviceID->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    cbCOM = new QComboBox(this);
    cbCOM->setObjectName("cbCOM");
    cbCOM->setVisible(false);

    btnOK = MakeButton(this, "btnOK", QString(), QRect(60, 100, 100, 30));
    btnOK->OnClick = [this](QObject*) { btnOKClick(); };

    btnExit = MakeButton(this, "btnExit", QString(), QRect(200, 100, 100, 30));
    btnExit->OnClick = [this](QObject*) { btnExitClick(); };

    BuildTimers(TimerClock::System());
}

TfmNetwork::~TfmNetwork() = default;

void TfmNetwork::BuildTimers(TimerClock& clock) {
    auto make = [&clock](std::unique_ptr<LTimer>& t, std::uint32_t ms, std::function<void()> f) {
        // Assigning destroys the earlier timer, which is how UseClock moves all of them to another
        // clock.
        t = std::make_unique<LTimer>(clock);
        t->SetInterval(ms);
        t->SetOnTimer(std::move(f));
    };
    make(tmConnect, 100, [this] { tmConnectTimer(); });
    make(tmLinkBroken, 100, [this] { tmLinkBrokenTimer(); });
    make(tmWatchDog, WatchDogNet, [this] { tmWatchDogTimer(); });
    make(tmRunUsbConnect, 100, [this] { tmRunUsbConnectTimer(); });
    make(tmRunNetConnect, 100, [this] { tmRunNetConnectTimer(); });
    make(tmRunComConnect, 100, [this] { tmRunComConnectTimer(); });
}

void TfmNetwork::UseClock(TimerClock& clock) {
    BuildTimers(clock);
}

void TfmNetwork::FormShow() {
    setWindowTitle(Sid("SID_CONNECT"));
    btnOK->SetCaption(Sid("SID_START_SCAN"));
    btnExit->SetCaption(Sid("SID_DEMO"));
}

void TfmNetwork::closeEvent(QCloseEvent* e) {
    // The window system's close is refused: the operator would be left with
    // a disabled link button. The program closes it when a USB unit arrives;
    // the search stops then, and the arrival starts a new one.
    if (e->spontaneous()) {
        e->ignore();
        return;
    }
    EndSearch();
    tmLinkBroken->SetEnabled(false);
    e->accept();
    done(QDialog::Rejected);
}

void TfmNetwork::SetButtons(bool enabled) {
    btnOK->setEnabled(enabled);
    btnExit->setEnabled(enabled);
}

void TfmNetwork::EndSearch() {
    // tmLinkBroken is left out because it reports a lost connection and is no part of a search;
    // StartScan and closeEvent stop it themselves.
    for (LTimer* t : {tmConnect.get(), tmWatchDog.get(), tmRunUsbConnect.get(), tmRunNetConnect.get(),
                      tmRunComConnect.get()})
        t->SetEnabled(false);
}

void TfmNetwork::Close() {
    // A watchdog left running would end, or relabel, a later search.
    EndSearch();
    if (isVisible())
        done(QDialog::Accepted);
}

void TfmNetwork::StartScan() {
    // Every search runs on its own deadlines.
    EndSearch();
    tmLinkBroken->SetEnabled(false);
    // ScanLinks only ever raises this to 1, so a value left from an earlier search would shift the
    // port numbers of this one.
    ExtraLinkCount = 0;
    SetButtons(false);
    ScanLinks();
}

void TfmNetwork::ScanLinks() {
    cbCOM->clear();
    FPorts = SortSerialPorts(Host.ListPorts ? Host.ListPorts() : std::vector<SerialPortEntry>{});
    for (const SerialPortEntry& p : FPorts)
        cbCOM->addItem(p.Name);
    if (!FPorts.empty())
        cbCOM->setCurrentIndex(0);

    const bool usb = Host.HasHidDevice && Host.HasHidDevice();
    // USB wins: with a USB device present the network is not asked about, so at most one attempt
    // comes ahead of the ports.
    const bool net = !usb && Host.HasUnitIp && Host.HasUnitIp();
    if (usb || net)
        ExtraLinkCount = 1;
    const int n = AttemptCount();

    if (usb || net) {
        AttemptNo = 1;
        lblDeviceID->SetCaption(QString("1/%1").arg(n));
        lblScan->SetCaption(Sid(usb ? "SID_SCAN_USB" : "SID_SCAN_NET"));
        pbScan->setMaximum(n);
        pbScan->setValue(1);
        // USB and network attempts share this deadline; serial ones get WatchDogCom in TryPort.
        tmWatchDog->SetInterval(WatchDogNet);
        tmWatchDog->Restart();
        if (usb) {
            tmRunUsbConnect->SetEnabled(true);
        } else {
            if (Host.ActivateNetLink)
                Host.ActivateNetLink();
            tmRunNetConnect->SetEnabled(true);
        }
    } else if (!FPorts.empty()) {
        AttemptNo = 1;
        pbScan->setMaximum(n);
        TryPort(1);
    } else {
        AttemptNo = 0;
        // The maximum is kept at 1 or more so that the bar shows full and not busy.
        pbScan->setMaximum(std::max(1, n));
        pbScan->setValue(pbScan->maximum());
        lblScan->SetCaption(Sid("SID_NO_DEVICE"));
        lblDeviceID->SetCaption(QString());
        // Nothing was started that could report back, so the tick is armed here to let
        // tmConnectTimer end the search.
        tmConnect->SetEnabled(true);
    }
}

// k counts the serial attempts from 1.
void TfmNetwork::TryPort(int k) {
    // k must lie between 1 and the number of ports; k = 1 is FPorts[0].
    const SerialPortEntry& port = FPorts[static_cast<std::size_t>(k - 1)];
    pbScan->setValue(AttemptNo);
    lblDeviceID->SetCaption(QString("%1/%2").arg(AttemptNo).arg(AttemptCount()));
    lblScan->SetCaption(Sid("SID_SCAN") + port.Name + " ......");
    if (Host.SetComPortName)
        Host.SetComPortName(port);
    tmWatchDog->SetInterval(WatchDogCom);
    // Re-enabling a running timer keeps its countdown: each attempt starts its own.
    tmWatchDog->Restart();
    // The port is named to the host above, before this tick opens the connection 100 ms later.
    tmRunComConnect->SetEnabled(true);
}

void TfmNetwork::SetConnectResult(std::uint8_t result) {
    // The result is only stored here; tmConnectTimer acts on it at its next tick, and just the
    // value 1 counts as connected.
    ConnectedFlag = result;
    tmConnect->SetEnabled(true);
}

void TfmNetwork::LinkBroken() {
    ConnectedFlag = 0;
    tmLinkBroken->SetEnabled(true);
    if (Host.CloseProgress)
        Host.CloseProgress();
}

void TfmNetwork::btnOKClick() {
    if (Host.ActivateNetLink)
        Host.ActivateNetLink();
    StartScan();
}

void TfmNetwork::btnExitClick() {
    if (Host.EnableLinkButton)
        Host.EnableLinkButton();
    // Leaving this way also stops the search timers, so an attempt still waiting for its tick is
    // not started.
    Close();
}

void TfmNetwork::tmConnectTimer() {
    tmConnect->SetEnabled(false);
    if (ConnectedFlag == 1) {
        Close();
        return;
    }
    // A failed attempt is disconnected before the next port is tried or the search ends.
    if (Host.Disconnect)
        Host.Disconnect();
    if (AttemptNo >= AttemptCount()) {
        // Left running, the watchdog would arm tmConnect again after the search is over.
        tmWatchDog->SetEnabled(false);
        SetButtons(true);
        pbScan->setValue(pbScan->maximum());
        lblScan->SetCaption(Sid("SID_NO_DEVICE"));
        lblDeviceID->SetCaption(QString());
        return;
    }
    ++AttemptNo;
    // Attempts and ports are numbered apart. After a USB attempt, AttemptNo becomes 2 and 2 - 1
    // gives port 1; without an extra link, attempt 2 is port 2.
    TryPort(AttemptNo - ExtraLinkCount);
}

void TfmNetwork::tmLinkBrokenTimer() {
    tmLinkBroken->SetEnabled(false);
    SetButtons(true);
    lblScan->SetCaption(Sid("SID_LINK_BROKEN"));
    lblDeviceID->SetCaption(QString());
}

void TfmNetwork::tmWatchDogTimer() {
    tmWatchDog->SetEnabled(false);
    // A silent attempt takes the same path as a reported one: tmConnectTimer decides from
    // ConnectedFlag, which is left unchanged here.
    tmConnect->SetEnabled(true);
}

void TfmNetwork::tmRunUsbConnectTimer() {
    // Off before the call, so one attempt makes one connection request; the network and serial
    // handlers do the same.
    tmRunUsbConnect->SetEnabled(false);
    if (Host.ConnectUsb)
        Host.ConnectUsb();
}

void TfmNetwork::tmRunNetConnectTimer() {
    tmRunNetConnect->SetEnabled(false);
    if (Host.ConnectNet)
        Host.ConnectNet();
}

void TfmNetwork::tmRunComConnectTimer() {
    tmRunComConnect->SetEnabled(false);
    if (Host.ConnectCom)
        Host.ConnectCom();
}
