#pragma once
// The main window: owns what lives for the whole run (the parameter model,
// the link in use, the curve calculators, the text tables, the connection
// state) and is built from the control inventory.
#include "main/LTextTable.h"
#include "main/MainLayout.h"
#include "platform/Controls.h"
#include "platform/ControlsIndex.h"
#include "protocol/LCmd.h"
#include "protocol/LUnitControl.h"
#include "protocol/ReplyMatch.h"
#include "session/LUnitSession.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <string>
#include <vector>

class QScrollArea;
class QTimer;
class QMenuBar;
class LSingleInstance;
class LSplash;
class Plot;
class LMyFFTDraw;
class LProgressBar;
class TMyPEQGain;
class LTransferChain;
class LFilePresenter;
class LFileOperations;
class LMainSessionHost;
class LCmd;
struct UnitCommandHost;
struct LinkMessage;
struct ControlSpec;

class TfmMain : public QMainWindow, public ILUnitHost {
    Q_OBJECT
public:
    // The form resource is built here, then FormCreate runs. The guard, when
    // given, is the single-instance rule; the splash gets its texts.
    explicit TfmMain(LSingleInstance* instanceGuard = nullptr, LSplash* splash = nullptr,
                     QWidget* parent = nullptr);
    ~TfmMain() override;

    // ---- lifetime
    void FormCreate();
    void FormShow();
    // The resize rule for an outer window size (client size plus frame).
    void FormResize(int outerWidth, int outerHeight);
    // Sets the window so that its outer size is W x H.
    void SetOuterSize(int outerWidth, int outerHeight);
    QSize OuterSize() const;
    // Puts the window in the middle of the screen it opens on (its top-left
    // corner stays on the screen when the window is larger).
    void CentreOnScreen();
    // False when the single-instance rule found a running copy: the program
    // shows no window and ends.
    bool ShowMainForm = true;
    // Ends the program; tests replace it.
    std::function<void()> Terminate;
    void BringToFront();

    // ---- texts
    QString GetSidText(const QString& id) const;
    void ChineseSimplifiedClick(QObject* Sender);
    void ApplyLanguage();
    QString Language;

    // ---- exit and factory reset
    void SetExitConfirmed(std::uint8_t value) { ExitConfirmed = value; }
    void ExitClick(QObject* Sender);
    void FactoryDefaultClick(QObject* Sender);
    void StartFactoryReset();
    // Closes the open link; every connection flag is cleared.
    void CloseLinks();

    // ---- the fill and the model's view of the window
    void ApplyUnitParameters();
    int GetDeviceAddress() const override;
    bool IsSendSuppressed() const override { return SuppressSend != 0; }
    // The one send routine (the session's): packs the command and hands it to
    // the open link; with none open, or an empty frame, nothing happens.
    void SendCommand(const LCmd& cmd, bool force, bool framed) override;
    void SetRecallPresetName(int row, const QString& name) override;
    void SetStorePresetName(int row, const QString& name) override;
    // Copies the composite curves into the volume page's three views and draws them.
    void RefreshGainViews();
    void SetLinkIdleLimit(int ticks);

