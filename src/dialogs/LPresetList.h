#pragma once
// The two preset lists: one row per preset, a number and a 7-byte name. The
// names are kept as the unit's bytes; what the rows show is made from them.
#include "dialogs/LSecondaryWindow.h"

#include <QByteArray>
#include <QTableWidget>
#include <functional>
#include <vector>

class LLabel;
class LBmpButton;
class TfmInformation;
class TfmStoreName;
struct StoreNameResult;

// Enter on a row selects it like a click.
class LPresetGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit LPresetGrid(QWidget* parent = nullptr);
    std::function<void(int row)> OnSelectRow;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

class LPresetList : public LSecondaryWindow {
    Q_OBJECT
public:
    static constexpr int NameLength = 7;
    static constexpr int RowBytes = 20; // 18 bytes of text, CR LF

    // firstFactory: row 0 is F01 and the user presets follow.
    LPresetList(const QString& name, bool firstFactory, const char* captionSid, QWidget* parent = nullptr);

    int RowCount() const { return int(FNames.size()); }
    // Rewrites row `row`'s name: exactly 7 bytes, control bytes shown as
    // blanks so that no name can split or shift the rows. Rows the list does
    // not have are left alone.
    void SetPresetName(int row, const QByteArray& name);
    QByteArray PresetName(int row) const;
    // The slot label of a row: "F01", "U01".."U16".
    QString RowLabel(int row) const;
    // The whole list as text, 20 bytes a row ("     U01=  Default" CR LF).
    QByteArray Text() const;

    void FormShow() override;
    // A data row chosen (0 = first row): opens the naming dialog on it.
    void vledPresetNameSelectCell(int row);
    void bnCancelClick();

    LLabel* lPresetSelect = nullptr;
    LPresetGrid* vledPresetName = nullptr;
    LBmpButton* bnCancel = nullptr;
    // Handed by WirePresetWindows: the naming dialog a row opens, the
    // information window, and the rename of a user preset in both lists.
    TfmStoreName* NameWindow = nullptr;
    TfmInformation* Information = nullptr;
    std::function<void(int index, const QByteArray& name)> RenameRows;

private:
    void ShowRow(int row);
    // The naming dialog's answer: the store or the recall goes ahead.
    void NameChosen(const StoreNameResult& result);
    bool FFirstFactory;
    const char* FCaptionSid;
    std::vector<QByteArray> FNames;
};

// Exactly 7 bytes: cut after the 7th, padded with blanks.
QByteArray PresetNameBytes(const QByteArray& name);
