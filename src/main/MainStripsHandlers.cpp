// The channel strips' handlers: levels and limits, switches, dynamics,
// delays, balances, key shift, exciter and enhancer links, microphone link.
#include "main/MainStrips.h"
#include "main/TfmMain.h"

#include "dialogs/TfmBbe.h"
#include "dialogs/TfmComp.h"
#include "dialogs/TfmExciter.h"
#include "dialogs/TfmMicABSelect.h"
#include "platform/ControlsPresenter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <cmath>
#include <vector>

namespace {

// Turns clicks, slider moves and typed values on the channel strips into calls on UnitControl, and
// keeps the copies of a control on the other panels at the same value. Handlers read the channel
// from the sender's tag, and those with partner controls look them up before sending, so a missing
// one stops the action. Moving a slider in code runs its change handler again; SuppressSend marks
// the moves that must not be sent. Limits pass through LimitStep for buttons and LimitCommit for
// typed text, linked by FLimitCommits, while Strips.RepeatTag tells the repeat timers which button
// is held.
void SetBoxText(QObject* box, const QString& text) {
    if (auto* b = qobject_cast<LValueBox*>(box))
        b->SetText(text);
    else if (auto* l = qobject_cast<LLabel*>(box))
        l->SetCaption(text);
}

// Key codes may come as the plain carriage return 13 or as Qt's own values, which lie far above
// the character range, so both forms are tested.
bool IsEnterKey(int key) {
    return key == 13 || key == Qt::Key_Return || key == Qt::Key_Enter;
}

// One slider of a limited level family: the boxes its step 1 writes, and
// what it moves or writes afterwards (true: a slider, false: a text).
struct VolumeMember {
    // Written before the limit is checked, so these boxes can briefly show a number above it.
    std::vector<const char*> firstBoxes;
    // Reached only when the position is within the limit. The flag decides whether the name must
    // resolve to a slider or to a text control.
    std::vector<std::pair<bool, const char*>> after;
};

// %1 is the music channel's letter.
const VolumeMember VolumeMembers[] = {
    {{"cvdMicVol", "cvdMicVolBackup1", "cvdMicVolBackup2", "lbMicVolExtraNum"},
     {{true, "isMicVolBackup1"}, {true, "isMicVolBackup2"}, {true, "isMicVolExtra"}}},
    {{"cvdMicVolBackup1", "cvdMicVol", "cvdMicVolBackup2", "lbMicVolExtraNum"},
     {{true, "isMicVol"}, {true, "isMicVolBackup2"}, {true, "isMicVolExtra"}}},
    {{"cvdMicVolBackup2", "cvdMicVol", "cvdMicVolBackup1", "lbMicVolExtraNum"},
     {{true, "isMicVol"}, {true, "isMicVolBackup1"}, {true, "isMicVolExtra"}}},
    {{"cvdMicVol", "cvdMicVolBackup1", "cvdMicVolBackup2", "lbMicVolExtraNum"},
     {{true, "isMicVolBackup1"}, {true, "isMicVolBackup2"}, {true, "isMicVol"}}},
    {{"cvdGainIn%1"},
     {{true, "isGainBackupIn%1"},
      {true, "isGainExtraIn%1"},
      {false, "cvdGainBackupIn%1"},
      {false, "lbGainExtraNumIn%1"}}},
    {{"cvdGainBackupIn%1"},
     {{true, "isGainIn%1"},
      {true, "isGainExtraIn%1"},
      {false, "cvdGainIn%1"},
      {false, "lbGainExtraNumIn%1"}}},
    {{"cvdGainIn%1"},
     {{true, "isGainBackupIn%1"},
      {true, "isGainIn%1"},
      {false, "cvdGainBackupIn%1"},
      {false, "lbGainExtraNumIn%1"}}},
    {{"cvdGainBackupOut5"},
     {{true, "isGainOut5"},
      {false, "cvdGainOut5"},
      {true, "isGainExtraOut5"},
      {false, "lbGainExtraNumOut5"}}},
    {{"cvdGainBackupOut5"}, {{true, "isGainOut5"}, {false, "cvdGainOut5"}, {false, "lbGainExtraNumOut5"}}},
};

// The holders and boxes of one limit, the first panel first.
struct LimitFamily {
    // The index that UnitControl's limit calls take; it equals the tag.
    int channel = 0;
    QStringList holders, boxes;
};

// Builds the control names of one limit from its tag. The order of the lists matters, because
// LimitPanelOf returns an index into them.
LimitFamily LimitFamilyOf(int tag) {
    if (tag == 0)
        return {0,
                {"udMicLimit", "udMicLimitBackup1", "udMicLimitBackup2"},
                {"cvdMicLimit", "cvdMicLimitBackup1", "cvdMicLimitBackup2"}};
    // Tag 2 gives "InC", so the first holder is "udLimitInC"; tag 7 gives 7 - 2 = 5 and
    // "udLimitOut5".
    const QString s = tag <= 2 ? QString("In") + QChar('A' + tag) : QString("Out%1").arg(tag - 2);
    return {tag, {"udLimit" + s, "udLimitBackup" + s}, {"cvdLimit" + s, "cvdLimitBackup" + s}};
}

// Which panel of its limit a button or box sits on.
int LimitPanelOf(const QObject* control, int tag) {
    // Works for buttons and boxes alike, since both carry the panel in their name:
    // "rzbMicLimitAddBackup2" and "cvdMicLimitBackup2" give 2.
    const QString n = control->objectName();
    if (tag == 0)
        return n.contains("Backup1") ? 1 : n.contains("Backup2") ? 2 : 0;
    return n.contains("Backup") ? 1 : 0;
}

// Accepts null and answers false, so the result of focusWidget() can be passed without a check.
bool IsLimitBox(const QObject* o) {
    if (!qobject_cast<const LValueBox*>(o))
        return false;
    const QString n = o->objectName();
    return n.startsWith("cvdMicLimit") || n.startsWith("cvdLimit");
}

} // namespace

// ------------------------------------------------------------------ volume and gain sliders

