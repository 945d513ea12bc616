/*
 * Checks how captions are looked up by id and how the language menu applies them. A table is a
 * flat list of lines in which a text follows its id; GetSidText picks the table by the window's
 * Language, and the menu changes Language and then rewrites the captions. The lookup rule is first
 * tested on a small list, then on the real tables, and last through the menu.
 */
#include "MainFixture.h"
#include "main/LTextTable.h"

#include <QRegularExpression>

TEST(TextTable, LookupRuleOnAFixture) {
    // Lookup returns the line after the first match. SID_A stands at indices 3 and 5, so "sid_a"
    // gives index 4, "a", and never "a again".
    const LTextTable t(
        {"SID_DISCONNECT", "Disconnect", "// SID_X comment", "SID_A", "a", "SID_A", "a again", "SID_LAST"});
    EXPECT_EQ(t.Lookup("sid_a"), "a");                     // case ignored, first match
    EXPECT_EQ(t.Lookup("SID_NONE"), "SID_DISCONNECT");     // missing: line 0
    EXPECT_EQ(t.Lookup("Disconnect"), "// SID_X comment"); // text and comment lines count too
    EXPECT_EQ(t.Lookup("SID_LAST"), "");                   // nothing past the end
    EXPECT_EQ(LTextTable().Lookup("SID_A"), "");
}

TEST_F(MainWindowTest, LookupCasesInEachLanguage) {
    struct Case {
        const char* language;
        const char* id;
        const char* text;
    };
    const Case cases[] = {
        {"English", "sid_exit", "Exit"},
        {"English", "SID_EXIT", "Exit"},
        {"ChineseGB", "sid_exit", "离开"},
        {"English", "SID_ONLINE", "SID_DISCONNECT"},
        {"ChineseGB", "SID_ONLINE", "SID_DISCONNECT"},
        {"English", "SID_NOT_THERE", "SID_DISCONNECT"},
        {"English", "SID_MUSIC_BBE", "BBE"},
        {"ChineseGB", "SID_MUSIC_BBE", "激励"},
        {"English", "SID_LANGUAGE", "语言"},
        {"ChineseGB", "SID_LANGUAGE", "Language"},
        {"English", "SID_VOL_MIC", "  Mic"},
        {"English", "SID_PANEL_MICA", " MicA"},
        {"ChineseGB", "SID_NUMBER", "     代码"},
        {"English", "SID_PARAM", "Frequency  ( ← / → )      Q(＋/－)     Gain (  ↑ / ↓  )"},
        {"ChineseGB", "SID_MIC_EFF_EFFECT5", "效果4（立体声回声+短混响）"},
        {"English", "SID_VOL_MICA+B", "MicA+B"},
        {"English", "SID_MIC_MUSIC", "Mic&&Music"},
        {"ChineseGB", "SID_IP_ADDRESS", "  IP 位址 :"},
        {"ChineseBIG5", "SID_CONNECT", "連接機器"},
        {"ChineseBIG5", "SID_ECHO_EQ", "SID_DISCONNECT"}, // lacking in the traditional table
        {"ChineseBIG5", "SID_COPY_A_TO_B", "SID_DISCONNECT"},
        {"ChineseBIG5", "SID_EXIT_OK", "確定"},
    };
    for (const Case& c : cases) {
        // Assigning Language is enough for the next GetSidText to use the other table; no menu
        // click is needed.
        fmMain->Language = c.language;
        EXPECT_EQ(fmMain->GetSidText(c.id), QString::fromUtf8(c.text)) << c.language << " " << c.id;
    }
}