    // ---- channel strips and effects: fills and strip handlers (MainStrips*.cpp, MainEffects.cpp)
    void ApplyEffectParameters(const LUnitControl& model);
    void RefreshMicChannels(LUnitControl* model);
    void ApplyOutputParameters(LUnitControl* model);
    void EnableOutputControls(bool enable);
    void ApplyMicABMode(int mode, bool reload);
    void SetCompParam(int channel, int which, int value);
    void SetExciterValues(std::uint8_t channel, std::uint8_t gain, std::uint16_t freq, std::uint8_t band);
    void SetBbeValues(std::uint8_t gain, std::uint16_t freq, std::uint8_t band);
    void SetExciterOn(int channel, std::uint8_t on);
    void SetBbeMode(int mode);
    // Volume and gain sliders.
    void isMicVolChange(QObject* Sender);
    void isMicVolBackup1Change(QObject* Sender);
    void isMicVolBackup2Change(QObject* Sender);
    void isMicVolExtraChange(QObject* Sender);
    void isGainInCChange(QObject* Sender);
    void isGainBackupInCChange(QObject* Sender);
    void isGainExtraInCChange(QObject* Sender);
    void isGainBackupOut5Change(QObject* Sender);
    void isGainExtraOut5Change(QObject* Sender);
    void isGainInAChange(QObject* Sender);
    // Limit panels.
    void rzbMicLimitSubClick(QObject* Sender);
    void rzbMicLimitSubBackup1Click(QObject* Sender);
    void rzbMicLimitSubBackup2Click(QObject* Sender);
    void rzbMicLimitAddClick(QObject* Sender);
    void rzbMicLimitAddBackup1Click(QObject* Sender);
    void rzbMicLimitAddBackup2Click(QObject* Sender);
    void rzsLimitSubInCClick(QObject* Sender);
    void rzsLimitAddInCClick(QObject* Sender);
    void rzsLimitSubBackupInCClick(QObject* Sender);
    void rzsLimitAddBackupInCClick(QObject* Sender);
    void rzbMicLimitSubMouseDown(QObject* Sender);
    void rzbMicLimitSubMouseUp(QObject* Sender);
    void rzbMicLimitAddMouseDown(QObject* Sender);
    void rzbMicLimitAddMouseUp(QObject* Sender);
    void tmLimitDownTimer();
    void tmLimitUpTimer();
    // Commit of a typed limit: focus lost, or Enter (key 13) in the box.
    void cvdMicLimitExit(QObject* Sender);
    void cvdMicLimitBackup1Exit(QObject* Sender);
    void cvdMicLimitBackup2Exit(QObject* Sender);
    void cvdMicLimitKeyDown(QObject* Sender, int& Key);
    void cvdMicLimitBackup1KeyDown(QObject* Sender, int& Key);
    void cvdMicLimitBackup2KeyDown(QObject* Sender, int& Key);
    void cvdLimitInCExit(QObject* Sender);
    void cvdLimitInCKeyDown(QObject* Sender, int& Key);
    void cvdLimitBackupInCExit(QObject* Sender);
    void cvdLimitBackupInCKeyDown(QObject* Sender, int& Key);
    // Switches.
    void rzbInvInAClick(QObject* Sender);
    void rzbPhaseOut1Click(QObject* Sender);
    void rzbFbtLevel0InAClick(QObject* Sender);
    void rzbIn0Click(QObject* Sender);
    void rzbBackupIn0Click(QObject* Sender);
    void rzbGainMuteOut1Click(QObject* Sender);
    void rzbGainMuteBackupOut1Click(QObject* Sender);
    void rzbAllMuteClick(QObject* Sender);
    void rzbGateInAClick(QObject* Sender);
    // Dynamics.
    void isCompThresholdOut1Change(QObject* Sender);
    void rzbCompOut1Click(QObject* Sender);
    void udOut3AgcChangingEx(QObject* Sender, bool& AllowChange, int NewValue, int Direction);
    void edOut3AgcExit(QObject* Sender);
    void edOut3AgcKeyDown(QObject* Sender, int& Key);
    // Delays and pre-gains.
    void isLDelayOut1Change(QObject* Sender);
    void isDelayOut2Change(QObject* Sender);
    void isDvdGainChange(QObject* Sender);
    // Balances; the source comes from the slider's name.
    void isMicBalOut1Change(QObject* Sender);
    void isMusicBalOut1Change(QObject* Sender);
    void isEchoBalOut1Change(QObject* Sender);
    void isRvbBalOut1Change(QObject* Sender);
    void isMicBalBackupOut1Change(QObject* Sender);
    void isMusicBalBackupOut1Change(QObject* Sender);
    void isEchoBalBackupOut1Change(QObject* Sender);
    void isRvbBalBackupOut1Change(QObject* Sender);
    // Echo and reverb.
    void isEchoGainChange(QObject* Sender);
    void isEchoDelayChange(QObject* Sender);
    void isEchoPreDelayChange(QObject* Sender);
    void isRvbPreDelayChange(QObject* Sender);
    void isRvbStereoChange(QObject* Sender);
    void rzbEchoStereoClick(QObject* Sender);
    void rzbEchoType1Click(QObject* Sender);
    // Hold-to-send: a key or mouse button down on a delay-type slider
    // holds its sending; the release sends the value once.
    void HoldSliderDown(QObject* Sender, bool mouse);
    void HoldSliderUp(QObject* Sender, bool mouse);
    // Ends a hold by any way out: the slider's value is sent once.
    void EndSliderHold();
    // Whether a key or button holds this slider's sending; a hold on one
    // slider never holds another's.
    bool SliderHeld(const QObject* slider) const;
    // Ends every interaction under way (a drag on a graph, a held slider, a
    // limit button's repeat) and applies the EQ edits still waiting for their
    // tick: the window is left, a modal window opens, the link goes or the
    // page changes.
    void EndInteraction();
    // Key shift, exciter and enhancer, microphone link, Hi mode.
    void rzsKeyShiftSubInCClick(QObject* Sender);
    void rzsExciterSetupInAClick(QObject* Sender);
    void rzsBBESetupClick(QObject* Sender);
    void vrbMicAandBClick(QObject* Sender);
    void vrbMicAorBClick(QObject* Sender);
    void vrbHiModeAutoClick(QObject* Sender);
    void vrbHiModeManualClick(QObject* Sender);
    // What the fills and handlers above share.
    void BindStripHandlers();
    bool FillInputStrip(int channel, bool withGate, bool gateOnly = false);
    bool FillMicMasterRows();
    bool FillPreGainRows();
    bool FillMusicStrip();
    bool FillEffectRows();
    bool FillOutputStrips();
    bool FillOutputBankRows(int channel);
    void FillEqTable(const QString& table, int channel, int rows, bool selectFirst);
    void FillCutFrequency(const QString& slider, const QString& box, int index);
    void FillSlope(const QString& combo, const QString& bypass, int code);
    void FillLimitBox(const QString& ud, const QString& box, const QStringList& twinUds,
                      const QStringList& twinBoxes, int limit);
    void RedrawFillCurves(const QStringList& lowCut, const QStringList& peqOnly, const QStringList& highCut);
    void VolumeChange(QObject* Sender, int family, const QString& self);
    void LimitStep(QObject* Sender, int d);
    void LimitCommit(QObject* Sender);
    void BalChange(QObject* Sender, int source, bool backup);
    void SendEcho();
    void AdoptEchoReading();
    void SendEcho2();
    void StopLimitRepeat();
    bool eventFilter(QObject* watched, QEvent* event) override;
    int FLimitCommits = 0;

