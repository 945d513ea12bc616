/*
 * Plays random operator input against the program's main window, linked over loopback TCP to a
 * simulated unit, then checks that the unit, the model's image and the window agree. The
 * constructor builds unit, server, windows and link; Next draws an input that fits the present
 * state, Apply performs it and waits for quiet, and Finish lets go of what is held and returns the
 * complaints as text. Next reads the held button, held key and other state that Perform leaves
 * behind, so each input has to be applied before the next is drawn. Dialogs are answered by
 * handlers set up in Script, which read the choices Perform stored just before its click.
 */
#include "OperatorRun.h"

#include "controls/LMyFFTDraw.h"
#include "controls/PeqUpDown.h"
#include "controls/TMyPEQGain.h"
#include "dialogs/TfmNetwork.h"
#include "dialogs/TfmPeqRst.h"
#include "dialogs/TfmProcess.h"
#include "dialogs/TfmRecallPreset.h"
#include "dialogs/TfmStoreName.h"
#include "dialogs/TfmStorePreset.h"
#include "eq/CutCurve.h"
#include "link/LNetProc.h"
#include "session/UnitLinkOf.h"
#include "support/TestApp.h"
#include "main/MainEq.h"
#include "main/MainWindows.h"
#include "main/TfmMain.h"
#include "platform/LHidController.h"
#include "platform/MemoryHidBackend.h"
#include "protocol/Commands.h"
#include "support/EventWait.h"
#include "support/FileChoices.h"
#include "support/LiveWindow.h"
#include "support/MainWindowFixture.h"
#include "support/PresetLoadFrames.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

