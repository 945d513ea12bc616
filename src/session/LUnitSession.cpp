#include "session/LUnitSession.h"

#include "link/FrameAssembler.h"
#include "link/LinkMessages.h"
#include "platform/LClientSocket.h"
#include "platform/LHidController.h"
#include "platform/WindowBridge.h"
#include "protocol/BlockStaging.h"
#include "protocol/Commands.h"
#include "protocol/Constants.h"
#include "protocol/LUnitControl.h"
#include "session/TrafficLine.h"
#include "session/UnitLinkOf.h"

#include <algorithm>

namespace {

constexpr char UnitModel[] = "QAVKQS5300";
constexpr char UnitModelVersion[] = "QAVKQS5300 V010";

CM_MCS_CMD Cmd(int address, std::uint8_t code) {
    return CM_MCS_CMD(static_cast<std::uint8_t>(address), code);
}
CM_MCS_CMD Cmd(int address, std::uint8_t code, std::uint8_t a) {
    return CM_MCS_CMD(static_cast<std::uint8_t>(address), code, a);
}

// The requests of the unit read, whose replies move it step by step.
bool IsReadRequest(std::uint8_t code) {
    switch (code) {
    case MCS_SCAN:
    case MCS_ASK_IDENTITY:
    case MCS_ASK_STATUS:
    case MCS_ASK_PRESET_FLAGS:
    case MCS_ASK_PRESET:
    case MCS_ASK_PRESET_NAME:
    case MCS_ASK_PARAM_BLOCK:
        return true;
    default:
        return false;
    }
}

// The frame's size by its length byte, held to what is there.
std::size_t FrameBytesIn(const std::uint8_t* data, std::size_t size) {
    if (size <= CmdFrame::LengthOffset)
        return size;
    return std::min(size, CmdFrame::SizeForLength(data[CmdFrame::LengthOffset]));
}

bool StartsFrame(const std::uint8_t* data, std::size_t size) {
    return size >= 2 && data[0] == CmdFrame::Dle && data[1] == CmdFrame::Stx;
}

// How each kind of link is opened and set for its scan.
struct ConnectRule {
    bool resetsWatch;
    std::uint32_t timeout;
    std::uint32_t retries;
    // A link that does not open: the serial one says "Link Broken", the
    // others report a failed attempt.
    bool brokenOnFailure;
};

ConnectRule RuleFor(LinkKind kind) {
    switch (kind) {
    case LinkKind::Serial:
        return {true, 100, 0, true};
    case LinkKind::Usb:
        return {true, 100, 3, false};
    default:
        return {false, 4000, 0, false};
    }
}

} // namespace

// The chains' host: the link's part is the session's, the rest the window's.
class LUnitSession::ChainHost final : public ITransferHost {
public:
    ChainHost(LUnitSession& s, ISessionHost& w) : S(s), W(w) {}
    void SendCommand(const LCmd& cmd, bool force, bool framed) override { S.SendCommand(cmd, force, framed); }
    int GetDeviceAddress() const override { return S.DeviceAddress(); }
    bool IsOnline() const override { return S.IsOnline(); }
    void SetLinkTimeout(int ms) override { S.SetLinkTimeout(static_cast<std::uint32_t>(ms)); }
    void SetLinkIdleLimit(int ticks) override { S.SetLinkIdleLimit(ticks); }

    LUnitControl* Model() override { return W.Model(); }
    int CurrentPreset() const override { return W.CurrentPreset(); }
    void SetCurrentPreset(int preset) override { W.SetCurrentPreset(preset); }
    void ShowPresetLabels(int preset, std::span<const std::uint8_t> name) override {
        W.ShowPresetLabels(preset, name);
    }
    void StopLevels() override { W.StopLevels(); }
    void StartLevels() override { W.StartLevels(); }
    void StartPolling() override { W.StartPolling(); }
    void ShowProgress(const char* sid, int max, bool modal) override { W.ShowProgress(sid, max, modal); }
    void SetProgressPosition(int position) override { W.SetProgressPosition(position); }
    int ProgressPosition() const override { return W.ProgressPosition(); }
    int ProgressMax() const override { return W.ProgressMax(); }
    void CloseProgress() override { W.CloseProgress(); }
    void SetMainEnabled(bool enabled) override { W.SetMainEnabled(enabled); }
    void ShowMessage(const char* sid) override { W.ShowMessage(sid); }
    void OnUnitHeader(std::span<const std::uint8_t> header) override { W.OnUnitHeader(header); }
    void OnPresetSlotBlock(int slot, std::span<const std::uint8_t> payload) override {
        W.OnPresetSlotBlock(slot, payload);
    }
    void ScheduleUnitFileWrite() override { W.ScheduleUnitFileWrite(); }
    void ScheduleDisconnect() override { W.ScheduleDisconnect(); }

private:
    LUnitSession& S;
    ISessionHost& W;
};

