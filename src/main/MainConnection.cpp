// The main window's side of the connection, which the unit session runs:
// the timers and menu items that start and watch it, the connection entries
// the secondary windows get, what the session asks of the window (texts,
// labels, the fill, the connect, lock, progress and message windows), and
// the connection's named entries, forwarded to the session.
#include "main/MainSessionHost.h"
#include "main/TfmMain.h"

#include "controls/LProgressBar.h"
#include "dialogs/LIpAddressDialog.h"
#include "dialogs/TfmChangeIp.h"
#include "dialogs/TfmInformation.h"
#include "dialogs/TfmLockPassWord.h"
#include "dialogs/TfmLockSetup.h"
#include "dialogs/TfmNetwork.h"
#include "dialogs/TfmNetworkSetup.h"
#include "dialogs/TfmProcess.h"
#include "link/LinkMessages.h"
#include "platform/Controls.h"
#include "platform/ControlsPresenter.h"
#include "platform/LClientSocket.h"
#include "platform/SerialPortList.h"
#include "protocol/Commands.h"
#include "protocol/Constants.h"

#include <QGroupBox>
#include <QPointer>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QRadioButton>
#include <QSet>
#include <QTimer>

#include <memory>

namespace {

// Enabling an enabled timer does not restart it.
void EnableTimer(QTimer* t) {
    if (t && !t->isActive())
        t->start();
}

void StopTimer(QTimer* t) {
    if (t)
        t->stop();
}

// Windows whose modal loop is on the stack, and those asked for again
// while their loop was ending.
QSet<QWidget*> ModalRunning;
// Only ShowModalOnce changes these two sets. They hold bare pointers as keys, so an entry must be
// gone before its window's address can be used again.
QSet<QWidget*> ModalAgain;

// The address is cut to its low byte: 0x101 would go out as 1.
CM_MCS_CMD Cmd(int address, std::uint8_t code) {
    return CM_MCS_CMD(static_cast<std::uint8_t>(address), code);
}

} // namespace

// ------------------------------------------------------------------ set-up

void TfmMain::CreateConnection() {
    // Ties the named timers, buttons and menu items to their handlers. Call it once: a second call
    // would connect each timer again and its handler would run twice per tick.
    OnStartConnect = [this] { rzbMenuLinkClick(); };
    const std::pair<const char*, void (TfmMain::*)()> timers[] = {
        {"tmCheckLink", &TfmMain::tmCheckLinkTimer},
        {"tmComScan", &TfmMain::tmComScanTimer},
        {"tmDisconnect", &TfmMain::tmDisconnectTimer},
        {"tmLinkBroken", &TfmMain::tmLinkBrokenTimer},
        {"tmPolling", &TfmMain::tmPollingTimer},
        {"tmInLevelDet", &TfmMain::tmInLevelDetTimer},
        {"tmPts", &TfmMain::tmPtsTimer},
        {"tmProcessShow", &TfmMain::tmProcessShowTimer},
    };
    // A name the window does not have is skipped silently, so a misspelt row shows up only as a
    // timer that does nothing.
    for (const auto& [name, handler] : timers)
        if (auto* t = Find<QTimer>(name))
            connect(t, &QTimer::timeout, this, handler);
    // The button, the Connect item and OnStartConnect share one handler, which decides by the link
    // state whether to connect or disconnect.
    if (auto* b = Find<LBmpButton>("rzbMenuLink"))
        b->OnClick = [this](QObject*) { rzbMenuLinkClick(); };
    if (auto* m = Find<LMenuItem>("Connect"))
        m->OnClick = [this](QObject*) { rzbMenuLinkClick(); };
    if (auto* m = Find<LMenuItem>("LinkIpAddrSetting"))
        m->OnClick = [this](QObject*) { LinkIpAddrSettingClick(); };
    if (auto* m = Find<LMenuItem>("UnitIpAddrChange"))
        m->OnClick = [this](QObject*) { UnitIpAddrChangeClick(); };
    if (auto* m = Find<LMenuItem>("LockSetup"))
        m->OnClick = [this](QObject*) { LockSetupClick(); };
}

