// The main window's side of the unit protocol: the received-frame handler,
// the link errors, the connect operations and the disconnect, the connection
// handshake, and the timers that keep the link watched and the modal windows
// out of the reply handlers.
#include "main/TfmMain.h"

#include "controls/LProgressBar.h"
#include "dialogs/TfmChangeIp.h"
#include "dialogs/TfmInformation.h"
#include "dialogs/TfmLockPassWord.h"
#include "dialogs/TfmLockSetup.h"
#include "dialogs/TfmNetwork.h"
#include "dialogs/TfmNetworkSetup.h"
#include "dialogs/TfmProcess.h"
#include "link/LCommProc.h"
#include "link/LNetProc.h"
#include "link/LUsbProc.h"
#include "link/LinkMessages.h"
#include "platform/Controls.h"
#include "platform/ControlsPresenter.h"
#include "platform/LClientSocket.h"
#include "platform/SerialPortList.h"
#include "platform/WindowBridge.h"
#include "protocol/Commands.h"
#include "protocol/Constants.h"

#include <QGroupBox>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QSet>
#include <QTimer>

#include <memory>
#include <type_traits>

namespace {

constexpr char UnitModel[] = "QAVKQS5300";
constexpr char UnitModelVersion[] = "QAVKQS5300 V010";
constexpr int LockedState = 8;
constexpr int FileSentMark = 12;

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
QSet<QWidget*> ModalAgain;

template <class Link> void CloseAndDelete(Link*& link) {
    if (!link)
        return;
    link->Close();
    delete link;
    link = nullptr;
}

CM_MCS_CMD Cmd(int address, std::uint8_t code) {
    return CM_MCS_CMD(static_cast<std::uint8_t>(address), code);
}
CM_MCS_CMD Cmd(int address, std::uint8_t code, std::uint8_t a) {
    return CM_MCS_CMD(static_cast<std::uint8_t>(address), code, a);
}

} // namespace

// ------------------------------------------------------------------ set-up

void TfmMain::CreateConnection() {
    OnLinkFrame = [this](const LinkMessage& m) { OnLinkFrameMessage(m); };
    OnLinkError = [this](const LinkMessage& m) { OnLinkErrorMessage(m); };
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
    for (const auto& [name, handler] : timers)
        if (auto* t = Find<QTimer>(name))
            connect(t, &QTimer::timeout, this, handler);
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
            Conn.Demonstration = true;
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
    static_cast<UnitCommandHost&>(lock) = CommandHost();
    lock.EnableDisconnect = [this] { EnableTimer(Find<QTimer>("tmDisconnect")); };
    // What a hold found running is let go again, and nothing else: the
    // unlock waits inside the handshake, before any level polling.
    struct Held {
        bool on = false;
        bool levels = false;
        bool heartbeat = false;
    };
    auto held = std::make_shared<Held>();
    lock.HoldLevels = [this, held](bool hold) {
        auto* levels = Find<QTimer>("tmInLevelDet");
        if (hold) {
            // A password sent again while held finds both stopped by the first.
            if (!held->on) {
                held->levels = levels && levels->isActive();
                WithOpenLink([&](const auto* link) { held->heartbeat = !link->HeartbeatPause(); });
                held->on = true;
            }
            StopTimer(levels);
            SetHeartbeatPause(true);
            return;
        }
        if (!held->on)
            return;
        if (held->levels && Conn.Linked)
            EnableTimer(levels);
        if (held->heartbeat && Conn.Online)
            SetHeartbeatPause(false);
        *held = Held{};
    };
    lock.Queued = [this](std::uint8_t code) {
        bool queued = false;
        WithOpenLink([&](const auto* link) {
            for (const auto& frame : link->QueuedFrames())
                queued = queued || (frame.size() > 5 && frame[5] == code);
        });
        return queued;
    };
    if (fmLockPassWord)
        fmLockPassWord->Host = lock;
    if (fmLockSetup)
        fmLockSetup->Host = lock;
    auto ipHost = [this](LIpAddressDialog& d) {
        d.Host.GetUnitIp = [this] { return GetUnitIp(); };
        d.Host.PointSocket = [this](const QString& address) {
            // The socket client: inactive, address, active (it connects at once).
            ClientSocket->SetActive(false);
            NetAddress = address;
            ClientSocket->SetAddress(address);
            ClientSocket->SetPort(static_cast<std::uint16_t>(NetPort));
            ClientSocket->SetActive(true);
        };
        d.Host.NetLinkOnline = [this] { return NetProc != nullptr && Conn.Online != 0; };
        d.Host.SetAutoIp = [this](bool v) { SetAutoIp(v); };
    };
    if (fmNetworkSetup) {
        ipHost(*fmNetworkSetup);
        fmNetworkSetup->AssignUnitIp = [this](std::uint32_t ip) { AssignUnitIp(ip); };
    }
    if (fmChangeIp) {
        ipHost(*fmChangeIp);
        if (!fmChangeIp->SetUnitIp)
            fmChangeIp->SetUnitIp = [this](std::uint32_t ip) { SetUnitIp(ip); };
    }
}

