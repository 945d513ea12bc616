#include "platform/FilePresenter.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QSettings>

void KeepNoDialogSettings() {
    // Qt's file dialog saves its history and view into QtProject.conf when it
    // closes; with the user-scope settings pointed below a file, that write
    // finds no folder and nothing is kept.
    for (QSettings::Format f : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(f, QSettings::UserScope, QStringLiteral("/dev/null"));
}

namespace {

// Qt's own dialog, drawn like the rest of the editor and in its language.
QString Choose(QWidget* parent, QFileDialog::AcceptMode accept, QFileDialog::FileMode mode,
               const QString& filter, const QString& initialName) {
    QFileDialog d(parent, QString(), QString(), filter);
    d.setOption(QFileDialog::DontUseNativeDialog);
    if (mode == QFileDialog::Directory)
        d.setOption(QFileDialog::ShowDirsOnly);
    d.setAcceptMode(accept);
    d.setFileMode(mode);
    if (!initialName.isEmpty())
        d.selectFile(initialName);
    if (d.exec() != QDialog::Accepted)
        return {};
    return d.selectedFiles().value(0);
}

} // namespace

QString LDialogFilePresenter::OpenFile(const QString& filter) {
    return Choose(parent_, QFileDialog::AcceptOpen, QFileDialog::ExistingFile, filter, {});
}

QString LDialogFilePresenter::SaveFile(const QString& filter, const QString& initialName) {
    return Choose(parent_, QFileDialog::AcceptSave, QFileDialog::AnyFile, filter, initialName);
}

QString LDialogFilePresenter::ChooseFolder() {
    return Choose(parent_, QFileDialog::AcceptOpen, QFileDialog::Directory, {}, {});
}

void LDialogFilePresenter::ShowMessage(const QString& text) {
    QMessageBox::information(parent_, QString(), text);
}
