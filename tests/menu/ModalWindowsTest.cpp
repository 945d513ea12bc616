#include "MenuFixture.h"
#include "dialogs/LConfirmWindow.h"
#include "dialogs/LockPassword.h"
#include "dialogs/TfmAbout.h"
#include "dialogs/TfmBbeInformation.h"
#include "dialogs/TfmInformation.h"
#include "dialogs/TfmLockSetup.h"
#include "dialogs/TfmNetwork.h"
#include "dialogs/TfmPeqRst.h"
#include "main/MainWindows.h"
#include "support/ModalLoops.h"

#include <QApplication>
#include <QImage>
#include <QWindow>

#include <map>

namespace {

QWidget* Window(const QString& name) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == name)
            return top;
    return nullptr;
}

// What the title bar may offer; anything else is refused.
struct Frame {
    bool close = false, maximise = false, tied = true;
};

} // namespace

// Every window of the list asks for the frame its kind allows, and every one
// that blocks the main window is transient for the main window itself, so
// that a window manager keeps it above the main window and minimises them
// together (not for the toolkit's hidden leader window).
TEST_F(MenuTest, ModalWindowsAreTiedToTheMainWindowAndOfferNoMinimise) {
    const Frame closable{true, false}, fixed{false, false}, page{true, true}, free{true, false, false};
    const std::map<QString, Frame> expected = {
        {"fmStorePreset", closable},   {"fmRecallPreset", closable},     {"fmStoreName", closable},
        {"fmNetwork", fixed},          {"fmLockPassWord", closable},     {"fmLockSetup", closable},
        {"fmPeqRst", closable},        {"fmComp", closable},             {"fmProcess", fixed},
        {"fmAbout", closable},         {"fmMicABSelect", closable},      {"fmExciter", closable},
        {"fmMemo", free},              {"fmBbeInformation", fixed},      {"fmInformation", fixed},
        {"fmFactory", closable},       {"fmIrCodeEnglish", page},        {"fmRs232CodeEnglish", page},
        {"fmRs232Code", page},         {"fmWorkingStatusEnglish", page}, {"fmWorkingStatus", page},
        {"fmHidData", free},           {"fmEchoFbEq", closable},         {"fmBbe", closable},
        {"fmRvb", closable},           {"fmTest", closable},             {"fmExit", closable},
        {"fmIrCode", page},            {"fmNetworkSetup", closable},     {"fmChangeIp", closable},
    };
    fmMain->show();
    QApplication::processEvents();
    ASSERT_NE(fmMain->windowHandle(), nullptr);
    int checked = 0;
    for (const QString& name : CreatedWindowNames()) {
        if (name == "fmMain")
            continue;
        SCOPED_TRACE(name.toStdString());
        const auto it = expected.find(name);
        ASSERT_NE(it, expected.end()) << "a window without an expected frame";
        const Frame& f = it->second;
        QWidget* w = Window(name);
        ASSERT_NE(w, nullptr);
        ++checked;
        if (!f.tied) {
            // The windows of their own keep what they have and block nothing.
            EXPECT_EQ(w->windowModality(), Qt::NonModal);
        } else {
            const Qt::WindowFlags flags = w->windowFlags();
            EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
            EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
            EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
            EXPECT_EQ(flags.testFlag(Qt::WindowMaximizeButtonHint), f.maximise);
            EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), f.close);
        }
        w->show();
        QApplication::processEvents();
        ASSERT_NE(w->windowHandle(), nullptr);
        EXPECT_EQ(w->windowHandle()->transientParent(), f.tied ? fmMain->windowHandle() : nullptr);
        if (w == fmNetwork)
            fmNetwork->btnExitClick();
        w->hide();
        QApplication::processEvents();
    }
    EXPECT_EQ(checked, int(expected.size()));
}

// A message window made on the spot goes through the standard presenter: it
// is modal and tied as it comes up, and it is the editor's own window. Over
// another modal window it stays with that one.
TEST_F(MenuTest, AMessageOfTheLockDialogsIsTiedAsItComesUp) {
    fmMain->show();
    QApplication::processEvents();
    NestedModalPresenter nested;
    SetPresenter(&nested);
    QList<QWindow*> tiedTo;
    nested.Always("LockMessage", [&](QWidget* w) {
        EXPECT_NE(qobject_cast<LMessageWindow*>(w), nullptr);
        EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
        EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        tiedTo << (w->windowHandle() ? w->windowHandle()->transientParent() : nullptr);
    });
    ShowLockMessage(PasswordErrorText, true);
    nested.When("fmLockSetup", [](QWidget*) { ShowLockMessage(CheckTimeOutText, false); });
    Presenter().ShowModal(fmLockSetup);
    SetPresenter(&presenter);
    ASSERT_EQ(tiedTo.size(), 2);
    EXPECT_EQ(tiedTo[0], fmMain->windowHandle());
    EXPECT_EQ(tiedTo[1], fmLockSetup->windowHandle());
}

// Should a window manager minimise a modal window alone, the main window
// goes with it, and the window comes back with the main window: never a
// main window that refuses every click with nothing on screen.
TEST_F(MenuTest, AModalWindowMinimisedAloneTakesTheMainWindowAlongAndComesBackWithIt) {
    fmMain->show();
    QApplication::processEvents();
    fmAbout->setWindowModality(Qt::ApplicationModal);
    fmAbout->show();
    QApplication::processEvents();
    fmAbout->showMinimized();
    QApplication::processEvents();
    EXPECT_TRUE(fmMain->isMinimized());
    fmMain->showNormal();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(fmAbout->isMinimized());
    EXPECT_TRUE(fmAbout->isVisible());
    // The main window minimised on its own takes nothing back with it.
    fmMain->showMinimized();
    QApplication::processEvents();
    EXPECT_FALSE(fmAbout->isMinimized());
    fmMain->showNormal();
    fmAbout->hide();
    fmAbout->setWindowModality(Qt::NonModal);
}

// The enhancer's explanation carries the information window's sign, pixel
// for pixel, not a confirmation's question sign.
TEST_F(MenuTest, TheEnhancerExplanationShowsTheInformationSign) {
    fmInformation->SetMessage(QString(), TfmInformation::Sign::Info);
    auto signOf = [](QWidget* w) {
        w->show();
        QApplication::processEvents();
        const QImage shot = w->grab().toImage().copy(14, 18, 60, 60);
        w->hide();
        return shot;
    };
    const QImage explanation = signOf(fmBbeInformation);
    EXPECT_EQ(explanation, signOf(fmInformation));
    EXPECT_NE(explanation, signOf(fmPeqRst));
}
