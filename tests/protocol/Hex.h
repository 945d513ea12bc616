/*
 * Turns hex text into bytes and bytes into spaced upper-case hex, so that tests can write frames
 * as text and compare them whatever their spacing or letter case.
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// "10 02 0a" -> bytes; anything but hex digits is skipped.
inline std::vector<std::uint8_t> FromHex(std::string_view text) {
    std::vector<std::uint8_t> out;
    // The high digit waiting for its partner, or -1.
    int nibble = -1;
    for (char c : text) {
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else
            continue;
        if (nibble < 0) {
            nibble = v;
        } else {
            out.push_back(static_cast<std::uint8_t>(nibble << 4 | v));
            nibble = -1;
        }
    }
    // An odd last digit is dropped. Digits pair up across skipped characters, so "0x10" gives the
    // single byte 01.
    return out;
}

inline std::string ToHex(const std::vector<std::uint8_t>& bytes) {
    std::string s;
    // Room for a space, two digits and the terminator.
    char buf[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", bytes[i]);
        s += buf;
    }
    return s;
}

inline std::string ToHex(std::string_view text) {
    return ToHex(FromHex(text));
}
