/*
 * Switches the program's language while it runs. A menu click stores the new language name, moves
 * the check marks and calls ApplyLanguage, which pushes fresh texts into labels, controls, menu
 * items and EQ views. Those texts come from GetSidText, which reads Language at the moment of the
 * call, so Language has to be set before ApplyLanguage runs. Qt's own dialogs are switched in the
 * same pass, through a translator held in static state.
 */
#include "main/MainInventory.h"
#include "main/TfmMain.h"

#include "controls/TMyPEQGain.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Qt's own dialogs (file choosers, message-box buttons) follow the editor's
// language; without the translation files they simply stay in English.
void FollowWithQtDialogs(const QString& language) {
    static QTranslator* installed = nullptr;
    static QString current = "English";
    // Returning before current is stored means that a call made without an application object
    // leaves no trace, and a later one still installs the translator.
    if (language == current || !QCoreApplication::instance())
        return;
    current = language;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    if (language == "English")
        return;
    // installTranslator takes no ownership, so the pointer is kept for the next switch to remove
    // and delete.
    auto* t = new QTranslator;
    const QString file = language == "ChineseBIG5" ? "qtbase_zh_TW" : "qtbase_zh_CN";
    if (t->load(file, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(t))
        installed = t;
    else
        delete t;
}

} // namespace

QString TfmMain::GetSidText(const QString& id) const {
    // A name other than the two tested here, such as ChineseGB, reads table 1.
    const int table = Language == "English" ? 0 : Language == "ChineseBIG5" ? 2 : 1;
    return FTables[table].Lookup(id);
}

void TfmMain::ChineseSimplifiedClick(QObject* Sender) {
    auto* item = qobject_cast<LMenuItem*>(Sender);
    if (!item)
        return;
    switch (ControlTag(item)) {
    case 0:
        Language = "ChineseGB";
        break;
    case 1:
        Language = "ChineseBIG5";
        break;
    case 2:
        Language = "English";
        break;
    default:
        return;
    }
    if (item->Checked())
        return;
    for (const char* n : {"ChineseSimplified", "ChineseTraditional", "English"})
        if (auto* m = Find<LMenuItem>(n))
            m->SetChecked(m == item);
    ApplyLanguage();
    for (int c = 0; c < 9; ++c)
        if (auto* peq = Find<TMyPEQGain>("peqPeq" + ChannelSuffix(c)))
            peq->update();
}

void TfmMain::ApplyLanguage() {
    // LLabel is a QLabel and no LControlBase, so each kind needs its own cast. An unknown name
    // gives null, which fails all three casts and is skipped.
    auto set = [this](const QString& name, const QString& text) {
        QObject* o = FindObject(name);
        if (auto* l = qobject_cast<LLabel*>(o))
            l->SetCaption(text);
        else if (auto* b = qobject_cast<LControlBase*>(o))
            b->SetCaption(text);
        else if (auto* m = qobject_cast<LMenuItem*>(o))
            m->SetCaption(text);
    };

    FollowWithQtDialogs(Language);
    ApplyStateTexts();

    // Fixed rows: every control whose row names a text id.
    for (const ControlSpec& s : MainInventory())
        if (!s.sid.isEmpty())
            set(s.name, GetSidText(s.sid));
    for (auto [item, sid] : {std::pair{"Memorize", "SID_MEMORY_MEG"}, std::pair{"Forget", "SID_FORGET_MEG"},
                             std::pair{"U01", "SID_U01_MEG"}})
        if (auto* m = Find<LMenuItem>(item))
            m->SetHint(GetSidText(sid));

    for (int c = 0; c < 9; ++c) {
        auto* peq = Find<TMyPEQGain>("peqPeq" + ChannelSuffix(c));
        if (!peq)
            continue;
        for (int k = 0; k < 5; ++k)
            peq->SetEqTypeString(GetSidText(QString("SID_EQ_TYPE%1").arg(k)), k);
        peq->SetBypassString(GetSidText("SID_EQ_BYPASS"));
        peq->ChangeLanguage();
    }
}
