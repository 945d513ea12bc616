/*
 * Checks the main window from creation to exit: its defaults and texts, the close and factory
 * dialogs, the connection offered at start, the unit address taken from the environment, its
 * placement, and the splash. Fixture tests find the windows already made and drive them by clicks
 * and direct calls, while the presenter records which dialog was asked for and onModal plays the
 * user's answer. The StartUpOrder tests make the main window themselves, because they watch the
 * secondary windows being made after it.
 */
#include "MainFixture.h"
#include "controls/LMyFFTDraw.h"
#include "dialogs/TfmExit.h"
#include "dialogs/TfmFactory.h"
#include "dialogs/TfmInformation.h"
#include "dialogs/TfmNetwork.h"
#include "main/LSplash.h"
#include "platform/Controls.h"
#include "platform/LTimer.h"
#include "protocol/Constants.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QImage>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>

TEST_F(MainWindowTest, StartState) {
    EXPECT_EQ(fmMain->windowTitle(), "QAV KQS-5300 Karaoke Editor V1.0");
    EXPECT_EQ(fmMain->Hint, "QAV KQS-5300 Karaoke Editor");
    EXPECT_TRUE(fmMain->ShowMainForm);
    EXPECT_EQ(fmMain->CurrentPage, 8);
    // The idle limit starts at 5; a confirmed factory reset raises it to 15, as
    // FactoryDefaultNeedsAUnit checks.
    EXPECT_EQ(fmMain->Session().Conn().LinkIdleLimit, 5);
    EXPECT_EQ(fmMain->Session().Conn().DeviceAddress, 0);
    EXPECT_EQ(fmMain->FSelectedHandle, -1);
    EXPECT_EQ(fmMain->FLastHandle, -1);
    EXPECT_EQ(fmMain->Strips.MicABMode, 2);
    EXPECT_EQ(fmMain->Strips.ShowReverbCurve, 0);
    EXPECT_EQ(fmMain->Strips.ShowMicBCurve, 0);
    EXPECT_EQ(fmMain->SuppressSend, 0);
    EXPECT_EQ(fmMain->ExitConfirmed, 0);
    EXPECT_EQ(fmMain->Session().Conn().Online, 0);
    // The language value and its menu item have different names: "ChineseGB" goes with the item
    // ChineseSimplified.
    EXPECT_EQ(fmMain->Language, "ChineseGB");
    EXPECT_TRUE(fmMain->Find<LMenuItem>("ChineseSimplified")->Checked());
    EXPECT_FALSE(fmMain->Find<LMenuItem>("English")->Checked());
    EXPECT_TRUE(fmMain->Find<LMenuItem>("Memorize")->Checked());
    EXPECT_EQ(fmMain->OuterSize(), QSize(1118, 712));
    EXPECT_EQ(fmMain->Find<QWidget>("rzgPreset")->y(), 558);

    // Only the volume page's pair is shown, and its button is green.
    for (const char* n : {"rzgFftGain", "rzgParamGain"})
        EXPECT_FALSE(fmMain->Find<QWidget>(n)->isHidden()) << n;
    for (const char* n : {"rzgFftInA", "rzgParamInA", "rzgFftOut5", "rzgParamOut5", "rzgParamOut3"})
        EXPECT_TRUE(fmMain->Find<QWidget>(n)->isHidden()) << n;
    EXPECT_EQ(fmMain->Find<LBmpButton>("rzbMenuGain")->CaptionColor(), QColor(0, 255, 0));
    EXPECT_EQ(fmMain->Find<LBmpButton>("rzbMenuOut2")->CaptionColor(), QColor(255, 255, 255));

    // The start-up connection waits two seconds, once.
    auto* start = fmMain->Find<QTimer>("tmStartConnect");
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->isActive());
    EXPECT_EQ(start->interval(), 2000);
    EXPECT_FALSE(fmMain->Find<QTimer>("tmProcessShow")->isActive());

    // Secondary windows exist, hidden, in their order.
    const QStringList order = CreatedWindowNames();
    // An ASSERT, since front() below needs a list that is not empty. With 31 names, mid(27) takes
    // indices 27 to 30, so the tail is pinned too.
    ASSERT_EQ(order.size(), 31);
    EXPECT_EQ(order.front(), "fmMain");
    EXPECT_EQ(order.mid(1, 4), QStringList({"fmStorePreset", "fmRecallPreset", "fmStoreName", "fmNetwork"}));
    // Tests that the two are neighbours. A missing name fails as well: without fmInformation the
    // left side is 0, the place of fmMain, and without fmFactory the right side is -1.
    EXPECT_EQ(order.indexOf("fmInformation") + 1, order.indexOf("fmFactory"));
    EXPECT_EQ(order.mid(27), QStringList({"fmExit", "fmIrCode", "fmNetworkSetup", "fmChangeIp"}));
    EXPECT_FALSE(fmExit->isVisible());
}

