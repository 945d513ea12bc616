#pragma once

#include "protocol/LCmd.h"
#include "protocol/ParamImage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

// Whether a band is bypassed in the model: bank, channel 0..8, band. Inputs
// and the effect EQs ignore the bank.
using BandBypassQuery = std::function<bool(OutputBank bank, int channel, int band)>;

// A ".prs" file: the signature, image bytes 1..1565 and a line end.
namespace PresetFile {
inline constexpr std::size_t SignatureSize = 16;
// "*QAVKQS5300V010*", no terminator.
inline constexpr std::array<std::uint8_t, SignatureSize> Signature = {'*', 'Q', 'A', 'V', 'K', 'Q', 'S', '5',
                                                                      '3', '0', '0', 'V', '0', '1', '0', '*'};
inline constexpr std::size_t FirstImageByte = 1;
inline constexpr std::size_t BodySize = 1565;                        // image bytes 1..1565
inline constexpr std::size_t EncodedSize = SignatureSize + BodySize; // 1581
inline constexpr std::size_t Size = EncodedSize + 2;                 // 1583, with CR LF
inline constexpr std::size_t TailSize = Size - SignatureSize;        // 1567 handed to the decoder
inline constexpr std::size_t DecodedSize = 1559;                     // image bytes 1..1559 taken
inline constexpr std::uint16_t FlatGain = 120;

enum class Check { Ok, WrongSize, WrongSignature };

// True when bytes start with the signature, byte for byte (case counts).
bool HasSignature(std::span<const std::uint8_t> bytes);

// The whole file (1583 bytes). Bypassed bands are written flat (gain 120,
// type 0) and the all-mute bit as 0; the image itself is not touched.
ByteSeq Encode(const UnitImage& image, const BandBypassQuery& bypassed = {});

// Size and signature; the line end is not looked at.
Check Inspect(std::span<const std::uint8_t> file);

// The 1567 bytes behind the signature of a file that passed Inspect.
std::span<const std::uint8_t> Tail(std::span<const std::uint8_t> file);

// Image bytes 1..1559 from a tail; the rest of the image keeps its bytes.
// False, with nothing changed, when the tail is too short.
bool DecodeTail(std::span<const std::uint8_t> tail, UnitImage& image);
} // namespace PresetFile
