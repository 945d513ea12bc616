#include "main/MainInventory.h"
#include "main/TfmMain.h"

#include "controls/TMyPEQGain.h"

QString TfmMain::GetSidText(const QString& id) const {
    const int table = Language == "English" ? 0 : Language == "ChineseBIG5" ? 2 : 1;
    return FTables[table].Lookup(id);
}

void TfmMain::ChineseSimplifiedClick(QObject* Sender) {
    auto* item = qobject_cast<LMenuItem*>(Sender);
    if (!item)
        return;
    switch (ControlTag(item)) {
    case 0:
        Language = "ChineseGB";
        break;
    case 1:
        Language = "ChineseBIG5";
        break;
    case 2:
        Language = "English";
        break;
    default:
        return;
    }
    if (item->Checked())
        return;
    for (const char* n : {"ChineseSimplified", "ChineseTraditional", "English"})
        if (auto* m = Find<LMenuItem>(n))
            m->SetChecked(m == item);
    ApplyLanguage();
    for (int c = 0; c < 9; ++c)
        if (auto* peq = Find<TMyPEQGain>("peqPeq" + ChannelSuffix(c)))
            peq->update();
}

void TfmMain::ApplyLanguage() {
    auto set = [this](const QString& name, const QString& text) {
        QObject* o = FindObject(name);
        if (auto* l = qobject_cast<LLabel*>(o))
            l->SetCaption(text);
        else if (auto* b = qobject_cast<LControlBase*>(o))
            b->SetCaption(text);
        else if (auto* m = qobject_cast<LMenuItem*>(o))
            m->SetCaption(text);
    };
    auto down = [this](const QString& name) {
        auto* b = Find<LBmpButton>(name);
        return b && b->Down();
    };

    // State rows.
    set("Connect", GetSidText(Linked == 1 ? "SID_DISCONNECT" : "SID_CONNECT"));
    set("rzbMenuLink", GetSidText(Linked == 1 ? "SID_LINK" : "SID_UNLINK"));
    const int status = UnitControl ? UnitControl->GetWorkStatus() : -1;
    const char* const statusSid[] = {"SID_MEMORIZE", "SID_FORGET", "SID_U01"};
    if (status >= 0 && status <= 2)
        set("lbWorkingStatus", GetSidText("SID_WORK_STATUS") + " : " + GetSidText(statusSid[status]));
    auto* andB = Find<LPowerButton>("vrbMicAandB");
    const bool linked = UnitControl && UnitControl->GetMicLink() == 1;
    set("rzbMenuInA", GetSidText(linked ? "SID_VOL_MIC" : "SID_PANEL_MICA"));
    if (auto* b = Find<QWidget>("rzbMenuInB"))
        b->setEnabled(!linked);
    set("lbFftChannelInA", GetSidText(linked ? "SID_VOL_MIC" : "SID_PANEL_MICA"));
    set("lbGainInA", GetSidText(andB && andB->Active() ? "SID_MIC_LEVEL" : "SID_MICA_LEVEL"));
    for (const char* s : {"InA", "InB"}) {
        set(QString("rzbInv") + s,
            GetSidText(down(QString("rzbInv") + s) ? "SID_MIC_INV_ON" : "SID_MIC_INV_OFF"));
        set(QString("rzbGate") + s,
            GetSidText(down(QString("rzbGate") + s) ? "SID_MIC_GATE_ON" : "SID_MIC_GATE_OFF"));
    }
    set("rzbGateInC", GetSidText(down("rzbGateInC") ? "SID_MUSIC_GATE_ON" : "SID_MUSIC_GATE_OFF"));
    for (int d = 1; d <= 4; ++d) {
        const QString name = QString("rzbPhaseOut%1").arg(d);
        set(name, GetSidText(QString("SID_OUT%1_INV_%2").arg(d).arg(down(name) ? "ON" : "OFF")));
    }
    const bool stereo = down("rzbEchoStereo");
    set("lbEchoRepeat", GetSidText(stereo ? "SID_OUT5_REPEAT_STEREO" : "SID_OUT5_REPEAT_MONO"));
    set("lbEchoDelay", GetSidText(stereo ? "SID_OUT5_DELAY_STEREO" : "SID_OUT5_DELAY_MONO"));

    // Fixed rows: every control whose row names a text id.
    for (const ControlSpec& s : MainInventory())
        if (!s.sid.isEmpty())
            set(s.name, GetSidText(s.sid));
    for (auto [item, sid] : {std::pair{"Memorize", "SID_MEMORY_MEG"}, std::pair{"Forget", "SID_FORGET_MEG"},
                             std::pair{"U01", "SID_U01_MEG"}})
        if (auto* m = Find<LMenuItem>(item))
            m->SetHint(GetSidText(sid));

    for (int c = 0; c < 9; ++c) {
        auto* peq = Find<TMyPEQGain>("peqPeq" + ChannelSuffix(c));
        if (!peq)
            continue;
        for (int k = 0; k < 5; ++k)
            peq->SetEqTypeString(GetSidText(QString("SID_EQ_TYPE%1").arg(k)), k);
        peq->SetBypassString(GetSidText("SID_EQ_BYPASS"));
        peq->ChangeLanguage();
    }
}