void TfmMain::WireConnectionWindows() {
    // Gives the secondary windows their way back to this one. A window that is still null here
    // gets no functions, so the windows must be created first; the functions hold this window's
    // pointer and may be called only while it lives.
    if (fmNetwork) {
        ConnectDialogHost& h = fmNetwork->Host;
        h.HasHidDevice = [this] { return HasHidDevice(); };
        h.HasUnitIp = [this] { return HasUnitIp(); };
        h.SetComPortName = [this](const SerialPortEntry& p) { SetComPortName(p.Name, p.Path); };
        h.ConnectUsb = [this] { ConnectUsb(); };
        h.ConnectNet = [this] { ConnectNet(); };
        h.ConnectCom = [this] { ConnectCom(); };
        h.Disconnect = [this] { Disconnect(); };
        h.ActivateNetLink = [this] { ActivateNetLink(); };
        // Comes only from the connect dialog's demonstration choice.
        h.EnableLinkButton = [this] {
            // rzbMenuLinkClick disabled the button and the menu item before the dialog came up;
            // with no unit to read, they are enabled again here.
            Session().ChooseDemonstration();
            if (auto* b = Find<LBmpButton>("rzbMenuLink"))
                b->setEnabled(true);
            if (auto* m = Find<LMenuItem>("Connect"))
                m->setEnabled(true);
        };
        h.CloseProgress = [] {
            if (fmProcess)
                fmProcess->CloseProcess();
        };
        h.ListPorts = [] { return SystemSerialPortLister().Ports(); };
    }
    LockDialogHost lock;
    // Only the base part is assigned, through the reference; the members set below are added to it
    // before the whole is copied to the dialogs.
    static_cast<UnitCommandHost&>(lock) = CommandHost();
    // The disconnect is left to the timer's handler, so the dialog's call returns before the link
    // is taken down.
    lock.EnableDisconnect = [this] { EnableTimer(Find<QTimer>("tmDisconnect")); };
    // What a hold found running is let go again, and nothing else: the
    // unlock waits inside the handshake, before any level polling.
    struct Held {
        bool on = false;
        bool levels = false;
        bool heartbeat = false;
    };
    // Shared because the host is copied into both lock dialogs: either copy sees the same state,
    // so a hold begun by one is known to the other.
    auto held = std::make_shared<Held>();
    // Pauses level polling and the heartbeat, or lets them go on. If a hold finds the heartbeat
    // running and the levels stopped, the release starts the heartbeat alone.
    lock.HoldLevels = [this, held](bool hold) {
        auto* levels = Find<QTimer>("tmInLevelDet");
        if (hold) {
            // A password sent again while held finds both stopped by the first.
            if (!held->on) {
                held->levels = levels && levels->isActive();
                held->heartbeat = Session().HeartbeatRunning();
                held->on = true;
            }
            StopTimer(levels);
            SetHeartbeatPause(true);
            return;
        }
        // A release without a hold must not start anything, since the state holds nothing to
        // restore.
        if (!held->on)
            return;
        // The link may have gone during the hold, so having run before is not enough: levels need
        // a linked session and the heartbeat an online one.
        if (held->levels && Session().IsLinked())
            EnableTimer(levels);
        if (held->heartbeat && IsOnline())
            SetHeartbeatPause(false);
        *held = Held{};
    };
    lock.Queued = [this](std::uint8_t code) { return Session().Queues(code); };
    if (fmLockPassWord)
        fmLockPassWord->Host = lock;
    if (fmLockSetup)
        fmLockSetup->Host = lock;
    // Both address dialogs get the same four functions; what each one does with a new unit address
    // is set separately below.
    auto ipHost = [this](LIpAddressDialog& d) {
        d.Host.GetUnitIp = [this] { return GetUnitIp(); };
        d.Host.PointSocket = [this](const QString& address) {
            // The socket client: inactive, address, active (it connects at once).
            LClientSocket* socket = Session().Socket();
            socket->SetActive(false);
            // The session keeps the address as well as the socket, and both must be set before the
            // socket is made active again.
            Session().NetAddress = address;
            socket->SetAddress(address);
            socket->SetPort(static_cast<std::uint16_t>(Session().NetPort));
            socket->SetActive(true);
        };
        // A unit that is online over USB or a serial port does not count here; both conditions
        // must hold.
        d.Host.NetLinkOnline = [this] {
            return Session().OpenLinkKind() == LinkKind::Network && Session().IsOnline();
        };
        d.Host.SetAutoIp = [this](bool v) { SetAutoIp(v); };
    };
    if (fmNetworkSetup) {
        ipHost(*fmNetworkSetup);
        fmNetworkSetup->AssignUnitIp = [this](std::uint32_t ip) { AssignUnitIp(ip); };
    }
    if (fmChangeIp) {
        ipHost(*fmChangeIp);
        // Filled only when empty, so a function put there earlier stays, unlike the other members,
        // which are overwritten.
        if (!fmChangeIp->SetUnitIp)
            fmChangeIp->SetUnitIp = [this](std::uint32_t ip) { SetUnitIp(ip); };
    }
}