namespace {

// The cast to int makes the stream print a number instead of a character. Digits are not padded:
// bytes 10 and 255 give "a ff ".
std::string Hex(const SimBytes& b) {
    std::ostringstream s;
    for (auto x : b)
        s << std::hex << int(x) << ' ';
    return s.str();
}

// A variable that is set but holds no number counts as off, because Qt then returns 0. Only an
// unset variable leaves the default in force.
bool Env(const char* name, bool otherwise) {
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariableIntValue(name) != 0 : otherwise;
}

// Page inputs index this table; Next draws 0 to 8, so its draw has to change if the number of
// entries does.
const char* const PageButtons[] = {"rzbMenuInA",  "rzbMenuInB",  "rzbMenuInC",  "rzbMenuOut1", "rzbMenuOut2",
                                   "rzbMenuOut3", "rzbMenuOut4", "rzbMenuOut5", "rzbMenuGain"};
// IsHoldSlider matches against these object names. Next uses it to keep the wheel off one of them
// while another is held.
const char* const HoldSliders[] = {"isRvbPreDelay", "isRvbExciter", "isEchoPreDelay", "isEchoDelay",
                                   "isEchoDelay2",  "isLDelayOut1", "isRDelayOut1",   "isLDelayOut4",
                                   "isRDelayOut4",  "isDelayOut2",  "isDelayOut3"};
// Controls with inputs of their own below, or that end the connection.
const char* const NotRandom[] = {"rzbMenuLink", "bStore", "bRecall"};

// Indexed by the enumerator's value, so the order here has to be that of InputKind. A new kind
// needs its name at the same position.
const char* KindName(InputKind k) {
    static const char* const names[] = {
        "Page",     "Click",    "Press",      "Move",       "Release", "Wheel", "Key",         "KeyRelease",
        "Type",     "Focus",    "Deactivate", "GraphPress", "Burst",   "Store", "Recall",      "Reset",
        "Template", "OpenFile", "Language",   "About",      "Silence", "Late",  "ShortLevels", "ShortBlocks"};
    return names[static_cast<int>(k)];
}

const int Keys[] = {Qt::Key_Up,       Qt::Key_Down, Qt::Key_Left,  Qt::Key_Right,  Qt::Key_PageUp,
                    Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End,   Qt::Key_Return, Qt::Key_Space,
                    Qt::Key_Tab,      Qt::Key_5,    Qt::Key_Escape};

// Next gives these keys a release with their press unless keyWithoutRelease is on. Of the keys it
// can draw from Keys, this concerns Return and Space.
bool ActivatingKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

// A preset image whose settings differ from the default, all inside what
// the controls can show.
SimBytes VariedImage(int seed) {
    // Bytes not touched below keep their default values. The generator's sequence is fixed by the
    // standard, so a seed gives the same image on each run.
    SimBytes img = SimUnit::DefaultImage();
    std::mt19937 rng(seed);
    for (int ch = 0; ch < 3; ++ch)
        for (int band = 0; band < (ch < 2 ? 20 : 10); ++band) {
            // Channel 1, band 2 gives 8 + 232 + 12 = 252, so bytes 252 and 254 are set, to 60..179
            // and 20..219.
            const std::size_t off = 8 + 232 * ch + 6 * band;
            img[off] = std::uint8_t(60 + rng() % 120);
            img[off + 2] = std::uint8_t(20 + rng() % 200);
        }
    // The two banks differ in stride, 98 bytes per channel in the first and 80 in the second.
    // Channel 1, band 2 is byte 704 + 98 + 12 = 814 in one and 1228 + 80 + 12 = 1320 in the other.
    for (std::size_t bank : {std::size_t(704), std::size_t(1228)})
        for (int c = 0; c < 4; ++c)
            for (int band = 0; band < 5; ++band)
                img[bank + (bank == 704 ? 98 : 80) * c + 6 * band] = std::uint8_t(80 + rng() % 80);
    img[1144] = std::uint8_t(rng() % 100); // echo pre-delay
    img[1154] = std::uint8_t(rng() % 100); // echo gain
    return img;
}

// Sends the event straight to the widget and returns once it is handled. One step is 120 units,
// Qt's measure for a wheel notch; buttonHeld makes the event look like a turn during a drag.
void WheelOn(QWidget* w, int steps, bool buttonHeld) {
    const QPointF pos(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, 120 * steps),
                  buttonHeld ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

} // namespace

KnownFaultSwitches KnownFaultSwitches::FromEnvironment() {
    KnownFaultSwitches s;
    // Each field is passed as its own fallback, so a variable that is not set leaves the default
    // from the declaration.
    s.shortBlocks = Env("KQS_OPERATOR_SHORT_BLOCKS", s.shortBlocks);
    s.keyWithoutRelease = Env("KQS_OPERATOR_KEY_WITHOUT_RELEASE", s.keyWithoutRelease);
    s.wheelDuringHold = Env("KQS_OPERATOR_WHEEL_DURING_HOLD", s.wheelDuringHold);
    s.bothCutsOneTick = Env("KQS_OPERATOR_BOTH_CUTS_ONE_TICK", s.bothCutsOneTick);
    s.quickRelink = Env("KQS_OPERATOR_QUICK_RELINK", s.quickRelink);
    // This one is a count, not a switch, so it is read as a number. Zero, or text that is no
    // number, keeps Next from drawing any silence.
    if (qEnvironmentVariableIsSet("KQS_OPERATOR_SILENCES"))
        s.maxSilences = qEnvironmentVariableIntValue("KQS_OPERATOR_SILENCES");
    return s;
}

// Each early return leaves started_ unset; Apply then does nothing and Finish reports that the
// session did not start. Code that adds a step which can fail should return in the same way.
OperatorSession::OperatorSession(KnownFaultSwitches switches) : switches_(switches) {
    TestApp(TestAppKind::Program, "test_operator");
    unit_ = std::make_unique<SimUnit>();
    // Seeds 100 to 102 give each slot an image of its own, so a recall of one of them is a real
    // change of settings.
    for (int slot = 0; slot < 3; ++slot)
        unit_->StoreSlot(slot, VariedImage(100 + slot), "Song " + std::to_string(slot + 1) + " ");
    server_ = std::make_unique<SimTcpServer>(*unit_);
    if (!server_->Listen() || !dir_.isValid())
        return;
    files_ = std::make_unique<FileChoices>();
    // Two preset files, written as the File menu's Save writes them.
    for (int i = 0; i < 2; ++i) {
        const SimBytes img = VariedImage(200 + i);
        QByteArray bytes("*QAVKQS5300V010*");
        // Byte 0 of the image is left out: the 16-character header is followed by bytes 1 to 1565
        // and a line end, 1583 bytes in all.
        for (std::size_t k = 1; k <= 1565; ++k)
            bytes.append(char(img[k]));
        bytes.append("\r\n");
        QFile f(dir_.filePath(QString("preset%1.prs").arg(i)));
        if (!f.open(QIODevice::WriteOnly))
            return;
        f.write(bytes);
        presetFiles_.push_back(f.fileName());
    }

    SetPresenter(&presenter_);
    CreateWindows();
    // An empty function, so a call to Terminate during the run does not end the test process.
    fmMain->Terminate = [] {};
    // Stopped so that the timer cannot start a connection of its own; the link is made by
    // ConnectOverLoopback below.
    fmMain->Find<QTimer>("tmStartConnect")->stop();
    // A HID backend in memory and an empty list of serial ports keep devices attached to the test
    // machine out of the run.
    fmMain->Session().SetHidController(std::make_unique<LHidController>(std::make_shared<MemoryHidBackend>()));
    fmNetwork->Host.ListPorts = [] { return std::vector<SerialPortEntry>{}; };
    fmMain->SetTransferFilePresenter(files_.get());
    // The dialog handlers have to be in place before anything can bring a dialog up, so this comes
    // before the window is shown and linked.
    Script();
    fmMain->show();
    Activate();
    // The bank that is in force before the first frame. CheckSent starts from it and follows later
    // mode changes in the frames themselves.
    segmentBank_ = BankOfHiMode(unit_->ImageWord(1550));
    if (!ConnectOverLoopback(*server_))
        return;
    // Start of the time that a Silence input lets pass before it breaks the link.
    lastSearch_ = QDateTime::currentMSecsSinceEpoch();
    WaitQuiet();
    // Catalogued once the link is up. An input names its control by index into this list, so
    // rebuilding it during a run would make inputs already drawn point elsewhere.
    Catalogue();
    started_ = true;
}

// The order matters: the window gives up the file presenter and disconnects while files_, server
// and unit still exist, and the server goes before the unit it refers to.
OperatorSession::~OperatorSession() {
    if (fmMain) {
        fmMain->SetTransferFilePresenter(nullptr);
        fmMain->Disconnect();
    }
    DestroyWindows();
    SetPresenter(nullptr);
    server_.reset();
    unit_.reset();
}

// Builds the list of controls that random inputs may pick from. Visibility is not asked here,
// since it changes with the page; Usable tests it at each draw and again when the input is
// performed.
void OperatorSession::Catalogue() {
    controls_.clear();
    const auto all = fmMain->findChildren<QWidget*>();
    for (QWidget* w : all) {
        const bool kind = qobject_cast<LSlider*>(w) || qobject_cast<LBmpButton*>(w) ||
                          qobject_cast<LPowerButton*>(w) || qobject_cast<LUpDown*>(w) ||
                          qobject_cast<QComboBox*>(w) || qobject_cast<LMyFFTDraw*>(w) ||
                          dynamic_cast<PeqUpDown*>(w) || qobject_cast<QPushButton*>(w) ||
                          (qobject_cast<QLineEdit*>(w) && !qobject_cast<QLineEdit*>(w)->isReadOnly());
        if (!kind)
            continue;
        const QString n = w->objectName();
        // The page buttons are worked by Page inputs, and storing and recalling have kinds of
        // their own that also set the dialog's answers.
        if (std::any_of(std::begin(NotRandom), std::end(NotRandom), [&](const char* x) { return n == x; }) ||
            n.startsWith("rzbMenu"))
            continue;
        // A table's row controls are named by their table and row.
        QString name = n;
        // An unnamed control is named by its nearest named ancestor, its class and the index it is
        // about to get, so the name is unique within the list.
        if (name.isEmpty()) {
            QWidget* p = w->parentWidget();
            while (p && p->objectName().isEmpty())
                p = p->parentWidget();
            name = QString("%1/%2#%3")
                       .arg(p ? p->objectName() : "?")
                       .arg(w->metaObject()->className())
                       .arg(int(controls_.size()));
        }
        controls_.push_back({w, name.toStdString()});
    }
}

void OperatorSession::Script() {
    // The connect dialog, up for a broken link: the unit answers again and
    // the operator searches.
    presenter_.Always("fmNetwork", [this](QWidget*) {
        // The unit has to answer again before the search, or the search finds nothing. The open
        // end of the last lost range is closed at the number of frames received so far.
        if (silent_) {
            unit_->SetSilent(false);
            silent_ = false;
            lost_.back().second = unit_->Received().size();
        }
        // Points the search at the test's own server on the loopback address; with AutoIp off the
        // address given here is the one used.
        fmMain->Session().Conn().UnitIp = 0x7F000001;
        fmMain->Session().NetAddress = "127.0.0.1";
        fmMain->Session().NetPort = server_->Port();
        fmMain->Session().Conn().AutoIp = false;
        // The button is enabled only when the dialog is ready to go on. If that takes longer than
        // 15 seconds the handler gives up and leaves the link down, which Finish then reports as
        // never quiet.
        if (!WaitFor([] { return fmNetwork->btnOK->isEnabled(); }, 15000))
            return;
        fmNetwork->btnOK->Click();
        WaitFor([] { return fmMain->Session().Conn().Linked && !fmNetwork->isVisible(); }, 20000);
        lastSearch_ = QDateTime::currentMSecsSinceEpoch();
    });
    // choice_ is the cell and choice2_ the number in the name, so 42 stores "Take 42". Perform
    // sets both before it clicks the button that opens this dialog.
    presenter_.Always("fmStorePreset", [this](QWidget*) {
        fmStorePreset->vledPresetNameSelectCell(choice_);
        fmStoreName->edName->setText(QString("Take %1").arg(choice2_));
        fmStoreName->btnOKClick();
    });
    presenter_.Always("fmRecallPreset", [this](QWidget*) {
        fmRecallPreset->vledPresetNameSelectCell(choice_);
        fmStoreName->btnOKClick();
    });
    presenter_.Always("fmPeqRst", [this](QWidget* w) {
        // Next draws 0 to 3: confirm by button, confirm by key, a key press with no release, or
        // dismissal. Without keyWithoutRelease the third becomes a dismissal as well.
        switch (choice2_) {
        case 0:
            fmPeqRst->btnOKClick();
            break;
        case 1:
            QTest::keyClick(w, Qt::Key_Return);
            break;
        case 2:
            if (switches_.keyWithoutRelease) {
                QTest::keyPress(w, Qt::Key_Return);
                break;
            }
            [[fallthrough]];
        default:
            break; // dismissed
        }
    });
}

// A link alone is not enough: the level timer has to run, no transfer may be under way and neither
// the progress nor the network dialog may be up.
bool OperatorSession::Filled() const {
    return fmMain->Session().Conn().Linked && fmMain->Find<QTimer>("tmInLevelDet")->isActive() &&
           !fmProcess->isVisible() && !fmNetwork->isVisible() && fmMain->Transfers().State() == 0;
}

// True when nothing is left that could still send on account of an earlier input: no curve timer
// is waiting for its tick, the window is filled, and the link has neither a frame under way nor
// one queued.
bool OperatorSession::Quiet() const {
    for (const char* t : {"tmEqCurve", "tmMouseEqCurve", "tmHpLpCurve"})
        if (fmMain->Find<QTimer>(t)->isActive())
            return false;
    if (!Filled())
        return false;
    // Only the network link can be asked about its queue here. With any other link the answer
    // rests on the timers and Filled.
    if (auto* n = dynamic_cast<UnitLinkOf<LNetProc>*>(fmMain->Session().Link()))
        return !n->Link().Busy() && n->QueuedFrames().empty();
    return true;
}

void OperatorSession::Activate() {
    // As the window manager gives the main window back when nothing else is up.
    if (QApplication::activeWindow() == fmMain || presenter_.depth > 0)
        return;
    fmMain->activateWindow();
    QTest::qWaitForWindowActive(fmMain, 2000);
}

// Events already posted are handled first, as they may start a timer or queue a frame; without
// that Quiet could be true too early. Running out of time is not reported, so a caller that needs
// to know asks Quiet again.
void OperatorSession::WaitQuiet(int ms) {
    QApplication::processEvents();
    WaitFor([this] { return Quiet(); }, ms);
}

// An index outside the list, such as the negative target of an input without a control, gives
// null. Perform relies on this, as it looks up the target for every kind.
QWidget* OperatorSession::At(int index) const {
    if (index < 0 || index >= int(controls_.size()))
        return nullptr;
    return controls_[std::size_t(index)].widget.data();
}

// The last test leaves out controls that belong to the main window as children but sit in another
// top-level window, such as a dialog.
bool OperatorSession::Usable(int index) const {
    QWidget* w = At(index);
    return w && w->isVisible() && w->isEnabled() && w->window() == fmMain;
}

// Gives indexes into the catalogue, not pointers, ready for use as an input's target. The
// predicate sees only usable controls, so it need not test for null.
std::vector<int> OperatorSession::Usable(const std::function<bool(QWidget*)>& pred) const {
    std::vector<int> out;
    for (int i = 0; i < int(controls_.size()); ++i)
        if (Usable(i) && pred(At(i)))
            out.push_back(i);
    return out;
}

// Null gives false, which lets Next ask about the held widget without first checking that there is
// one.
bool OperatorSession::IsHoldSlider(const QWidget* w) const {
    if (!w)
        return false;
    const QString n = w->objectName();
    return std::any_of(std::begin(HoldSliders), std::end(HoldSliders), [&](const char* x) { return n == x; });
}

// Draws up to 20 times until a kind fits the present state; a "continue" below means that the kind
// drawn has no control to act on or is switched off. Repeating a run takes the same seed and also
// the same state, since the held button and key and the usable controls steer the draws.
OperatorInput OperatorSession::Next(std::mt19937& rng) {
    // A number from 0 to n - 1, or 0 when n is not positive, which avoids a division by zero.
    auto pick = [&](int n) { return n > 0 ? int(rng() % unsigned(n)) : 0; };
    // From 0.05 to just under 0.95, so pointer positions stay off the outer edges of a control.
    auto frac = [&] { return 0.05 + 0.9 * double(rng() % 1000) / 1000.0; };
    auto any = [](QWidget*) { return true; };
    OperatorInput in;
    in.fx = frac();
    in.fy = frac();
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int r = pick(100);
        // The shares are 45% moves, 25% releases, 10% wheel, 8% keys and 4% each for About,
        // Deactivate and Silence.
        if (heldMouse_) {
            // With a button down the operator can only move, let go, turn the
            // wheel, use keys, or be interrupted.
            if (r < 45)
                in.kind = InputKind::Move;
            else if (r < 70)
                in.kind = InputKind::Release;
            else if (r < 80)
                in.kind = InputKind::Wheel;
            else if (r < 88)
                in.kind = InputKind::Key;
            else if (r < 92)
                in.kind = InputKind::About;
            else if (r < 96)
                in.kind = InputKind::Deactivate;
            else
                in.kind = InputKind::Silence;
        } else {
            // Weights are relative and are added up below, so they need not make 100; they now
            // come to 97. A draw of 10 passes Page's 8, leaves 2, and 2 is below Click's 16, so it
            // gives Click.
            static const std::pair<int, InputKind> table[] = {
                {8, InputKind::Page},       {16, InputKind::Click},   {6, InputKind::Press},
                {5, InputKind::Move},       {12, InputKind::Wheel},   {10, InputKind::Key},
                {6, InputKind::Type},       {3, InputKind::Focus},    {2, InputKind::Deactivate},
                {8, InputKind::GraphPress}, {2, InputKind::Burst},    {2, InputKind::Store},
                {2, InputKind::Recall},     {2, InputKind::Reset},    {2, InputKind::Template},
                {1, InputKind::OpenFile},   {1, InputKind::Language}, {2, InputKind::About},
                {2, InputKind::Silence},    {2, InputKind::Late},     {2, InputKind::ShortLevels},
                {1, InputKind::ShortBlocks}};
            int total = 0;
            for (auto& [w, k] : table)
                total += w;
            int x = pick(total);
            for (auto& [w, k] : table) {
                if (x < w) {
                    in.kind = k;
                    break;
                }
                x -= w;
            }
            // While a key is held, three draws in ten become its release, whatever the table gave;
            // the other kinds still occur under the held key.
            if (heldKey_ && r < 30)
                in.kind = InputKind::KeyRelease;
        }

        switch (in.kind) {
        case InputKind::Page:
            in.a = pick(9);
            return in;
        case InputKind::Click:
        case InputKind::Press: {
            // Combo boxes are left to the wheel and the keys, because a click on one opens its
            // popup list.
            const auto c = Usable([](QWidget* w) { return !qobject_cast<QComboBox*>(w); });
            if (c.empty())
                continue;
            in.target = c[std::size_t(pick(int(c.size())))];
            return in;
        }
        case InputKind::Move: {
            // A drag needs no target: Perform moves over the held widget.
            if (heldMouse_)
                return in;
            const auto c = Usable(any);
            if (c.empty())
                continue;
            in.target = c[std::size_t(pick(int(c.size())))];
            return in;
        }
        case InputKind::Release:
            return in;
        case InputKind::Wheel: {
            const auto c = Usable([this](QWidget* w) {
                if (!qobject_cast<LSlider*>(w) && !qobject_cast<QComboBox*>(w))
                    return false;
                // A second delay-type slider under a held one.
                const QWidget* held =
                    heldMouse_ ? heldMouse_.data() : (heldKey_ ? keyWidget_.data() : nullptr);
                // Refused only when the held control and the one under the wheel are two different
                // hold sliders. With nothing held the second test is already true, so each slider
                // and combo box passes.
                return switches_.wheelDuringHold || !IsHoldSlider(held) || !IsHoldSlider(w) || w == held;
            });
            if (c.empty())
                continue;
            in.target = c[std::size_t(pick(int(c.size())))];
            // Gives -3 to 3 steps. Zero would be no turn at all and becomes 1, so 1 comes up twice
            // as often as the other values.
            in.a = pick(7) - 3;
            if (in.a == 0)
                in.a = 1;
            return in;
        }
        case InputKind::Key: {
            const auto c = Usable(any);
            if (c.empty())
                continue;
            in.target = c[std::size_t(pick(int(c.size())))];
            in.a = Keys[pick(int(std::size(Keys)))];
            // One key in four stays down, but only if none is down already, since heldKey_ has
            // room for just one.
            in.b = pick(4) == 0 && !heldKey_ ? 0 : 1; // 0: no release
            if (in.b == 0 && ActivatingKey(in.a) && !switches_.keyWithoutRelease)
                in.b = 1;
            return in;
        }
        case InputKind::KeyRelease:
            if (!heldKey_)
                continue;
            return in;
        case InputKind::Type: {
            const auto c = Usable([](QWidget* w) { return qobject_cast<QLineEdit*>(w) != nullptr; });
            if (c.empty())
                continue;
            in.target = c[std::size_t(pick(int(c.size())))];
            in.a = pick(100000);
            in.b = pick(3); // 0 Enter, 1 leave, 2 left as typed
            return in;
        }
        case InputKind::Focus: {
            const auto c = Usable(any);
            if (c.empty())
                continue;
            in.target = c[std::size_t(pick(int(c.size())))];
            return in;
        }
        case InputKind::GraphPress: {
            const auto c = Usable([](QWidget* w) { return qobject_cast<LMyFFTDraw*>(w) != nullptr; });
            if (c.empty())
                continue;
            in.target = c[std::size_t(pick(int(c.size())))];
            const int r2 = pick(10);
            // One draw in ten takes the low cut handle, one the high cut handle and the rest one
            // of the slots 0 to 19.
            in.a = r2 == 0 ? CutLowSlot : r2 == 1 ? CutHighSlot : pick(20);
            return in;
        }
        case InputKind::Burst: {
            const auto c = Usable([](QWidget* w) { return qobject_cast<LSlider*>(w) != nullptr; });
            // Turns two different sliders in one go. Here a is a second catalogue index, not a
            // value, and b is the direction, so fewer than two sliders or the same one twice means
            // another draw.
            if (c.size() < 2)
                continue;
            in.target = c[std::size_t(pick(int(c.size())))];
            in.a = c[std::size_t(pick(int(c.size())))];
            if (in.a == in.target)
                continue;
            auto cut = [&](int i) {
                const QString n = At(i)->objectName();
                return n.startsWith("isLowCutFreq") || n.startsWith("isHighCutFreq");
            };
            // Unless bothCutsOneTick is on, the pair may hold at most one cut frequency slider.
            if (!switches_.bothCutsOneTick && cut(in.target) && cut(in.a))
                continue;
            in.b = pick(2) ? 1 : -1;
            return in;
        }
        case InputKind::Store:
            in.a = pick(16);
            in.b = pick(100);
            return in;
        case InputKind::Recall:
            in.a = pick(6); // F01 and the first few user presets, stored or not
            return in;
        case InputKind::Reset:
            in.a = pick(9);
            in.b = pick(4);
            return in;
        case InputKind::Template:
            in.a = pick(6);
            return in;
        case InputKind::OpenFile:
            in.a = pick(2);
            return in;
        case InputKind::Language:
            in.a = pick(2);
            return in;
        case InputKind::ShortBlocks:
            if (!switches_.shortBlocks)
                continue;
            in.a = 1 + pick(3);
            in.b = 10 + pick(30);
            return in;
        case InputKind::Silence:
            // Each costs the time a link takes to break: a few per run.
            if (silences_ >= switches_.maxSilences)
                continue;
            // Counted when drawn, not when performed, so an input that is drawn and never applied
            // still uses up part of the limit.
            ++silences_;
            return in;
        case InputKind::Late:
            in.a = 1 + pick(4);
            in.b = 100 + pick(1400);
            return in;
        case InputKind::ShortLevels:
            in.a = 1 + pick(3);
            in.b = pick(40);
            return in;
        case InputKind::Deactivate:
        case InputKind::About:
            return in;
        }
    }
    // Reached when 20 draws gave nothing that fits. A page change needs no usable control, and
    // Perform ignores it while a button is held.
    in.kind = InputKind::Page;
    in.a = pick(9);
    return in;
}

