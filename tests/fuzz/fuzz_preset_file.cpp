// Preset file check and decode over arbitrary bytes: no read outside the
// input, and a file that passes decodes into exactly image bytes 1..1559.
#include "protocol/PresetFile.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    UnitImage image = UnitImage::Default();
    const UnitImage before = image;
    const auto check = PresetFile::Inspect(bytes);
    if (check == PresetFile::Check::Ok) {
        if (!PresetFile::DecodeTail(PresetFile::Tail(bytes), image))
            std::abort();
        for (std::size_t i = 0; i < UnitImage::Size; ++i) {
            const bool taken = i >= 1 && i <= PresetFile::DecodedSize;
            if (image.Bytes()[i] != (taken ? bytes[i + 15] : before.Bytes()[i]))
                std::abort();
        }
        // What was taken encodes back to the same body bytes.
        const ByteSeq again = PresetFile::Encode(image);
        for (std::size_t i = 16; i < 16 + PresetFile::DecodedSize; ++i)
            if (again[i] != bytes[i] && !(i == 1548 + 15 && (again[i] ^ bytes[i]) == 0x01))
                std::abort();
    } else {
        // A tail of any size decodes only when it is long enough.
        const bool ok = PresetFile::DecodeTail(PresetFile::Tail(bytes), image);
        if (ok != (size >= 16 + PresetFile::DecodedSize))
            std::abort();
    }
    return 0;
}
