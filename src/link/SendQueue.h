#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

using Frame = std::vector<std::uint8_t>;

// Frames that wait while another frame awaits its reply, oldest first.
//
// An unforced frame may replace the last queued frame when that one was
// queued unforced too and sets the same thing: the same command code and the
// same channel, band or item (SettingKey). A slider drag so leaves only its
// newest value, while an edit of one band followed by an edit of another
// keeps both. Anything else in between (another setting, a forced frame)
// ends the run. Not thread-safe: the link guards it.
class SendQueue {
public:
    void Push(Frame frame, bool force);
    [[nodiscard]] std::optional<Frame> PopFront();
    void Clear();

    [[nodiscard]] bool Empty() const { return Frames_.empty(); }
    [[nodiscard]] std::size_t Size() const { return Frames_.size(); }
    [[nodiscard]] const std::deque<Frame>& Frames() const { return Frames_; }
    // Whether the last queued frame may still be replaced.
    [[nodiscard]] bool HasCoalesceTarget() const { return CoalesceTarget_; }

    // Whether two packed frames set the same thing on the unit.
    [[nodiscard]] static bool SetsSameThing(const Frame& a, const Frame& b);

private:
    std::deque<Frame> Frames_;
    // True when the back frame was queued unforced and may be replaced.
    bool CoalesceTarget_ = false;
};
