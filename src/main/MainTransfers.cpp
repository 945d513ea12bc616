// The main window's side of the preset and unit transfers: the chains run in
// LTransferChain; here they meet the window's timers, labels, progress and
// message windows, the file dialogs and the preset dialogs.
#include "dialogs/TfmInformation.h"
#include "dialogs/TfmProcess.h"
#include "dialogs/TfmRecallPreset.h"
#include "dialogs/TfmStoreName.h"
#include "dialogs/TfmStorePreset.h"
#include "link/LTransferChain.h"
#include "main/LFileOperations.h"
#include "main/MainStrips.h"
#include "main/TfmMain.h"
#include "platform/AnsiText.h"
#include "platform/ControlsPresenter.h"
#include "platform/FilePresenter.h"
#include "protocol/Commands.h"
#include "protocol/NetAddress.h"

#include <QTimer>

namespace {

void Enable(QTimer* t) {
    if (t && !t->isActive())
        t->start();
}

// Hands every call to the presenter in use, so that the file operations keep
// their last file name across a change of presenter.
class ForwardingFilePresenter : public LFilePresenter {
public:
    explicit ForwardingFilePresenter(TfmMain* main) : FMain(main), FStandard(main) {}
    LFilePresenter* Current = nullptr;
    QString OpenFile(const QString& filter) override { return Use().OpenFile(filter); }
    QString SaveFile(const QString& filter, const QString& initialName) override {
        return Use().SaveFile(filter, initialName);
    }
    QString ChooseFolder() override { return Use().ChooseFolder(); }
    // The file messages go to the information window like every other
    // message to the operator, with its caption and button in the language
    // in force.
    void ShowMessage(const QString& text) override {
        if (Current || !fmInformation) {
            Use().ShowMessage(text);
            return;
        }
        // Every file message is an error but the one that asks for a unit.
        const bool info = text == FMain->GetSidText("SID_INFO_CON_FIRST");
        fmInformation->SetMessage(text, info ? TfmInformation::Sign::Info : TfmInformation::Sign::Error);
        FMain->ShowModalOnce(fmInformation);
    }

private:
    LFilePresenter& Use() { return Current ? *Current : FStandard; }
    TfmMain* FMain;
    LDialogFilePresenter FStandard;
};

} // namespace

class LMainTransferHost final : public ITransferHost, public IPresetHost {
public:
    explicit LMainTransferHost(TfmMain& m)
        : M(m), Chain(*this, m.Xfer.TransferState), Files(&m),
          FileOps(Files, [&m](const QString& id) { return m.GetSidText(id); }) {}

    // ---- ITransferHost
    void SendCommand(const LCmd& cmd, bool force, bool framed) override { M.SendCommand(cmd, force, framed); }
    int GetDeviceAddress() const override { return M.GetDeviceAddress(); }
    bool IsOnline() const override { return M.Conn.Online != 0; }
    LUnitControl* Model() override { return M.UnitControl.get(); }
    void SetLinkTimeout(int ms) override { M.SetLinkTimeout(static_cast<std::uint32_t>(ms)); }
    void SetLinkIdleLimit(int ticks) override { M.SetLinkIdleLimit(ticks); }
    int CurrentPreset() const override { return M.CurrentPreset; }
    void SetCurrentPreset(int preset) override { M.CurrentPreset = preset; }
    void ShowPresetLabels(int preset, std::span<const std::uint8_t> name) override {
        if (auto* l = M.Find<LLabel>("lbPstNum"))
            l->SetCaption(preset >= 1 ? QString::asprintf("U%02d", preset) : QStringLiteral("F01"));
        if (auto* l = M.Find<LLabel>("lbPstName"))
            l->SetCaption(StripText::PresetNameCaption(QByteArrayView(name.data(), qsizetype(name.size()))));
    }
    void StopLevels() override {
        if (auto* t = M.Find<QTimer>("tmInLevelDet"))
            t->stop();
        M.ClearLevelMeters();
    }
    void StartLevels() override { Enable(M.Find<QTimer>("tmInLevelDet")); }
    void StartPolling() override { Enable(M.Find<QTimer>("tmPolling")); }
    void ShowProgress(const char* sid, int max, bool modal) override {
        if (!fmProcess)
            return;
        fmProcess->SetStatusText(M.GetSidText(sid));
        fmProcess->SetMax(max);
        fmProcess->SetPosition(0);
        if (modal)
            M.ShowModalOnce(fmProcess);
        else
            Presenter().Show(fmProcess);
    }
    void SetProgressPosition(int position) override {
        if (fmProcess)
            fmProcess->SetPosition(position);
    }
    int ProgressPosition() const override { return fmProcess ? fmProcess->Position() : 0; }
    int ProgressMax() const override { return fmProcess ? fmProcess->Max() : 0; }
    void CloseProgress() override {
        if (!fmProcess)
            return;
        fmProcess->CloseProcess();
        fmProcess->SetStatusText(QString());
    }
    void SetMainEnabled(bool enabled) override {
        const bool was = M.isEnabled();
        M.setEnabled(enabled);
        // Only a window given back takes the focus; a search under way keeps its dialog in front.
        if (enabled && !was)
            M.activateWindow();
    }
    void ShowMessage(const char* sid) override {
        if (!fmInformation)
            return;
        fmInformation->SetMessage(M.GetSidText(sid), TfmInformation::SignOf(sid));
        M.ShowModalOnce(fmInformation);
    }
    void OnUnitHeader(std::span<const std::uint8_t> header) override {
        if (Model())
            Model()->SetUnitHeader(header);
    }
    void OnPresetSlotBlock(int slot, std::span<const std::uint8_t> payload) override {
        if (Model())
            Model()->OnPresetSlotBlock(slot, payload);
    }
    void ScheduleUnitFileWrite() override { Enable(M.Find<QTimer>("tmUpload")); }
    void ScheduleDisconnect() override { Enable(M.Find<QTimer>("tmDisconnect")); }

