/*
 * Builds the monitor's text in one pass over the frame. The header bytes are tested first to find
 * where the password lies, then each byte is appended as hex or as stars, three characters either
 * way, so the columns stay aligned.
 */
#include "session/TrafficLine.h"

#include "protocol/Commands.h"
#include "protocol/LCmd.h"

namespace {
QString Hex(std::uint8_t b) {
    return QString::asprintf("%02X ", b);
}
} // namespace

QString UsbTag(char direction, std::uint8_t reportId) {
    return QString::asprintf("%c %02X  ", direction, reportId);
}

QString TrafficLine(const QString& tag, std::span<const std::uint8_t> bytes) {
    // The password's place in the frame: after the kind byte for 45, the
    // payload itself for 47.
    std::size_t from = 0, to = 0;
    // The size test stands first, so a frame too short to hold a code byte is not indexed there
    // and is shown in full.
    const bool fromEditor = bytes.size() > CmdFrame::CodeOffset && bytes[0] == CmdFrame::Dle &&
                            bytes[1] == CmdFrame::Stx && bytes[CmdFrame::SenderOffset] == 0;
    if (fromEditor && bytes[CmdFrame::CodeOffset] == MCS_PASS_SUBMIT)
        from = CmdFrame::PayloadOffset + 1;
    else if (fromEditor && bytes[CmdFrame::CodeOffset] == MCS_SET_LOCK)
        from = CmdFrame::PayloadOffset;
    if (from)
        to = from + 4;
    QString line = tag;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A byte of the password range is hidden only while three more follow it. In a frame of 12
        // bytes, indexes 9 and 10 stay in hex even inside the range, and 11 is hidden as the last
        // byte.
        const bool secret = to && ((i >= from && i < to && i + 3 < bytes.size()) || i + 1 == bytes.size());
        line += secret ? QStringLiteral("** ") : Hex(bytes[i]);
    }
    return line;
}
