/*
 * Fills the parameter image with chosen words, lets the main window draw itself from them, and
 * saves one PNG for each of nine pages. The words go straight into the image, so the controls take
 * them up when ApplyUnitParameters runs. The pictures are not compared with anything; the test
 * checks that each save succeeds and that one frame was sent.
 */
#include "StripsFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>

// Every page after a fill from an image far from the default, written into
// the build folder for a look.
TEST_F(StripsTest, ScreenshotsOfThePagesAfterAFill) {
    auto& m = M();
    SetWord(1554, 0); // separate microphones: both pages
    SetWord(1556, 64);
    SetWord(1558, 90);
    SetWord(224, 25);
    SetWord(456, 70);
    SetWord(228, 1);
    SetWord(230, 3);
    SetWord(462, 5);
    SetWord(212, 1);
    SetWord(688, 45);
    SetWord(698, 2);
    SetWord(696, 8);
    SetWord(700, 30);
    SetWord(1160, 1);
    // SetWord stores the low byte first: 300 is 0x012C, so byte 1146 becomes 0x2C and byte 1147
    // becomes 0x01.
    SetWord(1146, 300);
    SetWord(1148, 120);
    SetWord(1226, 80);
    SetWord(1224, 66);
    SetWord(796, 1200);
    SetWord(798, 2400);
    SetWord(894, 960);
    SetWord(992, 480);
    SetWord(996, 30);
    SetWord(704 + 86, 60);
    SetWord(1548, 0x0088);
    SetWord(1566, 0x0002);
    SetWord(1560, 2);
    m.CurrentPreset = 5;
    m.Language = "English";
    m.ApplyUnitParameters();
    m.show();
    m.ApplyLanguage();
    QApplication::processEvents();
    const QString dir = QCoreApplication::applicationDirPath();
    const char* const panels[] = {
        "rzgFftGain", "rzgParamGain", "rzgFftInA",  "rzgParamInA",  "rzgFftInB",  "rzgParamInB",
        "rzgFftInC",  "rzgParamInC",  "rzgFftOut1", "rzgParamOut1", "rzgFftOut2", "rzgParamOut2",
        "rzgFftOut3", "rzgParamOut3", "rzgFftOut4", "rzgParamOut4", "rzgFftOut5", "rzgParamOut5"};
    const char* const pages[] = {"Gain", "InA", "InB", "InC", "Out1", "Out2", "Out3", "Out4", "Out5"};
    for (const char* page : pages) {
        // Hiding all the panels first keeps the previous page's pair out of this picture.
        for (const char* n : panels)
            C<QWidget>(n).setVisible(false);
        for (const QString& n : {QString("rzgFft") + page, QString("rzgParam") + page}) {
            C<QWidget>(n).setVisible(true);
            C<QWidget>(n).raise();
        }
        // Lets pending show and layout events run before the grab.
        QApplication::processEvents();
        EXPECT_TRUE(m.grab().save(dir + "/strips-" + page + ".png")) << page;
    }
    EXPECT_EQ(sent.size(), 1u); // the fill's heartbeat only
}
