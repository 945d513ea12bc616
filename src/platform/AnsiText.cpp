/*
 * Converts between QString and GBK bytes with Qt's codecs, falling back to Latin-1 where Qt offers
 * no GBK codec.
 */
#include "platform/AnsiText.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
constexpr const char* CodePage = "GBK";
}

QByteArray WideToAnsi(const QString& text) {
    QStringEncoder e(CodePage, QStringConverter::Flag::Stateless);
    if (!e.isValid())
        return text.toLatin1();
    return e.encode(text);
}

QString AnsiToWide(QByteArrayView bytes) {
    QStringDecoder d(CodePage, QStringConverter::Flag::Stateless);
    if (!d.isValid())
        return QString::fromLatin1(bytes);
    return d.decode(bytes);
}

QString UnitNameToWide(QByteArrayView bytes) {
    // The blanks go into a copy. A GBK trail byte is 0x40 or above and not 0x7F, so no double-byte
    // character is broken.
    QByteArray shown(bytes.data(), bytes.size());
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return AnsiToWide(shown);
}

QByteArray WideToAnsiCut(const QString& text, int maxBytes) {
    QByteArray out;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is one character.
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray c = WideToAnsi(text.mid(i, n));
        // With maxBytes 5 and three double-byte characters, the third would make 6, so 4 bytes are
        // returned.
        if (out.size() + c.size() > maxBytes)
            break;
        out += c;
        i += n;
    }
    return out;
}
