/*
 * Converts between the integer positions of the frequency, gain and Q controls, the values they
 * stand for and the texts shown or typed. The parse functions strip a unit where one is allowed,
 * reject malformed text with nullopt, and read the rest through PeqReadNumber. Values out of range
 * are limited, not rejected. The functions keep no state, so they can be called in any order.
 */
#include "controls/PeqText.h"

#include "protocol/Constants.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool OnlyChars(const QString& text, const char* allowed) {
    for (QChar c : text) {
        // isDigit also accepts digits of other scripts, so the ASCII test is needed to keep them
        // out.
        if (c.isDigit() && c.unicode() < 128)
            continue;
        if (c.unicode() >= 128 || !std::strchr(allowed, char(c.unicode())))
            return false;
    }
    return true;
}

// Shared rejections of the frequency and Q boxes.
bool RejectedUnsigned(const QString& text) {
    // A comma is let through but ends the number when it is read, so "1,5" counts as 1.
    return text.isEmpty() || text == "." || !OnlyChars(text, ".,") || text.count('.') > 1 || text == "0";
}

int ClampInt(double v, int lo, int hi) {
    // std::clamp would pass NaN through, and converting NaN to int is undefined.
    if (std::isnan(v))
        return lo;
    return int(std::clamp(v, double(lo), double(hi)));
}

} // namespace

// Reads the longest leading number, so "12abc" gives 12. Fixed format takes no exponent, so "1e3"
// gives 1, and text without a leading number gives 0.
double PeqReadNumber(const QString& text) {
    const std::string s = text.toStdString();
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    return r.ec == std::errc() ? v : 0.0;
}

QString PeqThreeDigitsTwoDecimals(double v) {
    const QString g = QString::asprintf("%.3g", v);
    // strtod is used because "%.3g" may produce an exponent: 1234 becomes "1.23e+03" and then
    // "1230.00".
    return QString::asprintf("%.2f", std::strtod(g.toLatin1().constData(), nullptr));
}

double PeqFreqOfPosition(int freqPos) {
    // Positions are indices shifted by 170, the same offset PeqParseFreqText subtracts.
    return IndexToFreq(std::clamp(freqPos, PeqFreqPosMin, PeqFreqPosMax) + 170);
}

double PeqGainOfPosition(int gainPos) {
    return std::clamp(gainPos, PeqGainPosMin, PeqGainPosMax) * 0.1;
}

double PeqQOfPosition(int qPos) {
    return QValueTable[std::size_t(std::clamp(qPos, PeqQPosMin, PeqQPosMax))];
}

QString PeqFreqText(int freqPos) {
    const double f = PeqFreqOfPosition(freqPos);
    if (f >= 1000)
        return QString::asprintf("%4.2f", f * 0.001) + "KHz";
    return QString::asprintf("%4.1f", f) + "Hz";
}

QString PeqGainText(double dB) {
    if (dB == 0) // no "-0dB"
        dB = 0;
    return QString::asprintf("%.15g", dB) + "dB";
}

QString PeqQText(int qPos) {
    return PeqThreeDigitsTwoDecimals(PeqQOfPosition(qPos));
}

int PeqFreqToIndex(double value, bool kilohertz) {
    if (kilohertz)
        value *= 1000;
    // Written as a negation so that NaN is caught along with zero and negative values.
    if (!(value > 0))
        return 0;
    // Typed texts are at most 7 characters, but keep the conversion to int defined for any value.
    value = std::min(value, 1e9);
    return std::clamp(FreqToIndex(value), 0, 300);
}

