/*
 * Lists presets in a grid and turns a chosen row into a recall or a store. A click or Enter opens
 * the naming dialog on that row, and its answer comes back through OnResult to NameChosen, which
 * calls the preset host. FFirstFactory selects the role: set, the list recalls and has a factory
 * row ahead of 16 user rows; clear, it stores to the 16 user rows. FNames holds the names as
 * bytes, and the grid cells are rebuilt from it after a change.
 */
#include "dialogs/LPresetList.h"

#include "dialogs/DialogBuild.h"
#include "dialogs/TfmInformation.h"
#include "dialogs/TfmStoreName.h"
#include "platform/AnsiText.h"
#include "platform/Controls.h"
#include "platform/ControlsPresenter.h"

#include <QHeaderView>
#include <QKeyEvent>

// "Rock" gains three blanks, while "Karaoke1" loses its last byte.
QByteArray PresetNameBytes(const QByteArray& name) {
    QByteArray n = name.left(LPresetList::NameLength);
    while (n.size() < LPresetList::NameLength)
        n.append(' ');
    return n;
}

LPresetGrid::LPresetGrid(QWidget* parent) : QTableWidget(parent) {}

void LPresetGrid::keyPressEvent(QKeyEvent* e) {
    // currentRow is -1 while no cell is current; Enter then goes to the base class. A handled
    // Enter stops here and does not travel on to the dialog.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && currentRow() >= 0) {
        if (OnSelectRow)
            OnSelectRow(currentRow());
        return;
    }
    QTableWidget::keyPressEvent(e);
}

LPresetList::LPresetList(const QString& name, bool firstFactory, const char* captionSid, QWidget* parent)
    : LSecondaryWindow(name, parent), FFirstFactory(firstFactory), FCaptionSid(captionSid) {
    const int rows = firstFactory ? 17 : 16;
    // Both initial names are already 7 bytes long, the length Text relies on for its fixed-width
    // rows.
    FNames.assign(rows, QByteArray("Default"));
    if (firstFactory)
        FNames[0] = QByteArray("KTV1   ");

    setFixedSize(300, 470);
    lPresetSelect = new LLabel(this);
    lPresetSelect->setObjectName("lPresetSelect");
    lPresetSelect->setGeometry(16, 12, 268, 24);
    QFont f = lPresetSelect->font();
    f.setBold(true);
    f.setPixelSize(15);
    lPresetSelect->setFont(f);

    vledPresetName = new LPresetGrid(this);
    vledPresetName->setObjectName("vledPresetName");
    vledPresetName->setGeometry(16, 44, 268, 370);
    vledPresetName->setColumnCount(2);
    vledPresetName->setRowCount(rows);
    vledPresetName->verticalHeader()->setVisible(false);
    vledPresetName->horizontalHeader()->setStretchLastSection(true);
    vledPresetName->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    vledPresetName->setColumnWidth(0, 80);
    vledPresetName->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vledPresetName->setSelectionBehavior(QAbstractItemView::SelectRows);
    vledPresetName->setSelectionMode(QAbstractItemView::SingleSelection);
    vledPresetName->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    vledPresetName->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vledPresetName->setStyleSheet(
        "QTableWidget { background: #0b0f14; color: #d8dfe8; gridline-color: #333c4a;"
        " border: 1px solid #333c4a; selection-background-color: #2fb8e8; selection-color: #000; }"
        "QHeaderView::section { background: #242a34; color: #8fa6bd; border: none;"
        " border-right: 1px solid #333c4a; padding: 3px; }");
    // The rows must exist and FNames must be filled before this, since ShowRow reads a name and
    // sets items in an existing row.
    for (int r = 0; r < rows; ++r)
        ShowRow(r);
    vledPresetName->OnSelectRow = [this](int row) { vledPresetNameSelectCell(row); };
    connect(vledPresetName, &QTableWidget::cellClicked, this,
            [this](int row, int) { vledPresetNameSelectCell(row); });

    bnCancel = MakeButton(this, "bnCancel", QString(), QRect(194, 426, 90, 30));
    bnCancel->OnClick = [this](QObject*) { bnCancelClick(); };
}