// A line for the failure reports. A burst prints its second control by index and by name, as in
// "Burst isEchoDelay a=7 b=-1 with isEchoDelay2". An index outside the catalogue prints as "?".
std::string OperatorSession::Describe(const OperatorInput& in) const {
    std::ostringstream s;
    s << KindName(in.kind);
    if (in.target >= 0)
        s << " " << (in.target < int(controls_.size()) ? controls_[std::size_t(in.target)].name : "?");
    s << " a=" << in.a << " b=" << in.b;
    if (in.kind == InputKind::Click || in.kind == InputKind::Press || in.kind == InputKind::Move)
        s << " at " << int(in.fx * 100) << "%," << int(in.fy * 100) << "%";
    if (in.kind == InputKind::Burst && in.a >= 0 && in.a < int(controls_.size()))
        s << " with " << controls_[std::size_t(in.a)].name;
    return s.str();
}

// Performs one input and waits for what it sets off, then, for kinds that should send nothing,
// looks through the frames that arrived meanwhile. The frame count and the pending state are taken
// before the input, as Perform changes both.
void OperatorSession::Apply(const OperatorInput& in) {
    if (!started_)
        return;
    ++step_;
    const std::size_t from = unit_->Received().size();
    // Whether anything under way could send when this input ends it.
    // A value box with the focus commits its text when it loses it, whether
    // or not it was edited.
    // So may what an input before left on its way when it never got quiet.
    const bool pending = heldMouse_ || heldKey_ || typing_ || !wasQuiet_ ||
                         qobject_cast<QLineEdit*>(QApplication::focusWidget());
    Perform(in);
    // A dialog or the other window of a Deactivate may have left the main window inactive, and the
    // next input expects it active.
    Activate();
    // A silence may leave a new link and its fill to wait for, hence the longer limit.
    WaitQuiet(in.kind == InputKind::Silence ? 30000 : 8000);
    // If the wait ran out, a frame that comes later cannot be laid to the next input, so that
    // input counts as pending.
    wasQuiet_ = Quiet();
    static const std::set<InputKind> neutral = {
        InputKind::Page,     InputKind::Move,  InputKind::Focus, InputKind::Deactivate,
        InputKind::Language, InputKind::About, InputKind::Late,  InputKind::ShortLevels};
    if (neutral.count(in.kind) && !pending && !(in.kind == InputKind::Move && heldMouse_))
        CheckUncaused(in, from, uncaused_);
}