    // ---- IPresetHost
    bool StorePreset(int slot, const QByteArray& name) override { return M.StorePreset(slot, name); }
    void RecallPreset(int preset) override { M.RecallPreset(preset); }
    bool IsDemonstration() const override { return M.Conn.Demonstration; }

    TfmMain& M;
    LTransferChain Chain;
    ForwardingFilePresenter Files;
    LFileOperations FileOps;
};

void TfmMain::CreateTransfers() {
    FTransfers = std::make_shared<LMainTransferHost>(*this);
    SetPresetHost(FTransfers.get());
    OnTransferReply = [this](const LCmd& reply) {
        const ByteSeq& p = reply.Payload();
        switch (reply.Code()) {
        case RPL_ACK:
            OnAckReply();
            break;
        case RPL_EEPROM:
            OnUnitHeaderReply(p);
            break;
        case RPL_PRESET_BLOCK:
            OnPresetBlockReply(p);
            break;
        case RPL_DOWNLOAD:
            OnDownloadReply(p);
            break;
        default:
            break;
        }
    };
    OnMeterReply = [this](const LCmd& reply) {
        const ByteSeq& p = reply.Payload();
        switch (reply.Code()) {
        case RPL_LEVELS:
            OnLevelReply(p);
            break;
        case RPL_COMP_ACTIVE:
            if (!p.empty())
                OnCompLedReply(p[0]);
            break;
        case RPL_INPUT_STATE:
            if (!p.empty())
                OnInputStatusReply(p[0]);
            break;
        default:
            break;
        }
    };
    if (auto* t = Find<QTimer>("tmUpload"))
        connect(t, &QTimer::timeout, this, &TfmMain::tmUploadTimer);
    if (auto* m = Find<LMenuItem>("Upload"))
        m->OnClick = [this](QObject* s) { UploadClick(s); };
    if (auto* m = Find<LMenuItem>("Download"))
        m->OnClick = [this](QObject* s) { DownloadClick(s); };
    for (const char* n : {"Memorize", "Forget", "U01"})
        if (auto* m = Find<LMenuItem>(n))
            m->OnClick = [this](QObject* s) { MemorizeClick(s); };
    if (auto* b = Find<LBmpButton>("bStore"))
        b->OnClick = [this](QObject* s) { bStoreClick(s); };
    if (auto* b = Find<LBmpButton>("bRecall"))
        b->OnClick = [this](QObject* s) { bRecallClick(s); };
}

LTransferChain& TfmMain::Transfers() {
    return FTransfers->Chain;
}

void TfmMain::SetTransferFilePresenter(LFilePresenter* presenter) {
    FTransfers->Files.Current = presenter;
}

