// Unit file reader over arbitrary bytes (and over a whole file with bytes
// changed): no read outside the input, a refusal leaves the content alone,
// and an accepted file writes back byte for byte.
#include "protocol/UnitFile.h"

#include "protocol/PresetFile.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

void Check(const std::vector<std::uint8_t>& bytes) {
    UnitFile::Content content;
    content.header.fill(0x5A);
    const UnitFile::Content before = content;
    const auto r = UnitFile::Read(bytes, content);
    if (r != UnitFile::Check::Ok) {
        if (!(content == before))
            std::abort();
        return;
    }
    for (int k = 0; k < PresetSlotRecordCount; ++k) {
        const auto& rec = content.records[static_cast<std::size_t>(k)];
        if (IsStoredRecord(rec) && (k == PresetSlotRecordCount - 1 || rec[0] != k + 1))
            std::abort();
    }
    ByteSeq again = UnitFile::Build(content.header, content.records,
                                    [&](int slot) { return slot < PresetSlotRecordCount; });
    // Line ends are not read; the rest must come back as it was.
    for (int k = 0; k < PresetSlotRecordCount; ++k) {
        const std::size_t at = UnitFile::RecordAt(k) + PresetSlotRecordSize;
        again[at] = bytes[at];
        again[at + 1] = bytes[at + 1];
    }
    std::copy_n(content.records[16].begin(), PresetSlotRecordSize,
                again.begin() + static_cast<std::ptrdiff_t>(UnitFile::RecordAt(16)));
    if (again != bytes)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Check(std::vector<std::uint8_t>(data, data + size));
    // The same bytes laid over a well-formed file, so that the record checks
    // are reached too.
    std::vector<std::uint8_t> file(UnitFile::Size, 0x64);
    std::copy(PresetFile::Signature.begin(), PresetFile::Signature.end(), file.begin());
    for (std::size_t i = 0; i + 2 < size; i += 3) {
        const std::size_t at = (data[i] | data[i + 1] << 8 | (i / 3) << 16) % UnitFile::Size;
        file[at] = data[i + 2];
    }
    Check(file);
    return 0;
}
