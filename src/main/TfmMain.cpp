/*
 * Builds the main window from the inventory table, puts it in its start state and runs its
 * showing, closing and layout. The constructor loads the texts, creates and indexes the controls,
 * binds the handlers and sets up session, connection and transfers before FormCreate fills
 * everything in. From then on controls are looked up by name, and a missing one is mostly skipped.
 * A resize goes through FormResize, which gets a plan from FormLayout and moves the named controls
 * to it. A close is refused until it is confirmed, and then the links are dropped before the
 * program is told to end.
 */
#include "main/TfmMain.h"

#include "controls/LMyFFTDraw.h"
#include "controls/LPeqHeader.h"
#include "controls/LProgressBar.h"
#include "controls/TMyPEQGain.h"
#include "dialogs/LSecondaryWindow.h"
#include "dialogs/TfmExit.h"
#include "dialogs/TfmFactory.h"
#include "dialogs/TfmInformation.h"
#include "dialogs/TfmRecallPreset.h"
#include "dialogs/TfmStorePreset.h"
#include "eq/Plot.h"
#include "eq/PlotFilter.h"
#include "main/MainSessionHost.h"
#include "link/LTransferChain.h"
#include "main/LSingleInstance.h"
#include "main/LSplash.h"
#include "main/MainInventory.h"
#include "main/MainPlaces.h"
#include "platform/ControlsPresenter.h"
#include "protocol/Constants.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHostAddress>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

// The flags are applied in order and add up, so a control with both Small and Big ends at 14
// points bold. Without flags the base font comes back unchanged.
QFont ControlFont(const QFont& base, const ControlSpec& s) {
    QFont f = base;
    if (s.Has(ControlFlag::Small))
        f.setPointSizeF(8);
    if (s.Has(ControlFlag::Big)) {
        f.setPointSizeF(14);
        f.setBold(true);
    }
    if (s.Has(ControlFlag::Bold) || s.Has(ControlFlag::Heading))
        f.setBold(true);
    return f;
}

const QColor PageGreen(0x00, 0xff, 0x00);

} // namespace

// Accepts HOST or HOST:PORT and writes host, port and ip only when the whole text is valid; on
// false the caller's values stay as they were. Without a port the factory port is used.
bool ParseUnitAddress(const QString& text, QString& host, int& port, std::uint32_t& ip) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    QString h = t;
    int p = FactoryUnitPort;
    // What follows the last colon must be a number from 1 to 65535. "HOST:" fails because the
    // empty port does not convert, and "HOST:70000" fails on the range.
    const qsizetype colon = t.lastIndexOf(u':');
    if (colon >= 0) {
        h = t.left(colon);
        bool ok = false;
        p = t.mid(colon + 1).toInt(&ok);
        if (!ok || p < 1 || p > 65535)
            return false;
    }
    // QHostAddress reads numeric addresses only and looks up no names, so a host name is refused
    // here, as is an address that is not IPv4. The host is handed back in its normal written form.
    QHostAddress a;
    if (!a.setAddress(h) || a.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    host = a.toString();
    port = p;
    ip = a.toIPv4Address();
    return true;
}

TfmMain::TfmMain(LSingleInstance* instanceGuard, LSplash* splash, QWidget* parent)
    : QMainWindow(parent), FGuard(instanceGuard), FSplash(splash) {
    // Set before anything else because FormCreate may already call it when another copy is
    // running.
    Terminate = [] { QCoreApplication::quit(); };
    setObjectName("fmMain");
    Q_INIT_RESOURCE(texts);
    FTables[0] = LTextTable::FromFile(":/texts/english.txt");
    FTables[1] = LTextTable::FromFile(":/texts/simplified.txt");
    FTables[2] = LTextTable::FromFile(":/texts/traditional.txt");
    // The order matters: the handlers attach to controls found by name, so the controls come
    // first, and FormCreate comes last because it uses the controls, the text tables and the
    // session.
    BuildFromInventory();
    BindHandlers();
    CreateSession();
    CreateConnection();
    CreateTransfers();
    if (FGuard)
        connect(FGuard, &LSingleInstance::RaiseRequested, this, &TfmMain::BringToFront);
    FormCreate();
}