LFileOperations& TfmMain::FileOperations() {
    return FTransfers->FileOps;
}

bool TfmMain::StorePreset(int slot, const QByteArray& name) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.constData());
    return Transfers().StorePreset(slot, std::span<const std::uint8_t>(bytes, std::size_t(name.size())));
}

void TfmMain::RecallPreset(int preset) {
    Transfers().RecallPreset(preset);
}
void TfmMain::UploadUnit() {
    Transfers().UploadUnit();
}
void TfmMain::ReadStoredPreset(int slot) {
    Transfers().ReadStoredPreset(slot);
}
void TfmMain::DownloadNextPreset() {
    Transfers().DownloadNextPreset();
}
void TfmMain::OnAckReply() {
    Transfers().OnAckReply();
}
void TfmMain::OnUnitHeaderReply(std::span<const std::uint8_t> payload) {
    Transfers().OnUnitHeaderReply(payload);
}
void TfmMain::OnPresetBlockReply(std::span<const std::uint8_t> payload) {
    Transfers().OnPresetBlockReply(payload);
}
void TfmMain::OnDownloadReply(std::span<const std::uint8_t> payload) {
    Transfers().OnDownloadReply(payload);
}
void TfmMain::TransfersLinkLost() {
    if (FTransfers && Transfers().LinkLost())
        Xfer.DownloadCut = true;
}

void TfmMain::DownloadUnitFile() {
    UnitFile::Content content;
    if (FTransfers->FileOps.ReadUnitFile(Conn.Online != 0, content) != LFileOperations::Result::Done)
        return;
    Transfers().StartDownload(content.header, content.records);
}

void TfmMain::tmUploadTimer() {
    auto* t = Find<QTimer>("tmUpload");
    if (!t || !t->isActive())
        return;
    Enable(Find<QTimer>("tmInLevelDet"));
    t->stop();
    if (UnitControl)
        FTransfers->FileOps.SaveUnitFile(*UnitControl);
}

void TfmMain::SetWorkStatus(int value) {
    static const char* const sids[] = {"SID_MEMORIZE", "SID_FORGET", "SID_U01"};
    if (auto* l = Find<LLabel>("lbWorkingStatus")) {
        QString text = GetSidText("SID_WORK_STATUS") + " : ";
        if (value >= 0 && value <= 2)
            text += GetSidText(sids[value]);
        l->SetCaption(text);
    }
    if (UnitControl)
        UnitControl->SetWorkStatus(static_cast<std::uint16_t>(value));
    SendCommand(CM_MCS_CMD(static_cast<std::uint8_t>(Conn.DeviceAddress), MCS_WORK_STATUS,
                           static_cast<std::uint8_t>(value)),
                true, true);
    SetLinkTimeout(10000);
    SetLinkIdleLimit(15);
}

void TfmMain::SetUnitIp(std::uint32_t address) {
    // A unit given an address nobody can reach is lost to the network.
    if (address == Conn.UnitIp || !IsUsableUnicastIp(address))
        return;
    Conn.UnitIp = address;
    SendCommand(CM_MCS_CMD(NetConfigAddress, MCS_SET_IP, std::uint8_t(address >> 24),
                           std::uint8_t(address >> 16), std::uint8_t(address >> 8), std::uint8_t(address)),
                true, true);
}

void TfmMain::UploadClick(QObject*) {
    UploadUnit();
}
void TfmMain::DownloadClick(QObject*) {
    DownloadUnitFile();
}

void TfmMain::MemorizeClick(QObject* Sender) {
    auto* item = qobject_cast<LMenuItem*>(Sender);
    if (!item)
        return;
    const int tag = ControlTag(item);
    const char* const names[] = {"Memorize", "Forget", "U01"};
    for (int i = 0; i < 3; ++i)
        if (auto* m = Find<LMenuItem>(names[i]))
            m->SetChecked(i == tag);
    SetWorkStatus(tag);
}

void TfmMain::bStoreClick(QObject*) {
    if (!fmStorePreset)
        return;
    fmStorePreset->lPresetSelect->SetCaption("Store Preset");
    Presenter().ShowModal(fmStorePreset);
}

void TfmMain::bRecallClick(QObject*) {
    if (!fmRecallPreset)
        return;
    fmRecallPreset->lPresetSelect->SetCaption("Recall Preset");
    Presenter().ShowModal(fmRecallPreset);
}
