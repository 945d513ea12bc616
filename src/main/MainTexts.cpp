/*
 * Rewrites the captions that depend on the window's state. ApplyStateTexts picks a text id from
 * the link, the microphones or a button's position, looks it up with GetSidText and hands the
 * result to SetCaptionOf, which deals with the kinds of control. Button positions are only read,
 * so the pass can be repeated after a change of language or state.
 */
#include "main/TfmMain.h"

namespace {

// A null object fails all three casts, so a missing control is passed over silently.
void SetCaptionOf(QObject* o, const QString& text) {
    if (auto* l = qobject_cast<LLabel*>(o))
        l->SetCaption(text);
    else if (auto* b = qobject_cast<LControlBase*>(o))
        b->SetCaption(text);
    else if (auto* m = qobject_cast<LMenuItem*>(o))
        m->SetCaption(text);
}

} // namespace

void TfmMain::ApplyStateTexts() {
    auto set = [this](const QString& name, const char* id) {
        SetCaptionOf(FindObject(name), GetSidText(id));
    };
    // A button that isn't found counts as up and gets the OFF or mono text.
    auto down = [this](const QString& name) {
        auto* b = Find<LBmpButton>(name);
        return b && b->Down();
    };

    set("Connect", Session().IsLinked() ? "SID_DISCONNECT" : "SID_CONNECT");
    set("rzbMenuLink", Session().IsLinked() ? "SID_LINK" : "SID_UNLINK");
    // Every status, known or not, reads in the language now chosen.
    SetCaptionOf(FindObject("lbWorkingStatus"), WorkingStatusText());
    const bool micsLinked = MicsLinked();
    set("rzbMenuInA", micsLinked ? "SID_VOL_MIC" : "SID_PANEL_MICA");
    // While the microphones are linked, the InA captions speak for both and this button is
    // disabled.
    if (auto* b = Find<QWidget>("rzbMenuInB"))
        b->setEnabled(!micsLinked);
    set("lbFftChannelInA", micsLinked ? "SID_VOL_MIC" : "SID_PANEL_MICA");
    set("lbGainInA", micsLinked ? "SID_MIC_LEVEL" : "SID_MICA_LEVEL");
    for (const char* s : {"InA", "InB"}) {
        set(QString("rzbInv") + s, down(QString("rzbInv") + s) ? "SID_MIC_INV_ON" : "SID_MIC_INV_OFF");
        set(QString("rzbGate") + s, down(QString("rzbGate") + s) ? "SID_MIC_GATE_ON" : "SID_MIC_GATE_OFF");
    }
    set("rzbGateInC", down("rzbGateInC") ? "SID_MUSIC_GATE_ON" : "SID_MUSIC_GATE_OFF");
    // The number goes into both the control name and the text id: for d = 3 with rzbPhaseOut3
    // down, the id is SID_OUT3_INV_ON.
    for (int d = 1; d <= 4; ++d) {
        const QString name = QString("rzbPhaseOut%1").arg(d);
        SetCaptionOf(FindObject(name),
                     GetSidText(QString("SID_OUT%1_INV_%2").arg(d).arg(down(name) ? "ON" : "OFF")));
    }
    const bool stereo = down("rzbEchoStereo");
    set("lbEchoRepeat", stereo ? "SID_OUT5_REPEAT_STEREO" : "SID_OUT5_REPEAT_MONO");
    set("lbEchoDelay", stereo ? "SID_OUT5_DELAY_STEREO" : "SID_OUT5_DELAY_MONO");
}