TEST_F(MainWindowTest, TextsOnShowAreSimplifiedChinese) {
    fmMain->show();
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {{"Connect", "连接机器"},
                          {"rzbMenuLink", "未连机"},
                          {"File", "文件"},
                          {"LanguageSel", "Language"},
                          {"rzbMenuGain", "音量控制"},
                          {"rzbMenuInA", " 话筒"},
                          {"lbWorkingStatus", "工作状态 : 断电记忆"},
                          {"lbGainInA", "AB音量"},
                          {"rzbInvInA", "正相"},
                          {"rzbGateInC", "关"},
                          {"rzbPhaseOut2", "正相"},
                          {"lbEchoRepeat", "重复"}, // the default image's echo is mono
                          {"lbFftChannelInA", " 话筒"},
                          {"bStore", "保存到机器"}};
    // The names belong to three kinds of object, so each is cast in turn. An object of none of
    // these kinds leaves the caption empty, which matches no case.
    for (const Case& c : cases) {
        QObject* o = fmMain->FindObject(c.name);
        QString caption;
        if (auto* l = qobject_cast<LLabel*>(o))
            caption = l->Caption();
        else if (auto* b = qobject_cast<LControlBase*>(o))
            caption = b->Caption();
        else if (auto* m = qobject_cast<LMenuItem*>(o))
            caption = m->Caption();
        EXPECT_EQ(caption, QString::fromUtf8(c.text)) << c.name;
    }
    EXPECT_FALSE(fmMain->Find<QWidget>("rzbMenuInB")->isEnabled()); // microphones linked
    EXPECT_FALSE(fmMain->Find<LMenuItem>("Memorize")->Hint().isEmpty());
}

TEST_F(MainWindowTest, CloseAsksWithoutBlockingAndCancelKeepsEverything) {
    fmMain->show();
    QCloseEvent e;
    // Sent directly so that the test can read the answer from the event itself. A QCloseEvent
    // starts out accepted, so a refusal shows that the handler ignored it.
    QApplication::sendEvent(fmMain, &e);
    EXPECT_FALSE(e.isAccepted());
    // The question goes through Show and not ShowModal, so the close handler returns at once. The
    // recorder only notes the name, which is why the test shows fmExit itself.
    EXPECT_EQ(presenter.modeless, QStringList{"fmExit"});
    EXPECT_TRUE(fmMain->isVisible());
    EXPECT_EQ(terminated, 0);

    fmExit->show(); // as the presenter would have
    EXPECT_EQ(fmExit->windowTitle(), "离开");
    EXPECT_EQ(fmExit->lbExit->Caption(), "您确定要退出吗 ?");
    EXPECT_EQ(fmExit->btnOK->Caption(), "确定");
    fmExit->btnCancel->Click();
    EXPECT_FALSE(fmExit->isVisible());
    EXPECT_EQ(fmMain->ExitConfirmed, 0);

    QCloseEvent again; // asks again
    // The cancelled question must leave nothing behind: a second close is refused again and adds a
    // second entry to the modeless list.
    QApplication::sendEvent(fmMain, &again);
    EXPECT_FALSE(again.isAccepted());
    EXPECT_EQ(presenter.modeless.size(), 2);
    EXPECT_EQ(terminated, 0);
}