// ------------------------------------------------------------------ the connection's names, forwarded

bool TfmMain::HasHidDevice() const {
    return Session().HasHidDevice();
}
bool TfmMain::HasUnitIp() const {
    // Address 0 stands for no address known.
    return Session().Conn().UnitIp != 0;
}
std::uint32_t TfmMain::GetUnitIp() const {
    return Session().Conn().UnitIp;
}
void TfmMain::SetComPortName(const QString& name, const QString& path) {
    Session().SetComPortName(name, path);
}
void TfmMain::AssignUnitIp(std::uint32_t ip) {
    Session().AssignUnitIp(ip);
}
void TfmMain::SetAutoIp(bool value) {
    Session().SetAutoIp(value);
}
void TfmMain::SetDeviceAddress(int address) {
    Session().SetDeviceAddress(address);
}
void TfmMain::DropLinks() {
    Session().DropLinks();
}
void TfmMain::OnLinkFrameMessage(const LinkMessage& message) {
    Session().OnLinkFrameMessage(message);
}
void TfmMain::OnLinkErrorMessage(const LinkMessage& message) {
    Session().OnLinkErrorMessage(message);
}
void TfmMain::ConnectUsb() {
    // The three connect entries differ only in the link kind; the session does the rest.
    Session().Connect(LinkKind::Usb);
}
void TfmMain::ConnectNet() {
    Session().Connect(LinkKind::Network);
}
void TfmMain::ConnectCom() {
    Session().Connect(LinkKind::Serial);
}
void TfmMain::Disconnect() {
    Session().Disconnect();
}
void TfmMain::OnScanReply(int sender, const ByteSeq& payload) {
    Session().OnScanReply(sender, payload);
}
void TfmMain::OnIdentityReply(int sender, const ByteSeq& payload) {
    Session().OnIdentityReply(sender, payload);
}
void TfmMain::OnStatusReply(int sender, const ByteSeq& payload) {
    Session().OnStatusReply(sender, payload);
}
void TfmMain::OnUploadStartReply(int sender, const ByteSeq& payload) {
    Session().OnUploadStartReply(sender, payload);
}
void TfmMain::OnCurrentPresetReply(std::uint8_t preset) {
    Session().OnCurrentPresetReply(preset);
}
void TfmMain::OnPresetNameReply(int sender, const ByteSeq& payload) {
    Session().OnPresetNameReply(sender, payload);
}
void TfmMain::OnParamBlockReply(int sender, const ByteSeq& payload) {
    Session().OnParamBlockReply(sender, payload);
}
void TfmMain::OnUnitIpReply(int sender, const ByteSeq& payload) {
    Session().OnUnitIpReply(sender, payload);
}
void TfmMain::UnitReadFailed() {
    Session().UnitReadFailed();
}

