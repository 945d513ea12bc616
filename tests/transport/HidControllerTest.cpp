/*
 * Covers the path of HID reports from descriptor to main thread. HidReportSizes turns a descriptor
 * into report lengths; LHidController polls a backend for devices, checks them out and passes
 * their reports on. The fixture puts a memory backend and a hand-driven clock under the controller
 * and collects its callbacks in Events and Data. Device input and output run on an I/O thread, so
 * tests pump or wait before they look at results, except where a call must have finished its work
 * on return.
 */
#include "support/EventWait.h"

#include "platform/HidReportDescriptor.h"
#include "platform/LHidController.h"
#include "platform/MemoryHidBackend.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

TEST(HidReportDescriptor, ReportLengthsIncludeTheIdByte) {
    struct Case {
        const char* name;
        Bytes descriptor;
        std::size_t input, output;
        bool numbered;
    };
    // Expected lengths are the data bytes plus one for the id, even when reports carry no id: 64
    // becomes 65, and 32 in and 16 out become 33 and 17. An empty descriptor gives 65 both ways.
    const Case cases[] = {
        // Vendor page, 64 bytes in, 64 bytes out, no report ids.
        {"unnumbered 64/64",
         {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08,
          0x95, 0x40, 0x09, 0x01, 0x81, 0x02, 0x95, 0x40, 0x09, 0x01, 0x91, 0x02, 0xC0},
         65,
         65,
         false},
        // 32 in, 16 out.
        {"unnumbered 32/16",
         {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75, 0x08, 0x95, 0x20, 0x81, 0x02, 0x95, 0x10, 0x91,
          0x02, 0xC0},
         33,
         17,
         false},
        // Two numbered output reports: the longer one counts.
        {"numbered",
         {0x06, 0x00, 0xFF, 0xA1, 0x01, 0x85, 0x01, 0x75, 0x08, 0x95, 0x08, 0x91,
          0x02, 0x85, 0x02, 0x95, 0x3F, 0x91, 0x02, 0x95, 0x04, 0x81, 0x02, 0xC0},
         5,
         64,
         true},
        // Push and pop keep the globals of the outer level.
        {"push pop", {0x75, 0x08, 0x95, 0x10, 0xA4, 0x95, 0x02, 0x81, 0x02, 0xB4, 0x91, 0x02}, 3, 17, false},
        {"empty", {}, 65, 65, false},
        // Cut in the middle of an item: what came before still counts.
        {"cut", {0x75, 0x08, 0x95, 0x08, 0x91, 0x02, 0x95}, 65, 9, false},
        {"long item skipped",
         {0xFE, 0x02, 0x00, 0xAA, 0xBB, 0x75, 0x08, 0x95, 0x04, 0x91, 0x02},
         65,
         5,
         false},
    };
    for (const auto& c : cases) {
        const auto sizes = HidReportSizes::Parse(c.descriptor);
        EXPECT_EQ(sizes.InputLength, c.input) << c.name;
        EXPECT_EQ(sizes.OutputLength, c.output) << c.name;
        EXPECT_EQ(sizes.NumberedReports, c.numbered) << c.name;
    }
}

namespace {

// Ctl is built from Backend and Clock, so both must stay declared before it.
struct ControllerFixture : ::testing::Test {
    std::shared_ptr<MemoryHidBackend> Backend = std::make_shared<MemoryHidBackend>();
    FakeTimerClock Clock;
    LHidController Ctl{Backend, Clock};
    std::vector<std::string> Events;
    std::vector<Bytes> Data;

    void SetUp() override {
        Ctl.OnDeviceChange = [this] { Events.push_back("change"); };
        Ctl.OnDeviceUnplug = [this](LHidDevice& d) { Events.push_back("unplug " + d.Info().Path); };
        Ctl.OnDeviceDataError = [this](LHidDevice&, const std::string& e) { Events.push_back("error " + e); };
        Ctl.OnDeviceData = [this](LHidDevice&, std::uint8_t id, const std::uint8_t* p, std::size_t n) {
            // Puts the id in front of the data, so one comparison covers both. Unnumbered reports
            // arrive with id 0.
            Bytes b{id};
            b.insert(b.end(), p, p + n);
            Data.push_back(b);
        };
    }

    // Checks the device out from inside the enumeration, where its index is known. The result
    // stays null if no product id matches or the check-out fails.
    std::shared_ptr<LHidDevice> CheckOutFirst(std::uint16_t pid) {
        std::shared_ptr<LHidDevice> out;
        Ctl.OnEnumerate = [&](const HidDeviceInfo& info, int index) {
            if (info.ProductId == pid)
                out = Ctl.CheckOutByIndex(index);
            return true;
        };
        (void)Ctl.Enumerate();
        return out;
    }
};

} // namespace

TEST_F(ControllerFixture, PollingReportsPlugAndRemovalOfACheckedOutDevice) {
    Ctl.SetActive(true);
    EXPECT_TRUE(Events.empty()) << "no devices, no change";

    auto unit = Backend->Plug(0x0168, 0x0821);
    // Moving the clock by one interval makes the poll due without any real waiting.
    Clock.Advance(std::chrono::milliseconds(LHidController::PollInterval));
    ASSERT_EQ(Events, (std::vector<std::string>{"change"}));

    auto device = CheckOutFirst(0x0821);
    ASSERT_TRUE(device);
    EXPECT_TRUE(unit->IsOpen());
    EXPECT_EQ(Ctl.CheckOutByIndex(0), nullptr) << "checked out twice";

    Events.clear();
    Backend->Unplug(unit);
    // The read fails at once; the poll decides it was a removal, not an error.
    PumpFor(50ms);
    Clock.Advance(std::chrono::milliseconds(LHidController::PollInterval));
    // The exact list matters: the unplug comes before the change, and there is no error entry.
    EXPECT_EQ(Events, (std::vector<std::string>{"unplug " + unit->Info().Path, "change"}));
    EXPECT_EQ(Ctl.CheckedOutCount(), 0u);
    // The test still holds its pointer, so the device object outlives its check-in and can be
    // asked for its state.
    EXPECT_EQ(device->State(), LHidDevice::ThreadState::Stopped);
    EXPECT_FALSE(unit->IsOpen());
}

