#include "eq/CurveAxis.h"

#include <cmath>
#include <numbers>

double CurveIndexOfFrequency(double freq) {
    return CurvePointCount * std::log10(freq) / std::log10(CurveTopFrequency);
}

double CurveFrequencyOfIndex(double index) {
    return std::pow(10.0, std::log10(CurveTopFrequency) * index / CurvePointCount);
}

const CurveAxisTables& CurveAxis() {
    static const CurveAxisTables tables = [] {
        CurveAxisTables t{};
        const double top = std::log10(CurveTopFrequency);
        for (int i = 0; i < CurvePointCount; ++i) {
            const double f = std::pow(10.0, top * i / CurvePointCount);
            // omega / 2 = pi f / fs; sine and cosine squared are taken separately
            // so that neither end of the axis loses precision to 1 - x.
            const double half = std::numbers::pi * f / CurveSampleRate;
            const double s = std::sin(half);
            const double c = std::cos(half);
            t.Freq[i] = f;
            t.SinSq[i] = s * s;
            t.CosSq[i] = c * c;
            t.TanSq[i] = (s * s) / (c * c);
        }
        return t;
    }();
    return tables;
}
