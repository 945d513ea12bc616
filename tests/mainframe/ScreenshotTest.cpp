/*
 * Grabs the main window as it opens and again for five channel pages, checks that the panels look
 * painted, and saves each grab as a PNG beside the test program. Pages are switched by hiding the
 * listed panels and showing one pair, without the menu buttons.
 */
#include "MainFixture.h"
#include "support/ShotChecks.h"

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
    // Equal sizes mean one image pixel per window unit, which the pixel lookup further down relies
    // on.
    EXPECT_EQ(shot.size(), fmMain->size());
    EXPECT_TRUE(PanelsLookDrawn(shot.toImage(), *fmMain));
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
        const QImage page = fmMain->grab().toImage();
        EXPECT_TRUE(PanelsLookDrawn(page, *fmMain)) << p[1];
        // The page's own graph panel is drawn where it sits.
        auto* graph = fmMain->Find<QWidget>(p[0]);
        // The grab uses window coordinates, so the graph's centre is mapped to them first. A
        // centre still in the window colour means the graph was not painted.
        const QPoint inside = graph->mapTo(fmMain, QPoint(graph->width() / 2, graph->height() / 2));
        EXPECT_NE(page.pixelColor(inside).rgb(), Theme::Window.rgb()) << p[0];
        // mid(8) drops "rzgParam", so "rzgParamInA" is saved as mainwindow-InA.png.
        ASSERT_TRUE(page.save(dir + "/mainwindow-" + QString(p[1]).mid(8) + ".png"));
    }
}
