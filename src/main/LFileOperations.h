#pragma once

#include "protocol/UnitFile.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

class LFilePresenter;
class LUnitControl;

// Text of a text id in the current language.
using SidTextLookup = std::function<QString(const QString& id)>;

// The File menu's preset and unit files: choosing, reading, writing and the
// messages. A file is written whole or not at all; a refused file changes
// nothing.
class LFileOperations {
public:
    enum class Result { Cancelled, Refused, Done };

    static constexpr const char* PresetFilter = "*.prs";
    static constexpr const char* UnitFilter = "*.unt";

    LFileOperations(LFilePresenter& presenter, SidTextLookup text);

    // Save entry: the model's preset as a ".prs" file. The model is not changed.
    Result SavePresetFile(const LUnitControl& model);

    // Open entry, up to the decode: clears the EQ selection once a file is
    // chosen, then loads and sends it. On Done the caller refills its controls
    // with sending suppressed, sets its file-load mark and, when online, shows
    // the progress window.
    Result OpenPresetFile(LUnitControl& model, const std::function<void()>& clearEqSelection = {});

    // The upload's finish: the model's header and saved slots as a ".unt"
    // file. The dialog starts with the last name chosen.
    Result SaveUnitFile(const LUnitControl& model);

    // Download entry, up to the copies: on Done, content holds the file's
    // header and records and the caller starts the download; otherwise content
    // is as it was.
    Result ReadUnitFile(bool online, UnitFile::Content& content);

    // Cuts the file name at the first "." followed by ext or by EXT, then
    // appends "." + ext (ext in lower case). Folders in the path are left alone.
    static QString CompleteFileName(const QString& path, const QString& ext);
    // Through a temporary file beside the target, renamed over it when whole.
    static bool WriteWhole(const QString& path, std::span<const std::uint8_t> bytes);
    // A regular file's bytes if it holds at most limit bytes; limit + 1 bytes
    // when it holds more; nothing when it cannot be read as a file.
    static std::optional<ByteSeq> ReadAtMost(const QString& path, std::size_t limit);

    const QString& LastUnitFileName() const { return lastUnitName_; }

private:
    void Show(const char* id);

    LFilePresenter& presenter_;
    SidTextLookup text_;
    QString lastUnitName_;
};