// Carries out one input without waiting for its effects, except where a kind has to. Each case
// tests again whether it applies, because the state may differ from when the input was drawn; one
// that no longer fits is dropped silently.
void OperatorSession::Perform(const OperatorInput& in) {
    QWidget* w = At(in.target);
    // Turns the fractions into a pixel inside the widget: at a width of 101 and fx of 0.5, x is
    // 50. The lower limit of 1 keeps the result at 0 for a widget with no size.
    auto pointIn = [&](QWidget* x) {
        return QPoint(int(in.fx * std::max(1, x->width() - 1)), int(in.fy * std::max(1, x->height() - 1)));
    };
    switch (in.kind) {
    case InputKind::Page: {
        if (heldMouse_)
            return;
        auto* b = fmMain->Find<LBmpButton>(PageButtons[in.a % 9]);
        if (b && b->isVisible())
            QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
        return;
    }
    case InputKind::Click:
        if (heldMouse_ || !Usable(in.target))
            return;
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, pointIn(w));
        return;
    case InputKind::Press:
        if (heldMouse_ || !Usable(in.target))
            return;
        // Later Move and Release inputs go to this widget wherever their target points, as the
        // widget that took a press keeps the mouse until the release.
        heldMouse_ = w;
        heldAt_ = pointIn(w);
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, heldAt_);
        return;
    case InputKind::GraphPress: {
        auto* g = qobject_cast<LMyFFTDraw*>(w);
        if (heldMouse_ || !g || !Usable(in.target))
            return;
        g->CheckLayoutForTest();
        heldMouse_ = g;
        // GetBlockPos counts from the corner of the plot, so the corner is added to get a point in
        // the widget. The layout check comes first because both positions depend on the layout.
        heldAt_ = g->PlotRect().topLeft() + g->GetBlockPos(in.a);
        QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, heldAt_);
        return;
    }
    case InputKind::Move:
        if (heldMouse_) {
            const QRect r = heldMouse_->rect();
            heldAt_ = QPoint(int(in.fx * r.width()), int(in.fy * r.height()));
            QTest::mouseMove(heldMouse_, heldAt_);
        } else if (Usable(in.target)) {
            QTest::mouseMove(w, pointIn(w));
        }
        return;
    case InputKind::Release:
        if (!heldMouse_)
            return;
        // Released at the last place the drag reached, so that the release does not itself move
        // the handle or slider.
        QTest::mouseRelease(heldMouse_, Qt::LeftButton, Qt::NoModifier, heldAt_);
        heldMouse_ = nullptr;
        return;
    case InputKind::Wheel:
        // The event goes to the target even when another widget holds the mouse; the button flag
        // tells it that a drag is under way.
        if (Usable(in.target))
            WheelOn(w, in.a, heldMouse_ != nullptr);
        return;
    case InputKind::Burst:
        if (Usable(in.target) && Usable(in.a)) {
            // Nothing here returns to the event loop between the two turns, so a timer that
            // gathers changes finds both at the same tick.
            WheelOn(w, in.b, false);
            WheelOn(At(in.a), in.b, false);
        }
        return;
    case InputKind::Key: {
        if (!Usable(in.target))
            return;
        if (QApplication::focusWidget() != w && !heldMouse_) {
            w->setFocus(Qt::TabFocusReason);
            if (QApplication::focusWidget() != w)
                typing_ = false;
        }
        // Keys go to whatever has the focus, as from a real keyboard. That can be another widget
        // than the target, if the target takes no focus or a drag is on.
        QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : w;
        QTest::keyPress(to, Qt::Key(in.a));
        if (in.b) {
            // The press may have moved the focus, as Tab does, so the widget for the release is
            // looked up anew.
            QTest::keyRelease(QApplication::focusWidget() ? QApplication::focusWidget() : to, Qt::Key(in.a));
        } else {
            // KeyRelease needs the key and falls back on the widget; Next also reads the widget to
            // tell which slider is held.
            heldKey_ = in.a;
            keyWidget_ = to;
        }
        return;
    }
    case InputKind::KeyRelease: {
        if (!heldKey_)
            return;
        // The release goes to the present focus, else to the widget that got the press, else to
        // the main window, so the key cannot stay down for want of a receiver.
        QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : keyWidget_.data();
        if (!to)
            to = fmMain;
        QTest::keyRelease(to, Qt::Key(heldKey_));
        heldKey_ = 0;
        keyWidget_ = nullptr;
        return;
    }
    case InputKind::Type: {
        auto* box = qobject_cast<QLineEdit*>(w);
        if (!box || !Usable(in.target) || heldMouse_)
            return;
        box->setFocus(Qt::MouseFocusReason);
        // With the old text selected, the first digit typed replaces it.
        box->selectAll();
        QTest::keyClicks(box, QString::number(in.a));
        // Stays set when b is 2, where the text is left uncommitted. Apply then treats the next
        // input as pending, since moving the focus may send the value.
        typing_ = true;
        if (in.b == 0) {
            QTest::keyClick(box, Qt::Key_Return);
            typing_ = false;
        } else if (in.b == 1) {
            box->clearFocus();
            typing_ = false;
        }
        return;
    }
    case InputKind::Focus:
        if (Usable(in.target)) {
            w->setFocus(Qt::MouseFocusReason);
            typing_ = false;
        }
        return;
    case InputKind::Deactivate: {
        // Another program's window takes the focus for a moment.
        QWidget elsewhere;
        elsewhere.setWindowTitle("elsewhere");
        elsewhere.resize(80, 40);
        elsewhere.show();
        elsewhere.activateWindow();
        // The main window has to lose its active state for this input to mean anything, so the
        // other window is waited for before it closes. Apply's call to Activate brings the main
        // window back.
        QTest::qWaitForWindowActive(&elsewhere, 2000);
        elsewhere.close();
        return;
    }
    case InputKind::Store:
        if (heldMouse_)
            return;
        // Set before the click, because the click brings up the dialog whose handler reads them.
        choice_ = in.a;
        choice2_ = in.b;
        if (auto* b = fmMain->Find<LBmpButton>("bStore"))
            QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
        return;
    case InputKind::Recall: {
        if (heldMouse_)
            return;
        choice_ = in.a;
        // Whether a recall really went out is told by this count. If none reached the unit, the
        // segment stays as it is and the earlier frames still count in CheckSent.
        const int before = unit_->CountReceived(MCS_RECALL);
        if (auto* b = fmMain->Find<LBmpButton>("bRecall"))
            QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
        // The new image has to be complete before the segment start and the bank are read from the
        // unit below.
        WaitQuiet(20000);
        if (unit_->CountReceived(MCS_RECALL) > before) {
            // The unit's image is now the recalled one: what was sent before no longer counts.
            segmentStart_ = unit_->Received().size();
            segmentBank_ = BankOfHiMode(unit_->ImageWord(1550));
        }
        return;
    }
    case InputKind::Reset: {
        if (heldMouse_)
            return;
        static const char* const names[] = {"vrbEqResetInA",  "vrbEqResetInB",  "vrbEqResetInC",
                                            "vrbEqResetOut1", "vrbEqResetOut2", "vrbEqResetOut3",
                                            "vrbEqResetOut4", "vrbEqResetOut5", "vrbEqResetOut6"};
        // Tells the handler of the confirmation dialog which of its answers to give.
        choice2_ = in.b;
        auto* b = fmMain->Find<QWidget>(names[in.a % 9]);
        if (b && b->isVisible())
            QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
        return;
    }
    case InputKind::Template:
        if (auto* m = fmMain->Find<LMenuItem>(QString("Effect%1").arg(in.a + 1)))
            m->Click();
        return;
    case InputKind::OpenFile:
        // The file dialog's answer has to be there before the menu item is clicked. The remainder
        // keeps the index inside the list.
        files_->open = presetFiles_[std::size_t(in.a) % presetFiles_.size()];
        if (auto* m = fmMain->Find<LMenuItem>("Open"))
            m->Click();
        return;
    case InputKind::Language:
        if (auto* m = fmMain->Find<LMenuItem>(in.a ? "English" : "ChineseSimplified"))
            m->Click();
        return;
    case InputKind::About:
        fmMain->AboutClick(nullptr);
        return;
    case InputKind::Silence: {
        // A broken link soon after a search meets that search's own countdown
        // (a fault still open): unless asked for, the operator first leaves
        // the unit alone for a while.
        if (!switches_.quickRelink)
            WaitFor([this] { return QDateTime::currentMSecsSinceEpoch() - lastSearch_ >= 7000; }, 8000);
        silent_ = true;
        // Opens a range of frames that the unit receives but does not act on; CheckSent skips
        // them. It has to exist before the dialog can come up, since the handler closes the last
        // range in the list.
        lost_.push_back({unit_->Received().size(), SIZE_MAX});
        unit_->SetSilent(true);
        const int shown = int(presenter_.modal.count("fmNetwork"));
        // Waits until the network dialog has been up once more than before and no dialog is left,
        // which means its handler has finished with the search.
        WaitFor([&] { return presenter_.modal.count("fmNetwork") > shown && presenter_.depth == 0; }, 30000);
        // Still set only if the dialog's handler never ran, so the range it would have closed is
        // closed here.
        if (silent_) {
            // The link never broke: the unit answers again.
            unit_->SetSilent(false);
            silent_ = false;
            lost_.back().second = unit_->Received().size();
        }
        heldMouse_ = nullptr; // the drag ended with its link
        return;
    }
    case InputKind::Late:
        unit_->AddFault(SimFault(SimFaultKind::Late, -1, 0, in.a, in.b));
        return;
    case InputKind::ShortLevels:
        unit_->AddFault(SimFault(SimFaultKind::ShortPayload, MCS_ASK_LEVELS, 0, in.a, in.b));
        return;
    case InputKind::ShortBlocks: {
        unit_->AddFault(SimFault(SimFaultKind::ShortPayload, MCS_ASK_PARAM_BLOCK, 0, in.a, in.b));
        OperatorInput recall;
        recall.kind = InputKind::Recall;
        // Perform, not Apply, keeps the fault and the recall together as one step, with one wait
        // and one entry in the step count.
        Perform(recall);
        return;
    }
    }
}

