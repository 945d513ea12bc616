/*
 * Switches the main window between its nine pages and serves the stacked panels, curve views and
 * scroll boxes on them. BindPageHandlers looks the controls up by name and ties them to the
 * handlers, most of which read the sender's tag to learn what was asked. Pages and panels lie over
 * one another, so a change means showing, hiding and above all raising: whatever floats over a
 * graph has to be raised again after it. CurrentPage holds the page in front, and the curve
 * choices are kept in Strips.
 */
#include "main/TfmMain.h"

#include "controls/LMyFFTDraw.h"
#include "controls/TMyPEQGain.h"
#include "eq/Plot.h"
#include "eq/PlotFilter.h"
#include "main/MainPages.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// Caption colours of the menu buttons: green marks the page in front, white the one that was left.
const QColor PageGreen(0x00, 0xff, 0x00);
const QColor PageWhite(0xff, 0xff, 0xff);

// Suffix of a page's button and panels: InA..InC, Out1..Out5, Gain.
QString PageSuffix(int page) {
    // Page 1 gives "InB" and page 4 gives "Out2". A number outside 0 to 8 gives an empty string,
    // which the page change takes as no page at all.
    if (page >= 0 && page <= 2)
        return QString("In") + QChar('A' + page);
    if (page >= 3 && page <= 7)
        return QString("Out%1").arg(page - 2);
    if (page == 8)
        return "Gain";
    return {};
}

// The scroll boxes of the input band tables report wheel and click to the
// main window's handlers; nothing else sees the wheel there.
class LPeqScrollFilter : public QObject {
public:
    // The scroll box is the filter's parent, so Qt deletes the filter together with the box. The
    // window is only referred to and has to outlive both.
    LPeqScrollFilter(TfmMain* owner, QScrollArea* box) : QObject(box), FOwner(owner), FBox(box) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Wheel) {
            // Only the sign of the vertical turn counts, so a fast turn moves no further per event
            // than a slow one. A purely horizontal turn calls neither handler but is still
            // swallowed, as handled starts out true.
            const QPoint d = static_cast<QWheelEvent*>(e)->angleDelta();
            bool handled = true;
            if (d.y() < 0)
                FOwner->scbPeqInAMouseWheelDown(FBox, handled);
            else if (d.y() > 0)
                FOwner->scbPeqInAMouseWheelUp(FBox, handled);
            return handled;
        }
        if (e->type() == QEvent::MouseButtonPress)
            FOwner->scbPeqInAMouseActivate(FBox);
        // A mouse press is passed on after the focus change, so the control under the pointer
        // still gets its click.
        return false;
    }

private:
    TfmMain* FOwner;
    QScrollArea* FBox;
};

// Names are raised in the order given, so a later one ends above an earlier one. A name without a
// control is passed over.
void Raise(TfmMain* w, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (auto* c = w->Find<QWidget>(n))
            c->raise();
}

} // namespace

// ------------------------------------------------------------------ pages

void TfmMain::rzbMenuInAClick(QObject* Sender) {
    auto* button = qobject_cast<LBmpButton*>(Sender);
    if (!button)
        return;
    const int page = ControlTag(button);
    if (page == CurrentPage)
        return;
    Session().GiveSerialResend();
    const QString from = PageSuffix(CurrentPage), to = PageSuffix(page);
    auto* oldButton = Find<LBmpButton>("rzbMenu" + from);
    auto* oldGraph = Find<QWidget>("rzgFft" + from);
    auto* oldParam = Find<QWidget>("rzgParam" + from);
    auto* newGraph = Find<QWidget>("rzgFft" + to);
    auto* newParam = Find<QWidget>("rzgParam" + to);
    // A page that cannot be found leaves everything as it is.
    if (from.isEmpty() || to.isEmpty() || !oldButton || !oldGraph || !oldParam || !newGraph || !newParam)
        return;
    // What the operator holds on the page that goes ends with it.
    EndInteraction();
    // All lookups have succeeded by now, so from here on the change runs to its end and cannot
    // leave two pages half swapped.
    oldButton->SetCaptionColor(PageWhite);
    button->SetCaptionColor(PageGreen);
    // The new page is shown before the old one is hidden, so the area is not left empty in
    // between.
    newParam->raise();
    newParam->show();
    newGraph->show();
    oldParam->hide();
    oldGraph->hide();
    // Raising the graph puts it above its siblings, including the buttons laid over it. The raises
    // below bring those buttons back to the top and therefore have to follow this line.
    newGraph->raise();
    if (page == 0 || page == 1)
        Raise(this, {"vrbMicAandB", "vrbMicAorB"});
    if (page == 8)
        RefreshGainViews();
    CurrentPage = page;
    if (page >= 3 && page <= 6) {
        Raise(this, {"vrbHiModeAuto", "vrbHiModeManual", "vrbHiModeVoice", "vrbHiModeDance"});
        if (page != 5)
            Raise(this, {"vrbMicEqBypass"});
    }
}