void TfmMain::VolumeChange(QObject* Sender, int member, const QString&) {
    // Shared by the nine slider handlers below; member is the row in VolumeMembers. It shows the
    // position, holds it to the limit, stores it and then moves the partner sliders.
    auto* s = qobject_cast<LSlider*>(Sender);
    if (!s || !UnitControl)
        return;
    // Rows 0 to 3 are limit 0, rows 4 to 6 take their channel from the tag, and rows 7 and 8 are
    // channel 7. The order of the table is thus part of this rule.
    const int index = member < 4 ? 0 : member < 7 ? ControlTag(s) : 7;
    // Tag 2 gives 'C' and turns "isGainBackupIn%1" into "isGainBackupInC". The clamp keeps the
    // letter within A to Z; names without %1 stay as they are.
    const QChar letter('A' + std::clamp(ControlTag(s), 0, 25));
    auto name = [&](const char* n) { return QString(n).replace("%1", letter); };
    const VolumeMember& m = VolumeMembers[member];
    std::vector<QObject*> first;
    // Both lookup loops finish before anything is written, so a missing control leaves boxes, unit
    // and partners untouched.
    for (const char* n : m.firstBoxes) {
        QObject* o = FindObject(name(n));
        if (!qobject_cast<LValueBox*>(o) && !qobject_cast<LLabel*>(o))
            return;
        first.push_back(o);
    }
    // A null slider pointer marks an entry that gets the text instead of the position.
    std::vector<std::pair<LSlider*, QObject*>> after;
    for (const auto& [slider, n] : m.after) {
        QObject* o = FindObject(name(n));
        if (slider ? !qobject_cast<LSlider*>(o) : !qobject_cast<LValueBox*>(o) && !qobject_cast<LLabel*>(o))
            return;
        after.push_back({slider ? qobject_cast<LSlider*>(o) : nullptr, o});
    }
    const int p = s->Position();
    const QString text = QString::number(p);
    for (QObject* o : first)
        SetBoxText(o, text);
    const int limit = UnitControl->GetLimit(index);
    // With a limit of 70 and a move to 80, the boxes first show 80. SetPosition(70) then runs this
    // handler again, which shows, stores and mirrors 70, and the outer call must return or it
    // would send 80 after it.
    if (p > limit) {
        // The pushed-back move stores, sends and mirrors the limit instead.
        s->SetPosition(limit);
        return;
    }
    // Channels 0 and 7 are kept as volume percentages, the music channel as a gain. LimitStep and
    // LimitCommit read their floor from the same two places.
    if (index == 7 || member < 4)
        UnitControl->SetVolPercent(std::uint8_t(index), std::uint16_t(p));
    else
        UnitControl->SetGain(index, p);
    // Each partner slider moved here runs its own handler with the same p, which tries to move
    // this one back to p. The chain ends only as long as SetPosition stays silent when the
    // position does not change.
    for (const auto& [slider, o] : after) {
        if (slider)
            slider->SetPosition(p);
        else
            SetBoxText(o, text);
    }
}

void TfmMain::isMicVolChange(QObject* Sender) {
    VolumeChange(Sender, 0, {});
}
void TfmMain::isMicVolBackup1Change(QObject* Sender) {
    VolumeChange(Sender, 1, {});
}
void TfmMain::isMicVolBackup2Change(QObject* Sender) {
    VolumeChange(Sender, 2, {});
}
void TfmMain::isMicVolExtraChange(QObject* Sender) {
    VolumeChange(Sender, 3, {});
}
void TfmMain::isGainInCChange(QObject* Sender) {
    VolumeChange(Sender, 4, {});
}
void TfmMain::isGainBackupInCChange(QObject* Sender) {
    VolumeChange(Sender, 5, {});
}
void TfmMain::isGainExtraInCChange(QObject* Sender) {
    VolumeChange(Sender, 6, {});
}
void TfmMain::isGainBackupOut5Change(QObject* Sender) {
    VolumeChange(Sender, 7, {});
}
void TfmMain::isGainExtraOut5Change(QObject* Sender) {
    VolumeChange(Sender, 8, {});
}

// Unlike VolumeChange this looks up no limit and moves no partner; it shows the position and
// stores it.
void TfmMain::isGainInAChange(QObject* Sender) {
    auto* s = qobject_cast<LSlider*>(Sender);
    if (!s || !UnitControl)
        return;
    const int c = ControlTag(s);
    // The tag serves as channel number and as letter: 0 is "cvdGainInA", 1 is "cvdGainInB". Other
    // values are ignored.
    if (c < 0 || c > 1)
        return;
    auto* box = Find<LValueBox>(QString("cvdGainIn") + QChar('A' + c));
    if (!box)
        return;
    box->SetText(QString::number(s->Position()));
    UnitControl->SetGain(c, s->Position());
}

// ------------------------------------------------------------------ limits