// Reports each frame from index from onward that is not background traffic: the heartbeat, the
// level requests and the level resume go on without any input. The list is passed in so that
// Finish can gather its own apart from those of the steps.
void OperatorSession::CheckUncaused(const OperatorInput& in, std::size_t from,
                                    std::vector<std::string>& out) const {
    const auto frames = unit_->Received();
    for (std::size_t i = from; i < frames.size(); ++i) {
        const std::uint8_t c = frames[i].code;
        if (c == MCS_HEARTBEAT || c == MCS_ASK_LEVELS || c == MCS_LEVEL_RESUME)
            continue;
        out.push_back("step " + std::to_string(step_) + " (" + Describe(in) + ") caused no frame, yet code " +
                      std::to_string(c) + " reached the unit");
    }
}

// Ends the run in a fixed order: let go, commit text, wait, watch a quiet period, then compare. An
// empty result means that no check complained. CheckShown comes last because it fills the window
// anew and clicks band buttons.
std::vector<std::string> OperatorSession::Finish() {
    std::vector<std::string> out;
    if (!started_)
        return {"the session did not start"};
    // Let go of whatever is still held; then nothing more.
    if (heldMouse_) {
        // Sent through Apply so that the release is waited for; whatever it makes the program send
        // belongs in the comparison.
        OperatorInput r;
        r.kind = InputKind::Release;
        Apply(r);
    }
    if (heldKey_) {
        OperatorInput r;
        r.kind = InputKind::KeyRelease;
        Apply(r);
    }
    // And leaves the box it was in: a box commits its text as it loses the focus.
    if (QWidget* f = QApplication::focusWidget(); qobject_cast<QLineEdit*>(f))
        f->clearFocus();
    typing_ = false;
    WaitQuiet(10000);
    if (!Quiet())
        out.push_back("never quiet: linked " + std::to_string(fmMain->Session().Conn().Linked) + ", transfer " +
                      std::to_string(fmMain->Transfers().State()));
    out.insert(out.end(), uncaused_.begin(), uncaused_.end());

    // The quiet period: only the keep-alive and the level polling.
    const std::size_t quietFrom = unit_->Received().size();
    const int polls = unit_->CountReceived(MCS_ASK_LEVELS);
    // The length is measured in level requests, four of them, so the period holds real polling
    // however slow the machine is. After 10 seconds the check goes on with what has arrived.
    WaitFor([&] { return unit_->CountReceived(MCS_ASK_LEVELS) >= polls + 4; }, 10000);
    QApplication::processEvents();
    // Only there because CheckUncaused describes an input in its message; that part is cut off
    // again below.
    OperatorInput none;
    none.kind = InputKind::Move;
    std::vector<std::string> quiet;
    CheckUncaused(none, quietFrom, quiet);
    // Keeps the text from the word "code" on, which drops the step and the made-up input: "in the
    // quiet period: code 81 reached the unit".
    for (auto& q : quiet)
        out.push_back("in the quiet period: " + q.substr(q.find("code")));

    CheckSent(out);
    CheckShown(out);
    return out;
}

