#pragma once

#include <array>
#include <cstdint>

// Colours are 0xRRGGBB; QColor(QRgb) takes them as they are.
using RgbColor = std::uint32_t;

inline constexpr char ProductTitle[] = "QAV KQS-5300 Karaoke Editor";
inline constexpr char ProductVersion[] = "V1.0";
// Only the network link's starting target; KQS_UNIT_ADDRESS overrides it.
extern const char* const FactoryUnitAddress;
inline constexpr std::uint16_t FactoryUnitPort = 9761;

// Index ranges of the scales.
inline constexpr int FreqIndexMin = 0;
inline constexpr int FreqIndexMax = 300;
inline constexpr int FreqIndex1k = 170;
inline constexpr int GainIndexMin = 0;
inline constexpr int GainIndexMax = 240;
inline constexpr int GainIndexZero = 120;
inline constexpr int QIndexMin = 0;
inline constexpr int QIndexMax = 100;

inline constexpr double FreqStepRatio = 1.023373891996775; // 2^(1/30)
inline constexpr double MsPerDelayStep = 1.0 / 48.0;
inline constexpr double SpeedOfSound = 344.0; // m/s
inline constexpr double MetresPerDelayStep = SpeedOfSound * MsPerDelayStep * 0.001;

double IndexToFreq(int index);
// Not clamped: below 19.7 Hz the index goes to 0 and below, above 20.2 kHz past 300.
int FreqToIndex(double hz);
double IndexToGain(int index);
int GainToIndex(double dB);
// Clamped to 0..100.
int QToIndex(double q);

// Rounds a fractional frequency index: toward zero, then up only when the
// remainder is more than one half (an exact half goes down).
int RoundFreqIndex(double x);

inline constexpr std::array<double, 101> QValueTable = {
    0.4,  0.42, 0.45, 0.47, 0.5, 0.53, 0.56, 0.59, 0.63, 0.67, 0.71, 0.75, 0.79, 0.84, 0.89, 0.94, 1,
    1.06, 1.12, 1.19, 1.26, 1.3, 1.4,  1.5,  1.6,  1.7,  1.8,  1.9,  2,    2.1,  2.2,  2.4,  2.5,  2.7,
    2.8,  3,    3.2,  3.4,  3.6, 3.8,  4,    4.2,  4.5,  4.8,  5,    5.3,  5.7,  6,    6.3,  6.7,  7.1,
    7.6,  8,    8.5,  9,    9.5, 10.1, 10.7, 11.3, 12,   12.7, 13.5, 14,   15,   16,   17,   18,   19,
    20,   21,   23,   24,   25,  27,   29,   30,   32,   34,   36,   38,   40,   43,   45,   48,   51,
    54,   57,   60,   64,   68,  72,   76,   81,   85,   91,   96,   102,  108,  114,  121,  128};

inline constexpr std::array<const char*, 4> GainSuffixes = {"dB", "DB", "db", "Db"};

inline constexpr std::array<const char*, 16> RatioTexts = {"1.0", "1.1",  "1.3",  "1.5",  "1.7", "2.0",
                                                           "2.5", "3.0",  "3.5",  "4.0",  "5.0", "6.0",
                                                           "8.0", "10.0", "20.0", "Limit"};
inline constexpr std::array<double, 16> RatioValues = {1.0, 1.1, 1.3, 1.5, 1.7, 2.0,  2.5,  3.0,
                                                       3.5, 4.0, 5.0, 6.0, 8.0, 10.0, 20.0, 20.1};

// Cut-filter slope codes (type byte of a cut filter band).
enum SlopeCode : std::uint8_t {
    SlopeBypass = 0,
    SlopeButterworth6 = 1,
    SlopeBessel6 = 2,
    SlopeButterworth12 = 3,
    SlopeBessel12 = 4,
    SlopeLinkwitzRiley12 = 5,
    SlopeButterworth18 = 6,
    SlopeBessel18 = 7,
    SlopeButterworth24 = 8,
    SlopeBessel24 = 9,
    SlopeLinkwitzRiley24 = 10,
};
inline constexpr int SlopeCodeMax = 10;

// EQ band types (type byte of an EQ band).
enum BandType : std::uint8_t {
    BandPeak = 0,
    BandLowShelf = 1,
    BandHighShelf = 2,
    BandLowCut = 3,
    BandHighCut = 4
};
inline constexpr int BandTypeMax = 4;

// Filter kind of each slope code, for the curve calculation.
inline constexpr std::array<int, 11> SlopeFilterKinds = {0, 1, 9, 2, 10, 17, 3, 11, 4, 12, 18};

inline constexpr std::array<double, 3> EqEditConstants = {3.0, 0.71, 42.0};

namespace Rgb {
inline constexpr RgbColor Red = 0xFF0000;
inline constexpr RgbColor Yellow = 0xFFFF00;
inline constexpr RgbColor Fuchsia = 0xFF00FF;
inline constexpr RgbColor Aqua = 0x00FFFF;
inline constexpr RgbColor Lime = 0x00FF00;
inline constexpr RgbColor Blue = 0x0000FF;
inline constexpr RgbColor SkyBlue = 0xA6CAF0;
inline constexpr RgbColor Purple = 0x800080;
inline constexpr RgbColor Teal = 0x008080;
inline constexpr RgbColor Maroon = 0x800000;
inline constexpr RgbColor Cream = 0xFFFBF0;
inline constexpr RgbColor Olive = 0x808000;
inline constexpr RgbColor Gray = 0x808080;
inline constexpr RgbColor Navy = 0x000080;
} // namespace Rgb

inline constexpr std::array<RgbColor, 42> BandColorTable = [] {
    constexpr RgbColor base[14] = {Rgb::Red,   Rgb::Yellow,  Rgb::Fuchsia, Rgb::Aqua, Rgb::Lime,
                                   Rgb::Blue,  Rgb::SkyBlue, Rgb::Purple,  Rgb::Teal, Rgb::Maroon,
                                   Rgb::Cream, Rgb::Olive,   Rgb::Gray,    Rgb::Navy};
    std::array<RgbColor, 42> t{};
    for (int i = 0; i < 42; ++i)
        t[i] = base[i % 14];
    return t;
}();

inline constexpr std::array<RgbColor, 11> CurveColorTable = {
    Rgb::SkyBlue, Rgb::SkyBlue, Rgb::SkyBlue, Rgb::SkyBlue, Rgb::SkyBlue, Rgb::SkyBlue,
    Rgb::SkyBlue, Rgb::SkyBlue, Rgb::SkyBlue, Rgb::SkyBlue, Rgb::SkyBlue};

inline constexpr std::array<float, 10> LevelMeterThresholds = {-60, -40, -25, -15, -10, -5, 0, 5, 9, 12};

// Parametric bands in use per channel index 0..8.
inline constexpr std::array<int, 9> PeqBandCounts = {20, 20, 10, 9, 6, 5, 6, 5, 5};

// Table lookups that clamp an index taken from the unit or a file.
double QValueAt(int qIndex);
const char* RatioTextAt(int ratioIndex);
double RatioValueAt(int ratioIndex);
int SlopeFilterKindAt(int slopeCode);
RgbColor BandColorAt(int index);
RgbColor CurveColorAt(int index);
int PeqBandCountAt(int channel);

template <typename T> constexpr T ClampTo(T v, T lo, T hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
