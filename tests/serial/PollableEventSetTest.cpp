/*
 * Checks that a pollable EventSet keeps its descriptor readable while an event is signalled and
 * clears it once the last one is taken or reset.
 */
#include "platform/EventSet.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <thread>

namespace {

bool Readable(int fd, int waitMs = 0) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, waitMs) == 1 && (p.revents & POLLIN) != 0;
}

} // namespace

TEST(PollableEventSet, DescriptorIsReadableWhileAnEventIsSignalled) {
    EventSet events(2, true);
    ASSERT_GE(events.PollFd(), 0);
    EXPECT_FALSE(Readable(events.PollFd()));

    // Signalled as 1, 0, 0 but taken as 0, 1, then nothing: the lowest index goes first and a
    // repeated signal is not counted twice.
    events.Signal(1);
    events.Signal(0);
    events.Signal(0);
    EXPECT_TRUE(Readable(events.PollFd()));
    EXPECT_EQ(events.TryTake(), 0u);
    EXPECT_TRUE(Readable(events.PollFd())); // 1 is still signalled
    EXPECT_EQ(events.TryTake(), 1u);
    EXPECT_FALSE(Readable(events.PollFd()));
    EXPECT_EQ(events.TryTake(), std::nullopt);

    events.Signal(1);
    events.Reset();
    EXPECT_FALSE(Readable(events.PollFd()));

    // A signal from another thread wakes a poll.
    std::thread signaller([&] { events.Signal(0); });
    EXPECT_TRUE(Readable(events.PollFd(), 5000));
    signaller.join();
    EXPECT_EQ(events.WaitAny(std::chrono::milliseconds(0)), 0u);
    EXPECT_FALSE(Readable(events.PollFd()));

    // Without the second argument the set has no descriptor.
    EXPECT_EQ(EventSet(1).PollFd(), -1);
}
