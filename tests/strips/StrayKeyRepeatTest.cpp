// A key whose release never reached the window it was pressed in keeps
// repeating, as the keyboard does for a held key: its repeats act on nothing
// they meet afterwards. Here the key is Return, which clicks a focused button
// and confirms a preset list's row, so a stray repeat would recall a preset
// without the operator asking. Read from the windows that came up, the model
// and the unit's image and frames.
#include "ActiveWindowFixture.h"
#include "dialogs/TfmPeqRst.h"
#include "dialogs/TfmRecallPreset.h"
#include "dialogs/TfmStoreName.h"
#include "main/TfmMain.h"
#include "platform/Controls.h"
#include "protocol/Commands.h"
#include "protocol/ParamImage.h"
#include "support/LiveWindow.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>

#include <memory>

namespace {

// The keyboard's own repeat of a held Return: release and press pairs marked
// as repeats, to whichever window has the keyboard now.
class HeldReturn {
public:
    HeldReturn() {
        FTimer.setInterval(15);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            // The top modal window has the keyboard, else the one that had it
            // last; a closed dialog gives it back to the main window.
            QWindow* w = nullptr;
            if (QWidget* modal = QApplication::activeModalWidget())
                w = modal->windowHandle();
            if (!w)
                w = QGuiApplication::focusWindow();
            if (!w && fmMain)
                w = fmMain->windowHandle();
            if (!w)
                return;
            QTest::simulateEvent(w, false, Qt::Key_Return, Qt::NoModifier, "\r", true);
            QTest::simulateEvent(w, true, Qt::Key_Return, Qt::NoModifier, "\r", true);
            ++repeats;
        });
    }
    void Start() { FTimer.start(); }
    void Stop() { FTimer.stop(); }
    // Lets n more repeats go wherever the input is.
    bool Wait(int n) const {
        const int until = repeats + n;
        return WaitFor([&] { return repeats >= until; }, 10000);
    }
    int repeats = 0;

private:
    QTimer FTimer;
};

enum class Lost { InClosingWindow, FocusMovedAway };

// The real window on its effects page, connected to the simulated unit.
class EffectsPage : public ActiveLiveWindowTest {
protected:
    void SetUp() override {
        ActiveLiveWindowTest::SetUp();
        fmMain->Find<LBmpButton>("rzbMenuOut5")->Click();
        QApplication::processEvents();
        Settle();
        unit.ClearReceived();
    }
    // A key as the keyboard sends it, to the window that has the widget.
    static void Key(QWidget* w, bool press, Qt::Key key, bool repeat = false) {
        const QString text = key == Qt::Key_Return ? QStringLiteral("\r") : QString();
        QTest::simulateEvent(w->window()->windowHandle(), press, key, Qt::NoModifier, text, repeat);
    }
    static void Press(QWidget* w) { Key(w, true, Qt::Key_Return); }
};

class StrayKeyRepeat : public EffectsPage, public ::testing::WithParamInterface<Lost> {};

} // namespace

