#include "link/LCommProc.h"
#include "link/LinkTestSupport.h"
#include "support/SimTransports.h"
#include "support/SimUnit.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::chrono_literals;

// The serial link against the simulated unit on its pseudo-terminal: the
// first steps of a connection, byte for byte as the unit answers them.
TEST(LCommWithSimulatedUnit, AnswersTheScanAndTheIdentityRequest) {
    (void)TestApp(TestAppKind::Core, "test_link");
    SimUnit unit;
    SimThreadHost host(unit);
    ASSERT_TRUE(host.OpenPty());
    OwnerWindow owner;
    LCommProc link(owner.Bridge);
    ASSERT_TRUE(link.Open(host.SlavePath().toStdString())) << link.OpenError();
    link.SetTimeout(5000);
    link.SetMaxRetries(0);

    link.PushFrame(UnitCommand(16), true);
    link.PushFrame(UnitCommand(82), true);
    ASSERT_TRUE(WaitFor([&] { return owner.Of(WM_LINK_FRAME).size() >= 2; }));
    const auto frames = owner.Of(WM_LINK_FRAME);
    EXPECT_EQ(frames[0].Data, UnitReply(16));
    const auto& identity = frames[1].Data;
    ASSERT_GT(identity.size(), 6u + 15u);
    EXPECT_EQ(identity[5], 82);
    EXPECT_EQ(std::string(identity.begin() + 6, identity.begin() + 21), "QAVKQS5300 V010");
    EXPECT_TRUE(owner.Of(WM_LINK_ERROR).empty());
    link.Close();
}

// A unit that sends bytes which never make a frame is silent: its noise,
// faster than the reply timeout, does not hold the timeout off.
TEST(LCommWithSimulatedUnit, NoiseIsSilence) {
    (void)TestApp(TestAppKind::Core, "test_link");
    SimUnit unit;
    unit.AddFault(SimFault(SimFaultKind::Noise, -1, 0, -1, 40));
    SimThreadHost host(unit);
    ASSERT_TRUE(host.OpenPty());
    OwnerWindow owner;
    LCommProc link(owner.Bridge);
    ASSERT_TRUE(link.Open(host.SlavePath().toStdString())) << link.OpenError();
    link.SetTimeout(300);
    link.SetMaxRetries(2);
    link.PushFrame(UnitCommand(64), false);
    ASSERT_TRUE(WaitFor([&] { return !owner.Of(WM_LINK_ERROR).empty(); }));
    EXPECT_EQ(owner.Of(WM_LINK_ERROR)[0].WParam, LINK_ERROR_NO_REPLY);
    EXPECT_TRUE(owner.Of(WM_LINK_FRAME).empty());
    EXPECT_EQ(unit.CountReceived(64), 3); // written, then twice again
    link.Close();
}
