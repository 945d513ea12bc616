#include "MainFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>

// Writes the window as it opens (and the other pages) into the build folder
// so that anyone can look at it.
TEST_F(MainWindowTest, ScreenshotsOfThePages) {
    fmMain->show();
    QApplication::processEvents();
    const QString dir = QCoreApplication::applicationDirPath();
    QPixmap shot = fmMain->grab();
    EXPECT_EQ(shot.size(), fmMain->size());
    ASSERT_TRUE(shot.save(dir + "/mainwindow.png"));

    const char* const pages[][2] = {{"rzgFftInA", "rzgParamInA"},
                                    {"rzgFftInC", "rzgParamInC"},
                                    {"rzgFftOut1", "rzgParamOut1"},
                                    {"rzgFftOut3", "rzgParamOut3"},
                                    {"rzgFftOut5", "rzgParamOut5"}};
    for (auto& p : pages) {
        for (const char* n :
             {"rzgFftGain", "rzgParamGain", "rzgFftInA", "rzgParamInA", "rzgFftInC", "rzgParamInC",
              "rzgFftOut1", "rzgParamOut1", "rzgFftOut3", "rzgParamOut3", "rzgFftOut5", "rzgParamOut5"})
            fmMain->Find<QWidget>(n)->setVisible(false);
        fmMain->Find<QWidget>(p[0])->setVisible(true);
        fmMain->Find<QWidget>(p[1])->setVisible(true);
        fmMain->Find<QWidget>(p[0])->raise();
        fmMain->Find<QWidget>(p[1])->raise();
        QApplication::processEvents();
        ASSERT_TRUE(fmMain->grab().save(dir + "/mainwindow-" + QString(p[1]).mid(8) + ".png"));
    }
}
