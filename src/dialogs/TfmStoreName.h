#pragma once
// Shows the chosen preset's name, lets it be edited when storing, and
// confirms the store or the recall.
#include "dialogs/LSecondaryWindow.h"

#include <QByteArray>
#include <cstdint>

class LLabel;
class LBmpButton;
class QLineEdit;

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

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void reject() override;

private:
    // Both lists show the new name of user preset index.
    static void RenameRows(int index, const QByteArray& name);
};

inline TfmStoreName* fmStoreName = nullptr;