TfmMain::~TfmMain() {
    // A link's worker must never outlive the window that receives its messages.
    CloseLinks();
    // The text host calls into this window, so it must go with it. The check keeps a second
    // instance from clearing the host and the reference that belong to the main one.
    if (fmMain == this) {
        LSecondaryWindow::SetTextHost({});
        fmMain = nullptr;
    }
}

// ------------------------------------------------------------------ building

void TfmMain::BuildFromInventory() {
    FScroll = new QScrollArea(this);
    FScroll->setObjectName("scbMain");
    FScroll->setWidgetResizable(false);
    FScroll->setFrameShape(QFrame::NoFrame);
    FClient = new QWidget;
    FClient->setObjectName("fmMainClient");
    FClient->setAutoFillBackground(true);
    FClient->resize(BaseOuterWidth - FrameWidth, BaseOuterHeight - FrameHeight);
    FScroll->setWidget(FClient);
    setCentralWidget(FScroll);
    setMenuBar(new QMenuBar(this));
    menuBar()->setObjectName("MainMenu");

    // Rows are created in table order and a parent is looked up among those already made, so a
    // parent must stand before its children. A parent that is not found leaves the control
    // directly on the client area. Menu rows are left to BuildMenu.
    for (const ControlSpec& s : MainInventory()) {
        if (s.kind == LKind::Menu || s.kind == LKind::Separator)
            continue;
        QWidget* parent = FClient;
        if (!s.parent.isEmpty()) {
            QObject* o = FIndex.FindObject(s.parent);
            // Children of a scroll box go on its inner widget, not on the box itself; otherwise
            // they would not scroll.
            if (auto* scroll = qobject_cast<QScrollArea*>(o))
                parent = scroll->widget();
            else if (auto* w = qobject_cast<QWidget*>(o))
                parent = w;
        }
        QObject* c = CreateControl(s, parent);
        if (c)
            FIndex.Add(c);
    }
    // Each band table's titles follow its columns and are drawn over its top band.
    for (LPeqHeader* h : FClient->findChildren<LPeqHeader*>()) {
        // The header's first four characters are replaced by "peqPeq" to get its table's name.
        // This waits until the loop is done, so header and table may stand in either order in the
        // inventory.
        h->SetTable(Find<TMyPEQGain>("peqPeq" + h->objectName().mid(4)));
        h->raise();
    }
    BuildMenu();
    // Until this is set, resizeEvent does no layout, as the controls a plan moves do not all
    // exist.
    FBuilt = true;
}