void TfmMain::LimitStep(QObject* Sender, int d) {
    // Moves a limit by d, keeps it between the current level and 100, and writes the result to the
    // holders and boxes of its panels.
    auto* b = qobject_cast<LBmpButton*>(Sender);
    if (!b || !UnitControl)
        return;
    const int tag = ControlTag(b);
    // Just these three tags have a floor defined below; another one would fall into the channel 7
    // case.
    if (tag != 0 && tag != 2 && tag != 7)
        return;
    const LimitFamily f = LimitFamilyOf(tag);
    auto* link = Find<LBmpButton>("rzbMenuLink");
    std::vector<LUpDown*> holders;
    std::vector<LValueBox*> boxes;
    // The whole family must exist before the focus moves or a value changes.
    for (int i = 0; i < f.holders.size(); ++i) {
        holders.push_back(Find<LUpDown>(f.holders[i]));
        boxes.push_back(Find<LValueBox>(f.boxes[i]));
        if (!holders.back() || !boxes.back())
            return;
    }
    if (!link)
        return;
    // A box being typed into commits its text before the step goes on.
    QWidget* typed = focusWidget();
    // Moving the focus can fire the box's exit handler, which commits and raises the counter. If
    // the counter has not moved, the commit is made by hand, so the text is taken once and not
    // twice.
    const int commits = FLimitCommits;
    link->setFocus(Qt::OtherFocusReason);
    if (IsLimitBox(typed) && FLimitCommits == commits)
        LimitCommit(typed);

    // The microphone limit counts from the holder of the clicked panel, the others from the first
    // holder even when a backup button was clicked. The holders are kept equal, so either start
    // gives the same value.
    const int acting = tag == 0 ? LimitPanelOf(b, tag) : 0;
    LUpDown& holder = *holders[acting];
    int v = std::clamp(holder.Position() + d, 0, 100);
    // A limit may not drop below the level it limits. With the volume at 60 and the limit at 60, a
    // step of -1 gives 59 and is lifted back to 60.
    const int floor = tag == 0   ? UnitControl->GetVolPercent(0)
                      : tag == 2 ? UnitControl->GetGain(2)
                                 : UnitControl->GetVolPercent(7);
    if (v < floor)
        v = floor;
    // From here on the value is read back from the holder, so partners, unit and texts follow what
    // it accepted rather than v.
    holder.SetPosition(v);
    for (LUpDown* h : holders)
        if (h != &holder)
            h->SetPosition(holder.Position());
    UnitControl->SetLimit(f.channel, std::uint8_t(holder.Position()));
    const QString text = StripText::Limit(holder.Position());
    boxes[acting]->SetText(text);
    for (LValueBox* box : boxes)
        if (box != boxes[acting])
            box->SetText(text);
}

// Takes the typed text of a limit box. It runs on leaving the box, on Enter, and from LimitStep
// when a click interrupts typing.
void TfmMain::LimitCommit(QObject* Sender) {
    auto* box = qobject_cast<LValueBox*>(Sender);
    if (!box || !UnitControl || !IsLimitBox(box))
        return;
    // Counted before the text is judged: refused or empty text counts as handled too, which keeps
    // LimitStep from committing it again and showing the message twice.
    ++FLimitCommits;
    const int tag = ControlTag(box);
    if (tag != 0 && tag != 2 && tag != 7)
        return;
    const LimitFamily f = LimitFamilyOf(tag);
    std::vector<LUpDown*> holders;
    std::vector<LValueBox*> boxes;
    for (int i = 0; i < f.holders.size(); ++i) {
        holders.push_back(Find<LUpDown>(f.holders[i]));
        boxes.push_back(Find<LValueBox>(f.boxes[i]));
        if (!holders.back() || !boxes.back())
            return;
    }
    const int acting = LimitPanelOf(box, tag);
    const QString typed = box->Text();
    // Empty text is no new value. The stored limit is put back and nothing is sent.
    if (typed.isEmpty()) {
        const QString stored = StripText::Limit(UnitControl->GetLimit(f.channel));
        box->SetText(stored);
        if (tag == 0)
            for (LValueBox* other : boxes)
                if (other != box)
                    other->SetText(stored);
        return;
    }
    // Leading blanks are what the box itself shows; anything else that is
    // no whole number is refused with the conversion message.
    qsizetype lead = 0;
    // A box showing " 75" gives lead = 1 and the text "75". Text made of blanks alone leaves an
    // empty rest, which the conversion refuses.
    while (lead < typed.size() && typed[lead] == u' ')
        ++lead;
    bool ok = false;
    // Base 10 refuses forms such as "0x10", and a number too large for an int also clears ok.
    int v = typed.mid(lead).toInt(&ok, 10);
    if (!ok) {
        // Timers go on running while a modal box is open, so a held button would otherwise keep
        // clicking behind the message.
        StopLimitRepeat();
        QMessageBox message(QMessageBox::Critical, windowTitle(),
                            QString("'%1' is not a valid integer value").arg(typed), QMessageBox::Ok, this);
        Presenter().ShowModal(&message);
        return;
    }
    // The upper end is cut before the holder is set, the lower end after it. Typed 150 becomes
    // 100; typed 20 with the volume at 40 becomes 40.
    if (v > 100)
        v = 100;
    LUpDown& holder = *holders[acting];
    holder.SetPosition(v);
    const int floor = tag == 0   ? UnitControl->GetVolPercent(0)
                      : tag == 2 ? UnitControl->GetGain(2)
                                 : UnitControl->GetVolPercent(7);
    // The same floor as in LimitStep. A change to one of them must be made in the other, or typing
    // and clicking would allow different limits.
    if (holder.Position() < floor)
        holder.SetPosition(floor);
    for (LUpDown* h : holders)
        if (h != &holder)
            h->SetPosition(holder.Position());
    UnitControl->SetLimit(f.channel, std::uint8_t(holder.Position()));
    const QString text = StripText::Limit(holder.Position());
    // The box itself is rewritten too, which replaces what was typed with the aligned and possibly
    // corrected number.
    box->SetText(text);
    for (LValueBox* other : boxes)
        if (other != box)
            other->SetText(text);
}

// This and the following click handlers differ only in the sign they pass; LimitStep finds limit
// and panel from the button.
void TfmMain::rzbMicLimitSubClick(QObject* Sender) {
    LimitStep(Sender, -1);
}
void TfmMain::rzbMicLimitSubBackup1Click(QObject* Sender) {
    LimitStep(Sender, -1);
}
void TfmMain::rzbMicLimitSubBackup2Click(QObject* Sender) {
    LimitStep(Sender, -1);
}
void TfmMain::rzbMicLimitAddClick(QObject* Sender) {
    LimitStep(Sender, 1);
}
void TfmMain::rzbMicLimitAddBackup1Click(QObject* Sender) {
    LimitStep(Sender, 1);
}
void TfmMain::rzbMicLimitAddBackup2Click(QObject* Sender) {
    LimitStep(Sender, 1);
}
void TfmMain::rzsLimitSubInCClick(QObject* Sender) {
    LimitStep(Sender, -1);
}
void TfmMain::rzsLimitAddInCClick(QObject* Sender) {
    LimitStep(Sender, 1);
}
void TfmMain::rzsLimitSubBackupInCClick(QObject* Sender) {
    LimitStep(Sender, -1);
}
void TfmMain::rzsLimitAddBackupInCClick(QObject* Sender) {
    LimitStep(Sender, 1);
}

