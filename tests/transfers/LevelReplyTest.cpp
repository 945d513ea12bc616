// Level reply decode: the three-byte numbers, the meter sums, the segment
// steps and the caption, checked against a float built by hand and log10.
#include "protocol/LevelReply.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

namespace {

// The unit drops the low byte of the number and sends bits 16..23, 24..31, 8..15.
std::array<std::uint8_t, 3> Pack3(float v) {
    // For 1.0f the bits are 0x3F800000, which go out as 80 3F 00.
    const auto bits = std::bit_cast<std::uint32_t>(v);
    return {std::uint8_t(bits >> 16), std::uint8_t(bits >> 24), std::uint8_t(bits >> 8)};
}

// The ten numbers fill bytes 9 to 38, and the flag bytes follow from 39. The payload is built at
// its full 44 bytes and resized last, so a small `size` cuts it without writes past the end and a
// larger one pads it with zeros.
std::vector<std::uint8_t> Payload(const std::array<float, 10>& values, std::size_t size = 44) {
    std::vector<std::uint8_t> p(44, 0);
    for (std::size_t k = 0; k < 10; ++k) {
        const auto b = Pack3(values[k]);
        for (int i = 0; i < 3; ++i)
            p[9 + 3 * k + i] = b[i];
    }
    p.resize(size);
    return p;
}

// What is left of a float after the trip through three bytes. Expecting this instead of the
// original value lets the tests compare without a tolerance.
double Kept(float v) {
    return std::bit_cast<float>(std::bit_cast<std::uint32_t>(v) & 0xFFFFFF00u);
}

} // namespace

