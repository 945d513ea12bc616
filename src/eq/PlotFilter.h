#pragma once

#include "eq/CurveAxis.h"

#include <array>

// Design types of a filter section; the band types of the EQ tables map to
// the first five by adding 1.
enum class TPlotFilterType : int {
    Peak = 1,
    LowShelf = 2,
    HighShelf = 3,
    HighPass2 = 4,
    LowPass2 = 5,
    BandPass = 6,
    AllPass1 = 7,
    LowPass1 = 8,
    HighPass1 = 9,
    Flat = 10,
    LowPass1Coef = 11,
    LowPass2Butterworth = 12,
    LowPass2Coef = 13,
    HighPass1Coef = 14,
    HighPass2Butterworth = 15,
    HighPass2Coef = 16,
    AllPass2 = 17,
};

// H(z) = (b0 + b1 z^-1 + b2 z^-2) / (a0 + a1 z^-1 + a2 z^-2), a0 always 1.
struct BiquadCoefficients {
    double b0 = 1, b1 = 0, b2 = 0;
    double a0 = 1, a1 = 0, a2 = 0;
};

// One second-order section of an EQ curve and its response in dB on the
// curve axis. The setters are the only writers of the parameters and always
// recompute the response, so the response belongs to the parameters.
class PlotFilter {
public:
    PlotFilter();

    void Set(double gain, double freq, double q, int type);
    void SetWithCoefficients(double gain, double freq, double q, int type, float coef1, float coef2);
    void ComputeResponse();
    // Designs this section's own coefficients. Returns false, and designs a
    // flat section, for an unknown type or parameters outside the type's
    // domain (frequency not within 0..48 kHz, Q or prototype coefficient not
    // positive, anything not finite).
    bool DesignBiquad();

    // The magnitude in dB at any frequency, evaluated exactly as the axis points are.
    double ResponseAt(double freq) const;

    const BiquadCoefficients& Coefficients() const { return FCoefficients; }

    float Coef1 = 0.0f;
    float Coef2 = 0.0f;
    int Type = int(TPlotFilterType::HighShelf); // a TPlotFilterType value
    double Freq = 1000.0;
    double Gain = 0.0;
    double Q = 0.4;
    // Readable by all; the volume views also copy whole curves into a section.
    std::array<double, CurvePointCount> Response{};

private:
    BiquadCoefficients FCoefficients;
    // Terms of |B|^2 and |A|^2 in sin^2(w/2) (low half) and cos^2(w/2) (high half).
    double FNum[2][3] = {};
    double FDen[2][3] = {};
    void PrepareTerms();
    double Evaluate(double sinSq, double cosSq) const;
};
