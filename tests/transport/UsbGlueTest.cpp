#include "TransportFixture.h"

#include "platform/LHidController.h"
#include "platform/MemoryHidBackend.h"

#include <QTimer>

using namespace std::chrono_literals;

namespace {
class UsbGlueTest : public TransportTest {
protected:
    void SetUp() override {
        TransportTest::SetUp();
        fmMain->Session().SetHidController(std::make_unique<LHidController>(backend, clock));
    }
    // Plugs the unit in and lets the next poll find it.
    std::shared_ptr<MemoryHidDevice> PlugUnit(std::uint16_t vid = 0x0168, std::uint16_t pid = 0x0821) {
        auto d = backend->Plug(vid, pid);
        clock.Advance(std::chrono::milliseconds(LHidController::PollInterval));
        return d;
    }
    void OpenUsbLink() {
        usb = std::make_unique<LUsbProc>(
            fmMain->Session().Bridge(), [](const std::uint8_t* p, std::size_t n) { fmMain->Session().WriteUsbReport(p, n); });
        ASSERT_TRUE(usb->Open());
        fmMain->Session().LendLink(*usb);
    }

    std::shared_ptr<MemoryHidBackend> backend = std::make_shared<MemoryHidBackend>();
    FakeTimerClock clock;
};
} // namespace

TEST_F(UsbGlueTest, TheUnitIsCheckedOutWhenPluggedAndStartsTheConnection) {
    auto* start = fmMain->Find<QTimer>("tmStartConnect");
    ASSERT_TRUE(start);
    start->stop();
    // A device of the unit's product id under another vendor is not the unit.
    auto other = PlugUnit(0x1234, 0x0821);
    EXPECT_FALSE(fmMain->Session().CurrentHidDevice());
    EXPECT_FALSE(other->IsOpen());
    auto unit = PlugUnit();
    ASSERT_TRUE(fmMain->Session().CurrentHidDevice());
    EXPECT_EQ(fmMain->Session().CurrentHidDevice()->Info(), unit->Info());
    EXPECT_TRUE(start->isActive());
    // A second unit stays alone: the first one keeps the link.
    auto second = PlugUnit();
    EXPECT_EQ(fmMain->Session().CurrentHidDevice()->Info(), unit->Info());
    EXPECT_FALSE(second->IsOpen());
}

TEST_F(UsbGlueTest, FramesBothWaysWithTheirMonitorLines) {
    auto unit = PlugUnit();
    ASSERT_TRUE(fmMain->Session().CurrentHidDevice());
    // The unit answers every frame with the echo of its code, one report each.
    unit->SetOnOutputReport([&](const MemoryHidDevice::Report& r) {
        Bytes reply = UnitReply(r.at(6));
        reply.resize(64, 0);
        unit->PushInputReport(reply);
    });
    fmHidData->show();
    OpenUsbLink();
    fmMain->SendCommand(LCmd(1, 18), true, true);
    ASSERT_TRUE(WaitFor([&] { return frames.size() == 1; }));

    const auto reports = unit->OutputReports();
    ASSERT_EQ(reports.size(), 1u);
    Bytes expected(65, 0);
    const Bytes frame{0x10, 0x02, 0x00, 0x01, 0x01, 0x12, 0x10, 0x03, 0x13};
    std::copy(frame.begin(), frame.end(), expected.begin() + 1);
    EXPECT_EQ(reports[0], expected) << "report id 0, the frame, zeros to the report length";
    EXPECT_EQ(frames[0], UnitReply(18)) << "the padding is not handed to the link";
    ASSERT_TRUE(WaitFor([&] { return MonitorLines().size() == 2; }));
    EXPECT_EQ(MonitorLines(),
              (QStringList{"W 00  10 02 00 01 01 12 10 03 13 ", "R 00  10 02 01 00 01 12 10 03 13 "}));
}

TEST_F(UsbGlueTest, ALengthByteBeyondTheReportGivesOnlyTheReport) {
    auto unit = PlugUnit();
    fmHidData->show();
    OpenUsbLink();
    // Claims 200 payload bytes in a 12-byte report.
    unit->PushInputReport(Bytes{0x10, 0x02, 0x01, 0x00, 0xC8, 0x12, 1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(WaitFor([&] { return MonitorLines().size() == 1; }));
    EXPECT_EQ(MonitorLines()[0], "R 00  10 02 01 00 C8 12 01 02 03 04 05 06 ");
}

TEST_F(UsbGlueTest, ARemovedUnitIsReleasedAndItsLinkGoesDown) {
    auto unit = PlugUnit();
    OpenUsbLink();
    auto* broken = fmMain->Find<QTimer>("tmLinkBroken");
    ASSERT_TRUE(broken);
    broken->stop();
    backend->Unplug(unit);
    PumpFor(30ms);
    clock.Advance(std::chrono::milliseconds(LHidController::PollInterval));
    EXPECT_FALSE(fmMain->Session().CurrentHidDevice());
    EXPECT_FALSE(unit->IsOpen());
    EXPECT_TRUE(broken->isActive());
    // Its dialog, 300 ms on, would come within a slow run's wait below.
    broken->stop();
    // The link's writes now go nowhere and nothing breaks.
    fmMain->SendCommand(LCmd(1, 18), true, true);
    PumpFor(30ms);
    EXPECT_TRUE(presenter.modal.isEmpty()) << "a removal is not a read error";
}

TEST_F(UsbGlueTest, AReadErrorOfAPluggedUnitIsShown) {
    auto unit = PlugUnit();
    unit->Fail("Input/output error");
    // The failure reaches the main thread at its own pace; the next poll after it tells.
    ASSERT_TRUE(WaitFor([&] {
        clock.Advance(std::chrono::milliseconds(LHidController::PollInterval));
        return !presenter.modal.isEmpty();
    }));
    clock.Advance(std::chrono::milliseconds(LHidController::PollInterval));
    EXPECT_EQ(presenter.modal, QStringList{"HidReadError"});
}
