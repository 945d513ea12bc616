/*
 * Checks the traffic monitor and the small windows around a transfer. Session log calls become
 * text lines, with password bytes masked, and reach the monitor's list on the main thread in
 * batches, also when a worker thread logged them. The window tests call the forms directly and
 * read back their captions, visibility and progress, while the presenter notes which windows were
 * asked for as modal.
 */
#include "TransportFixture.h"

#include "dialogs/TfmAbout.h"
#include "dialogs/TfmInformation.h"
#include "dialogs/TfmProcess.h"
#include "session/TrafficLine.h"
#include "platform/Controls.h"
#include "protocol/Commands.h"

#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <thread>

using namespace std::chrono_literals;

TEST(TrafficLine, TagsBytesAndMaskedPasswords) {
    struct Case {
        QString tag;
        Bytes bytes;
        QString line;
    };
    // The last byte of a packet is the XOR of all bytes before it: 10^02^00^01^01^12^10^03 gives
    // 13 in the first case. In a password packet it depends on the password too, so it is masked
    // along with the four bytes.
    const Case cases[] = {
        {UsbTag('W', 0), LCmd(1, 18).Pack(), "W 00  10 02 00 01 01 12 10 03 13 "},
        {UsbTag('R', 0x0A), Bytes{0x10, 0xff}, "R 0A  10 FF "},
        {"NET W ", {}, "NET W "},
        {"COM R ", Bytes{0x00, 0xab}, "COM R 00 AB "},
        // Unlock: kind, then four password bytes; set lock: the four bytes.
        {"NET W ", CM_MCS_PASS_SUBMIT(1, 0, "9071").Pack(),
         "NET W 10 02 00 01 06 2D 00 ** ** ** ** 10 03 ** "},
        {"COM W ", CM_MCS_SET_LOCK(1, "1234").Pack(), "COM W 10 02 00 01 05 2F ** ** ** ** 10 03 ** "},
        // The unit's answer to an unlock carries no password.
        {"NET R ", UnitReply(45, Bytes{0, 1}), "NET R 10 02 01 00 03 2D 00 01 10 03 2F "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrafficLine(c.tag, c.bytes), c.line);
}

TEST_F(TransportTest, MonitorTakesLinesOnlyWhileShownAndKeepsThemUntilCleared) {
    fmMain->Session().LogComWrite(Bytes{1}.data(), 1);
    // Lets any queued line arrive, so the empty list shows that the line was refused and not
    // merely late.
    QCoreApplication::processEvents();
    EXPECT_TRUE(MonitorLines().isEmpty());

    fmHidData->show();
    // Lines from a worker thread reach the list on the main thread, in order.
    std::thread worker([] {
        for (std::uint8_t i = 0; i < 10; ++i)
            fmMain->Session().LogComWrite(&i, 1);
    });
    worker.join();
    // Logged after the worker has been joined, so it must come eleventh, behind the worker's ten
    // lines.
    fmMain->Session().LogComRead(Bytes{0xFE}.data(), 1);
    ASSERT_TRUE(WaitFor([&] { return MonitorLines().size() == 11; }));
    EXPECT_EQ(MonitorLines().first(), "COM W 00 ");
    EXPECT_EQ(MonitorLines()[9], "COM W 09 ");
    EXPECT_EQ(MonitorLines().last(), "COM R FE ");
    // The current row follows the newest line, which keeps it in view.
    EXPECT_EQ(fmHidData->hbHidData->currentRow(), fmHidData->hbHidData->count() - 1);

    fmHidData->hide();
    fmMain->Session().LogComWrite(Bytes{2}.data(), 1);
    PumpFor(10ms);
    EXPECT_EQ(MonitorLines().size(), 11) << "hidden: nothing added, nothing lost";
    // Clearing works on a hidden window too.
    fmHidData->bnClear->click();
    EXPECT_TRUE(MonitorLines().isEmpty());
}

TEST_F(TransportTest, MonitorDropsTheOldestPastItsLimit) {
    fmHidData->LineLimit = 3;
    for (int i = 0; i < 5; ++i)
        fmHidData->AddLine(QString::number(i));
    // Five lines against a limit of 3: "0" and "1" have gone.
    EXPECT_EQ(MonitorLines(), (QStringList{"2", "3", "4"}));
    // A batch longer than the limit keeps its own newest lines.
    fmHidData->AddLines({"a", "b", "c", "d"});
    // Four lines at once against a limit of 3: the batch pushes out every older line and loses its
    // own first one.
    EXPECT_EQ(MonitorLines(), (QStringList{"b", "c", "d"}));
}

TEST_F(TransportTest, MonitorTakesABusyLinksLinesInFewBatches) {
    fmHidData->show();
    int changes = 0;
    // The model signals once for each inserted block of rows, so this counts batches and not
    // lines.
    QObject::connect(fmHidData->hbHidData->model(), &QAbstractItemModel::rowsInserted, fmHidData,
                     [&] { ++changes; });
    std::thread worker([] {
        for (int i = 0; i < 500; ++i) {
            const auto b = static_cast<std::uint8_t>(i);
            fmMain->Session().LogComWrite(&b, 1);
        }
    });
    // The main thread pumps no events until the worker is done, so the lines pile up and have to
    // come over together: 500 lines in at most 3 inserts.
    worker.join();
    ASSERT_TRUE(WaitFor([&] { return MonitorLines().size() == 500; }));
    EXPECT_EQ(MonitorLines()[255], "COM W FF ");
    EXPECT_EQ(MonitorLines()[256], "COM W 00 ");
    EXPECT_LE(changes, 3);
    EXPECT_EQ(fmHidData->hbHidData->currentRow(), 499);
}

TEST_F(TransportTest, InformationWindowThroughThePresenterInTheLanguageOfTheMoment) {
    fmInformation->lbMessage->SetCaption(fmMain->GetSidText("SID_INFO_CON_FIRST"));
    Presenter().ShowModal(fmInformation);
    // The presenter here notes the window's name and returns, so the test goes on and shows the
    // window itself.
    EXPECT_EQ(presenter.modal, QStringList{"fmInformation"});
    for (const char* language : {"English", "ChineseGB"}) {
        // The language changes while the window already exists, so its texts have to be set anew
        // at each showing.
        fmMain->Language = language;
        fmInformation->show();
        EXPECT_EQ(fmInformation->windowTitle(), fmMain->GetSidText("SID_INFO_TITLE")) << language;
        EXPECT_EQ(fmInformation->btnOK->Caption(), fmMain->GetSidText("SID_EXIT_OK")) << language;
        fmInformation->btnOK->Click();
        EXPECT_FALSE(fmInformation->isVisible());
    }
}

TEST_F(TransportTest, ProgressWindowOnlyItsCallersClose) {
    fmMain->Language = "English";
    fmProcess->SetMax(32);
    fmProcess->SetPosition(0);
    fmProcess->SetStatusText(fmMain->GetSidText("SID_UPLOAD_PARAMETER"));
    Presenter().ShowModal(fmProcess);
    EXPECT_EQ(presenter.modal, QStringList{"fmProcess"});

    fmProcess->show();
    EXPECT_EQ(fmProcess->windowTitle(), "Process");
    EXPECT_FALSE(fmProcess->windowFlags() & Qt::WindowCloseButtonHint);
    QTest::keyClick(fmProcess, Qt::Key_Escape);
    fmProcess->close();
    EXPECT_TRUE(fmProcess->isVisible()) << "Escape and the close request do nothing";
    fmProcess->SetPosition(40);
    EXPECT_EQ(fmProcess->Position(), 32) << "held to Max";
    // The caller's own way to close, which works where Escape and close() do not. It leaves the
    // status text as it was.
    fmProcess->CloseProcess();
    EXPECT_FALSE(fmProcess->isVisible());
    EXPECT_EQ(fmProcess->StatusText(), "Upload parameters now , please wait...");
}

// The bar turns orange at 70 % and red at 90 %, and only those steps restyle it.
TEST_F(TransportTest, ProgressBarRestylesOnlyWhereItsColourChanges) {
    // With a maximum of 33 the limits fall between steps: 70 % is 23.1, so 23 is still blue and 24
    // orange; 90 % is 29.7, so 29 is still orange and 30 red.
    fmProcess->SetMax(33);
    fmProcess->SetPosition(0);
    fmProcess->show();
    QStringList sheets;
    for (int step = 0; step <= 33; ++step) {
        fmProcess->SetPosition(step);
        const QString sheet = fmProcess->ProgressBar->styleSheet();
        // Keeps a sheet only when it differs from the one before, so three entries mean exactly
        // two colour changes.
        if (sheets.isEmpty() || sheets.last() != sheet)
            sheets << sheet;
        if (step == 23 || step == 24 || step == 29 || step == 30) {
            EXPECT_EQ(sheet.contains("#f2a42c"), step == 24 || step == 29) << step;
        }
    }
    ASSERT_EQ(sheets.size(), 3);
    EXPECT_TRUE(sheets[0].contains("#2fb8e8"));
    EXPECT_TRUE(sheets[2].contains("#e84a2f"));
    int restyles = 0;
    struct Counter : QObject {
        int* n;
        explicit Counter(int* count) : n(count) {}
        bool eventFilter(QObject*, QEvent* e) override {
            *n += e->type() == QEvent::StyleChange;
            // Only counts; returning false lets the event go on to the bar.
            return false;
        }
    } counter(&restyles);
    // Goes back to blue before the filter is installed, so the change from red is not counted.
    // Steps 1 to 20 then stay below the limit at 23.1.
    fmProcess->SetPosition(0);
    fmProcess->ProgressBar->installEventFilter(&counter);
    for (int step = 1; step <= 20; ++step)
        fmProcess->SetPosition(step);
    EXPECT_EQ(restyles, 0) << "the colour did not change";
    fmProcess->ProgressBar->removeEventFilter(&counter);
    fmProcess->CloseProcess();
}

TEST_F(TransportTest, ProgressClosedBeforeItsDelayedShowingStaysClosed) {
    // Stands for a showing that is still to come. CloseProcess must take it back, or the window
    // would open after the transfer had ended.
    fmProcess->ShowWanted = true;
    fmProcess->CloseProcess(); // the transfer ended before the timer fired
    EXPECT_FALSE(fmProcess->ShowWanted);
}

TEST_F(TransportTest, AboutWindow) {
    fmAbout->show();
    EXPECT_EQ(fmAbout->windowTitle(), "About");
    EXPECT_EQ(fmAbout->ProductName->Caption(), "Product Name : QAV KQS-5300 Karaoke Editor");
    EXPECT_EQ(fmAbout->Version->Caption(), "Version : V1.0");
    fmAbout->btnOK->Click();
    EXPECT_FALSE(fmAbout->isVisible());
}

TEST_F(TransportTest, MonitorKeepsItsListAndClearButtonInsideAtAnySize) {
    fmHidData->show();
    for (QSize size : {QSize(1012, 541), QSize(420, 220), QSize(1400, 900)}) {
        fmHidData->resize(size);
        // Lets the new size reach the layout before the geometry is read.
        QApplication::processEvents();
        const QRect inside = fmHidData->rect();
        EXPECT_TRUE(inside.contains(fmHidData->bnClear->geometry())) << size.width();
        EXPECT_TRUE(inside.contains(fmHidData->hbHidData->geometry())) << size.width();
        EXPECT_FALSE(fmHidData->hbHidData->geometry().intersects(fmHidData->bnClear->geometry()));
        // The list takes the room the button leaves.
        EXPECT_GT(fmHidData->hbHidData->height(), size.height() - 60) << size.width();
    }
    fmHidData->hide();
}
