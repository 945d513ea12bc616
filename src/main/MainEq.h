#pragma once
// The EQ sections' controls, found by name from the channel as the handlers
// of the main window look them up.
#include "controls/LMyFFTDraw.h"
#include "controls/TMyPEQGain.h"
#include "eq/EqEditing.h"
#include "eq/Plot.h"
#include "main/TfmMain.h"
#include "platform/Controls.h"
#include "protocol/Constants.h"

#include <algorithm>

namespace eqnames {

inline TMyPEQGain* Table(const TfmMain& m, int c) {
    return m.Find<TMyPEQGain>("peqPeq" + EqChannelSuffix(c));
}
inline LBmpButton* BandButton(const TfmMain& m, int c, int band) {
    return m.Find<LBmpButton>("rzbEq" + QString::number(band + 1) + EqChannelSuffix(c));
}
inline LLabel* HintLabel(const TfmMain& m, int c) {
    return m.Find<LLabel>("lbFftParam" + EqChannelSuffix(c));
}
inline LMyFFTDraw* Graph(const TfmMain& m, int c) {
    return m.Find<LMyFFTDraw>("fftDraw" + EqChannelSuffix(c));
}
// The Subwoofer, echo EQ and reverb EQ panels show their values in labels.
inline bool ValuesInLabels(int c) {
    return c == 5 || c == 7 || c == 8;
}
inline bool ValidChannel(int c) {
    return c >= 0 && c < EqChannelCount;
}
// The type of a row, where a table without a type reads as a peak.
inline int RowType(const TMyPEQGain& t, int band) {
    const int type = t.GetTypeValue(band);
    return type >= 0 && type <= 4 ? type : 0;
}

// A cut filter's slope code as its controls show it; a low cut whose bypass
// is down reads as bypassed.
inline int LowCutSlope(const LBmpButton& bypass, const LComboBox& slope) {
    return bypass.Down() ? SlopeBypass : std::max(0, slope.ItemIndex() + 1);
}
inline int HighCutSlope(const LComboBox& slope) {
    return std::max(0, slope.ItemIndex() + 1);
}

// One band's row as its table shows it.
struct BandRow {
    double freq, gain, q;
    int type;
};
inline BandRow ReadRow(const TMyPEQGain& t, int band) {
    return {t.GetFreqValue(band), t.GetGainValue(band), t.GetQValue(band), RowType(t, band)};
}

// The selected band on its graph's curves: its marker, its fill, the sum.
inline void DrawSelectedBand(Plot& plot, int c, int band, const BandRow& r, int markerKind) {
    plot.DrawMarker(band, float(r.gain), markerKind);
    plot.ShowSelectedFilter(r.type, band, float(r.gain), float(r.q), true);
    plot.DrawSum(c);
}

} // namespace eqnames
