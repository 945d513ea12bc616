// A held delay-type slider whose hold ends by another way than its own
// release: a modal window, the window losing activation, the focus moving.
// The value it shows is sent exactly once, and the model and the unit hold it.
#include "ActiveWindowFixture.h"
#include "main/TfmMain.h"
#include "platform/Controls.h"
#include "protocol/Commands.h"
#include "protocol/ParamImage.h"
#include "support/LiveWindow.h"

#include <QApplication>
#include <QtTest/QTest>

#include <memory>

namespace {

enum class Way { ModalWindow, Deactivation, FocusOut };

struct HoldCase {
    const char* slider;
    const char* page; // the page button that shows it
    std::uint8_t code;
    bool mouse;
    Way way;
    // The value the unit holds, from the frame's payload.
    int (*value)(const SimBytes& payload);
};

int Word(const SimBytes& p, std::size_t at) {
    return p.size() > at + 1 ? p[at] | p[at + 1] << 8 : -1;
}

class InterruptedHold : public ActiveLiveWindowTest, public ::testing::WithParamInterface<HoldCase> {};

} // namespace

TEST_P(InterruptedHold, TheValueShownIsSentOnce) {
    const HoldCase& c = GetParam();
    fmMain->Find<LBmpButton>(c.page)->Click();
    QApplication::processEvents();
    auto* s = fmMain->Find<LSlider>(c.slider);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->isVisible());
    Settle();
    unit.ClearReceived();

    // Held and moved: the box follows, nothing goes out.
    const int start = s->Position();
    if (c.mouse) {
        const QPoint mid(s->width() / 2, s->height() / 2);
        QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, mid);
        QTest::mouseMove(s, mid + QPoint(0, -s->height() / 4));
        QTest::mouseMove(s, mid + QPoint(0, -s->height() / 3));
    } else {
        s->setFocus();
        for (int i = 0; i < 5; ++i)
            QTest::keyPress(s, Qt::Key_Up);
    }
    const int shown = s->Position();
    ASSERT_NE(shown, start);
    Settle();
    EXPECT_TRUE(Received(c.code).empty()) << "nothing while held";

    std::unique_ptr<QWidget> other;
    switch (c.way) {
    case Way::ModalWindow:
        // The operator lets go over the message box.
        presenter.When("fmAbout", [&](QWidget* w) {
            if (c.mouse)
                QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
            else
                QTest::keyRelease(w, Qt::Key_Up);
        });
        fmMain->AboutClick(nullptr);
        break;
    case Way::Deactivation:
        other = std::make_unique<QWidget>();
        other->resize(100, 100);
        other->show();
        other->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(other.get()));
        break;
    case Way::FocusOut:
        fmMain->Find<LSlider>("isRvbTime")->setFocus();
        break;
    }
    Settle();
    // The release goes where the input is now: the other window, or the
    // slider itself for a button (it keeps the pointer) and nothing more goes out.
    if (c.way == Way::Deactivation) {
        if (c.mouse)
            QTest::mouseRelease(other.get(), Qt::LeftButton);
        else
            QTest::keyRelease(other.get(), Qt::Key_Up);
        other.reset();
        fmMain->activateWindow();
    } else if (c.way == Way::FocusOut) {
        if (c.mouse)
            QTest::mouseRelease(s, Qt::LeftButton);
        else
            QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Up);
    }
    Settle();
    EXPECT_EQ(s->Position(), shown);
    const auto frames = Received(c.code);
    ASSERT_EQ(frames.size(), 1u) << "sent exactly once";
    EXPECT_EQ(c.value(frames[0]), shown);
    EXPECT_EQ(fmMain->Strips.SliderKeyHeld + fmMain->Strips.SliderMouseHeld, 0);
    // A later move of the slider sends at once again: no hold is left over.
    s->SetPosition(shown - 1);
    Settle();
    EXPECT_EQ(Received(c.code).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, InterruptedHold,
    ::testing::Values(HoldCase{"isDelayOut2", "rzbMenuOut2", MCS_DELAY, true, Way::ModalWindow,
                               [](const SimBytes& p) { return p.size() > 0 && p[0] == 4 ? Word(p, 1) : -1; }},
                      HoldCase{"isRvbPreDelay", "rzbMenuOut5", MCS_RVB_PREDLY, false, Way::Deactivation,
                               [](const SimBytes& p) { return p.empty() ? -1 : int(p[0]); }},
                      HoldCase{"isEchoDelay", "rzbMenuOut5", MCS_ECHO, true, Way::FocusOut,
                               [](const SimBytes& p) { return Word(p, 2); }},
                      HoldCase{
                          "isLDelayOut1", "rzbMenuOut1", MCS_DELAY, false, Way::ModalWindow,
                          [](const SimBytes& p) { return p.size() > 0 && p[0] == 9 ? Word(p, 1) : -1; }}),
    [](const ::testing::TestParamInfo<HoldCase>& i) { return std::string(i.param.slider); });
