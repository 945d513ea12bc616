/*
 * Names the codes of the device protocol and turns typed arguments into LCmd payloads. A caller
 * builds a command with the destination address first, calls Pack for the finished frame and sends
 * it. The classes add constructors but no instance data and no overrides, so copying one into a
 * plain LCmd loses nothing. Replies have no classes here: LCmd parses the frame, its code is
 * compared with McsReply, and its data is read at the byte positions given below.
 */
#pragma once

#include "protocol/LCmd.h"
#include "protocol/ParamImage.h"

#include <cstdint>
#include <span>
#include <string_view>

// Command codes the program sends.
enum McsCode : std::uint8_t {
    // These values go out as the code byte of the frame, so they are fixed by the protocol. The
    // gaps are deliberate to keep: renumbering an entry would send a different command.
    MCS_MCU_RESET = 4,
    MCS_LEVEL_RESUME = 15,
    MCS_SCAN = 16,
    MCS_LEAVE = 17,
    MCS_HEARTBEAT = 18,
    MCS_ASK_PRESET = 20,
    MCS_DSP_THOUSAND = 23,
    MCS_READ_EEPROM = 25,
    MCS_WRITE_EEPROM = 26,
    MCS_WRITE_DSP_DIR = 27,
    MCS_RECALL = 32,
    MCS_STORE = 33,
    MCS_ASK_PRESET_FLAGS = 34,
    MCS_FACTORY_RESET = 35,
    MCS_SELECT_PRESET = 36,
    // Code 36 depends on direction: sent, it selects a preset; received, it is RPL_PARAM_BLOCK.
    // The two enumerations therefore cannot be merged.
    MCS_DOWNLOAD = 37,
    MCS_PRESETNAME = 38,
    // Most requests are answered under their own number, but the parameter block is asked for with
    // 39 and arrives as reply 36.
    MCS_ASK_PARAM_BLOCK = 39,
    MCS_ASK_PRESET_BLOCK = 40,
    MCS_ASK_PRESET_NAME = 41,
    MCS_IN_SEL = 43,
    MCS_ASK_STATUS = 44,
    MCS_PASS_SUBMIT = 45,
    MCS_SET_LOCK = 47,
    MCS_COMP = 48,
    MCS_LOW_PASS = 49,
    MCS_HIGH_PASS = 50,
    MCS_PEQ = 51,
    MCS_GAIN = 52,
    MCS_MUTE = 53,
    MCS_POLARITY = 54,
    MCS_LIMIT = 55,
    MCS_DELAY = 56,
    MCS_WORK_MODE = 57,
    MCS_ECHO = 59,
    MCS_RVB = 60,
    MCS_AGC = 61,
    MCS_KEYSHIFT = 62,
    MCS_BAL = 63,
    MCS_ASK_LEVELS = 64,
    MCS_AUTO_MUTE = 67,
    MCS_ECHO2 = 68,
    MCS_HI_MODE = 69,
    MCS_MIC_EQ_BYPASS = 70,
    MCS_MIC_LINK = 71,
    MCS_ECHO_STEREO = 72,
    MCS_ECHO_FB_EQ = 73,
    MCS_ECHO_TYPE = 74,
    MCS_EQ_BYPASS = 75,
    MCS_ASK_IDENTITY = 82,
    MCS_RVB_PREDLY = 96,
    MCS_RVB_TIME = 97,
    MCS_VOL_PERCENT = 98,
    MCS_FBT = 99,
    MCS_RVB_STEREO = 101,
    MCS_RVB_EXCITER = 102,
    MCS_RVB_REFLECT = 103,
    MCS_PRE_GAIN = 104,
    MCS_BBE = 105,
    MCS_WORK_STATUS = 106,
    MCS_MIC_EXCITER = 107,
    MCS_BBE_XOVER = 111,
    MCS_SET_IP = 184,
};

