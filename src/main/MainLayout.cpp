/*
 * Turns an outer window size into an ordered list of geometry steps, touching no widget itself.
 * Height steps come first, then width steps; each is a base coordinate plus a share of the extra
 * pixels, and a dimension below its base counts as zero extra. A control is named once per changed
 * property, so moving and resizing one takes two steps, and a name or number altered here must
 * still match its neighbours in the other tables.
 */
#include "main/MainLayout.h"

#include "main/MainInventory.h"

namespace {

const char* const GraphPanels[] = {"rzgFftGain", "rzgFftInA",  "rzgFftInB",  "rzgFftInC", "rzgFftOut1",
                                   "rzgFftOut2", "rzgFftOut3", "rzgFftOut4", "rzgFftOut5"};
const char* const Graphs[] = {"fftGainInA",  "fftGainInC",  "fftGainOut5", "fftDrawInA",
                              "fftDrawInB",  "fftDrawInC",  "fftDrawOut1", "fftDrawOut2",
                              "fftDrawOut3", "fftDrawOut4", "fftDrawOut5", "fftDrawOut6"};
const char* const ParamPanels[] = {"rzgParamGain", "rzgParamInA",  "rzgParamInB",
                                   "rzgParamInC",  "rzgParamOut1", "rzgParamOut2",
                                   "rzgParamOut3", "rzgParamOut4", "rzgParamOut5"};

// Appends to the vector it refers to, so steps land directly in the plan that is returned, in call
// order. A scale of -1 marks a step that belongs to no meter.
struct Plan {
    std::vector<LayoutSet>& v;
    void Set(const QString& name, LayoutProp p, int value, int scale = -1) {
        v.push_back({name, p, value, scale});
    }
};

} // namespace