    // ---- EQ editing and curve upkeep (MainEq*.cpp)
    // Curve upkeep, for the fills: reload a graph's bands from its table,
    // rebuild a cut filter from the model, clear or reselect the bands.
    void RedrawPeqCurves(LMyFFTDraw* graph);
    void RefreshLowCutCurve(LMyFFTDraw* graph);
    void RefreshHighCutCurve(LMyFFTDraw* graph);
    void ClearEqSelection();
    void SelectFirstEqBand();
    void BuildCutCurve(bool isLowCut, int slopeCode, double freq, int firstSlot, int channel);
    // Band selection and the parameter panel.
    void ShowBandParameters(int channel, double q, double gain, double freq);
    // Makes band the selected one of its table and shows it: the readout,
    // its marker and fill on the graph, the sum.
    void SelectBand(int channel, int band, int markerKind);
    void FocusEqFreqBox(int channel);
    void rzbEq1InAClick(QObject* Sender);
    void peqPeqInAEditMouseDown(TMyPEQGain* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                                int X, int Y);
    void peqPeqInAPeqTypeMouseWheel(QObject* Sender, bool& Handled);
    // Band edits from the table, the sliders and the keys.
    void peqPeqInAChange(TMyPEQGain* Sender);
    void isEqFreqInAChange(QObject* Sender);
    void isEqBwInAChange(QObject* Sender);
    void isEqGainInAChange(QObject* Sender);
    void tmEqCurveTimer();
    void cvdEqFreqInAKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void cvdEqFreqInAExit(QObject* Sender);
    // Cut filters.
    void rzcLowCutSlopInAChange(QObject* Sender);
    void rzbLowCutBypassInAClick(QObject* Sender);
    void rzcHighCutSlopOut3Change(QObject* Sender);
    void isLowCutFreqInAChange(QObject* Sender);
    void isHighCutFreqOut3Change(QObject* Sender);
    void tmHpLpCurveTimer();
    // Reset, show-all and bypass; the reset dialog calls ResetChannelPeq.
    void vrbEqResetInAClick(QObject* Sender);
    void ResetChannelPeq(int channel);
    void vrbEqShowAllInAClick(QObject* Sender);
    void vrbEqBypassOut1Click(QObject* Sender);
    void vrbMicEqBypassClick(QObject* Sender);
    // Dragging markers on the graphs.
    void fftDrawInAMouseDown(LMyFFTDraw* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                             int Y);
    void fftDrawInAMouseMove(LMyFFTDraw* Sender, Qt::KeyboardModifiers Shift, int X, int Y);
    void fftDrawInAMouseUp(LMyFFTDraw* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                           int Y);
    void tmMouseEqCurveTimer();
    // Ends a drag by any way out; a drag that moved sends its value once more.
    void EndEqDrag();
    void ResetCutBoxColours(int channel);
    // The grabbed marker: -1 none, 0..31 a band, 32 the low cut, 33 the high cut.
    int FSelectedHandle = -1;
    int FLastHandle = -1;
    // The drag in progress (MainEqDrag.cpp).
    struct TEqDrag {
        // The graph the marker was grabbed on; whether the drag moved it.
        QPointer<LMyFFTDraw> Graph;
        bool Moved = false;
        // The drag's own writes into its band table.
        bool Writing = false;
    };
    TEqDrag FDrag;
    // What a deferred redraw applies. Each of the three timers has its own
    // record, so that two redraws pending at once never read each other's.
    // tmEqCurve: one field of one band, from a slider or a key.
    struct TEqPendingEdit {
        int Kind = 0; // 0 frequency, 1 Q, 2 gain
        int Channel = 0;
        int Band = 0;
        float Freq = 0;    // Hz
        double QIndex = 0; // a Q index
        double Gain = 0;   // dB
    };
    // tmMouseEqCurve: the dragged band's whole row.
    struct TEqPendingDrag {
        int Channel = 0;
        int Band = 0;
        float Freq = 0; // Hz
        double Q = 0;   // a Q value
        double Gain = 0;
        int Type = 0;
        int Bypass = 0;
    };
    // tmHpLpCurve: a cut filter's frequency and slope.
    struct TEqPendingCut {
        int Channel = 0;
        bool LowCut = false; // the low cut (high-pass), else the high cut
        float Freq = 0;      // Hz
        int Slope = 0;
    };
    struct TEqPending {
        // tmEqCurve: the slider and key edits waiting for the tick, one per
        // field of a band, in the order they were first made.
        std::vector<TEqPendingEdit> Edits;
        // tmMouseEqCurve: one per dragged band; tmHpLpCurve: one per cut
        // filter. Two moved before one tick are both drawn.
        std::vector<TEqPendingDrag> Mouse;
        std::vector<TEqPendingCut> Cuts;
    };
    TEqPending FPending;
    void PendEqEdit(int channel, int kind, float freq, double q, double gain);
    void PendEqDrag(const TEqPendingDrag& drag);
    void PendCutRedraw(int channel, bool lowCut, float freq, int slope);
    // Applies the waiting edits now, ahead of their tick.
    void FlushEqEdits();
    // Screen resolution for the hover reach; 0 asks the window.
    int EqScreenDpi = 0;
    // Per channel: true once the selection was cleared and no band chosen since.
    std::array<bool, 9> FEqNoBand{};

