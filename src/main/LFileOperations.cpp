/*
 * Runs the dialogs and the disk work for preset and unit files. A save takes its bytes from the
 * model first, then asks for a name, completes the extension and writes through a temporary file.
 * An open asks for a name, reads a bounded number of bytes and has PresetFile or UnitFile check
 * them. An empty name from the presenter means cancelled and shows no message, while a refusal
 * shows one. Between calls only the last chosen unit file name is kept.
 */
#include "main/LFileOperations.h"

#include "platform/FilePresenter.h"
#include "protocol/LUnitControl.h"
#include "protocol/PresetFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <utility>

namespace {

constexpr int MuteAll = 13;

} // namespace

LFileOperations::LFileOperations(LFilePresenter& presenter, SidTextLookup text)
    : presenter_(presenter), text_(std::move(text)) {}

void LFileOperations::Show(const char* id) {
    const QString sid = QString::fromLatin1(id);
    // Without a lookup function the bare id is shown, so the user still gets a message.
    presenter_.ShowMessage(text_ ? text_(sid) : sid);
}

QString LFileOperations::CompleteFileName(const QString& path, const QString& ext) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = path.left(slash + 1);
    QString name = path.mid(slash + 1);
    const QString lower = QLatin1Char('.') + ext.toLower();
    const QString upper = QLatin1Char('.') + ext.toUpper();
    // With ext "prs", "/a.b/show.prs.bak" becomes "/a.b/show.prs". Only the all-lower and
    // all-upper spellings match, so "show.Prs" becomes "show.Prs.prs".
    for (qsizetype i = name.indexOf(QLatin1Char('.')); i >= 0; i = name.indexOf(QLatin1Char('.'), i + 1)) {
        const QStringView here = QStringView(name).mid(i, lower.size());
        if (here == lower || here == upper) {
            name.truncate(i);
            break;
        }
    }
    return folder + name + lower;
}

bool LFileOperations::WriteWhole(const QString& path, std::span<const std::uint8_t> bytes) {
    if (QFileInfo(path).isDir())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const auto size = static_cast<qint64>(bytes.size());
    // A short write counts as a failure. Until commit renames the temporary file, an existing
    // target keeps its old bytes.
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::optional<ByteSeq> LFileOperations::ReadAtMost(const QString& path, std::size_t limit) {
    // Folders, pipes and devices are turned away before opening, since a read from some of them
    // could block or never end.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte more than wanted tells an oversized file without reading it all.
    ByteSeq bytes(limit + 1);
    qint64 got = 0;
    while (got < static_cast<qint64>(bytes.size())) {
        // One read may give fewer bytes than asked for, so the loop runs until the buffer is full
        // or a read gives 0. With limit 100, a 40-byte file ends at 40 and a 5000-byte file at
        // 101.
        const qint64 n =
            file.read(reinterpret_cast<char*>(bytes.data()) + got, static_cast<qint64>(bytes.size()) - got);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        got += n;
    }
    bytes.resize(static_cast<std::size_t>(got));
    return bytes;
}

LFileOperations::Result LFileOperations::SavePresetFile(const LUnitControl& model) {
    // Taken before the dialog opens, so the file holds the preset as it was when the save began.
    ByteSeq bytes = model.EncodePresetImage();
    bytes.push_back(0x0D);
    bytes.push_back(0x0A);
    const QString chosen = presenter_.SaveFile(QString::fromLatin1(PresetFilter), QString());
    if (chosen.isEmpty())
        return Result::Cancelled;
    if (!WriteWhole(CompleteFileName(chosen, QStringLiteral("prs")), bytes)) {
        Show("SID_INFO_ERROR_FILE");
        return Result::Refused;
    }
    return Result::Done;
}

LFileOperations::Result LFileOperations::OpenPresetFile(LUnitControl& model,
                                                        const std::function<void()>& clearEqSelection) {
    const QString chosen = presenter_.OpenFile(QString::fromLatin1(PresetFilter));
    if (chosen.isEmpty())
        return Result::Cancelled;
    // Runs before the file is read, so it happens for a file that is then refused as well.
    if (clearEqSelection)
        clearEqSelection();
    const auto bytes = ReadAtMost(chosen, PresetFile::Size);
    if (!bytes || PresetFile::Inspect(*bytes) != PresetFile::Check::Ok) {
        Show("SID_INFO_ERROR_FILE");
        return Result::Refused;
    }
    // The model is touched only from here on, after the check has passed, and the mute is set
    // before the image is applied.
    model.SetMute(MuteAll, 1);
    model.ApplyPresetImage(PresetFile::Tail(*bytes));
    return Result::Done;
}

LFileOperations::Result LFileOperations::SaveUnitFile(const LUnitControl& model) {
    const ByteSeq bytes = model.BuildUnitFile();
    const QString chosen = presenter_.SaveFile(QString::fromLatin1(UnitFilter), lastUnitName_);
    if (chosen.isEmpty())
        return Result::Cancelled;
    // Kept as chosen, before the extension is completed, and also when the write below fails.
    lastUnitName_ = chosen;
    if (!WriteWhole(CompleteFileName(chosen, QStringLiteral("unt")), bytes)) {
        Show("SID_INFO_ERROR_FILE");
        return Result::Refused;
    }
    return Result::Done;
}

LFileOperations::Result LFileOperations::ReadUnitFile(bool online, UnitFile::Content& content) {
    if (!online) {
        Show("SID_INFO_CON_FIRST");
        return Result::Refused;
    }
    const QString chosen = presenter_.OpenFile(QString::fromLatin1(UnitFilter));
    if (chosen.isEmpty())
        return Result::Cancelled;
    const auto bytes = ReadAtMost(chosen, UnitFile::Size);
    if (!bytes || UnitFile::Read(*bytes, content) != UnitFile::Check::Ok) {
        Show("SID_INFO_ERROR_DOWNLAOD");
        return Result::Refused;
    }
    return Result::Done;
}
