#include "eq/PlotFilter.h"

#include <cmath>
#include <numbers>

namespace {

// Deep notches would give -inf; a curve is never further out than this.
constexpr double ResponseLimitDb = 400.0;

bool Positive(double v) {
    return std::isfinite(v) && v > 0.0;
}

// |c0 + c1 z^-1 + c2 z^-2|^2 on the unit circle as a polynomial in
// s = sin^2(w/2): S^2 - 4 (c1 (c0 + c2) + 4 c0 c2) s + 16 c0 c2 s^2, and the
// mirror form in cos^2(w/2) around the top of the band. Each form keeps its
// precision where its variable is small, which the plain complex sum loses
// in a deep stop band.
void Terms(double c0, double c1, double c2, double low[3], double high[3]) {
    const double sum = c0 + c1 + c2;
    const double alt = c0 - c1 + c2;
    low[0] = sum * sum;
    low[1] = -4.0 * (c1 * (c0 + c2) + 4.0 * c0 * c2);
    low[2] = 16.0 * c0 * c2;
    high[0] = alt * alt;
    high[1] = -4.0 * (-c1 * (c0 + c2) + 4.0 * c0 * c2);
    high[2] = low[2];
}

} // namespace

PlotFilter::PlotFilter() {
    Set(0.0, 1000.0, 0.4, int(TPlotFilterType::HighShelf));
}

void PlotFilter::Set(double gain, double freq, double q, int type) {
    Gain = gain;
    Freq = freq;
    Q = q;
    Type = type;
    ComputeResponse();
}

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
    const bool valid = known && (type == Flat || (Freq > 0.0 && Freq < CurveSampleRate / 2.0)) &&
                       std::isfinite(Gain) && (!usesQ || Positive(Q)) && (!usesA || Positive(Coef1)) &&
                       (!usesB || Positive(Coef2));
    if (!valid) {
        FCoefficients = c;
        PrepareTerms();
        return false;
    }

    const double K = std::tan(std::numbers::pi * Freq / CurveSampleRate);
    const double K2 = K * K;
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
    PrepareTerms();
    return true;
}

void PlotFilter::PrepareTerms() {
    const BiquadCoefficients& c = FCoefficients;
    Terms(c.b0, c.b1, c.b2, FNum[0], FNum[1]);
    Terms(c.a0, c.a1, c.a2, FDen[0], FDen[1]);
}

double PlotFilter::Evaluate(double sinSq, double cosSq) const {
    const int half = sinSq <= 0.5 ? 0 : 1;
    const double x = half == 0 ? sinSq : cosSq;
    const double* n = FNum[half];
    const double* d = FDen[half];
    const double num = n[0] + x * (n[1] + x * n[2]);
    const double den = d[0] + x * (d[1] + x * d[2]);
    const double db = 10.0 * std::log10(num / den);
    if (db >= -ResponseLimitDb && db <= ResponseLimitDb)
        return db;
    if (std::isnan(db))
        return 0.0;
    return db > 0 ? ResponseLimitDb : -ResponseLimitDb;
}

void PlotFilter::ComputeResponse() {
    DesignBiquad();
    const CurveAxisTables& axis = CurveAxis();
    for (int i = 0; i < CurvePointCount; ++i)
        Response[i] = Evaluate(axis.SinSq[i], axis.CosSq[i]);
}

double PlotFilter::ResponseAt(double freq) const {
    const double half = std::numbers::pi * freq / CurveSampleRate;
    const double s = std::sin(half);
    const double c = std::cos(half);
    return Evaluate(s * s, c * c);
}
