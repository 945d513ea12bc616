#pragma once
// One language's text table: id lines, each followed by its text line, and
// "//" comment lines. A lookup finds the first line of the whole table equal
// to the id (letter case aside) and returns the line after it; an id the
// table lacks returns line 0.
#include <QHash>
#include <QString>
#include <QStringList>

class LTextTable {
public:
    LTextTable() = default;
    explicit LTextTable(QStringList lines) : FLines(std::move(lines)) {}
    // Reads a UTF-8 text file (or resource); an unreadable file gives an empty table.
    static LTextTable FromFile(const QString& path);
    QString Lookup(const QString& id) const;
    const QStringList& Lines() const { return FLines; }

private:
    QStringList FLines;
    // Each line, case-folded, to the index of its first occurrence; made at
    // the first lookup, since the language pass looks up every id at once.
    mutable QHash<QString, qsizetype> FFirst;
};