// Runs a window's modal loop at most once at a time. A request for a window already on screen is
// dropped, except for the message window shown from elsewhere; a request that comes while the
// window is hidden but its loop has not returned is noted, and may be served by another round
// below.
void TfmMain::ShowModalOnce(QWidget* w) {
    if (!w)
        return;
    if (ModalRunning.contains(w)) {
        // Qt refuses a second exec of a dialog whose exec has not returned.
        if (!w->isVisible())
            ModalAgain.insert(w);
        return;
    }
    // A message up from elsewhere takes the new text and runs as before.
    if (w->isVisible() && w != fmInformation)
        return;
    ModalRunning.insert(w);
    // The window may be deleted while its loop runs. After that the guard is null and w serves
    // only as a key in the sets; it must not be dereferenced.
    QPointer<QWidget> guard(w);
    for (;;) {
        // Cleared before each round, so that only a request made during this round can cause the
        // next.
        ModalAgain.remove(w);
        Presenter().ShowModal(w);
        if (!guard || !ModalAgain.contains(w))
            break;
        // Only the dialog of a broken link and a message are worth showing
        // late; a progress window would wait for a chain that has ended.
        const bool wanted = w == fmInformation || (w == fmNetwork && !IsOnline());
        if (!wanted || w->isVisible())
            break;
    }
    // Both entries go however the loop ended. One left in ModalRunning would make later requests
    // for this window look like repeats, and it would not open again.
    ModalAgain.remove(w);
    ModalRunning.remove(w);
}

// Reports a lost link in up to two steps: first the message about a cut download, which blocks
// until it is closed, then the connect dialog in its broken state.
void TfmMain::ShowLinkBroken() {
    if (Xfer.DownloadCut && fmInformation) {
        // Cleared before the message opens, because its modal loop handles events and a second
        // call from there would otherwise show the message again.
        Xfer.DownloadCut = false;
        fmInformation->SetMessage(GetSidText("SID_INFO_ERROR_DOWNLOAD_CUT"), TfmInformation::Sign::Error);
        ShowModalOnce(fmInformation);
    }
    // Also drops the mark when there is no message window, so it cannot turn up at a later,
    // unrelated break.
    Xfer.DownloadCut = false;
    if (!fmNetwork)
        return;
    // The search is ended and its bar set back before the dialog shows, since ShowModalOnce
    // returns only after the dialog has closed.
    fmNetwork->EndSearch();
    fmNetwork->pbScan->setValue(0);
    fmNetwork->LinkBroken();
    ShowModalOnce(fmNetwork);
}

// ------------------------------------------------------------------ what the session asks of the window

QString LMainSessionHost::GetSidText(const QString& id) const {
    return M.GetSidText(id);
}
// The leading :: picks the free function that takes a timer; the plain name would find this
// member, which takes a timer's name.
void LMainSessionHost::EnableTimer(const char* name) {
    ::EnableTimer(M.Find<QTimer>(name));
}
void LMainSessionHost::StopTimer(const char* name) {
    ::StopTimer(M.Find<QTimer>(name));
}
void LMainSessionHost::RestartTimer(const char* name, int ms) {
    if (auto* t = M.Find<QTimer>(name)) {
        // The new interval applies only to a stopped timer. One running at 500 ms and restarted
        // with 2000 begins its wait anew, still at 500. EnableTimer, by contrast, leaves a running
        // timer's wait alone.
        if (!t->isActive())
            t->setInterval(ms);
        t->start();
    }
}
void LMainSessionHost::SetConnectResult(int result) {
    if (fmNetwork)
        fmNetwork->SetConnectResult(result);
}
void LMainSessionHost::LinkBroken() {
    if (fmNetwork)
        fmNetwork->LinkBroken();
}
void LMainSessionHost::ReportLinkBroken() {
    M.ShowLinkBroken();
}
// Without a connect dialog the answer is false.
bool LMainSessionHost::ConnectionCompleted() const {
    return fmNetwork && fmNetwork->GetConnectedFlag();
}
bool LMainSessionHost::ConnectDialogVisible() const {
    return fmNetwork && fmNetwork->isVisible();
}
void LMainSessionHost::HideConnectDialog() {
    if (fmNetwork)
        fmNetwork->hide();
}
void LMainSessionHost::CloseConnectDialog() {
    if (fmNetwork && fmNetwork->isVisible())
        fmNetwork->close();
}
void LMainSessionHost::ShowScanText(const QString& text) {
    if (auto* l = fmNetwork ? fmNetwork->findChild<QLabel*>("lblScan") : nullptr)
        l->setText(text);
}