bool TfmMain::HasHidDevice() const {
    return HidDevice != nullptr;
}

void TfmMain::SetComPortName(const QString& name, const QString& path) {
    ComPortName = name;
    ComPortPath = path;
}

void TfmMain::AssignUnitIp(std::uint32_t ip) {
    Conn.UnitIp = ip;
}

std::uint64_t TfmMain::LinkGeneration() const {
    std::uint64_t generation = 0;
    WithOpenLink([&](const auto* link) { generation = link->Generation(); });
    return generation;
}

TfmMain::LinkKind TfmMain::OpenLinkKind() const {
    LinkKind kind = LinkKind::None;
    WithOpenLink([&](const auto* link) {
        using Link = std::remove_cvref_t<decltype(*link)>;
        kind = std::is_same_v<Link, LCommProc>  ? LinkKind::Serial
               : std::is_same_v<Link, LUsbProc> ? LinkKind::Usb
                                                : LinkKind::Network;
    });
    return kind;
}

void TfmMain::DropLinks() {
    CloseAndDelete(CommProc);
    CloseAndDelete(UsbProc);
    CloseAndDelete(NetProc);
    // No flag may outlive the link it describes.
    Conn.Connecting = 0;
    Conn.Online = 0;
    Conn.Linked = 0;
    Conn.ReadStep.reset();
    // A store cut short is put back now, before the next connection fills the model.
    TransfersLinkLost();
}

bool TfmMain::TakeReadStep(const LCmd& reply) {
    if (!Conn.ReadStep || !Conn.ReadStep->Matches(reply.Code(), reply.Payload()))
        return false;
    Conn.ReadStep.reset();
    return true;
}

// ------------------------------------------------------------------ received frames