// Each case makes the control and sets what is special to its kind; the code after the switch
// gives every widget its name, tag, font, place and state. Timers return early because they are
// not widgets, and menu kinds give null.
QObject* TfmMain::CreateControl(const ControlSpec& s, QWidget* parent) {
    QWidget* w = nullptr;
    switch (s.kind) {
    case LKind::Panel:
        w = new LPanel(parent, LPanel::Kind::Plain);
        if (s.name == "rzgMain")
            static_cast<LPanel*>(w)->SetPanelKind(LPanel::Kind::Base);
        else
            w->setAttribute(Qt::WA_TranslucentBackground);
        break;
    case LKind::GroupPanel:
        w = new LGroupPanel(parent);
        break;
    case LKind::BarPanel:
        w = new LPanel(parent, LPanel::Kind::Bar);
        break;
    case LKind::Image:
        w = new LPanel(parent, LPanel::Kind::Base);
        break;
    case LKind::Shape:
        w = new LPanel(parent, LPanel::Kind::Head);
        break;
    case LKind::Label: {
        auto* l = s.Has(ControlFlag::BandTitles) ? new LPeqHeader(parent) : new LLabel(parent);
        l->SetCaption(s.text);
        // The colour flags are tested in rising priority: a label with both Dim and Heading ends
        // in the heading colour.
        if (s.Has(ControlFlag::Dim))
            l->SetFontColor(Theme::TextDim);
        if (s.Has(ControlFlag::ValueText))
            l->SetFontColor(Theme::Value);
        if (s.Has(ControlFlag::Heading))
            l->SetFontColor(Theme::Header);
        l->setAlignment((s.Has(ControlFlag::Center)  ? Qt::AlignHCenter
                         : s.Has(ControlFlag::Right) ? Qt::AlignRight
                                                     : Qt::AlignLeft) |
                        Qt::AlignVCenter);
        w = l;
        break;
    }
    case LKind::Slider: {
        auto* sl = new LSlider(parent);
        sl->SetVertical(s.Has(ControlFlag::Vertical));
        // The range goes in before the position, so that the position is set against the range it
        // belongs to. A page size of zero or less becomes 1.
        sl->SetRange(s.min, s.max);
        sl->SetPageSize(s.page > 0 ? s.page : 1);
        sl->SetPosition(s.position);
        w = sl;
        break;
    }
    case LKind::ValueBox: {
        auto* b = new LValueBox(parent);
        b->setReadOnly(!s.Has(ControlFlag::Editable));
        b->SetDigitsOnly(s.Has(ControlFlag::Digits));
        if (s.maxLength > 0)
            b->SetMaxLength(s.maxLength);
        b->SetText(s.text);
        // Read-only boxes whose names start with cvdEqFreq can be reached by Tab as well as by a
        // click; the other read-only boxes take the focus by a click only. Editable boxes keep
        // their own policy.
        if (!s.Has(ControlFlag::Editable))
            b->setFocusPolicy(s.name.startsWith("cvdEqFreq") ? Qt::StrongFocus : Qt::ClickFocus);
        w = b;
        break;
    }
    case LKind::UpDown: {
        auto* u = new LUpDown(parent);
        u->SetRange(s.min, s.max);
        u->SetPosition(s.position);
        w = u;
        break;
    }
    case LKind::BmpButton:
    case LKind::ShapeButton: {
        auto* b = s.kind == LKind::BmpButton ? new LBmpButton(parent) : new LShapeButton(parent);
        b->SetCaption(s.text);
        b->SetGroupIndex(s.group);
        b->SetAllowAllUp(s.Has(ControlFlag::AllowAllUp));
        b->SetDown(s.Has(ControlFlag::Down));
        // Buttons named rzbMenu and something more, except rzbMenuLink, have green or white
        // captions by their Green flag. The rest take the theme's text colour.
        b->SetCaptionColor(s.name.startsWith("rzbMenu") && s.name != "rzbMenuLink"
                               ? (s.Has(ControlFlag::Green) ? PageGreen : QColor(Qt::white))
                               : Theme::Text);
        w = b;
        break;
    }
    case LKind::PowerButton: {
        auto* b = new LPowerButton(parent);
        b->SetCaption(s.text);
        b->SetToggles(!s.Has(ControlFlag::Push));
        b->SetActive(s.Has(ControlFlag::Active));
        w = b;
        break;
    }
    case LKind::ComboBox: {
        auto* c = new LComboBox(parent);
        c->SetItems(s.items);
        c->SetItemIndex(s.position);
        w = c;
        break;
    }
    case LKind::LedLamp:
        w = new LLedLamp(parent);
        break;
    case LKind::ScrollBox: {
        auto* sa = new QScrollArea(parent);
        sa->setFrameShape(QFrame::NoFrame);
        sa->setWidgetResizable(false);
        sa->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        sa->verticalScrollBar()->setSingleStep(12);
        // This inner widget becomes the parent of the box's children. Its name, the box's with
        // "Client" added, is how the band table code below recognises that it sits in a scroll
        // box.
        auto* inner = new QWidget;
        inner->setObjectName(s.name + "Client");
        sa->setWidget(inner);
        w = sa;
        break;
    }
    case LKind::Graph: {
        auto* g = new LMyFFTDraw(parent);
        g->SetXAutoScale(false);
        g->SetYAutoScale(false);
        g->SetSampleRate(TSampleRate::n96000);
        // The gain graphs start their horizontal axis at 1020 and fftDrawOut3 at 936; the others
        // start at 966. Only fftDrawOut3 ends at 2658 instead of 3840. All share the vertical
        // range of -18 to 18.
        const double xmin = s.name.startsWith("fftGain") ? 1020 : s.name == "fftDrawOut3" ? 936 : 966;
        const double xmax = s.name == "fftDrawOut3" ? 2658 : 3840;
        g->SetXYMinMax(xmin, xmax, -18, 18);
        g->SetAxisLabelFont({g->AxisLabelFont().Font, Theme::ActiveBorder});
        w = g;
        break;
    }
    case LKind::BandTable: {
        auto* peq = new TMyPEQGain(parent);
        peq->SetChannelNumber(s.rows);
        w = peq;
        break;
    }
    case LKind::LevelBar: {
        auto* bar = new LProgressBar(parent);
        bar->SetFirstNum(1);
        bar->SetSecondNum(1);
        bar->SetThirdNum(7);
        bar->SetMax(10);
        w = bar;
        break;
    }
    case LKind::Timer: {
        // The timer belongs to the window itself, whatever parent the row names. One started here
        // cannot fire before the event loop runs, by which time BindHandlers has connected its
        // slot.
        auto* t = new QTimer(this);
        t->setObjectName(s.name);
        t->setInterval(s.interval);
        if (s.Has(ControlFlag::Enabled))
            t->start();
        return t;
    }
    case LKind::Menu:
    case LKind::Separator:
        return nullptr;
    }
    w->setObjectName(s.name);
    SetControlTag(w, s.tag);
    w->setFont(ControlFont(font(), s));
    w->setGeometry(s.geometry);
    if (auto* peq = qobject_cast<TMyPEQGain*>(w); peq && parent->objectName() == s.parent + "Client") {
        // In a scroll box the rows start at the top of the view and end at its
        // bottom: the table's empty bands above its first row and below its
        // last stay out of it, but for the same small margin at both ends.
        const QRect rows = peq->ShownRowsRect();
        // With rows from 24 to 323 in a box 400 high, band is 22, the table moves up by 22 and the
        // inner widget becomes min(400, 326) - 22 = 304 high. The first row then shows at 2, and
        // two pixels stay free below the last. The extra 1 is there because QRect's bottom is the
        // last pixel inside.
        const int band = std::max(0, rows.top() - 2);
        peq->move(0, -band);
        parent->resize(s.geometry.width(), std::min(s.geometry.height(), rows.bottom() + 1 + 2) - band);
    }
    if (s.Has(ControlFlag::Disabled))
        w->setEnabled(false);
    w->setVisible(!s.Has(ControlFlag::Hidden));
    return w;
}