// Compares the model's image with the unit, parameter by parameter. For a parameter sent since the
// last recall, the last frame has to match; for one not sent, the unit's own image has to give the
// same command. The two loops at the end report these cases, the second kind first.
void OperatorSession::CheckSent(std::vector<std::string>& out) const {
    const LUnitControl& control = *fmMain->UnitControl;
    const auto model = control.Image().Bytes();
    auto expected = ImageCommands(SimBytes(model.begin(), model.end()));
    // A bypassed band keeps its real values in the image and goes to the
    // unit flat: gain index 120, type 0.
    for (auto& [key, payload] : expected) {
        int c = 0, band = 0, bank = 0;
        // Two numbers are enough, as the bank is optional: "51/1/4" is channel 1, band 4 and
        // leaves bank at 0, while "51/4/2/1" names bank 1. The size test covers the indexes
        // written below.
        if (payload.size() == 8 && std::sscanf(key.c_str(), "51/%d/%d/%d", &c, &band, &bank) >= 2 &&
            control.GetPeqBypassInBank(bank == 0 ? OutputBank::A : OutputBank::B, c, band)) {
            payload[2] = 120;
            payload[3] = 0;
            payload[7] = 0;
        }
    }
    const auto frames = unit_->Received();
    std::map<std::string, std::pair<SimBytes, std::size_t>> last;
    // Frames are read with the bank in force when they were sent, so the walk has to go in order
    // and take a mode change into account before it forms the key.
    int bank = segmentBank_;
    // The echo mono/stereo command alone goes to the unit, while the window
    // puts the mode's own delays and repeats into the image: what the unit
    // holds there afterwards is its own business until the next echo frame.
    bool echoMode = false;
    // Frames before the segment start set an image that a recall has since replaced.
    for (std::size_t i = segmentStart_; i < frames.size(); ++i) {
        const SimFrame& f = frames[i];
        const bool lost =
            std::any_of(lost_.begin(), lost_.end(), [&](auto r) { return i >= r.first && i < r.second; });
        // Frames sent into a silence or damaged on the way did not change the unit, so they must
        // not count as its last value.
        if (lost || !f.goodChecksum || !f.goodMarkers)
            continue;
        if (f.code == MCS_HI_MODE && !f.payload.empty())
            bank = BankOfHiMode(f.payload[0]);
        // Forgetting both keys leaves them to the image comparison, which passes over them while
        // echoMode is set. A later echo frame enters its key again and is compared as usual.
        if (f.code == MCS_ECHO_STEREO) {
            echoMode = true;
            last.erase("59");
            last.erase("68");
        }
        // Linking the microphones copies one input block over the other.
        if (f.code == MCS_MIC_LINK && !f.payload.empty() && f.payload[0] <= 2) {
            // A payload of 1 overwrites channel 0, and 0 or 2 overwrites channel 1. What was sent
            // to that channel earlier no longer holds, so its keys are dropped and the unit's
            // image is compared instead.
            const int over = f.payload[0] == 1 ? 0 : 1;
            std::erase_if(last, [&](const auto& e) {
                const std::string& k = e.first;
                static const std::set<std::string> inputCodes = {"51", "50", "67", "111", "107",
                                                                 "52", "55", "54", "99"};
                // Takes the part between the first two slashes: "51/1/7" gives "1". In a key with
                // one slash the second search finds nothing, the length becomes huge and substr
                // stops at the end, so "99/1" gives "1" too.
                const auto slash = k.find('/');
                return slash != std::string::npos && inputCodes.count(k.substr(0, slash)) &&
                       k.substr(slash + 1, k.find('/', slash + 1) - slash - 1) == std::to_string(over);
            });
        }
        const std::string key = ParameterKey(f.code, f.payload, bank);
        // Codes that set no parameter of the image have no expected command and are left out. This
        // also makes the at() in the last loop certain to find its key.
        if (!key.empty() && expected.count(key))
            last[key] = {NormalPayload(f.code, f.payload), i};
    }
    // Never sent: what the unit holds gives the same commands as the
    // model's image, parameter by parameter (a bypassed band is flat in both).
    const SimBytes unitImage = unit_->Image();
    for (const auto& [key, cmd] : ImageCommands(unitImage)) {
        auto it = expected.find(key);
        if (it == expected.end() || last.count(key) || it->second == cmd)
            continue;
        if (echoMode && (key == "59" || key == "68"))
            continue;
        out.push_back("parameter " + key + ": the unit holds [" + Hex(cmd) + "], the model's image gives [" +
                      Hex(it->second) + "]");
    }
    for (const auto& [key, sent] : last) {
        const SimBytes& want = expected.at(key);
        if (sent.first != want)
            out.push_back("parameter " + key + ": the unit last received [" + Hex(sent.first) + "] (frame " +
                          std::to_string(sent.second) + "), the model's image gives [" + Hex(want) + "]");
    }
}