    // ---- preset and unit transfers (MainTransfers.cpp)
    // True once the unit has taken the store; false offline or cut short.
    bool StorePreset(int slot, const QByteArray& name);
    void RecallPreset(int preset);
    void UploadUnit();
    void ReadStoredPreset(int slot);
    void DownloadNextPreset();
    // Reads a unit file and writes its stored presets into the unit.
    void DownloadUnitFile();
    void SetWorkStatus(int value);
    void SetUnitIp(std::uint32_t address);
    void OnAckReply();
    void OnUnitHeaderReply(std::span<const std::uint8_t> payload);
    void OnPresetBlockReply(std::span<const std::uint8_t> payload);
    void OnDownloadReply(std::span<const std::uint8_t> payload);
    // The link went: a running transfer ends and the windows are given back.
    void TransfersLinkLost();
    void tmUploadTimer();
    void UploadClick(QObject* Sender);
    void DownloadClick(QObject* Sender);
    void MemorizeClick(QObject* Sender);
    void bStoreClick(QObject* Sender);
    void bRecallClick(QObject* Sender);
    LTransferChain& Transfers();
    // Where the unit file dialogs go; nullptr restores the standard dialogs.
    void SetTransferFilePresenter(LFilePresenter* presenter);
    // The File menu's file operations (preset and unit files), behind that presenter.
    LFileOperations& FileOperations();