TEST_F(ControllerFixture, InputReportsReachTheMainThreadInOrder) {
    auto unit = Backend->Plug(0x0168, 0x0821);
    auto device = CheckOutFirst(0x0821);
    ASSERT_TRUE(device);
    for (std::uint8_t i = 0; i < 20; ++i)
        unit->PushInputReport(Bytes{0x10, 0x02, i});
    ASSERT_TRUE(WaitFor([&] { return Data.size() == 20; }));
    // Three bytes were pushed and four are compared: the leading 0 is the id added for an
    // unnumbered device.
    for (std::uint8_t i = 0; i < 20; ++i)
        EXPECT_EQ(Data[i], (Bytes{0, 0x10, 0x02, i}));
}

TEST_F(ControllerFixture, NumberedReportsHandTheIdApart) {
    HidReportSizes sizes;
    sizes.NumberedReports = true;
    auto unit = Backend->Plug(0x0168, 0x0821, sizes);
    auto device = CheckOutFirst(0x0821);
    ASSERT_TRUE(device);
    unit->PushInputReport(Bytes{0x03, 0x10, 0x02});
    ASSERT_TRUE(WaitFor([&] { return Data.size() == 1; }));
    // The callback gets id 3 apart from the two data bytes. The fixture joins them again, which
    // gives back the report as pushed; an id left in the data would appear twice.
    EXPECT_EQ(Data[0], (Bytes{0x03, 0x10, 0x02}));
}

TEST_F(ControllerFixture, OutputReportsOfTheReportLengthOnly) {
    HidReportSizes sizes;
    sizes.OutputLength = 9;
    auto unit = Backend->Plug(0x0168, 0x0821, sizes);
    auto device = CheckOutFirst(0x0821);
    ASSERT_TRUE(device);
    // Length 9 is the id byte and 8 data bytes. One less and one more are both refused, neither
    // padded nor cut.
    EXPECT_FALSE(device->WriteReport(Bytes(8, 0)));
    EXPECT_FALSE(device->WriteReport(Bytes(10, 0)));
    const Bytes report{0, 1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(device->WriteReport(report));
    // WriteReport only queues; the I/O thread does the writing, hence the wait.
    ASSERT_TRUE(unit->WaitForOutputReports(1, 2000ms));
    EXPECT_EQ(unit->OutputReports().at(0), report);
}

TEST_F(ControllerFixture, ReportsQueuedBeforeACheckInStillGoOut) {
    auto unit = Backend->Plug(0x0168, 0x0821);
    auto device = CheckOutFirst(0x0821);
    ASSERT_TRUE(device);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(device->WriteReport(Bytes(65, static_cast<std::uint8_t>(i))));
    // CheckIn has to send what is queued before it returns, as the next check counts the five
    // reports without waiting.
    Ctl.CheckIn(device);
    EXPECT_EQ(unit->OutputReports().size(), 5u);
    EXPECT_FALSE(device->WriteReport(Bytes(65, 9))) << "a stopped device refuses";
}

TEST_F(ControllerFixture, AFailedReadOfAListedDeviceIsAnError) {
    auto unit = Backend->Plug(0x0168, 0x0821);
    auto device = CheckOutFirst(0x0821);
    ASSERT_TRUE(device);
    // Gets the "change" for the new device out of the way, so that after the clear only the
    // failure can add events.
    Ctl.Poll();
    Events.clear();
    unit->Fail("Input/output error");
    // Polls inside the wait, because the read failure is reported only once a poll has found the
    // device still listed.
    ASSERT_TRUE(WaitFor([&] {
        Ctl.Poll();
        return !Events.empty();
    }));
    EXPECT_EQ(Events, (std::vector<std::string>{"error Input/output error"}));
    Ctl.Poll();
    EXPECT_EQ(Events.size(), 1u) << "reported once";
}

TEST_F(ControllerFixture, ADeviceThatCannotBeOpenedIsNotCheckedOut) {
    (void)Backend->Plug(0x0168, 0x0821);
    Backend->SetRefuseOpen(true);
    EXPECT_EQ(CheckOutFirst(0x0821), nullptr);
    EXPECT_EQ(Ctl.CheckedOutCount(), 0u);
    // An index past the end of the list gives null as well.
    EXPECT_EQ(Ctl.CheckOutByIndex(7), nullptr);
}

TEST_F(ControllerFixture, ReportsOfACheckedInDeviceAreDropped) {
    auto unit = Backend->Plug(0x0168, 0x0821);
    auto device = CheckOutFirst(0x0821);
    ASSERT_TRUE(device);
    unit->PushInputReport(Bytes{1});
    // The I/O thread takes it; the main thread has not seen it when the device is checked in.
    std::this_thread::sleep_for(30ms);
    Ctl.CheckIn(device);
    // Now the queued report would be delivered, if the check-in had not made it void.
    PumpFor(30ms);
    EXPECT_TRUE(Data.empty());
}

TEST(HidApiBackend, ListsTheSystemsDevicesWithoutFailing) {
    // Whatever is plugged in here; only that listing and a poll hold up.
    auto backend = MakeHidApiBackend();
    for (const auto& d : backend->Enumerate())
        EXPECT_FALSE(d.Path.empty());
    LHidController ctl(backend);
    ctl.Poll();
}
