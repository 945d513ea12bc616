/*
 * Lets the user name a preset, or merely confirm it when StoreMode is not 1, and reports the
 * outcome through OnResult. OK, Return in the field, Cancel and Esc all end in btnOKClick or
 * bnCancelClick, which close the window before they report. WirePresetWindows connects this window
 * with the two preset lists and keeps their names in step.
 */
#include "dialogs/TfmStoreName.h"

#include "dialogs/DialogBuild.h"
#include "dialogs/LPresetList.h"
#include "dialogs/TfmRecallPreset.h"
#include "dialogs/TfmStorePreset.h"
#include "platform/AnsiText.h"
#include "platform/Controls.h"
#include "platform/ControlsPresenter.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
// Borrowed, not owned: whoever sets it has to keep the host alive or set null again.
IPresetHost* presetHost = nullptr;
}

void SetPresetHost(IPresetHost* host) {
    presetHost = host;
}
IPresetHost* PresetHost() {
    return presetHost;
}

TfmStoreName::TfmStoreName(QWidget* parent) : LSecondaryWindow("fmStoreName", parent) {
    // Shown without waiting over a modal list, and still the one that takes input.
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(320, 150);
    lblPresetName = new LLabel(this);
    lblPresetName->setObjectName("lblPresetName");
    lblPresetName->setGeometry(16, 12, 288, 22);
    QFont f = lblPresetName->font();
    f.setBold(true);
    f.setPixelSize(15);
    lblPresetName->setFont(f);
    lTitle = new LLabel(this);
    lTitle->setObjectName("lTitle");
    lTitle->setGeometry(16, 50, 70, 26);
    lTitle->SetFontColor(Theme::Value);
    edName = new QLineEdit(this);
    edName->setObjectName("edName");
    edName->setGeometry(90, 50, 214, 26);
    edName->setMaxLength(LPresetList::NameLength);
    edName->setStyleSheet("QLineEdit { background: #0b0f14; color: #7fe3ff; border: 1px solid #333c4a;"
                          " border-radius: 3px; padding: 0 4px; selection-background-color: #2fb8e8; }"
                          "QLineEdit:disabled { color: #8693a3; background: #0e1319; }");
    edName->installEventFilter(this);
    btnOK = MakeButton(this, "btnOK", QString(), QRect(114, 104, 90, 30));
    btnOK->OnClick = [this](QObject*) { btnOKClick(); };
    bnCancel = MakeButton(this, "bnCancel", QString(), QRect(214, 104, 90, 30));
    bnCancel->OnClick = [this](QObject*) { bnCancelClick(); };
}

// Strips spaces and carriage returns from the end in any mix, so "HALL \r " shows as "HALL"; a
// name of nothing else leaves the field empty.
void TfmStoreName::ShowPresetName(const QByteArray& name) {
    QByteArray n = name;
    while (!n.isEmpty() && (n.back() == ' ' || n.back() == '\r'))
        n.chop(1);
    edName->setText(AnsiToWide(n));
}

void TfmStoreName::FormShow() {
    setWindowTitle(Sid("SID_PST_NAME"));
    lblPresetName->SetCaption(Sid("SID_PST_NAME"));
    btnOK->SetCaption(Sid("SID_EXIT_OK"));
    bnCancel->SetCaption(Sid("SID_EXIT_CANCEL"));
    FormActivate();
}

void TfmStoreName::FormActivate() {
    // Runs at each activation as well as on showing, so coming back to the window selects the
    // whole name again.
    edName->setEnabled(StoreMode == 1);
    if (StoreMode == 1) {
        edName->setFocus();
        edName->selectAll();
    }
}

bool TfmStoreName::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return LSecondaryWindow::event(e);
}

bool TfmStoreName::eventFilter(QObject* watched, QEvent* e) {
    if (watched == edName && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnOKClick();
            // Consumes the key, so the dialog's own Return handling cannot act on it a second
            // time.
            return true;
        }
    }
    return LSecondaryWindow::eventFilter(watched, e);
}

void TfmStoreName::reject() {
    // Esc has to report through OnResult as well; bnCancelClick calls done(), not reject(), so
    // this does not recurse.
    bnCancelClick();
}

void TfmStoreName::btnOKClick() {
    // The limit is applied again because the field counts characters, while one character may take
    // several bytes in an ANSI code page.
    const QByteArray name = PresetNameBytes(WideToAnsiCut(edName->text(), LPresetList::NameLength));
    edName->setText(AnsiToWide(name));
    IPresetHost* host = PresetHost();
    if (host)
        host->SetLinkIdleLimit(15);
    // Collected before done(), so whatever reacts to the closing cannot change what is reported.
    // Without a host the online flag is false.
    const StoreNameResult result{true, PresetIndex, name, host && host->IsOnline()};
    done(QDialog::Accepted);
    if (OnResult)
        OnResult(result);
}

void TfmStoreName::bnCancelClick() {
    done(QDialog::Rejected);
    if (OnResult)
        OnResult(StoreNameResult{false, PresetIndex, {}, false});
}

void WirePresetWindows(TfmRecallPreset* recall, TfmStorePreset* store, TfmStoreName* name,
                       TfmInformation* information) {
    // Row index + 1 of the recall list is row index of the store list: F01 comes first.
    auto rename = [recall, store](int index, const QByteArray& text) {
        // Either list may be null. Index 4, preset U05, is row 5 in the recall list and row 4 in
        // the store list.
        if (recall)
            recall->SetPresetName(index + 1, text);
        if (store)
            store->SetPresetName(index, text);
    };
    for (LPresetList* list : {static_cast<LPresetList*>(recall), static_cast<LPresetList*>(store)}) {
        if (!list)
            continue;
        list->NameWindow = name;
        list->Information = information;
        // Both lists get the same function, so a rename from either one reaches both. It holds
        // bare pointers, so both windows have to outlive its use.
        list->RenameRows = rename;
    }
}
