// Binds the channel strips' and effect page's controls to their handlers.
#include "main/TfmMain.h"
#include "platform/KeyRepeatGuard.h"

#include <QEvent>
#include <QTimer>

namespace {

// The sliders whose sending waits for the release of a key or mouse button.
const char* const HoldSliders[] = {"isRvbPreDelay", "isRvbExciter", "isEchoPreDelay", "isEchoDelay",
                                   "isEchoDelay2",  "isLDelayOut1", "isRDelayOut1",   "isLDelayOut4",
                                   "isRDelayOut4",  "isDelayOut2",  "isDelayOut3"};

} // namespace

// Looks controls up by name and stores a callback on those it finds. The three helpers below skip
// a name that is missing, so a misspelt name leaves its control dead without an error. Many
// controls share one handler, which tells them apart by tag, group index or object name; a new
// control on a shared handler therefore needs the right tag as well as a line here.
void TfmMain::BindStripHandlers() {
    using Handler = void (TfmMain::*)(QObject*);
    // The handler pointer is captured by value, because the callback runs long after this lambda
    // has returned.
    auto slider = [this](const QString& name, Handler h) {
        if (auto* s = Find<LSlider>(name))
            s->OnChange = [this, h](QObject* o) { (this->*h)(o); };
    };
    auto button = [this](const QString& name, Handler h) {
        if (auto* b = Find<LBmpButton>(name))
            b->OnClick = [this, h](QObject* o) { (this->*h)(o); };
    };
    auto power = [this](const QString& name, Handler h) {
        if (auto* b = Find<LPowerButton>(name))
            b->OnClick = [this, h](QObject* o) { (this->*h)(o); };
    };

    // Levels.
    slider("isMicVol", &TfmMain::isMicVolChange);
    slider("isMicVolBackup1", &TfmMain::isMicVolBackup1Change);
    slider("isMicVolBackup2", &TfmMain::isMicVolBackup2Change);
    slider("isMicVolExtra", &TfmMain::isMicVolExtraChange);
    slider("isGainInC", &TfmMain::isGainInCChange);
    slider("isGainBackupInC", &TfmMain::isGainBackupInCChange);
    slider("isGainExtraInC", &TfmMain::isGainExtraInCChange);
    slider("isGainBackupOut5", &TfmMain::isGainBackupOut5Change);
    slider("isGainExtraOut5", &TfmMain::isGainExtraOut5Change);
    slider("isGainInA", &TfmMain::isGainInAChange);
    slider("isGainInB", &TfmMain::isGainInAChange);

    // Limits: the click steps, the press and release run the auto-repeat.
    const std::pair<const char*, Handler> limitButtons[] = {
        {"rzbMicLimitSub", &TfmMain::rzbMicLimitSubClick},
        {"rzbMicLimitSubBackup1", &TfmMain::rzbMicLimitSubBackup1Click},
        {"rzbMicLimitSubBackup2", &TfmMain::rzbMicLimitSubBackup2Click},
        {"rzbMicLimitAdd", &TfmMain::rzbMicLimitAddClick},
        {"rzbMicLimitAddBackup1", &TfmMain::rzbMicLimitAddBackup1Click},
        {"rzbMicLimitAddBackup2", &TfmMain::rzbMicLimitAddBackup2Click},
        {"rzsLimitSubInC", &TfmMain::rzsLimitSubInCClick},
        {"rzsLimitSubOut5", &TfmMain::rzsLimitSubInCClick},
        {"rzsLimitAddInC", &TfmMain::rzsLimitAddInCClick},
        {"rzsLimitAddOut5", &TfmMain::rzsLimitAddInCClick},
        {"rzsLimitSubBackupInC", &TfmMain::rzsLimitSubBackupInCClick},
        {"rzsLimitSubBackupOut5", &TfmMain::rzsLimitSubBackupInCClick},
        {"rzsLimitAddBackupInC", &TfmMain::rzsLimitAddBackupInCClick},
        {"rzsLimitAddBackupOut5", &TfmMain::rzsLimitAddBackupInCClick}};
    // button() has already set the click, so a missing button just skips the rest of its row. The
    // click does one step, while the mouse callbacks start and stop the timer that repeats it.
    for (const auto& [name, h] : limitButtons) {
        button(name, h);
        auto* b = Find<LBmpButton>(name);
        if (!b)
            continue;
        // The direction is read from the name: "rzsLimitAddBackupOut5" counts up,
        // "rzsLimitSubBackupOut5" counts down. A renamed button must keep "Add" or "Sub" in it.
        const bool add = QString(name).contains("Add");
        // The press handlers named after the microphone serve the other limits too, since they
        // store the pressed button's tag for the timer.
        b->OnMouseDown = [this, add](QObject* o, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
            add ? rzbMicLimitAddMouseDown(o) : rzbMicLimitSubMouseDown(o);
        };
        b->OnMouseUp = [this, add](QObject* o, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
            add ? rzbMicLimitAddMouseUp(o) : rzbMicLimitSubMouseUp(o);
        };
    }
    // Unlike the callbacks, which are simply replaced, a connection adds up: running this method
    // twice would make one tick step twice.
    if (auto* t = Find<QTimer>("tmLimitDown"))
        connect(t, &QTimer::timeout, this, &TfmMain::tmLimitDownTimer);
    if (auto* t = Find<QTimer>("tmLimitUp"))
        connect(t, &QTimer::timeout, this, &TfmMain::tmLimitUpTimer);
    using KeyHandler = void (TfmMain::*)(QObject*, int&);
    // The Out5 boxes reuse the InC handlers; the commit behind them picks the limit from the box's
    // tag.
    const std::tuple<const char*, Handler, KeyHandler> limitBoxes[] = {
        {"cvdMicLimit", &TfmMain::cvdMicLimitExit, &TfmMain::cvdMicLimitKeyDown},
        {"cvdMicLimitBackup1", &TfmMain::cvdMicLimitBackup1Exit, &TfmMain::cvdMicLimitBackup1KeyDown},
        {"cvdMicLimitBackup2", &TfmMain::cvdMicLimitBackup2Exit, &TfmMain::cvdMicLimitBackup2KeyDown},
        {"cvdLimitInC", &TfmMain::cvdLimitInCExit, &TfmMain::cvdLimitInCKeyDown},
        {"cvdLimitOut5", &TfmMain::cvdLimitInCExit, &TfmMain::cvdLimitInCKeyDown},
        {"cvdLimitBackupInC", &TfmMain::cvdLimitBackupInCExit, &TfmMain::cvdLimitBackupInCKeyDown},
        {"cvdLimitBackupOut5", &TfmMain::cvdLimitBackupInCExit, &TfmMain::cvdLimitBackupInCKeyDown}};
    for (const auto& [name, exit, key] : limitBoxes)
        if (auto* box = Find<LValueBox>(name)) {
            // The init capture copies the pointer out of the structured binding, which ends with
            // the loop pass.
            box->OnExit = [this, exit = exit](QObject* o) { (this->*exit)(o); };
            // The modifiers are dropped here, so Enter commits with Shift or Ctrl held as well.
            box->OnKeyDown = [this, key = key](QObject* o, int& k, Qt::KeyboardModifiers) {
                (this->*key)(o, k);
            };
        }

    // Switches.
    button("rzbInvInA", &TfmMain::rzbInvInAClick);
    button("rzbInvInB", &TfmMain::rzbInvInAClick);
    for (int d = 1; d <= 4; ++d)
        button(QString("rzbPhaseOut%1").arg(d), &TfmMain::rzbPhaseOut1Click);
    // Two inputs with levels 0 to 6 make fourteen buttons, "rzbFbtLevel0InA" to "rzbFbtLevel6InB".
    // The shared handler takes the input from the group index and the level from the tag.
    for (const char* s : {"InA", "InB"})
        for (int lv = 0; lv <= 6; ++lv)
            button(QString("rzbFbtLevel%1").arg(lv) + s, &TfmMain::rzbFbtLevel0InAClick);
    // Main and backup buttons come in pairs with the same digit; a click on one presses the other.
    for (int i = 0; i <= 4; ++i) {
        button(QString("rzbIn%1").arg(i), &TfmMain::rzbIn0Click);
        button(QString("rzbBackupIn%1").arg(i), &TfmMain::rzbBackupIn0Click);
    }
    // Out1 and Out4 have a second button ending in R, Out2 and Out3 do not. The handler rebuilds
    // these names from the tag, so both places must agree on them.
    for (const char* s : {"Out1", "Out1R", "Out2", "Out3", "Out4", "Out4R"}) {
        button(QString("rzbGainMute") + s, &TfmMain::rzbGainMuteOut1Click);
        button(QString("rzbGainMuteBackup") + s, &TfmMain::rzbGainMuteBackupOut1Click);
    }
    button("rzbAllMute", &TfmMain::rzbAllMuteClick);
    for (const char* s : {"InA", "InB", "InC"})
        button(QString("rzbGate") + s, &TfmMain::rzbGateInAClick);

    // Dynamics.
    for (int d = 1; d <= 4; ++d) {
        slider(QString("isCompThresholdOut%1").arg(d), &TfmMain::isCompThresholdOut1Change);
        button(QString("rzbCompOut%1").arg(d), &TfmMain::rzbCompOut1Click);
    }
    // This callback comes with the proposed value before it is taken, and may refuse it through
    // allow.
    if (auto* ud = Find<LUpDown>("udOut3Agc"))
        ud->OnChangingEx = [this](QObject* o, bool& allow, int v, int dir) {
            udOut3AgcChangingEx(o, allow, v, dir);
        };
    if (auto* box = Find<LValueBox>("edOut3Agc")) {
        box->OnExit = [this](QObject* o) { edOut3AgcExit(o); };
        box->OnKeyDown = [this](QObject* o, int& k, Qt::KeyboardModifiers) { edOut3AgcKeyDown(o, k); };
    }

    // Delays, pre-gains, balances.
    for (const char* n : {"isLDelayOut1", "isRDelayOut1", "isLDelayOut4", "isRDelayOut4"})
        slider(n, &TfmMain::isLDelayOut1Change);
    slider("isDelayOut2", &TfmMain::isDelayOut2Change);
    slider("isDelayOut3", &TfmMain::isDelayOut2Change);
    slider("isDvdGain", &TfmMain::isDvdGainChange);
    slider("isBgmGain", &TfmMain::isDvdGainChange);
    const std::tuple<const char*, Handler, Handler> balances[] = {
        {"Mic", &TfmMain::isMicBalOut1Change, &TfmMain::isMicBalBackupOut1Change},
        {"Music", &TfmMain::isMusicBalOut1Change, &TfmMain::isMusicBalBackupOut1Change},
        {"Echo", &TfmMain::isEchoBalOut1Change, &TfmMain::isEchoBalBackupOut1Change},
        {"Rvb", &TfmMain::isRvbBalOut1Change, &TfmMain::isRvbBalBackupOut1Change}};
    // Four outputs, four sources and two panels give 32 sliders. With d = 2 and the stem "Echo"
    // the names are "isEchoBalOut2" and "isEchoBalBackupOut2".
    for (int d = 1; d <= 4; ++d)
        for (const auto& [stem, own, backup] : balances) {
            slider(QString("is%1BalOut%2").arg(stem).arg(d), own);
            slider(QString("is%1BalBackupOut%2").arg(stem).arg(d), backup);
        }

    // Echo and reverb.
    for (const char* n : {"isEchoRepeat", "isEchoDouble", "isEchoGain", "isEchoRepeat2"})
        slider(n, &TfmMain::isEchoGainChange);
    slider("isEchoDelay", &TfmMain::isEchoDelayChange);
    slider("isEchoDelay2", &TfmMain::isEchoDelayChange);
    slider("isEchoPreDelay", &TfmMain::isEchoPreDelayChange);
    for (const char* n : {"isRvbPreDelay", "isRvbTime", "isGainOut5", "isRvbGain"})
        slider(n, &TfmMain::isRvbPreDelayChange);
    for (const char* n : {"isRvbExciter", "isRvbReflect", "isRvbStereo"})
        slider(n, &TfmMain::isRvbStereoChange);
    button("rzbEchoMono", &TfmMain::rzbEchoStereoClick);
    button("rzbEchoStereo", &TfmMain::rzbEchoStereoClick);
    button("rzbEchoType1", &TfmMain::rzbEchoType1Click);
    button("rzbEchoType2", &TfmMain::rzbEchoType1Click);
    // These sliders already have their change handler from above. The extra callbacks mark them as
    // held, so that a drag updates the texts while the sending waits. The flag tells a mouse hold
    // (true) from a key hold (false).
    for (const char* n : HoldSliders)
        if (auto* s = Find<LSlider>(n)) {
            s->OnKeyDown = [this](QObject* o, int&, Qt::KeyboardModifiers) { HoldSliderDown(o, false); };
            s->OnKeyUp = [this](QObject* o, int&, Qt::KeyboardModifiers) { HoldSliderUp(o, false); };
            s->OnMouseDown = [this](QObject* o, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
                HoldSliderDown(o, true);
            };
            s->OnMouseUp = [this](QObject* o, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
                HoldSliderUp(o, true);
            };
            // Lets eventFilter see the slider lose focus, in which case the key release would go
            // to another control and the hold would stay open.
            s->installEventFilter(this);
        }

    // Key shift, exciter and enhancer, microphone link, Hi mode.
    button("rzsKeyShiftAddInC", &TfmMain::rzsKeyShiftSubInCClick);
    // Add and Sub share one handler, which takes the direction from the tag.
    button("rzsKeyShiftSubInC", &TfmMain::rzsKeyShiftSubInCClick);
    button("rzsExciterSetupInA", &TfmMain::rzsExciterSetupInAClick);
    button("rzsExciterSetupInB", &TfmMain::rzsExciterSetupInAClick);
    button("rzsBBESetup", &TfmMain::rzsBBESetupClick);
    power("vrbMicAandB", &TfmMain::vrbMicAandBClick);
    power("vrbMicAorB", &TfmMain::vrbMicAorBClick);
    for (const char* n : {"vrbHiModeAuto", "vrbHiModeVoice", "vrbHiModeDance"})
        power(n, &TfmMain::vrbHiModeAutoClick);
    power("vrbHiModeManual", &TfmMain::vrbHiModeManualClick);

    // The window filters its own events too; without this the first branch of eventFilter would
    // not be reached.
    installEventFilter(this);
    // A held key's repeats act only where it went down, never on the windows
    // and buttons it meets after a focus change.
    LKeyRepeatGuard::Install();
}

// Ends interactions whose release can no longer arrive. It looks at the window itself and at the
// sliders that BindStripHandlers registered.
bool TfmMain::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == this) {
        // The window left, or blocked by a modal window: a release the
        // operator makes now reaches nothing here, so every hold, drag and
        // repeat ends at once.
        if (type == QEvent::WindowDeactivate || type == QEvent::WindowBlocked)
            EndInteraction();
    } else if (type == QEvent::FocusOut && watched == Strips.FHeldSlider) {
        // Leaving the held slider counts as its release.
        EndSliderHold();
    }
    // Nothing is swallowed here: the event goes on to the base class whichever branch ran.
    return QMainWindow::eventFilter(watched, event);
}

// Closes whatever the operator still holds down. The limit timers belong here because a mouse-up
// that lands elsewhere would leave them clicking. Pending equalizer edits are flushed after the
// drag has ended.
void TfmMain::EndInteraction() {
    EndEqDrag();
    EndSliderHold();
    StopLimitRepeat();
    FlushEqEdits();
}