// The factory row shifts the numbering: row 3 is "U03" in the recall list but "U04" in the store
// list.
QString LPresetList::RowLabel(int row) const {
    if (FFirstFactory)
        return row == 0 ? QStringLiteral("F01") : QString::asprintf("U%02d", row);
    return QString::asprintf("U%02d", row + 1);
}

// The table owns its items and deletes the ones that setItem replaces, so a row can be redrawn any
// number of times.
void LPresetList::ShowRow(int row) {
    auto* number = new QTableWidgetItem(RowLabel(row));
    number->setTextAlignment(Qt::AlignCenter);
    number->setForeground(Theme::Value);
    vledPresetName->setItem(row, 0, number);
    vledPresetName->setItem(row, 1, new QTableWidgetItem(AnsiToWide(FNames[row])));
}

void LPresetList::SetPresetName(int row, const QByteArray& name) {
    if (row < 0 || row >= RowCount())
        return;
    QByteArray n = PresetNameBytes(name);
    for (char& c : n)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    FNames[row] = n;
    ShowRow(row);
}

QByteArray LPresetList::PresetName(int row) const {
    return row >= 0 && row < RowCount() ? FNames[row] : QByteArray();
}

QByteArray LPresetList::Text() const {
    QByteArray t;
    // Five blanks, a 3-character label, "=  ", 7 name bytes and CR LF add up to the 20 of
    // RowBytes.
    for (int r = 0; r < RowCount(); ++r)
        t += "     " + RowLabel(r).toLatin1() + "=  " + FNames[r] + "\r\n";
    return t;
}

void LPresetList::FormShow() {
    setWindowTitle(Sid(FCaptionSid));
    lPresetSelect->SetCaption(Sid(FCaptionSid));
    bnCancel->SetCaption(Sid("SID_CANCEL"));
    vledPresetName->setHorizontalHeaderLabels({Sid("SID_NUMBER"), Sid("SID_NAME")});
}

void LPresetList::vledPresetNameSelectCell(int row) {
    if (!NameWindow || row < 0 || row >= RowCount())
        return;
    NameWindow->ShowPresetName(FNames[row]);
    NameWindow->SetPresetIndex(row);
    NameWindow->lTitle->SetCaption(RowLabel(row) + " : ");
    NameWindow->SetStoreMode(FFirstFactory ? 0 : 1);
    // Set again on each selection, so the answer reaches the list that opened the dialog even if
    // another list uses the same window.
    NameWindow->OnResult = [this](const StoreNameResult& r) { NameChosen(r); };
    Presenter().Show(NameWindow);
}

void LPresetList::NameChosen(const StoreNameResult& r) {
    if (!r.Confirmed) {
        // The recall list closes with its naming dialog; the store list stays for another row.
        if (FFirstFactory)
            done(QDialog::Rejected);
        return;
    }
    IPresetHost* host = PresetHost();
    if (r.Online)
        hide();
    // The list closes before the host is called, so it is already gone while a recall or store
    // runs or the information window is up.
    done(QDialog::Accepted);
    if (FFirstFactory) {
        if (host)
            host->RecallPreset(r.Index);
        return;
    }
    // Offline, a demonstration changes only the displayed names, and StorePreset is not called.
    // Online, StorePreset is tested ahead of RenameRows, so the store happens even when no rename
    // callback is set.
    if (!r.Online) {
        if (host && host->IsDemonstration()) {
            if (RenameRows)
                RenameRows(r.Index, r.Name);
        } else if (Information) {
            // Nothing can be stored without a unit; say so rather than do nothing.
            Information->SetMessage(Sid("SID_INFO_CON_FIRST"), TfmInformation::Sign::Info);
            Presenter().ShowModal(Information);
        }
        return;
    }
    // A store the unit did not take renames nothing.
    if (host && host->StorePreset(r.Index, r.Name) && RenameRows)
        RenameRows(r.Index, r.Name);
}

void LPresetList::bnCancelClick() {
    // The window object is reused, so the focus goes back to the grid for the next showing.
    vledPresetName->setFocus();
    done(QDialog::Rejected);
}
