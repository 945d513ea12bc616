#include "dialogs/TfmHidData.h"

#include <QListWidget>
#include <QMetaObject>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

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
}

void TfmHidData::AddLine(const QString& line) {
    while (hbHidData->count() >= std::max(LineLimit, 1))
        delete hbHidData->takeItem(0);
    hbHidData->addItem(line);
    hbHidData->setCurrentRow(hbHidData->count() - 1);
}

void TfmHidData::PostLine(const QString& line) {
    QMetaObject::invokeMethod(
        this, [this, line] { AddLine(line); }, Qt::QueuedConnection);
}

void TfmHidData::bnClearClick(QObject*) {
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
