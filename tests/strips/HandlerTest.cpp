/*
 * Drives the main window's channel-strip controls as a user would and checks three results: the
 * commands that leave, what the controls then show, and the words kept in the unit image. Controls
 * are looked up by name, image words are read and written by offset, and commands gather in the
 * shared list sent, which a step clears before it counts its own. Many tables run as a sequence,
 * so a row can start from the value the previous row left; reordering or removing rows changes the
 * expected frames. Dialogs go to presenter, which records them and lets a test answer them from a
 * callback.
 */
#include "StripsFixture.h"

#include "dialogs/TfmBbe.h"
#include "dialogs/TfmComp.h"
#include "dialogs/TfmExciter.h"
#include "dialogs/TfmMicABSelect.h"
#include "platform/Controls.h"

#include <QKeyEvent>
#include <QTest>
#include <QTimer>

namespace {

// Builds the expected list for a command that leaves n times in a row. With n at 0 it is an empty
// list, which is how a table row says that nothing may be sent.
std::vector<SentFrame> Times(int n, const SentFrame& f) {
    return std::vector<SentFrame>(size_t(n), f);
}

// Sends one half of a key stroke, so a test can leave a key held between a press and a later
// release. The event goes straight to the widget, whether or not it has the focus, and has been
// handled when the call returns, which is why it can live on the stack.
void Key(QWidget& w, Qt::Key key, bool press) {
    QKeyEvent e(press ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

} // namespace

// Adds a shown, active main window and keyboard entry to the base fixture. The window has to be
// active because several tests depend on a control gaining or losing the keyboard focus, and Qt
// delivers those changes within the active window.
class StripHandlerTest : public StripsTest {
protected:
    void SetUp() override {
        StripsTest::SetUp();
        M().show();
        QApplication::setActiveWindow(&M());
        QApplication::processEvents();
        // Whatever was sent while the window was set up and shown is dropped, so a test's first
        // comparison can take sent as a whole.
        sent.clear();
    }
    // Replaces the text of a box and, unless enter is false, presses Return to commit it. With
    // enter false the text stays pending, which lets a test check what else commits it. The focus
    // is not moved, so a test about leaving the box must set the focus itself.
    void Type(const QString& box, const QString& text, bool enter = true) {
        auto& b = C<LValueBox>(box);
        b.SetText(text);
        if (enter)
            Key(b, Qt::Key_Return, true);
    }
};

// ------------------------------------------------------------------ levels

TEST_F(StripHandlerTest, VolumeSlidersMirrorTheirTwinsAndStayWithinTheLimit) {
    // One slider move and its expected result. position is what is asked for; limit is written to
    // the image first and may cut it down. frames is the number of identical commands: it matches
    // the number of linked sliders, for example 4 for the mic volume with its two backups and the
    // extra one, 3 for the music and output gains, and 1 for a mic gain without twins.
    struct Case {
        const char* slider;
        int limitOffset, limit, position;
        int frames;
        SentFrame frame;
        std::vector<const char*> twins;
        std::vector<const char*> texts;
        int stored, storedAt;
    };
    // In the volume rows the limit word lies two past the volume word, such as 1558 for the volume
    // at 1556. The two mic gain rows put 10 into the mic volume's limit on purpose, to show that a
    // gain of 95 or 96 is not cut by it.
    const Case cases[] = {
        {"isMicVol",
         1558,
         80,
         85,
         4,
         Frame(98, {0, 80}),
         {"isMicVolBackup1", "isMicVolBackup2", "isMicVolExtra"},
         {"cvdMicVol", "cvdMicVolBackup1", "cvdMicVolBackup2", "lbMicVolExtraNum"},
         80,
         1556},
        {"isMicVolBackup2",
         1558,
         100,
         50,
         4,
         Frame(98, {0, 50}),
         {"isMicVol", "isMicVolBackup1", "isMicVolExtra"},
         {"cvdMicVol", "cvdMicVolBackup1", "cvdMicVolBackup2", "lbMicVolExtraNum"},
         50,
         1556},
        {"isMicVolExtra",
         1558,
         50,
         45,
         4,
         Frame(98, {0, 45}),
         {"isMicVol", "isMicVolBackup1"},
         {"cvdMicVol"},
         45,
         1556},
        {"isGainExtraInC",
         690,
         100,
         30,
         3,
         Frame(52, Words({2}, {30})),
         {"isGainInC", "isGainBackupInC"},
         {"cvdGainInC", "cvdGainBackupInC", "lbGainExtraNumInC"},
         30,
         688},
        {"isGainBackupInC",
         690,
         20,
         25,
         3,
         Frame(52, Words({2}, {20})),
         {"isGainInC", "isGainExtraInC"},
         {"cvdGainInC", "cvdGainBackupInC", "lbGainExtraNumInC"},
         20,
         688},
        {"isGainOut5",
         1226,
         60,
         80,
         3,
         Frame(98, {7, 60}),
         {"isGainBackupOut5", "isGainExtraOut5"},
         {"cvdGainOut5", "cvdGainBackupOut5", "lbGainExtraNumOut5"},
         60,
         1224},
        {"isGainExtraOut5",
         1226,
         100,
         33,
         3,
         Frame(98, {7, 33}),
         {"isGainBackupOut5", "isGainOut5"},
         {"cvdGainOut5", "cvdGainBackupOut5", "lbGainExtraNumOut5"},
         33,
         1224},
        {"isGainBackupOut5",
         1226,
         100,
         34,
         3,
         Frame(98, {7, 34}),
         {"isGainOut5", "isGainExtraOut5"},
         {"cvdGainOut5", "lbGainExtraNumOut5"},
         34,
         1224},
        {"isGainInA", 1558, 10, 95, 1, Frame(52, Words({0}, {95})), {}, {"cvdGainInA"}, 95, 224},
        {"isGainInB", 1558, 10, 96, 1, Frame(52, Words({1}, {96})), {}, {"cvdGainInB"}, 96, 456},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider);
        sent.clear();
        // The limit is written straight into the image, without going through a limit box, so the
        // slider has to read it from there at the moment it moves.
        SetWord(c.limitOffset, c.limit);
        C<LSlider>(c.slider).SetPosition(c.position);
        EXPECT_EQ(sent, Times(c.frames, c.frame));
        // A frame count of 1 doubles as the mark of a row without a limit. isMicVol asked for 85
        // under a limit of 80 ends at 80, in the slider, its twins, the texts and every frame;
        // isGainInA asked for 95 keeps 95.
        const int expect =
            c.frames == 1 ? c.position : std::min(c.position, c.limit); // mic gains have no limit
        EXPECT_EQ(Pos(c.slider), expect);
        for (const char* t : c.twins)
            EXPECT_EQ(Pos(t), expect) << t;
        for (const char* t : c.texts)
            EXPECT_EQ(Text(t), QString::number(expect)) << t;
        EXPECT_EQ(Word(c.storedAt), c.stored);
        // The position it already has fires nothing.
        sent.clear();
        C<LSlider>(c.slider).SetPosition(expect);
        EXPECT_TRUE(sent.empty());
    }
}

// ------------------------------------------------------------------ limits

TEST_F(StripHandlerTest, LimitButtonsStepClampAtTheFloorAndMirrorThePanels) {
    // A limit may not drop below the volume it limits, so the stored volume of 50 is what stops
    // the minus button here.
    SetWord(1556, 50); // mic volume: the floor
    Type("cvdMicLimit", "60");
    sent.clear();
    // From 60, ten clicks give 59 down to 50. The eleventh is stopped by the floor but still sends
    // 50 again, hence the extra frame after the loop below. Clicking a backup panel's button also
    // shows that the other panels follow.
    for (int i = 0; i < 11; ++i)
        C<LBmpButton>("rzbMicLimitSubBackup1").Click();
    std::vector<SentFrame> expect;
    for (int v = 59; v >= 50; --v)
        expect.push_back(Frame(55, {0, v}));
    expect.push_back(Frame(55, {0, 50}));
    EXPECT_EQ(sent, expect);
    for (const char* b : {"cvdMicLimit", "cvdMicLimitBackup1", "cvdMicLimitBackup2"})
        EXPECT_EQ(Text(b), " 50") << b;
    for (const char* u : {"udMicLimit", "udMicLimitBackup1", "udMicLimitBackup2"})
        EXPECT_EQ(Pos(u), 50) << u;
    EXPECT_EQ(Word(1558), 50);

    // + at 100 stays and sends 100 again; the music panels act through the
    // music page's holder whichever panel is clicked.
    Type("cvdLimitInC", "100");
    sent.clear();
    C<LBmpButton>("rzsLimitAddBackupInC").Click();
    EXPECT_EQ(sent, std::vector<SentFrame>{Frame(55, {2, 100})});
    EXPECT_EQ(Text("cvdLimitBackupInC"), "100");
}

TEST_F(StripHandlerTest, TypedLimitsCommitOnEnterAndOnLeavingTheBox) {
    // One typed limit. volume is stored first because it forms the lower bound, with 100 as the
    // upper one: 150 over a volume of 50 becomes 100, and 20 under a volume of 35 becomes 35.
    // shown includes the padding to three characters, so 7 reads as two spaces and the digit.
    struct Case {
        const char* box;
        const char* typed;
        int volumeOffset, volume;
        std::vector<SentFrame> frames;
        std::vector<const char*> boxes;
        const char* shown;
    };
    const Case cases[] = {
        {"cvdLimitOut5",
         "150",
         1224,
         50,
         {Frame(55, {7, 100})},
         {"cvdLimitOut5", "cvdLimitBackupOut5"},
         "100"},
        {"cvdMicLimit", "20", 1556, 35, {Frame(55, {0, 35})}, {"cvdMicLimit", "cvdMicLimitBackup2"}, " 35"},
        {"cvdLimitBackupInC", " 7", 688, 0, {Frame(55, {2, 7})}, {"cvdLimitInC", "cvdLimitBackupInC"}, "  7"},
        // Empty: the stored limit comes back and nothing is sent.
        {"cvdLimitInC", "", 688, 0, {}, {"cvdLimitInC"}, "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        SetWord(c.volumeOffset, c.volume);
        // Reset before each row because the third row stores 7 in this same word. Without it the
        // empty entry of the last row would bring back 7, not 100.
        SetWord(690, 100);
        sent.clear();
        Type(c.box, c.typed);
        EXPECT_EQ(sent, c.frames);
        for (const char* b : c.boxes)
            EXPECT_EQ(Text(b), c.shown) << b;
    }
    // Enter and then leaving the box sends it twice.
    auto& box = C<LValueBox>("cvdLimitInC");
    box.setFocus();
    QApplication::processEvents();
    sent.clear();
    Type("cvdLimitInC", "70");
    // Moving the focus to an unrelated button makes the box commit a second time, although Return
    // has already committed the same 70.
    C<LBmpButton>("rzbMenuLink").setFocus();
    QApplication::processEvents();
    EXPECT_EQ(sent, Times(2, Frame(55, {2, 70})));

    // A typed value is committed before the + of its panel steps it.
    box.setFocus();
    QApplication::processEvents();
    Type("cvdLimitInC", "40", false);
    // Cleared after typing and before the click, so both frames are known to come from the click:
    // first the pending 40, then the step from it to 41. Had the step used the stored 70, the
    // second frame would carry 71.
    sent.clear();
    C<LBmpButton>("rzsLimitAddInC").Click();
    EXPECT_EQ(sent, (std::vector<SentFrame>{Frame(55, {2, 40}), Frame(55, {2, 41})}));

    // Text that is no number: the conversion message, nothing stored or sent.
    sent.clear();
    // The conversion message is counted as a modal window, so earlier entries have to go first.
    // The stored limit must still be the 41 from the step above.
    presenter.modal.clear();
    Type("cvdLimitInC", "4x");
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(presenter.modal.size(), 1);
    EXPECT_EQ(Word(690), 41);
}

// Holding a button starts a repeat timer, and RepeatTag keeps the channel that the ticks act on;
// here it is 2, the same number the limit frames carry. The press is on the backup panel, yet both
// panels must show the result.
TEST_F(StripHandlerTest, HeldLimitButtonRepeatsThroughTheFirstPanelAndStopsWithTheWindow) {
    SetWord(690, 50);
    Type("cvdLimitInC", "50");
    sent.clear();
    auto& add = C<LBmpButton>("rzsLimitAddBackupInC");
    auto& timer = C<QTimer>("tmLimitUp");
    QTest::mousePress(&add, Qt::LeftButton);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(M().Strips.RepeatTag, 2);
    // Ticks are called by hand, so the test does not wait for the real timer and the number of
    // steps is exact. Five ticks plus the one step of the click itself take the limit from 50 to
    // 56, giving six frames from 51 on.
    for (int i = 0; i < 5; ++i)
        M().tmLimitUpTimer(); // a tick
    QTest::mouseRelease(&add, Qt::LeftButton);
    EXPECT_FALSE(timer.isActive());
    std::vector<SentFrame> expect;
    for (int v = 51; v <= 56; ++v)
        expect.push_back(Frame(55, {2, v}));
    EXPECT_EQ(sent, expect);
    EXPECT_EQ(Text("cvdLimitInC"), " 56");
    EXPECT_EQ(Text("cvdLimitBackupInC"), " 56");

    // A press whose release never arrives stops when the window is left.
    QTest::mousePress(&C<LBmpButton>("rzbMicLimitSub"), Qt::LeftButton);
    ASSERT_TRUE(C<QTimer>("tmLimitDown").isActive());
    // The press above is deliberately never released. A deactivation event sent to the main window
    // has to stop the timer, or the limit would go on stepping with no button held.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&M(), &deactivate);
    EXPECT_FALSE(C<QTimer>("tmLimitDown").isActive());
}

// ------------------------------------------------------------------ switches

TEST_F(StripHandlerTest, SwitchesSendOneCommandAndMoveTheirTwins) {
    // One click and its single command. twin is the same switch on another panel and twinDown its
    // state afterwards; a null twin or caption means that this row doesn't check it.
    struct Case {
        const char* button;
        SentFrame frame;
        const char* twin;
        bool twinDown;
        const char* caption;
    };
    // The rows build on each other. The first two toggle one button on and off, and the Out4R mute
    // is set on one panel and cleared on the other, which works only if the twin took over the
    // state. The FBT level row is repeated because a level button selects and doesn't toggle: the
    // second click sends the same level again. The all-mute row expects the Out1 button to stay
    // up, so muting everything doesn't press the single mutes.
    const Case cases[] = {
        {"rzbInvInB", Frame(54, {1, 1}), nullptr, false, "Inverse"},
        {"rzbInvInB", Frame(54, {1, 0}), nullptr, false, "Normal"},
        {"rzbPhaseOut3", Frame(54, {5, 1}), nullptr, false, "Inverse"},
        {"rzbFbtLevel3InB", Frame(99, {1, 3}), nullptr, false, nullptr},
        {"rzbFbtLevel3InB", Frame(99, {1, 3}), nullptr, false, nullptr},
        {"rzbFbtLevel6InA", Frame(99, {0, 6}), nullptr, false, nullptr},
        {"rzbBackupIn2", Frame(43, {2}), "rzbIn2", true, nullptr},
        {"rzbIn4", Frame(43, {4}), "rzbBackupIn4", true, nullptr},
        {"rzbGainMuteOut4R", Frame(53, {12, 1}), "rzbGainMuteBackupOut4R", true, nullptr},
        {"rzbGainMuteBackupOut4R", Frame(53, {12, 0}), "rzbGainMuteOut4R", false, nullptr},
        {"rzbGainMuteBackupOut2", Frame(53, {4, 1}), "rzbGainMuteOut2", true, nullptr},
        {"rzbGainMuteOut1R", Frame(53, {10, 1}), "rzbGainMuteBackupOut1R", true, nullptr},
        {"rzbAllMute", Frame(53, {13, 1}), "rzbGainMuteOut1", false, nullptr},
        {"rzbGateInC", Frame(67, {2, 1}), nullptr, false, "ON"},
        {"rzbGateInA", Frame(67, {0, 1}), nullptr, false, "ON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        sent.clear();
        QTest::mouseClick(&C<LBmpButton>(c.button), Qt::LeftButton);
        EXPECT_EQ(sent, std::vector<SentFrame>{c.frame});
        if (c.twin) {
            EXPECT_EQ(Down(c.twin), c.twinDown);
        }
        if (c.caption) {
            EXPECT_EQ(Text(c.button), c.caption);
        }
    }
    EXPECT_EQ(Word(462), 3); // Mic B's FBT level word (232 + 230)
    EXPECT_EQ(Word(698), 4);
    // Three mutes are still on after the table: Out2, Out1R and the all-mute, since Out4R was
    // cleared again. They account for the three bits set here.
    EXPECT_EQ(Word(1548), (1 << 0) | (1 << 4) | (1 << 7));

    // The input selector does nothing at all while sending is suppressed.
    sent.clear();
    M().SuppressSend = 1;
    QTest::mouseClick(&C<LBmpButton>("rzbIn1"), Qt::LeftButton);
    M().SuppressSend = 0;
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(Word(698), 4);
    EXPECT_TRUE(Down("rzbBackupIn4"));
}

// ------------------------------------------------------------------ dynamics

TEST_F(StripHandlerTest, CompressorThresholdAndAgc) {
    // Slider positions are half decibels, so -80 reads -40.0dB. The command carries the position
    // plus 80: -80 goes out as 0 and, further down, 10 goes out as 90.
    C<LSlider>("isCompThresholdOut1").SetPosition(-80);
    EXPECT_EQ(Text("cvdCompThresholdOut1"), " -40.0dB");
    EXPECT_EQ(sent, std::vector<SentFrame>{Frame(48, Words({3}, {7, 49, 499, 0}))});
    // The dialog's threshold moves the main slider without a second command.
    sent.clear();
    // The arguments are channel, parameter and value. Parameter 0 is the threshold, the last word
    // of the command, while parameter 3 used below fills the first one.
    M().SetCompParam(5, 0, 10);
    EXPECT_EQ(Pos("isCompThresholdOut3"), 10);
    EXPECT_EQ(Text("cvdCompThresholdOut3"), "  +5.0dB");
    EXPECT_EQ(sent, std::vector<SentFrame>{Frame(48, Words({5}, {7, 49, 499, 90}))});
    sent.clear();
    // The default image's threshold word 220 is beyond the slider, which
    // shows +20 dB; the command carries that reading, 120.
    M().SetCompParam(6, 3, 15);
    EXPECT_EQ(sent, std::vector<SentFrame>{Frame(48, Words({6}, {15, 49, 499, 120}))});

    // Arrows: up at 0 dB sends 0 again, down lowers by 0.5 dB.
    auto& ud = C<LUpDown>("udOut3Agc");
    sent.clear();
    // The word counts half decibels downwards from 0 dB, so up is already at its end at 0, and one
    // step down stores 1 and shows -0.5dB.
    ud.ClickArrow(true);
    ud.ClickArrow(false);
    EXPECT_EQ(sent, (std::vector<SentFrame>{Frame(61, {0}), Frame(61, {1})}));
    EXPECT_EQ(Text("edOut3Agc"), "  -0.5dB");

    // One typed level and its outcome. frames is 2 when the value changes, 1 when the entry is
    // valid but equals the stored value, and 0 when the text is refused and the box returns to the
    // stored level.
    struct Typed {
        const char* text;
        int frames, value;
        const char* shown;
    };
    // The value is twice the attenuation with the fraction cut off: -12.3 gives 24.6 and so 24,
    // shown as -12.0dB, and -12.7 gives 25.4 and so 25. Out of range entries are clamped, -75 to
    // 120 and positive ones to 0. The repeated -12.3 needs its neighbour before it, as only then
    // is the value unchanged. The refused texts all follow a valid entry that left 0.
    const Typed typed[] = {
        {"-12.5", 2, 25, " -12.5dB"}, {"-12.3", 2, 24, " -12.0dB"},   {"-12.3", 1, 24, " -12.0dB"},
        {"-12.7", 2, 25, " -12.5dB"}, {"-75", 2, 120, " -60.0dB"},    {"3", 2, 0, "  +0.0dB"},
        {"-4dB", 2, 8, "  -4.0dB"},   {"4dB", 2, 0, "  +0.0dB"},      {"5.", 0, 0, "  +0.0dB"},
        {"--3", 0, 0, "  +0.0dB"},    {"1.2.3", 0, 0, "  +0.0dB"},    {"abc", 0, 0, "  +0.0dB"},
        {"", 0, 0, "  +0.0dB"},       {"  +0.0dB", 0, 0, "  +0.0dB"}, {"1-2", 0, 0, "  +0.0dB"},
        {"-.3", 0, 0, "  +0.0dB"},
    };
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.text);
        sent.clear();
        Type("edOut3Agc", t.text);
        EXPECT_EQ(sent, Times(t.frames, Frame(61, {t.value})));
        EXPECT_EQ(Text("edOut3Agc"), t.shown);
        EXPECT_EQ(Word(996), t.value);
    }
}

// ------------------------------------------------------------------ delays and hold-to-send

TEST_F(StripHandlerTest, DelaysShowTimeAndDistanceAndSendOnRelease) {
    // Delays count 48 steps to the millisecond, so 4800 is 100 ms. The second text is the distance
    // sound covers in that time, 34.40 m at 344 m/s.
    C<LSlider>("isDelayOut2").SetPosition(4800);
    EXPECT_EQ(Text("cvdDelayOut2"), "100.00ms");
    EXPECT_EQ(Text("cvdMeterOut2"), "34.40M");
    EXPECT_EQ(sent, std::vector<SentFrame>{Frame(56, Words({4}, {4800}))});

    // A mouse drag sends once, on release, with the released position.
    auto& r4 = C<LSlider>("isRDelayOut4");
    sent.clear();
    QTest::mousePress(&r4, Qt::LeftButton, {}, QPoint(20, r4.height() / 2));
    QTest::mouseMove(&r4, QPoint(60, r4.height() / 2));
    QTest::mouseMove(&r4, QPoint(90, r4.height() / 2));
    // The position under the mouse depends on the slider's drawn size, so it is read back and not
    // written as a number. The release below happens at the same point as the last move, which
    // keeps this value valid for the frame and the stored word.
    const int released = r4.Position();
    EXPECT_GT(released, 0);
    EXPECT_EQ(Text("cvdRDelayOut4"), QString::asprintf("%4.2fms", released / 48.0));
    EXPECT_TRUE(sent.empty());
    QTest::mouseRelease(&r4, Qt::LeftButton, {}, QPoint(90, r4.height() / 2));
    EXPECT_EQ(sent, std::vector<SentFrame>{Frame(56, Words({12}, {released}))});
    EXPECT_EQ(Word(1092), released);

    // A key sends nothing while it is down, and once when it comes up.
    auto& l1 = C<LSlider>("isLDelayOut1");
    l1.SetPosition(0);
    sent.clear();
    // Two presses without a release stand for a key that repeats while held. Each page step is
    // 240, so the single frame at the release carries 480.
    Key(l1, Qt::Key_PageUp, true);
    Key(l1, Qt::Key_PageUp, true);
    EXPECT_TRUE(sent.empty());
    Key(l1, Qt::Key_PageUp, false);
    EXPECT_EQ(sent, std::vector<SentFrame>{Frame(56, Words({9}, {480}))});

    // A click without a move still sends the value once.
    auto& rvb = C<LSlider>("isRvbPreDelay");
    sent.clear();
    QTest::mousePress(&rvb, Qt::LeftButton, {}, QPoint(rvb.width() / 2, rvb.height() / 2));
    const int at = rvb.Position();
    QTest::mouseRelease(&rvb, Qt::LeftButton, {}, QPoint(rvb.width() / 2, rvb.height() / 2));
    EXPECT_EQ(sent.back(), Frame(96, {at}));
    EXPECT_EQ(Sent(96).size(), 1u);

    // Echo delay: one echo command on release with all five words.
    auto& echo = C<LSlider>("isEchoDelay");
    sent.clear();
    // This slider is dragged from near its bottom edge to near its top, so the drag runs along its
    // height where the one above ran along its width.
    QTest::mousePress(&echo, Qt::LeftButton, {}, QPoint(echo.width() / 2, echo.height() - 5));
    QTest::mouseMove(&echo, QPoint(echo.width() / 2, 10));
    EXPECT_EQ(Word(1146), echo.Position()); // the image follows while held
    QTest::mouseRelease(&echo, Qt::LeftButton, {}, QPoint(echo.width() / 2, 10));
    // The five words are pre-delay, delay, repeat, gain and double, in that order. Only the delay
    // was moved; the rest must come along unchanged from the image.
    EXPECT_EQ(sent, std::vector<SentFrame>{Frame(59, Words({}, {5, echo.Position(), 50, 75, 65}))});

    // Pre-gain.
    sent.clear();
    C<LSlider>("isBgmGain").SetPosition(37);
    EXPECT_EQ(sent, std::vector<SentFrame>{Frame(104, {1, 37})});
    EXPECT_EQ(Text("cvdBgmGain"), " 37");
}

// A key release that goes elsewhere used to leave every delay-type slider
// holding its sends for good.
TEST_F(StripHandlerTest, LeavingAHeldSliderReleasesIt) {
    auto& l1 = C<LSlider>("isLDelayOut1");
    l1.setFocus();
    QApplication::processEvents();
    l1.SetPosition(0);
    sent.clear();
    // The key goes down and its release never reaches this slider. Losing the focus has to stand
    // in for it: it sends the held value, one page step of 240, and brings SliderKeyHeld back to
    // 0.
    Key(l1, Qt::Key_PageUp, true);
    EXPECT_TRUE(sent.empty());
    C<LSlider>("isDelayOut3").setFocus();
    QApplication::processEvents();
    EXPECT_EQ(M().Strips.SliderKeyHeld, 0);
    EXPECT_EQ(sent, std::vector<SentFrame>{Frame(56, Words({9}, {240}))});
    sent.clear();
    // Shows that the hold is really over: a different delay slider sends at once again.
    C<LSlider>("isDelayOut3").SetPosition(100);
    EXPECT_EQ(sent, std::vector<SentFrame>{Frame(56, Words({5}, {100}))});
}

// ------------------------------------------------------------------ balances

TEST_F(StripHandlerTest, BalancesSendTwiceMirrorAndLandInTheBankInForce) {
    // hiMode picks the bank of output settings in force, and offset is where the Out2 reverb
    // balance lies in that bank: 802 is the start of Out2 in the first, 1308 in the second.
    struct Case {
        int hiMode, offset;
    };
    for (const Case c : {Case{1, 802 + 78}, Case{2, 1308 + 78}}) {
        SCOPED_TRACE(c.hiMode);
        SetWord(1550, c.hiMode);
        sent.clear();
        // The position differs per bank, 36 and then 37, because a slider set to the position it
        // already has sends nothing. The slider and its backup twin account for the two equal
        // frames, which hold channel, kind of balance and value.
        C<LSlider>("isRvbBalOut2").SetPosition(35 + c.hiMode);
        EXPECT_EQ(sent, Times(2, Frame(63, {4, 3, 35 + c.hiMode})));
        EXPECT_EQ(Pos("isRvbBalBackupOut2"), 35 + c.hiMode);
        EXPECT_EQ(Text("cvdRvbBalOut2"), QString::asprintf("%3d", 35 + c.hiMode));
        EXPECT_EQ(Text("cvdRvbBalBackupOut2"), Text("cvdRvbBalOut2"));
        EXPECT_EQ(Word(c.offset), 35 + c.hiMode);
    }
    // From the volume page the same.
    sent.clear();
    C<LSlider>("isMicBalBackupOut3").SetPosition(12);
    EXPECT_EQ(sent, Times(2, Frame(63, {5, 0, 12})));
    EXPECT_EQ(Pos("isMicBalOut3"), 12);
    // Under the flag the twin follows but nothing is stored or sent.
    sent.clear();
    M().SuppressSend = 1;
    C<LSlider>("isMusicBalOut4").SetPosition(3);
    M().SuppressSend = 0;
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(Pos("isMusicBalBackupOut4"), 3);
    // The loop left mode 2 in force, so a store would have gone to the second bank. Out4 starts at
    // 1468 there, two channels of 80 past Out2, and its music balance must still hold the 90 it
    // had.
    EXPECT_EQ(Word(1468 + 74), 90);
}

// ------------------------------------------------------------------ echo and reverb

TEST_F(StripHandlerTest, EchoAndReverbControls) {
    // One echo or reverb slider, the single command its move causes, and the text of its box with
    // padding and unit.
    struct Case {
        const char* slider;
        int position;
        SentFrame frame;
        const char* box;
        const char* text;
    };
    // The echo commands send a whole group of words, so a row's frame also contains what earlier
    // rows set: repeat 41 appears from the second row on, gain 7 from the third. The reverb rows
    // send just their own value. The reverb time is shown as ten times its word, 98 as 980ms.
    const Case cases[] = {
        {"isEchoRepeat2", 40, Frame(68, Words({}, {210, 40, 0})), "cvdEchoRepeat2", "  40%"},
        {"isEchoRepeat", 41, Frame(59, Words({}, {5, 210, 41, 75, 65})), "cvdEchoRepeat", "  41%"},
        {"isEchoGain", 7, Frame(59, Words({}, {5, 210, 41, 7, 65})), "cvdEchoGain", "  7"},
        {"isEchoDouble", 8, Frame(59, Words({}, {5, 210, 41, 7, 8})), "cvdEchoDouble", "   8%"},
        {"isEchoPreDelay", 9, Frame(59, Words({}, {9, 210, 41, 7, 8})), "cvdEchoPreDelay", "   9 ms"},
        {"isEchoDelay2", 300, Frame(68, Words({}, {300, 40, 0})), "cvdEchoDelay2", " 300 ms"},
        {"isRvbTime", 98, Frame(97, {98}), "cvdRvbTime", "980ms"},
        {"isRvbGain", 5, Frame(60, {5}), "cvdRvbGain", " 5"},
        {"isRvbExciter", 70, Frame(102, {70}), "cvdRvbExciter", " 70"},
        {"isRvbReflect", 30, Frame(103, {30}), "cvdRvbReflect", " 30"},
        {"isRvbStereo", 44, Frame(101, {44}), "cvdRvbStereo", " 44 ms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider);
        sent.clear();
        C<LSlider>(c.slider).SetPosition(c.position);
        EXPECT_EQ(sent, std::vector<SentFrame>{c.frame});
        EXPECT_EQ(Text(c.box), c.text);
    }
    EXPECT_EQ(Word(1148), 300);
    EXPECT_EQ(Word(1220), 98);

    // Stereo: the four presets move silently, only the mode command leaves.
    for (int again = 0; again < 2; ++again) {
        sent.clear();
        QTest::mouseClick(&C<LBmpButton>("rzbEchoStereo"), Qt::LeftButton);
        EXPECT_EQ(sent, std::vector<SentFrame>{Frame(72, {1}, true)});
        EXPECT_EQ(Pos("isEchoRepeat"), 60);
        EXPECT_EQ(Pos("isEchoDelay"), 178);
        EXPECT_EQ(Pos("isEchoRepeat2"), 60);
        EXPECT_EQ(Pos("isEchoDelay2"), 178);
        EXPECT_FALSE(C<QWidget>("rzgEchoDelay2").isHidden());
        EXPECT_EQ(Text("lbEchoDelay"), "LDelay");
        EXPECT_EQ(Word(1160), 1);
        EXPECT_EQ(Word(1146), 178);
    }
    sent.clear();
    QTest::mouseClick(&C<LBmpButton>("rzbEchoMono"), Qt::LeftButton);
    EXPECT_EQ(sent, std::vector<SentFrame>{Frame(72, {0}, true)});
    // Mono has its own preset for the delay, 200 in place of 178. It also hides the second
    // channel's controls and moves the delay group, so layout is checked as well as values.
    EXPECT_EQ(Pos("isEchoDelay"), 200);
    EXPECT_TRUE(C<QWidget>("rzgEchoRepeat2").isHidden());
    EXPECT_EQ(C<QWidget>("rzgEchoDelay").x(), 720);
    sent.clear();
    QTest::mouseClick(&C<LBmpButton>("rzbEchoType2"), Qt::LeftButton);
    EXPECT_EQ(sent, std::vector<SentFrame>{Frame(74, {1}, true)});
    EXPECT_EQ(Word(1158), 1);
}

// ------------------------------------------------------------------ key shift, exciter, enhancer

TEST_F(StripHandlerTest, KeyShiftStepsAndClamps) {
    auto& sub = C<LBmpButton>("rzsKeyShiftSubInC");
    auto& add = C<LBmpButton>("rzsKeyShiftAddInC");
    // The word 5 stands for no shift, so one step down sends 4 and shows b1.
    sub.Click();
    EXPECT_EQ(sent, std::vector<SentFrame>{Frame(62, {4})});
    EXPECT_EQ(Text("cvdKeyShiftInC"), "b1");
    // Five more steps from 4 give 3, 2, 1, 0 and 0 again. The bottom is held but still sent, which
    // is why the last two frames are equal.
    for (int i = 0; i < 5; ++i)
        sub.Click();
    EXPECT_EQ(sent.back(), Frame(62, {0}));
    EXPECT_EQ(sent[sent.size() - 2], Frame(62, {0}));
    EXPECT_EQ(Text("cvdKeyShiftInC"), "b5");
    // Five steps up from 0 come back to 5, shown as Normal; one more gives 6, shown as #1.
    for (int i = 0; i < 5; ++i)
        add.Click();
    EXPECT_EQ(Text("cvdKeyShiftInC"), "Normal");
    add.Click();
    EXPECT_EQ(Text("cvdKeyShiftInC"), "#1");
    EXPECT_EQ(Word(696), 6);
}

TEST_F(StripHandlerTest, ExciterAndEnhancerForwarders) {
    // The value setters only store: the two values land in the image and no command leaves. With a
    // last argument of 1 they go to 450 and 452 for Mic B, four past the pair at 446 and 448.
    M().SetExciterValues(1, 4, 80, 1);
    EXPECT_EQ(Word(450), 4);
    EXPECT_EQ(Word(452), 80);
    M().SetBbeValues(9, 60, 0);
    EXPECT_EQ(Word(678), 9);
    EXPECT_EQ(Word(680), 60);
    EXPECT_TRUE(sent.empty());
    // Called twice with the same mode to show that a repeat is sent again and not filtered out.
    M().SetBbeMode(2);
    M().SetBbeMode(2);
    EXPECT_EQ(sent, Times(2, Frame(105, {2}, true)));
    sent.clear();
    M().SetExciterOn(0, 1);
    EXPECT_EQ(sent, std::vector<SentFrame>{Frame(107, {0, 1})});
    M().SuppressSend = 1;
    // Under the flag the mode is still stored and only the command is held back, unlike the input
    // selector, which then ignores the click. The one frame counted below is the exciter switch
    // from before.
    M().SetBbeMode(1);
    M().SuppressSend = 0;
    EXPECT_EQ(Word(686), 1);
    EXPECT_EQ(sent.size(), 1u);
}

// ------------------------------------------------------------------ microphone link

TEST_F(StripHandlerTest, MicrophoneLinkingCopiesThroughTheConfirmation) {
    // The default image starts linked: a click on the lit lamp does nothing.
    C<LPowerButton>("vrbMicAandB").Click();
    EXPECT_TRUE(C<LPowerButton>("vrbMicAandB").Active());
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(presenter.modal.isEmpty());

    // Separating asks nothing and copies A over B.
    SetWord(224, 11); // Mic A gain
    C<LPowerButton>("vrbMicAorB").Click();
    EXPECT_EQ(sent, std::vector<SentFrame>{Frame(71, {2}, true)});
    EXPECT_EQ(Word(1554), 0);
    EXPECT_EQ(Word(456), 11);
    EXPECT_EQ(Pos("isGainInB"), 11);
    EXPECT_TRUE(C<QWidget>("rzbMenuInB").isEnabled());
    EXPECT_TRUE(C<LPowerButton>("vrbMicAorB").Active());
    EXPECT_FALSE(C<LPowerButton>("vrbMicAandB").Active());
    EXPECT_EQ(Text("rzbMenuInA"), " MicA");
    EXPECT_EQ(M().Strips.MicABMode, 0);
    // Separating again sends nothing.
    sent.clear();
    C<LPowerButton>("vrbMicAorB").Click();
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(C<LPowerButton>("vrbMicAorB").Active());

    // Cancel on the Mic B page: still separate, the lamp off, nothing sent.
    M().CurrentPage = 1;
    QString question;
    // Runs in the middle of the lamp's click, in place of a user at the window. FormShow is called
    // before the message is read, and the returned 0 is the answer for cancel.
    presenter.onModal = [&](QWidget* w) {
        EXPECT_EQ(w, fmMicABSelect);
        fmMicABSelect->FormShow();
        question = fmMicABSelect->lbMessage->Caption();
        fmMicABSelect->bnCancel->Click();
        return 0;
    };
    C<LPowerButton>("vrbMicAandB").Click();
    EXPECT_EQ(question, "Are you Sure to Copy B to A+B?");
    EXPECT_FALSE(C<LPowerButton>("vrbMicAandB").Active());
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(Word(1554), 0);

    // OK on the Mic B page: Mic A takes Mic B's settings.
    SetWord(456, 77);
    SetWord(460, 1);
    presenter.onModal = [&](QWidget*) {
        // The handler must remember which way to copy from before the window opened. MicABMode is
        // overwritten here while the question is open, yet the frame must carry 1 and the mode
        // must end at 2.
        M().Strips.MicABMode = 0; // as a fill while the window is up leaves it
        fmMicABSelect->btnOK->Click();
        return 1;
    };
    C<LPowerButton>("vrbMicAandB").Click();
    EXPECT_EQ(sent, std::vector<SentFrame>{Frame(71, {1}, true)}) << "copied from the page it was asked on";
    EXPECT_EQ(Word(1554), 1);
    EXPECT_EQ(Word(224), 77);
    EXPECT_EQ(Pos("isGainInA"), 77);
    EXPECT_TRUE(Down("rzbInvInA"));
    EXPECT_EQ(Text("rzbInvInA"), "Inverse");
    EXPECT_FALSE(C<QWidget>("rzbMenuInB").isEnabled());
    EXPECT_TRUE(C<LPowerButton>("vrbMicAandB").Active());
    EXPECT_EQ(Text("lbGainInA"), "AB Gain");
    EXPECT_TRUE(C<QWidget>("rzgParamInB").isHidden());
    EXPECT_EQ(M().Strips.MicABMode, 2);
    // The copy refills Mic A's controls with sending suppressed. The flag has to be back at 0, or
    // later moves would no longer reach the unit.
    EXPECT_EQ(M().SuppressSend, 0);

    // On another page the request does nothing and the lamp stays dark.
    C<LPowerButton>("vrbMicAorB").Click();
    sent.clear();
    presenter.modal.clear();
    M().CurrentPage = 4;
    C<LPowerButton>("vrbMicAandB").Click();
    EXPECT_TRUE(presenter.modal.isEmpty());
    EXPECT_FALSE(C<LPowerButton>("vrbMicAandB").Active());
    EXPECT_TRUE(sent.empty());
}

// ------------------------------------------------------------------ Hi mode

TEST_F(StripHandlerTest, HiModeButtonsSwitchTheBankAndRefillSilently) {
    // The default image is Voice.
    SetWord(1308 + 72, 17); // Out2 mic balance in bank B
    C<LPowerButton>("vrbHiModeDance").Click();
    // This single frame also proves the refill silent: the balance sliders move to the other
    // bank's values, and a balance command from any of them would show up here.
    ASSERT_EQ(sent, std::vector<SentFrame>{Frame(69, {2})});
    EXPECT_EQ(Pos("isMicBalOut2"), 17);
    EXPECT_EQ(Pos("isMicBalBackupOut2"), 17);
    EXPECT_TRUE(C<LPowerButton>("vrbHiModeDance").Active());
    EXPECT_FALSE(C<LPowerButton>("vrbHiModeVoice").Active());
    EXPECT_EQ(M().SuppressSend, 0);

    // One click on a mode lamp: the commands it sends, the stored mode, whether the output
    // controls can be used, and the complete set of lamps that must be lit.
    struct Case {
        const char* button;
        std::vector<SentFrame> frames;
        int mode;
        bool enabled;
        std::vector<const char*> lit;
    };
    // Starts from mode 2. Dance and Manual change nothing there, as Manual is lit together with
    // either Voice or Dance. Auto stores 0 and disables the output controls; Manual from Auto goes
    // to Voice, mode 1, and not back to Dance.
    const Case cases[] = {
        {"vrbHiModeDance", {}, 2, true, {"vrbHiModeDance", "vrbHiModeManual"}},
        {"vrbHiModeManual", {}, 2, true, {"vrbHiModeDance", "vrbHiModeManual"}},
        {"vrbHiModeAuto", {Frame(69, {0})}, 0, false, {"vrbHiModeAuto"}},
        {"vrbHiModeManual", {Frame(69, {1})}, 1, true, {"vrbHiModeVoice", "vrbHiModeManual"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        sent.clear();
        C<LPowerButton>(c.button).Click();
        EXPECT_EQ(sent, c.frames);
        EXPECT_EQ(Word(1550), c.mode);
        EXPECT_EQ(C<QWidget>("peqPeqOut1").isEnabled(), c.enabled);
        EXPECT_EQ(C<QWidget>("vrbHiModeDance").isEnabled(), c.enabled);
        for (const char* n : {"vrbHiModeAuto", "vrbHiModeVoice", "vrbHiModeDance", "vrbHiModeManual"}) {
            // Compared as QString because two plain character pointers would compare addresses and
            // not the names.
            const bool lit = std::find_if(c.lit.begin(), c.lit.end(),
                                          [&](const char* l) { return QString(l) == n; }) != c.lit.end();
            EXPECT_EQ(C<LPowerButton>(n).Active(), lit) << n;
        }
    }
    EXPECT_EQ(Pos("isMicBalOut2"), 90); // bank A again
}

// ------------------------------------------------------------------ effect dialogs

TEST_F(StripHandlerTest, DialogOpenersAndTheFillLoadTheDialogsSilently) {
    SetWord(900 + 80, 4);  // Out3 ratio
    SetWord(900 + 82, 20); // attack
    SetWord(900 + 84, 300);
    // The stored threshold is 80 above the slider position, so 100 must load as 20, and the 30
    // used further down as -50.
    SetWord(900 + 86, 100); // threshold: position 20
    presenter.modal.clear();
    QTest::mouseClick(&C<LBmpButton>("rzbCompOut3"), Qt::LeftButton);
    EXPECT_EQ(presenter.modal, QStringList{"fmComp"});
    EXPECT_EQ(fmComp->GetChannel(), 5);
    EXPECT_EQ(fmComp->isThreshold->Position(), 20);
    EXPECT_EQ(fmComp->isAttack->Position(), 20);
    EXPECT_EQ(fmComp->isRelease->Position(), 300);
    EXPECT_EQ(fmComp->isRatio->Position(), 4);
    EXPECT_TRUE(sent.empty());

    // Mic B's exciter: its words, a switch word of 2 counts as off.
    SetWord(232 + 214, 3);
    SetWord(232 + 216, 60);
    SetWord(232 + 222, 2);
    QTest::mouseClick(&C<LBmpButton>("rzsExciterSetupInB"), Qt::LeftButton);
    EXPECT_EQ(presenter.modal.back(), "fmExciter");
    EXPECT_EQ(fmExciter->Channel, 1);
    EXPECT_EQ(fmExciter->isExciterLowGain->Position(), 3);
    EXPECT_FALSE(fmExciter->bnBypass->Down());
    // The caption is compared with the text the program itself looks up, so the check holds
    // whichever language is loaded.
    EXPECT_EQ(fmExciter->bnBypass->Caption(), M().GetSidText("SID_EXCITER_OFF"));
    EXPECT_TRUE(sent.empty());

    // A whole fill reloads the compressor dialog's channel and the enhancer.
    SetWord(900 + 86, 30);
    SetWord(678, 7);
    SetWord(686, 2);
    // The compressor dialog still belongs to channel 5 from its opening above, so the fill reloads
    // it from Out3's words. Loading the dialogs must add no command; frame 18 is the only one
    // allowed.
    M().ApplyUnitParameters();
    EXPECT_EQ(fmComp->isThreshold->Position(), -50);
    EXPECT_EQ(fmBbe->isBbeLowGain->Position(), 7);
    EXPECT_TRUE(fmBbe->rzbMode2->Down());
    EXPECT_EQ(sent, std::vector<SentFrame>{Frame(18, {}, true)});
}
