// The preset lists and the naming dialog as real widgets: row layout, names
// from the unit, the choice of a row, and what OK and Cancel call.
#include "dialogs/TfmInformation.h"
#include "dialogs/TfmRecallPreset.h"
#include "dialogs/TfmStoreName.h"
#include "dialogs/TfmStorePreset.h"
#include "mainframe/MainFixture.h"
#include "platform/AnsiText.h"
#include "platform/Controls.h"
#include "platform/ControlsPresenter.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Works the real preset lists and naming dialog with a fake presenter and a fake host behind them.
// A click on a row opens the naming dialog through the presenter; its OK calls the host to store
// or recall, and a store that was accepted puts the name into both lists. The presenter keeps the
// names of the windows shown, and the host keeps its calls as text in order, so a test compares
// whole sequences. Both fakes and the window pointers are globals, set before each test and
// cleared after it.
struct ShowRecorder : LPresenter {
    QStringList shown;
    // The widget really is shown, since the tests send it clicks and keys and ask whether it is
    // visible.
    void Show(QWidget* w) override {
        shown << w->objectName();
        w->show();
    }
    // A modal window is only noted down: with no loop to wait in, the caller goes on at once with
    // result 0.
    int ShowModal(QWidget* w) override {
        shown << w->objectName();
        return 0;
    }
};

// Stands in for the main window. The three flags choose how a store ends; the brackets in the call
// text make the padding blanks of a name visible in a failure.
struct FakeHost : IPresetHost {
    bool online = true;
    bool demonstration = false;
    bool storeAccepted = true;
    std::vector<std::string> calls;
    bool StorePreset(int slot, const QByteArray& name) override {
        // Noted before the outcome is decided, so a refused store is on record as well.
        calls.push_back("store " + std::to_string(slot) + " [" + name.toStdString() + "]");
        return online && storeAccepted;
    }
    void RecallPreset(int preset) override { calls.push_back("recall " + std::to_string(preset)); }
    void SetLinkIdleLimit(int ticks) override { calls.push_back("idle " + std::to_string(ticks)); }
    bool IsOnline() const override { return online; }
    bool IsDemonstration() const override { return demonstration; }
};

class PresetDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        SetPresenter(&presenter);
        SetPresetHost(&host);
        fmStorePreset = new TfmStorePreset;
        fmRecallPreset = new TfmRecallPreset;
        fmStoreName = new TfmStoreName;
        // No message window is wired here; the test that expects a message wires its own.
        WirePresetWindows(fmRecallPreset, fmStorePreset, fmStoreName, nullptr);
    }
    void TearDown() override {
        delete fmStoreName;
        delete fmRecallPreset;
        delete fmStorePreset;
        // The pointers are shared with the other tests of the program, so none may go on pointing
        // at a deleted window.
        fmStoreName = nullptr;
        fmRecallPreset = nullptr;
        fmStorePreset = nullptr;
        // The host and presenter are members of the fixture and die with it, so the globals are
        // cleared first.
        SetPresetHost(nullptr);
        SetPresenter(nullptr);
    }
    // Opens the naming dialog on a row of a list, as a click does.
    void Choose(LPresetList* list, int row) {
        // The list must be on screen before the click, because the row's place is asked of the
        // laid-out table. Column 1 holds the name.
        list->show();
        QTest::mouseClick(list->vledPresetName->viewport(), Qt::LeftButton, {},
                          list->vledPresetName->visualItemRect(list->vledPresetName->item(row, 1)).center());
    }
    ShowRecorder presenter;
    FakeHost host;
};

} // namespace