    // ---- level meters and status replies (MainMeters.cpp)
    // The level reply's payload; one too short to hold the levels is ignored.
    void OnLevelReply(std::span<const std::uint8_t> payload);
    void OnCompLedReply(std::uint8_t bits);
    void OnInputStatusReply(std::uint8_t bits);
    // The music input buttons' caption colours for a present and an absent signal.
    static QColor InputOnColor();
    static QColor InputOffColor();

    // ---- the unit session: the link, the send routine, the reply dispatch,
    // the handshake, the link watch and the transfers, without widgets
    // (session/LUnitSession.*). What follows forwards to it under the
    // names the rest of the program and the tests use.
    LUnitSession& Session() { return *FSession; }
    const LUnitSession& Session() const { return *FSession; }
    void SetLinkTimeout(std::uint32_t ms);
    void SetLinkRetries(std::uint32_t count);
    void SetHeartbeatPause(bool pause);
    bool IsOnline() const;
    // The links' messages; a message of a released generation never gets here.
    void Dispatch(const LinkMessage& message);
    void ActivateNetLink();

    // ---- start-up connection
    void tmStartConnectTimer();
    // The connect dialog's entry; until it exists, the demonstration mode is offered.
    std::function<void()> OnStartConnect;

    // ---- main menu and page navigation (MainMenu.cpp, MainPages.cpp)
    void BindMenuHandlers();
    void WorkingStatusHelpClick(QObject* Sender);
    void InfraredCodeClick(QObject* Sender);
    void Rs232CodeClick(QObject* Sender);
    void HidDataClick(QObject* Sender);
    void RvbClick(QObject* Sender);
    void ToneClick(QObject* Sender);
    void EchoEbEq1Click(QObject* Sender);
    void AboutClick(QObject* Sender);
    void OpenClick(QObject* Sender);
    void SaveClick(QObject* Sender);
    // A preset file into the model, the unit and the window; offline nothing is sent.
    void OpenPresetFile();
    void SavePresetFile();
    void Effect1Click(QObject* Sender);
    void rzbMenuInAClick(QObject* Sender);
    void rzbEqSelEchoClick(QObject* Sender);
    // 0 the echo EQ panel, 1 the reverb EQ panel.
    void ShowEffectEqPage(int page);
    void isEchoGainEnter(QObject* Sender);
    void isRvbGainEnter(QObject* Sender);
    void vrbFftGainMicAClick(QObject* Sender);
    void vrbFftGainEchoClick(QObject* Sender);
    // The band-table scroll boxes; the wheel is always marked handled.
    // A band's row out of its scroll box's view becomes the top row.
    void ScrollPeqRowIntoView(int channel, int row);
    void scbPeqInAMouseWheelDown(QObject* Sender, bool& Handled);
    void scbPeqInAMouseWheelUp(QObject* Sender, bool& Handled);
    void scbPeqInAMouseActivate(QObject* Sender);
    // The texts that name a state (connection, working status, microphone
    // link, on/off and mono/stereo buttons), as of now.
    void ApplyStateTexts();
    // The one microphone-link rule of the fills, the language switch and the
    // link buttons.
    bool MicsLinked() const;
    // The working-status label for the model's status, in the language.
    QString WorkingStatusText() const;

