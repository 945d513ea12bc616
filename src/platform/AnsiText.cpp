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
