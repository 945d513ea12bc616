/*
 * Edits three filters, each with a frequency slider and a type list, and sends every change to the
 * unit at once. The controls of one filter share a tag, 0 to 2, which is also their index in the
 * arrays; the handlers take it from the sender and pass it to Send. There is no loading flag, so
 * any change that reaches a handler goes on to Send.
 */
#include "dialogs/TfmEchoFbEq.h"

#include "dialogs/DialogBuild.h"
#include "dialogs/EffectTexts.h"
#include "protocol/Commands.h"

QString TfmEchoFbEq::FreqText(int index) {
    return FreqIndexText(index, false, true);
}

TfmEchoFbEq::TfmEchoFbEq(QWidget* parent) : LSecondaryWindow("fmEchoFbEq", parent) {
    setWindowTitle(QString::fromUtf8("回聲回授均衡設定"));
    setFixedSize(314, 337);
    const char* const captions[] = {"低切", "高切", "後高切"};
    // Starting slider position and list index for each filter; type 1 is "BW -6" and type 0 is
    // "BYPASS".
    const int positions[] = {23, 286, 273};
    const int types[] = {1, 1, 0};
    // The index in this list is the type value Send puts in the command, so reordering the entries
    // would change what is sent.
    const QStringList items = {"BYPASS", "BW -6", "BL  -6", "BW-12", "BL -12", "LR -12"};
    for (int i = 0; i < 3; ++i) {
        // Object names count from 1, while tags and array indexes count from 0.
        const QString d = QString::number(i + 1);
        auto* g = MakeGroup(this, "rzgEchoEq" + d, QString::fromUtf8(captions[i]),
                            QRect(10 + i * 100, 10, 94, 317));
        MakeLabel(g, "lbEchoEqFreq" + d, QString::fromUtf8("頻率"), QRect(4, 24, 86, 16));
        isEchoEqFreq[i] =
            MakeSlider(g, "isEchoEqFreq" + d, {0, 300, 15, positions[i], i}, QRect(27, 44, 40, 190));
        cvdEchoEqFreq[i] = MakeValueBox(g, "cvdEchoEqFreq" + d, QRect(6, 242, 82, 24));
        cvdEchoEqFreq[i]->SetText(FreqText(isEchoEqFreq[i]->Position()));
        rzcEchoEqType[i] = new LComboBox(g);
        rzcEchoEqType[i]->setObjectName("rzcEchoEqType" + d);
        rzcEchoEqType[i]->setEditable(false);
        rzcEchoEqType[i]->SetItems(items);
        rzcEchoEqType[i]->SetItemIndex(types[i]);
        SetControlTag(rzcEchoEqType[i], i);
        rzcEchoEqType[i]->setGeometry(6, 278, 82, 26);
        // Attached last, so that setting the starting values above cannot send a command.
        isEchoEqFreq[i]->OnChange = [this](QObject* s) { isEchoEqFreq1Change(s); };
        rzcEchoEqType[i]->OnChange = [this](QObject* s) { rzcEchoEqType1Change(s); };
    }
}

// A command carries the filter's frequency and type together, so changing one also sends the
// other's present value. The tag must be 0 to 2, which both callers check, because it indexes the
// arrays unchecked here. When sending is not possible the change is dropped, though the controls
// keep it.
void TfmEchoFbEq::Send(int tag) {
    if (!Unit.CanSend())
        return;
    Unit.SendCommand(CM_MCS_ECHO_FB_EQ(std::uint8_t(Unit.GetDeviceAddress()), std::uint8_t(tag),
                                       EchoFbEqBandKind[tag], std::uint16_t(isEchoEqFreq[tag]->Position()),
                                       std::uint8_t(rzcEchoEqType[tag]->ItemIndex())),
                     false);
}

void TfmEchoFbEq::isEchoEqFreq1Change(QObject* Sender) {
    auto* s = qobject_cast<LSlider*>(Sender);
    // A sender of the wrong kind gives -1 and is turned away by the range check.
    const int tag = s ? ControlTag(s) : -1;
    if (tag < 0 || tag > 2)
        return;
    // The text follows the slider even when nothing can be sent.
    cvdEchoEqFreq[tag]->SetText(FreqText(s->Position()));
    Send(tag);
}

void TfmEchoFbEq::rzcEchoEqType1Change(QObject* Sender) {
    auto* c = qobject_cast<LComboBox*>(Sender);
    const int tag = c ? ControlTag(c) : -1;
    if (tag < 0 || tag > 2)
        return;
    Send(tag);
}