// Makes the menu in one pass over the inventory, so an entry's parent must come before it. An
// entry whose parent has no menu yet lands on the menu bar, as the top-level entries do.
void TfmMain::BuildMenu() {
    QHash<QString, QMenu*> menus;
    const auto& inv = MainInventory();
    auto hasChildren = [&inv](const QString& name) {
        for (const ControlSpec& s : inv)
            if (s.parent == name && (s.kind == LKind::Menu || s.kind == LKind::Separator))
                return true;
        return false;
    };
    for (const ControlSpec& s : inv) {
        if (s.kind != LKind::Menu && s.kind != LKind::Separator)
            continue;
        QMenu* into = menus.value(s.parent, nullptr);
        LMenuItem* item = new LMenuItem(this);
        item->setObjectName(s.name);
        SetControlTag(item, s.tag);
        if (s.kind == LKind::Separator) {
            item->setSeparator(true);
        } else {
            item->SetCaption(s.text.isEmpty() ? s.name : s.text);
            // Entries under WorkingStatus and LanguageSel have their check state set even when it
            // is off, since they show a choice; elsewhere only a Checked flag sets it.
            if (s.Has(ControlFlag::Checked) || s.parent == "WorkingStatus" || s.parent == "LanguageSel")
                item->SetChecked(s.Has(ControlFlag::Checked));
            // Only an entry with children gets a submenu. It is stored under the entry's own name,
            // which is what later rows give as their parent.
            if (hasChildren(s.name)) {
                QMenu* m = new QMenu(this);
                m->setObjectName(s.name + "Menu");
                m->setToolTipsVisible(true);
                item->setMenu(m);
                menus.insert(s.name, m);
            }
        }
        item->setVisible(!s.Has(ControlFlag::Hidden));
        if (into)
            into->addAction(item);
        else
            menuBar()->addAction(item);
        FIndex.Add(item);
    }
}

