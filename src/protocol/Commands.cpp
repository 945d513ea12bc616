/*
 * Builds the payloads of the commands for the unit. Each constructor gives the address and its
 * command code to LCmd, then appends its fields; the order of the Append calls is the payload
 * layout, so reordering them changes what the unit reads. Most values go in as the caller gives
 * them, without a range check. Byte runs are cut to the data at hand, and constructors that take a
 * whole record or image pass its fields on to a sibling constructor.
 */
#include "protocol/Commands.h"

#include <algorithm>

namespace {

// Four bytes of a password, zero-padded; never reads past the text.
std::array<std::uint8_t, 4> PasswordBytes(std::string_view password) {
    // Starts as zeros, which gives the padding: "12" becomes '1', '2', 0, 0. Longer text is cut,
    // so "123456" becomes "1234".
    std::array<std::uint8_t, 4> b{};
    for (std::size_t i = 0; i < b.size() && i < password.size(); ++i)
        b[i] = static_cast<std::uint8_t>(password[i]);
    return b;
}

} // namespace

// The general form, for a code chosen by the caller. The number of arguments sets the number of
// payload bytes: none, one, two or four.
CM_MCS_CMD::CM_MCS_CMD(std::uint8_t addr, std::uint8_t code) : LCmd(addr, code) {}

CM_MCS_CMD::CM_MCS_CMD(std::uint8_t addr, std::uint8_t code, std::uint8_t a) : LCmd(addr, code) {
    Append8(a);
}

CM_MCS_CMD::CM_MCS_CMD(std::uint8_t addr, std::uint8_t code, std::uint8_t a, std::uint8_t b)
    : LCmd(addr, code) {
    Append8(a);
    Append8(b);
}

CM_MCS_CMD::CM_MCS_CMD(std::uint8_t addr, std::uint8_t code, std::uint8_t a, std::uint8_t b, std::uint8_t c,
                       std::uint8_t d)
    : LCmd(addr, code) {
    Append8(a);
    Append8(b);
    Append8(c);
    Append8(d);
}

// Has no fields; the command code is the whole request.
CM_MCS_MCU_RESET::CM_MCS_MCU_RESET(std::uint8_t addr) : LCmd(addr, MCS_MCU_RESET) {}

CM_MCS_DSP_THOUSAND::CM_MCS_DSP_THOUSAND(std::uint8_t addr, std::uint32_t dspAddress, std::uint16_t value)
    : LCmd(addr, MCS_DSP_THOUSAND) {
    // The parameter has 32 bits but goes through the 24-bit append, so an address has to stay
    // below 0x1000000.
    Append24(dspAddress);
    Append16(value);
}

CM_MCS_READ_EEPROM::CM_MCS_READ_EEPROM(std::uint8_t addr, std::uint16_t eepromAddress, std::uint8_t count)
    : LCmd(addr, MCS_READ_EEPROM) {
    Append16(eepromAddress);
    Append8(count);
}

CM_MCS_WRITE_EEPROM::CM_MCS_WRITE_EEPROM(std::uint8_t addr, std::uint16_t eepromAddress, std::uint8_t count,
                                         std::span<const std::uint8_t> data)
    : LCmd(addr, MCS_WRITE_EEPROM) {
    // The count byte below is this n and not the caller's count, so it matches the bytes that
    // follow: a count of 10 with 4 bytes of data writes 4.
    const std::size_t n = std::min<std::size_t>(count, data.size());
    Append16(eepromAddress);
    Append8(static_cast<std::uint32_t>(n));
    AppendBytes(data.first(n));
}

// Addresses the DSP as CM_MCS_DSP_THOUSAND does, but carries a 32-bit value instead of a 16-bit
// one.
CM_MCS_WRITE_DSP_DIR::CM_MCS_WRITE_DSP_DIR(std::uint8_t addr, std::uint32_t dspAddress, std::uint32_t value)
    : LCmd(addr, MCS_WRITE_DSP_DIR) {
    Append24(dspAddress);
    Append32(value);
}

