/*
 * Checks how the send queue thins out repeated settings before they reach the wire. A pushed frame
 * may replace only the newest waiting one, the coalescing target, and only if that one was not
 * forced and sets the same thing. What counts as the same depends on the command: a channel, a
 * channel and band, an item, the whole value or the entire frame. The target goes once its frame
 * is popped or the queue is cleared.
 */
#include "LinkTestSupport.h"
#include "link/SendQueue.h"

#include <gtest/gtest.h>

namespace {

struct Push {
    Bytes Frame;
    // A forced frame is kept whatever is pushed after it, as with a command where each one has to
    // reach the unit.
    bool Force;
};

// Channel gain (52), PEQ band (51), mute item (53).
Bytes Gain(std::uint8_t channel, std::uint8_t value) {
    return UnitCommand(52, {channel, value, 0});
}
// Channel and band together name the setting, so only a change in the later bytes may replace a
// waiting frame.
Bytes Peq(std::uint8_t channel, std::uint8_t band, std::uint8_t gain) {
    return UnitCommand(51, {channel, band, gain, 0, 0xAA, 0, 0x28, 0});
}
// The item names the setting and the second byte is its state: off replaces on for the same item,
// unless the waiting frame was forced.
Bytes Mute(std::uint8_t item, std::uint8_t on) {
    return UnitCommand(53, {item, on});
}

TEST(SendQueue, CoalescingTable) {
    struct Case {
        const char* Name;
        std::vector<Push> Pushes;
        std::vector<Bytes> Expected;
    };
    // In the last row Gain(0, 1) is forced and stays, Gain(0, 2) is queued behind it and becomes
    // the target, and Gain(0, 3) replaces that one, leaving two frames. The row with code 32 keeps
    // 1 and 2, since only the second 2 matches the frame before it.
    const Case cases[] = {
        {"a drag of one setting leaves its newest value",
         {{Gain(0, 1), false}, {Gain(0, 2), false}, {Gain(0, 3), false}},
         {Gain(0, 3)}},
        {"another code in between ends the run",
         {{Peq(3, 0, 1), false}, {Gain(0, 1), false}, {Peq(3, 0, 2), false}},
         {Peq(3, 0, 1), Gain(0, 1), Peq(3, 0, 2)}},
        {"a forced frame is never replaced",
         {{Peq(3, 0, 1), false}, {Mute(13, 1), true}, {Mute(13, 0), false}},
         {Peq(3, 0, 1), Mute(13, 1), Mute(13, 0)}},
        {"forced frames all stay", {{Mute(13, 1), true}, {Mute(13, 0), true}}, {Mute(13, 1), Mute(13, 0)}},
        {"the replaced frame keeps its place",
         {{Peq(3, 0, 1), false}, {Gain(0, 1), false}, {Gain(0, 2), false}},
         {Peq(3, 0, 1), Gain(0, 2)}},
        {"a gain of another channel is kept",
         {{Gain(0, 1), false}, {Gain(1, 2), false}},
         {Gain(0, 1), Gain(1, 2)}},
        {"a PEQ edit of another band is kept",
         {{Peq(3, 0, 1), false}, {Peq(3, 1, 2), false}},
         {Peq(3, 0, 1), Peq(3, 1, 2)}},
        {"a PEQ edit of another channel is kept",
         {{Peq(3, 0, 1), false}, {Peq(4, 0, 2), false}},
         {Peq(3, 0, 1), Peq(4, 0, 2)}},
        {"a mute of another item is kept",
         {{Mute(3, 1), false}, {Mute(4, 1), false}},
         {Mute(3, 1), Mute(4, 1)}},
        {"the same PEQ band coalesces", {{Peq(3, 1, 1), false}, {Peq(3, 1, 9), false}}, {Peq(3, 1, 9)}},
        {"a whole-value setting coalesces",
         {{UnitCommand(60, {1}), false}, {UnitCommand(60, {7}), false}},
         {UnitCommand(60, {7})}},
        {"an unknown layout replaces only an identical command",
         {{UnitCommand(32, {1}), false}, {UnitCommand(32, {2}), false}, {UnitCommand(32, {2}), false}},
         {UnitCommand(32, {1}), UnitCommand(32, {2})}},
        {"an unforced frame after a forced one of its kind is queued",
         {{Gain(0, 1), true}, {Gain(0, 2), false}, {Gain(0, 3), false}},
         {Gain(0, 1), Gain(0, 3)}},
    };
    for (const auto& c : cases) {
        // A fresh queue for each row, so no target is carried over from the row before.
        SendQueue q;
        for (const auto& p : c.Pushes)
            q.Push(p.Frame, p.Force);
        const std::vector<Bytes> got(q.Frames().begin(), q.Frames().end());
        EXPECT_EQ(got, c.Expected) << c.Name;
    }
}

TEST(SendQueue, TargetLeavesWithTheFrontAndClear) {
    SendQueue q;
    q.Push(Gain(0, 1), false);
    ASSERT_TRUE(q.HasCoalesceTarget());
    auto front = q.PopFront();
    ASSERT_TRUE(front);
    EXPECT_EQ(*front, Gain(0, 1));
    // The popped frame was also the target. Keeping it as target would let the next push overwrite
    // a frame that has already left.
    EXPECT_FALSE(q.HasCoalesceTarget());
    // The frame now on its way is not replaced by the next drag step.
    q.Push(Gain(0, 2), false);
    EXPECT_EQ(q.Size(), 1u);

    q.Push(Gain(0, 3), false); // replaces
    q.Push(Mute(13, 1), false);
    (void)q.PopFront();
    // Only the gain frame at the front was popped. The mute frame behind it is still waiting, so
    // the next push replaces it and the size stays at 1.
    EXPECT_TRUE(q.HasCoalesceTarget()); // the back frame is still the target
    q.Push(Mute(13, 0), false);
    EXPECT_EQ(q.Size(), 1u);
    q.Clear();
    EXPECT_TRUE(q.Empty());
    EXPECT_FALSE(q.HasCoalesceTarget());
    EXPECT_FALSE(q.PopFront());
}

TEST(SendQueue, ShortOrOddFramesAreComparedSafely) {
    EXPECT_FALSE(SendQueue::SetsSameThing({}, {}));
    // Identical bytes are not enough: two bytes hold no command code, so there is no setting to
    // compare.
    EXPECT_FALSE(SendQueue::SetsSameThing({0x10, 0x02}, {0x10, 0x02}));
    // A length byte that claims more than the frame holds.
    Bytes a{0x10, 0x02, 0x00, 0x01, 0xFF, 52, 0x00, 0x10, 0x03, 0x00};
    Bytes b{0x10, 0x02, 0x00, 0x01, 0xFF, 52, 0x01, 0x10, 0x03, 0x00};
    // The length claims 255 bytes where one payload byte is present, so the comparison has to stop
    // at the real end of the frame. That one byte is the channel: 0 against 0 matches, 0 against 1
    // does not.
    EXPECT_TRUE(SendQueue::SetsSameThing(a, a));
    EXPECT_FALSE(SendQueue::SetsSameThing(a, b));
    // A gain frame too short to hold its channel byte is never the same.
    Bytes c{0x10, 0x02, 0x00, 0x01, 0x01, 52, 0x10, 0x03, 0x00};
    EXPECT_FALSE(SendQueue::SetsSameThing(c, c));
}

} // namespace
