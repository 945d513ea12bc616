// One delay-type slider held by a key or a mouse button while the wheel moves
// another: the other's every step is shown, stored and sent at once, and the
// held one still sends its value once, on its release. Read from the
// controls, the model's image and the frames the unit received.
#include "ActiveWindowFixture.h"
#include "main/TfmMain.h"
#include "platform/Controls.h"
#include "protocol/Commands.h"
#include "protocol/ParamImage.h"
#include "support/LiveWindow.h"

#include <QApplication>
#include <QWheelEvent>
#include <QtTest/QTest>

namespace {

int Word(const SimBytes& p, std::size_t at) {
    return p.size() > at + 1 ? p[at] | p[at + 1] << 8 : -1;
}
// A delay frame's value when it is for the item, else -1.
int DelayOf(const SimBytes& p, int item) {
    return p.size() > 0 && p[0] == item ? Word(p, 1) : -1;
}

struct WheelCase {
    const char* held;
    const char* wheeled;
    const char* page;
    bool mouse;
    std::uint8_t heldCode, wheeledCode;
    // The value a frame carries for the slider, -1 when it is not its frame.
    int (*heldValue)(const SimBytes&);
    int (*wheeledValue)(const SimBytes&);
    // Where the image holds the wheeled slider's value, and how wide it is.
    int (*wheeledOffset)();
    int width;
    // One frame carries both sliders' values.
    bool shared;
};

class WheelDuringHold : public ActiveLiveWindowTest, public ::testing::WithParamInterface<WheelCase> {
protected:
    static void WheelDown(LSlider* s) {
        const QPointF at(s->width() / 2.0, s->height() / 2.0);
        QWheelEvent wheel(at, s->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(s, &wheel);
    }
    int ImageValue(const std::vector<std::uint8_t>& b) const {
        return GetParam().width == 1 ? b[0] : b[0] | b[1] << 8;
    }
    // The values the unit received for one slider, oldest first.
    std::vector<int> Sent(std::uint8_t code, int (*value)(const SimBytes&)) const {
        std::vector<int> out;
        for (const SimBytes& p : Received(code))
            if (const int v = value(p); v >= 0)
                out.push_back(v);
        return out;
    }
};

} // namespace

TEST_P(WheelDuringHold, EveryEditGoesOutAndTheHeldOneOnItsRelease) {
    const WheelCase& c = GetParam();
    fmMain->Find<LBmpButton>(c.page)->Click();
    QApplication::processEvents();
    auto* held = fmMain->Find<LSlider>(c.held);
    auto* wheeled = fmMain->Find<LSlider>(c.wheeled);
    ASSERT_TRUE(held && wheeled && held->isVisible() && wheeled->isVisible());
    // Room for the steps either way.
    held->SetPosition(held->Max() / 2);
    wheeled->SetPosition(wheeled->Max() / 2);
    Settle();
    unit.ClearReceived();

    const QPoint mid(held->width() / 2, held->height() / 2);
    if (c.mouse) {
        QTest::mousePress(held, Qt::LeftButton, Qt::NoModifier, mid);
    } else {
        held->setFocus();
        QTest::keyPress(held, Qt::Key_Up);
    }
    const int heldShown = held->Position();
    const int target = wheeled->Position() - 3;
    for (int i = 0; i < 3; ++i)
        WheelDown(wheeled);
    Settle();

    EXPECT_EQ(wheeled->Position(), target);
    EXPECT_EQ(ImageValue(ModelBytes(c.wheeledOffset(), c.width)), target) << "stored";
    EXPECT_EQ(ImageValue(UnitBytes(c.wheeledOffset(), c.width)), target) << "sent";
    const auto wheeledSent = Sent(c.wheeledCode, c.wheeledValue);
    ASSERT_FALSE(wheeledSent.empty());
    EXPECT_EQ(wheeledSent.back(), target);
    if (!c.shared)
        EXPECT_TRUE(Sent(c.heldCode, c.heldValue).empty()) << "the held slider waits for its release";
    const std::size_t heldBefore = Sent(c.heldCode, c.heldValue).size();

    if (c.mouse)
        QTest::mouseRelease(held, Qt::LeftButton, Qt::NoModifier, mid);
    else
        QTest::keyRelease(held, Qt::Key_Up);
    Settle();
    const auto heldSent = Sent(c.heldCode, c.heldValue);
    ASSERT_EQ(heldSent.size(), heldBefore + 1) << "sent once, on release";
    EXPECT_EQ(heldSent.back(), heldShown);
    EXPECT_EQ(held->Position(), heldShown);
    EXPECT_EQ(wheeled->Position(), target);
    EXPECT_EQ(ImageValue(UnitBytes(c.wheeledOffset(), c.width)), target) << "the release moved nothing back";
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, WheelDuringHold,
    ::testing::Values(WheelCase{"isLDelayOut1", "isRDelayOut1", "rzbMenuOut1", false, MCS_DELAY, MCS_DELAY,
                                [](const SimBytes& p) { return DelayOf(p, 9); },
                                [](const SimBytes& p) { return DelayOf(p, 10); },
                                [] { return ImageLayout::DelayItemOffset(10); }, 2, false},
                      WheelCase{"isRDelayOut1", "isLDelayOut1", "rzbMenuOut1", true, MCS_DELAY, MCS_DELAY,
                                [](const SimBytes& p) { return DelayOf(p, 10); },
                                [](const SimBytes& p) { return DelayOf(p, 9); },
                                [] { return ImageLayout::DelayItemOffset(9); }, 2, false},
                      WheelCase{"isRvbPreDelay", "isRvbExciter", "rzbMenuOut5", true, MCS_RVB_PREDLY,
                                MCS_RVB_EXCITER, [](const SimBytes& p) { return p.empty() ? -1 : int(p[0]); },
                                [](const SimBytes& p) { return p.empty() ? -1 : int(p[0]); },
                                [] { return int(ReverbField::Exciter); }, 2, false},
                      // The echo words go out together: the held delay's frame is the one
                      // whose delay word moved to the value it shows.
                      WheelCase{"isEchoDelay", "isEchoPreDelay", "rzbMenuOut5", false, MCS_ECHO, MCS_ECHO,
                                [](const SimBytes& p) { return Word(p, 2); },
                                [](const SimBytes& p) { return Word(p, 0); },
                                [] { return int(ImageLayout::EchoWords); }, 2, true}),
    [](const ::testing::TestParamInfo<WheelCase>& i) {
        return std::string(i.param.held) + "_" + i.param.wheeled;
    });
