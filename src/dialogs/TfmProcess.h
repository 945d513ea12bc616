#pragma once
#include "dialogs/LSecondaryWindow.h"

class QProgressBar;
class QStatusBar;

// The progress window of the transfers. It has no close box and ignores
// Escape: only its callers close or hide it.
class TfmProcess : public LSecondaryWindow {
    Q_OBJECT
public:
    explicit TfmProcess(QWidget* parent = nullptr);
    void FormShow() override;

    // Position and Max as the transfers set them; the bar's colour changes
    // at 70 % and 90 % of Max.
    void SetPosition(int position);
    [[nodiscard]] int Position() const;
    void SetMax(int max);
    [[nodiscard]] int Max() const;
    void SetStatusText(const QString& text);
    [[nodiscard]] QString StatusText() const;

    // Closes the window whether it runs modal or modeless; a close that comes
    // before a delayed showing also cancels that showing.
    void CloseProcess();
    // The delayed showing checks this; CloseProcess clears it.
    bool ShowWanted = false;

    QProgressBar* ProgressBar = nullptr;
    QStatusBar* StatusBar = nullptr;

protected:
    void reject() override {}
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void UpdateLevel();
    bool FClosing = false;
    const char* FColour = nullptr; // the one in the bar's style sheet
};

inline TfmProcess* fmProcess = nullptr;
