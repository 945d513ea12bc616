/*
 * Stateless helpers that turn channel, band and parameter numbers into the names, marker kinds and
 * texts of the EQ display.
 */
#include "eq/EqEditing.h"

#include "controls/LMyFFTDraw.h"
#include "protocol/Constants.h"

QString EqChannelSuffix(int channel) {
    if (channel >= 0 && channel < 3)
        return QStringLiteral("In") + QChar(u'A' + channel);
    return QStringLiteral("Out") + QString::number(channel - 2);
}

int EqMarkerKind(int channel, int band) {
    // Channels 0 and 1 letter bands 17 to 19, channel 2 bands 7 to 9; -1 stands for no lettered
    // bands.
    const int first = channel == 0 || channel == 1 ? 17 : channel == 2 ? 7 : -1;
    if (first >= 0 && band >= first && band < first + 3)
        return CircleL + (band - first);
    return CircleNumber;
}

QString EqFreqText(double hz) {
    if (hz >= 1000.0)
        return QString::asprintf("%4.2f", hz * 0.001) + "KHz";
    return QString::asprintf(" %4.1f", hz) + "Hz";
}

// One step is 0.1 dB, so 15 steps above GainIndexZero read "+1.5dB".
QString EqGainText(int p) {
    const double dB = (p - GainIndexZero) * 0.1;
    return (p >= GainIndexZero ? QString::asprintf("+%3.1f", dB) : QString::asprintf("%4.1f", dB)) + "dB";
}

QString EqQText(int qIndex) {
    return QString::asprintf("%3.2f", QValueAt(qIndex));
}
