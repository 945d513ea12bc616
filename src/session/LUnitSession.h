#pragma once
// The connection to the unit, without widgets: the one open link, the
// writers the link workers call, the send routine, the reply dispatch and
// the handshake with its read step, the link errors and the link watch, the
// connect and disconnect operations, the HID device and the socket client,
// and the preset and unit transfers. It reaches the main window only through
// its host; no worker calls into the window.
#include "link/LTransferChain.h"
#include "protocol/LCmd.h"
#include "protocol/ReplyMatch.h"
#include "session/SessionHost.h"
#include "session/UnitLink.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class FrameAssembler;
class LClientSocket;
class LCommProc;
class LNetProc;
class LUsbProc;
class LHidController;
class LHidDevice;
class WindowBridge;
struct HidDeviceInfo;
struct LinkMessage;

// The connection's state.
struct ConnectionState {
    int DeviceAddress = 0;
    int UnitsAnswered = 0;
    std::uint8_t Connecting = 0;
    std::uint8_t Linked = 0;
    std::uint8_t Online = 0;
    // The operator chose the demonstration mode; cleared when a unit answers.
    bool Demonstration = false;
    int LinkIdleTicks = 0;
    int LinkIdleLimit = 0;
    std::uint32_t UnitIp = 0;
    bool AutoIp = false;
    // The reply the unit read (handshake, and the reads that recall, factory
    // reset and unlock start) waits for: set as each of its requests is sent.
    // Only that reply moves the read on; a duplicate or a late answer to a
    // resend finds nothing to wait for and is dropped.
    std::optional<ExpectedReply> ReadStep;
};

class LUnitSession {
public:
    LUnitSession(ISessionHost& host, ITrafficLog& traffic);
    ~LUnitSession();
    LUnitSession(const LUnitSession&) = delete;
    LUnitSession& operator=(const LUnitSession&) = delete;

    // ---- state: written here; the window sets only what its setters name.
    // The mutable view is for tests that put the connection in a state.
    ConnectionState& Conn() { return FConn; }
    const ConnectionState& Conn() const { return FConn; }
    void SetDeviceAddress(int address) { FConn.DeviceAddress = address; }
    void AssignUnitIp(std::uint32_t ip) { FConn.UnitIp = ip; }
    void SetAutoIp(bool value) { FConn.AutoIp = value; }
    // The operator chose to work without a unit; the next unit's scan reply ends it.
    void ChooseDemonstration() { FConn.Demonstration = true; }
    bool IsOnline() const { return FConn.Online != 0; }
    bool IsLinked() const { return FConn.Linked != 0; }
    int DeviceAddress() const { return FConn.DeviceAddress; }
    LTransferChain& Transfers() { return FChain; }
    const LTransferChain& Transfers() const { return FChain; }

    // ---- the link
    LinkKind OpenLinkKind() const { return FLink ? FLink->Kind() : LinkKind::None; }
    bool HasOpenLink() const { return FLink != nullptr; }
    // The generation of the open link's messages; 0 with none open.
    std::uint64_t LinkGeneration() const;
    IUnitLink* Link() const { return FLink.get(); }
    // Opens a link of the kind and starts the handshake: scan, identity,
    // status, preset flags, current preset, names, parameter blocks.
    void Connect(LinkKind kind);
    // Closes the open link; after a completed connection the window is
    // returned to its unconnected state (and the unit told first).
    void Disconnect();
    // Closes the open link; all connection flags are cleared.
    void DropLinks();
    // A test's own link in place of the open one; the test keeps and closes it.
    void LendLink(LUsbProc& link);
    void LendLink(LNetProc& link);
    void LendLink(LCommProc& link);
    // Forgets the lent link without closing it.
    void ForgetLink() { FLink.reset(); }
    // The window-message bridge the links are created with.
    WindowBridge& Bridge() const { return *FBridge; }

    // ---- the send routine and the link's settings
    // Packs the command and hands it to the open link; with none open, or an
    // empty frame, nothing happens.
    void SendCommand(const LCmd& cmd, bool force, bool framed);
    void SetLinkTimeout(std::uint32_t ms);
    void SetLinkRetries(std::uint32_t count);
    void SetHeartbeatPause(bool pause);
    // The open link sends heartbeats.
    bool HeartbeatRunning() const;
    // A frame of the code waits in the open link's queue.
    bool Queues(std::uint8_t code) const;
    void SetLinkIdleLimit(int ticks) { FConn.LinkIdleLimit = ticks; }
    // A long redraw may hold up the serial link's replies: one more resend and a fresh watch.
    void GiveSerialResend();
    // Test hook: every command the send routine is handed.
    std::function<void(const LCmd&, bool force, bool framed)> OnSendCommand;