std::optional<int> PeqParseFreqText(const QString& typed) {
    QString text = typed;
    // The hertz unit has to go first, leaving the k at the end for the next loop to chop: "1.5kHz"
    // becomes "1.5k", then "1.5" with kilohertz set, which is 1500 Hz.
    for (const char* hz : {"HZ", "Hz", "hZ", "hz"}) {
        if (text.contains(QLatin1String(hz)))
            text.chop(2);
    }
    bool kilohertz = false;
    for (const char* k : {"k", "K"}) {
        if (text.contains(QLatin1String(k))) {
            text.chop(1);
            kilohertz = true;
        }
    }
    if (RejectedUnsigned(text))
        return std::nullopt;
    return PeqFreqToIndex(PeqReadNumber(text), kilohertz) - 170;
}

std::optional<int> PeqParseQText(const QString& typed) {
    QString text = typed;
    if (RejectedUnsigned(text))
        return std::nullopt;
    const double q = PeqReadNumber(text);
    // The limits are applied to the value before the lookup, and the resulting index is clamped
    // again to the position range.
    if (q > 128)
        text = "128";
    else if (q <= 0.4)
        text = "0.4";
    return std::clamp(QToIndex(PeqReadNumber(text)), PeqQPosMin, PeqQPosMax);
}

std::optional<int> PeqParseGainText(const QString& typed) {
    QString text = typed;
    for (const char* db : {"DB", "Db", "dB", "db"}) {
        if (text.contains(QLatin1String(db)))
            text.chop(2);
    }
    if (text.isEmpty() || text == "-" || text == "." || !OnlyChars(text, ".,-") || text.count('.') > 1 ||
        text.count('-') > 1 || text.endsWith('.'))
        return std::nullopt;
    const int dot = text.indexOf('.');
    // Keeps one decimal by cutting, not rounding: "-3.27" becomes "-3.2" and ends as position -32.
    if (dot >= 0)
        text.truncate(dot + 2);
    const double v = PeqReadNumber(text);
    if (v < -12)
        text = "-12";
    else if (v > 12)
        text = "12";
    // Narrowing to float rounds away the tiny error of the double product, so a result a hair
    // under a whole tenth does not truncate to the step below.
    const float tenths = float(PeqReadNumber(text) * 10);
    return std::clamp(int(std::trunc(tenths)), PeqGainPosMin, PeqGainPosMax);
}

int PeqFreqPosition(double hz) {
    if (!(hz > 0))
        return PeqFreqPosMin;
    // Counts frequency steps from 1000 Hz, which is position 0; lower frequencies give the
    // opposite sign to higher ones.
    double x = std::log(hz / 1000) / std::log(FreqStepRatio);
    x = std::clamp(x, -1000.0, 1000.0); // keeps the text short and the int conversion defined
    const QString t = PeqThreeDigitsTwoDecimals(x);
    double xr = PeqReadNumber(t);
    const int dot = t.indexOf('.');
    // Rounds on the first decimal digit alone, and only 6 to 9 move away from zero: "3.62" gives 4
    // and "-3.62" gives -4, but "3.58" stays 3.
    if (dot >= 0 && dot + 1 < t.size() && t[dot + 1] > '5')
        xr += xr >= 0 ? 1 : -1;
    return ClampInt(std::trunc(xr), PeqFreqPosMin, PeqFreqPosMax);
}

// 2.37 dB is 23.7 steps and is stored as 23. NaN gives 0 here, not the lowest position that
// ClampInt would return.
int PeqGainPosition(double dB) {
    const double x = dB * 10;
    if (std::isnan(x))
        return 0;
    // Truncate, but let a value that is a tenth step up to float precision land on its step:
    // -0.7f arrives as -0.699999988 and must still store -7.
    const double nearest = std::round(x);
    const double steps = std::abs(x - nearest) < 1e-4 ? nearest : std::trunc(x);
    return ClampInt(steps, PeqGainPosMin, PeqGainPosMax);
}

// Takes an index into the Q steps, not a Q value; fractions are dropped and NaN gives the lowest
// position.
int PeqQPosition(double qIndex) {
    return ClampInt(std::trunc(qIndex), PeqQPosMin, PeqQPosMax);
}
