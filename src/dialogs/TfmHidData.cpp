/*
 * Shows text lines in a list that drops its oldest entries at a limit. Posted lines gather in
 * FPending under a mutex; the first one into the empty queue starts a single-shot timer, whose
 * Flush moves the whole batch to the list on the window's own thread. AddLine and AddLines skip
 * the queue and touch the list directly, so they belong on that thread.
 */
#include "dialogs/TfmHidData.h"

#include <QListWidget>
#include <QMetaObject>
#include <QPushButton>
#include <QShowEvent>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

TfmHidData::TfmHidData(QWidget* parent) : LSecondaryWindow("fmHidData", parent) {
    setWindowTitle("Hid Data");
    resize(1012, 541);
    hbHidData = new QListWidget(this);
    hbHidData->setObjectName("hbHidData");
    hbHidData->setUniformItemSizes(true);
    QFont mono("Monospace");
    mono.setStyleHint(QFont::TypeWriter);
    hbHidData->setFont(mono);
    bnClear = new QPushButton("Clear", this);
    bnClear->setObjectName("bnClear");
    bnClear->setMinimumSize(92, 28);
    // The list takes every resize; the button keeps the bottom right corner.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(hbHidData, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bnClear);
    layout->addLayout(buttons);
    connect(bnClear, &QPushButton::clicked, this, [this] { bnClearClick(bnClear); });
    FFlushTimer = new QTimer(this);
    FFlushTimer->setSingleShot(true);
    FFlushTimer->setInterval(FlushInterval);
    connect(FFlushTimer, &QTimer::timeout, this, &TfmHidData::Flush);
}

void TfmHidData::AddLine(const QString& line) {
    AddLines({line});
}

void TfmHidData::AddLines(const QStringList& lines) {
    if (lines.isEmpty())
        return;
    // The limit is at least 1 even if LineLimit is 0 or less. With a limit of 100, 95 lines shown
    // and 10 arriving, take is 10 and drop is 5; with 150 arriving, take is 100, drop is 95 and
    // the newest 100 remain.
    const int limit = std::max(LineLimit, 1);
    const int take = std::min<int>(static_cast<int>(lines.size()), limit);
    const int drop = std::max(0, hbHidData->count() + take - limit);
    if (drop > 0)
        hbHidData->model()->removeRows(0, drop);
    hbHidData->addItems(take == lines.size() ? lines : lines.mid(lines.size() - take));
    hbHidData->setCurrentRow(hbHidData->count() - 1);
}

void TfmHidData::PostLine(const QString& line) {
    bool first;
    {
        std::lock_guard lock(FPendingMutex);
        first = FPending.isEmpty();
        FPending.append(line);
    }
    if (!first)
        return;
    // A QTimer can only be started from its own thread, so another thread queues the call there.
    if (QThread::currentThread() == thread())
        FFlushTimer->start();
    else
        QMetaObject::invokeMethod(FFlushTimer, qOverload<>(&QTimer::start), Qt::QueuedConnection);
}

void TfmHidData::Flush() {
    QStringList lines;
    {
        std::lock_guard lock(FPendingMutex);
        lines.swap(FPending);
    }
    AddLines(lines);
}

void TfmHidData::bnClearClick(QObject*) {
    {
        std::lock_guard lock(FPendingMutex);
        // Waiting lines go too, or the next flush would bring back traffic from before the click.
        FPending.clear();
    }
    hbHidData->clear();
}

void TfmHidData::showEvent(QShowEvent* e) {
    FShowing = true;
    LSecondaryWindow::showEvent(e);
}

void TfmHidData::hideEvent(QHideEvent* e) {
    FShowing = false;
    LSecondaryWindow::hideEvent(e);
}