namespace {

// What a control shows, as text.
std::string Shown(QWidget* w) {
    if (auto* s = qobject_cast<LSlider*>(w))
        return "pos " + std::to_string(s->Position());
    if (auto* b = qobject_cast<LBmpButton*>(w))
        return b->Down() ? "down" : "up";
    if (auto* p = qobject_cast<LPowerButton*>(w))
        return p->Active() ? "active" : "inactive";
    if (auto* u = qobject_cast<LUpDown*>(w))
        return "pos " + std::to_string(u->Position());
    if (auto* c = qobject_cast<QComboBox*>(w))
        return "item " + std::to_string(c->currentIndex());
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return "text '" + e->text().toStdString() + "'";
    // The level meters' readings are the unit's, not the image's.
    if (auto* l = qobject_cast<LLabel*>(w);
        l && !(l->objectName().startsWith("Label") && l->objectName().size() == 6))
        return "caption '" + l->Caption().toStdString() + "'";
    return {};
}

} // namespace

// Notes what each control shows, fills the window from the model's image with sending held off,
// and reports controls whose text changed. A difference means that the window had drifted from the
// image. The window is left with the fresh fill.
void OperatorSession::CheckShown(std::vector<std::string>& out) {
    // A fresh fill from the model's image, compared control by control with
    // what the window shows now.
    std::map<QWidget*, std::string> before;
    const auto all = fmMain->findChildren<QWidget*>();
    std::set<QWidget*> enabled;
    for (QWidget* w : all) {
        before[w] = Shown(w);
        if (w->isEnabled())
            enabled.insert(w);
    }
    // The band each channel's readout shows is the operator's choice, not
    // the image's: the fill's own first band is put back to it, and a
    // channel with none chosen has no readout to compare.
    std::vector<int> chosen(EqChannelCount, -1);
    std::vector<bool> buttonDown(EqChannelCount, false);
    // Tries band numbers 0 to 31 for each channel; numbers without a button give null and are
    // passed over.
    for (int c = 0; c < EqChannelCount; ++c)
        for (int k = 0; k < 32; ++k)
            if (LBmpButton* b = eqnames::BandButton(*fmMain, c, k); b && b->Down())
                buttonDown[std::size_t(c)] = true;
    std::set<QWidget*> readouts;
    for (int c = 0; c < EqChannelCount; ++c) {
        TMyPEQGain* table = eqnames::Table(*fmMain, c);
        // A channel with no band chosen keeps -1, which below keeps its readouts out of the
        // comparison and its buttons unclicked.
        if (table && !fmMain->FEqNoBand[std::size_t(c)])
            chosen[std::size_t(c)] = table->GetNowIndex();
        // In the Auto hi mode the outputs keep what they last showed.
        const bool stale = c >= 3 && c <= 6 && std::as_const(*fmMain->UnitControl).Image().HiMode() == 0;
        // Gathers the readouts of channels that cannot be compared: stale outputs, no band chosen,
        // or a chosen index without a button. They are found by name, by the channel's suffix and
        // one of four prefixes.
        if (stale || chosen[std::size_t(c)] < 0 || !eqnames::BandButton(*fmMain, c, chosen[std::size_t(c)]))
            for (QWidget* w : all) {
                const QString n = w->objectName();
                if (n.endsWith(EqChannelSuffix(c)) && (n.startsWith("isEq") || n.startsWith("cvdEq") ||
                                                       n.startsWith("lbEq") || n.startsWith("rzbEq")))
                    readouts.insert(w);
            }
    }
    const auto image = std::as_const(*fmMain->UnitControl).Image().Bytes();
    // A copy, so that the fill cannot alter what the image is compared with afterwards.
    const SimBytes kept(image.begin(), image.end());
    // Held at 1 over the fill and the band clicks, which would otherwise go out to the unit as if
    // the operator had made them. It has to return to 0 on each path out of this stretch.
    fmMain->SuppressSend = 1;
    fmMain->ApplyUnitParameters();
    for (int c = 0; c < EqChannelCount; ++c) {
        LBmpButton* b =
            chosen[std::size_t(c)] >= 0 ? eqnames::BandButton(*fmMain, c, chosen[std::size_t(c)]) : nullptr;
        if (!b)
            continue;
        // The click lets the program itself load the readouts with the band the operator had
        // chosen, in place of the one the fill picked.
        b->Click();
        // A cut handle's drag lets the band's button go up; the panel keeps the band.
        if (!buttonDown[std::size_t(c)])
            for (int k = 0; k < 32; ++k)
                if (LBmpButton* other = eqnames::BandButton(*fmMain, c, k))
                    other->SetDown(false);
    }
    fmMain->SuppressSend = 0;
    QApplication::processEvents();
    const auto after = std::as_const(*fmMain->UnitControl).Image().Bytes();
    // The comparison with the window rests on the image staying the same through the fill and the
    // clicks, so a change is reported in its own right.
    if (!std::equal(after.begin(), after.end(), kept.begin()))
        out.push_back("the fill changed the model's image");
    for (QWidget* w : all) {
        const std::string now = Shown(w);
        // Disabled controls keep what they last showed (the outputs in the
        // Auto hi mode).
        if (now == before[w] || readouts.count(w) || !enabled.count(w))
            continue;
        // A limit box keeps text that is no whole number (refused with a
        // message) until its next commit or fill.
        if (auto* e = qobject_cast<QLineEdit*>(w);
            e && (e->objectName().startsWith("cvdMicLimit") || e->objectName().startsWith("cvdLimit"))) {
            const std::string& was = before[w]; // text '...'
            // Cuts off the leading "text '" of six characters and the closing quote: "text '12a'"
            // has 10 characters, so 3 are taken from position 6, giving "12a".
            const QString t = QString::fromStdString(was.substr(6, was.size() - 7));
            bool ok = false;
            t.trimmed().toInt(&ok);
            // Only text that is present and no whole number is excused. An empty box or a valid
            // number that differs from the image is still reported.
            if (!t.isEmpty() && !ok)
                continue;
        }
        QString name = w->objectName();
        // An unnamed control is reported by its direct parent's name and its class; the loop ends
        // there, since the slash already makes the name non-empty.
        for (QWidget* p = w->parentWidget(); name.isEmpty() && p; p = p->parentWidget())
            name = p->objectName() + "/" + w->metaObject()->className();
        out.push_back("control " + name.toStdString() + " showed " + before[w] +
                      ", a fill from the image shows " + now);
    }
}