// Turns the button, the menu item and the window title to the linked state. The title ends in the
// serial port's name, "USB" or "IP : " and the unit's address, so for a network link the address
// must be known by now.
void LMainSessionHost::ShowUnitLinked(LinkKind kind) {
    if (auto* b = M.Find<LBmpButton>("rzbMenuLink")) {
        b->SetCaption(M.GetSidText("SID_LINK"));
        b->SetDown(true);
    }
    if (auto* m = M.Find<LMenuItem>("Connect"))
        m->SetCaption(M.GetSidText("SID_DISCONNECT"));
    QString port;
    if (kind == LinkKind::Serial)
        port = M.Session().ComPortName;
    else if (kind == LinkKind::Usb)
        port = "USB";
    else
        port = "IP : " + IpText(M.Session().Conn().UnitIp);
    M.setWindowTitle(QString(ProductTitle) + " " + ProductVersion + "    Connected Port => " + port);
}

void LMainSessionHost::FillFromModel() {
    // Suppression covers just the filling of the controls. The flag is set, not counted: a nested
    // fill would end the outer one's suppression early.
    M.SuppressSend = 1;
    M.ApplyUnitParameters();
    M.SuppressSend = 0;
}

void LMainSessionHost::ShowUnitRead() {
    // Undoes the disabling done by rzbMenuLinkClick, so that the next click can disconnect.
    if (auto* b = M.Find<LBmpButton>("rzbMenuLink")) {
        b->setEnabled(true);
        b->SetDown(true);
    }
    if (auto* m = M.Find<LMenuItem>("Connect"))
        m->setEnabled(true);
}

// Puts the window back to its unlinked look, whichever step the connection had reached: captions,
// title, enabled state and meters. The items that need a unit are hidden.
void LMainSessionHost::ShowDisconnected() {
    if (auto* m = M.Find<LMenuItem>("UnitIpAddrChange"))
        m->setVisible(false);
    if (auto* m = M.Find<LMenuItem>("FactoryDefault"))
        m->setVisible(false);
    auto* link = M.Find<LBmpButton>("rzbMenuLink");
    auto* menu = M.Find<LMenuItem>("Connect");
    if (menu) {
        menu->SetCaption(M.GetSidText("SID_CONNECT"));
        menu->setEnabled(true);
    }
    if (link) {
        link->SetCaption(M.GetSidText("SID_UNLINK"));
        link->setEnabled(true);
        link->SetDown(false);
    }
    M.setWindowTitle(QString(ProductTitle) + " " + ProductVersion);
    // The whole window is enabled too, so a disconnect in the middle of an operation that had
    // disabled it does not leave it locked.
    M.setEnabled(true);
    ::StopTimer(M.Find<QTimer>("tmInLevelDet"));
    // Comes after the level timer is stopped, so that no further tick asks for levels once the
    // bars are at zero.
    M.ClearLevelMeters();
    M.Meters.UsbIpApplied = false;
}

void LMainSessionHost::ReplaceModel() {
    // Assigns into the existing object instead of making another, so pointers to it stay valid
    // while its contents start afresh.
    if (M.UnitControl)
        *M.UnitControl = LUnitControl(&M);
}

void LMainSessionHost::EndInteraction() {
    M.EndInteraction();
}

void LMainSessionHost::PrepareProgress(const char* sid, int max) {
    if (!fmProcess)
        return;
    // Only prepares the window. It comes up later, from tmProcessShowTimer, if ShowWanted is still
    // set and the unit is online.
    fmProcess->SetStatusText(M.GetSidText(sid));
    fmProcess->SetMax(max);
    fmProcess->SetPosition(0);
    fmProcess->ShowWanted = true;
}

void LMainSessionHost::CloseProcessWindow() {
    if (fmProcess)
        fmProcess->CloseProcess();
}

