/*
 * Walks a HID report descriptor item by item and adds up how many bits each report id carries,
 * separately for input and output. Global items set the current size, count and id; each later
 * input or output item adds size times count under that id. The largest total of each kind becomes
 * the report length, and a truncated item ends the walk with what was gathered so far.
 */
#include "platform/HidReportDescriptor.h"

#include <array>
#include <map>
#include <vector>

namespace {

struct Globals {
    std::uint32_t ReportSize = 0;
    std::uint32_t ReportCount = 0;
    std::uint8_t ReportId = 0;
};

// Report sizes beyond this are not a device we can talk to.
constexpr std::uint64_t MaxReportBits = 64 * 1024 * 8;

} // namespace

HidReportSizes HidReportSizes::Parse(std::span<const std::uint8_t> d) {
    Globals g;
    std::vector<Globals> stack;
    // Bits per report id, for input and output reports.
    std::map<std::uint8_t, std::uint64_t> inputBits, outputBits;
    bool numbered = false;

    std::size_t i = 0;
    while (i < d.size()) {
        const std::uint8_t prefix = d[i];
        if (prefix == 0xFE) { // long item: size, tag, data
            if (i + 1 >= d.size())
                break;
            i += 3 + d[i + 1];
            continue;
        }
        // The low two bits give the data size, where 3 means four bytes. Prefix 0x75 splits into
        // size 1, type 1 and tag 7, so 75 08 sets the report size to 8.
        static constexpr std::array<std::size_t, 4> Sizes{0, 1, 2, 4};
        const std::size_t size = Sizes[prefix & 3];
        if (i + 1 + size > d.size())
            break;
        std::uint32_t value = 0;
        for (std::size_t k = 0; k < size; ++k)
            value |= std::uint32_t{d[i + 1 + k]} << (8 * k);
        const int type = (prefix >> 2) & 3;
        const int tag = prefix >> 4;
        if (type == 1) { // global
            switch (tag) {
            case 7:
                g.ReportSize = value;
                break;
            case 8:
                g.ReportId = static_cast<std::uint8_t>(value);
                numbered = true;
                break;
            case 9:
                g.ReportCount = value;
                break;
            case 10:
                stack.push_back(g);
                break;
            case 11:
                if (!stack.empty()) {
                    g = stack.back();
                    stack.pop_back();
                }
                break;
            default:
                break;
            }
        } else if (type == 0 && (tag == 8 || tag == 9)) { // main: input, output
            auto& bits = (tag == 8 ? inputBits : outputBits)[g.ReportId];
            // Widened before multiplying, since the product of two 32-bit values can overflow 32
            // bits; the cap then bounds the running sum.
            const std::uint64_t add = std::uint64_t{g.ReportSize} * g.ReportCount;
            bits = std::min<std::uint64_t>(bits + add, MaxReportBits);
        }
        i += 1 + size;
    }

    auto longest = [](const std::map<std::uint8_t, std::uint64_t>& bits) -> std::size_t {
        std::uint64_t most = 0;
        for (const auto& [id, n] : bits)
            most = std::max(most, n);
        // Bits round up to whole bytes, plus one for the id even when reports are unnumbered: 512
        // bits give 65, 12 bits give 3.
        return most == 0 ? FallbackLength : static_cast<std::size_t>(1 + (most + 7) / 8);
    };
    HidReportSizes sizes;
    sizes.InputLength = longest(inputBits);
    sizes.OutputLength = longest(outputBits);
    sizes.NumberedReports = numbered;
    return sizes;
}