void TfmMain::OnLinkFrameMessage(const LinkMessage& message) {
    if (message.Generation != LinkGeneration())
        return;
    const LCmd reply(message.Data, LCmd::ModeFrame);
    // A frame with broken markers parses as code 16 from address 0: never a reply.
    if (!reply.IsValid())
        return;
    const int sender = reply.Address();
    if (sender != ReplyAddress) {
        EnableTimer(Find<QTimer>("tmComScan"));
        return;
    }
    Conn.LinkIdleTicks = 0;
    // The link takes any reply from the unit as the answer to the lock,
    // once the lock has left its queue; the unit need not echo its code.
    if (fmLockSetup && !(fmLockSetup->Host.Queued && fmLockSetup->Host.Queued(MCS_SET_LOCK)))
        fmLockSetup->OnLockReply();
    const ByteSeq& p = reply.Payload();
    switch (reply.Code()) {
    case RPL_ACK:
        SetLinkIdleLimit(5);
        if (OnTransferReply)
            OnTransferReply(reply);
        break;
    case RPL_SCAN:
        if (TakeReadStep(reply))
            OnScanReply(sender, p);
        break;
    case RPL_PRESET_NUMBER:
        if (!TakeReadStep(reply))
            break;
        if (p.empty())
            UnitReadFailed();
        else
            OnCurrentPresetReply(p[0]);
        break;
    case RPL_EEPROM:
    case RPL_DOWNLOAD:
    case RPL_PRESET_BLOCK:
        if (OnTransferReply)
            OnTransferReply(reply);
        break;
    case RPL_PRESET_FLAGS:
        if (TakeReadStep(reply))
            OnUploadStartReply(sender, p);
        break;
    case RPL_PARAM_BLOCK:
        if (TakeReadStep(reply))
            OnParamBlockReply(sender, p);
        break;
    case RPL_PRESET_NAME:
        if (TakeReadStep(reply))
            OnPresetNameReply(sender, p);
        break;
    case RPL_STATUS:
        if (TakeReadStep(reply))
            OnStatusReply(sender, p);
        break;
    case RPL_PASSWORD:
        if (p.size() >= 2 && p[0] == 0 && fmLockPassWord)
            fmLockPassWord->SetCheckResult(p[1]);
        break;
    case RPL_LEVELS:
        if (OnMeterReply)
            OnMeterReply(reply);
        if (Xfer.FileLoadMark == FileSentMark) {
            Xfer.FileLoadMark = 0;
            EnableTimer(Find<QTimer>("tmPolling"));
            if (fmProcess)
                fmProcess->CloseProcess();
        }
        break;
    case RPL_COMP_ACTIVE:
    case RPL_INPUT_STATE:
        if (OnMeterReply)
            OnMeterReply(reply);
        break;
    case RPL_IDENTITY:
        if (!TakeReadStep(reply))
            break;
        if (fmNetwork)
            fmNetwork->SetConnectResult(1);
        OnIdentityReply(sender, p);
        break;
    case RPL_NET_ADDRESS:
        OnUnitIpReply(sender, p);
        break;
    default:
        break;
    }
}

void TfmMain::OnLinkErrorMessage(const LinkMessage& message) {
    // An error of a link that is gone must not end the one that followed it.
    if (message.Generation == 0 || message.Generation != LinkGeneration())
        return;
    const bool searching = fmNetwork && fmNetwork->isVisible() && !fmNetwork->GetConnectedFlag();
    if (message.WParam == LINK_ERROR_NO_REPLY && Conn.Connecting) {
        DropLinks();
        if (fmNetwork)
            fmNetwork->SetConnectResult(0);
        return;
    }
    if (!Conn.Online)
        return;
    if (searching && !Conn.Linked) {
        // Lost while identifying: a failed attempt of the running search.
        DropLinks();
        fmNetwork->SetConnectResult(0);
        return;
    }
    Disconnect();
    ShowLinkBroken();
}

// ------------------------------------------------------------------ connect and disconnect

void TfmMain::ConnectUsb() {
    Conn.LinkIdleTicks = 0;
    DropLinks();
    UsbProc = new LUsbProc(Bridge(), [this](const std::uint8_t* d, std::size_t n) { WriteUsbReport(d, n); });
    if (!HasHidDevice() || !UsbProc->Open()) {
        CloseAndDelete(UsbProc);
        if (fmNetwork)
            fmNetwork->SetConnectResult(0);
        return;
    }
    Conn.UnitsAnswered = 0;
    SetLinkTimeout(100);
    SetLinkRetries(3);
    Conn.Connecting = 1;
    SendCommand(Cmd(Conn.DeviceAddress, MCS_SCAN), true, true);
}

void TfmMain::ConnectNet() {
    DropLinks();
    NetProc = new LNetProc(
        Bridge(), [this](const std::uint8_t* d, std::size_t n) { WriteNetFrame(d, n); },
        static_cast<std::uint8_t>(Conn.DeviceAddress));
    if (!NetProc->Open()) {
        CloseAndDelete(NetProc);
        if (fmNetwork)
            fmNetwork->SetConnectResult(0);
        return;
    }
    Conn.UnitsAnswered = 0;
    SetLinkTimeout(4000);
    SetLinkRetries(0);
    Conn.Connecting = 1;
    SendCommand(Cmd(Conn.DeviceAddress, MCS_SCAN), true, true);
}