void TfmMain::rzbEqSelEchoClick(QObject* Sender) {
    auto* button = qobject_cast<LBmpButton*>(Sender);
    if (!button)
        return;
    // A tag of 0 brings up the echo panel, any other tag the reverb panel.
    Raise(this, {ControlTag(button) != 0 ? "rzgEqOut6" : "rzgEqOut5"});
    // The selectors stay above both panels.
    Raise(this, {"rzbEqSelEcho", "rzbEqSelRvb"});
    button->setFocus(Qt::OtherFocusReason);
}

void TfmMain::ShowEffectEqPage(int page) {
    auto* selector = Find<LBmpButton>(page == 0 ? "rzbEqSelEcho" : "rzbEqSelRvb");
    // A selector that is already down means its panel is in front, so moving the focus among
    // controls of the same effect does not restack anything.
    if (!selector || selector->Down())
        return;
    selector->SetDown(true);
    Raise(this, {page == 0 ? "rzgEqOut5" : "rzgEqOut6"});
    Raise(this, {"rzbEqSelEcho", "rzbEqSelRvb"});
}

void TfmMain::isEchoGainEnter(QObject*) {
    ShowEffectEqPage(0);
}

void TfmMain::isRvbGainEnter(QObject*) {
    ShowEffectEqPage(1);
}

// ------------------------------------------------------------------ volume-page views

void TfmMain::vrbFftGainMicAClick(QObject* Sender) {
    auto* button = qobject_cast<LPowerButton*>(Sender);
    auto* a = Find<LPowerButton>("vrbFftGainMicA");
    auto* b = Find<LPowerButton>("vrbFftGainMicB");
    if (!button || !a || !b)
        return;
    a->SetActive(false);
    b->SetActive(false);
    Strips.ShowMicBCurve = ControlTag(button) == 1 ? 1 : 0;
    (Strips.ShowMicBCurve ? b : a)->SetActive(true);
    // Plots 0 and 1 belong to microphones A and B. The chosen one's sum response becomes the
    // single filter of plot 9, the microphone view of the volume page, and the sum is then redrawn
    // from it.
    const int from = Strips.ShowMicBCurve ? 1 : 0;
    if (FPlots[from] && FPlots[9]) {
        FPlots[9]->Filter(0)->Response = FPlots[from]->Filter(Plot::SumSlot)->Response;
        FPlots[9]->DrawSum(0);
    }
    if (auto* g = Find<LMyFFTDraw>("fftGainInA"))
        g->UpdateCurvePage();
}

void TfmMain::vrbFftGainEchoClick(QObject* Sender) {
    auto* button = qobject_cast<LPowerButton*>(Sender);
    auto* echo = Find<LPowerButton>("vrbFftGainEcho");
    auto* reverb = Find<LPowerButton>("vrbFftGainReverb");
    if (!button || !echo || !reverb)
        return;
    echo->SetActive(false);
    reverb->SetActive(false);
    Strips.ShowReverbCurve = ControlTag(button) == 1 ? 1 : 0;
    (Strips.ShowReverbCurve ? reverb : echo)->SetActive(true);
    // The same scheme as for the microphones: plot 7 is the echo, plot 8 the reverb, and plot 11
    // shows the chosen one.
    const int from = Strips.ShowReverbCurve ? 8 : 7;
    if (FPlots[from] && FPlots[11]) {
        FPlots[11]->Filter(0)->Response = FPlots[from]->Filter(Plot::SumSlot)->Response;
        FPlots[11]->DrawFilterCurve(0, QColor(0xa6, 0xca, 0xf0)); // TColor 0xF0CAA6
    }
    if (auto* g = Find<LMyFFTDraw>("fftGainOut5"))
        g->UpdateCurvePage();
}

// ------------------------------------------------------------------ band-table scroll boxes

void TfmMain::scbPeqInAMouseWheelDown(QObject* Sender, bool& Handled) {
    Handled = true;
    if (auto* box = qobject_cast<QScrollArea*>(Sender)) {
        QScrollBar* bar = box->verticalScrollBar();
        // A step is taken only from below 530, so the value asked for is at most 529 + 24 = 553.
        // The scroll bar itself cuts that down to its own maximum.
        if (bar->value() < 530)
            bar->setValue(bar->value() + 24);
    }
}

