#include "MenuFixture.h"

#include <QDir>
#include <QImage>
#include <QPixmap>

// Every page in both languages, reached through its page button, written into
// the build folder for a look.
TEST_F(MenuTest, ScreenshotsOfEveryPageInBothLanguages) {
    fmMain->show();
    QApplication::processEvents();
    const char* const pages[] = {"InA", "InB", "InC", "Out1", "Out2", "Out3", "Out4", "Out5", "Gain"};
    for (const char* language : {"English", "ChineseSimplified"}) {
        Choose(language);
        for (const char* page : pages) {
            fmMain->Find<LBmpButton>(QString("rzbMenu") + page)->Click();
            QApplication::processEvents();
            const QImage shot = fmMain->grab().toImage();
            ASSERT_FALSE(shot.isNull());
            // The graph area is drawn, not left blank.
            const QColor centre = shot.pixelColor(shot.width() / 2, shot.height() / 4);
            EXPECT_NE(centre, QColor(Qt::white)) << page;
            const QString file = QDir::currentPath() + QString("/menu-%1-%2.png").arg(language, page);
            EXPECT_TRUE(shot.save(file)) << file;
        }
    }
}