LUnitSession::LUnitSession(ISessionHost& host, ITrafficLog& traffic)
    : FHost(host), FTraffic(traffic), FChainHost(std::make_unique<ChainHost>(*this, host)), FChain(*FChainHost),
      FBridge(std::make_shared<WindowBridge>([this](const LinkMessage& m) { Dispatch(m); })),
      FSocket(std::make_unique<LClientSocket>()), FNetStream(std::make_unique<FrameAssembler>()) {
    OnLinkFrame = [this](const LinkMessage& m) { OnLinkFrameMessage(m); };
    OnLinkError = [this](const LinkMessage& m) { OnLinkErrorMessage(m); };
    FSocket->setObjectName("ClientSocket");
    FSocket->OnConnecting = [this] { ClientSocketConnecting(); };
    FSocket->OnConnect = [this] { ClientSocketConnect(); };
    FSocket->OnError = [this](int& code) { ClientSocketError(code); };
    FSocket->OnRead = [this] { ClientSocketRead(); };
}

LUnitSession::~LUnitSession() {
    // The workers stop before the writers they call go.
    CloseLink();
    FHidCtl.reset();
}

// ------------------------------------------------------------------ the link

void LUnitSession::LendLink(LUsbProc& link) {
    FLink = std::make_unique<UnitLinkOf<LUsbProc>>(link);
}
void LUnitSession::LendLink(LNetProc& link) {
    FLink = std::make_unique<UnitLinkOf<LNetProc>>(link);
}
void LUnitSession::LendLink(LCommProc& link) {
    FLink = std::make_unique<UnitLinkOf<LCommProc>>(link);
}

std::uint64_t LUnitSession::LinkGeneration() const {
    return FLink ? FLink->Generation() : 0;
}

void LUnitSession::CloseLink() {
    if (!FLink)
        return;
    // Closing always comes before destroying; a lent link is its owner's to close.
    std::unique_ptr<IUnitLink> link = std::move(FLink);
    link->Close();
    // A resend its worker handed to the socket, not yet written, belongs to
    // the link that closed: the unit must not meet it on the next one.
    if (FSocket)
        FSocket->DropPending();
}

void LUnitSession::ForgetLinkState() {
    // No flag may outlive the link it describes.
    FConn.Connecting = 0;
    FConn.Online = 0;
    FConn.Linked = 0;
    FConn.ReadStep.reset();
}

void LUnitSession::DropLinks() {
    CloseLink();
    ForgetLinkState();
    // A store cut short is put back now, before the next connection fills the model.
    if (FChain.LinkLost())
        FHost.NoteDownloadCut();
}

void LUnitSession::Connect(LinkKind kind) {
    const ConnectRule rule = RuleFor(kind);
    if (rule.resetsWatch)
        FConn.LinkIdleTicks = 0;
    DropLinks();
    bool opened = false;
    switch (kind) {
    case LinkKind::Usb: {
        auto usb = std::make_unique<LUsbProc>(
            Bridge(), [this](const std::uint8_t* d, std::size_t n) { WriteUsbReport(d, n); });
        opened = HasHidDevice() && usb->Open();
        FLink = std::make_unique<UnitLinkOf<LUsbProc>>(std::move(usb));
        break;
    }
    case LinkKind::Network: {
        auto net = std::make_unique<LNetProc>(
            Bridge(), [this](const std::uint8_t* d, std::size_t n) { WriteNetFrame(d, n); },
            static_cast<std::uint8_t>(FConn.DeviceAddress));
        opened = net->Open();
        FLink = std::make_unique<UnitLinkOf<LNetProc>>(std::move(net));
        break;
    }
    case LinkKind::Serial: {
        auto comm = std::make_unique<LCommProc>(
            Bridge(), SerialTrafficLog{
                          [this](const std::uint8_t* d, std::size_t n) { LogComWrite(d, n); },
                          [this](const std::uint8_t* d, std::size_t n) { LogComRead(d, n); },
                      });
        opened = !ComPortPath.isEmpty() && comm->Open(ComPortPath.toStdString());
        FLink = std::make_unique<UnitLinkOf<LCommProc>>(std::move(comm));
        break;
    }
    case LinkKind::None:
        return;
    }
    if (!opened) {
        CloseLink();
        if (rule.brokenOnFailure)
            FHost.LinkBroken();
        else
            FHost.SetConnectResult(0);
        return;
    }
    FConn.UnitsAnswered = 0;
    SetLinkTimeout(rule.timeout);
    SetLinkRetries(rule.retries);
    FConn.Connecting = 1;
    SendCommand(Cmd(FConn.DeviceAddress, MCS_SCAN), true, true);
}

