#pragma once
// Shows the chosen preset's name, lets it be edited when storing, and
// confirms the store or the recall.
#include "dialogs/LSecondaryWindow.h"

#include <QByteArray>
#include <cstdint>
#include <functional>

class LLabel;
class LBmpButton;
class QLineEdit;
class TfmInformation;
class TfmRecallPreset;
class TfmStorePreset;

// What the preset dialogs need of the main window.
class IPresetHost {
public:
    virtual ~IPresetHost() = default;
    // True once the unit has stored it.
    virtual bool StorePreset(int slot, const QByteArray& name) = 0;
    virtual void RecallPreset(int preset) = 0;
    virtual void SetLinkIdleLimit(int ticks) = 0;
    virtual bool IsOnline() const = 0;
    // The operator chose to work without a unit: a store only renames the rows.
    virtual bool IsDemonstration() const { return false; }
};

// The main window installs itself; nullptr leaves the dialogs inert.
void SetPresetHost(IPresetHost* host);
IPresetHost* PresetHost();

// What the naming dialog reports to the list that opened it, once it has closed.
struct StoreNameResult {
    bool Confirmed = false;
    int Index = 0;
    // The name as stored: exactly 7 bytes.
    QByteArray Name;
    // Whether a unit was there when OK was pressed.
    bool Online = false;
};

class TfmStoreName : public LSecondaryWindow {
    Q_OBJECT
public:
    explicit TfmStoreName(QWidget* parent = nullptr);

    void ShowPresetName(const QByteArray& name);
    void SetPresetIndex(int index) { PresetIndex = index; }
    void SetStoreMode(std::uint8_t mode) { StoreMode = mode; }

    void FormShow() override;
    void FormActivate();
    void btnOKClick();
    void bnCancelClick();

    std::int32_t PresetIndex = 0;
    std::uint8_t StoreMode = 0;
    LLabel* lblPresetName = nullptr;
    LLabel* lTitle = nullptr;
    QLineEdit* edName = nullptr;
    LBmpButton* btnOK = nullptr;
    LBmpButton* bnCancel = nullptr;
    // Handed by the list that opens the dialog.
    std::function<void(const StoreNameResult&)> OnResult;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void reject() override;
};

// The two preset lists open the naming dialog, rename each other's rows and
// tell the operator through the information window; the main window hands
// them to one another here, once they exist.
void WirePresetWindows(TfmRecallPreset* recall, TfmStorePreset* store, TfmStoreName* name,
                       TfmInformation* information);

inline TfmStoreName* fmStoreName = nullptr;
