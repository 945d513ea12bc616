#pragma once
#include "dialogs/LSecondaryWindow.h"

#include <QStringList>

#include <atomic>
#include <mutex>

class QListWidget;
class QPushButton;
class QTimer;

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
    // Main thread: appends the lines and selects the last, which scrolls it
    // into view.
    void AddLine(const QString& line);
    void AddLines(const QStringList& lines);
    // Any thread: the line reaches the list on the main thread, with the
    // others posted within FlushInterval, so that a busy link costs the list
    // one change per batch rather than one per frame.
    void PostLine(const QString& line);
    static constexpr int FlushInterval = 50; // ms
    void bnClearClick(QObject* Sender);

    QListWidget* hbHidData = nullptr;
    QPushButton* bnClear = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void Flush();

    std::atomic<bool> FShowing{false};
    QTimer* FFlushTimer = nullptr;
    // Guards FPending between the posting threads and the flush.
    std::mutex FPendingMutex;
    QStringList FPending;
};

inline TfmHidData* fmHidData = nullptr;
