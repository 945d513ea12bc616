/*
 * Draws band tables and meters with varied contents, waits until they are exposed and saves the
 * pictures beside the test program. Apart from the saving itself, two pixel checks on the first
 * picture are the only automatic judgement of the look. The widgets must be shown first, so that
 * layout has taken place before the picture is taken.
 */
#include "controls/LProgressBar.h"
#include "controls/TMyPEQGain.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Renders a filled effect EQ table and a row of meters to bandtable.png beside the test program,
// so that the look can be checked by eye.
TEST(Render, BandTableAndLevelBars) {
    QWidget window;
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, QColor(0x14, 0x16, 0x1a));
    window.setPalette(pal);
    window.setAutoFillBackground(true);
    // The terms are the table, its margins and 11 meters at a pitch of 20, which makes 712. The
    // last meter starts at 482 + 200 = 682 and ends at 696, inside the window.
    window.resize(452 + 20 + 11 * 20 + 20, 230);

    auto* peq = new TMyPEQGain(&window);
    peq->SetChannelNumber(5);
    peq->setGeometry(10, 10, 452, 180);
    // The arguments after the row are the frequency in Hz, the Q index, the gain in dB, the type
    // index and the bypass flag.
    peq->SetEqParamValue(0, 80, 10, 0, 3, false);
    peq->SetEqParamValue(1, 250, 20, -3.5, 1, false);
    peq->SetEqParamValue(2, 1000, 16, 2.5, 0, true);
    peq->SetEqParamValue(3, 4000, 30, 6, 2, false);
    peq->SetEqParamValue(4, 12000, 10, 0, 4, false);
    peq->SetNowIndex(1);

    const int positions[11] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (int i = 0; i < 11; ++i) {
        auto* bar = new LProgressBar(&window);
        bar->SetThirdNum(7);
        bar->SetMax(10);
        bar->setGeometry(452 + 30 + i * 20, 10, 14, 210);
        bar->SetPosition(positions[i]);
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const QImage shot = window.grab().toImage();
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath("bandtable.png");
    ASSERT_TRUE(shot.save(path)) << path.toStdString();
    // The bypassed band's button is light red; the table's background is dark.
    const QRect b = peq->BypassButton(2)->geometry().translated(peq->pos());
    // Sampled six pixels inside the right edge, away from the caption, whose text colour would
    // upset the check.
    EXPECT_GE(QColor(shot.pixel(b.center() + QPoint(b.width() / 2 - 6, 0))).red(), 0xF0);
    EXPECT_LT(QColor(shot.pixel(peq->x() + 4, peq->y() + 4)).lightness(), 60);
}

TEST(Render, MicrophoneTable) {
    TMyPEQGain peq;
    peq.SetChannelNumber(20);
    peq.resize(520, 530);
    // Spreads the values over the rows: gains run from -4.5 to 3.5 dB, the types repeat every five
    // rows, and rows 3, 10 and 17 are bypassed. The last row asks for nearly 24 kHz and so also
    // shows the top of the frequency scale.
    for (int r = 0; r < 20; ++r)
        peq.SetEqParamValue(r, 40 * std::pow(1.4, r), 10 + r * 3, (r % 9) - 4.5, r % 5, r % 7 == 3);
    peq.SetNowIndex(6);
    peq.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&peq));
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath("bandtable-mic.png");
    ASSERT_TRUE(peq.grab().toImage().save(path)) << path.toStdString();
}

} // namespace
