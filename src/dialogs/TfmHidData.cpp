#include "dialogs/TfmHidData.h"

#include <QListWidget>
#include <QMetaObject>
#include <QPushButton>
#include <QShowEvent>

TfmHidData::TfmHidData(QWidget* parent) : LSecondaryWindow("fmHidData", parent) {
    setWindowTitle("Hid Data");
    resize(1012, 541);
    hbHidData = new QListWidget(this);
    hbHidData->setObjectName("hbHidData");
    hbHidData->setGeometry(8, 8, 996, 489);
    hbHidData->setUniformItemSizes(true);
    QFont mono("Monospace");
    mono.setStyleHint(QFont::TypeWriter);
    hbHidData->setFont(mono);
    bnClear = new QPushButton("Clear", this);
    bnClear->setObjectName("bnClear");
    bnClear->setGeometry(912, 505, 92, 28);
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