TEST_P(StrayKeyRepeat, RepeatsActOnNothingTheyMeetLater) {
    HeldReturn key;
    if (GetParam() == Lost::InClosingWindow) {
        // EQ RESET confirmed with Return; its release never comes.
        auto* reset = fmMain->Find<LPowerButton>("vrbEqResetOut5");
        ASSERT_TRUE(reset && reset->isVisible());
        const int c = ControlTag(reset);
        presenter.When("fmPeqRst", [&](QWidget* w) {
            ASSERT_TRUE(
                WaitFor([w] { return QGuiApplication::focusWindow() == w->windowHandle(); }));
            fmPeqRst->btnOK->setFocus();
            Press(fmPeqRst->btnOK);
            key.Start();
        });
        QTest::mouseClick(reset, Qt::LeftButton);
        ASSERT_FALSE(fmPeqRst->isVisible());
        Settle();
        for (int b = 0; b < 8; ++b)
            EXPECT_EQ(fmMain->UnitControl->GetPeqBand(c, b),
                      fmMain->UnitControl->GetDefaultPeqBand(c, b).Clamped())
                << "band " << b;
        EXPECT_EQ(UnitBytes(int(ImageLayout::EchoEq), 48), ModelBytes(int(ImageLayout::EchoEq), 48));
    } else {
        // Pressed on the main window, which then loses the keyboard to
        // another window before the release and gets it back afterwards.
        auto* slider = fmMain->Find<LSlider>("isRvbTime");
        slider->setFocus();
        Press(slider);
        key.Start();
        ASSERT_TRUE(key.Wait(3));
        auto other = std::make_unique<QWidget>();
        other->resize(100, 100);
        other->show();
        other->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(other.get()));
        ASSERT_TRUE(key.Wait(3));
        other.reset();
        fmMain->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fmMain));
    }
    const QStringList before = presenter.modal;
    const SimBytes image = unit.Image();
    unit.ClearReceived();

    // The operator clicks the recall button; the preset list stays up while
    // the key goes on repeating into it and, once it is closed, into the button.
    auto* recall = fmMain->Find<LBmpButton>("bRecall");
    presenter.When("fmRecallPreset", [&](QWidget*) { key.Wait(20); });
    QTest::mouseClick(recall, Qt::LeftButton);
    ASSERT_TRUE(key.Wait(20));
    Settle();
    key.Stop();

    EXPECT_EQ(presenter.modal.mid(before.size()), QStringList{"fmRecallPreset"})
        << "one list, once, by the click";
    EXPECT_FALSE(fmStoreName->isVisible());
    EXPECT_TRUE(Received(MCS_RECALL).empty());
    EXPECT_TRUE(Received(MCS_ASK_PARAM_BLOCK).empty()) << "no read of the image followed";
    EXPECT_EQ(unit.Image(), image);

    // A fresh press still works: one list for one press.
    recall->setFocus();
    Press(recall);
    Key(recall, false, Qt::Key_Return);
    EXPECT_EQ(presenter.modal.mid(before.size()), (QStringList{"fmRecallPreset", "fmRecallPreset"}));
    EXPECT_TRUE(Received(MCS_RECALL).empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, StrayKeyRepeat, ::testing::Values(Lost::InClosingWindow, Lost::FocusMovedAway),
                         [](const ::testing::TestParamInfo<Lost>& i) {
                             return i.param == Lost::InClosingWindow
                                        ? std::string("ReleaseLostInClosingWindow")
                                        : std::string("FocusMovedAway");
                         });

// Where the key went down its repeats still count: a held arrow moves the
// echo delay on every repeat, and its sending waits for the one release.
TEST_F(EffectsPage, RepeatsStillCountWhereTheKeyWentDown) {
    auto* s = fmMain->Find<LSlider>("isEchoDelay");
    ASSERT_TRUE(s && s->isVisible());
    s->SetPosition(s->Max() / 2);
    Settle();
    unit.ClearReceived();
    const int start = s->Position();
    s->setFocus();
    Key(s, true, Qt::Key_Up);
    for (int i = 0; i < 5; ++i) {
        Key(s, false, Qt::Key_Up, true);
        Key(s, true, Qt::Key_Up, true);
    }
    EXPECT_EQ(s->Position(), start + 6);
    Settle();
    EXPECT_TRUE(Received(MCS_ECHO).empty()) << "held";
    Key(s, false, Qt::Key_Up);
    Settle();
    const auto frames = Received(MCS_ECHO);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][2] | frames[0][3] << 8, start + 6);
    EXPECT_EQ(fmMain->UnitControl->GetEchoDelay(), start + 6);
    EXPECT_EQ(UnitBytes(int(ImageLayout::EchoWords) + 2, 2), ModelBytes(int(ImageLayout::EchoWords) + 2, 2));
}
