/*
 * Shows and edits one output's compressor with four sliders and a plot of the transfer curve. A
 * slider move first updates its value text, then the curve where threshold or ratio is concerned,
 * and last goes to Host.SetCompParam. That last step is skipped while Loading is set or Channel is
 * not 3 to 6, so the display can follow without anything being forwarded. Slider positions, not
 * decibels or milliseconds, are what is forwarded.
 */
#include "dialogs/TfmComp.h"

#include "controls/LXYPlot.h"
#include "dialogs/DialogBuild.h"
#include "protocol/Constants.h"

namespace {
// The last position of the ratio slider: no ratio is looked up for it, and the curve is flat above
// the threshold.
constexpr int RatioLimit = 15;
}

// Above the threshold t the output rises by o while the input goes from t to 20 dB. Threshold
// position -20 gives t = -10; with a ratio value of 2, o = 30 / 2 = 15, so the curve runs from
// (20, 5) through (-10, -10) to (-40, -40), with the knee marker at (-9.8, -10.4). At position 40,
// t is 20 and o is 0, so the curve is the plain diagonal for every ratio.
CompCurvePoints CompCurve(int thresholdPosition, int ratioPosition) {
    const double t = thresholdPosition * 0.5;
    const double o = ratioPosition >= RatioLimit ? 0.0 : (20.0 - t) / RatioValueAt(ratioPosition);
    return {{QPointF(20, t + o), QPointF(t, t), QPointF(-40, -40)}, QPointF(t + 0.2, t - 0.4)};
}

QString TfmComp::ThresholdText(int position) {
    return QString::asprintf(" %+5.1fdB", position * 0.5);
}

// Positions count from 0 but times from 1 ms: 49 shows 50ms and 998 shows 999ms.
QString TfmComp::TimeText(int position) {
    return QString::asprintf("%3dms", position + 1);
}

QString TfmComp::RatioText(int position) {
    return position >= RatioLimit ? QString("Limit") : QString("1:") + RatioTextAt(position);
}

TfmComp::TfmComp(QWidget* parent) : LSecondaryWindow("fmComp", parent) {
    setFixedSize(625, 298);
    auto* sliders = MakeGroup(this, "rzgCompSliders", QString(), QRect(10, 10, 360, 278));
    struct Column {
        const char* label;
        const char* slider;
        const char* box;
        SliderSpec def;
        LLabel** l;
        LSlider** s;
        LValueBox** b;
    };
    // Each row carries the addresses of the members to fill, so a slider, its label and its box
    // are created together and stay in step.
    const Column columns[] = {
        {"lbThreshold",
         "isThreshold",
         "cvdThreshold",
         {-80, 40, 10, 40, 0},
         &lbThreshold,
         &isThreshold,
         &cvdThreshold},
        {"lbAttack", "isAttack", "cvdAttack", {0, 199, 10, 49, 0}, &lbAttack, &isAttack, &cvdAttack},
        {"lbRelease", "isRelease", "cvdRelease", {0, 998, 10, 499, 0}, &lbRelease, &isRelease, &cvdRelease},
        {"lbRatio", "isRatio", "cvdRatio", {0, 15, 10, 7, 0}, &lbRatio, &isRatio, &cvdRatio},
    };
    int x = 10;
    for (const Column& c : columns) {
        *c.l = MakeLabel(sliders, c.label, c.label, QRect(x, 12, 80, 20));
        *c.s = MakeSlider(sliders, c.slider, c.def, QRect(x + 20, 38, 40, 190));
        *c.b = MakeValueBox(sliders, c.box, QRect(x, 238, 80, 24));
        x += 86;
    }
    // The boxes are filled by hand, as the change handlers are not attached yet.
    cvdThreshold->SetText(ThresholdText(isThreshold->Position()));
    cvdAttack->SetText(TimeText(isAttack->Position()));
    cvdRelease->SetText(TimeText(isRelease->Position()));
    cvdRatio->SetText(RatioText(isRatio->Position()));
    // The threshold and ratio handlers draw on ipComp, which is created only below, so no slider
    // may be moved before that.
    isThreshold->OnChange = [this](QObject* s) { isThresholdChange(s); };
    isAttack->OnChange = [this](QObject* s) { isAttackChange(s); };
    isRelease->OnChange = [this](QObject* s) { isReleaseChange(s); };
    isRatio->OnChange = [this](QObject* s) { isRatioChange(s); };

    auto* curve = MakeGroup(this, "rzgCompCurve", QString(), QRect(380, 10, 235, 278));
    ipComp = new LXYPlot(curve);
    ipComp->setObjectName("ipComp");
    ipComp->setGeometry(4, 6, 227, 232);
    ipComp->SetAxes(-40, 60, -40, 60);
    ipComp->SetAxisTitles("In (dB)", "Out (dB)");
    LXYTraceStyle line;
    line.Color = Qt::white;
    line.Width = 2;
    ipComp->SetTraceStyle(0, line);
    // Trace 1 holds a single point, the knee, so its markers are what makes it visible.
    LXYTraceStyle knee;
    knee.Color = QColor(255, 128, 128);
    knee.Width = 5;
    knee.Dotted = true;
    knee.Markers = true;
    knee.MarkerSize = 5;
    knee.MarkerPenWidth = 3;
    ipComp->SetTraceStyle(1, knee);
    lbCompLed = MakeLabel(curve, "lbCompLed", "lbCompLed", QRect(40, 246, 110, 22),
                          Qt::AlignRight | Qt::AlignVCenter);
    ilrCompLed = new LLedLamp(curve);
    ilrCompLed->setObjectName("ilrCompLed");
    ilrCompLed->setGeometry(158, 250, 36, 14);
    // Has to come after ipComp is created, since it draws on it.
    FormCreate();
}