void TfmMain::rzbMicLimitSubMouseDown(QObject* Sender) {
    // Stored before the timer starts, because a tick knows its button through this tag alone.
    Strips.RepeatTag = ControlTag(Sender);
    // Starting a running QTimer again would restart its interval, so a second press leaves it
    // alone.
    if (auto* t = Find<QTimer>("tmLimitDown"); t && !t->isActive())
        t->start();
}
// Stops the downward timer without asking which button was released.
void TfmMain::rzbMicLimitSubMouseUp(QObject*) {
    if (auto* t = Find<QTimer>("tmLimitDown"))
        t->stop();
}
void TfmMain::rzbMicLimitAddMouseDown(QObject* Sender) {
    Strips.RepeatTag = ControlTag(Sender);
    if (auto* t = Find<QTimer>("tmLimitUp"); t && !t->isActive())
        t->start();
}
void TfmMain::rzbMicLimitAddMouseUp(QObject*) {
    if (auto* t = Find<QTimer>("tmLimitUp"))
        t->stop();
}

// Stops both directions, as the caller need not know which one is running; stopping an idle timer
// does nothing.
void TfmMain::StopLimitRepeat() {
    for (const char* n : {"tmLimitUp", "tmLimitDown"})
        if (auto* t = Find<QTimer>(n))
            t->stop();
}

// Names the button a tick clicks: tag 0 gives "rzbMicLimitSub", 2 gives "rzsLimitSubInC", 7 gives
// "rzsLimitSubOut5". This is the first panel's button even if a backup one is held, which works
// because a step updates the other panels as well.
static QString RepeatButtonName(int repeatTag, bool add) {
    const QString op = add ? "Add" : "Sub";
    if (repeatTag == 0)
        return "rzbMicLimit" + op;
    if (repeatTag <= 2)
        return "rzsLimit" + op + "In" + QChar('A' + repeatTag);
    return "rzsLimit" + op + "Out" + QString::number(repeatTag - 2);
}

// Goes through the button's click, so a repeated step obeys the same floor and ceiling as a single
// one. At either end the value stays put while the ticks go on until release.
void TfmMain::tmLimitDownTimer() {
    if (auto* b = Find<LBmpButton>(RepeatButtonName(Strips.RepeatTag, false)))
        b->Click();
}

void TfmMain::tmLimitUpTimer() {
    if (auto* b = Find<LBmpButton>(RepeatButtonName(Strips.RepeatTag, true)))
        b->Click();
}

void TfmMain::cvdMicLimitExit(QObject* Sender) {
    LimitCommit(Sender);
}
void TfmMain::cvdMicLimitBackup1Exit(QObject* Sender) {
    LimitCommit(Sender);
}
void TfmMain::cvdMicLimitBackup2Exit(QObject* Sender) {
    LimitCommit(Sender);
}
// Enter commits without leaving the box. Leaving it later commits once more, now with the text the
// first commit wrote.
void TfmMain::cvdMicLimitKeyDown(QObject* Sender, int& Key) {
    if (IsEnterKey(Key))
        LimitCommit(Sender);
}
void TfmMain::cvdMicLimitBackup1KeyDown(QObject* Sender, int& Key) {
    if (IsEnterKey(Key))
        LimitCommit(Sender);
}
void TfmMain::cvdMicLimitBackup2KeyDown(QObject* Sender, int& Key) {
    if (IsEnterKey(Key))
        LimitCommit(Sender);
}
void TfmMain::cvdLimitInCExit(QObject* Sender) {
    LimitCommit(Sender);
}
void TfmMain::cvdLimitInCKeyDown(QObject* Sender, int& Key) {
    if (IsEnterKey(Key))
        LimitCommit(Sender);
}
void TfmMain::cvdLimitBackupInCExit(QObject* Sender) {
    LimitCommit(Sender);
}
void TfmMain::cvdLimitBackupInCKeyDown(QObject* Sender, int& Key) {
    if (IsEnterKey(Key))
        LimitCommit(Sender);
}

// ------------------------------------------------------------------ switches

void TfmMain::rzbInvInAClick(QObject* Sender) {
    auto* b = qobject_cast<LBmpButton*>(Sender);
    if (!b || !UnitControl)
        return;
    // The button's state decides both caption and command, so the two cannot disagree.
    b->SetCaption(GetSidText(b->Down() ? "SID_MIC_INV_ON" : "SID_MIC_INV_OFF"));
    UnitControl->SetPolarity(std::uint8_t(ControlTag(b)), b->Down());
}

void TfmMain::rzbPhaseOut1Click(QObject* Sender) {
    auto* b = qobject_cast<LBmpButton*>(Sender);
    if (!b || !UnitControl)
        return;
    b->SetCaption(GetSidText(b->Down() ? "SID_OUT1_INV_ON" : "SID_OUT1_INV_OFF"));
    UnitControl->SetPolarity(std::uint8_t(ControlTag(b)), b->Down());
}

void TfmMain::rzbFbtLevel0InAClick(QObject* Sender) {
    auto* b = qobject_cast<LBmpButton*>(Sender);
    if (!b || !UnitControl)
        return;
    // Group indexes start at 1 and channels at 0: a button in group 2 sets channel 1, with its tag
    // as the level.
    UnitControl->SetFbt(b->GroupIndex() - 1, std::uint8_t(ControlTag(b)));
}

void TfmMain::rzbIn0Click(QObject* Sender) {
    auto* b = qobject_cast<LBmpButton*>(Sender);
    // SuppressSend also ends the handler early, because pressing the twin below may bring control
    // back here.
    if (!b || !UnitControl || SuppressSend)
        return;
    const int tag = ControlTag(b);
    const bool backup = b->objectName().startsWith("rzbBackupIn", Qt::CaseInsensitive);
    // 48 is the character '0', so tag 3 gives "rzbBackupIn3". This builds one digit and therefore
    // fits tags 0 to 9.
    auto* twin = Find<LBmpButton>(QString(backup ? "rzbIn" : "rzbBackupIn") + QChar(48 + (tag & 0xff)));
    if (!twin)
        return;
    UnitControl->SetInSel(std::uint16_t(tag));
    // SuppressSend is set and cleared, not counted. A section like this must not be placed inside
    // another one, since its end would lift the outer suppression too.
    SuppressSend = 1;
    twin->SetDown(true);
    SuppressSend = 0;
}

