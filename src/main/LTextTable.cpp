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
    qsizetype index = -1;
    for (qsizetype i = 0; i < FLines.size(); ++i) {
        if (FLines[i].compare(id, Qt::CaseInsensitive) == 0) {
            index = i;
            break;
        }
    }
    // An id on the very last line has no text after it: read nothing past the end.
    if (index + 1 >= FLines.size())
        return {};
    return FLines[index + 1];
}
