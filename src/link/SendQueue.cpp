#include "link/SendQueue.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

constexpr std::size_t CodeOffset = 5;
constexpr std::size_t PayloadOffset = 6;

// Payload offsets that name what a command sets (channel, band, item, ...).
// A command missing here sets one thing, or has no payload.
struct Selector {
    std::uint8_t Code;
    std::array<std::int8_t, 3> Offsets; // -1: unused
};

constexpr Selector Selectors[] = {
    {23, {0, 1, 2}},    // DSP address
    {26, {0, 1, 2}},    // EEPROM address and count
    {27, {0, 1, 2}},    // DSP address
    {37, {0, 1, -1}},   // block, slot
    {41, {0, -1, -1}},  // slot
    {39, {0, -1, -1}},  // block
    {40, {0, -1, -1}},  // block
    {48, {0, -1, -1}},  // channel
    {49, {0, -1, -1}},  // channel
    {50, {0, -1, -1}},  // channel
    {51, {0, 1, -1}},   // channel, band
    {52, {0, -1, -1}},  // channel
    {53, {0, -1, -1}},  // item
    {54, {0, -1, -1}},  // channel
    {55, {0, -1, -1}},  // channel
    {56, {0, -1, -1}},  // item
    {63, {0, 1, -1}},   // channel, source
    {67, {0, -1, -1}},  // channel
    {73, {0, -1, -1}},  // band
    {75, {0, -1, -1}},  // channel
    {98, {0, -1, -1}},  // which
    {99, {0, -1, -1}},  // channel
    {104, {0, -1, -1}}, // which
    {107, {0, -1, -1}}, // channel
    {111, {0, 4, -1}},  // channel, kind
};

// Commands whose payload is one setting as a whole.
constexpr std::uint8_t WholeValue[] = {4,  15, 16, 17, 18, 20, 34, 35, 43, 44, 57,  59,  60,  61,  62,
                                       64, 68, 69, 70, 71, 72, 74, 82, 96, 97, 101, 102, 103, 105, 106};

std::span<const std::uint8_t> Payload(const Frame& f) {
    if (f.size() < PayloadOffset + 3)
        return {};
    const std::size_t length = f[4];
    const std::size_t payload = length > 0 ? length - 1 : 0;
    const std::size_t available = f.size() - PayloadOffset - 3;
    return {f.data() + PayloadOffset, std::min(payload, available)};
}

} // namespace

bool SendQueue::SetsSameThing(const Frame& a, const Frame& b) {
    if (a.size() <= CodeOffset || b.size() <= CodeOffset || a[CodeOffset] != b[CodeOffset])
        return false;
    const auto code = a[CodeOffset];
    const auto pa = Payload(a);
    const auto pb = Payload(b);
    for (const auto& s : Selectors) {
        if (s.Code != code)
            continue;
        for (auto offset : s.Offsets) {
            if (offset < 0)
                continue;
            const auto i = static_cast<std::size_t>(offset);
            if (i >= pa.size() || i >= pb.size() || pa[i] != pb[i])
                return false;
        }
        return true;
    }
    if (std::find(std::begin(WholeValue), std::end(WholeValue), code) != std::end(WholeValue))
        return true;
    // Unknown layout: only an identical command counts as the same.
    return std::equal(pa.begin(), pa.end(), pb.begin(), pb.end());
}

void SendQueue::Push(Frame frame, bool force) {
    if (force) {
        Frames_.push_back(std::move(frame));
        CoalesceTarget_ = false;
        return;
    }
    if (CoalesceTarget_ && !Frames_.empty() && SetsSameThing(Frames_.back(), frame)) {
        Frames_.back() = std::move(frame);
        return;
    }
    Frames_.push_back(std::move(frame));
    CoalesceTarget_ = true;
}

std::optional<Frame> SendQueue::PopFront() {
    if (Frames_.empty())
        return std::nullopt;
    Frame front = std::move(Frames_.front());
    Frames_.pop_front();
    // The target is always the back frame; it leaves when it is the front.
    if (Frames_.empty())
        CoalesceTarget_ = false;
    return front;
}

void SendQueue::Clear() {
    Frames_.clear();
    CoalesceTarget_ = false;
}
