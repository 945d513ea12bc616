#pragma once
#include "dialogs/LSecondaryWindow.h"

#include <atomic>

class QListWidget;
class QPushButton;

// The traffic monitor: one line per frame written or read while it shows.
class TfmHidData : public LSecondaryWindow {
    Q_OBJECT
public:
    // Past this many lines the oldest go.
    static constexpr int MaxLines = 100000;

    explicit TfmHidData(QWidget* parent = nullptr);
    int LineLimit = MaxLines;

    // Any thread: whether lines are wanted now.
    [[nodiscard]] bool Showing() const { return FShowing.load(); }
    // Main thread: appends the line and selects it, which scrolls it into view.
    void AddLine(const QString& line);
    // Any thread: the line reaches the list on the main thread.
    void PostLine(const QString& line);
    void bnClearClick(QObject* Sender);

    QListWidget* hbHidData = nullptr;
    QPushButton* bnClear = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    std::atomic<bool> FShowing{false};
};

inline TfmHidData* fmHidData = nullptr;
