#include "main/MainWindows.h"

#include "dialogs/TfmAbout.h"
#include "dialogs/TfmBbe.h"
#include "dialogs/TfmBbeInformation.h"
#include "dialogs/TfmChangeIp.h"
#include "dialogs/TfmComp.h"
#include "dialogs/TfmEchoFbEq.h"
#include "dialogs/TfmExciter.h"
#include "dialogs/TfmExit.h"
#include "dialogs/TfmFactory.h"
#include "dialogs/TfmHidData.h"
#include "dialogs/TfmInformation.h"
#include "dialogs/TfmIrCode.h"
#include "dialogs/TfmIrCodeEnglish.h"
#include "dialogs/TfmLockPassWord.h"
#include "dialogs/TfmLockSetup.h"
#include "dialogs/TfmMemo.h"
#include "dialogs/TfmMicABSelect.h"
#include "dialogs/TfmNetwork.h"
#include "dialogs/TfmNetworkSetup.h"
#include "dialogs/TfmPeqRst.h"
#include "dialogs/TfmProcess.h"
#include "dialogs/TfmRecallPreset.h"
#include "dialogs/TfmRs232Code.h"
#include "dialogs/TfmRs232CodeEnglish.h"
#include "dialogs/TfmRvb.h"
#include "dialogs/TfmStoreName.h"
#include "dialogs/TfmStorePreset.h"
#include "dialogs/TfmTest.h"
#include "dialogs/TfmWorkingStatus.h"
#include "dialogs/TfmWorkingStatusEnglish.h"
#include "main/LSplash.h"
#include "main/TfmMain.h"
#include "platform/ControlsPresenter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Each window with the way to clear its global reference, so that the list
// that creates the windows is also the one that lets them go.
struct Owned {
    std::unique_ptr<QWidget> window;
    std::function<void()> forget;
};

QStringList created;
std::vector<Owned> owned;

// Each window with the frame it asks of the window manager (see WindowFrame).
template <class T> void Make(T*& ref, WindowFrame frame) {
    auto w = std::make_unique<T>();
    SetWindowFrame(w.get(), frame);
    ref = w.get();
    created << w->objectName();
    owned.push_back({std::move(w), [&ref] { ref = nullptr; }});
}

} // namespace

void CreateSecondaryWindows() {
    // The windows may look up their texts as they are built.
    if (fmMain)
        fmMain->RegisterTextHost();
    // The connect dialog, the progress window and the message windows close
    // only by their own buttons or by their callers; the traffic monitor and
    // the message list are windows of their own that block nothing.
    Make(fmStorePreset, WindowFrame::Closable);
    Make(fmRecallPreset, WindowFrame::Closable);
    Make(fmStoreName, WindowFrame::Closable);
    Make(fmNetwork, WindowFrame::Fixed);
    Make(fmLockPassWord, WindowFrame::Closable);
    Make(fmLockSetup, WindowFrame::Closable);
    Make(fmPeqRst, WindowFrame::Closable);
    Make(fmComp, WindowFrame::Closable);
    Make(fmProcess, WindowFrame::Fixed);
    Make(fmAbout, WindowFrame::Closable);
    Make(fmMicABSelect, WindowFrame::Closable);
    Make(fmExciter, WindowFrame::Closable);
    Make(fmMemo, WindowFrame::Free);
    Make(fmBbeInformation, WindowFrame::Fixed);
    Make(fmInformation, WindowFrame::Fixed);
    Make(fmFactory, WindowFrame::Closable);
    Make(fmIrCodeEnglish, WindowFrame::Resizable);
    Make(fmRs232CodeEnglish, WindowFrame::Resizable);
    Make(fmRs232Code, WindowFrame::Resizable);
    Make(fmWorkingStatusEnglish, WindowFrame::Resizable);
    Make(fmWorkingStatus, WindowFrame::Resizable);
    Make(fmHidData, WindowFrame::Free);
    Make(fmEchoFbEq, WindowFrame::Closable);
    Make(fmBbe, WindowFrame::Closable);
    Make(fmRvb, WindowFrame::Closable);
    Make(fmTest, WindowFrame::Closable);
    Make(fmExit, WindowFrame::Closable);
    Make(fmIrCode, WindowFrame::Resizable);
    Make(fmNetworkSetup, WindowFrame::Closable);
    Make(fmChangeIp, WindowFrame::Closable);
    if (fmMain) {
        fmMain->WireConnectionWindows();
        fmMain->WireSecondaryWindows();
    }
}

void CreateMainWindow(LSingleInstance* guard, LSplash* splash) {
    created.clear();
    fmMain = new TfmMain(guard, splash);
    created << fmMain->objectName();
    SetModalOwner(fmMain);
}

void CreateWindows(LSingleInstance* guard, LSplash* splash) {
    CreateMainWindow(guard, splash);
    CreateSecondaryWindows();
}

namespace {

// Notes the first paint of one widget.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget* w) : FWidget(w) { QCoreApplication::instance()->installEventFilter(this); }
    bool Seen = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == FWidget && e->type() == QEvent::Paint)
            Seen = true;
        return false;
    }

private:
    QWidget* FWidget;
};

} // namespace

bool ShowMainWindowAwaitFrame() {
    FirstPaint paint(fmMain);
    fmMain->show();
    // Input waits in the queue until the secondary windows exist.
    QElapsedTimer wait;
    wait.start();
    while (!paint.Seen && wait.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return paint.Seen;
}

void ShowMainWindowFirst(LSplash* splash, const std::function<void()>& firstFrame, TimerClock& clock) {
    // The start-up connection opens windows made below; timers run while the
    // first frame is awaited, so it waits until they exist.
    QTimer* startConnect = fmMain->Find<QTimer>("tmStartConnect");
    const bool connectDue = startConnect && startConnect->isActive();
    if (connectDue)
        startConnect->stop();
    const std::chrono::milliseconds shownAt = clock.Now();
    ShowMainWindowAwaitFrame();
    if (firstFrame)
        firstFrame();
    CreateSecondaryWindows();
    if (connectDue) {
        // The offer comes its interval after the main window showed, not
        // after the windows made since: the timer runs on for what is left,
        // then takes its own interval back for any later start.
        const int interval = startConnect->interval();
        const auto spent = (clock.Now() - shownAt).count();
        const int left = static_cast<int>(std::clamp<std::int64_t>(interval - spent, 0, interval));
        if (left != interval) {
            QObject::connect(
                startConnect, &QTimer::timeout, startConnect, [startConnect, interval] {
                    startConnect->setInterval(interval);
                },
                Qt::SingleShotConnection);
        }
        startConnect->start(left);
    }
    if (splash)
        splash->finish(fmMain);
}

void DestroyWindows() {
    // The link workers write to the windows (the traffic window among them):
    // they stop before any window or reference to one goes.
    if (fmMain)
        fmMain->CloseLinks();
    // References first, so that nothing reaches a window being destroyed.
    for (const Owned& window : owned)
        window.forget();
    while (!owned.empty())
        owned.pop_back();
    LSecondaryWindow::SetTextHost({});
    SetModalOwner(nullptr);
    delete fmMain;
    fmMain = nullptr;
}

QStringList CreatedWindowNames() {
    return created;
}