TEST_F(MainWindowTest, ConfirmedExitClosesOnceWithoutAskingAgain) {
    fmMain->show();
    // Runs inside ShowModal, while the Exit click is still being handled, and presses OK as a user
    // would. The window is then closed before Click returns, so the checks below need no event
    // loop.
    presenter.onModal = [](QWidget* w) {
        if (w == fmExit)
            fmExit->btnOK->Click();
        return 0;
    };
    fmMain->Find<LMenuItem>("Exit")->Click();
    EXPECT_EQ(presenter.modal, QStringList{"fmExit"});
    EXPECT_EQ(fmMain->ExitConfirmed, 1);
    EXPECT_TRUE(presenter.modeless.isEmpty()); // not shown again on the confirmed close
    EXPECT_FALSE(fmMain->isVisible());
    EXPECT_EQ(terminated, 1);
    EXPECT_FALSE(fmMain->Session().HasOpenLink());
}

TEST_F(MainWindowTest, FactoryDefaultNeedsAUnit) {
    // With no unit online the item only brings up the message window; the transfer state stays 0.
    fmMain->Find<LMenuItem>("FactoryDefault")->Click(); // hidden items still run by code
    EXPECT_EQ(presenter.modal, QStringList{"fmInformation"});
    EXPECT_EQ(fmInformation->lbMessage->Caption(), "请先连接机台 !!");
    EXPECT_EQ(fmMain->Transfers().State(), 0);

    // Set by hand, so no real link is needed to pass the online check.
    fmMain->Session().Conn().Online = 1;
    presenter.onModal = [](QWidget* w) {
        if (w == fmFactory) {
            // The recorder does not show windows, so the handler does it before pressing OK.
            fmFactory->show();
            fmFactory->btnOK->Click();
        }
        return 0;
    };
    fmMain->Find<LMenuItem>("FactoryDefault")->Click();
    // The list still holds fmInformation from the first click, so only its last entry is compared.
    EXPECT_EQ(presenter.modal.back(), "fmFactory");
    EXPECT_EQ(fmFactory->windowTitle(), "讯息");
    EXPECT_EQ(fmFactory->lbMessage->Caption(), "确定要恢复机器出厂设置?");
    EXPECT_EQ(fmMain->Transfers().State(), 3);
    EXPECT_EQ(fmMain->Session().Conn().LinkIdleLimit, 15);
}

TEST_F(MainWindowTest, FactoryOkAfterTheUnitWentAwaySendsNothing) {
    ASSERT_EQ(fmMain->Transfers().State(), 0);
    fmFactory->show();
    // The menu item's own online check is bypassed here, as when the unit drops out while the
    // question is open. OK has to check again, or a transfer would start without a unit.
    fmFactory->btnOK->Click(); // Online is 0 by now
    EXPECT_EQ(fmMain->Transfers().State(), 0);
    EXPECT_EQ(presenter.modal, QStringList{"fmInformation"});
    EXPECT_EQ(fmInformation->lbMessage->Caption(), "请先连接机台 !!");
    fmFactory->show();
    fmFactory->bnCancel->Click();
    EXPECT_FALSE(fmFactory->isVisible());
}

TEST_F(MainWindowTest, StartTimerRunsTheLinkButtonWhileNoUnitIsOnline) {
    // No network candidate and no ports: the search may reach nothing.
    fmMain->Session().Conn().UnitIp = 0;
    // An empty port list leaves the search no serial candidate either, so the link button ends by
    // asking for the network window.
    fmNetwork->Host.ListPorts = [] { return std::vector<SerialPortEntry>{}; };
    // Called directly instead of waiting two seconds. The timer has not fired, so it is the
    // handler itself that stops it.
    fmMain->tmStartConnectTimer();
    EXPECT_FALSE(fmMain->Find<QTimer>("tmStartConnect")->isActive());
    EXPECT_EQ(presenter.modal, QStringList{"fmNetwork"});

    int asked = 0;
    // Counts the offers: the call with Online 0 makes one, and the call after Online becomes 1
    // adds none.
    fmMain->OnStartConnect = [&] { ++asked; };
    fmMain->tmStartConnectTimer();
    EXPECT_EQ(asked, 1);
    fmMain->Session().Conn().Online = 1;
    fmMain->tmStartConnectTimer();
    EXPECT_EQ(asked, 1);
}