    // ---- the links' messages
    void Dispatch(const LinkMessage& message);
    // What WM_LINK_FRAME and WM_LINK_ERROR go to; tests replace them.
    std::function<void(const LinkMessage&)> OnLinkFrame;
    std::function<void(const LinkMessage&)> OnLinkError;
    void OnLinkFrameMessage(const LinkMessage& message);
    void OnLinkErrorMessage(const LinkMessage& message);
    // Whether the reply answers the read step; the step is then used up.
    bool TakeReadStep(const LCmd& reply);

    // ---- the handshake's reply handlers
    void OnScanReply(int sender, const ByteSeq& payload);
    void OnIdentityReply(int sender, const ByteSeq& payload);
    void OnStatusReply(int sender, const ByteSeq& payload);
    void OnUploadStartReply(int sender, const ByteSeq& payload);
    void OnCurrentPresetReply(std::uint8_t preset);
    void OnPresetNameReply(int sender, const ByteSeq& payload);
    void OnParamBlockReply(int sender, const ByteSeq& payload);
    void OnUnitIpReply(int sender, const ByteSeq& payload);
    void UnitReadFailed();

    // ---- the link watch and the timers' connection steps
    void CheckLinkTick();
    void ComScan();
    void DisconnectBroken(bool reopen);

    // ---- the serial port, the network target
    QString ComPortName;
    // The device path of ComPortName (the port the serial connect opens).
    QString ComPortPath;
    QString NetAddress;
    int NetPort = 0;
    void SetComPortName(const QString& name, const QString& path);
    // Points the socket client at the network target (or, with the automatic
    // address, waits for the unit to report one).
    void ActivateNetLink();
    LClientSocket* Socket() const { return FSocket.get(); }
    // The last frame written on the network link, for the unit's ask-again.
    QByteArray LastNetFrame() const;

    // ---- the writers the links are created with (worker threads)
    void WriteUsbReport(const std::uint8_t* data, std::size_t count);
    void WriteNetFrame(const std::uint8_t* data, std::size_t count);
    // The serial link's traffic lines (its worker, or the main thread).
    void LogComWrite(const std::uint8_t* data, std::size_t count);
    void LogComRead(const std::uint8_t* data, std::size_t count);

    // ---- the HID controller and the socket client's events
    void SetHidController(std::unique_ptr<LHidController> controller);
    LHidController* HidController() const { return FHidCtl.get(); }
    bool HasHidDevice() const;
    std::shared_ptr<LHidDevice> CurrentHidDevice() const;
    void HidCtlDeviceChange();
    bool HidCtlEnumerate(const HidDeviceInfo& device, int index);
    void HidCtlDeviceUnplug(LHidDevice& device);
    void HidCtlDeviceData(LHidDevice& device, std::uint8_t reportId, const std::uint8_t* data,
                          std::size_t size);
    void HidCtlDeviceDataError(LHidDevice& device, const std::string& error);
    void ClientSocketConnecting();
    void ClientSocketConnect();
    void ClientSocketError(int& errorCode);
    void ClientSocketRead();

    // The unit's vendor and product id on USB.
    static constexpr std::uint16_t UnitVendorId = 0x0168;
    static constexpr std::uint16_t UnitProductId = 0x0821;
    // Bytes one socket read takes at most.
    static constexpr std::size_t SocketReadChunk = 100;
    // The last network frame kept for the ask-again holds at most this much.
    static constexpr std::size_t LastNetFrameSize = 70;

private:
    class ChainHost;
    void AddTrafficLine(const QString& line);
    void CloseLink();
    void ForgetLinkState();

    ISessionHost& FHost;
    ITrafficLog& FTraffic;
    ConnectionState FConn;
    std::unique_ptr<ChainHost> FChainHost;
    LTransferChain FChain;
    std::shared_ptr<WindowBridge> FBridge;
    std::unique_ptr<IUnitLink> FLink;

    // Written on the main thread under FHidDeviceMutex; the USB writer reads
    // it on the worker under the same mutex.
    std::shared_ptr<LHidDevice> FHidDevice;
    mutable std::mutex FHidDeviceMutex;
    std::unique_ptr<LHidController> FHidCtl;

    std::unique_ptr<LClientSocket> FSocket;
    // Follows the socket's byte stream on the main thread, to tell a stray
    // short read from a piece of a frame.
    std::unique_ptr<FrameAssembler> FNetStream;
    // Written by the network writer, read by the main thread.
    QByteArray FLastNetFrame;
    mutable std::mutex FNetFrameMutex;
};
