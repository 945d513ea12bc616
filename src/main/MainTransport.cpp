// The main window's side of the links: the send routine, the link setters,
// the message dispatcher, the writers the workers call, the HID controller's
// and the client socket's events, and the traffic lines.
#include "main/TfmMain.h"
#include "main/TrafficLine.h"

#include "dialogs/TfmHidData.h"
#include "dialogs/TfmNetwork.h"
#include "link/FrameAssembler.h"
#include "link/LCommProc.h"
#include "link/LNetProc.h"
#include "link/LUsbProc.h"
#include "link/LinkMessages.h"
#include "platform/Controls.h"
#include "platform/ControlsPresenter.h"
#include "platform/LClientSocket.h"
#include "platform/LHidController.h"
#include "platform/WindowBridge.h"
#include "protocol/Commands.h"
#include "protocol/LCmd.h"

#include <QLabel>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

// Enabling an enabled timer does not restart it.
void EnableTimer(QTimer* t) {
    if (t && !t->isActive())
        t->start();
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

} // namespace

// ------------------------------------------------------------------ set-up

void TfmMain::CreateTransport() {
    FBridge = std::make_shared<WindowBridge>([this](const LinkMessage& m) { Dispatch(m); });
    FNetStream = std::make_shared<FrameAssembler>();
    ClientSocket = new LClientSocket(this);
    ClientSocket->setObjectName("ClientSocket");
    ClientSocket->OnConnecting = [this] { ClientSocketConnecting(); };
    ClientSocket->OnConnect = [this] { ClientSocketConnect(); };
    ClientSocket->OnError = [this](int& code) { ClientSocketError(code); };
    ClientSocket->OnRead = [this] { ClientSocketRead(); };
    SetHidController(std::make_unique<LHidController>(MakeHidApiBackend()));
}

void TfmMain::SetHidController(std::unique_ptr<LHidController> controller) {
    {
        std::lock_guard lock(HidDeviceMutex);
        HidDevice.reset();
    }
    delete HidCtl;
    HidCtl = controller.release();
    HidCtl->setParent(this);
    HidCtl->setObjectName("HidCtl");
    HidCtl->OnDeviceChange = [this] { HidCtlDeviceChange(); };
    HidCtl->OnEnumerate = [this](const HidDeviceInfo& d, int i) { return HidCtlEnumerate(d, i); };
    HidCtl->OnDeviceUnplug = [this](LHidDevice& d) { HidCtlDeviceUnplug(d); };
    HidCtl->OnDeviceData = [this](LHidDevice& d, std::uint8_t id, const std::uint8_t* p, std::size_t n) {
        HidCtlDeviceData(d, id, p, n);
    };
    HidCtl->OnDeviceDataError = [this](LHidDevice& d, const std::string& e) { HidCtlDeviceDataError(d, e); };
    HidCtl->SetActive(true);
}

// ------------------------------------------------------------------ send routine and setters

namespace {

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

} // namespace

void TfmMain::SendCommand(const LCmd& cmd, bool force, bool framed) {
    if (OnSendCommand)
        OnSendCommand(cmd, force, framed);
    if (IsReadRequest(cmd.Code()))
        Conn.ReadStep = ExpectedReplyTo(cmd.Code(), cmd.Payload());
    // The frame is packed only for an open link.
    auto push = [&](auto* link) {
        const ByteSeq frame = cmd.Pack(framed ? LCmd::ModeFrame : LCmd::ModePayload);
        if (!frame.empty())
            link->PushFrame(frame, force);
    };
    WithOpenLink(push);
}

void TfmMain::SetLinkTimeout(std::uint32_t ms) {
    WithOpenLink([&](auto* link) { link->SetTimeout(ms); });
}

void TfmMain::SetLinkRetries(std::uint32_t count) {
    WithOpenLink([&](auto* link) { link->SetMaxRetries(count); });
}

void TfmMain::SetHeartbeatPause(bool pause) {
    WithOpenLink([&](auto* link) { link->SetHeartbeatPause(pause); });
}

// ------------------------------------------------------------------ message map