// Reply codes the program acts on.
enum McsReply : std::uint8_t {
    RPL_ACK = 1,
    RPL_SCAN = 16,
    RPL_PRESET_NUMBER = 20,
    RPL_EEPROM = 25,
    RPL_PRESET_FLAGS = 34,
    RPL_PARAM_BLOCK = 36,
    RPL_DOWNLOAD = 37,
    RPL_PRESET_BLOCK = 40,
    RPL_PRESET_NAME = 41,
    RPL_STATUS = 44,
    RPL_PASSWORD = 45,
    RPL_LOCK = 47,
    RPL_LEVELS = 64,
    // Codes 65, 66 and 176 have no counterpart in McsCode, so these replies cannot be matched to a
    // request by number.
    RPL_COMP_ACTIVE = 65,
    RPL_INPUT_STATE = 66,
    RPL_IDENTITY = 82,
    RPL_NET_ADDRESS = 176,
};

// Goes into the destination byte of a sent frame. ReplyAddress has the same value but is compared
// with the sender byte of a received one, so the two should stay separate.
inline constexpr std::uint8_t DefaultDeviceAddress = 1;
inline constexpr std::uint8_t ReplyAddress = 1;      // the only sender acted on
inline constexpr std::uint8_t LeaveAllAddress = 255; // leave after a failed identity check
inline constexpr std::uint8_t NetConfigAddress = 253;

// Data byte positions of replies.
inline constexpr std::size_t StatusLockByte = 5;  // reply 44
// Payload byte 0 is the slot, so the name fills bytes 1 to 7 and a full reply has 8 data bytes.
inline constexpr std::size_t ReplyNameLength = 7; // reply 41, after the slot byte
// With the block byte the payload is 51 bytes, the length byte is 52 and the whole frame is 60
// bytes.
inline constexpr std::size_t BlockDataSize = 50;  // replies 36 and 40, after the block byte
// Blocks are numbered 0 to 31.
inline constexpr int ImageBlocks = 32;
// The last block is short. With 50 bytes in blocks 0 to 30, the image comes to 31 * 50 + 16 = 1566
// bytes.
inline constexpr std::size_t LastBlockDataSize = 16; // download block 31

// Any code with 0, 1, 2 or 4 data bytes.
class CM_MCS_CMD : public LCmd {
public:
    // No data bytes: the length byte is 1, for the code alone, and the frame has the minimum size
    // of 9.
    CM_MCS_CMD(std::uint8_t addr, std::uint8_t code);
    CM_MCS_CMD(std::uint8_t addr, std::uint8_t code, std::uint8_t a);
    CM_MCS_CMD(std::uint8_t addr, std::uint8_t code, std::uint8_t a, std::uint8_t b);
    // There is no form with three data bytes, so a three-byte command needs a class of its own.
    CM_MCS_CMD(std::uint8_t addr, std::uint8_t code, std::uint8_t a, std::uint8_t b, std::uint8_t c,
               std::uint8_t d);
};

class CM_MCS_MCU_RESET : public LCmd {
public:
    // Explicit, so that a bare address byte never converts to a reset where an LCmd is expected.
    explicit CM_MCS_MCU_RESET(std::uint8_t addr);
};

class CM_MCS_DSP_THOUSAND : public LCmd {
public:
    CM_MCS_DSP_THOUSAND(std::uint8_t addr, std::uint32_t dspAddress, std::uint16_t value);
};

class CM_MCS_READ_EEPROM : public LCmd {
public:
    // The count is one byte, so a single request asks for at most 255 bytes; a longer read has to
    // be split and the address advanced.
    CM_MCS_READ_EEPROM(std::uint8_t addr, std::uint16_t eepromAddress, std::uint8_t count);
};

// Sends at most as many bytes as data holds; the count byte says how many.
class CM_MCS_WRITE_EEPROM : public LCmd {
public:
    // Address and count share the 254-byte payload limit with the data. A command that exceeds it
    // packs to an empty sequence, so long writes must be split.
    CM_MCS_WRITE_EEPROM(std::uint8_t addr, std::uint16_t eepromAddress, std::uint8_t count,
                        std::span<const std::uint8_t> data);
};

class CM_MCS_WRITE_DSP_DIR : public LCmd {
public:
    CM_MCS_WRITE_DSP_DIR(std::uint8_t addr, std::uint32_t dspAddress, std::uint32_t value);
};

// Payload: block, then slot, then the data (at most as many bytes as data holds).
class CM_MCS_DOWNLOAD : public LCmd {
public:
    // The arguments are slot then block, the reverse of the payload order. Both are bytes, so
    // swapping them compiles without a warning. Block 31 with 16 data bytes gives an 18-byte
    // payload.
    CM_MCS_DOWNLOAD(std::uint8_t addr, std::uint8_t slot, std::uint8_t block, int count,
                    std::span<const std::uint8_t> data);
};