void LUnitSession::Disconnect() {
    const bool connected = FHost.ConnectionCompleted();
    if (connected && FLink) {
        // The goodbye goes straight to the worker, past any frame still
        // waiting for its reply: it is written before the worker stops,
        // where a queued one would be dropped by the close.
        if (OnSendCommand)
            OnSendCommand(Cmd(DefaultDeviceAddress, MCS_LEAVE), true, true);
        FLink->SendPastQueue(Cmd(DefaultDeviceAddress, MCS_LEAVE).Pack());
    }
    const bool wasNet = OpenLinkKind() == LinkKind::Network;
    CloseLink();
    if (wasNet)
        FSocket->SetActive(false);
    ForgetLinkState();
    FHost.EndInteraction();
    if (FChain.LinkLost())
        FHost.NoteDownloadCut();
    // Nothing of the handshake may show up after the link is gone.
    FHost.StopTimer("tmProcessShow");
    FHost.StopTimer("tmPts");
    FHost.AbandonLockDialogs();
    if (!connected)
        return;
    FHost.ShowDisconnected();
}

// ------------------------------------------------------------------ send routine and setters

void LUnitSession::SendCommand(const LCmd& cmd, bool force, bool framed) {
    if (OnSendCommand)
        OnSendCommand(cmd, force, framed);
    if (IsReadRequest(cmd.Code()))
        FConn.ReadStep = ExpectedReplyTo(cmd.Code(), cmd.Payload());
    // The frame is packed only for an open link.
    if (!FLink)
        return;
    const ByteSeq frame = cmd.Pack(framed ? LCmd::ModeFrame : LCmd::ModePayload);
    if (!frame.empty())
        FLink->PushFrame(frame, force);
}

void LUnitSession::SetLinkTimeout(std::uint32_t ms) {
    if (FLink)
        FLink->SetTimeout(ms);
}

void LUnitSession::SetLinkRetries(std::uint32_t count) {
    if (FLink)
        FLink->SetMaxRetries(count);
}

void LUnitSession::SetHeartbeatPause(bool pause) {
    if (FLink)
        FLink->SetHeartbeatPause(pause);
}

bool LUnitSession::HeartbeatRunning() const {
    return FLink && !FLink->HeartbeatPaused();
}

bool LUnitSession::Queues(std::uint8_t code) const {
    if (!FLink)
        return false;
    for (const auto& frame : FLink->QueuedFrames())
        if (frame.size() > CmdFrame::CodeOffset && frame[CmdFrame::CodeOffset] == code)
            return true;
    return false;
}

void LUnitSession::GiveSerialResend() {
    if (OpenLinkKind() != LinkKind::Serial)
        return;
    FLink->SetResendCredits(1);
    FConn.LinkIdleTicks = 0;
}

// ------------------------------------------------------------------ message map

void LUnitSession::Dispatch(const LinkMessage& message) {
    switch (message.Msg) {
    case WM_LINK_FRAME:
        if (OnLinkFrame)
            OnLinkFrame(message);
        break;
    case WM_LINK_ERROR:
        if (OnLinkError)
            OnLinkError(message);
        break;
    default:
        break; // WM_LINK_BYTE, WM_LINK_FRAME_ALT: not handled
    }
}

bool LUnitSession::TakeReadStep(const LCmd& reply) {
    if (!FConn.ReadStep || !FConn.ReadStep->Matches(reply.Code(), reply.Payload()))
        return false;
    FConn.ReadStep.reset();
    return true;
}

