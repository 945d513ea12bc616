#pragma once
// One line of the traffic monitor: the tag, then each byte as "%02X ". The
// lock password never shows: in the frames the editor sends with the unlock
// (45) and set-lock (47) codes, its four bytes and the checksum that would
// give away their XOR read "** ".
#include <QString>

#include <cstdint>
#include <span>

QString TrafficLine(const QString& tag, std::span<const std::uint8_t> bytes);
// The report-id tags of the USB lines: "W %02X  " and "R %02X  ".
QString UsbTag(char direction, std::uint8_t reportId);