TEST_F(PresetDialogs, RowsKeepTheirFixedLayout) {
    // A row is 20 bytes: five blanks, the three-letter label, '=', two blanks, seven bytes of name
    // and CR LF. The name is thus bytes 11 to 17 and the line break bytes 18 and 19.
    QByteArray recall = "     F01=  KTV1   \r\n";
    for (int i = 1; i <= 16; ++i)
        recall += QString::asprintf("     U%02d=  Default\r\n", i).toLatin1();
    EXPECT_EQ(fmRecallPreset->Text(), recall);
    // The store list lacks the F01 row, so it equals the recall text without its first 20 bytes:
    // 320 bytes instead of 340.
    EXPECT_EQ(fmStorePreset->Text(), recall.mid(20));

    // Names from the unit with line breaks and zero bytes cannot split a row.
    fmRecallPreset->SetPresetName(3, QByteArray("a\r\nb\0c\x7f", 7));
    fmStorePreset->SetPresetName(2, QByteArray("\n\n\n\n\n\n\n"));
    fmStorePreset->SetPresetName(3, QByteArray("toolongname"));
    // Each control byte, DEL included, becomes exactly one blank, so the name keeps its seven
    // bytes.
    EXPECT_EQ(fmRecallPreset->PresetName(3), QByteArray("a  b c "));
    EXPECT_EQ(fmStorePreset->PresetName(2), QByteArray("       "));
    EXPECT_EQ(fmStorePreset->PresetName(3), QByteArray("toolong"));
    for (LPresetList* l :
         {static_cast<LPresetList*>(fmRecallPreset), static_cast<LPresetList*>(fmStorePreset)}) {
        const QByteArray t = l->Text();
        // The length is asserted first because the slices below rely on rows of exactly 20 bytes.
        ASSERT_EQ(t.size(), l->RowCount() * 20);
        for (int r = 0; r < l->RowCount(); ++r)
            EXPECT_EQ(t.mid(20 * r + 18, 2), "\r\n") << r;
        EXPECT_EQ(l->vledPresetName->rowCount(), l->RowCount());
    }
    // Rows the list does not have change nothing.
    const QByteArray before = fmRecallPreset->Text() + fmStorePreset->Text();
    // The recall list has rows 0 to 16 and the store list rows 0 to 15, so these calls are one
    // step outside each end.
    fmRecallPreset->SetPresetName(17, "Extra  ");
    fmRecallPreset->SetPresetName(-1, "Extra  ");
    fmStorePreset->SetPresetName(16, "Extra  ");
    EXPECT_EQ(fmRecallPreset->Text() + fmStorePreset->Text(), before);
    // What a row shows is the name in the names' code page.
    fmStorePreset->SetPresetName(0, WideToAnsi(QString::fromUtf8("卡拉OK")));
    // Two double-byte characters and two letters make six bytes; the seventh is the padding blank
    // seen here.
    EXPECT_EQ(fmStorePreset->vledPresetName->item(0, 1)->text(), QString::fromUtf8("卡拉OK "));
    EXPECT_EQ(fmStorePreset->vledPresetName->item(0, 0)->text(), "U01");
}

TEST_F(PresetDialogs, ChoosingARowOpensTheNamingDialog) {
    const struct {
        bool recall;
        int row;
        const char* title;
        // The index is the row in the list clicked, so U01 is 1 for a recall but 0 for a store.
        // Mode 0 is a recall and 1 a store.
        int index;
        int mode;
        const char* name;
    } cases[] = {
        {true, 0, "F01 : ", 0, 0, "KTV1"},       {true, 1, "U01 : ", 1, 0, "Default"},
        {true, 16, "U16 : ", 16, 0, "Default"},  {false, 0, "U01 : ", 0, 1, "Default"},
        {false, 15, "U16 : ", 15, 1, "Default"},
    };
    for (const auto& c : cases) {
        presenter.shown.clear();
        // The dialog is still open from the round before; it is hidden so that only this click can
        // bring it up.
        fmStoreName->hide();
        LPresetList* list = c.recall ? static_cast<LPresetList*>(fmRecallPreset) : fmStorePreset;
        Choose(list, c.row);
        EXPECT_EQ(presenter.shown, QStringList{"fmStoreName"});
        EXPECT_EQ(fmStoreName->lTitle->Caption(), c.title);
        EXPECT_EQ(fmStoreName->PresetIndex, c.index);
        EXPECT_EQ(fmStoreName->StoreMode, c.mode);
        // The edit field gets the name without the blanks that pad it in the list.
        EXPECT_EQ(fmStoreName->edName->text(), c.name);
        // A recall only shows the name; typing is possible for a store alone.
        EXPECT_EQ(fmStoreName->edName->isEnabled(), c.mode == 1);
        EXPECT_TRUE(list->isVisible());
        list->hide();
    }
    // Enter on a row chooses it too.
    presenter.shown.clear();
    fmStorePreset->show();
    // The current cell is in the label column, so Enter has to work from the whole row and not
    // just from the name.
    fmStorePreset->vledPresetName->setCurrentCell(4, 0);
    QTest::keyClick(fmStorePreset->vledPresetName, Qt::Key_Return);
    EXPECT_EQ(presenter.shown, QStringList{"fmStoreName"});
    EXPECT_EQ(fmStoreName->PresetIndex, 4);
}

TEST_F(PresetDialogs, TypedNamesBecomeSevenBytes) {
    // Short names are padded with blanks to seven bytes, an empty one becomes seven blanks, and
    // percent signs must come through as plain text.
    const struct {
        QString typed;
        QByteArray stored;
    } cases[] = {
        {"", "       "},
        {"ab", "ab     "},
        {"%s%d%n", "%s%d%n "},
        {"1234567", "1234567"},
        // Four double-byte characters: the fourth would be cut in half, so
        // three go and a blank pads the seventh byte.
        {QString::fromUtf8("卡拉歌曲"), WideToAnsi(QString::fromUtf8("卡拉歌")) + ' '},
    };
    for (const auto& c : cases) {
        host.calls.clear();
        Choose(fmStorePreset, 6);
        fmStoreName->edName->setText(c.typed);
        fmStoreName->btnOKClick();
        ASSERT_EQ(host.calls.size(), 2u) << c.typed.toStdString();
        // The idle limit is raised before the store goes out, so the longer limit is already in
        // force while the unit works.
        EXPECT_EQ(host.calls[0], "idle 15");
        EXPECT_EQ(host.calls[1], "store 6 [" + c.stored.toStdString() + "]");
        EXPECT_EQ(fmStorePreset->PresetName(6), c.stored);
        // Store row 6 is U07, which sits one row lower in the recall list because of F01.
        EXPECT_EQ(fmRecallPreset->PresetName(7), c.stored);
        // The field is given what was really stored, so a name that was cut or padded shows up
        // that way.
        EXPECT_EQ(fmStoreName->edName->text(), AnsiToWide(c.stored));
    }
}