void TfmMain::rzbBackupIn0Click(QObject* Sender) {
    rzbIn0Click(Sender);
}

void TfmMain::rzbGainMuteOut1Click(QObject* Sender) {
    auto* b = qobject_cast<LBmpButton*>(Sender);
    if (!b || !UnitControl)
        return;
    const int tag = ControlTag(b);
    // The name tells the panel and the tag tells the output; the twin has the same tag and the
    // other prefix.
    const bool backup = b->objectName().startsWith("rzbGainMuteBackup", Qt::CaseInsensitive);
    const QString prefix = backup ? "rzbGainMuteOut" : "rzbGainMuteBackupOut";
    QString twinName;
    // Tags 3 to 6 are Out1 to Out4, so tag 4 on the main panel gives "rzbGainMuteBackupOut2". Tags
    // 10 and 12 are the R buttons of Out1 and Out4.
    if (tag >= 3 && tag <= 6)
        twinName = prefix + QString::number(tag - 2);
    else if (tag == 10)
        twinName = prefix + "1R";
    else if (tag == 12)
        twinName = prefix + "4R";
    auto* twin = twinName.isEmpty() ? nullptr : Find<LBmpButton>(twinName);
    // A tag without a twin, such as 11, ends here before a mute is sent.
    if (!twin)
        return;
    UnitControl->SetMute(tag, b->Down());
    twin->SetDown(b->Down());
}

void TfmMain::rzbGainMuteBackupOut1Click(QObject* Sender) {
    rzbGainMuteOut1Click(Sender);
}

void TfmMain::rzbAllMuteClick(QObject* Sender) {
    auto* b = qobject_cast<LBmpButton*>(Sender);
    if (!b || !UnitControl)
        return;
    auto* all = Find<LBmpButton>("rzbAllMute");
    if (!all)
        return;
    // 13 is the mute index used for the all-mute button, beyond the output tags handled above.
    UnitControl->SetMute(13, all->Down());
}

void TfmMain::rzbGateInAClick(QObject* Sender) {
    auto* b = qobject_cast<LBmpButton*>(Sender);
    if (!b || !UnitControl)
        return;
    b->SetCaption(GetSidText(b->Down() ? "SID_MUSIC_BBE_ON" : "SID_MUSIC_BBE_OFF"));
    UnitControl->SetAutoMute(ControlTag(b), b->Down());
}

// ------------------------------------------------------------------ dynamics

void TfmMain::isCompThresholdOut1Change(QObject* Sender) {
    auto* s = qobject_cast<LSlider*>(Sender);
    if (!s || !UnitControl)
        return;
    const int t = ControlTag(s);
    // 46 + tag is a digit's character code: tag 3 gives 49, which is '1', and tag 6 gives '4'. The
    // same offset is used in other names below.
    auto* box = Find<LValueBox>(QString("cvdCompThresholdOut") + QChar(t + 46));
    if (!box)
        return;
    box->SetText(StripText::Threshold(s->Position()));
    // The text is updated even while sending is suppressed, so the box follows moves made by code.
    if (SuppressSend)
        return;
    // SetCompParam sets this same slider again under SuppressSend, so a nested call would stop at
    // the check above.
    SetCompParam(t, 0, s->Position());
}

void TfmMain::SetCompParam(int ch, int which, int value) {
    if (!UnitControl)
        return;
    // Starts from the stored record because one parameter changes but four are sent; the other
    // three must come from somewhere.
    CompRecord c = UnitControl->GetComp(ch);
    switch (which) {
    case 0: {
        // The strip's slider is moved as well, which matters when the value did not come from that
        // slider.
        auto* s = Find<LSlider>(QString("isCompThresholdOut") + QChar(ch + 46));
        if (!s)
            return;
        SuppressSend = 1;
        s->SetPosition(value);
        SuppressSend = 0;
        // The record counts from zero while the slider has its own minimum. For a minimum of -120,
        // position -40 is stored as 80.
        c.threshold = std::uint16_t(value - s->Min());
        break;
    }
    case 1:
        c.attack = std::uint16_t(value);
        break;
    case 2:
        c.release = std::uint16_t(value);
        break;
    case 3:
        c.ratio = std::uint16_t(value);
        break;
    // An unknown selector changes no word, but the record is still sent.
    default:
        break;
    }
    // The command carries all four words: the others go as the dialog's
    // sliders show them.
    c.ratio = std::min<std::uint16_t>(c.ratio, 15);
    c.attack = std::min<std::uint16_t>(c.attack, 199);
    c.release = std::min<std::uint16_t>(c.release, 998);
    c.threshold = std::min<std::uint16_t>(c.threshold, 120);
    UnitControl->SetComp(ch, c.ratio, c.attack, c.release, c.threshold);
}

void TfmMain::rzbCompOut1Click(QObject* Sender) {
    auto* b = qobject_cast<LBmpButton*>(Sender);
    if (!b || !UnitControl || !fmComp)
        return;
    const int t = ControlTag(b);
    // The dialog is filled between the two SetLoading calls; a new control filled here belongs
    // between them too.
    fmComp->SetLoading(true);
    const CompRecord c = UnitControl->GetComp(t);
    // Adds back the minimum that SetCompParam subtracts, turning the stored count into a slider
    // position.
    fmComp->isThreshold->ShowPosition(c.threshold + fmComp->isThreshold->Min());
    fmComp->isAttack->ShowPosition(c.attack);
    fmComp->isRelease->ShowPosition(c.release);
    fmComp->isRatio->ShowPosition(c.ratio);
    fmComp->SetLoading(false);
    // The dialog is one object shared by the outputs, so its channel must be set before it is
    // shown.
    fmComp->SetChannel(t);
    fmComp->ilrCompLed->SetActive(false);
    Presenter().ShowModal(fmComp);
}