// Always 14 bytes: the name and the 7 image bytes that follow it.
class CM_MCS_PRESETNAME : public LCmd {
public:
    // 7 name bytes plus 7 more. The image overload starts at byte 1, so image byte 0 is not part
    // of this command.
    static constexpr std::size_t Bytes = 14;
    // Shorter data is padded with zeros.
    CM_MCS_PRESETNAME(std::uint8_t addr, std::span<const std::uint8_t> bytes);
    // Image bytes 1..14.
    CM_MCS_PRESETNAME(std::uint8_t addr, const UnitImage& image);
};

class CM_MCS_IN_SEL : public LCmd {
public:
    CM_MCS_IN_SEL(std::uint8_t addr, std::uint8_t input);
};

// Passwords are four characters; shorter text is padded with zeros.
class CM_MCS_PASS_SUBMIT : public LCmd {
public:
    // The text is needed only during construction, because the payload owns its bytes. "ab" goes
    // out as 61 62 00 00.
    CM_MCS_PASS_SUBMIT(std::uint8_t addr, std::uint8_t kind, std::string_view password);
};

class CM_MCS_SET_LOCK : public LCmd {
public:
    CM_MCS_SET_LOCK(std::uint8_t addr, std::string_view password);
};

class CM_MCS_COMP : public LCmd {
public:
    // Takes the whole record, so changing one setting means passing the others with their current
    // values.
    CM_MCS_COMP(std::uint8_t addr, std::uint8_t channel, const CompRecord& comp);
};

class CM_MCS_LOW_PASS : public LCmd {
public:
    // The frequency is an index on the 0 to 300 scale, not Hz, which is why it needs 16 bits. The
    // slope is a SlopeCode, 0 to 10.
    CM_MCS_LOW_PASS(std::uint8_t addr, std::uint8_t channel, std::uint16_t freqIndex, std::uint8_t slope);
};

class CM_MCS_HIGH_PASS : public LCmd {
public:
    CM_MCS_HIGH_PASS(std::uint8_t addr, std::uint8_t channel, std::uint16_t freqIndex, std::uint8_t slope);
};

class CM_MCS_PEQ : public LCmd {
public:
    // The number of bands in use differs by channel; PeqBandCountAt gives it, for example 20 for
    // channel 0 and 5 for channel 8.
    CM_MCS_PEQ(std::uint8_t addr, std::uint8_t channel, std::uint8_t band, const PeqBand& peq);
};

class CM_MCS_GAIN : public LCmd {
public:
    CM_MCS_GAIN(std::uint8_t addr, std::uint8_t channel, std::uint16_t gain);
};

class CM_MCS_MUTE : public LCmd {
public:
    CM_MCS_MUTE(std::uint8_t addr, std::uint8_t item, std::uint8_t on);
};

class CM_MCS_POLARITY : public LCmd {
public:
    CM_MCS_POLARITY(std::uint8_t addr, std::uint8_t channel, std::uint8_t on);
};

class CM_MCS_LIMIT : public LCmd {
public:
    CM_MCS_LIMIT(std::uint8_t addr, std::uint8_t channel, std::uint8_t limit);
};

class CM_MCS_DELAY : public LCmd {
public:
    // Constants.h sets a delay step at 1/48 ms, so 480 steps make 10 ms.
    CM_MCS_DELAY(std::uint8_t addr, std::uint8_t item, std::uint16_t delay);
};

class CM_MCS_WORK_MODE : public LCmd {
public:
    // Mode and sine index travel together, so changing one sends the other again.
    CM_MCS_WORK_MODE(std::uint8_t addr, std::uint8_t mode, std::uint8_t sineIndex);
};

// Echo words pre-delay, delay, repeat, gain, direct.
class CM_MCS_ECHO : public LCmd {
public:
    CM_MCS_ECHO(std::uint8_t addr, const EchoRecord& echo);
    // Five adjacent words of the same type: a wrong order compiles. It also differs from the
    // effect block, where delay 2 and repeat 2 sit between these words.
    CM_MCS_ECHO(std::uint8_t addr, std::uint16_t preDelay, std::uint16_t delay, std::uint16_t repeat,
                std::uint16_t gain, std::uint16_t direct);
};