void TfmMain::ConnectCom() {
    Conn.LinkIdleTicks = 0;
    DropLinks();
    CommProc =
        new LCommProc(Bridge(), SerialTrafficLog{
                                    [this](const std::uint8_t* d, std::size_t n) { LogComWrite(d, n); },
                                    [this](const std::uint8_t* d, std::size_t n) { LogComRead(d, n); },
                                });
    if (ComPortPath.isEmpty() || !CommProc->Open(ComPortPath.toStdString())) {
        CloseAndDelete(CommProc);
        if (fmNetwork)
            fmNetwork->LinkBroken();
        return;
    }
    Conn.UnitsAnswered = 0;
    SetLinkTimeout(100);
    SetLinkRetries(0);
    Conn.Connecting = 1;
    SendCommand(Cmd(Conn.DeviceAddress, MCS_SCAN), true, true);
}

void TfmMain::Disconnect() {
    const bool connected = fmNetwork && fmNetwork->GetConnectedFlag();
    if (connected) {
        // The goodbye goes straight to the worker, past any frame still
        // waiting for its reply: it is written before the worker stops,
        // where a queued one would be dropped by the close.
        if (OnSendCommand)
            OnSendCommand(Cmd(DefaultDeviceAddress, MCS_LEAVE), true, true);
        const ByteSeq bye = Cmd(DefaultDeviceAddress, MCS_LEAVE).Pack();
        WithOpenLink([&](auto* link) { link->SendPastQueue(bye); });
    }
    const bool wasNet = OpenLinkKind() == LinkKind::Network;
    WithOpenLink([](auto*& link) { CloseAndDelete(link); });
    if (wasNet && ClientSocket)
        ClientSocket->SetActive(false);
    Conn.Connecting = 0;
    Conn.Online = 0;
    Conn.Linked = 0;
    Conn.ReadStep.reset();
    // A drag or hold under way ends with its link: its value goes to the model.
    EndInteraction();
    TransfersLinkLost();
    // Nothing of the handshake may show up after the link is gone.
    StopTimer(Find<QTimer>("tmProcessShow"));
    StopTimer(Find<QTimer>("tmPts"));
    if (fmLockPassWord)
        fmLockPassWord->Abandon();
    if (fmLockSetup)
        fmLockSetup->Abandon();
    if (!connected)
        return;
    if (auto* m = Find<LMenuItem>("UnitIpAddrChange"))
        m->setVisible(false);
    if (auto* m = Find<LMenuItem>("FactoryDefault"))
        m->setVisible(false);
    auto* link = Find<LBmpButton>("rzbMenuLink");
    auto* menu = Find<LMenuItem>("Connect");
    if (menu) {
        menu->SetCaption(GetSidText("SID_CONNECT"));
        menu->setEnabled(true);
    }
    if (link) {
        link->SetCaption(GetSidText("SID_UNLINK"));
        link->setEnabled(true);
        link->SetDown(false);
    }
    setWindowTitle(QString(ProductTitle) + " " + ProductVersion);
    setEnabled(true);
    StopTimer(Find<QTimer>("tmInLevelDet"));
    ClearLevelMeters();
    Meters.UsbIpApplied = false;
}

// ------------------------------------------------------------------ the handshake

void TfmMain::OnScanReply(int sender, const ByteSeq&) {
    if (Conn.UnitsAnswered != 0 && UnitControl)
        *UnitControl = LUnitControl(this);
    SetLinkTimeout(100);
    Conn.DeviceAddress = sender;
    ++Conn.UnitsAnswered;
    Conn.Connecting = 0;
    Conn.Online = 1;
    Conn.Demonstration = false;
    // Queued behind this handler; it leaves under the 5000 ms timeout.
    SendCommand(Cmd(Conn.DeviceAddress, MCS_ASK_IDENTITY), true, true);
    SetHeartbeatPause(false);
    SetLinkRetries(2);
    SetLinkTimeout(5000);
}

