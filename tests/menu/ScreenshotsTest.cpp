/*
 * Renders the main window's pages and the secondary windows in English and simplified Chinese,
 * judges the pictures with the drawing checks and saves them as PNG files. Both tests take the
 * same path: choose a language, set a size, let Qt work through its events, grab the widget,
 * check, save. The file name is built from language, page or window, and size, so a new run
 * overwrites the pictures of the last one. At the end the information window is drawn once with
 * each of two signs.
 */
#include "MenuFixture.h"
#include "dialogs/TfmInformation.h"
#include "dialogs/TfmMemo.h"
#include "dialogs/TfmNetwork.h"
#include "dialogs/TfmProcess.h"
#include "dialogs/TfmStoreName.h"
#include "main/MainWindows.h"
#include "support/ShotChecks.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTimer>

namespace {

// Pictures go beside the test program, in the build folder.
QString ShotPath(const QString& name) {
    const QDir dir(QCoreApplication::applicationDirPath());
    // mkpath also succeeds when the folder is already there, so it can be called for each picture.
    dir.mkpath("shots");
    return dir.filePath("shots/" + name + ".png");
}

// Wrapping the argument in a QByteArray compares the text; == on two char pointers would compare
// addresses. Any language but English gets the tag zh.
const char* LanguageTag(const char* language) {
    return QByteArray(language) == "English" ? "en" : "zh";
}

} // namespace

// Every page in both languages, reached through its page button, at the size
// the window opens with, a small screen's and a large one's.
TEST_F(MenuTest, ScreenshotsOfEveryPageInBothLanguages) {
    fmMain->show();
    QApplication::processEvents();
    const char* const pages[] = {"InA", "InB", "InC", "Out1", "Out2", "Out3", "Out4", "Out5", "Gain"};
    const QSize opened = fmMain->size();
    // The entries run parallel to sizeNames, so both lists must keep the same order and length.
    const QSize sizes[] = {opened, QSize(800, 560), QSize(1600, 1000)};
    const char* const sizeNames[] = {"open", "small", "large"};
    for (const char* language : {"English", "ChineseSimplified"}) {
        Choose(language);
        for (int s = 0; s < 3; ++s) {
            fmMain->resize(sizes[s]);
            // Layout and paint work caused by the resize is done here, before a page is opened at
            // the new size.
            QApplication::processEvents();
            for (const char* page : pages) {
                fmMain->Find<LBmpButton>(QString("rzbMenu") + page)->Click();
                QApplication::processEvents();
                const QImage shot = fmMain->grab().toImage();
                // A null picture ends the test here, since the pixel read below needs a real one.
                ASSERT_FALSE(shot.isNull());
                EXPECT_TRUE(PanelsLookDrawn(shot, *fmMain)) << page << " " << sizeNames[s];
                // The graph area is drawn, not left blank.
                const QColor centre = shot.pixelColor(shot.width() / 2, shot.height() / 4);
                // In a picture of 800 by 560 the sampled point is (400, 140): halfway across and a
                // quarter of the way down.
                EXPECT_NE(centre, QColor(Qt::white)) << page;
                const QString file =
                    ShotPath(QString("page-%1-%2-%3").arg(LanguageTag(language), page, sizeNames[s]));
                EXPECT_TRUE(shot.save(file)) << file.toStdString();
            }
        }
    }
    fmMain->resize(opened);
}

// Every secondary window in both languages; the ones that can be resized
// also at a small and a large size.
TEST_F(MenuTest, ScreenshotsOfEveryWindowInBothLanguages) {
    fmMain->show();
    QApplication::processEvents();
    // The main window is pictured page by page in the test above.
    const QStringList skipped = {"fmMain"};
    for (const char* language : {"English", "ChineseSimplified"}) {
        Choose(language);
        for (const QString& name : CreatedWindowNames()) {
            if (skipped.contains(name))
                continue;
            // The window is first sought among the main window's descendants. If it is not there,
            // the top-level windows are searched by object name.
            auto* w = fmMain->window()->findChild<QWidget*>(name);
            if (!w)
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (top->objectName() == name)
                        w = top;
            ASSERT_NE(w, nullptr) << name.toStdString();
            // Some windows get sample content before they are drawn, so that their pictures show a
            // known text.
            if (w == fmInformation)
                fmInformation->SetMessage(fmMain->GetSidText("SID_INFO_ERROR_FILE"),
                                          TfmInformation::Sign::Error);
            if (w == fmProcess)
                fmProcess->SetStatusText(fmMain->GetSidText("SID_UPLOAD_PARAMETER"));
            // The traffic window with a line in it, as after a frame.
            if (w == fmMemo)
                fmMemo->Memo1->setPlainText("TX 10 02 00 01 01 12 10 03 13");
            // Equal minimum and maximum sizes mean that the window cannot be resized, so it is
            // pictured only as it opens.
            const bool fixed = w->minimumSize() == w->maximumSize();
            const QSize first = w->size();
            std::vector<std::pair<QSize, const char*>> sizes = {{first, "open"}};
            if (!fixed) {
                // expandedTo takes the larger value on each axis: a hint of 300 by 260 would give
                // 420 by 260.
                sizes.push_back({w->minimumSizeHint().expandedTo(QSize(420, 220)), "small"});
                sizes.push_back({QSize(1400, 950), "large"});
            }
            w->show();
            QApplication::processEvents();
            for (const auto& [size, tag] : sizes) {
                w->resize(size);
                QApplication::processEvents();
                const QString file =
                    ShotPath(QString("window-%1-%2-%3").arg(LanguageTag(language), name, tag));
                const QImage shot = w->grab().toImage();
                // Resized, a window shows the bare window colour around its panels.
                if (std::string(tag) == "open")
                    EXPECT_TRUE(PanelsLookDrawn(shot, *w, 4)) << file.toStdString();
                else
                    EXPECT_TRUE(LooksDrawn(shot, size, QPoint(2, 2), shot.pixelColor(2, 2), 0, 4))
                        << file.toStdString();
                EXPECT_TRUE(shot.save(file)) << file.toStdString();
            }
            // The first size is put back because the round for the second language reads w->size()
            // again as its opening size.
            w->resize(first);
            if (w == fmNetwork)
                fmNetwork->btnExitClick();
            w->hide();
            QApplication::processEvents();
        }
    }
    // The information window signs an error and a piece of information apart.
    Choose("English");
    for (auto [sid, sign] : {std::pair{"SID_INFO_CON_FIRST", TfmInformation::Sign::Info},
                             std::pair{"SID_INFO_ERROR_UNIT", TfmInformation::Sign::Error}}) {
        // The same window serves both rounds, so its text and sign are replaced before each grab.
        fmInformation->SetMessage(fmMain->GetSidText(sid), sign);
        fmInformation->show();
        QApplication::processEvents();
        const QImage shot = fmInformation->grab().toImage();
        EXPECT_TRUE(LooksDrawn(shot, *fmInformation)) << sid;
        EXPECT_TRUE(shot.save(ShotPath(QString("window-en-fmInformation-") + sid)));
        fmInformation->hide();
    }
}
