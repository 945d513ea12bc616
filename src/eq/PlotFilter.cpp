/*
 * Designs one filter section and computes its level in dB at each point of the curve axis. Set
 * stores the parameters and stops there if the stored curve still matches them; otherwise
 * ComputeResponse has DesignBiquad fill the digital coefficients and, through SetPrototype, the
 * terms of the analog prototype. The curve is computed from the prototype terms alone, so a change
 * to a filter type has to be made in both of DesignBiquad's switches. ResponseCurve counts write
 * accesses in a version, by which Set notices that a curve was written from elsewhere.
 */
#include "eq/PlotFilter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

// Deep notches would give -inf; a curve is never further out than this.
constexpr double ResponseLimitDb = 400.0;

// The finite test also turns away infinity, which the comparison alone would let through.
bool Positive(double v) {
    return std::isfinite(v) && v > 0.0;
}

constexpr double DbPerNeper = 10.0 / std::numbers::ln10; // 10 log10(x) = DbPerNeper ln(x)

// 10 log10(r) within about 1e-12 dB, without a library call, so that the
// loop over the points vectorises: r = 2^k m with m in [sqrt(1/2), sqrt(2)),
// ln m = 2 atanh(f / (2 + f)), f = m - 1, as an odd series. Out of
// +-ResponseLimitDb (also 0 and infinity) the result is clamped, and a
// value that is not a number gives 0.
inline double PowerRatioDb(double r) {
    // Unsigned arithmetic only (wrapping), which every vector unit has: the
    // exponent k comes biased by 2048 and turns into a double through the
    // 2^52 trick.
    constexpr std::uint64_t Root = 0x3FE6A09E667F3BCDull; // sqrt(1/2)
    // Keeps the biased exponent positive for ratios below sqrt(1/2), where the subtraction of Root
    // alone would wrap around.
    constexpr std::uint64_t Bias = 2048ull << 52;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(r);
    // Subtracting Root instead of the bits of 1.0 moves the exponent step to sqrt(1/2), which
    // centres m on 1. For r = 4 this gives k = 2 and m = 1, so 2 ln 2 times DbPerNeper is 6.02 dB;
    // for r = 0.5 it gives k = -1 and m = 1, so -3.01 dB.
    const std::uint64_t kb = (bits - Root + Bias) >> 52;
    const double m = std::bit_cast<double>(bits - (kb << 52) + Bias);
    // The bits of kb land in the low mantissa of 2^52, which makes exactly 2^52 + kb. Taking off
    // 2^52 and the bias leaves k: a kb of 2050 becomes 2.
    const double k = std::bit_cast<double>(kb | 0x4330000000000000ull) - (4503599627370496.0 + 2048.0);
    const double f = m - 1.0;
    // With m in its range, t stays within about 0.172 of zero and z below 0.03. The first term
    // left out, 2/15 t^15, is then worth less than 2e-12 dB.
    const double t = f / (2.0 + f);
    const double z = t * t;
    const double series =
        t * (2.0 +
             z * (2.0 / 3 + z * (2.0 / 5 + z * (2.0 / 7 + z * (2.0 / 9 + z * (2.0 / 11 + z * (2.0 / 13)))))));
    // Zero, subnormals and infinity give exponents far beyond the limits.
    const double db = DbPerNeper * (k * std::numbers::ln2 + series);
    const double clamped = std::min(std::max(db, -ResponseLimitDb), ResponseLimitDb);
    return r == r ? clamped : 0.0;
}

// The whole loop, one body for every build below.
[[gnu::always_inline]] inline void ResponseLoop(const ResponseTerms& t, const double* u, double* out,
                                                int count) {
    const double n0 = t.Num[0], n1 = t.Num[1], n2 = t.Num[2];
    const double d0 = t.Den[0], d1 = t.Den[1], d2 = t.Den[2];
    for (int i = 0; i < count; ++i) {
        // On the frequency axis s^2 is negative, so the s^2 and constant terms form the real part
        // n, while the s term is the imaginary part, whose square comes ready in n1. The same
        // split holds for the denominator, and no square root is needed because the ratio is one
        // of powers.
        const double n = n0 - n2 * u[i];
        const double d = d0 - d2 * u[i];
        out[i] = PowerRatioDb((n * n + n1 * u[i]) / (d * d + d1 * u[i]));
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
#define KQS_WIDE_RESPONSE_LOOP 1
// Four points at a time with fused multiply-adds, chosen at run time.
[[gnu::target("avx2,fma")]] void WideLoop(const ResponseTerms& t, const double* u, double* out, int count) {
    ResponseLoop(t, u, out, count);
}

// Asks the processor once and keeps the answer. WideLoop may only run after a true result, since
// its instructions do not exist on processors without both features.
bool HasWideVectors() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    }();
    return has;
}
#endif

} // namespace