void TfmMain::OnIdentityReply(int, const ByteSeq& payload) {
    QString text;
    text.reserve(static_cast<qsizetype>(payload.size()));
    for (std::uint8_t b : payload)
        text.append(QChar(b));
    const char* error = nullptr;
    if (text.left(10) != UnitModel)
        error = "SID_INFO_ERROR_UNIT";
    else if (text.left(15) != UnitModelVersion)
        error = "SID_INFO_ERROR_VERSION";
    if (error) {
        SendCommand(Cmd(LeaveAllAddress, MCS_LEAVE), true, true);
        SetHeartbeatPause(true);
        if (fmNetwork)
            fmNetwork->hide();
        Conn.Online = 0;
        if (fmInformation) {
            fmInformation->SetMessage(GetSidText(error), TfmInformation::Sign::Error);
            ShowModalOnce(fmInformation);
        }
        EnableTimer(Find<QTimer>("tmDisconnect"));
        return;
    }
    if (auto* b = Find<LBmpButton>("rzbMenuLink")) {
        b->SetCaption(GetSidText("SID_LINK"));
        b->SetDown(true);
    }
    if (auto* m = Find<LMenuItem>("Connect"))
        m->SetCaption(GetSidText("SID_DISCONNECT"));
    const LinkKind kind = OpenLinkKind();
    QString port;
    if (kind == LinkKind::Serial)
        port = ComPortName;
    else if (kind == LinkKind::Usb)
        port = "USB";
    else
        port = "IP : " + IpText(Conn.UnitIp);
    setWindowTitle(QString(ProductTitle) + " " + ProductVersion + "    Connected Port => " + port);
    SetLinkTimeout(kind == LinkKind::Usb ? 5000 : 1000);
    Conn.Linked = 1;
    SendCommand(Cmd(Conn.DeviceAddress, MCS_ASK_STATUS), true, true);
}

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
    QPointer<QWidget> guard(w);
    for (;;) {
        ModalAgain.remove(w);
        Presenter().ShowModal(w);
        if (!guard || !ModalAgain.contains(w))
            break;
        // Only the dialog of a broken link and a message are worth showing
        // late; a progress window would wait for a chain that has ended.
        const bool wanted = w == fmInformation || (w == fmNetwork && !Conn.Online);
        if (!wanted || w->isVisible())
            break;
    }
    ModalAgain.remove(w);
    ModalRunning.remove(w);
}

void TfmMain::ShowLinkBroken() {
    if (Xfer.DownloadCut && fmInformation) {
        Xfer.DownloadCut = false;
        fmInformation->SetMessage(GetSidText("SID_INFO_ERROR_DOWNLOAD_CUT"), TfmInformation::Sign::Error);
        ShowModalOnce(fmInformation);
    }
    Xfer.DownloadCut = false;
    if (!fmNetwork)
        return;
    fmNetwork->EndSearch();
    fmNetwork->pbScan->setValue(0);
    fmNetwork->LinkBroken();
    ShowModalOnce(fmNetwork);
}

// A reply too short to read the unit by ends the read as a lost link would:
// it waits for nothing more, so the window is given back with the message.
void TfmMain::UnitReadFailed() {
    EnableTimer(Find<QTimer>("tmLinkBroken"));
}

void TfmMain::OnStatusReply(int, const ByteSeq& payload) {
    if (payload.size() <= StatusLockByte)
        return UnitReadFailed();
    if (payload[StatusLockByte] != 0) {
        Xfer.TransferState = LockedState;
        if (auto* t = Find<QTimer>("tmPts")) {
            const int ms = OpenLinkKind() == LinkKind::Network ? 1200 : 100;
            if (!t->isActive())
                t->setInterval(ms);
            t->start();
        }
        return;
    }
    SendCommand(Cmd(Conn.DeviceAddress, MCS_ASK_PRESET_FLAGS), false, true);
}

