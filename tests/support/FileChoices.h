#pragma once
#include "platform/FilePresenter.h"

#include <QString>
#include <QStringList>

// Chooses the files a test names and keeps the messages it is shown.
struct FileChoices : LFilePresenter {
    QString open, save;
    QStringList messages;
    QString OpenFile(const QString&) override { return open; }
    QString SaveFile(const QString&, const QString&) override { return save; }
    QString ChooseFolder() override { return {}; }
    void ShowMessage(const QString& text) override { messages << text; }
};
