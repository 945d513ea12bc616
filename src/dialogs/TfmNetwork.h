#pragma once
// The connect dialog: tries the USB unit, else the network when an address
// is known, then every serial port, one attempt after the other, until a unit
// answers its identity request; offers a new search or the demonstration mode.
#include "dialogs/LSecondaryWindow.h"
#include "platform/LTimer.h"
#include "platform/SerialPortList.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class LBmpButton;
class LLabel;
class QComboBox;
class QProgressBar;

// What the dialog needs of the main window. Unset entries do nothing (or
// answer false / nothing).
struct ConnectDialogHost {
    std::function<bool()> HasHidDevice;
    std::function<bool()> HasUnitIp;
    std::function<void(const SerialPortEntry&)> SetComPortName;
    std::function<void()> ConnectUsb;
    std::function<void()> ConnectNet;
    std::function<void()> ConnectCom;
    std::function<void()> Disconnect;
    // Activates the socket client (the network attempt and "search again").
    std::function<void()> ActivateNetLink;
    // The demonstration mode: the link button and the Connect menu item.
    std::function<void()> EnableLinkButton;
    // Closes the progress window when it is open.
    std::function<void()> CloseProgress;
    std::function<std::vector<SerialPortEntry>()> ListPorts;
};

class TfmNetwork : public LSecondaryWindow {
    Q_OBJECT
public:
    static constexpr std::uint32_t WatchDogNet = 6000;
    static constexpr std::uint32_t WatchDogCom = 10000;

    explicit TfmNetwork(QWidget* parent = nullptr);
    ~TfmNetwork() override;

    ConnectDialogHost Host;
    // Rebuilds the timers on another clock (tests); only while idle.
    void UseClock(TimerClock& clock);

    void FormShow() override;
    void StartScan();
    void SetConnectResult(std::uint8_t result);
    void LinkBroken();
    // Ends the search under way: no attempt, result or watchdog of it runs later.
    void EndSearch();
    bool GetConnectedFlag() const { return ConnectedFlag != 0; }

    void btnOKClick();
    void btnExitClick();
    void tmConnectTimer();
    void tmLinkBrokenTimer();
    void tmWatchDogTimer();
    void tmRunUsbConnectTimer();
    void tmRunNetConnectTimer();
    void tmRunComConnectTimer();

    int ConnectedFlag = 0;
    int AttemptNo = 0;
    int ExtraLinkCount = 0;

    QProgressBar* pbScan = nullptr;
    LLabel* lblScan = nullptr;
    LLabel* lblDeviceID = nullptr;
    QComboBox* cbCOM = nullptr;
    LBmpButton* btnOK = nullptr;
    LBmpButton* btnExit = nullptr;

    std::unique_ptr<LTimer> tmConnect;
    std::unique_ptr<LTimer> tmLinkBroken;
    std::unique_ptr<LTimer> tmWatchDog;
    std::unique_ptr<LTimer> tmRunUsbConnect;
    std::unique_ptr<LTimer> tmRunNetConnect;
    std::unique_ptr<LTimer> tmRunComConnect;

    // The sorted ports of the running search, in the order of cbCOM.
    const std::vector<SerialPortEntry>& Ports() const { return FPorts; }
    int AttemptCount() const { return static_cast<int>(FPorts.size()) + ExtraLinkCount; }

protected:
    // The dialog has no close box; Esc does not close it either.
    void reject() override {}
    void closeEvent(QCloseEvent* e) override;

private:
    void BuildTimers(TimerClock& clock);
    void ScanLinks();
    void TryPort(int k);
    void SetButtons(bool enabled);
    void Close();

    std::vector<SerialPortEntry> FPorts;
};

inline TfmNetwork* fmNetwork = nullptr;
