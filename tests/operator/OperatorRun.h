#pragma once
// One operator's session on the real main window, connected over loopback
// TCP to a fresh simulated unit: random inputs made of real Qt events,
// interleaved with the unit's faults, modal windows and deactivations, and
// the end check that window, model and unit agree and that nothing was sent
// without input.
#include "support/ModalLoops.h"
#include "support/SimTransports.h"
#include "support/SimUnit.h"

#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>
#include <random>
#include <string>
#include <vector>

struct FileChoices;

// Inputs a random run can make that meet faults still open; off unless asked for.
struct KnownFaultSwitches {
    // Inputs that once met faults, all in the mix; each can be left out
    // (KQS_OPERATOR_SHORT_BLOCKS=0 and so on) to tell a new fault from them.
    // Block replies with fewer data bytes than a block holds.
    bool shortBlocks = true;
    // Return or Space pressed with no release coming.
    bool keyWithoutRelease = true;
    // Wheel on one delay-type slider while another is held.
    bool wheelDuringHold = true;
    // Both cut filters of one channel changed before one redraw tick.
    bool bothCutsOneTick = true;
    // A broken link soon (under 7 s) after the last search.
    bool quickRelink = true;
    // Broken links per run (KQS_OPERATOR_SILENCES).
    int maxSilences = 1;

    static KnownFaultSwitches FromEnvironment();
};

enum class InputKind {
    Page,        // a page button
    Click,       // press and release
    Press,       // press, held
    Move,        // over the held widget, or with no button over any
    Release,     // the held button
    Wheel,       // a few steps
    Key,         // a key, with or without its release
    KeyRelease,  // the held key, where the focus is now
    Type,        // digits into a value box, committed by Enter, by leaving it, or not at all
    Focus,       // focus to another control
    Deactivate,  // the window is left and taken back
    GraphPress,  // press on a band marker or cut handle, held
    Burst,       // wheel steps on two sliders in one go (one redraw tick)
    Store,       // the store window: a slot and a name
    Recall,      // the recall window: a preset
    Reset,       // a channel's EQ reset and its confirmation
    Template,    // an effect template from the menu
    OpenFile,    // a preset file from the File menu
    Language,    // the language menu
    About,       // a modal window opens over whatever is under way
    Silence,     // the unit stops answering: "Link Broken", reconnect in the connect dialog
    Late,        // late answers
    ShortLevels, // level replies cut short
    ShortBlocks, // parameter-block replies cut short, then a read
};

struct OperatorInput {
    InputKind kind = InputKind::Click;
    int target = -1; // index into the session's control list
    int a = 0, b = 0;
    double fx = 0.5, fy = 0.5;
};

class OperatorSession {
public:
    explicit OperatorSession(KnownFaultSwitches switches);
    ~OperatorSession();
    OperatorSession(const OperatorSession&) = delete;
    OperatorSession& operator=(const OperatorSession&) = delete;

    // Connected and filled; false when the start failed.
    bool Started() const { return started_; }
    OperatorInput Next(std::mt19937& rng);
    void Apply(const OperatorInput& input);
    // Releases what is held, waits for quiet, then checks; one line per fault found.
    std::vector<std::string> Finish();

    std::string Describe(const OperatorInput& input) const;

private:
    struct Control {
        QPointer<QWidget> widget;
        std::string name;
    };
    void Catalogue();
    void Script();
    bool Quiet() const;
    void WaitQuiet(int ms = 5000);
    void Activate();
    bool Filled() const;
    bool Usable(int index) const;
    std::vector<int> Usable(const std::function<bool(QWidget*)>& pred) const;
    QWidget* At(int index) const;
    bool IsHoldSlider(const QWidget* w) const;
    void Perform(const OperatorInput& input);
    void CheckUncaused(const OperatorInput& input, std::size_t from, std::vector<std::string>& out) const;
    void CheckSent(std::vector<std::string>& out) const;
    void CheckShown(std::vector<std::string>& out);

    KnownFaultSwitches switches_;
    std::unique_ptr<SimUnit> unit_;
    std::unique_ptr<SimTcpServer> server_;
    NestedModalPresenter presenter_;
    std::unique_ptr<FileChoices> files_;
    QTemporaryDir dir_;
    std::vector<QString> presetFiles_;
    std::vector<Control> controls_;
    bool started_ = false;

    // What the operator holds.
    QPointer<QWidget> heldMouse_;
    QPoint heldAt_;
    int heldKey_ = 0;
    QPointer<QWidget> keyWidget_;
    bool typing_ = false; // digits typed and not committed
    bool wasQuiet_ = true;

    // The choice the scripted windows make for the input under way.
    int choice_ = 0, choice2_ = 0;
    bool silent_ = false;
    qint64 lastSearch_ = 0;
    int silences_ = 0;

    // For the end check: where frames of the current image start, the bank
    // the unit was in there, the frames lost while the unit was silent, and
    // frames that no input explains.
    std::size_t segmentStart_ = 0;
    int segmentBank_ = 0;
    std::vector<std::pair<std::size_t, std::size_t>> lost_;
    std::vector<std::string> uncaused_;
    int step_ = 0;
};