void ResponseLoopPlain(const ResponseTerms& terms, const double* tanSq, double* out, int count) {
    ResponseLoop(terms, tanSq, out, count);
}

// On false nothing has been written to out, and the caller has to run the plain loop instead.
bool ResponseLoopWide(const ResponseTerms& terms, const double* tanSq, double* out, int count) {
#ifdef KQS_WIDE_RESPONSE_LOOP
    if (!HasWideVectors())
        return false;
    WideLoop(terms, tanSq, out, count);
    return true;
#else
    (void)terms, (void)tanSq, (void)out, (void)count;
    return false;
#endif
}

// ---------------------------------------------------------------- ResponseCurve

const ResponseCurve::Points& ResponseCurve::Zeros() {
    static const Points zeros{};
    return zeros;
}

// The flat flag is tested first because a flat curve may have no points allocated. Otherwise the
// points are copied into this curve's own storage, and its own version rises instead of taking
// over the other's.
ResponseCurve& ResponseCurve::operator=(const ResponseCurve& other) {
    if (this == &other)
        return *this;
    if (other.FKnownFlat) {
        SetFlat();
    } else {
        std::copy(other.FPoints->begin(), other.FPoints->end(), Overwrite());
    }
    return *this;
}

// Gives write access that keeps the present values. A flat curve may still hold points from before
// it became flat, so they are zeroed first. The version rises even if the caller then changes
// nothing.
ResponseCurve::Points& ResponseCurve::Own() {
    ++FVersion;
    if (FKnownFlat) {
        if (FPoints)
            FPoints->fill(0.0);
        else
            FPoints = std::make_unique<Points>();
        FKnownFlat = false;
    }
    return *FPoints;
}

// Gives write access without keeping values: the points are stale or uninitialised, so the caller
// must write all of them. Use Own to change only some.
double* ResponseCurve::Overwrite() {
    ++FVersion;
    if (!FPoints)
        FPoints = std::make_unique_for_overwrite<Points>();
    FKnownFlat = false;
    return FPoints->data();
}

// ---------------------------------------------------------------- PlotFilter

PlotFilter::PlotFilter() {
    // A shelf at 0 dB has equal numerator and denominator, so a new section starts flat and adds
    // nothing to a sum.
    Set(0.0, 1000.0, 0.4, int(TPlotFilterType::HighShelf));
}

void PlotFilter::Set(double gain, double freq, double q, int type) {
    Gain = gain;
    Freq = freq;
    Q = q;
    Type = type;
    // A fill sets most sections to what they hold; a curve written from
    // outside since has another version and is computed again.
    if (FHasComputed && FComputed == Computed{gain, freq, q, type, Coef1, Coef2, Response.Version()})
        return;
    ComputeResponse();
}

// The coefficients are stored before Set, whose comparison and design both read them. They stay in
// force for later plain Set calls.
void PlotFilter::SetWithCoefficients(double gain, double freq, double q, int type, float coef1, float coef2) {
    Coef1 = coef1;
    Coef2 = coef2;
    Set(gain, freq, q, type);
}

