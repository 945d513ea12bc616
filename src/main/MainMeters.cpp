// The level meters, compressor lamps and input buttons fed by the unit's
// level (64), compressor (65) and input (66) replies.
#include "controls/LProgressBar.h"
#include "dialogs/TfmComp.h"
#include "dialogs/TfmNetworkSetup.h"
#include "dialogs/TfmProcess.h"
#include "main/TfmMain.h"
#include "platform/Controls.h"
#include "protocol/Commands.h"
#include "protocol/LevelReply.h"
#include "protocol/NetAddress.h"

#include <QTimer>

namespace {

// Meter m's control suffix: the inputs by letter, the outputs by digit.
QString MeterLetter(int m) {
    return m < 3 ? QString(QChar('A' + m)) : QString::number(m - 2);
}

// The compressor dialog's lamp follows the output it edits.
void MirrorCompDialog(int output, bool on) {
    if (fmComp && fmComp->ilrCompLed && fmComp->GetChannel() - 3 == output)
        fmComp->ilrCompLed->SetActive(on);
}

// The network dialogs show the unit's address and point the socket at it.
void ApplyUnitIp() {
    if (fmNetworkSetup)
        fmNetworkSetup->ApplyUnitIp();
}

} // namespace

// On the dark buttons the normal caption stands for the original's black.
QColor TfmMain::InputOnColor() {
    return Theme::Text;
}
QColor TfmMain::InputOffColor() {
    return QColor(255, 255, 0);
}

void TfmMain::BindMeters() {
    Meters.Bound = true;
    for (int m = 0; m < LevelReply::MeterCount; ++m) {
        const QString x = MeterLetter(m);
        Meters.Bars[m] = Find<LProgressBar>((m < 3 ? "pbLevelBackupIn" : "pbLevelOut") + x);
        if (m >= 3)
            Meters.Twins[m] = Find<LProgressBar>("pbLevelBackupOut" + x);
        Meters.Labels[m] = Find<LLabel>("Label" + x);
    }
    for (int i = 0; i < 4; ++i)
        Meters.Lamps[i] = Find<LLedLamp>("ilrCompLedOut" + QString::number(i + 1));
    int k = 0;
    for (const char* n : {"rzbIn1", "rzbBackupIn1", "rzbIn2", "rzbBackupIn2"})
        Meters.Inputs[k++] = Find<LBmpButton>(n);
}

void TfmMain::OnLevelReply(std::span<const std::uint8_t> payload) {
    const auto reply = DecodeLevelReply(payload);
    if (!reply)
        return;
    if (!Meters.Bound)
        BindMeters();
    for (int m = 0; m < LevelReply::MeterCount; ++m) {
        const LevelMeterReading& r = reply->meters[m];
        LProgressBar* bar = Meters.Bars[m];
        if (!bar)
            return;
        bar->SetPosition(r.position);
        if (m >= 3) {
            LProgressBar* twin = Meters.Twins[m];
            if (!twin)
                return;
            twin->SetPosition(r.position);
        }
        LLabel* label = Meters.Labels[m];
        if (!label)
            return;
        label->SetCaption(r.label);
    }
    for (int i = 0; i < 4; ++i) {
        LLedLamp* led = Meters.Lamps[i];
        if (!led)
            return;
        const bool on = (reply->compBits >> i & 1) && UnitControl && UnitControl->GetComp(3 + i).ratio != 0;
        led->SetActive(on);
        MirrorCompDialog(i, on);
    }
    const QColor in1 = reply->inputBits & 0x02 ? InputOnColor() : InputOffColor();
    const QColor in2 = reply->inputBits & 0x04 ? InputOnColor() : InputOffColor();
    for (int k = 0; k < 4; ++k)
        if (LBmpButton* b = Meters.Inputs[k])
            b->SetCaptionColor(k < 2 ? in1 : in2);

    if (reply->keyShift && UnitControl && *reply->keyShift != UnitControl->GetKeyShift()) {
        // Shown only: the model keeps its own value and nothing goes back.
        const std::uint8_t saved = SuppressSend;
        SuppressSend = 1;
        if (auto* ud = Find<LUpDown>("udKeyShiftInC"))
            ud->SetPosition(*reply->keyShift);
        if (auto* box = Find<LValueBox>("cvdKeyShiftInC"))
            box->SetText(KeyShiftText(*reply->keyShift));
        SuppressSend = saved;
    }
    if (reply->netFlag) {
        const bool flag = *reply->netFlag != 0;
        const bool usb = Session().OpenLinkKind() == LinkKind::Usb;
        if (auto* m = Find<LMenuItem>("UnitIpAddrChange"))
            m->setVisible(flag && usb);
        if (usb && !Meters.UsbIpApplied) {
            Meters.UsbIpApplied = true;
            // The reported address steers the network link later on: only a
            // usable unicast address is taken.
            if (flag && Meters.ReportedUnitIp != 0 && IsUsableUnicastIp(Meters.ReportedUnitIp)) {
                AssignUnitIp(Meters.ReportedUnitIp);
                ApplyUnitIp();
            }
        }
    }
    if (reply->factoryFlag)
        if (auto* m = Find<LMenuItem>("FactoryDefault"))
            m->setVisible(*reply->factoryFlag == 0);
}

void TfmMain::OnCompLedReply(std::uint8_t bits) {
    for (int i = 0; i < 4; ++i) {
        auto* led = Find<LLedLamp>("ilrCompLedOut" + QString::number(i + 1));
        if (!led)
            break;
        const bool on = (bits >> i & 1) && UnitControl && UnitControl->GetComp(3 + i).ratio != 0;
        led->SetActive(on);
        MirrorCompDialog(i, on);
    }
}

void TfmMain::OnInputStatusReply(std::uint8_t bits) {
    if (auto* b = Find<LBmpButton>("rzbIn1"))
        b->SetCaptionColor(bits & 0x02 ? InputOnColor() : InputOffColor());
    if (auto* b = Find<LBmpButton>("rzbIn2"))
        b->SetCaptionColor(bits & 0x04 ? InputOnColor() : InputOffColor());
}

void TfmMain::OnMeterReply(const LCmd& reply) {
    const ByteSeq& p = reply.Payload();
    switch (reply.Code()) {
    case RPL_LEVELS:
        OnLevelReply(p);
        // The first level reply after a preset file went out ends its sending.
        if (Xfer.FileLoadMark == TransferPart::FileSentMark) {
            Xfer.FileLoadMark = 0;
            if (auto* t = Find<QTimer>("tmPolling"); t && !t->isActive())
                t->start();
            if (fmProcess)
                fmProcess->CloseProcess();
        }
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
}
