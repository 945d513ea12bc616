#pragma once
// The unit's level reply (64): ten level values packed as three bytes of a
// single-precision number each, the compressor and input bits and up to three
// status bytes. Decoded here, shown by the main window's meters.
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

struct LevelMeterReading {
    double value = 0; // linear, 1.0 is 0 dB
    double dB = 0;
    int position = 0; // 0..10 on a meter of range 0..10
    QString label;
};

struct LevelReply {
    static constexpr int MeterCount = 7; // Mic A, Mic B, Music, Out1..Out4
    static constexpr std::size_t MinSize = 41;
    static constexpr std::size_t CompByte = 39;
    static constexpr std::size_t InputByte = 40;
    static constexpr std::size_t KeyShiftByte = 41;
    static constexpr std::size_t NetFlagByte = 42;
    static constexpr std::size_t FactoryFlagByte = 43;

    std::array<LevelMeterReading, MeterCount> meters;
    std::uint8_t compBits = 0;
    std::uint8_t inputBits = 0;
    std::optional<std::uint8_t> keyShift;
    std::optional<std::uint8_t> netFlag;
    std::optional<std::uint8_t> factoryFlag;
};

// Level value k of a reply from its bytes a, b, c (bits 16..23, 24..31 and
// 8..15 of the number). FF FF FF is silence. A number that is negative,
// infinite or not a number reads as silence too.
double LevelValue(std::uint8_t a, std::uint8_t b, std::uint8_t c);
// The lit segments for a level in dB.
int LevelPosition(double dB);
// The meter's dB caption: hundredths cut toward zero, shortest form.
QString LevelLabel(double dB);
// dB of a linear level; silence reads as -140 dB.
double LevelDb(double value);
LevelMeterReading LevelMeter(double value);

// Nothing for a payload too short to hold the levels and the two bit bytes.
std::optional<LevelReply> DecodeLevelReply(std::span<const std::uint8_t> payload);

// The music key shift 0..10 (5 = no shift) as the value box shows it.
QString KeyShiftText(int shift);
