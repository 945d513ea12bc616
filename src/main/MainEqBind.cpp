// Connects the EQ sections' controls, the graphs and the three redraw
// timers to their handlers.
#include "main/MainEq.h"

#include <QTimer>

using namespace eqnames;

// Runs one loop over the EQ channels, building control names from a prefix and the channel's
// suffix, then binds the graphs and timers by their full names. A control that isn't found is
// skipped, so sections may have different sets. The sections share one handler per kind of
// control, which is told the sender; the cut handlers read the channel from its tag. The
// OnChange-style members are assigned, so a second call would replace them, but each connect adds
// another connection, so a second call would make mouse moves and timer ticks arrive twice.
void TfmMain::BindEqHandlers() {
    for (int c = 0; c < EqChannelCount; ++c) {
        const QString s = EqChannelSuffix(c);
        if (TMyPEQGain* table = Table(*this, c)) {
            table->OnChange = [this](TMyPEQGain* t) { peqPeqInAChange(t); };
            table->OnEditMouseDown = [this](TMyPEQGain* t, Qt::MouseButton b, Qt::KeyboardModifiers m, int x,
                                            int y) { peqPeqInAEditMouseDown(t, b, m, x, y); };
            // Modifiers, delta and point are dropped; handled stays a reference, so the handler's
            // answer gets back to the table.
            table->OnPeqTypeMouseWheel = [this](QComboBox* box, Qt::KeyboardModifiers, int, QPoint,
                                                bool& handled) { peqPeqInAPeqTypeMouseWheel(box, handled); };
            for (int b = 0; b < table->GetChannelNumber(); ++b)
                if (LBmpButton* button = BandButton(*this, c, b))
                    button->OnClick = [this](QObject* o) { rzbEq1InAClick(o); };
        }
        if (auto* sl = Find<LSlider>("isEqFreq" + s))
            sl->OnChange = [this](QObject* o) { isEqFreqInAChange(o); };
        if (auto* sl = Find<LSlider>("isEqBw" + s))
            sl->OnChange = [this](QObject* o) { isEqBwInAChange(o); };
        if (auto* sl = Find<LSlider>("isEqGain" + s))
            sl->OnChange = [this](QObject* o) { isEqGainInAChange(o); };
        if (auto* box = Find<LValueBox>("cvdEqFreq" + s)) {
            // key is passed on by reference, so a change the handler makes to it reaches the box.
            box->OnKeyDown = [this](QObject* o, int& key, Qt::KeyboardModifiers m) {
                cvdEqFreqInAKeyDown(o, key, m);
            };
            box->OnExit = [this](QObject* o) { cvdEqFreqInAExit(o); };
        }
        if (auto* sl = Find<LSlider>("isLowCutFreq" + s))
            sl->OnChange = [this](QObject* o) { isLowCutFreqInAChange(o); };
        if (auto* cb = Find<LComboBox>("rzcLowCutSlop" + s))
            cb->OnChange = [this](QObject* o) { rzcLowCutSlopInAChange(o); };
        // Only the low cut has a bypass button to bind; the high cut's slope comes from its list
        // alone.
        if (auto* b = Find<LBmpButton>("rzbLowCutBypass" + s))
            b->OnClick = [this](QObject* o) { rzbLowCutBypassInAClick(o); };
        if (auto* sl = Find<LSlider>("isHighCutFreq" + s))
            sl->OnChange = [this](QObject* o) { isHighCutFreqOut3Change(o); };
        if (auto* cb = Find<LComboBox>("rzcHighCutSlop" + s))
            cb->OnChange = [this](QObject* o) { rzcHighCutSlopOut3Change(o); };
        if (auto* b = Find<LPowerButton>("vrbEqReset" + s))
            b->OnClick = [this](QObject* o) { vrbEqResetInAClick(o); };
        if (auto* b = Find<LPowerButton>("vrbEqShowAll" + s))
            b->OnClick = [this](QObject* o) { vrbEqShowAllInAClick(o); };
        if (auto* b = Find<LPowerButton>("vrbEqBypass" + s))
            b->OnClick = [this](QObject* o) { vrbEqBypassOut1Click(o); };
    }
    if (auto* b = Find<LPowerButton>("vrbMicEqBypass"))
        b->OnClick = [this](QObject* o) { vrbMicEqBypassClick(o); };

    // The mouse handlers compare the sender with its channel's own graph. On a graph that is not
    // the channel's own, a press ends a running drag but starts none.
    for (const char* n :
         {"fftDrawInA", "fftDrawInB", "fftDrawInC", "fftDrawOut1", "fftDrawOut2", "fftDrawOut3",
          "fftDrawOut4", "fftDrawOut5", "fftDrawOut6", "fftGainInA", "fftGainInC", "fftGainOut5"}) {
        LMyFFTDraw* g = Find<LMyFFTDraw>(n);
        if (!g)
            continue;
        g->setMouseTracking(true); // hover shows the cross over a marker
        // The signal doesn't carry its sender, so the lambda captures g. With the form as context,
        // Qt drops the connection when either object is destroyed.
        connect(g, &LMyFFTDraw::MouseDown, this,
                [this, g](Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
                    fftDrawInAMouseDown(g, b, m, x, y);
                });
        // No button comes with a move; the handler asks g which ones are held.
        connect(g, &LMyFFTDraw::MouseMove, this,
                [this, g](Qt::KeyboardModifiers m, int x, int y) { fftDrawInAMouseMove(g, m, x, y); });
        connect(g, &LMyFFTDraw::MouseUp, this,
                [this, g](Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
                    fftDrawInAMouseUp(g, b, m, x, y);
                });
    }
    if (auto* t = Find<QTimer>("tmEqCurve"))
        connect(t, &QTimer::timeout, this, &TfmMain::tmEqCurveTimer);
    // Draws the band drags that PendEqDrag has collected.
    if (auto* t = Find<QTimer>("tmMouseEqCurve"))
        connect(t, &QTimer::timeout, this, &TfmMain::tmMouseEqCurveTimer);
    if (auto* t = Find<QTimer>("tmHpLpCurve"))
        connect(t, &QTimer::timeout, this, &TfmMain::tmHpLpCurveTimer);
}