void TfmMain::udOut3AgcChangingEx(QObject* Sender, bool& AllowChange, int NewValue, int) {
    AllowChange = true;
    auto* ud = qobject_cast<LUpDown*>(Sender);
    auto* box = Find<LValueBox>("edOut3Agc");
    if (!ud || !box || !UnitControl)
        return;
    // The change has not been applied yet, so the proposed value may lie outside the range and is
    // cut here before it is sent.
    const int v = std::clamp(NewValue, ud->Min(), ud->Max());
    // Positions count down from 0 dB in half steps, while the unit takes a positive count: -25,
    // which is -12.5 dB, is sent as 25.
    UnitControl->SetAgc(std::uint16_t(-v));
    box->SetText(StripText::Threshold(v));
}

// The typed AGC in dB, cut to 0.5 dB steps toward 0 dB; false when the
// text is no value.
static bool ParseAgcText(QString s, int& halfDb) {
    // The unit is expected at the end, as the last two characters are dropped: "-12.5dB" becomes
    // "-12.5".
    for (const char* unit : {"dB", "DB", "db", "Db"})
        if (s.contains(unit))
            s.chop(2);
    // A lone sign or point would pass the character test below, though it holds no number.
    if (s.isEmpty() || s == "-" || s == ".")
        return false;
    int points = 0, minus = 0;
    for (QChar c : s) {
        if (c == u'.')
            ++points;
        else if (c == u'-')
            ++minus;
        else if (!c.isDigit())
            return false;
    }
    // Digits, one point and one minus are the whole alphabet; where the minus stands is tested
    // after the conversion.
    if (points > 1 || minus > 1)
        return false;
    if (points == 1) {
        const qsizetype at = s.indexOf(u'.');
        // A point with nothing behind it, as in "-12.", is refused.
        if (at + 1 >= s.size())
            return false;
        const QChar c = s[at + 1];
        if (!c.isDigit())
            return false;
        // The first decimal decides. Above 5 it is kept and the rest cut: "-12.74" becomes
        // "-12.7". Below 5 the decimals go: "-12.3" becomes "-12". At 5 the text stays as it is.
        const int digit = c.digitValue();
        if (digit > 5) {
            s = s.left(at + 2);
        } else if (digit < 5) {
            bool ok = false;
            // Text without a whole part, such as ".3" or "-.3", fails here and is refused.
            const int whole = s.left(at).toInt(&ok);
            if (!ok)
                return false;
            s = QString::number(whole);
        }
    }
    bool ok = false;
    double x = s.toDouble(&ok);
    // Only a plain number: a sign anywhere but in front is no value.
    if (!ok || s.lastIndexOf(u'-') > 0)
        return false;
    // Values outside -60 to 0 dB are cut, not refused, so the result lies between -120 and 0 and a
    // typed 12 means 0 dB.
    if (x < -60)
        x = -60;
    else if (x > 0)
        x = 0;
    // trunc rounds toward zero: -12.7 gives -25.4, then -25, which is -12.5 dB. Rounding down
    // would give -13 dB instead.
    halfDb = int(std::trunc(x * 2));
    return true;
}

// Shared by leaving the AGC box and pressing Enter in it.
static void AgcCommit(TfmMain& m, QObject* Sender) {
    auto* box = qobject_cast<LValueBox*>(Sender);
    if (!box || !m.UnitControl)
        return;
    // The box's tag names its up-down: 5 + 46 is '3' and gives "udOut3Agc".
    auto* ud = m.Find<LUpDown>(QString("udOut") + QChar(ControlTag(box) + 46) + "Agc");
    if (!ud)
        return;
    int v = 0;
    if (!ParseAgcText(box->Text(), v)) {
        // Refused text is replaced by the value still in force, with the cursor at its end;
        // nothing is sent and no message appears.
        box->SetText(StripText::Threshold(ud->Position()));
        box->setCursorPosition(int(box->Text().size()));
        return;
    }
    // The up-down takes the value first and is then read back, so text and unit follow the
    // position it accepted.
    ud->SetPosition(v);
    box->SetText(StripText::Threshold(ud->Position()));
    m.UnitControl->SetAgc(std::uint16_t(-ud->Position()));
}

void TfmMain::edOut3AgcExit(QObject* Sender) {
    AgcCommit(*this, Sender);
}

void TfmMain::edOut3AgcKeyDown(QObject* Sender, int& Key) {
    if (IsEnterKey(Key))
        AgcCommit(*this, Sender);
}

// ------------------------------------------------------------------ delays and pre-gains

static constexpr double MsPerSample = 1.0 / 48;
// 48 samples make one millisecond, and sound is taken at 344 metres per second. A delay of 480
// samples shows as 10.00ms and 3.44M.
static constexpr double MetresPerSample = (1.0 / 48) * 344 * 0.001;

void TfmMain::isLDelayOut1Change(QObject* Sender) {
    auto* s = qobject_cast<LSlider*>(Sender);
    if (!s || !UnitControl)
        return;
    const int t = ControlTag(s);
    if (t < 0 || t > 3)
        return;
    // Tags 0 and 1 are left and right of Out1, 2 and 3 left and right of Out4.
    const QString side = (t == 0 || t == 2) ? "L" : "R";
    const QString out = t < 2 ? "Out1" : "Out4";
    auto* ms = Find<LValueBox>("cvd" + side + "Delay" + out);
    auto* metres = Find<LValueBox>("cvd" + side + "Meter" + out);
    if (!ms || !metres)
        return;
    const int p = s->Position();
    ms->SetText(QString::asprintf("%4.2f", p * MsPerSample) + "ms");
    metres->SetText(QString::asprintf("%4.2f", p * MetresPerSample) + "M");
    // A held slider updates its two texts and stops here, so that a drag does not send each
    // position it passes.
    if (SliderHeld(s))
        return;
    // The four sides use delay channels 9 to 12: tag 3, the right side of Out4, is sent as 12.
    UnitControl->SetDelay(9 + t, p);
}

