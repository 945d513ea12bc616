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