bool PlotFilter::DesignBiquad() {
    using enum TPlotFilterType;
    BiquadCoefficients c;
    const TPlotFilterType type = static_cast<TPlotFilterType>(Type);
    const bool usesQ = (Type >= 1 && Type <= 6) || type == AllPass2;
    const bool usesA = Type >= 11 && Type <= 16;
    const bool usesB = type == LowPass2Coef || type == HighPass2Coef;
    const bool known = Type >= 1 && Type <= 17;
    // The tangent below is positive and finite only under half the sample rate, so a frequency of
    // 48000 Hz is already refused. Flat accepts any frequency, but the gain must be finite for
    // every type, even one that does not use it.
    const bool valid = known && (type == Flat || (Freq > 0.0 && Freq < CurveSampleRate / 2.0)) &&
                       std::isfinite(Gain) && (!usesQ || Positive(Q)) && (!usesA || Positive(Coef1)) &&
                       (!usesB || Positive(Coef2));
    if (!valid) {
        FCoefficients = c;
        // Equal numerator and denominator make a refused section flat, so that it does not go on
        // showing the terms of its previous design.
        SetPrototype(0, 0, 1, 0, 0, 1, 1);
        return false;
    }

    // Prewarping for the bilinear transform, which puts the digital filter's corner exactly on
    // Freq. At 24000 Hz and 96 kHz K is tan(pi / 4) = 1.
    const double K = std::tan(std::numbers::pi * Freq / CurveSampleRate);
    const double K2 = K * K;
    // Taken from the absolute gain, so V is at least 1: both +6 dB and -6 dB give about 1.995. The
    // cut forms swap numerator and denominator, which makes a cut the exact mirror of the boost.
    const double V = std::pow(10.0, 0.05 * std::fabs(Gain));
    const double sV = std::sqrt(V);
    const double a = Coef1;
    const double b = Coef2;
    const bool boost = Gain >= 0.0;
    switch (type) {
    case Peak:
        if (boost) {
            const double D = 1 + K / Q + K2;
            c.b0 = (1 + V * K / Q + K2) / D;
            c.b1 = 2 * (K2 - 1) / D;
            c.b2 = (1 - V * K / Q + K2) / D;
            c.a1 = 2 * (K2 - 1) / D;
            c.a2 = (1 - K / Q + K2) / D;
        } else {
            const double D = 1 + V * K / Q + K2;
            c.b0 = (1 + K / Q + K2) / D;
            c.b1 = 2 * (K2 - 1) / D;
            c.b2 = (1 - K / Q + K2) / D;
            c.a1 = 2 * (K2 - 1) / D;
            c.a2 = (1 - V * K / Q + K2) / D;
        }
        break;
    case LowShelf:
        if (boost) {
            const double D = 1 + K / Q + K2;
            c.b0 = (1 + sV * K / Q + V * K2) / D;
            c.b1 = 2 * (V * K2 - 1) / D;
            c.b2 = (1 - sV * K / Q + V * K2) / D;
            c.a1 = 2 * (K2 - 1) / D;
            c.a2 = (1 - K / Q + K2) / D;
        } else {
            const double D = 1 + sV * K / Q + V * K2;
            c.b0 = (1 + K / Q + K2) / D;
            c.b1 = 2 * (K2 - 1) / D;
            c.b2 = (1 - K / Q + K2) / D;
            c.a1 = 2 * (V * K2 - 1) / D;
            c.a2 = (1 - sV * K / Q + V * K2) / D;
        }
        break;
    case HighShelf:
        if (boost) {
            const double D = 1 + K / Q + K2;
            c.b0 = (V + sV * K / Q + K2) / D;
            c.b1 = 2 * (K2 - V) / D;
            c.b2 = (V - sV * K / Q + K2) / D;
            c.a1 = 2 * (K2 - 1) / D;
            c.a2 = (1 - K / Q + K2) / D;
        } else {
            const double D1 = V + sV * K / Q + K2;
            // D2 equals D1 / V. The denominator terms below are divided by V as well, so they are
            // normalised the same way as the numerator terms over D1.
            const double D2 = 1 + std::sqrt(1 / V) * K / Q + K2 / V;
            c.b0 = (1 + K / Q + K2) / D1;
            c.b1 = 2 * (K2 - 1) / D1;
            c.b2 = (1 - K / Q + K2) / D1;
            c.a1 = 2 * (K2 / V - 1) / D2;
            c.a2 = (1 - std::sqrt(1 / V) * K / Q + K2 / V) / D2;
        }
        break;
    case HighPass2: {
        const double D = 1 + K / Q + K2;
        c.b0 = 1 / D;
        c.b1 = -2 / D;
        c.b2 = 1 / D;
        c.a1 = 2 * (K2 - 1) / D;
        c.a2 = (1 - K / Q + K2) / D;
        break;
    }
    case LowPass2: {
        const double D = 1 + K / Q + K2;
        c.b0 = K2 / D;
        c.b1 = 2 * K2 / D;
        c.b2 = K2 / D;
        c.a1 = 2 * (K2 - 1) / D;
        c.a2 = (1 - K / Q + K2) / D;
        break;
    }
    case BandPass: {
        // Q weighs the s^2 and constant terms here, so the response at Freq is 2, about +6 dB,
        // whatever Q is.
        const double D = Q + K + Q * K2;
        c.b0 = 2 * K / D;
        c.b2 = -2 * K / D;
        c.a1 = 2 * Q * (K2 - 1) / D;
        c.a2 = (Q - K + Q * K2) / D;
        break;
    }
    case AllPass1:
        c.b0 = (1 - K) / (1 + K);
        c.b1 = -1;
        c.a1 = -(1 - K) / (1 + K);
        break;
    case LowPass1:
        c.b0 = c.b1 = K / (1 + K);
        c.a1 = (K - 1) / (1 + K);
        break;
    case HighPass1:
        c.b0 = -1 / (1 + K);
        c.b1 = 1 / (1 + K);
        c.a1 = (K - 1) / (1 + K);
        break;
    case Flat:
        break;
    case LowPass1Coef: {
        // With a = 1 this is the same filter as LowPass1.
        const double Kp = K * (1 / a);
        c.b0 = c.b1 = Kp / (1 + Kp);
        c.a1 = (Kp - 1) / (1 + Kp);
        break;
    }
    case LowPass2Butterworth: {
        const double D = 1 + a * K + K2;
        c.b0 = K2 / D;
        c.b1 = 2 * K2 / D;
        c.b2 = K2 / D;
        c.a1 = 2 * (K2 - 1) / D;
        c.a2 = (1 - a * K + K2) / D;
        break;
    }
    case LowPass2Coef: {
        // The prototype is 1 / (b s^2 + a s + 1), here divided through by b.
        const double D = 1 + (a / b) * K + K2 / b;
        c.b0 = (K2 / b) / D;
        c.b1 = 2 * (K2 / b) / D;
        c.b2 = (K2 / b) / D;
        c.a1 = 2 * (K2 / b - 1) / D;
        c.a2 = (1 - (a / b) * K + K2 / b) / D;
        break;
    }
    case HighPass1Coef:
        c.b0 = 1 / (1 + a * K);
        c.b1 = -1 / (1 + a * K);
        c.a1 = (a * K - 1) / (1 + a * K);
        break;
    case HighPass2Butterworth: {
        const double D = 1 + a * K + K2;
        c.b0 = 1 / D;
        c.b1 = -2 / D;
        c.b2 = 1 / D;
        c.a1 = 2 * (K2 - 1) / D;
        c.a2 = (1 - a * K + K2) / D;
        break;
    }
    case HighPass2Coef: {
        // The low-pass prototype with s replaced by 1 / s: b moves from the s^2 term to the
        // constant term, so one table pair serves both directions.
        const double D = 1 + a * K + b * K2;
        c.b0 = 1 / D;
        c.b1 = -2 / D;
        c.b2 = 1 / D;
        c.a1 = 2 * (b * K2 - 1) / D;
        c.a2 = (1 - a * K + b * K2) / D;
        break;
    }
    case AllPass2: {
        const double D = 1 + K / Q + K2;
        c.b0 = (1 - K / Q + K2) / D;
        c.b1 = 2 * (K2 - 1) / D;
        c.b2 = 1;
        c.a1 = 2 * (K2 - 1) / D;
        c.a2 = (1 - K / Q + K2) / D;
        break;
    }
    }
    FCoefficients = c;

    // The prototype each design above transforms, as (s^2, s, 1) terms.
    const double iQ = 1 / Q;
    switch (type) {
    // At Freq the s^2 and constant terms cancel and only the s terms remain. The boost leaves the
    // ratio V, which is Gain in dB, and the cut leaves 1 / V.
    case Peak:
        if (boost)
            SetPrototype(1, V * iQ, 1, 1, iQ, 1, K);
        else
            SetPrototype(1, iQ, 1, 1, V * iQ, 1, K);
        break;
    case LowShelf:
        if (boost)
            SetPrototype(1, sV * iQ, V, 1, iQ, 1, K);
        else
            SetPrototype(1, iQ, 1, 1, sV * iQ, V, K);
        break;
    case HighShelf:
        if (boost)
            SetPrototype(V, sV * iQ, 1, 1, iQ, 1, K);
        else
            SetPrototype(1, iQ, 1, V, sV * iQ, 1, K);
        break;
    case HighPass2:
        SetPrototype(1, 0, 0, 1, iQ, 1, K);
        break;
    case LowPass2:
        SetPrototype(0, 0, 1, 1, iQ, 1, K);
        break;
    case BandPass:
        SetPrototype(0, 2, 0, Q, 1, Q, K);
        break;
    case AllPass1:
        // The constant of -1 differs from the denominator's 1, so FIdentity stays false, but
        // squaring removes the sign and the loop gives 0 dB.
        SetPrototype(0, 1, -1, 0, 1, 1, K);
        break;
    case LowPass1:
        SetPrototype(0, 0, 1, 0, 1, 1, K);
        break;
    case HighPass1:
        SetPrototype(0, -1, 0, 0, 1, 1, K);
        break;
    case Flat:
        SetPrototype(0, 0, 1, 0, 0, 1, 1);
        break;
    case LowPass1Coef:
        SetPrototype(0, 0, 1, 0, a, 1, K);
        break;
    case LowPass2Butterworth:
        SetPrototype(0, 0, 1, 1, a, 1, K);
        break;
    case LowPass2Coef:
        SetPrototype(0, 0, 1, b, a, 1, K);
        break;
    case HighPass1Coef:
        SetPrototype(0, 1, 0, 0, 1, a, K);
        break;
    case HighPass2Butterworth:
        SetPrototype(1, 0, 0, 1, a, 1, K);
        break;
    case HighPass2Coef:
        SetPrototype(1, 0, 0, 1, a, b, K);
        break;
    case AllPass2:
        // The sign of the s term is lost in the squaring, so numerator and denominator agree and
        // the section counts as flat. Only its phase differs, which the curve does not show.
        SetPrototype(1, -iQ, 1, 1, iQ, 1, K);
        break;
    }
    return true;
}