TEST(NetworkDefaults, UnitAddressOverride) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        int port;
        std::uint32_t ip;
    };
    const Case cases[] = {{"127.0.0.1", true, "127.0.0.1", 9761, 0x7f000001},
                          {"127.0.0.1:5555", true, "127.0.0.1", 5555, 0x7f000001},
                          {" 127.0.0.2:9 ", true, "127.0.0.2", 9, 0x7f000002},
                          {"127.0.0.1:0", false, "", 0, 0},
                          {"127.0.0.1:70000", false, "", 0, 0},
                          {"127.0.0.1:x", false, "", 0, 0},
                          {"unit.local", false, "", 0, 0},
                          {"::1", false, "", 0, 0},
                          {"", false, "", 0, 0}};
    for (const Case& c : cases) {
        // Start values that no accepted case yields, so an output left unwritten shows up. A
        // refused text must leave host as it was.
        QString host = "keep";
        int port = -1;
        std::uint32_t ip = 1;
        EXPECT_EQ(ParseUnitAddress(c.text, host, port, ip), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(host, c.host);
            EXPECT_EQ(port, c.port);
            EXPECT_EQ(ip, c.ip);
        } else {
            EXPECT_EQ(host, "keep") << c.text;
        }
    }
}

TEST_F(MainWindowTest, NetworkDefaultsComeFromTheEnvironment) {
    // The override takes effect while the windows are made, so the fixture's set is destroyed
    // first and a new one is made after each change of the variable.
    DestroyWindows();
    const QByteArray saved = qgetenv("KQS_UNIT_ADDRESS");
    qputenv("KQS_UNIT_ADDRESS", "127.0.0.1:5555");
    CreateWindows();
    EXPECT_EQ(fmMain->Session().NetAddress, "127.0.0.1");
    EXPECT_EQ(fmMain->Session().NetPort, 5555);
    EXPECT_EQ(fmMain->Session().Conn().UnitIp, 0x7f000001u);
    DestroyWindows();
    qputenv("KQS_UNIT_ADDRESS", "not an address");
    CreateWindows();
    // A mistyped override never falls back to the factory address: no network target at all.
    EXPECT_EQ(fmMain->Session().NetPort, 9761);
    EXPECT_TRUE(fmMain->Session().NetAddress.isEmpty());
    EXPECT_EQ(fmMain->Session().Conn().UnitIp, 0u);
    // A null array means the variable was not set before, so it is removed rather than set to
    // nothing. The checks above are EXPECTs, so a failed one still gets here and later tests see
    // the old environment.
    if (saved.isNull())
        qunsetenv("KQS_UNIT_ADDRESS");
    else
        qputenv("KQS_UNIT_ADDRESS", saved);
}

TEST_F(MainWindowTest, OpensCentredOnItsScreen) {
    const QRect area = fmMain->screen()->availableGeometry();
    // As created: centred, or from the top-left corner when the screen is smaller.
    const QRect opened = fmMain->frameGeometry();
    // The max covers a screen narrower than the window: with 800 against 1118 the centring offset
    // is (800 - 1118) / 2 = -159, so the left edge stays at the screen's own.
    EXPECT_EQ(opened.left(), std::max(area.left(), area.left() + (area.width() - opened.width()) / 2));
    EXPECT_EQ(opened.top(), std::max(area.top(), area.top() + (area.height() - opened.height()) / 2));
    // Half the screen's size fits, so the top-left limit plays no part here. The one pixel allowed
    // below takes up the rounding when odd sizes are halved.
    fmMain->resize(area.width() / 2, area.height() / 2);
    fmMain->CentreOnScreen();
    EXPECT_LE(std::abs(fmMain->frameGeometry().center().x() - area.center().x()), 1);
    EXPECT_LE(std::abs(fmMain->frameGeometry().center().y() - area.center().y()), 1);
}

TEST_F(MainWindowTest, GraphAxisLabelsTakeTheWindowBorderColour) {
    const QList<LMyFFTDraw*> graphs = fmMain->findChildren<LMyFFTDraw*>();
    // findChildren also returns the graphs on hidden pages, so all twelve are checked without
    // switching pages.
    ASSERT_EQ(graphs.size(), 12);
    for (const LMyFFTDraw* g : graphs)
        EXPECT_EQ(g->AxisLabelFont().Color, Theme::ActiveBorder) << g->objectName().toStdString();
}

