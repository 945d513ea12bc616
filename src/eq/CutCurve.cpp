/*
 * Turns a slope code into up to five filter sections and one combined curve on a Plot.
 * BuildCutFilter maps the code to a row, PlanOfRow expands the row into sections from the two
 * coefficient tables, and TypeOf picks the high-pass or low-pass form of each. The sections are
 * designed first and their responses then added into the total slot, because cascaded filters
 * multiply and their decibels add. Low and high cut share the section slots, so these describe
 * only the filter built last through them.
 */
#include "eq/CutCurve.h"

#include "controls/LMyFFTDraw.h"
#include "eq/Plot.h"
#include "protocol/Constants.h"

#include <utility>

// A zero means no section at that place. Row 5 holds one first-order and two second-order entries,
// 1 + 2 + 2 = 5.
const float ButterworthCoefTable[9][5] = {
    {0, 0, 0, 0, 0},
    {1.0f, 0, 0, 0, 0},
    {0, 1.4142f, 0, 0, 0},
    {1.0f, 1.0f, 0, 0, 0},
    {0, 0.7654f, 1.8478f, 0, 0},
    {1.0f, 0.6180f, 1.6180f, 0, 0},
    {0, 0.5176f, 1.4142f, 1.9319f, 0},
    {1.0f, 0.4450f, 1.2470f, 1.8019f, 0},
    {0, 0.3902f, 1.1111f, 1.6629f, 1.9616f},
};

// No slope uses a Bessel filter above order 4; those rows stay empty.
const float BesselCoefTable[9][5][2] = {
    {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    {{1.0f, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    {{0, 0}, {1.3617f, 0.6180f}, {0, 0}, {0, 0}, {0, 0}},
    {{0.7560f, 0}, {0.9996f, 0.4772f}, {0, 0}, {0, 0}, {0, 0}},
    {{0, 0}, {1.3397f, 0.4889f}, {0.7743f, 0.3890f}, {0, 0}, {0, 0}},
    {},
    {},
    {},
    {},
};

namespace {

enum class Order { None, First, SecondButterworth, SecondCoef };

// Only SecondCoef sections use b; the others leave it 0.
struct Section {
    Order order = Order::None;
    float a = 0, b = 0;
};

using SectionPlan = Section[5];

// Row of SlopeFilterKinds: 2..8 Butterworth of that order, 9..16 Bessel of
// order row - 8, 17 and 18 the two Linkwitz-Riley forms.
void PlanOfRow(int row, SectionPlan& plan) {
    if (row >= 2 && row <= 8) {
        const float* r = ButterworthCoefTable[row];
        if (r[0] != 0)
            plan[0] = {Order::First, r[0], 0};
        for (int k = 1; k < 5; ++k)
            if (r[k] != 0)
                plan[k] = {Order::SecondButterworth, r[k], 0};
    } else if (row >= 9 && row <= 16) {
        // Row 12 reads order 4 and gives two sections, (1.3397, 0.4889) and (0.7743, 0.3890). Rows
        // 13 to 16 reach the empty orders and leave the plan without sections.
        const auto& r = BesselCoefTable[row - 8];
        if (r[0][0] != 0)
            plan[0] = {Order::First, r[0][0], 0};
        for (int k = 1; k < 5; ++k)
            if (r[k][0] != 0)
                plan[k] = {Order::SecondCoef, r[k][0], r[k][1]};
    } else if (row == 17) {
        // Two equal sections, each about 3 dB down at the cut frequency, make 6 dB together; the
        // same holds for the second-order pair below.
        plan[0] = plan[1] = {Order::First, 1.0f, 0};
    } else if (row == 18) {
        plan[0] = plan[1] = {Order::SecondButterworth, ButterworthCoefTable[2][1], 0};
    }
}

int TypeOf(Order order, bool isLowCut) {
    using enum TPlotFilterType;
    switch (order) {
    case Order::First:
        return int(isLowCut ? HighPass1Coef : LowPass1Coef);
    case Order::SecondButterworth:
        return int(isLowCut ? HighPass2Butterworth : LowPass2Butterworth);
    case Order::SecondCoef:
        return int(isLowCut ? HighPass2Coef : LowPass2Coef);
    case Order::None:
        break;
    }
    return int(Flat);
}

// These section types never read gain or Q.
constexpr double SectionGain = 0.0;
constexpr double SectionQ = 0.05;

} // namespace

void BuildCutFilter(Plot& plot, bool isLowCut, int slopeCode, double freq, int firstSlot) {
    // With the default slot 32 the totals are 32 and 33, and the sections start at 35 for both.
    const int total = isLowCut ? firstSlot : firstSlot + 1;
    const int first = firstSlot + 3;
    PlotFilter* t = plot.Filter(total);
    if (!t)
        return;
    const bool known = slopeCode >= 0 && slopeCode <= SlopeCodeMax;
    const int row = known ? SlopeFilterKindAt(slopeCode) : 0;
    if (row == 0) {
        t->SetWithCoefficients(SectionGain, freq, SectionQ, int(TPlotFilterType::Flat), 0, 0);
    } else if (row == 1) {
        // A single first-order section is its own total, so the section slots are not touched.
        t->SetWithCoefficients(SectionGain, freq, SectionQ, TypeOf(Order::First, isLowCut), 1.0f, 0);
    } else {
        SectionPlan plan{};
        PlanOfRow(row, plan);
        int lastType = int(TPlotFilterType::Flat);
        float lastA = 0, lastB = 0;
        for (int k = 0; k < 5; ++k) {
            PlotFilter* s = plot.Filter(first + k);
            if (!s)
                continue;
            const Section& sec = plan[k];
            if (sec.order == Order::None) {
                // The slots still hold the previous filter's sections; one left as it was would be
                // added to the sum below.
                s->SetWithCoefficients(SectionGain, 1000.0, SectionQ, int(TPlotFilterType::Flat), 0, 0);
                continue;
            }
            lastType = TypeOf(sec.order, isLowCut);
            lastA = sec.a;
            lastB = sec.b;
            s->SetWithCoefficients(SectionGain, freq, SectionQ, lastType, sec.a, sec.b);
        }
        // The total slot describes the filter by its last section; its curve
        // is the sum of all the sections.
        t->SetWithCoefficients(SectionGain, freq, SectionQ, lastType, lastA, lastB);
        // Summed from 0.0 in section order; a flat section adds exactly 0.0
        // and is left out.
        const double* terms[5];
        int count = 0;
        for (int k = 0; k < 5; ++k)
            if (const PlotFilter* s = plot.Filter(first + k); s && !s->Response.KnownFlat())
                terms[count++] = std::as_const(s->Response).data();
        // This has to follow the design of the total slot, which may write the last section's
        // curve here. Overwrite also raises the version, so the next design of this slot is
        // computed afresh.
        double* out = t->Response.Overwrite();
        for (int i = 0; i < CurvePointCount; ++i) {
            double sum = 0.0;
            for (int k = 0; k < count; ++k)
                sum += terms[k][i];
            out[i] = sum;
        }
    }
    // Comes last because the marker takes its frequency and type from the total slot.
    plot.DrawMarker(total, 0.0f, isLowCut ? SquareHPF : SquareLPF);
}