// Prepares the power ratio for s = j tan(omega / 2) / K. Numerator and denominator are both
// multiplied by K^4, which removes the divisions by K and leaves the ratio unchanged. The s terms
// are stored squared, the others are not, as the loop squares their difference itself.
void PlotFilter::SetPrototype(double n2, double n1, double n0, double d2, double d1, double d0, double K) {
    const double K2 = K * K;
    FNum[0] = n0 * K2;
    FNum[1] = n1 * n1 * K2;
    FNum[2] = n2;
    FDen[0] = d0 * K2;
    FDen[1] = d1 * d1 * K2;
    FDen[2] = d2;
    // An exact comparison is enough: at 0 dB V is exactly 1, so both sides come from the same
    // products. A small gain such as 0.1 dB still goes through the loop.
    FIdentity = FNum[0] == FDen[0] && FNum[1] == FDen[1] && FNum[2] == FDen[2];
}

double PlotFilter::Evaluate(double u) const {
    const double n = FNum[0] - FNum[2] * u;
    const double d = FDen[0] - FDen[2] * u;
    return PowerRatioDb((n * n + FNum[1] * u) / (d * d + FDen[1] * u));
}

void PlotFilter::ComputeResponse() {
    // The result can be ignored because a refused design has left identity terms, which the next
    // test turns into a flat curve.
    DesignBiquad();
    if (FIdentity) {
        Response.SetFlat();
    } else {
        const ResponseTerms terms{{FNum[0], FNum[1], FNum[2]}, {FDen[0], FDen[1], FDen[2]}};
        const double* u = CurveAxis().TanSq.data();
        double* out = Response.Overwrite();
        if (!ResponseLoopWide(terms, u, out, CurvePointCount))
            ResponseLoopPlain(terms, u, out, CurvePointCount);
    }
    // The version is read after the points are written. Read earlier, it would not match in Set,
    // and the curve would be computed again on each call.
    FComputed = {Gain, Freq, Q, Type, Coef1, Coef2, Response.Version()};
    FHasComputed = true;
}

// Works at any frequency, not just at axis points, and reads the design instead of the stored
// points. For a curve that was written over from elsewhere, such as the total of a cut filter, it
// therefore answers for the designed section alone.
double PlotFilter::ResponseAt(double freq) const {
    if (FIdentity)
        return 0.0;
    const double half = std::numbers::pi * freq / CurveSampleRate;
    const double s = std::sin(half);
    const double c = std::cos(half);
    return Evaluate((s * s) / (c * c));
}
