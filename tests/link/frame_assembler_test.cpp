/*
 * Checks how a byte stream is cut back into frames. Feed pushes bytes one at a time and collects
 * what the assembler delivers, so the tests compare whole lists of frames for clean, damaged and
 * split input. A frame is 10 02, two bytes, a length, that many bytes, 10 03 and a checksum, which
 * makes it the length plus 8 bytes long.
 */
#include "LinkTestSupport.h"
#include "link/FrameAssembler.h"

#include <gtest/gtest.h>

namespace {

std::vector<Bytes> Feed(FrameAssembler& a, const Bytes& bytes) {
    std::vector<Bytes> out;
    for (auto b : bytes)
        a.Push(b, [&](const Bytes& f) { out.push_back(f); });
    return out;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(FrameAssembler, StreamTable) {
    const Bytes scan = UnitReply(16);
    const Bytes preset = UnitReply(20, {5});
    const Bytes block = UnitReply(36, Bytes(51, 0x10)); // payload full of start bytes
    Bytes zeroLength{0x10, 0x02, 0x01, 0x00, 0x00, 0x10, 0x03, 0x02};
    Bytes badEnd = preset;
    // With two counted bytes the end marker starts at index 7, so this breaks its first byte.
    badEnd[7] = 0x04;
    // A length byte that runs past the real end swallows the next frame.
    Bytes longLength = scan;
    // Five counted bytes take in the first byte of the frame behind this one, and the end marker
    // is then looked for one byte further on. The assembler has to search the rejected bytes again
    // to find that frame.
    longLength[4] = 0x05;

    struct Case {
        const char* Name;
        Bytes Stream;
        std::vector<Bytes> Frames;
    };
    const Case cases[] = {
        {"one frame", scan, {scan}},
        {"two frames in one chunk", Cat({scan, preset}), {scan, preset}},
        {"garbage before a frame", Cat({{0x05, 0xFF, 0x03, 0x02}, preset}), {preset}},
        {"05 10 10 02: the 05 and the second 10 go", Cat({{0x05, 0x10}, preset}), {preset}},
        {"a stray byte between 10 and 02 is dropped",
         Cat({{0x10, 0x07}, Bytes(preset.begin() + 1, preset.end())}),
         {preset}},
        {"payload bytes 10 02 and 10 03 pass", block, {block}},
        {"length 0 does not jam the frames behind it", Cat({zeroLength, scan, preset}), {scan, preset}},
        {"a bad end marker is dropped, the next frame arrives", Cat({badEnd, scan}), {scan}},
        {"a frame inside a rejected one is found", Cat({longLength, preset}), {preset}},
        {"a wrong checksum is left to the reader",
         [&] {
             Bytes f = preset;
             f.back() ^= 0xFF;
             return f;
         }(),
         {[&] {
             Bytes f = preset;
             f.back() ^= 0xFF;
             return f;
         }()}},
    };
    for (const auto& c : cases) {
        FrameAssembler a;
        EXPECT_EQ(Feed(a, c.Stream), c.Frames) << c.Name;
        // Leftover bytes would be joined to the next input.
        EXPECT_TRUE(a.Pending().empty()) << c.Name;
    }
}

TEST(FrameAssembler, SplitFramesJoinAcrossChunks) {
    const Bytes f = UnitReply(41, {3, 'U', '0', '4', 0, 0, 0, 0});
    // Each cut leaves at least one byte on either side, down to a lone checksum in the second
    // part.
    for (std::size_t cut = 1; cut < f.size(); ++cut) {
        FrameAssembler a;
        auto first = Feed(a, Bytes(f.begin(), f.begin() + static_cast<long>(cut)));
        EXPECT_TRUE(first.empty()) << cut;
        auto second = Feed(a, Bytes(f.begin() + static_cast<long>(cut), f.end()));
        EXPECT_EQ(second, std::vector<Bytes>{f}) << cut;
    }
}

TEST(FrameAssembler, LengthThreeCompletesAtTheEleventhByte) {
    const Bytes f = UnitReply(52, {0, 0x50});
    ASSERT_EQ(f.size(), 11u);
    FrameAssembler a;
    std::vector<Bytes> out;
    for (std::size_t i = 0; i < f.size(); ++i) {
        a.Push(f[i], [&](const Bytes& got) { out.push_back(got); });
        // Index 10 is the eleventh byte, 3 + 8, so the frame must arrive with its checksum and not
        // wait for another byte.
        EXPECT_EQ(out.size(), i == 10 ? 1u : 0u) << i;
    }
}

TEST(FrameAssembler, NeverHoldsMoreThanOneFrame) {
    FrameAssembler a;
    Bytes noise{0x10, 0x02, 0x01, 0x00, 0xFF};
    for (int i = 0; i < 2000; ++i)
        a.Push(static_cast<std::uint8_t>(i * 7), [](const Bytes&) {});
    // This header announces 255 bytes, so the assembler has reason to hold as much as it ever
    // will.
    Feed(a, noise);
    for (int i = 0; i < 1000; ++i) {
        a.Push(static_cast<std::uint8_t>(i), [](const Bytes&) {});
        ASSERT_LE(a.Pending().size(), FrameAssembler::MaxFrame);
    }
}

TEST(FrameAssembler, SerialRuleDeliversEmptyLength) {
    // The flag selects the serial rule, under which a frame of length 0 is delivered. The default
    // rule drops such a frame, as the stream table shows.
    FrameAssembler a(true);
    const Bytes f{0x10, 0x02, 0x00, 0x01, 0x00, 0x10, 0x03, 0x02};
    EXPECT_EQ(Feed(a, f), std::vector<Bytes>{f});
}

} // namespace