CM_MCS_DOWNLOAD::CM_MCS_DOWNLOAD(std::uint8_t addr, std::uint8_t slot, std::uint8_t block, int count,
                                 std::span<const std::uint8_t> data)
    : LCmd(addr, MCS_DOWNLOAD) {
    // count is signed, so it is tested before the conversion: -1 as a size_t would be huge, and
    // the minimum would then pick all of data.
    const std::size_t n = count <= 0 ? 0 : std::min<std::size_t>(count, data.size());
    // The block goes before the slot, although the constructor takes the slot first. Both are
    // bytes, so the compiler would not notice a swap.
    Append8(block);
    Append8(slot);
    AppendBytes(data.first(n));
}

CM_MCS_PRESETNAME::CM_MCS_PRESETNAME(std::uint8_t addr, std::span<const std::uint8_t> bytes)
    : LCmd(addr, MCS_PRESETNAME) {
    AppendBytes(bytes.first(std::min(bytes.size(), Bytes)));
    // Brings a short name up to the fixed length with zeros. The length applies to the payload as
    // a whole, so another field added here would take room from the name.
    payload_.resize(Bytes, 0);
}

// Cuts the name out of the image at its layout offset; the image must hold Bytes bytes from there
// on.
CM_MCS_PRESETNAME::CM_MCS_PRESETNAME(std::uint8_t addr, const UnitImage& image)
    : CM_MCS_PRESETNAME(addr, image.Bytes().subspan(ImageLayout::PresetName, Bytes)) {}

CM_MCS_IN_SEL::CM_MCS_IN_SEL(std::uint8_t addr, std::uint8_t input) : LCmd(addr, MCS_IN_SEL) {
    Append8(input);
}

CM_MCS_PASS_SUBMIT::CM_MCS_PASS_SUBMIT(std::uint8_t addr, std::uint8_t kind, std::string_view password)
    : LCmd(addr, MCS_PASS_SUBMIT) {
    // The kind comes ahead of the password, so the password bytes start one position later than in
    // CM_MCS_SET_LOCK.
    Append8(kind);
    AppendBytes(PasswordBytes(password));
}

// Shares PasswordBytes with CM_MCS_PASS_SUBMIT, so a long password is cut the same way when it is
// set and when it is submitted.
CM_MCS_SET_LOCK::CM_MCS_SET_LOCK(std::uint8_t addr, std::string_view password) : LCmd(addr, MCS_SET_LOCK) {
    AppendBytes(PasswordBytes(password));
}

// The order of these appends counts, not the order of the members in CompRecord.
CM_MCS_COMP::CM_MCS_COMP(std::uint8_t addr, std::uint8_t channel, const CompRecord& comp)
    : LCmd(addr, MCS_COMP) {
    Append8(channel);
    Append16(comp.ratio);
    Append16(comp.attack);
    Append16(comp.release);
    Append16(comp.threshold);
}

// The frequency is passed on as the index given; no conversion happens here.
CM_MCS_LOW_PASS::CM_MCS_LOW_PASS(std::uint8_t addr, std::uint8_t channel, std::uint16_t freqIndex,
                                 std::uint8_t slope)
    : LCmd(addr, MCS_LOW_PASS) {
    Append8(channel);
    Append16(freqIndex);
    Append8(slope);
}

// Same fields as CM_MCS_LOW_PASS; the command code alone tells the two apart.
CM_MCS_HIGH_PASS::CM_MCS_HIGH_PASS(std::uint8_t addr, std::uint8_t channel, std::uint16_t freqIndex,
                                   std::uint8_t slope)
    : LCmd(addr, MCS_HIGH_PASS) {
    Append8(channel);
    Append16(freqIndex);
    Append8(slope);
}

CM_MCS_PEQ::CM_MCS_PEQ(std::uint8_t addr, std::uint8_t channel, std::uint8_t band, const PeqBand& peq)
    : LCmd(addr, MCS_PEQ) {
    Append8(channel);
    Append8(band);
    // Gain and frequency take the 16-bit append, q and type the 8-bit one.
    Append16(peq.gain);
    Append16(peq.freq);
    Append8(peq.q);
    Append8(peq.type);
}