// The start-up connection opens windows that are made only once the main
// window's first frame is out: a first frame slower than its delay must not
// lose the offer of a connection.
TEST(StartUpOrder, ConnectionOfferWaitsForTheSecondaryWindows) {
    TestApp();
    RecordingPresenter presenter;
    SetPresenter(&presenter);
    CreateMainWindow();
    fmMain->Terminate = [] {};
    auto* start = fmMain->Find<QTimer>("tmStartConnect");
    ASSERT_NE(start, nullptr);
    start->setInterval(0); // due before any frame can be out
    ShowMainWindowFirst(nullptr);
    int offered = 0;
    // Hooked up after ShowMainWindowFirst has returned, so the offer counted here comes from the
    // event loop below. Ten turns at most: a lost offer fails the test instead of hanging it.
    fmMain->OnStartConnect = [&] { ++offered; };
    for (int i = 0; i < 10 && offered == 0; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(offered, 1);
    // The presenter is a local object, so the windows go first and the pointer to it is cleared
    // before it leaves scope.
    DestroyWindows();
    SetPresenter(nullptr);
}

// The start-up offer is due its interval after the main window showed: the
// time the secondary windows took to be made counts against it, and the
// timer keeps its own interval for any later start.
TEST(StartUpOrder, TheConnectionOfferIsCountedFromTheMainWindowsShowing) {
    TestApp();
    struct Case {
        std::chrono::milliseconds spentMaking;
        int left;
    };
    // What is left is 2000 ms less the time spent, and never below zero: 300 leaves 1700, while
    // 2500 leaves 0 and not -500.
    for (const Case c : {Case{std::chrono::milliseconds(0), 2000}, Case{std::chrono::milliseconds(300), 1700},
                         Case{std::chrono::milliseconds(2500), 0}}) {
        SCOPED_TRACE(c.spentMaking.count());
        RecordingPresenter presenter;
        SetPresenter(&presenter);
        CreateMainWindow();
        fmMain->Terminate = [] {};
        auto* start = fmMain->Find<QTimer>("tmStartConnect");
        ASSERT_NE(start, nullptr);
        ASSERT_TRUE(start->isActive());
        FakeTimerClock clock;
        // The callback moves the fake clock on at the point where the secondary windows are made,
        // so the time counts as spent without any real waiting.
        ShowMainWindowFirst(nullptr, [&] { clock.Advance(c.spentMaking); }, clock);
        EXPECT_TRUE(start->isActive());
        EXPECT_EQ(start->interval(), c.left);
        // An overdue offer must come within the next turns of the event loop, and only after it
        // has fired is the interval back at 2000.
        if (c.left == 0) {
            int offered = 0;
            fmMain->OnStartConnect = [&] { ++offered; };
            for (int i = 0; i < 10 && offered == 0; ++i)
                QCoreApplication::processEvents();
            EXPECT_EQ(offered, 1);
            EXPECT_EQ(start->interval(), 2000);
        }
        DestroyWindows();
        SetPresenter(nullptr);
    }
}

// The splash lays the title and the version on its card without losing the
// loading line or the card itself.
TEST(Splash, TitleAndVersionOnTheCardKeepTheLoadingLine) {
    TestApp();
    LSplash splash;
    splash.show();
    QCoreApplication::processEvents();
    // The card before any title is the reference; each strip below is compared between this image
    // and the titled one.
    const QImage bare = splash.grab().toImage();
    splash.SetProgramName("KQS Karaoke Editor", 50);
    splash.SetVersionX(500);
    QCoreApplication::processEvents();
    const QImage titled = splash.grab().toImage();
    ASSERT_EQ(bare.size(), titled.size());
    const auto same = [&](const QRect& r) { return bare.copy(r) == titled.copy(r); };
    // The version strip covers x from 490 to 589, around the 500 passed to SetVersionX. Moving
    // either text means moving its strip.
    const QRect title(40, 128, 300, 40), version(490, 170, 100, 25), loading(0, 220, 140, 20);
    EXPECT_FALSE(same(title));
    EXPECT_FALSE(same(version));
    EXPECT_TRUE(same(QRect(0, 0, 640, 120))); // the curve
    EXPECT_TRUE(same(loading));
    // Equal strips alone would also pass if the loading line were blank in both images, so its
    // bright pixels are counted. QRect's bottom() and right() are the last row and column inside,
    // hence the <= in the loops.
    int lit = 0;
    for (int y = loading.top(); y <= loading.bottom(); ++y)
        for (int x = loading.left(); x <= loading.right(); ++x)
            lit += qGray(titled.pixel(x, y)) > 200;
    EXPECT_GT(lit, 20);
}