void TfmMain::BindHandlers() {
    // The three languages share one handler, which receives the clicked item and can tell them
    // apart by it.
    for (const char* n : {"ChineseSimplified", "ChineseTraditional", "English"})
        if (auto* m = Find<LMenuItem>(n))
            m->OnClick = [this](QObject* s) { ChineseSimplifiedClick(s); };
    if (auto* m = Find<LMenuItem>("Exit"))
        m->OnClick = [this](QObject* s) { ExitClick(s); };
    if (auto* m = Find<LMenuItem>("FactoryDefault"))
        m->OnClick = [this](QObject* s) { FactoryDefaultClick(s); };
    if (auto* t = Find<QTimer>("tmStartConnect"))
        connect(t, &QTimer::timeout, this, &TfmMain::tmStartConnectTimer);
    BindMenuHandlers();
    BindEqHandlers();
    BindStripHandlers();
}

// ------------------------------------------------------------------ lifetime

void TfmMain::FormCreate() {
    // 1. caption and the title another copy looks for
    setWindowTitle(QString(ProductTitle) + " " + ProductVersion);
    Hint = ProductTitle;
    // 2. splash texts
    if (FSplash) {
        FSplash->SetProgramName(ProductTitle, 50);
        FSplash->SetVersionX(500);
    }
    // 3. one copy per user; a second one brings the first forward and ends
    if (FGuard && !FGuard->Claim()) {
        // The main form is marked as not to be shown, but the method does not return: the rest of
        // the start state is still set, so the object is complete until the program ends.
        ShowMainForm = false;
        if (Terminate)
            Terminate();
    }
    // 4. start values
    SetLinkIdleLimit(5);
    SetDeviceAddress(0);
    FSelectedHandle = -1;
    FLastHandle = -1;
    CurrentPage = 8;
    // 5. the volume page
    if (auto* w = Find<QWidget>("rzgFftGain"))
        w->setVisible(true);
    if (auto* w = Find<QWidget>("rzgParamGain"))
        w->setVisible(true);
    // 6. size, which runs the layout
    SetOuterSize(BaseOuterWidth, BaseOuterHeight);
    // Called directly because Qt holds back the resize event of a window that is not shown yet;
    // without this call the controls would keep their inventory places until the first show.
    FormResize(BaseOuterWidth, BaseOuterHeight);
    CentreOnScreen();
    // Comes after the layout, so that the plan cannot overwrite this top.
    if (auto* w = Find<QWidget>("rzgPreset"))
        w->move(w->x(), 558);
    // 7. the curve calculators, each bound to its graph
    const char* const graphs[] = {"fftDrawInA",  "fftDrawInB",  "fftDrawInC",  "fftDrawOut1",
                                  "fftDrawOut2", "fftDrawOut3", "fftDrawOut4", "fftDrawOut5",
                                  "fftDrawOut6", "fftGainInA",  "fftGainInC",  "fftGainOut5"};
    // The order of the names fixes the indexes that RefreshGainViews uses: 0 to 2 are the inputs,
    // 3 to 8 the outputs, and 9 to 11 the gain page's copies. A new name in the middle would shift
    // them all.
    for (int i = 0; i < 12; ++i)
        FPlots[i] = std::make_unique<Plot>(Find<LMyFFTDraw>(graphs[i]));
    // 8. the parameter model with its default image
    UnitControl = std::make_unique<LUnitControl>(this);
    // 9. language
    Language = "ChineseGB";
    if (auto* m = Find<LMenuItem>("ChineseSimplified"))
        m->SetChecked(true);
    if (auto* m = Find<LMenuItem>("ChineseTraditional"))
        m->SetChecked(false);
    if (auto* m = Find<LMenuItem>("English"))
        m->SetChecked(false);
    // 10. the first fill, silent
    SuppressSend = 1;
    // The fill needs the plots and UnitControl made in the steps before. SuppressSend stays at 1
    // across both calls, so values set from the default image are not treated as the operator's
    // edits.
    ClearEqSelection();
    ApplyUnitParameters();
    SuppressSend = 0;
    // 11.
    if (auto* w = Find<QWidget>("rzgFftGain"))
        w->raise();
    if (auto* w = Find<QWidget>("rzgParamGain"))
        w->raise();
    // 12.
    Strips.ShowReverbCurve = 0;
    Strips.MicABMode = 2;
    Meters.UsbIpApplied = false;
    // 13.
    RefreshGainViews();
    // 14. the start-up connection
    if (auto* t = Find<QTimer>("tmStartConnect"))
        t->start();
    // 15. the network link's target
    ApplyNetworkDefaults();
}