CM_MCS_GAIN::CM_MCS_GAIN(std::uint8_t addr, std::uint8_t channel, std::uint16_t gain) : LCmd(addr, MCS_GAIN) {
    Append8(channel);
    Append16(gain);
}

CM_MCS_MUTE::CM_MCS_MUTE(std::uint8_t addr, std::uint8_t item, std::uint8_t on) : LCmd(addr, MCS_MUTE) {
    Append8(item);
    // Passed on unchanged, unlike the flag in CM_MCS_POLARITY.
    Append8(on);
}

CM_MCS_POLARITY::CM_MCS_POLARITY(std::uint8_t addr, std::uint8_t channel, std::uint8_t on)
    : LCmd(addr, MCS_POLARITY) {
    Append8(channel);
    // Reduces the flag to 0 or 1, so a value of 5 is sent as 1.
    Append8(on != 0 ? 1 : 0);
}

CM_MCS_LIMIT::CM_MCS_LIMIT(std::uint8_t addr, std::uint8_t channel, std::uint8_t limit)
    : LCmd(addr, MCS_LIMIT) {
    Append8(channel);
    Append8(limit);
}

CM_MCS_DELAY::CM_MCS_DELAY(std::uint8_t addr, std::uint8_t item, std::uint16_t delay)
    : LCmd(addr, MCS_DELAY) {
    Append8(item);
    Append16(delay);
}

CM_MCS_WORK_MODE::CM_MCS_WORK_MODE(std::uint8_t addr, std::uint8_t mode, std::uint8_t sineIndex)
    : LCmd(addr, MCS_WORK_MODE) {
    Append8(mode);
    // Appended for every mode, which keeps the payload the same length.
    Append8(sineIndex);
}

// Covers five fields of the record. Its delay2, repeat2 and stereo travel in CM_MCS_ECHO2, so
// sending a whole EchoRecord takes both commands.
CM_MCS_ECHO::CM_MCS_ECHO(std::uint8_t addr, const EchoRecord& echo)
    : CM_MCS_ECHO(addr, echo.preDelay, echo.delay, echo.repeat, echo.gain, echo.direct) {}

// Five neighbouring parameters share one type, so arguments in the wrong order still compile. The
// record constructor above avoids that risk.
CM_MCS_ECHO::CM_MCS_ECHO(std::uint8_t addr, std::uint16_t preDelay, std::uint16_t delay, std::uint16_t repeat,
                         std::uint16_t gain, std::uint16_t direct)
    : LCmd(addr, MCS_ECHO) {
    Append16(preDelay);
    Append16(delay);
    Append16(repeat);
    Append16(gain);
    Append16(direct);
}

// The second half of the record, passed on so that both constructors produce one layout.
CM_MCS_ECHO2::CM_MCS_ECHO2(std::uint8_t addr, const EchoRecord& echo)
    : CM_MCS_ECHO2(addr, echo.delay2, echo.repeat2, echo.stereo) {}

CM_MCS_ECHO2::CM_MCS_ECHO2(std::uint8_t addr, std::uint16_t delay2, std::uint16_t repeat2,
                           std::uint16_t stereo)
    : LCmd(addr, MCS_ECHO2) {
    Append16(delay2);
    Append16(repeat2);
    Append16(stereo);
}

// Like the other commands with a single value, this does no clamping; the caller keeps the value
// in range.
CM_MCS_RVB::CM_MCS_RVB(std::uint8_t addr, std::uint8_t value) : LCmd(addr, MCS_RVB) {
    Append8(value);
}

CM_MCS_AGC::CM_MCS_AGC(std::uint8_t addr, std::uint8_t value) : LCmd(addr, MCS_AGC) {
    Append8(value);
}

CM_MCS_KEYSHIFT::CM_MCS_KEYSHIFT(std::uint8_t addr, std::uint8_t value) : LCmd(addr, MCS_KEYSHIFT) {
    Append8(value);
}