void LUnitSession::OnLinkFrameMessage(const LinkMessage& message) {
    if (message.Generation != LinkGeneration())
        return;
    const LCmd reply(message.Data, LCmd::ModeFrame);
    // A frame with broken markers parses as code 16 from address 0: never a reply.
    if (!reply.IsValid())
        return;
    const int sender = reply.Address();
    if (sender != ReplyAddress) {
        FHost.EnableTimer("tmComScan");
        return;
    }
    FConn.LinkIdleTicks = 0;
    // The link takes any reply from the unit as the answer to the lock,
    // once the lock has left its queue; the unit need not echo its code.
    if (!Queues(MCS_SET_LOCK))
        FHost.OnLockReply();
    const ByteSeq& p = reply.Payload();
    switch (reply.Code()) {
    case RPL_ACK:
        SetLinkIdleLimit(5);
        FChain.OnAckReply();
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
        FChain.OnUnitHeaderReply(p);
        break;
    case RPL_DOWNLOAD:
        FChain.OnDownloadReply(p);
        break;
    case RPL_PRESET_BLOCK:
        FChain.OnPresetBlockReply(p);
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
        if (p.size() >= 2 && p[0] == 0)
            FHost.SetPasswordCheckResult(p[1]);
        break;
    case RPL_LEVELS:
    case RPL_COMP_ACTIVE:
    case RPL_INPUT_STATE:
        FHost.OnMeterReply(reply);
        break;
    case RPL_IDENTITY:
        if (!TakeReadStep(reply))
            break;
        FHost.SetConnectResult(1);
        OnIdentityReply(sender, p);
        break;
    case RPL_NET_ADDRESS:
        OnUnitIpReply(sender, p);
        break;
    default:
        break;
    }
}

void LUnitSession::OnLinkErrorMessage(const LinkMessage& message) {
    // An error of a link that is gone must not end the one that followed it.
    if (message.Generation == 0 || message.Generation != LinkGeneration())
        return;
    const bool searching = FHost.ConnectDialogVisible() && !FHost.ConnectionCompleted();
    if (message.WParam == LINK_ERROR_NO_REPLY && FConn.Connecting) {
        DropLinks();
        FHost.SetConnectResult(0);
        return;
    }
    if (!FConn.Online)
        return;
    if (searching && !FConn.Linked) {
        // Lost while identifying: a failed attempt of the running search.
        DropLinks();
        FHost.SetConnectResult(0);
        return;
    }
    Disconnect();
    FHost.ReportLinkBroken();
}

// ------------------------------------------------------------------ the handshake

void LUnitSession::OnScanReply(int sender, const ByteSeq&) {
    if (FConn.UnitsAnswered != 0)
        FHost.ReplaceModel();
    SetLinkTimeout(100);
    FConn.DeviceAddress = sender;
    ++FConn.UnitsAnswered;
    FConn.Connecting = 0;
    FConn.Online = 1;
    FConn.Demonstration = false;
    // Queued behind this handler; it leaves under the 5000 ms timeout.
    SendCommand(Cmd(FConn.DeviceAddress, MCS_ASK_IDENTITY), true, true);
    SetHeartbeatPause(false);
    SetLinkRetries(2);
    SetLinkTimeout(5000);
}

void LUnitSession::OnIdentityReply(int, const ByteSeq& payload) {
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
        FHost.HideConnectDialog();
        FConn.Online = 0;
        FHost.ShowMessage(error);
        FHost.EnableTimer("tmDisconnect");
        return;
    }
    const LinkKind kind = OpenLinkKind();
    FHost.ShowUnitLinked(kind);
    SetLinkTimeout(kind == LinkKind::Usb ? 5000 : 1000);
    FConn.Linked = 1;
    SendCommand(Cmd(FConn.DeviceAddress, MCS_ASK_STATUS), true, true);
}

// A reply too short to read the unit by ends the read as a lost link would:
// it waits for nothing more, so the window is given back with the message.
void LUnitSession::UnitReadFailed() {
    FHost.EnableTimer("tmLinkBroken");
}

void LUnitSession::OnStatusReply(int, const ByteSeq& payload) {
    if (payload.size() <= StatusLockByte)
        return UnitReadFailed();
    if (payload[StatusLockByte] != 0) {
        FChain.MarkLocked();
        FHost.RestartTimer("tmPts", OpenLinkKind() == LinkKind::Network ? 1200 : 100);
        return;
    }
    SendCommand(Cmd(FConn.DeviceAddress, MCS_ASK_PRESET_FLAGS), false, true);
}