// The factory target is set first and the KQS_UNIT_ADDRESS environment variable may then replace
// it. An unset variable and an empty one are the same here, and both keep the factory target.
void TfmMain::ApplyNetworkDefaults() {
    LUnitSession& s = Session();
    s.NetPort = FactoryUnitPort;
    s.NetAddress = FactoryUnitAddress;
    QString host;
    int port = 0;
    std::uint32_t ip = 0;
    ParseUnitAddress(s.NetAddress, host, port, ip);
    AssignUnitIp(ip);
    const QByteArray env = qgetenv("KQS_UNIT_ADDRESS");
    if (env.isEmpty())
        return;
    // A value without a port uses the factory port again, since ParseUnitAddress fills it in.
    if (ParseUnitAddress(QString::fromLocal8Bit(env), host, port, ip)) {
        s.NetAddress = host;
        s.NetPort = port;
        AssignUnitIp(ip);
    } else {
        // The operator meant another unit: trying the factory address instead could reach the wrong
        // one, so the network waits for an address set in the link dialog.
        s.NetAddress.clear();
        // The numeric address is cleared along with the text, so that the factory one does not
        // stay behind. The port keeps its factory value.
        AssignUnitIp(0);
        std::fprintf(stderr,
                     "kqs-editor: KQS_UNIT_ADDRESS \"%s\" is not HOST[:PORT] with an IPv4 host; "
                     "the network is not tried until an address is set\n",
                     env.constData());
    }
}

void TfmMain::FormShow() {
    ApplyLanguage();
}

void TfmMain::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Spontaneous show events come from the window system, as when a minimised window is restored;
    // only a show by the program applies the language again.
    if (!e->spontaneous())
        FormShow();
}

void TfmMain::BringToFront() {
    // A minimised window has to be restored first, as raising it would not make it visible.
    if (isMinimized())
        showNormal();
    else
        raise();
    activateWindow();
}

// A close takes two passes. The first is ignored and shows the exit window; when that confirms,
// its host sets ExitConfirmed and calls close again, which then gets past the test.
void TfmMain::closeEvent(QCloseEvent* e) {
    if (ExitConfirmed != 1) {
        // Ask without blocking; the window stays as it is.
        if (fmExit)
            Presenter().Show(fmExit);
        e->ignore();
        return;
    }
    // Confirmed: the exit window is not shown again.
    hide();
    CloseLinks();
    e->accept();
    if (Terminate)
        Terminate();
}