void TfmMain::isDelayOut2Change(QObject* Sender) {
    auto* s = qobject_cast<LSlider*>(Sender);
    if (!s || !UnitControl)
        return;
    const int t = ControlTag(s);
    // Tag 4 gives "cvdDelayOut2" and tag 5 "cvdDelayOut3". Unlike the handler above, the tag is
    // sent as the delay channel unchanged.
    auto* ms = Find<LValueBox>(QString("cvdDelayOut%1").arg(t - 2));
    auto* metres = Find<LValueBox>(QString("cvdMeterOut%1").arg(t - 2));
    if (!ms || !metres)
        return;
    const int p = s->Position();
    ms->SetText(QString::asprintf("%4.2f", p * MsPerSample) + "ms");
    metres->SetText(QString::asprintf("%4.2f", p * MetresPerSample) + "M");
    if (SliderHeld(s))
        return;
    UnitControl->SetDelay(t, p);
}

void TfmMain::isDvdGainChange(QObject* Sender) {
    auto* s = qobject_cast<LSlider*>(Sender);
    if (!s || !UnitControl)
        return;
    const int t = ControlTag(s);
    auto* box = Find<LValueBox>(t != 0 ? "cvdBgmGain" : "cvdDvdGain");
    if (!box)
        return;
    // The unit gets a count from zero, the box the position itself. For a minimum of -12, position
    // -2 is sent as 10 and shown as " -2".
    if (!SuppressSend)
        UnitControl->SetPreGain(t, s->Position() - s->Min());
    box->SetText(QString::asprintf("%3d", s->Position()));
}

// ------------------------------------------------------------------ balances

void TfmMain::BalChange(QObject* Sender, int source, bool backup) {
    // One handler for both panels. source selects the name stem and is passed on to SetBal as
    // well, so the order of stems is fixed by the unit.
    auto* s = qobject_cast<LSlider*>(Sender);
    if (!s || !UnitControl)
        return;
    const int t = ControlTag(s);
    const QChar d(t + 46);
    const char* const stems[] = {"Mic", "Music", "Echo", "Rvb"};
    // For tag 4 and source 2 on the main panel, own is "EchoBalOut2" and twin is
    // "EchoBalBackupOut2"; with backup set the two change places.
    const QString own = QString(stems[source]) + (backup ? "BalBackupOut" : "BalOut") + d;
    const QString twin = QString(stems[source]) + (backup ? "BalOut" : "BalBackupOut") + d;
    auto* ownBox = Find<LValueBox>("cvd" + own);
    auto* twinBox = Find<LValueBox>("cvd" + twin);
    auto* twinSlider = Find<LSlider>("is" + twin);
    if (!ownBox || !twinBox || !twinSlider)
        return;
    const int p = s->Position();
    // The twin's change handler runs inside this call and finds this slider already at p. As in
    // VolumeChange, the exchange ends when setting an unchanged position does nothing.
    twinSlider->SetPosition(p);
    const QString text = QString::asprintf("%3d", p);
    ownBox->SetText(text);
    twinBox->SetText(text);
    if (!SuppressSend)
        UnitControl->SetBal(t, source, std::uint16_t(p));
}

void TfmMain::isMicBalOut1Change(QObject* Sender) {
    BalChange(Sender, 0, false);
}
void TfmMain::isMusicBalOut1Change(QObject* Sender) {
    BalChange(Sender, 1, false);
}
void TfmMain::isEchoBalOut1Change(QObject* Sender) {
    BalChange(Sender, 2, false);
}
void TfmMain::isRvbBalOut1Change(QObject* Sender) {
    BalChange(Sender, 3, false);
}
void TfmMain::isMicBalBackupOut1Change(QObject* Sender) {
    BalChange(Sender, 0, true);
}
void TfmMain::isMusicBalBackupOut1Change(QObject* Sender) {
    BalChange(Sender, 1, true);
}
void TfmMain::isEchoBalBackupOut1Change(QObject* Sender) {
    BalChange(Sender, 2, true);
}
void TfmMain::isRvbBalBackupOut1Change(QObject* Sender) {
    BalChange(Sender, 3, true);
}

// ------------------------------------------------------------------ key shift

void TfmMain::rzsKeyShiftSubInCClick(QObject* Sender) {
    auto* b = qobject_cast<LBmpButton*>(Sender);
    if (!b || !UnitControl)
        return;
    if (auto* link = Find<LBmpButton>("rzbMenuLink"))
        link->setFocus(Qt::OtherFocusReason);
    auto* ud = Find<LUpDown>("udKeyShiftInC");
    auto* box = Find<LValueBox>("cvdKeyShiftInC");
    if (!ud || !box)
        return;
    // A nonzero tag steps up, zero steps down. From position 5, "Normal", a step up gives 6 and
    // the text "#1".
    ud->SetPosition(ud->Position() + (ControlTag(b) != 0 ? 1 : -1));
    // The position is read back after the step, so at an end of the range unit and text get what
    // the up-down kept.
    UnitControl->SetKeyShift(std::uint16_t(ud->Position()));
    box->SetText(StripText::KeyShift(ud->Position()));
}

// ------------------------------------------------------------------ exciter and enhancer

void TfmMain::rzsExciterSetupInAClick(QObject* Sender) {
    auto* b = qobject_cast<LBmpButton*>(Sender);
    if (!b || !UnitControl || !fmExciter)
        return;
    const int t = ControlTag(b);
    // The dialog knows two channels, so a nonzero tag becomes 1.
    fmExciter->SetChannel(t != 0 ? 1 : 0);
    const XoverRecord x = UnitControl->GetExciterXover(t);
    // As with the compressor dialog, the stored values are filled in between the SetLoading calls
    // and the dialog opens afterwards.
    fmExciter->SetLoading(true);
    fmExciter->isExciterLowFreq->ShowPosition(x.lowFreq);
    fmExciter->isExciterLowGain->ShowPosition(x.lowGain);
    fmExciter->isExciterHighFreq->ShowPosition(x.highFreq);
    fmExciter->isExciterHighGain->ShowPosition(x.highGain);
    // Mode 1 alone counts as on; other values show the button as off.
    const bool on = x.mode == 1;
    fmExciter->bnBypass->SetCaption(GetSidText(on ? "SID_EXCITER_ON" : "SID_EXCITER_OFF"));
    fmExciter->bnBypass->SetDown(on);
    fmExciter->SetLoading(false);
    Presenter().ShowModal(fmExciter);
}

