// Block replies of any number and length, for the parameter read and for
// the slot reads: nothing is written outside the staging area, the image or
// the records.
#include "protocol/LUnitControl.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LUnitControl model;
    std::size_t i = 0;
    while (i < size) {
        // Each block: a kind byte, a length byte, then that many payload bytes.
        const std::uint8_t kind = data[i++];
        const std::size_t n = i < size ? data[i++] : 0;
        const std::size_t take = std::min(n, size - i);
        const std::vector<std::uint8_t> payload(data + i, data + i + take);
        i += take;
        const auto r =
            (kind & 1) ? model.OnPresetSlotBlock(kind >> 1, payload) : model.OnEepromBlock(payload);
        if (r == LBlockStaging::Result::Complete &&
            (payload.empty() || payload[0] < LBlockStaging::LastBlock))
            std::abort();
        if (payload.empty() && r != LBlockStaging::Result::Refused)
            std::abort();
        if (kind == 0x40)
            model.SetUnitHeader(payload);
    }
    const ByteSeq file = model.BuildUnitFile();
    if (file.size() != UnitFile::Size)
        std::abort();
    return 0;
}