TEST_F(PresetDialogs, StoreClosesBothAndRenamesOnlyWhatTheUnitTook) {
    Choose(fmStorePreset, 2);
    fmStoreName->edName->setText("Live");
    QTest::keyClick(fmStoreName->edName, Qt::Key_Return); // Enter is OK
    EXPECT_FALSE(fmStoreName->isVisible());
    EXPECT_FALSE(fmStorePreset->isVisible());
    EXPECT_EQ(fmStorePreset->PresetName(2), "Live   ");
    EXPECT_EQ(fmRecallPreset->PresetName(3), "Live   ");

    // A store cut short: the rows keep their names.
    host.storeAccepted = false;
    host.calls.clear();
    Choose(fmStorePreset, 2);
    fmStoreName->edName->setText("Other");
    fmStoreName->btnOKClick();
    // The store was tried, unlike in the offline case, where the host gets no store call at all.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"idle 15", "store 2 [Other  ]"}));
    EXPECT_EQ(fmStorePreset->PresetName(2), "Live   ");
    EXPECT_EQ(fmRecallPreset->PresetName(3), "Live   ");
    // The list closes even though the store failed; only the names tell the two outcomes apart.
    EXPECT_FALSE(fmStorePreset->isVisible());
}

TEST_F(PresetDialogs, StoreWithoutAUnitSaysSoButRenamesInTheDemonstration) {
    TfmInformation info;
    // Wired again, this time with a message window, since this store has to report the missing
    // unit.
    WirePresetWindows(fmRecallPreset, fmStorePreset, fmStoreName, &info);
    host.online = false;
    Choose(fmStorePreset, 4);
    fmStoreName->edName->setText("Gig");
    fmStoreName->btnOKClick();
    // The idle limit is set before the dialog asks whether a unit is there, so this call appears
    // even without one.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"idle 15"}));
    EXPECT_EQ(presenter.shown.count("fmInformation"), 1);
    EXPECT_EQ(info.lbMessage->Caption(), "SID_INFO_CON_FIRST");
    EXPECT_EQ(info.MessageSign(), TfmInformation::Sign::Info);
    EXPECT_EQ(fmStorePreset->PresetName(4), "Default");
    EXPECT_FALSE(fmStorePreset->isVisible());

    // In the demonstration mode both lists take the name and nothing is sent.
    host.demonstration = true;
    host.calls.clear();
    Choose(fmStorePreset, 4);
    fmStoreName->edName->setText("Gig");
    fmStoreName->btnOKClick();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"idle 15"}));
    // The count still stands at the message from the first half: the demonstration adds none.
    EXPECT_EQ(presenter.shown.count("fmInformation"), 1);
    EXPECT_EQ(fmStorePreset->PresetName(4), "Gig    ");
    EXPECT_EQ(fmRecallPreset->PresetName(5), "Gig    ");
}

TEST_F(PresetDialogs, RecallAndCancel) {
    Choose(fmRecallPreset, 0);
    fmStoreName->btnOKClick();
    // A recall passes the row on unchanged, with 0 for F01, whereas the unit's slots start at row
    // 1.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"idle 15", "recall 0"}));
    EXPECT_FALSE(fmRecallPreset->isVisible());
    EXPECT_FALSE(fmStoreName->isVisible());
    EXPECT_EQ(fmRecallPreset->PresetName(0), "KTV1   "); // a recall renames nothing

    host.calls.clear();
    Choose(fmRecallPreset, 5);
    // Cancelling a recall closes the list along with the dialog, unlike cancelling a store below.
    fmStoreName->bnCancelClick();
    EXPECT_FALSE(fmStoreName->isVisible());
    EXPECT_FALSE(fmRecallPreset->isVisible());

    // Cancel from the store list leaves the list open for another choice.
    Choose(fmStorePreset, 5);
    QTest::keyClick(fmStoreName, Qt::Key_Escape);
    EXPECT_FALSE(fmStoreName->isVisible());
    EXPECT_TRUE(fmStorePreset->isVisible());
    fmStorePreset->bnCancelClick();
    EXPECT_FALSE(fmStorePreset->isVisible());
    // Nothing was logged since the clear above, so neither cancel touched the host, not even for
    // the idle limit.
    EXPECT_TRUE(host.calls.empty());
}
