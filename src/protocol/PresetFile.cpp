/*
 * Turns a unit image into a preset file and back. Encode joins the signature, the image bytes from
 * 1 on and a line end in one buffer, then makes its changes in that buffer. Reading goes in steps:
 * Inspect checks size and signature, Tail cuts the signature off, and DecodeTail copies what
 * follows into an image. DecodeTail looks at the length alone, so Inspect has to come first.
 */
#include "protocol/PresetFile.h"

#include <algorithm>

using namespace ImageLayout;

namespace PresetFile {

namespace {

// Image byte 0 is not in the file, so the offset must be at least 1. MuteBits, 1548, lands at 1548
// - 1 + 16 = 1563.
constexpr std::size_t BodyAt(std::size_t imageOffset) {
    return imageOffset - FirstImageByte + SignatureSize;
}

void FlattenBand(ByteSeq& file, std::size_t imageOffset) {
    const std::size_t at = BodyAt(imageOffset);
    file[at] = static_cast<std::uint8_t>(FlatGain);
    file[at + 1] = 0;
    file[at + 5] = 0; // type or slope; frequency and Q stay
}

void FlattenBypassed(ByteSeq& file, const BandBypassQuery& bypassed) {
    for (int ch = ChMicA; ch < ChannelCount; ++ch) {
        const bool output = ch >= ChOut1 && ch <= ChOut4;
        // Only the outputs have bands in both banks; the other channels are done after bank A.
        for (OutputBank bank : {OutputBank::A, OutputBank::B}) {
            if (bank == OutputBank::B && !output)
                break;
            for (int band = 0; band < BandsOf(ch); ++band) {
                const int off = BandOffset(bank, ch, band);
                if (off >= 0 && bypassed(bank, ch, band))
                    FlattenBand(file, static_cast<std::size_t>(off));
            }
        }
    }
}

} // namespace

bool HasSignature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= SignatureSize && std::equal(Signature.begin(), Signature.end(), bytes.begin());
}

ByteSeq Encode(const UnitImage& image, const BandBypassQuery& bypassed) {
    ByteSeq file;
    file.reserve(Size);
    file.insert(file.end(), Signature.begin(), Signature.end());
    const auto img = image.Bytes();
    file.insert(file.end(), img.begin() + FirstImageByte, img.begin() + FirstImageByte + BodySize);
    file.push_back(0x0D);
    file.push_back(0x0A);
    if (bypassed)
        FlattenBypassed(file, bypassed);
    // A file never mutes everything when it is loaded.
    file[BodyAt(MuteBits)] &= static_cast<std::uint8_t>(~0x01u);
    return file;
}

Check Inspect(std::span<const std::uint8_t> file) {
    if (file.size() != Size)
        return Check::WrongSize;
    return HasSignature(file) ? Check::Ok : Check::WrongSignature;
}

std::span<const std::uint8_t> Tail(std::span<const std::uint8_t> file) {
    return file.size() < SignatureSize ? std::span<const std::uint8_t>{} : file.subspan(SignatureSize);
}

bool DecodeTail(std::span<const std::uint8_t> tail, UnitImage& image) {
    if (tail.size() < DecodedSize)
        return false;
    // The copy ends with MicMasterLimit, so WorkStatus and the words behind it keep their values.
    std::copy_n(tail.begin(), DecodedSize, image.Bytes().begin() + FirstImageByte);
    return true;
}

} // namespace PresetFile