TEST(LevelReply, SegmentStepsByDb) {
    // Each bound belongs to the lower step.
    const struct {
        // Most bounds come as a pair, the bound itself and a value just above it: -52 is still
        // step 1, -51.99 already step 2.
        double dB;
        int position;
    } cases[] = {
        {-200, 0},  {-72, 0}, {-71.99, 1}, {-52, 1}, {-51.99, 2}, {-37, 2}, {-36.9, 3}, {-27, 3},
        {-26.9, 4}, {-22, 4}, {-21.9, 5},  {-17, 5}, {-16.9, 6},  {-12, 6}, {-11.9, 7}, {-7, 7},
        {-6.9, 8},  {-3, 8},  {-2.9, 9},   {0, 9},   {0.001, 10}, {40, 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelPosition(c.dB), c.position) << c.dB;
}

TEST(LevelReply, CaptionCutsHundredthsTowardZero) {
    const struct {
        // Rounding would turn 3.999 into 4 and -0.009 into -0.01; cutting gives 3.99 and a plain 0
        // without a minus sign. Trailing zeros are not shown.
        double dB;
        const char* text;
    } cases[] = {
        {-6.0206, "-6.02"}, {-140, "-140"}, {0, "0"}, {3.999, "3.99"}, {-0.009, "0"}, {12.5, "12.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelLabel(c.dB), QString(c.text)) << c.dB;
}

TEST(LevelReply, ValuesFromThreeBytes) {
    EXPECT_EQ(LevelValue(0x80, 0x3F, 0x00), 1.0);
    EXPECT_EQ(LevelValue(0x00, 0x3F, 0x00), 0.5);
    // These bytes rebuild 0xFFFFFF00, a not-a-number pattern, so the result is 0 and not a huge
    // level.
    EXPECT_EQ(LevelValue(0xFF, 0xFF, 0xFF), 0.0);
    // Negative, infinite and not-a-number read as silence.
    for (float bad : {-1.0f, -1e-20f, INFINITY, -INFINITY, NAN}) {
        // Infinity and NAN keep their meaning without the low byte, so the decoder really meets
        // them. -1e-20f shows that the sign decides, however small the number.
        const auto b = Pack3(bad);
        EXPECT_EQ(LevelValue(b[0], b[1], b[2]), 0.0) << bad;
    }
    const float v = 0.123456789f;
    const auto b = Pack3(v);
    EXPECT_EQ(LevelValue(b[0], b[1], b[2]), Kept(v));
}

TEST(LevelReply, MetersAverageTheirPairs) {
    // Meters 0, 1, 4 and 5 take one number each; meters 2, 3 and 6 take the mean of two
    // neighbours.
    const std::array<float, 10> v = {1.0f, 0.5f, 0.25f, 0.75f, 2.0f, 0.0f, 0.1f, 0.01f, 4.0f, 1e-6f};
    const auto r = DecodeLevelReply(Payload(v));
    ASSERT_TRUE(r);
    const double expect[7] = {
        Kept(v[0]), Kept(v[1]), (Kept(v[2]) + Kept(v[3])) * 0.5, (Kept(v[4]) + Kept(v[5])) * 0.5,
        Kept(v[6]), Kept(v[7]), (Kept(v[8]) + Kept(v[9])) * 0.5};
    for (int m = 0; m < 7; ++m) {
        EXPECT_DOUBLE_EQ(r->meters[m].value, expect[m]) << m;
        // The mean is taken on the linear values and converted afterwards. Averaging decibels
        // would fail on the pair 2 and 0, since the logarithm of 0 is minus infinity.
        const double dB = 20 * std::log10(expect[m]);
        EXPECT_DOUBLE_EQ(r->meters[m].dB, dB) << m;
        EXPECT_EQ(r->meters[m].position, LevelPosition(dB)) << m;
    }
    EXPECT_EQ(r->meters[0].position, 9);    // 0 dB
    EXPECT_EQ(r->meters[1].label, "-6.02"); // 0.5
    EXPECT_EQ(r->meters[3].position, 9);    // (2 + 0) / 2 = 1
    EXPECT_EQ(r->meters[5].position, 2);    // -40 dB
}

TEST(LevelReply, SilenceShowsBottomAndMinus140) {
    // Every number decodes to 0, which has no finite level in dB, so the caption must come from
    // the -140 floor.
    std::vector<std::uint8_t> p(44, 0xFF);
    const auto r = DecodeLevelReply(p);
    ASSERT_TRUE(r);
    for (const auto& m : r->meters) {
        EXPECT_EQ(m.position, 0);
        EXPECT_EQ(m.label, "-140");
    }
}

TEST(LevelReply, OptionalBytesFollowThePayloadLength) {
    const std::array<float, 10> v{};
    EXPECT_FALSE(DecodeLevelReply(Payload(v, 0)));
    // Byte 40 holds the input bits and is required, so 40 bytes are one too few and 41 is the
    // shortest reply accepted.
    EXPECT_FALSE(DecodeLevelReply(Payload(v, 40)));
    // Each size from 42 to 44 adds one optional field; at 60 the surplus bytes must not disturb
    // the decode.
    for (std::size_t size : {41u, 42u, 43u, 44u, 60u}) {
        auto p = Payload(v, size);
        p[39] = 0x0A;
        p[40] = 0x06;
        // Each byte holds its own index, so a factory flag of 43 proves which byte was read.
        for (std::size_t i = 41; i < size; ++i)
            p[i] = std::uint8_t(i);
        const auto r = DecodeLevelReply(p);
        ASSERT_TRUE(r) << size;
        EXPECT_EQ(r->compBits, 0x0A);
        EXPECT_EQ(r->inputBits, 0x06);
        EXPECT_EQ(r->keyShift.has_value(), size > 41) << size;
        EXPECT_EQ(r->netFlag.has_value(), size > 42) << size;
        EXPECT_EQ(r->factoryFlag.has_value(), size > 43) << size;
        if (size > 43) {
            EXPECT_EQ(*r->factoryFlag, 43);
        }
    }
}

TEST(LevelReply, KeyShiftText) {
    // 5 is the centre: lower values give "b" with 5 - s, higher ones "#" with s - 5, so 3 reads
    // "b2" and 8 reads "#3".
    const struct {
        int s;
        const char* text;
    } cases[] = {{0, "b5"}, {3, "b2"}, {4, "b1"}, {5, "Normal"}, {6, "#1"}, {8, "#3"}, {10, "#5"}};
    for (const auto& c : cases)
        EXPECT_EQ(KeyShiftText(c.s), QString(c.text)) << c.s;
}
