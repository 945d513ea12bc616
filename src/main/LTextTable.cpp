#include "main/LTextTable.h"

#include <QFile>

LTextTable LTextTable::FromFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    text.remove(u'\r');
    QStringList lines = text.split(u'\n');
    // The file's final line break ends the last line; it is no line of its own.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return LTextTable(std::move(lines));
}

QString LTextTable::Lookup(const QString& id) const {
    if (FLines.isEmpty())
        return {};
    if (FFirst.isEmpty()) {
        FFirst.reserve(FLines.size());
        for (qsizetype i = 0; i < FLines.size(); ++i) {
            QString key = FLines[i].toCaseFolded();
            if (!FFirst.contains(key))
                FFirst.insert(std::move(key), i);
        }
    }
    const qsizetype index = FFirst.value(id.toCaseFolded(), -1);
    // An id on the very last line has no text after it: read nothing past the end.
    if (index + 1 >= FLines.size())
        return {};
    return FLines[index + 1];
}