void LUnitSession::OnUploadStartReply(int, const ByteSeq& payload) {
    if (payload.size() < static_cast<std::size_t>(LUnitControl::PresetSlotCount))
        return UnitReadFailed();
    SendCommand(Cmd(FConn.DeviceAddress, MCS_ASK_PRESET), true, true);
    if (LUnitControl* model = FHost.Model()) {
        model->SetPresetFlags(payload);
        model->ResetPresetNames();
    }
    FHost.PrepareProgress("SID_UPLOAD_PARAMETER", ImageBlocks);
    FHost.EnableTimer("tmProcessShow");
}

void LUnitSession::OnCurrentPresetReply(std::uint8_t preset) {
    FHost.SetCurrentPreset(preset);
    SendCommand(Cmd(FConn.DeviceAddress, MCS_ASK_PRESET_NAME, 0), true, true);
}

void LUnitSession::OnPresetNameReply(int, const ByteSeq& payload) {
    if (payload.size() < 1 + ReplyNameLength)
        return UnitReadFailed();
    const int n = payload[0];
    if (n >= LUnitControl::PresetSlotCount)
        return;
    if (LUnitControl* model = FHost.Model())
        model->ShowSlotName(n + 1, payload);
    if (n + 1 < LUnitControl::PresetSlotCount)
        SendCommand(Cmd(FConn.DeviceAddress, MCS_ASK_PRESET_NAME, static_cast<std::uint8_t>(n + 1)), true,
                    true);
    else
        SendCommand(Cmd(FConn.DeviceAddress, MCS_ASK_PARAM_BLOCK, 0), true, true);
}

void LUnitSession::OnParamBlockReply(int, const ByteSeq& payload) {
    if (payload.empty())
        return;
    // The model would keep bytes the unit never sent beside "Connected".
    if (!LBlockStaging::IsWhole(payload, LBlockStaging::ImageLastBlockData))
        return UnitReadFailed();
    LUnitControl* model = FHost.Model();
    if (model)
        (void)model->OnEepromBlock(payload);
    const int b = payload[0];
    if (b < ImageBlocks - 1) {
        SendCommand(Cmd(FConn.DeviceAddress, MCS_ASK_PARAM_BLOCK, static_cast<std::uint8_t>(b + 1)), true,
                    true);
        FHost.SetProgressPosition(b);
        return;
    }
    FHost.SetProgressPosition(ImageBlocks);
    if (model)
        model->ClearBypassFlags();
    FHost.FillFromModel();
    FHost.EnableTimer("tmInLevelDet");
    FHost.ShowUnitRead();
    FHost.EnableTimer("tmPolling");
    // A fast unit ends the read before the progress window is up: its
    // showing is called off, or it would stay open for ever.
    FHost.StopTimer("tmProcessShow");
    FHost.CloseProcessWindow();
}

void LUnitSession::OnUnitIpReply(int, const ByteSeq& payload) {
    if (payload.size() < 4)
        return;
    FHost.OnUnitAddressReported(std::uint32_t{payload[0]} << 24 | std::uint32_t{payload[1]} << 16 |
                                std::uint32_t{payload[2]} << 8 | std::uint32_t{payload[3]});
    SendCommand(Cmd(FConn.DeviceAddress, MCS_ASK_PRESET_NAME, 0), true, true);
}

// ------------------------------------------------------------------ the link watch and the timers' steps

void LUnitSession::CheckLinkTick() {
    // The network link is not watched here: its losses come as link errors.
    const LinkKind kind = OpenLinkKind();
    if (kind != LinkKind::Serial && kind != LinkKind::Usb)
        return;
    ++FConn.LinkIdleTicks;
    if (FConn.LinkIdleTicks > FConn.LinkIdleLimit && FConn.Online) {
        Disconnect();
        FHost.ReportLinkBroken();
    }
}

void LUnitSession::ComScan() {
    if (!FHost.ConnectDialogVisible())
        return;
    if (FLink) {
        CloseLink();
        FHost.SetConnectResult(0);
    }
    ForgetLinkState();
}