void TfmComp::FormCreate() {
    // A straight diagonal, output equal to input, until the first DrawCurve replaces it.
    ipComp->SetTrace(0, {QPointF(20, 20), QPointF(-10, -10), QPointF(-40, -40)});
    ipComp->SetTrace(1, {QPointF(19.8, 20.4)});
}

void TfmComp::FormShow() {
    setWindowTitle(Sid("SID_COMP_TITLE"));
    lbCompLed->SetCaption(Sid("SID_COMP_LED"));
    lbThreshold->SetCaption(Sid("SID_COMP_THRESHOLD"));
    lbAttack->SetCaption(Sid("SID_COMP_ATTACK"));
    lbRelease->SetCaption(Sid("SID_COMP_RELEASE"));
    lbRatio->SetCaption(Sid("SID_COMP_RATIO"));
}

void TfmComp::DrawCurve() {
    // Both sliders are read afresh, so a change to either one is drawn with the other's present
    // position.
    const CompCurvePoints c = CompCurve(isThreshold->Position(), isRatio->Position());
    ipComp->SetTrace(0, {c.Curve[0], c.Curve[1], c.Curve[2]});
    ipComp->SetTrace(1, {c.Knee});
}

void TfmComp::isThresholdChange(QObject* Sender) {
    auto* s = qobject_cast<LSlider*>(Sender);
    if (!s)
        return;
    cvdThreshold->SetText(ThresholdText(s->Position()));
    DrawCurve();
    // The second argument numbers the parameter: 0 threshold, 1 attack, 2 release, 3 ratio. Each
    // handler must keep its own number.
    if (!Loading && HasChannel() && Host.SetCompParam)
        Host.SetCompParam(Channel, 0, s->Position());
}

void TfmComp::isAttackChange(QObject* Sender) {
    auto* s = qobject_cast<LSlider*>(Sender);
    if (!s)
        return;
    // Attack and release are times and do not enter CompCurve, so their handlers leave the plot
    // alone.
    cvdAttack->SetText(TimeText(s->Position()));
    if (!Loading && HasChannel() && Host.SetCompParam)
        Host.SetCompParam(Channel, 1, s->Position());
}

void TfmComp::isReleaseChange(QObject* Sender) {
    auto* s = qobject_cast<LSlider*>(Sender);
    if (!s)
        return;
    cvdRelease->SetText(TimeText(s->Position()));
    if (!Loading && HasChannel() && Host.SetCompParam)
        Host.SetCompParam(Channel, 2, s->Position());
}

void TfmComp::isRatioChange(QObject* Sender) {
    auto* s = qobject_cast<LSlider*>(Sender);
    if (!s)
        return;
    cvdRatio->SetText(RatioText(s->Position()));
    // Called during loading too, so the curve matches the sliders once the main window has set
    // them.
    DrawCurve();
    if (!Loading && HasChannel() && Host.SetCompParam)
        Host.SetCompParam(Channel, 3, s->Position());
}