// Opens the enhancer dialog without filling it from the unit here.
void TfmMain::rzsBBESetupClick(QObject* Sender) {
    if (!qobject_cast<LBmpButton*>(Sender) || !fmBbe)
        return;
    Presenter().ShowModal(fmBbe);
}

// The gain arrives as an unsigned byte holding a signed number: 244 is stored as -12. SetBbeValues
// does the same.
void TfmMain::SetExciterValues(std::uint8_t channel, std::uint8_t gain, std::uint16_t freq,
                               std::uint8_t band) {
    if (UnitControl)
        UnitControl->StoreExciterXover(channel, std::int8_t(gain), freq, band);
}

void TfmMain::SetBbeValues(std::uint8_t gain, std::uint16_t freq, std::uint8_t band) {
    if (UnitControl)
        UnitControl->StoreBbeXover(std::int8_t(gain), freq, band);
}

// Ignored while there is no UnitControl, like the other link methods around it.
void TfmMain::SetExciterOn(int channel, std::uint8_t on) {
    if (UnitControl)
        UnitControl->SetMicExciter(channel, on);
}

void TfmMain::SetBbeMode(int mode) {
    if (UnitControl)
        UnitControl->SetBbe(std::uint16_t(mode));
}

// ------------------------------------------------------------------ microphone link

void TfmMain::vrbMicAandBClick(QObject* Sender) {
    auto* b = qobject_cast<LPowerButton*>(Sender);
    if (!b || !UnitControl)
        return;
    // A click while the microphones are already linked just lights the lamp again, as the click
    // itself may have changed it.
    if (MicsLinked()) {
        b->SetActive(true);
        return;
    }
    if (CurrentPage != 0 && CurrentPage != 1) {
        // The click lit the lamp; with nothing done it shows the link word again.
        b->SetActive(false);
        return;
    }
    // Remembers which microphone is the source: ApplyMicABMode hands this value to CopyMicChannel
    // when it reloads.
    Strips.MicABMode = CurrentPage;
    if (!fmMicABSelect)
        return;
    fmMicABSelect->SetSourceMic(CurrentPage);
    // 2 is the linked mode, as ApplyMicABMode tests it.
    fmMicABSelect->SetTargetMode(2);
    Presenter().ShowModal(fmMicABSelect);
}

void TfmMain::vrbMicAorBClick(QObject* Sender) {
    auto* b = qobject_cast<LPowerButton*>(Sender);
    if (!b || !UnitControl)
        return;
    // Splitting needs no dialog: mode 0 is applied directly, with a reload.
    if (MicsLinked()) {
        ApplyMicABMode(0, true);
        return;
    }
    // The microphones are split already, so lamp and menu caption are put right and nothing is
    // sent.
    b->SetActive(true);
    if (auto* menuA = Find<LBmpButton>("rzbMenuInA"))
        menuA->SetCaption(GetSidText("SID_PANEL_MICA"));
}

// Switches the page between linked and split microphones. reload also copies the channel in the
// unit and refills the controls; without it just the display changes.
void TfmMain::ApplyMicABMode(int mode, bool reload) {
    if (!UnitControl)
        return;
    if (reload) {
        // Must come before MicABMode is overwritten below, since the copy needs the value from
        // before the switch.
        UnitControl->CopyMicChannel(Strips.MicABMode);
        // Refilling moves controls whose handlers would otherwise send the values straight back to
        // the unit.
        SuppressSend = 1;
        RefreshMicChannels(UnitControl.get());
        SuppressSend = 0;
    }
    Strips.MicABMode = mode;
    const bool linked = mode == 2;
    // Linked microphones share strip A, so the menu entry for B is locked until they are split.
    if (auto* w = Find<QWidget>("rzbMenuInB"))
        w->setEnabled(!linked);
    // Cleared on linking only; splitting leaves the flag as it is.
    if (linked)
        Strips.ShowMicBCurve = 0;
    if (auto* w = Find<QWidget>("lbFftGainInA"))
        w->setVisible(linked);
    // One common label stands in for the two separate buttons while linked, so exactly one of the
    // two sets is visible.
    for (const char* n : {"vrbFftGainMicA", "vrbFftGainMicB"})
        if (auto* w = Find<QWidget>(n))
            w->setVisible(!linked);
    // The two lamps are set as opposites whichever button started the switch.
    if (auto* w = Find<LPowerButton>("vrbMicAorB"))
        w->SetActive(!linked);
    if (auto* w = Find<LPowerButton>("vrbMicAandB"))
        w->SetActive(linked);
    // Strip A comes to the front in both modes and strip B is hidden, so the view starts on A even
    // after a split.
    for (const char* n : {"rzgFftInA", "rzgParamInA"})
        if (auto* w = Find<QWidget>(n)) {
            w->show();
            w->raise();
        }
    for (const char* n : {"rzgFftInB", "rzgParamInB"})
        if (auto* w = Find<QWidget>(n))
            w->hide();
    if (auto* l = Find<LLabel>("lbFftChannelInA"))
        l->SetCaption(GetSidText(linked ? "SID_PANEL_MIC" : "SID_PANEL_MICA"));
    if (auto* l = Find<LLabel>("lbGainInA"))
        l->SetCaption(GetSidText(linked ? "SID_MIC_LEVEL" : "SID_MICA_LEVEL"));
    if (auto* b = Find<LBmpButton>("rzbMenuInA"))
        b->SetCaption(GetSidText(linked ? "SID_VOL_MIC" : "SID_PANEL_MICA"));
    // Must stay last: raising strip A's groups above could cover these two buttons, and the
    // operator needs them to switch back.
    for (const char* n : {"vrbMicAandB", "vrbMicAorB"})
        if (auto* w = Find<QWidget>(n))
            w->raise();
}