void LUnitSession::DisconnectBroken(bool reopen) {
    if (!FLink)
        return;
    Disconnect();
    if (reopen)
        FHost.ReportLinkBroken();
    else
        FHost.LinkBroken();
}

// ------------------------------------------------------------------ serial port and network target

void LUnitSession::SetComPortName(const QString& name, const QString& path) {
    ComPortName = name;
    ComPortPath = path;
}

void LUnitSession::ActivateNetLink() {
    if (!FConn.AutoIp) {
        FSocket->SetAddress(NetAddress);
        FSocket->SetPort(static_cast<std::uint16_t>(NetPort));
        FNetStream->Clear();
        FSocket->SetActive(true);
    } else {
        FConn.UnitIp = 0;
    }
}

QByteArray LUnitSession::LastNetFrame() const {
    std::lock_guard lock(FNetFrameMutex);
    return FLastNetFrame;
}

// ------------------------------------------------------------------ traffic lines

void LUnitSession::AddTrafficLine(const QString& line) {
    // Posted from every thread alike, so that the lines keep the order in
    // which they were made.
    FTraffic.PostLine(line);
}

void LUnitSession::LogComWrite(const std::uint8_t* data, std::size_t count) {
    // Called by the open serial link only, so a link of the kind is open.
    if (FTraffic.Showing())
        AddTrafficLine(TrafficLine("COM W ", {data, count}));
}

void LUnitSession::LogComRead(const std::uint8_t* data, std::size_t count) {
    if (FTraffic.Showing())
        AddTrafficLine(TrafficLine("COM R ", {data, count}));
}

// ------------------------------------------------------------------ USB

void LUnitSession::SetHidController(std::unique_ptr<LHidController> controller) {
    {
        std::lock_guard lock(FHidDeviceMutex);
        FHidDevice.reset();
    }
    FHidCtl = std::move(controller);
    FHidCtl->setObjectName("HidCtl");
    FHidCtl->OnDeviceChange = [this] { HidCtlDeviceChange(); };
    FHidCtl->OnEnumerate = [this](const HidDeviceInfo& d, int i) { return HidCtlEnumerate(d, i); };
    FHidCtl->OnDeviceUnplug = [this](LHidDevice& d) { HidCtlDeviceUnplug(d); };
    FHidCtl->OnDeviceData = [this](LHidDevice& d, std::uint8_t id, const std::uint8_t* p, std::size_t n) {
        HidCtlDeviceData(d, id, p, n);
    };
    FHidCtl->OnDeviceDataError = [this](LHidDevice& d, const std::string& e) { HidCtlDeviceDataError(d, e); };
    FHidCtl->SetActive(true);
}

bool LUnitSession::HasHidDevice() const {
    return CurrentHidDevice() != nullptr;
}

std::shared_ptr<LHidDevice> LUnitSession::CurrentHidDevice() const {
    std::lock_guard lock(FHidDeviceMutex);
    return FHidDevice;
}

void LUnitSession::WriteUsbReport(const std::uint8_t* data, std::size_t count) {
    // Worker thread. The device may go on the main thread meanwhile; the
    // copy keeps it alive for this write, and a checked-in device refuses it.
    const auto device = CurrentHidDevice();
    if (!device || count == 0)
        return;
    const std::size_t length = device->OutputReportLength();
    // A frame the report cannot hold would reach the unit cut short.
    if (count + 1 > length)
        return;
    std::vector<std::uint8_t> report(length, 0);
    report[0] = 0;
    std::copy(data, data + count, report.begin() + 1);
    if (!device->WriteReport(std::move(report)))
        return;
    if (FTraffic.Showing())
        AddTrafficLine(TrafficLine(UsbTag('W', 0), {data, count}));
}

void LUnitSession::HidCtlDeviceChange() {
    if (FHidCtl)
        (void)FHidCtl->Enumerate();
}

bool LUnitSession::HidCtlEnumerate(const HidDeviceInfo& device, int index) {
    // Only the unit, and only the first one: a second device would take the
    // frames of the link to the first.
    if (device.VendorId != UnitVendorId || device.ProductId != UnitProductId || FHidDevice)
        return true;
    auto checkedOut = FHidCtl->CheckOutByIndex(index);
    if (!checkedOut)
        return true;
    {
        std::lock_guard lock(FHidDeviceMutex);
        FHidDevice = std::move(checkedOut);
    }
    FHost.OnHidDetected();
    return true;
}