void TfmMain::OnUploadStartReply(int, const ByteSeq& payload) {
    if (payload.size() < static_cast<std::size_t>(LUnitControl::PresetSlotCount))
        return UnitReadFailed();
    SendCommand(Cmd(Conn.DeviceAddress, MCS_ASK_PRESET), true, true);
    if (UnitControl) {
        UnitControl->SetPresetFlags(payload);
        UnitControl->ResetPresetNames();
    }
    if (fmProcess) {
        fmProcess->SetStatusText(GetSidText("SID_UPLOAD_PARAMETER"));
        fmProcess->SetMax(ImageBlocks);
        fmProcess->SetPosition(0);
        fmProcess->ShowWanted = true;
    }
    EnableTimer(Find<QTimer>("tmProcessShow"));
}

void TfmMain::OnCurrentPresetReply(std::uint8_t preset) {
    CurrentPreset = preset;
    SendCommand(Cmd(Conn.DeviceAddress, MCS_ASK_PRESET_NAME, 0), true, true);
}

void TfmMain::OnPresetNameReply(int, const ByteSeq& payload) {
    if (payload.size() < 1 + ReplyNameLength)
        return UnitReadFailed();
    const int n = payload[0];
    if (n >= LUnitControl::PresetSlotCount)
        return;
    if (UnitControl)
        UnitControl->ShowSlotName(n + 1, payload);
    if (n + 1 < LUnitControl::PresetSlotCount)
        SendCommand(Cmd(Conn.DeviceAddress, MCS_ASK_PRESET_NAME, static_cast<std::uint8_t>(n + 1)), true,
                    true);
    else
        SendCommand(Cmd(Conn.DeviceAddress, MCS_ASK_PARAM_BLOCK, 0), true, true);
}

void TfmMain::OnParamBlockReply(int, const ByteSeq& payload) {
    if (payload.empty())
        return;
    // The model would keep bytes the unit never sent beside "Connected".
    if (!LBlockStaging::IsWhole(payload, LBlockStaging::ImageLastBlockData))
        return UnitReadFailed();
    if (UnitControl)
        (void)UnitControl->OnEepromBlock(payload);
    const int b = payload[0];
    if (b < ImageBlocks - 1) {
        SendCommand(Cmd(Conn.DeviceAddress, MCS_ASK_PARAM_BLOCK, static_cast<std::uint8_t>(b + 1)), true,
                    true);
        if (fmProcess)
            fmProcess->SetPosition(b);
        return;
    }
    if (fmProcess)
        fmProcess->SetPosition(ImageBlocks);
    if (UnitControl)
        UnitControl->ClearBypassFlags();
    SuppressSend = 1;
    ApplyUnitParameters();
    SuppressSend = 0;
    EnableTimer(Find<QTimer>("tmInLevelDet"));
    if (auto* b = Find<LBmpButton>("rzbMenuLink")) {
        b->setEnabled(true);
        b->SetDown(true);
    }
    if (auto* m = Find<LMenuItem>("Connect"))
        m->setEnabled(true);
    EnableTimer(Find<QTimer>("tmPolling"));
    // A fast unit ends the read before the progress window is up: its
    // showing is called off, or it would stay open for ever.
    StopTimer(Find<QTimer>("tmProcessShow"));
    if (fmProcess)
        fmProcess->CloseProcess();
}

void TfmMain::OnUnitIpReply(int, const ByteSeq& payload) {
    if (payload.size() < 4)
        return;
    Meters.ReportedUnitIp = std::uint32_t{payload[0]} << 24 | std::uint32_t{payload[1]} << 16 |
                            std::uint32_t{payload[2]} << 8 | std::uint32_t{payload[3]};
    SendCommand(Cmd(Conn.DeviceAddress, MCS_ASK_PRESET_NAME, 0), true, true);
}

// ------------------------------------------------------------------ timers