void LMainSessionHost::SetPasswordCheckResult(std::uint8_t result) {
    if (fmLockPassWord)
        fmLockPassWord->SetCheckResult(result);
}

void LMainSessionHost::OnLockReply() {
    if (fmLockSetup)
        fmLockSetup->OnLockReply();
}

void LMainSessionHost::NoteDownloadCut() {
    // Read and cleared by ShowLinkBroken, which then shows the message ahead of the connect
    // dialog.
    M.Xfer.DownloadCut = true;
}

void LMainSessionHost::AbandonLockDialogs() {
    if (fmLockPassWord)
        fmLockPassWord->Abandon();
    if (fmLockSetup)
        fmLockSetup->Abandon();
}

void LMainSessionHost::OnMeterReply(const LCmd& reply) {
    M.OnMeterReply(reply);
}

void LMainSessionHost::OnUnitAddressReported(std::uint32_t address) {
    M.Meters.ReportedUnitIp = address;
}

void LMainSessionHost::OnHidDetected() {
    // OnHidGone compares against this exact caption, so the two texts must be changed together.
    if (auto* l = M.Find<LLabel>("lbStatus"))
        l->SetCaption("Detect HID");
    // An open connect dialog is closed first; the new attempt then starts from the timer, after
    // this call has returned.
    CloseConnectDialog();
    ::EnableTimer(M.Find<QTimer>("tmStartConnect"));
}

void LMainSessionHost::OnHidGone() {
    // Replaces only the caption set by OnHidDetected; any other status text is left as it is.
    if (M.isVisible())
        if (auto* l = M.Find<LLabel>("lbStatus"); l && l->Caption() == "Detect HID")
            l->SetCaption("OffLine");
}

void LMainSessionHost::ShowHidReadError(const QString& error) {
    auto* box = new QMessageBox(QMessageBox::Information, M.windowTitle(), "READ ERROR: " + error,
                                QMessageBox::Ok, &M);
    box->setObjectName("HidReadError");
    // ShowModal must return only once the box is closed, since the box is deleted right after it.
    Presenter().ShowModal(box);
    delete box;
}

// ------------------------------------------------------------------ timers

void TfmMain::tmCheckLinkTimer() {
    Session().CheckLinkTick();
}

// One entry for both directions. The button and the menu item are disabled first, so a second
// click cannot start the same thing twice; ShowUnitRead, ShowDisconnected or the demonstration
// choice enables them again.
void TfmMain::rzbMenuLinkClick() {
    auto* link = Find<LBmpButton>("rzbMenuLink");
    if (link) {
        link->setEnabled(false);
        link->SetDown(false);
    }
    if (auto* m = Find<LMenuItem>("Connect"))
        m->setEnabled(false);
    if (Session().IsLinked()) {
        // The disconnect runs from the timer's handler, not inside this click.
        EnableTimer(Find<QTimer>("tmDisconnect"));
        return;
    }
    // Each new connection starts from the default address, not from the one the last unit used.
    SetDeviceAddress(DefaultDeviceAddress);
    if (fmNetwork) {
        // The scan must start before the dialog is shown, because ShowModalOnce does not return
        // until the dialog has closed.
        fmNetwork->StartScan();
        ShowModalOnce(fmNetwork);
    }
}

void TfmMain::tmComScanTimer() {
    // A QTimer repeats unless told otherwise, so the handlers meant to run once stop their timer
    // first. Stopping it after the work would let it tick again inside any modal loop the work
    // opens.
    StopTimer(Find<QTimer>("tmComScan"));
    Session().ComScan();
}

void TfmMain::tmDisconnectTimer() {
    StopTimer(Find<QTimer>("tmDisconnect"));
    // False for a disconnect that was asked for; tmLinkBrokenTimer passes true for a link that
    // broke.
    Session().DisconnectBroken(false);
}

void TfmMain::tmLinkBrokenTimer() {
    StopTimer(Find<QTimer>("tmLinkBroken"));
    Session().DisconnectBroken(true);
}

