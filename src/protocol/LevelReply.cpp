/*
 * Turns a level reply into meter readings and status bytes, and a key shift into text.
 * DecodeLevelReply rebuilds ten numbers, folds them into seven meters and passes each to
 * LevelMeter, which derives position and label from the dB value. No state is kept between calls.
 */
#include "protocol/LevelReply.h"

#include "protocol/Constants.h"

#include <bit>
#include <cmath>

double LevelValue(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
    if (a == 0xFF && b == 0xFF && c == 0xFF)
        return 0;
    // 1.0 is 0x3F800000, so a = 0x80, b = 0x3F, c = 0; the lowest byte reads as 0.
    const std::uint32_t bits = std::uint32_t{b} << 24 | std::uint32_t{a} << 16 | std::uint32_t{c} << 8;
    const double v = std::bit_cast<float>(bits);
    // A meter cannot show less than silence, and log10 of these is no level.
    if (!std::isfinite(v) || v < 0)
        return 0;
    return v;
}

double LevelDb(double value) {
    if (value == 0)
        value = 1e-7;
    return 20 * std::log10(value);
}

int LevelPosition(double dB) {
    int p = 0;
    for (float t : LevelMeterThresholds) {
        // The thresholds must rise, since the first miss ends the count. One of 0 lights above -12
        // dB.
        if (!(t - 12 < dB))
            break;
        ++p;
    }
    return p;
}

QString LevelLabel(double dB) {
    // -3.456 becomes -345, then -3.45.
    return QString::number(std::trunc(dB * 100) * 0.01, 'g', 15);
}

LevelMeterReading LevelMeter(double value) {
    LevelMeterReading m;
    m.value = value;
    m.dB = LevelDb(value);
    m.position = LevelPosition(m.dB);
    m.label = LevelLabel(m.dB);
    return m;
}

std::optional<LevelReply> DecodeLevelReply(std::span<const std::uint8_t> payload) {
    if (payload.size() < LevelReply::MinSize)
        return std::nullopt;
    double v[10];
    for (std::size_t k = 0; k < 10; ++k) {
        // The tenth value ends at byte 38, just before CompByte.
        const std::size_t at = 9 + 3 * k;
        v[k] = LevelValue(payload[at], payload[at + 1], payload[at + 2]);
    }
    // Pairs are averaged as linear values, before the dB conversion.
    const double meters[LevelReply::MeterCount] = {
        v[0], v[1], (v[2] + v[3]) * 0.5, (v[4] + v[5]) * 0.5, v[6], v[7], (v[8] + v[9]) * 0.5,
    };
    LevelReply r;
    for (int m = 0; m < LevelReply::MeterCount; ++m)
        r.meters[m] = LevelMeter(meters[m]);
    r.compBits = payload[LevelReply::CompByte];
    r.inputBits = payload[LevelReply::InputByte];
    if (payload.size() > LevelReply::KeyShiftByte)
        r.keyShift = payload[LevelReply::KeyShiftByte];
    if (payload.size() > LevelReply::NetFlagByte)
        r.netFlag = payload[LevelReply::NetFlagByte];
    if (payload.size() > LevelReply::FactoryFlagByte)
        r.factoryFlag = payload[LevelReply::FactoryFlagByte];
    return r;
}

QString KeyShiftText(int shift) {
    // 3 gives b2, 7 gives #2.
    if (shift < 5)
        return QString::asprintf("b%d", 5 - shift);
    if (shift == 5)
        return QStringLiteral("Normal");
    return QString::asprintf("#%d", shift - 5);
}
