/*
 * Turns a number into label text by letting the C formatter round it and then reshaping the
 * result. NaN and infinities leave first, since they have no exponent to read. The general format
 * prints in scientific form, reads the exponent back and picks the notation from it.
 */
#include "controls/FloatFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Pads with zeros to the given digits: -7 with 2 gives "E-07".
QString Exponent(int exponent, int digits) {
    QString e = QString::number(std::abs(exponent));
    while (e.size() < digits)
        e.prepend(QLatin1Char('0'));
    return (exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) + e;
}

// Text without a point is left alone, so "100" keeps its zeros while "2.500" becomes "2.5".
void CutZeros(QString& s) {
    if (!s.contains(QLatin1Char('.')))
        return;
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
}

} // namespace

QString FloatToStrF(double value, TStringFloatFormat format, int precision, int digits) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    precision = std::clamp(precision, 1, 18);
    digits = std::clamp(digits, 0, 18);

    switch (format) {
    case sffFixed:
    case sffNumber:
    case sffCurrency:
        return QString::asprintf("%.*f", digits, value);
    case sffExponent: {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, value);
        char* e = std::strchr(buf, 'e');
        const int exponent = e ? std::atoi(e + 1) : 0;
        if (e)
            *e = '\0';
        return QString::fromLatin1(buf) + Exponent(exponent, std::min(digits, 4));
    }
    case sffGeneral:
    default:
        break;
    }

    if (value == 0.0)
        return QStringLiteral("0");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, value);
    char* e = std::strchr(buf, 'e');
    // Read after rounding: 9.999 at precision 3 prints as 1.00e+01, so the exponent is 1, one
    // decimal is kept, and "10.0" is cut to "10".
    const int exponent = e ? std::atoi(e + 1) : 0;
    if (exponent >= precision || std::fabs(value) < 1e-5) {
        if (e)
            *e = '\0';
        QString mantissa = QString::fromLatin1(buf);
        CutZeros(mantissa);
        return mantissa + Exponent(exponent, std::min(digits, 4));
    }
    QString s = QString::asprintf("%.*f", std::max(0, precision - 1 - exponent), value);
    CutZeros(s);
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}
