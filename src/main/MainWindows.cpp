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

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <memory>
#include <vector>

namespace {

QStringList created;
std::vector<std::unique_ptr<QWidget>> owned;

template <class T> void Make(T*& ref) {
    auto w = std::make_unique<T>();
    ref = w.get();
    created << w->objectName();
    owned.push_back(std::move(w));
}

} // namespace

void CreateSecondaryWindows() {
    Make(fmStorePreset);
    Make(fmRecallPreset);
    Make(fmStoreName);
    Make(fmNetwork);
    Make(fmLockPassWord);
    Make(fmLockSetup);
    Make(fmPeqRst);
    Make(fmComp);
    Make(fmProcess);
    Make(fmAbout);
    Make(fmMicABSelect);
    Make(fmExciter);
    Make(fmMemo);
    Make(fmBbeInformation);
    Make(fmInformation);
    Make(fmFactory);
    Make(fmIrCodeEnglish);
    Make(fmRs232CodeEnglish);
    Make(fmRs232Code);
    Make(fmWorkingStatusEnglish);
    Make(fmWorkingStatus);
    Make(fmHidData);
    Make(fmEchoFbEq);
    Make(fmBbe);
    Make(fmRvb);
    Make(fmTest);
    Make(fmExit);
    Make(fmIrCode);
    Make(fmNetworkSetup);
    Make(fmChangeIp);
    if (fmMain)
        fmMain->WireConnectionWindows();
}

void CreateMainWindow(LSingleInstance* guard, LSplash* splash) {
    created.clear();
    fmMain = new TfmMain(guard, splash);
    created << fmMain->objectName();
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

void ShowMainWindowFirst(LSplash* splash, const std::function<void()>& firstFrame) {
    // The start-up connection opens windows made below; timers run while the
    // first frame is awaited, so it waits until they exist.
    QTimer* startConnect = fmMain->Find<QTimer>("tmStartConnect");
    const bool connectDue = startConnect && startConnect->isActive();
    if (connectDue)
        startConnect->stop();
    {
        FirstPaint paint(fmMain);
        fmMain->show();
        // Input waits in the queue until the secondary windows exist.
        QElapsedTimer clock;
        clock.start();
        while (!paint.Seen && clock.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (firstFrame)
        firstFrame();
    CreateSecondaryWindows();
    if (connectDue)
        startConnect->start();
    if (splash)
        splash->finish(fmMain);
}

void DestroyWindows() {
    // The link workers write to the windows (the traffic window among them):
    // they stop before any window or reference to one goes.
    if (fmMain)
        fmMain->CloseLinks();
    // References first, so that nothing reaches a window being destroyed.
    fmStorePreset = nullptr;
    fmRecallPreset = nullptr;
    fmStoreName = nullptr;
    fmNetwork = nullptr;
    fmLockPassWord = nullptr;
    fmLockSetup = nullptr;
    fmPeqRst = nullptr;
    fmComp = nullptr;
    fmProcess = nullptr;
    fmAbout = nullptr;
    fmMicABSelect = nullptr;
    fmExciter = nullptr;
    fmMemo = nullptr;
    fmBbeInformation = nullptr;
    fmInformation = nullptr;
    fmFactory = nullptr;
    fmIrCodeEnglish = nullptr;
    fmRs232CodeEnglish = nullptr;
    fmRs232Code = nullptr;
    fmWorkingStatusEnglish = nullptr;
    fmWorkingStatus = nullptr;
    fmHidData = nullptr;
    fmEchoFbEq = nullptr;
    fmBbe = nullptr;
    fmRvb = nullptr;
    fmTest = nullptr;
    fmExit = nullptr;
    fmIrCode = nullptr;
    fmNetworkSetup = nullptr;
    fmChangeIp = nullptr;
    while (!owned.empty())
        owned.pop_back();
    delete fmMain;
    fmMain = nullptr;
}

QStringList CreatedWindowNames() {
    return created;
}