// Reached from closeEvent, DestroyWindows and the destructor, so it runs more than once in an
// ordinary exit and must do no harm when the links are already gone.
void TfmMain::CloseLinks() {
    DropLinks();
}

void TfmMain::ExitClick(QObject*) {
    if (fmExit)
        Presenter().ShowModal(fmExit);
}

void TfmMain::FactoryDefaultClick(QObject*) {
    // Online, the method ends here even if the factory window is missing, so the request to
    // connect first is shown only when there is no connection.
    if (IsOnline()) {
        if (fmFactory)
            Presenter().ShowModal(fmFactory);
        return;
    }
    if (fmInformation) {
        fmInformation->SetMessage(GetSidText("SID_INFO_CON_FIRST"), TfmInformation::Sign::Info);
        Presenter().ShowModal(fmInformation);
    }
}

// The longer timeout, 10 seconds, is set before the transfer starts so that it already holds for
// the first command. It reaches only a link that is open.
void TfmMain::StartFactoryReset() {
    // The unit restores its memory before it answers.
    SetLinkTimeout(10000);
    Transfers().StartFactoryReset();
}

void TfmMain::tmStartConnectTimer() {
    // A QTimer repeats, so it is stopped to make one offer per start. It is started again when the
    // unit is detected on USB, which leads back here.
    if (auto* t = Find<QTimer>("tmStartConnect"))
        t->stop();
    if (IsOnline())
        return;
    // With a handler set, the connection is its business and the message below is not shown.
    if (OnStartConnect) {
        OnStartConnect();
        return;
    }
    // No connect dialog yet: say so and stay in the demonstration mode.
    if (fmInformation) {
        fmInformation->SetMessage(GetSidText("SID_NO_DEVICE"), TfmInformation::Sign::Info);
        Presenter().ShowModal(fmInformation);
    }
}

// ------------------------------------------------------------------ layout

void TfmMain::SetOuterSize(int W, int H) {
    // Sizes in the layout count the frame but not the menu bar, while Qt's size for the window is
    // the other way round. With a frame of 8 by 30 and a menu 24 high, 1000 by 700 becomes 992 by
    // 694, and OuterSize turns that back into 1000 by 700. The two must change together.
    const int menuH = menuBar() ? menuBar()->sizeHint().height() : 0;
    resize(W - FrameWidth, H - FrameHeight + menuH);
}

void TfmMain::CentreOnScreen() {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    // Before the window is first shown its frame geometry may not count the frame yet, so the
    // larger of the two sizes is taken.
    const QSize outer = frameGeometry().size().expandedTo(size());
    // The lower bound keeps the title and menu reachable on a small screen: 1400 wide on an area
    // of 1280 would give -60, and the left edge is used instead.
    move(std::max(area.left(), area.left() + (area.width() - outer.width()) / 2),
         std::max(area.top(), area.top() + (area.height() - outer.height()) / 2));
}

QSize TfmMain::OuterSize() const {
    const int menuH = menuBar() ? menuBar()->sizeHint().height() : 0;
    return {width() + FrameWidth, height() - menuH + FrameHeight};
}

void TfmMain::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    if (!FBuilt)
        return;
    const QSize outer = OuterSize();
    FormResize(outer.width(), outer.height());
}