void TfmMain::tmCheckLinkTimer() {
    // The network link is not watched here: its losses come as link errors.
    const LinkKind kind = OpenLinkKind();
    const bool watched = kind == LinkKind::Serial || kind == LinkKind::Usb;
    if (!watched)
        return;
    ++Conn.LinkIdleTicks;
    if (Conn.LinkIdleTicks > Conn.LinkIdleLimit && Conn.Online) {
        Disconnect();
        ShowLinkBroken();
    }
}

void TfmMain::rzbMenuLinkClick() {
    auto* link = Find<LBmpButton>("rzbMenuLink");
    if (link) {
        link->setEnabled(false);
        link->SetDown(false);
    }
    if (auto* m = Find<LMenuItem>("Connect"))
        m->setEnabled(false);
    if (Conn.Linked) {
        EnableTimer(Find<QTimer>("tmDisconnect"));
        return;
    }
    SetDeviceAddress(DefaultDeviceAddress);
    if (fmNetwork) {
        fmNetwork->StartScan();
        ShowModalOnce(fmNetwork);
    }
}

void TfmMain::tmComScanTimer() {
    StopTimer(Find<QTimer>("tmComScan"));
    if (!fmNetwork || !fmNetwork->isVisible())
        return;
    while (WithOpenLink([](auto*& link) { CloseAndDelete(link); }))
        fmNetwork->SetConnectResult(0);
    Conn.Connecting = 0;
    Conn.Online = 0;
    Conn.Linked = 0;
    Conn.ReadStep.reset();
}

void TfmMain::tmDisconnectTimer() {
    StopTimer(Find<QTimer>("tmDisconnect"));
    if (!HasOpenLink())
        return;
    Disconnect();
    if (fmNetwork)
        fmNetwork->LinkBroken();
}

void TfmMain::tmLinkBrokenTimer() {
    StopTimer(Find<QTimer>("tmLinkBroken"));
    if (!HasOpenLink())
        return;
    Disconnect();
    ShowLinkBroken();
}

void TfmMain::tmPollingTimer() {
    StopTimer(Find<QTimer>("tmPolling"));
    SendCommand(Cmd(Conn.DeviceAddress, MCS_LEVEL_RESUME), true, true);
    SendCommand(Cmd(Conn.DeviceAddress, MCS_HEARTBEAT), false, true);
}

void TfmMain::tmInLevelDetTimer() {
    SendCommand(Cmd(Conn.DeviceAddress, MCS_ASK_LEVELS), false, true);
}

void TfmMain::tmPtsTimer() {
    StopTimer(Find<QTimer>("tmPts"));
    if (Xfer.TransferState == LockedState && Conn.Online)
        ShowModalOnce(fmLockPassWord);
}

void TfmMain::tmProcessShowTimer() {
    StopTimer(Find<QTimer>("tmProcessShow"));
    if (fmProcess && fmProcess->ShowWanted && Conn.Online)
        ShowModalOnce(fmProcess);
}

void TfmMain::ClearLevelMeters() {
    const QStringList bars = {"pbLevelBackupInA",  "pbLevelBackupInB",  "pbLevelBackupInC",
                              "pbLevelOut1",       "pbLevelOut2",       "pbLevelOut3",
                              "pbLevelOut4",       "pbLevelBackupOut1", "pbLevelBackupOut2",
                              "pbLevelBackupOut3", "pbLevelBackupOut4"};
    for (const QString& name : bars) {
        auto* bar = Find<LProgressBar>(name);
        if (!bar)
            return;
        bar->SetPosition(0);
    }
    for (int i = 1; i <= 4; ++i)
        if (auto* led = Find<LLedLamp>(QString("ilrCompLedOut%1").arg(i)))
            led->SetActive(false);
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
    fmNetworkSetup->SetBoxesEditable(!Conn.Online);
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
    if (!Conn.Online) {
        if (fmInformation) {
            fmInformation->SetMessage(GetSidText("SID_INFO_CON_FIRST"), TfmInformation::Sign::Info);
            ShowModalOnce(fmInformation);
        }
        return;
    }
    ShowModalOnce(fmLockSetup);
}
