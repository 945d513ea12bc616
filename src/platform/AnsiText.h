#pragma once
// Text in the code page the unit's names and the typed names use (GBK, the
// simplified Chinese ANSI code page), byte for byte.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

QByteArray WideToAnsi(const QString& text);
// A double-byte character cut in half shows as U+FFFD; the bytes are kept
// by whoever holds them.
QString AnsiToWide(QByteArrayView bytes);

// A name's bytes as the unit keeps them, shown the same everywhere: bytes
// below 0x20 and 0x7F are blanks, the rest is read in the code page.
QString UnitNameToWide(QByteArrayView bytes);
// The text in the code page, cut after the last whole character that fits
// in maxBytes, so that no double-byte character is split.
QByteArray WideToAnsiCut(const QString& text, int maxBytes);