void TfmMain::tmPollingTimer() {
    StopTimer(Find<QTimer>("tmPolling"));
    // The level resume is sent ahead of the heartbeat, once for each time the timer is started.
    SendCommand(Cmd(GetDeviceAddress(), MCS_LEVEL_RESUME), true, true);
    SendCommand(Cmd(GetDeviceAddress(), MCS_HEARTBEAT), false, true);
}

void TfmMain::tmInLevelDetTimer() {
    // This timer is not stopped here: it asks for levels at every tick until a hold or a
    // disconnect stops it.
    SendCommand(Cmd(GetDeviceAddress(), MCS_ASK_LEVELS), false, true);
}

void TfmMain::tmPtsTimer() {
    StopTimer(Find<QTimer>("tmPts"));
    // Tested now and not when the timer was started, since the link may have dropped or the lock
    // been opened in between. A null window is turned away by ShowModalOnce.
    if (Transfers().IsLocked() && IsOnline())
        ShowModalOnce(fmLockPassWord);
}

void TfmMain::tmProcessShowTimer() {
    StopTimer(Find<QTimer>("tmProcessShow"));
    // ShowWanted is read only at the tick, so a transfer that withdrew it in the meantime brings
    // up no window.
    if (fmProcess && fmProcess->ShowWanted && IsOnline())
        ShowModalOnce(fmProcess);
}

void TfmMain::ClearLevelMeters() {
    const QStringList bars = {"pbLevelBackupInA",  "pbLevelBackupInB",  "pbLevelBackupInC",
                              "pbLevelOut1",       "pbLevelOut2",       "pbLevelOut3",
                              "pbLevelOut4",       "pbLevelBackupOut1", "pbLevelBackupOut2",
                              "pbLevelBackupOut3", "pbLevelBackupOut4"};
    for (const QString& name : bars) {
        // The first missing bar ends the whole method, so the lamps and input captions below are
        // reached only when all the bars exist.
        auto* bar = Find<LProgressBar>(name);
        if (!bar)
            return;
        bar->SetPosition(0);
    }
    for (int i = 1; i <= 4; ++i)
        if (auto* led = Find<LLedLamp>(QString("ilrCompLedOut%1").arg(i)))
            led->SetActive(false);
    // The input buttons rzbIn1 to rzbIn4 go back to the plain "on" colour; here a missing button
    // is just skipped.
    for (int i = 1; i <= 4; ++i)
        if (auto* b = Find<LBmpButton>(QString("rzbIn%1").arg(i)))
            b->SetCaptionColor(InputOnColor());
}

// ------------------------------------------------------------------ menu items

void TfmMain::LinkIpAddrSettingClick() {
    if (!fmNetworkSetup)
        return;
    fmNetworkSetup->gbIpSetting->setEnabled(true);
    fmNetworkSetup->rbManualSetting->setEnabled(true);
    fmNetworkSetup->rbAutoSetting->setEnabled(true);
    // The address boxes can be edited only while no unit is online; the group and the two mode
    // buttons are enabled either way.
    fmNetworkSetup->SetBoxesEditable(!IsOnline());
    Presenter().ShowModal(fmNetworkSetup);
}

void TfmMain::UnitIpAddrChangeClick() {
    if (!fmChangeIp)
        return;
    fmChangeIp->gbIpSetting->setEnabled(true);
    fmChangeIp->rbManualSetting->setEnabled(true);
    fmChangeIp->rbAutoSetting->setEnabled(true);
    Presenter().ShowModal(fmChangeIp);
}

void TfmMain::LockSetupClick() {
    // Without a unit the lock would only wait for an answer that cannot come.
    if (!IsOnline()) {
        if (fmInformation) {
            fmInformation->SetMessage(GetSidText("SID_INFO_CON_FIRST"), TfmInformation::Sign::Info);
            ShowModalOnce(fmInformation);
        }
        return;
    }
    // Blocks until the dialog closes. A link lost meanwhile is handled by AbandonLockDialogs,
    // which tells both lock dialogs to give up.
    ShowModalOnce(fmLockSetup);
}