TEST(TextTable, GeneratedTablesHaveTheirShape) {
    // Resources linked in from a static library are not registered by themselves; without this
    // call the ":/texts/" paths could fail to open.
    Q_INIT_RESOURCE(texts);
    const LTextTable en = LTextTable::FromFile(":/texts/english.txt");
    const LTextTable zh = LTextTable::FromFile(":/texts/simplified.txt");
    const LTextTable tw = LTextTable::FromFile(":/texts/traditional.txt");
    for (const LTextTable* t : {&en, &zh, &tw})
        ASSERT_EQ(t->Lines().value(0), "SID_DISCONNECT");
    EXPECT_EQ(en.Lines().back(), ""); // the English table ends with one empty line
    // Same ids in the same order in English and simplified.
    const QRegularExpression idLine("^SID_[A-Z0-9_+]+$");
    // The anchored pattern drops texts and comment lines. Repeated ids stay in, so the comparison
    // below covers order and duplicates: 299 + 4 + 2 = 305 entries.
    const QStringList enIds = en.Lines().filter(idLine), zhIds = zh.Lines().filter(idLine);
    // The document's ids, the four copies and the editor's own two.
    EXPECT_EQ(enIds.size(), 299 + 4 + 2);
    EXPECT_EQ(enIds, zhIds);
    EXPECT_EQ(tw.Lookup("SID_OUT1_BAL").isEmpty(), false);
    EXPECT_NE(tw.Lookup("SID_EFFECT_EQ"), "SID_DISCONNECT");
    // The second copies never win.
    EXPECT_EQ(en.Lookup("SID_EXIT"), "Exit");
    EXPECT_TRUE(en.Lines().contains("Information"));
    EXPECT_TRUE(en.Lines().contains("BBE Set"));
}

TEST_F(MainWindowTest, LanguageMenuSwitchesAndIgnoresTheCheckedItem) {
    fmMain->show();
    auto* en = fmMain->Find<LMenuItem>("English");
    auto* gb = fmMain->Find<LMenuItem>("ChineseSimplified");
    auto* tw = fmMain->Find<LMenuItem>("ChineseTraditional");
    auto* lang = fmMain->Find<LMenuItem>("LanguageSel");
    ASSERT_TRUE(en && gb && tw && lang);
    EXPECT_EQ(lang->Caption(), "Language");
    EXPECT_FALSE(tw->isVisible());

    // Re-choosing the checked item re-applies nothing.
    auto* title = fmMain->Find<LLabel>("lbFftGainInC");
    // A marker that no table supplies: if the click on the checked item applied the texts again,
    // it would be overwritten.
    title->SetCaption("untouched");
    gb->Click();
    EXPECT_EQ(title->Caption(), "untouched");
    EXPECT_EQ(fmMain->Language, "ChineseGB");

    en->Click();
    EXPECT_EQ(fmMain->Language, "English");
    EXPECT_TRUE(en->Checked());
    EXPECT_FALSE(gb->Checked());
    EXPECT_FALSE(tw->Checked());
    EXPECT_EQ(title->Caption(), "Music");
    // The language item is captioned in the other language, so that a user who can't read the
    // current one still finds it.
    EXPECT_EQ(lang->Caption(), "语言");
    EXPECT_EQ(gb->Caption(), "中文");
    EXPECT_EQ(fmMain->Find<LMenuItem>("Connect")->Caption(), "Connect");
    EXPECT_EQ(fmMain->Find<LBmpButton>("rzbMenuLink")->Caption(), "UnLink");
    // text() holds a single ampersand, while the table doubles it in "Mic&&Music".
    EXPECT_EQ(fmMain->Find<LLabel>("lbAllMute")->text(), "Mic&Music");
    EXPECT_EQ(fmMain->Find<LLabel>("lbMicBalOut3")->Caption(), "Mic");
    EXPECT_EQ(fmMain->Find<LLabel>("lbWorkingStatus")->Caption(), "Working Status : Memorize");

    // This item is no longer the checked one, so the same click that did nothing before now
    // switches back.
    gb->Click();
    EXPECT_EQ(fmMain->Find<LLabel>("lbMicBalOut3")->Caption(), "话筒量");
    EXPECT_EQ(fmMain->Find<LLabel>("lbRvbBalOut2")->Caption(), "混响量");
}
