#include "protocol/UnitFile.h"

#include "protocol/PresetFile.h"

#include <algorithm>

namespace UnitFile {

ByteSeq Build(const UnitHeader& header, const PresetSlotRecords& records,
              const std::function<bool(int slot)>& saved) {
    ByteSeq file;
    file.reserve(Size);
    file.insert(file.end(), PresetFile::Signature.begin(), PresetFile::Signature.end());
    file.insert(file.end(), header.begin(), header.end());
    for (int k = 0; k < PresetSlotRecordCount; ++k) {
        const int slot = k + 1;
        if (slot < PresetSlotRecordCount && saved && saved(slot))
            file.insert(file.end(), records[static_cast<std::size_t>(k)].begin(),
                        records[static_cast<std::size_t>(k)].end());
        else
            file.insert(file.end(), PresetSlotRecordSize, UnsavedFill);
        file.push_back(0x0D);
        file.push_back(0x0A);
    }
    return file;
}

Check Read(std::span<const std::uint8_t> file, Content& out) {
    // Every file written here is whole; a shorter one would hand the unit a
    // preset with its tail zeroed, a longer one is not ours.
    if (file.size() != Size)
        return Check::WrongSize;
    if (!PresetFile::HasSignature(file))
        return Check::WrongSignature;

    Content c;
    std::copy_n(file.begin() + HeaderAt, UnitHeaderSize, c.header.begin());
    for (int k = 0; k < PresetSlotRecordCount; ++k) {
        auto& r = c.records[static_cast<std::size_t>(k)];
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(RecordAt(k)), PresetSlotRecordSize, r.begin());
        // The download addresses a stored preset by its record's slot byte:
        // it must name the record's own place, and slot 17 is never stored.
        if (IsStoredRecord(r) && (k + 1 == PresetSlotRecordCount || r[0] != k + 1))
            return Check::ForeignRecord;
    }
    out = c;
    return Check::Ok;
}

} // namespace UnitFile
