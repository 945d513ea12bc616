#pragma once

#include <QString>

enum TStringFloatFormat : int {
    sffGeneral = 0,
    sffExponent = 1,
    sffFixed = 2,
    sffNumber = 3,
    sffCurrency = 4
};

// Number to text as the graph labels print it, always with '.' as the
// decimal point. General: the shortest of fixed and scientific with
// `precision` significant digits, trailing zeros cut; scientific when the
// integer part needs more than `precision` digits or |value| < 1e-5, with an
// exponent of at least `digits` digits. Fixed, number and currency: `digits`
// decimals. Exponent: `precision` significant digits.
QString FloatToStrF(double value, TStringFloatFormat format, int precision, int digits);