    // ---- connection: reply dispatch, handshake, connect operations, link
    // watch and the main window's timers (MainConnection.cpp)
    // Binds the timers and handlers; the constructor runs it.
    void CreateConnection();
    // Hands the connection's entries to the secondary windows once they exist.
    void WireConnectionWindows();
    // The other secondary windows' hosts, and the text tables every one of
    // them shows (MainWindowHosts.cpp).
    void WireSecondaryWindows();
    void RegisterTextHost();
    UnitCommandHost CommandHost();
    void OnLinkFrameMessage(const LinkMessage& message);
    void OnLinkErrorMessage(const LinkMessage& message);
    void ConnectCom();
    void ConnectUsb();
    void ConnectNet();
    void Disconnect();
    void SetDeviceAddress(int address);
    bool HasHidDevice() const;
    bool HasUnitIp() const;
    void SetComPortName(const QString& name, const QString& path);
    std::uint32_t GetUnitIp() const;
    void AssignUnitIp(std::uint32_t ip);
    void SetAutoIp(bool value);
    void OnScanReply(int sender, const ByteSeq& payload);
    void OnIdentityReply(int sender, const ByteSeq& payload);
    void OnStatusReply(int sender, const ByteSeq& payload);
    void OnUploadStartReply(int sender, const ByteSeq& payload);
    void OnCurrentPresetReply(std::uint8_t preset);
    void OnPresetNameReply(int sender, const ByteSeq& payload);
    void OnParamBlockReply(int sender, const ByteSeq& payload);
    void OnUnitIpReply(int sender, const ByteSeq& payload);
    void UnitReadFailed();
    // The one place that runs the connect dialog, the progress window and
    // the messages modally. A window whose modal loop is still on the stack
    // (closed, but beneath another loop) is never run again inside it: it
    // comes up once that loop has returned, if it is still wanted then.
    void ShowModalOnce(QWidget* w);
    // A connection lost without the operator's wish: what was cut short,
    // then the connect dialog at "Link Broken".
    void ShowLinkBroken();
    void tmCheckLinkTimer();
    void rzbMenuLinkClick();
    void tmComScanTimer();
    void tmDisconnectTimer();
    void tmLinkBrokenTimer();
    void tmPollingTimer();
    void tmInLevelDetTimer();
    void tmPtsTimer();
    void tmProcessShowTimer();
    void LinkIpAddrSettingClick();
    void UnitIpAddrChangeClick();
    void LockSetupClick();
    // The level and status replies (64, 65, 66), then the end of a preset
    // file's sending (MainMeters.cpp).
    void OnMeterReply(const LCmd& reply);
    // Closes the open link; all connection flags are cleared.
    void DropLinks();
    // No stale level while polling is stopped.
    void ClearLevelMeters();

    // ---- controls by name (case-insensitive, class checked)
    template <class T> T* Find(const QString& name) const { return FIndex.Find<T>(name); }
    QObject* FindObject(const QString& name) const { return FIndex.FindObject(name); }
    QWidget* ClientArea() const { return FClient; }
    QString Hint; // the product title; what another copy looks for

    // ---- members, all zero, false or empty at allocation. Grouped by the
    // part that writes them; the others only read them.