// Echo words delay 2, repeat 2, stereo.
class CM_MCS_ECHO2 : public LCmd {
public:
    CM_MCS_ECHO2(std::uint8_t addr, const EchoRecord& echo);
    // Together with CM_MCS_ECHO this covers eight of the nine echo words in an effect block. The
    // ninth, the type, is in neither.
    CM_MCS_ECHO2(std::uint8_t addr, std::uint16_t delay2, std::uint16_t repeat2, std::uint16_t stereo);
};

class CM_MCS_RVB : public LCmd {
public:
    // The value is one byte, here and in the similar commands below. A wider integer wraps, 256
    // becoming 0, so limit it before the call.
    CM_MCS_RVB(std::uint8_t addr, std::uint8_t value);
};

class CM_MCS_AGC : public LCmd {
public:
    CM_MCS_AGC(std::uint8_t addr, std::uint8_t value);
};

class CM_MCS_KEYSHIFT : public LCmd {
public:
    CM_MCS_KEYSHIFT(std::uint8_t addr, std::uint8_t value);
};

class CM_MCS_BAL : public LCmd {
public:
    CM_MCS_BAL(std::uint8_t addr, std::uint8_t channel, std::uint8_t source, std::uint8_t value);
};

class CM_MCS_AUTO_MUTE : public LCmd {
public:
    CM_MCS_AUTO_MUTE(std::uint8_t addr, std::uint8_t channel, std::uint8_t value);
};

class CM_MCS_ECHO_FB_EQ : public LCmd {
public:
    // Unlike CM_MCS_PEQ this takes no gain or Q, only the frequency index and type of the band.
    CM_MCS_ECHO_FB_EQ(std::uint8_t addr, std::uint8_t band, std::uint8_t bandKind, std::uint16_t freqIndex,
                      std::uint8_t type);
};

class CM_MCS_RVB_PREDLY : public LCmd {
public:
    CM_MCS_RVB_PREDLY(std::uint8_t addr, std::uint8_t value);
};

class CM_MCS_RVB_TIME : public LCmd {
public:
    CM_MCS_RVB_TIME(std::uint8_t addr, std::uint8_t value);
};

class CM_MCS_VOL_PERCENT : public LCmd {
public:
    CM_MCS_VOL_PERCENT(std::uint8_t addr, std::uint8_t which, std::uint8_t volume);
};

class CM_MCS_FBT : public LCmd {
public:
    CM_MCS_FBT(std::uint8_t addr, std::uint8_t channel, std::uint8_t level);
};

class CM_MCS_RVB_STEREO : public LCmd {
public:
    CM_MCS_RVB_STEREO(std::uint8_t addr, std::uint8_t value);
};

class CM_MCS_RVB_EXCITER : public LCmd {
public:
    CM_MCS_RVB_EXCITER(std::uint8_t addr, std::uint8_t value);
};

class CM_MCS_RVB_REFLECT : public LCmd {
public:
    CM_MCS_RVB_REFLECT(std::uint8_t addr, std::uint8_t value);
};

class CM_MCS_PRE_GAIN : public LCmd {
public:
    CM_MCS_PRE_GAIN(std::uint8_t addr, std::uint8_t which, std::uint8_t value);
};

class CM_MCS_BBE : public LCmd {
public:
    CM_MCS_BBE(std::uint8_t addr, std::uint8_t mode);
};

class CM_MCS_MIC_EXCITER : public LCmd {
public:
    CM_MCS_MIC_EXCITER(std::uint8_t addr, std::uint8_t channel, std::uint8_t value);
};

// kind: 2 exciter low, 3 exciter high, 4 enhancer low, 1 enhancer high.
class CM_MCS_BBE_XOVER : public LCmd {
public:
    // The kind numbers follow no low/high pattern (2 and 3, but 4 and 1), so look them up rather
    // than compute one from the other.
    CM_MCS_BBE_XOVER(std::uint8_t addr, std::uint8_t channel, std::uint8_t gain, std::uint16_t freq,
                     std::uint8_t kind);
};
