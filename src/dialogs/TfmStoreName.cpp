#include "dialogs/TfmStoreName.h"

#include "dialogs/DialogBuild.h"
#include "dialogs/LPresetList.h"
#include "dialogs/TfmInformation.h"
#include "dialogs/TfmRecallPreset.h"
#include "dialogs/TfmStorePreset.h"
#include "platform/AnsiText.h"
#include "platform/Controls.h"
#include "platform/ControlsPresenter.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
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
            return true;
        }
    }
    return LSecondaryWindow::eventFilter(watched, e);
}

void TfmStoreName::reject() {
    bnCancelClick();
}

void TfmStoreName::btnOKClick() {
    const QByteArray name = PresetNameBytes(WideToAnsiCut(edName->text(), LPresetList::NameLength));
    edName->setText(AnsiToWide(name));
    IPresetHost* host = PresetHost();
    if (host)
        host->SetLinkIdleLimit(15);
    const bool online = host && host->IsOnline();
    const int index = PresetIndex;
    if (StoreMode == 1) {
        if (online && fmStorePreset)
            fmStorePreset->hide();
        done(QDialog::Accepted);
        if (fmStorePreset)
            fmStorePreset->done(QDialog::Accepted);
        if (!online) {
            if (host && host->IsDemonstration()) {
                RenameRows(index, name);
            } else if (fmInformation) {
                // Nothing can be stored without a unit; say so rather than do nothing.
                fmInformation->SetMessage(Sid("SID_INFO_CON_FIRST"), TfmInformation::Sign::Info);
                Presenter().ShowModal(fmInformation);
            }
            return;
        }
        // A store the unit did not take renames nothing.
        if (host && host->StorePreset(index, name))
            RenameRows(index, name);
        return;
    }
    if (online && fmRecallPreset)
        fmRecallPreset->hide();
    done(QDialog::Accepted);
    if (fmRecallPreset)
        fmRecallPreset->done(QDialog::Accepted);
    if (host)
        host->RecallPreset(index);
}

void TfmStoreName::RenameRows(int index, const QByteArray& name) {
    if (fmRecallPreset)
        fmRecallPreset->SetPresetName(index + 1, name);
    if (fmStorePreset)
        fmStorePreset->SetPresetName(index, name);
}

void TfmStoreName::bnCancelClick() {
    done(QDialog::Rejected);
    if (StoreMode == 0 && fmRecallPreset)
        fmRecallPreset->done(QDialog::Rejected);
}