    // What the meters and status replies note (MainMeters.cpp): the address
    // a USB unit reports.
    struct MeterState {
        bool UsbIpApplied = false;
        std::uint32_t ReportedUnitIp = 0;
        // The controls every level reply sets, found by name once: the
        // names never change, and a control that goes reads as missing.
        bool Bound = false;
        std::array<QPointer<LProgressBar>, 7> Bars;
        std::array<QPointer<LProgressBar>, 7> Twins;
        std::array<QPointer<LLabel>, 7> Labels;
        std::array<QPointer<LLedLamp>, 4> Lamps;
        std::array<QPointer<LBmpButton>, 4> Inputs; // rzbIn1, rzbBackupIn1, rzbIn2, rzbBackupIn2
    };
    void BindMeters();
    MeterState Meters;

    // Transfers (MainTransfers.cpp, MainFileMenu.cpp; the chains keep their
    // own state in the session). FileLoadMark is FileSentMark from a preset
    // file's sending until the unit's next level reply.
    struct TransferPart {
        static constexpr int FileSentMark = 12;
        int FileLoadMark = 0;
        // A download was cut short after the unit's reset; told with the broken link.
        bool DownloadCut = false;
    };
    TransferPart Xfer;

    // Pages (MainPages.cpp, MainMenu.cpp).
    int CurrentPage = 0;
    int CurrentPreset = 0;

    // Strips (MainStrips*.cpp, MainEffects.cpp).
    struct StripState {
        int RepeatTag = 0;
        int MicABMode = 0;
        std::uint8_t ShowReverbCurve = 0;
        std::uint8_t ShowMicBCurve = 0;
        // The one hold of a delay-type slider: the slider, and whether a key
        // or a mouse button holds it. They belong to FHeldSlider alone.
        std::uint8_t SliderKeyHeld = 0;
        std::uint8_t SliderMouseHeld = 0;
        QPointer<LSlider> FHeldSlider;
    };
    StripState Strips;

    // The fill and the exit (TfmMain.cpp).
    std::uint8_t SuppressSend = 0;
    std::uint8_t ExitConfirmed = 0;

    // The model, and the curve calculators the EQ part draws from
    // (MainEq*.cpp): 0..8 by channel, 9..11 the volume page's views.
    std::unique_ptr<LUnitControl> UnitControl;
    std::array<std::unique_ptr<Plot>, 12> FPlots;

    // Outer size minus client size of the window the layout was made for.
    static constexpr int FrameWidth = 6;
    static constexpr int FrameHeight = 51;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // The session and the window's side of it (its host, MainSessionHost.h).
    void CreateSession();
    std::unique_ptr<LMainSessionHost> FHost;
    std::unique_ptr<LUnitSession> FSession;

    void CreateTransfers();

    void BuildFromInventory();
    QObject* CreateControl(const ControlSpec& def, QWidget* parent);
    void BuildMenu();
    void BindHandlers();
    void BindEqHandlers();
    void EnableEqTimer(const char* name);
    void EqTimerTick(const char* name);
    // When each redraw timer last ran, so that it runs at most once a frame.
    std::vector<std::pair<const char*, QElapsedTimer>> FEqTicks;
    QElapsedTimer& EqTickClock(const char* name);
    int FEqLastMouseX = -1, FEqLastMouseY = -1;
    void ApplyNetworkDefaults();
    void ApplyPlan(const MainLayoutPlan& plan);

    LControlIndex FIndex;
    QScrollArea* FScroll = nullptr;
    QWidget* FClient = nullptr;
    LSingleInstance* FGuard = nullptr;
    LSplash* FSplash = nullptr;
    std::array<LTextTable, 3> FTables; // English, simplified, traditional
    bool FBuilt = false;
};

inline TfmMain* fmMain = nullptr;

// Parses KQS_UNIT_ADDRESS's form HOST[:PORT] (an IPv4 address, port 1..65535).
// False on anything else; the outputs are left untouched then.
bool ParseUnitAddress(const QString& text, QString& host, int& port, std::uint32_t& ip);
