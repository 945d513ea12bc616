/*
 * Builds a resizable window filled by one read-only text box inside a 10-pixel margin; Memo1 gives
 * access to the text.
 */
#include "dialogs/TfmMemo.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

TfmMemo::TfmMemo(QWidget* parent) : LSecondaryWindow("fmMemo", parent) {
    setWindowTitle("Memo");
    resize(420, 300);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    layout->addWidget(Memo1);
}