void LUnitSession::HidCtlDeviceUnplug(LHidDevice& device) {
    if (device.VendorId() != UnitVendorId || device.ProductId() != UnitProductId ||
        &device != FHidDevice.get())
        return;
    std::shared_ptr<LHidDevice> gone;
    {
        std::lock_guard lock(FHidDeviceMutex);
        gone = std::move(FHidDevice);
        FHidDevice.reset();
    }
    FHidCtl->CheckIn(gone);
    FHost.OnHidGone();
    if (OpenLinkKind() == LinkKind::Usb)
        FHost.EnableTimer("tmLinkBroken");
}

void LUnitSession::HidCtlDeviceData(LHidDevice& device, std::uint8_t reportId, const std::uint8_t* data,
                                    std::size_t size) {
    if (&device != FHidDevice.get())
        return;
    // One report holds one frame; a length byte that claims more than the
    // report holds gives what the report holds.
    const std::size_t frame = FrameBytesIn(data, size);
    if (OpenLinkKind() != LinkKind::Usb)
        return;
    FLink->OnReceive(data, frame);
    if (OpenLinkKind() == LinkKind::Usb && FTraffic.Showing())
        AddTrafficLine(TrafficLine(UsbTag('R', reportId), {data, frame}));
}

void LUnitSession::HidCtlDeviceDataError(LHidDevice&, const std::string& error) {
    FHost.ShowHidReadError(QString::fromStdString(error));
}

// ------------------------------------------------------------------ network

void LUnitSession::WriteNetFrame(const std::uint8_t* data, std::size_t count) {
    // The main thread, or the worker for a resend: the socket belongs to the
    // main thread, so the bytes are handed to it there, in order.
    {
        std::lock_guard lock(FNetFrameMutex);
        FLastNetFrame = QByteArray(reinterpret_cast<const char*>(data),
                                   static_cast<qsizetype>(std::min(count, LastNetFrameSize)));
    }
    // The line is posted before the bytes leave: the reply's line, made on
    // the main thread, can then never come first.
    if (FTraffic.Showing())
        AddTrafficLine(TrafficLine("NET W ", {data, count}));
    FSocket->SendFromAnyThread(std::vector<std::uint8_t>(data, data + count));
}

void LUnitSession::ClientSocketConnecting() {
    FHost.ShowScanText(FHost.GetSidText("SID_SCAN_NET"));
}

void LUnitSession::ClientSocketConnect() {
    FHost.ShowScanText(FHost.GetSidText("SID_CONNECT_IP") + FSocket->RemoteAddress());
}

void LUnitSession::ClientSocketError(int& errorCode) {
    // A lost or refused connection shows as missing replies.
    errorCode = 0;
}

void LUnitSession::ClientSocketRead() {
    std::uint8_t buffer[SocketReadChunk];
    while (true) {
        const auto got = FSocket->ReceiveBuf(buffer, sizeof buffer);
        if (got <= 0)
            return;
        const auto n = static_cast<std::size_t>(got);
        const bool net = OpenLinkKind() == LinkKind::Network;
        const bool showing = net && FTraffic.Showing();
        if (showing)
            AddTrafficLine(
                TrafficLine("NET R ", {buffer, StartsFrame(buffer, n) ? FrameBytesIn(buffer, n) : n}));

        // Every byte goes to the link: a frame may come in pieces of any size.
        const bool inFrame = !FNetStream->Pending().empty();
        bool completed = false;
        for (std::size_t i = 0; i < n; ++i)
            FNetStream->Push(buffer[i], [&](const std::vector<std::uint8_t>&) { completed = true; });
        if (net)
            FLink->OnReceive(buffer, n);

        // A short read that belongs to no frame asks for the last frame again.
        const bool stray = !inFrame && !completed && FNetStream->Pending().empty() && !StartsFrame(buffer, n);
        if (OpenLinkKind() == LinkKind::Network && n <= 5 && stray) {
            const QByteArray again = LastNetFrame();
            if (again.isEmpty())
                continue;
            const auto* p = reinterpret_cast<const std::uint8_t*>(again.constData());
            (void)FSocket->SendBuf(p, static_cast<std::size_t>(again.size()));
            if (showing)
                AddTrafficLine(TrafficLine("NET RW ", {p, static_cast<std::size_t>(again.size())}));
        }
    }
}
