#pragma once

#include "protocol/LCmd.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

// The unit's 19-byte header, carried and never interpreted.
inline constexpr std::size_t UnitHeaderSize = 19;
using UnitHeader = std::array<std::uint8_t, UnitHeaderSize>;

// One stored preset as the unit handed it out: the slot number (1..17), then
// stream positions 0..1570. Position 0 is 0xFF for a stored preset.
inline constexpr std::size_t PresetSlotRecordSize = 1572;
using PresetSlotRecord = std::array<std::uint8_t, PresetSlotRecordSize>;
inline constexpr int PresetSlotRecordCount = 17;
inline constexpr std::uint8_t StoredPresetMark = 0xFF;
using PresetSlotRecords = std::array<PresetSlotRecord, PresetSlotRecordCount>;

// True when the record holds a preset the unit had stored.
inline bool IsStoredRecord(const PresetSlotRecord& r) {
    return r[1] == StoredPresetMark;
}

// A ".unt" file: signature, header, then each slot's record and a line end.
namespace UnitFile {
inline constexpr std::size_t HeaderAt = 16;
inline constexpr std::size_t FirstRecordAt = HeaderAt + UnitHeaderSize;                // 35
inline constexpr std::size_t PieceSize = PresetSlotRecordSize + 2;                     // record and CR LF
inline constexpr std::size_t Size = FirstRecordAt + PieceSize * PresetSlotRecordCount; // 26793
inline constexpr std::uint8_t UnsavedFill = 0x64;

constexpr std::size_t RecordAt(int k) {
    return FirstRecordAt + PieceSize * static_cast<std::size_t>(k);
}

// What a file holds.
struct Content {
    UnitHeader header{};
    PresetSlotRecords records{}; // index 0 = slot 1
    bool operator==(const Content&) const = default;
};

enum class Check {
    Ok,
    WrongSize,      // not a whole file: cut short or with bytes behind it
    WrongSignature, // not one of ours
    ForeignRecord,  // a stored preset in a place it cannot come from
};

// The whole file. A slot (1..17) for which saved() is false is written as
// filler; slot 17 never counts as saved.
ByteSeq Build(const UnitHeader& header, const PresetSlotRecords& records,
              const std::function<bool(int slot)>& saved);

// Reads a file; on anything but Ok, out is left as it was.
Check Read(std::span<const std::uint8_t> file, Content& out);
} // namespace UnitFile
