#pragma once

#include "eq/CurveAxis.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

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

// The 4096 points of a response in dB. A curve known to be 0 dB at every
// point holds no points of its own (most sections of a window are flat), so
// that sums skip it and flat designs cost nothing; reads through a const
// view keep that knowledge, any write access drops it.
class ResponseCurve {
public:
    using Points = std::array<double, CurvePointCount>;

    ResponseCurve() = default;
    ResponseCurve(const ResponseCurve& other) { *this = other; }
    ResponseCurve& operator=(const ResponseCurve& other);

    double operator[](std::size_t i) const { return View()[i]; }
    double& operator[](std::size_t i) { return Own()[i]; }
    const double* data() const { return View().data(); }
    double* data() { return Own().data(); }
    Points::const_iterator begin() const { return View().begin(); }
    Points::const_iterator end() const { return View().end(); }
    Points::iterator begin() { return Own().begin(); }
    Points::iterator end() { return Own().end(); }
    static constexpr std::size_t size() { return CurvePointCount; }
    bool operator==(const ResponseCurve& other) const { return View() == other.View(); }

    // True only when every point is 0 dB; false says nothing.
    bool KnownFlat() const { return FKnownFlat; }
    void SetFlat() {
        FKnownFlat = true;
        ++FVersion;
    }
    // For a writer that sets every point: the old values are not kept.
    double* Overwrite();
    // Moves on at every write access (a writer keeps no pointer past its
    // write), so that a reader can tell the curve it last saw is unchanged.
    std::uint64_t Version() const { return FVersion; }

private:
    const Points& View() const { return FKnownFlat ? Zeros() : *FPoints; }
    Points& Own();
    static const Points& Zeros();

    std::unique_ptr<Points> FPoints; // kept for reuse while flat
    bool FKnownFlat = true;
    std::uint64_t FVersion = 0;
};

// A section's closed form, {n0 K^2, n1^2 K^2, n2} over the same in d (see
// PlotFilter), and the loop that turns it into dB over points of tan^2(w/2).
// The loop has a plain build and one for wider vectors; the wide one runs
// where the processor has them and returns false, writing nothing, where not.
struct ResponseTerms {
    double Num[3];
    double Den[3];
};
void ResponseLoopPlain(const ResponseTerms& terms, const double* tanSq, double* out, int count);
bool ResponseLoopWide(const ResponseTerms& terms, const double* tanSq, double* out, int count);

// One second-order section of an EQ curve and its response in dB on the
// curve axis. The setters are the only writers of the parameters and always
// recompute the response, so the response belongs to the parameters.
class PlotFilter {
public:
    PlotFilter();

    // Both leave a response alone that already belongs to the same parameters.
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
    ResponseCurve Response;

private:
    BiquadCoefficients FCoefficients;
    // Every design is the bilinear transform, prewarped at Freq, of an analogue
    // prototype (n2 s^2 + n1 s + n0) / (d2 s^2 + d1 s + d0). With u = tan^2(w/2)
    // the magnitude squared is ((n0 K^2 - n2 u)^2 + n1^2 K^2 u) over the same in
    // d: the closed form, which keeps its precision where the coefficients of
    // a narrow or low section cancel. Terms are {n0 K^2, n1^2 K^2, n2}.
    double FNum[3] = {};
    double FDen[3] = {};
    bool FIdentity = true; // numerator and denominator alike: 0 dB everywhere
    // What the response was last computed from, and the response's version then.
    struct Computed {
        double Gain, Freq, Q;
        int Type;
        float Coef1, Coef2;
        std::uint64_t Version;
        bool operator==(const Computed&) const = default;
    };
    Computed FComputed{};
    bool FHasComputed = false;
    void SetPrototype(double n2, double n1, double n0, double d2, double d1, double d0, double K);
    double Evaluate(double tanSq) const;
};
