#include "platform/FilePresenter.h"

#include <QFileDialog>
#include <QMessageBox>

QString LDialogFilePresenter::OpenFile(const QString& filter) {
    return QFileDialog::getOpenFileName(parent_, QString(), QString(), filter);
}

QString LDialogFilePresenter::SaveFile(const QString& filter, const QString& initialName) {
    return QFileDialog::getSaveFileName(parent_, QString(), initialName, filter);
}

QString LDialogFilePresenter::ChooseFolder() {
    return QFileDialog::getExistingDirectory(parent_);
}

void LDialogFilePresenter::ShowMessage(const QString& text) {
    QMessageBox::information(parent_, QString(), text);
}