// Addressed by channel and source together, so one command sets one source's value on one channel.
CM_MCS_BAL::CM_MCS_BAL(std::uint8_t addr, std::uint8_t channel, std::uint8_t source, std::uint8_t value)
    : LCmd(addr, MCS_BAL) {
    Append8(channel);
    Append8(source);
    Append8(value);
}

CM_MCS_AUTO_MUTE::CM_MCS_AUTO_MUTE(std::uint8_t addr, std::uint8_t channel, std::uint8_t value)
    : LCmd(addr, MCS_AUTO_MUTE) {
    Append8(channel);
    Append8(value);
}

CM_MCS_ECHO_FB_EQ::CM_MCS_ECHO_FB_EQ(std::uint8_t addr, std::uint8_t band, std::uint8_t bandKind,
                                     std::uint16_t freqIndex, std::uint8_t type)
    : LCmd(addr, MCS_ECHO_FB_EQ) {
    Append8(band);
    Append8(bandKind);
    // The one 16-bit field here, between the two band bytes and the type.
    Append16(freqIndex);
    Append8(type);
}

CM_MCS_RVB_PREDLY::CM_MCS_RVB_PREDLY(std::uint8_t addr, std::uint8_t value) : LCmd(addr, MCS_RVB_PREDLY) {
    Append8(value);
}

// Separate from CM_MCS_RVB_PREDLY, so either value can be changed without sending the other.
CM_MCS_RVB_TIME::CM_MCS_RVB_TIME(std::uint8_t addr, std::uint8_t value) : LCmd(addr, MCS_RVB_TIME) {
    Append8(value);
}

CM_MCS_VOL_PERCENT::CM_MCS_VOL_PERCENT(std::uint8_t addr, std::uint8_t which, std::uint8_t volume)
    : LCmd(addr, MCS_VOL_PERCENT) {
    Append8(which);
    // Not limited to 100 here, whatever the command's name suggests.
    Append8(volume);
}

CM_MCS_FBT::CM_MCS_FBT(std::uint8_t addr, std::uint8_t channel, std::uint8_t level) : LCmd(addr, MCS_FBT) {
    Append8(channel);
    Append8(level);
}

CM_MCS_RVB_STEREO::CM_MCS_RVB_STEREO(std::uint8_t addr, std::uint8_t value) : LCmd(addr, MCS_RVB_STEREO) {
    Append8(value);
}

CM_MCS_RVB_EXCITER::CM_MCS_RVB_EXCITER(std::uint8_t addr, std::uint8_t value) : LCmd(addr, MCS_RVB_EXCITER) {
    Append8(value);
}

CM_MCS_RVB_REFLECT::CM_MCS_RVB_REFLECT(std::uint8_t addr, std::uint8_t value) : LCmd(addr, MCS_RVB_REFLECT) {
    Append8(value);
}

CM_MCS_PRE_GAIN::CM_MCS_PRE_GAIN(std::uint8_t addr, std::uint8_t which, std::uint8_t value)
    : LCmd(addr, MCS_PRE_GAIN) {
    Append8(which);
    Append8(value);
}

CM_MCS_BBE::CM_MCS_BBE(std::uint8_t addr, std::uint8_t mode) : LCmd(addr, MCS_BBE) {
    Append8(mode);
}

CM_MCS_MIC_EXCITER::CM_MCS_MIC_EXCITER(std::uint8_t addr, std::uint8_t channel, std::uint8_t value)
    : LCmd(addr, MCS_MIC_EXCITER) {
    Append8(channel);
    Append8(value);
}

CM_MCS_BBE_XOVER::CM_MCS_BBE_XOVER(std::uint8_t addr, std::uint8_t channel, std::uint8_t gain,
                                   std::uint16_t freq, std::uint8_t kind)
    : LCmd(addr, MCS_BBE_XOVER) {
    Append8(channel);
    // A single byte, whereas CM_MCS_GAIN and CM_MCS_PEQ carry 16-bit gains; a value meant for
    // those may not fit.
    Append8(gain);
    Append16(freq);
    Append8(kind);
}