// W and H are outer sizes, as OuterSize gives them, not Qt's own width and height.
void TfmMain::FormResize(int W, int H) {
    // A redraw this large can hold up the serial link's replies.
    Session().GiveSerialResend();
    const MainLayoutPlan plan = FormLayout(W, H);
    FScroll->setHorizontalScrollBarPolicy(plan.scroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    FScroll->setVerticalScrollBarPolicy(plan.scroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // The client area never gets smaller than the base size. Below that size the controls keep
    // their room, and scrolling, where the plan allows it, reaches the rest.
    const int cw = std::max(W, BaseOuterWidth) - FrameWidth;
    const int ch = std::max(H, BaseOuterHeight) - FrameHeight;
    FClient->resize(cw, ch);
    ApplyPlan(plan);
    if (auto* m = Find<QWidget>("rzgMain"))
        m->update();
}

void TfmMain::ApplyPlan(const MainLayoutPlan& plan) {
    for (size_t i = 0; i < plan.steps.size(); ++i) {
        const LayoutSet& st = plan.steps[i];
        // A group is a run of steps with the same channel and property, and this test finds its
        // first step. If a label of the group is missing, the whole plan ends here: steps already
        // done stay, and later ones are not applied. Any other missing control costs only its own
        // step.
        if (st.scaleChannel >= 0 && (i == 0 || plan.steps[i - 1].scaleChannel != st.scaleChannel ||
                                     plan.steps[i - 1].prop != st.prop)) {
            // All nine labels of a meter must exist before any is moved.
            for (size_t k = i; k < plan.steps.size() && plan.steps[k].scaleChannel == st.scaleChannel &&
                               plan.steps[k].prop == st.prop;
                 ++k)
                if (!Find<QWidget>(plan.steps[k].name))
                    return;
        }
        QWidget* w = Find<QWidget>(st.name);
        if (!w)
            continue;
        // The geometry is read afresh for each step, so several steps for one control build on
        // each other. Left and Top move it without changing its size; Width and Height keep its
        // top left corner.
        QRect g = w->geometry();
        switch (st.prop) {
        case LayoutProp::Left:
            g.moveLeft(st.value);
            break;
        case LayoutProp::Top:
            g.moveTop(st.value);
            break;
        case LayoutProp::Width:
            g.setWidth(st.value);
            break;
        case LayoutProp::Height:
            g.setHeight(st.value);
            break;
        }
        w->setGeometry(g);
    }
}

// ------------------------------------------------------------------ fill

// The model's names are its bytes, one character each.
void TfmMain::SetRecallPresetName(int row, const QString& name) {
    // Latin-1 turns each character back into the one byte it came from; another encoding could
    // make two bytes of one.
    if (fmRecallPreset)
        fmRecallPreset->SetPresetName(row, name.toLatin1());
}

void TfmMain::SetStorePresetName(int row, const QString& name) {
    if (fmStorePreset)
        fmStorePreset->SetPresetName(row, name.toLatin1());
}

// The gain page's graphs do no calculation of their own: each takes the finished sum curve of
// another plot as its first filter slot. The source plots must therefore be up to date before this
// is called.
void TfmMain::RefreshGainViews() {
    auto copySum = [this](int from, int to) {
        if (!FPlots[from] || !FPlots[to])
            return;
        FPlots[to]->Filter(0)->Response = FPlots[from]->Filter(Plot::SumSlot)->Response;
    };
    copySum(2, 10);
    // Plot 9 shows input A or B, and plot 11 shows output 5 or 6, by the two flags in Strips.
    // Input C has no alternative, so plot 10 is always filled from plot 2.
    copySum(Strips.ShowMicBCurve ? 1 : 0, 9);
    copySum(Strips.ShowReverbCurve ? 8 : 7, 11);
    if (FPlots[9])
        FPlots[9]->DrawSum(0);
    if (FPlots[10])
        FPlots[10]->DrawSum(0);
    if (FPlots[11])
        FPlots[11]->DrawFilterCurve(0, QColor(0xa6, 0xca, 0xf0)); // TColor 0xF0CAA6, a light blue
    // The graphs are refreshed last, after the copied curves have been drawn into them.
    for (const char* n : {"fftGainInA", "fftGainInC", "fftGainOut5"})
        if (auto* g = Find<LMyFFTDraw>(n))
            g->UpdateCurvePage();
}