void TfmMain::scbPeqInAMouseWheelUp(QObject* Sender, bool& Handled) {
    Handled = true;
    // No lower check is needed: setValue keeps the value in range, so with a minimum of 0 a step
    // up from 10 ends at 0.
    if (auto* box = qobject_cast<QScrollArea*>(Sender))
        box->verticalScrollBar()->setValue(box->verticalScrollBar()->value() - 24);
}

void TfmMain::ScrollPeqRowIntoView(int channel, int row) {
    if (channel < 0 || channel > 2)
        return;
    const char* const boxes[] = {"scbPeqInA", "scbPeqInB", "scbPeqInC"};
    auto* box = Find<QScrollArea>(boxes[channel]);
    auto* table = box ? box->widget()->findChild<TMyPEQGain*>() : nullptr;
    if (!table)
        return;
    // From the rows as laid out, whatever their height and the view's; a
    // page just shown may not have had its layout yet.
    table->RePaint();
    // The row's rectangle is relative to the table. Adding the table's position makes it
    // comparable with the scroll bar's value.
    const QRect r = table->RowRect(row).translated(table->pos());
    if (r.isEmpty())
        return;
    QScrollBar* bar = box->verticalScrollBar();
    const int view = box->maximumViewportSize().height();
    // A row that is wholly visible is left where it is. With a view of 200 and the bar at 100,
    // pixels 100 to 299 show; a row from 290 to 313 is cut off, so the bar goes to 288, which
    // leaves two pixels above the row.
    if (r.top() < bar->value() || r.bottom() >= bar->value() + view)
        bar->setValue(r.top() - 2);
}

void TfmMain::scbPeqInAMouseActivate(QObject* Sender) {
    // The wheel goes to the focused widget.
    if (auto* box = qobject_cast<QScrollArea*>(Sender))
        box->setFocus(Qt::MouseFocusReason);
}

// Controls that are not found are skipped. The handlers keep the bare window pointer, so the
// controls must not call them once the window is gone. Call this once per window: another call
// would replace the handlers but add a further filter to each scroll box.
void BindPageHandlers(TfmMain* w) {
    for (int page = 0; page <= 8; ++page)
        if (auto* b = w->Find<LBmpButton>("rzbMenu" + PageSuffix(page)))
            b->OnClick = [w](QObject* s) { w->rzbMenuInAClick(s); };
    for (const char* n : {"rzbEqSelEcho", "rzbEqSelRvb"})
        if (auto* b = w->Find<LBmpButton>(n))
            b->OnClick = [w](QObject* s) { w->rzbEqSelEchoClick(s); };
    for (const char* n : {"isEchoGain", "isEchoRepeat", "isEchoDelay", "isEchoRepeat2", "isEchoDelay2",
                          "isEchoPreDelay", "rzbEchoType1", "rzbEchoType2", "rzbEchoMono", "rzbEchoStereo"})
        if (auto* c = w->Find<LControlBase>(n))
            c->OnEnter = [w](QObject* s) { w->isEchoGainEnter(s); };
    for (const char* n :
         {"isRvbGain", "isRvbTime", "isRvbPreDelay", "isRvbExciter", "isRvbStereo", "isRvbReflect"})
        if (auto* c = w->Find<LControlBase>(n))
            c->OnEnter = [w](QObject* s) { w->isRvbGainEnter(s); };
    for (const char* n : {"vrbFftGainMicA", "vrbFftGainMicB"})
        if (auto* b = w->Find<LPowerButton>(n))
            b->OnClick = [w](QObject* s) { w->vrbFftGainMicAClick(s); };
    for (const char* n : {"vrbFftGainEcho", "vrbFftGainReverb"})
        if (auto* b = w->Find<LPowerButton>(n))
            b->OnClick = [w](QObject* s) { w->vrbFftGainEchoClick(s); };
    for (const char* n : {"scbPeqInA", "scbPeqInB", "scbPeqInC"}) {
        auto* box = w->Find<QScrollArea>(n);
        if (!box)
            continue;
        auto* filter = new LPeqScrollFilter(w, box);
        // Both the viewport and the scroll bar are watched, so that the wheel moves by the same
        // step over either of them.
        box->viewport()->installEventFilter(filter);
        box->verticalScrollBar()->installEventFilter(filter);
        box->setFocusPolicy(Qt::ClickFocus);
    }
}