MainLayoutPlan FormLayout(int W, int H) {
    MainLayoutPlan plan;
    // One short side is enough to scroll, while the other may still stretch: 1000 x 800 gives
    // scroll with 88 extra rows and no extra columns.
    plan.scroll = W < BaseOuterWidth || H < BaseOuterHeight;
    Plan p{plan.steps};

    // Height: offsets only at or above the base height.
    const int dh = H >= BaseOuterHeight ? H - BaseOuterHeight : 0;
    // Nine labels span eight gaps, so label k moves down by k * q and the top one stays at 33.
    // With H = 752, dh is 40 and q is 5, which puts the bottom label at 222 + 40 = 262. The
    // division drops up to 7 pixels, so at dh = 47 the labels still spread by 40 while the bars
    // grow by 47.
    const int q = dh / 8;
    const int scaleTop[] = {33, 56, 80, 103, 127, 151, 174, 198, 222};
    // The labels of one meter are issued back to back with the same c, which forms the group that
    // scaleChannel identifies.
    for (int c = 0; c < 7; ++c)
        for (int k = 0; k < 9; ++k)
            p.Set(QString(ScalePrefixes[k]) + MeterSuffixes[c], LayoutProp::Top, scaleTop[k] + k * q, c);
    p.Set("rzgMain", LayoutProp::Height, 629 + dh);
    for (const char* n : GraphPanels)
        p.Set(n, LayoutProp::Height, 260 + dh);
    for (const char* n : Graphs)
        p.Set(n, LayoutProp::Height, 231 + dh);
    for (const char* s : MeterSuffixes)
        p.Set(QString("pbLevelBackup") + s, LayoutProp::Height, 210 + dh);
    p.Set("imRightUpBase", LayoutProp::Height, 232 + dh);
    p.Set("imLeftUpBase", LayoutProp::Height, 232 + dh);
    // The lower pictures start exactly where the upper ones end, so both values must change
    // together.
    p.Set("imRightDownBase", LayoutProp::Top, 232 + dh);
    p.Set("imLeftDownBase", LayoutProp::Top, 232 + dh);
    // Keeps the parameter panels 268 - 260 = 8 pixels lower than the height given to the graph
    // panels.
    for (const char* n : ParamPanels)
        p.Set(n, LayoutProp::Top, 268 + dh);
    p.Set("rzgPreset", LayoutProp::Top, 558 + dh);

    // Width: each offset term is divided on its own before they are added.
    const bool wide = W >= BaseOuterWidth;
    const int dw = wide ? W - BaseOuterWidth : 0;
    // twoThirds is not 2 * third: for dw = 50 they are 33 and 2 * 16 = 32. Doubling third instead
    // would shift some controls by a pixel.
    const int half = dw / 2, third = dw / 3, twoThirds = (2 * dw) / 3, seventh = dw / 7;
    p.Set("sHeadBase", LayoutProp::Width, 1110 + dw);
    for (int c = 0; c < 7; ++c)
        for (int k = 0; k < 9; ++k)
            p.Set(QString(ScalePrefixes[k]) + MeterSuffixes[c], LayoutProp::Left, 1046 + dw, c);
    p.Set("lbWorkingStatus", LayoutProp::Width, 260 + dw);
    p.Set("rzbMenuLink", LayoutProp::Left, 1027 + dw);
    p.Set("rzgFunction", LayoutProp::Width, 1112 + dw);
    p.Set("rzgMain", LayoutProp::Width, 1112 + dw);
    for (const char* n : GraphPanels)
        p.Set(n, LayoutProp::Width, 1112 + dw);
    // Subtracting a seventh holds these captions and buttons back from the full shift of their
    // graph. With dw = 210 this label moves by 140 - 30 = 110, to 667.
    p.Set("lbFftGainInA", LayoutProp::Left, 557 + twoThirds - seventh);
    p.Set("vrbFftGainMicA", LayoutProp::Left, 500 + twoThirds - seventh);
    p.Set("vrbFftGainMicB", LayoutProp::Left, 600 + twoThirds - seventh);
    p.Set("lbFftGainInC", LayoutProp::Left, 203 + third - seventh);
    p.Set("lbFftGainOut5", LayoutProp::Left, 912 + dw - seventh);
    p.Set("vrbFftGainEcho", LayoutProp::Left, 850 + dw - seventh);
    p.Set("vrbFftGainReverb", LayoutProp::Left, 950 + dw - seventh);
    // The three gain graphs share the width: each grows by a third, and the second and third start
    // one and two thirds further right. At dw = 300 the lefts are 23, 477 and 932, with a width of
    // 460 each.
    p.Set("fftGainInA", LayoutProp::Left, 377 + third);
    p.Set("fftGainInC", LayoutProp::Left, 23);
    p.Set("fftGainOut5", LayoutProp::Left, 732 + twoThirds);
    for (const char* n : {"fftGainInA", "fftGainInC", "fftGainOut5"})
        p.Set(n, LayoutProp::Width, 360 + third);
    for (const char* s : MeterSuffixes)
        p.Set(QString("fftDraw") + s, LayoutProp::Width, 1030 + dw);
    for (const char* s : MeterSuffixes)
        p.Set(QString("pbLevelBackup") + s, LayoutProp::Left, 1070 + dw);
    for (const char* s : MeterSuffixes) {
        p.Set(QString("vrbEqBypass") + s, LayoutProp::Left, 772 + dw);
        p.Set(QString("vrbEqReset") + s, LayoutProp::Left, 847 + dw);
        p.Set(QString("vrbEqShowAll") + s, LayoutProp::Left, 923 + dw);
    }
    // Out5 and Out6 sit side by side and split the extra width, so controls at the right end of
    // the left graph move by half and those at the right end of the right graph by all of dw.
    p.Set("vrbEqResetOut5", LayoutProp::Left, 368 + half);
    p.Set("vrbEqShowAllOut5", LayoutProp::Left, 432 + half);
    p.Set("fftDrawOut5", LayoutProp::Width, 540 + half);
    p.Set("fftDrawOut6", LayoutProp::Width, 540 + half);
    p.Set("fftDrawOut6", LayoutProp::Left, 552 + half);
    p.Set("lbFftChannelOut6", LayoutProp::Left, 598 + half);
    p.Set("lbFftParamOut6", LayoutProp::Left, 650 + half);
    p.Set("vrbEqResetOut6", LayoutProp::Left, 906 + dw);
    p.Set("vrbEqShowAllOut6", LayoutProp::Left, 970 + dw);
    p.Set("imRightUpBase", LayoutProp::Left, 1077 + dw);
    p.Set("imRightDownBase", LayoutProp::Left, 1077 + dw);
    p.Set("imLeftUpBase", LayoutProp::Width, 1082 + dw);
    p.Set("imLeftDownBase", LayoutProp::Width, 1082 + dw);
    for (const char* n : ParamPanels)
        p.Set(n, LayoutProp::Left, 20 + half);
    p.Set("rzgPreset", LayoutProp::Left, 10 + half);
    p.Set("vrbHiModeAuto", LayoutProp::Left, 416 + half);
    p.Set("vrbHiModeManual", LayoutProp::Left, 476 + half);
    p.Set("vrbHiModeVoice", LayoutProp::Left, 536 + half);
    p.Set("vrbHiModeDance", LayoutProp::Left, 596 + half);
    p.Set("vrbMicAorB", LayoutProp::Left, 462 + half);
    p.Set("vrbMicAandB", LayoutProp::Left, 567 + half);
    p.Set("vrbMicEqBypass", LayoutProp::Left, 660 + dw);
    // These two labels get a step only below the base width; at or above it the plan leaves their
    // position alone.
    if (!wide) {
        p.Set("lbFftChannelOut5", LayoutProp::Left, 60);
        p.Set("lbFftParamOut5", LayoutProp::Left, 112);
    }
    return plan;
}