void TfmMain::Dispatch(const LinkMessage& message) {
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

// ------------------------------------------------------------------ traffic lines

void TfmMain::AddTrafficLine(const QString& line) {
    // Posted from every thread alike, so that the lines keep the order in
    // which they were made.
    if (fmHidData)
        fmHidData->PostLine(line);
}

void TfmMain::LogComWrite(const std::uint8_t* data, std::size_t count) {
    // Called by the open serial link only, so a link of the kind is open.
    if (fmHidData && fmHidData->Showing())
        AddTrafficLine(TrafficLine("COM W ", {data, count}));
}

void TfmMain::LogComRead(const std::uint8_t* data, std::size_t count) {
    if (fmHidData && fmHidData->Showing())
        AddTrafficLine(TrafficLine("COM R ", {data, count}));
}

// ------------------------------------------------------------------ USB

std::shared_ptr<LHidDevice> TfmMain::CurrentHidDevice() {
    std::lock_guard lock(HidDeviceMutex);
    return HidDevice;
}

void TfmMain::WriteUsbReport(const std::uint8_t* data, std::size_t count) {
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
    if (fmHidData && fmHidData->Showing())
        AddTrafficLine(TrafficLine(UsbTag('W', 0), {data, count}));
}

void TfmMain::HidCtlDeviceChange() {
    if (HidCtl)
        (void)HidCtl->Enumerate();
}

bool TfmMain::HidCtlEnumerate(const HidDeviceInfo& device, int index) {
    // Only the unit, and only the first one: a second device would take the
    // frames of the link to the first.
    if (device.VendorId != UnitVendorId || device.ProductId != UnitProductId || HidDevice)
        return true;
    auto checkedOut = HidCtl->CheckOutByIndex(index);
    if (!checkedOut)
        return true;
    {
        std::lock_guard lock(HidDeviceMutex);
        HidDevice = std::move(checkedOut);
    }
    if (auto* l = Find<LLabel>("lbStatus"))
        l->SetCaption("Detect HID");
    if (fmNetwork && fmNetwork->isVisible())
        fmNetwork->close();
    EnableTimer(Find<QTimer>("tmStartConnect"));
    return true;
}

void TfmMain::HidCtlDeviceUnplug(LHidDevice& device) {
    if (device.VendorId() != UnitVendorId || device.ProductId() != UnitProductId ||
        &device != HidDevice.get())
        return;
    std::shared_ptr<LHidDevice> gone;
    {
        std::lock_guard lock(HidDeviceMutex);
        gone = std::move(HidDevice);
        HidDevice.reset();
    }
    HidCtl->CheckIn(gone);
    if (isVisible())
        if (auto* l = Find<LLabel>("lbStatus"); l && l->Caption() == "Detect HID")
            l->SetCaption("OffLine");
    if (UsbProc)
        EnableTimer(Find<QTimer>("tmLinkBroken"));
}

void TfmMain::HidCtlDeviceData(LHidDevice& device, std::uint8_t reportId, const std::uint8_t* data,
                               std::size_t size) {
    if (&device != HidDevice.get())
        return;
    // One report holds one frame; a length byte that claims more than the
    // report holds gives what the report holds.
    const std::size_t frame = FrameBytesIn(data, size);
    if (UsbProc)
        UsbProc->OnReceive(data, frame);
    if (UsbProc && fmHidData && fmHidData->Showing())
        AddTrafficLine(TrafficLine(UsbTag('R', reportId), {data, frame}));
}

void TfmMain::HidCtlDeviceDataError(LHidDevice&, const std::string& error) {
    auto* box = new QMessageBox(QMessageBox::Information, windowTitle(),
                                "READ ERROR: " + QString::fromStdString(error), QMessageBox::Ok, this);
    box->setObjectName("HidReadError");
    Presenter().ShowModal(box);
    delete box;
}

// ------------------------------------------------------------------ network

void TfmMain::ActivateNetLink() {
    if (!Conn.AutoIp) {
        ClientSocket->SetAddress(NetAddress);
        ClientSocket->SetPort(static_cast<std::uint16_t>(NetPort));
        FNetStream->Clear();
        ClientSocket->SetActive(true);
    } else {
        Conn.UnitIp = 0;
    }
}

void TfmMain::WriteNetFrame(const std::uint8_t* data, std::size_t count) {
    // Worker thread: the socket belongs to the main thread, so the bytes are
    // handed to it there, in order.
    {
        std::lock_guard lock(NetFrameMutex);
        LastNetFrame = QByteArray(reinterpret_cast<const char*>(data),
                                  static_cast<qsizetype>(std::min(count, LastNetFrameSize)));
    }
    // The line is posted before the bytes leave: the reply's line, made on
    // the main thread, can then never come first.
    if (fmHidData && fmHidData->Showing())
        AddTrafficLine(TrafficLine("NET W ", {data, count}));
    ClientSocket->SendFromAnyThread(std::vector<std::uint8_t>(data, data + count));
}

void TfmMain::ClientSocketConnecting() {
    if (auto* l = fmNetwork ? fmNetwork->findChild<QLabel*>("lblScan") : nullptr)
        l->setText(GetSidText("SID_SCAN_NET"));
}

void TfmMain::ClientSocketConnect() {
    if (auto* l = fmNetwork ? fmNetwork->findChild<QLabel*>("lblScan") : nullptr)
        l->setText(GetSidText("SID_CONNECT_IP") + ClientSocket->RemoteAddress());
}

void TfmMain::ClientSocketError(int& errorCode) {
    // A lost or refused connection shows as missing replies.
    errorCode = 0;
}

void TfmMain::ClientSocketRead() {
    std::uint8_t buffer[SocketReadChunk];
    while (true) {
        const auto got = ClientSocket->ReceiveBuf(buffer, sizeof buffer);
        if (got <= 0)
            return;
        const auto n = static_cast<std::size_t>(got);
        const bool showing = NetProc && fmHidData && fmHidData->Showing();
        if (showing)
            AddTrafficLine(
                TrafficLine("NET R ", {buffer, StartsFrame(buffer, n) ? FrameBytesIn(buffer, n) : n}));

        // Every byte goes to the link: a frame may come in pieces of any size.
        const bool inFrame = !FNetStream->Pending().empty();
        bool completed = false;
        for (std::size_t i = 0; i < n; ++i)
            FNetStream->Push(buffer[i], [&](const std::vector<std::uint8_t>&) { completed = true; });
        if (NetProc)
            NetProc->OnReceive(buffer, n);

        // A short read that belongs to no frame asks for the last frame again.
        const bool stray = !inFrame && !completed && FNetStream->Pending().empty() && !StartsFrame(buffer, n);
        if (NetProc && n <= 5 && stray) {
            QByteArray again;
            {
                std::lock_guard lock(NetFrameMutex);
                again = LastNetFrame;
            }
            if (again.isEmpty())
                continue;
            const auto* p = reinterpret_cast<const std::uint8_t*>(again.constData());
            (void)ClientSocket->SendBuf(p, static_cast<std::size_t>(again.size()));
            if (showing)
                AddTrafficLine(TrafficLine("NET RW ", {p, static_cast<std::size_t>(again.size())}));
        }
    }
}
