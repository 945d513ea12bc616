/*
 * Shows twelve dialogs in English and two of them again in Chinese, grabs each as an image, checks
 * that it looks drawn and saves it as a PNG beside the test program. The values set at the top
 * give the pictures some content.
 */
#include "DialogsFixture.h"
#include "dialogs/TfmBbe.h"
#include "dialogs/TfmBbeInformation.h"
#include "dialogs/TfmComp.h"
#include "dialogs/TfmEchoFbEq.h"
#include "dialogs/TfmExciter.h"
#include "dialogs/TfmIrCodeEnglish.h"
#include "dialogs/TfmRs232Code.h"
#include "dialogs/TfmRs232CodeEnglish.h"
#include "dialogs/TfmRvb.h"
#include "dialogs/TfmTest.h"
#include "dialogs/TfmWorkingStatus.h"
#include "dialogs/TfmWorkingStatusEnglish.h"
#include "platform/Controls.h"
#include "support/ShotChecks.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>

// Writes each window into the build folder so that anyone can look at it.
TEST_F(DialogsTest, ScreenshotsOfTheWindows) {
    SetLanguage("English");
    fmComp->SetLoading(true);
    fmComp->isThreshold->SetPosition(-24);
    fmComp->isRatio->SetPosition(9);
    fmComp->SetLoading(false);
    fmComp->ilrCompLed->SetActive(true);
    // The text is filled in by hand because this window is shown directly here, not through a
    // click on sbBbeAuto.
    fmBbeInformation->lbMessage->SetCaption(fmMain->GetSidText("SID_BBE_AUTO_MEG"));
    const QString dir = QCoreApplication::applicationDirPath();
    QWidget* windows[] = {fmComp,
                          fmExciter,
                          fmBbe,
                          fmBbeInformation,
                          fmRvb,
                          fmEchoFbEq,
                          fmTest,
                          fmWorkingStatusEnglish,
                          fmWorkingStatus,
                          fmIrCodeEnglish,
                          fmRs232CodeEnglish,
                          fmRs232Code};
    for (QWidget* w : windows) {
        w->show();
        // Pending layout and paint events have to run before the grab.
        QApplication::processEvents();
        const QImage shot = w->grab().toImage();
        EXPECT_TRUE(LooksDrawn(shot, *w)) << w->objectName().toStdString();
        // A picture that fails LooksDrawn is still saved for viewing, while a failed save ends the
        // test.
        ASSERT_TRUE(shot.save(dir + "/dialog-" + w->objectName() + ".png")) << w->objectName().toStdString();
        w->hide();
    }
    SetLanguage("ChineseGB");
    for (QWidget* w : {static_cast<QWidget*>(fmComp), static_cast<QWidget*>(fmBbe)}) {
        w->show();
        QApplication::processEvents();
        const QImage shot = w->grab().toImage();
        EXPECT_TRUE(LooksDrawn(shot, *w)) << w->objectName().toStdString();
        // The -zh suffix keeps the English picture of the same window from being overwritten.
        ASSERT_TRUE(shot.save(dir + "/dialog-" + w->objectName() + "-zh.png"));
        w->hide();
    }
}
