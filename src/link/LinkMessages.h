#pragma once

#include <cstdint>

// Messages a link hands to its owner window (LinkMessage::Msg).
inline constexpr std::uint32_t WM_LINK_BYTE = 0x054F;      // posted; WParam the byte
inline constexpr std::uint32_t WM_LINK_FRAME = 0x0550;     // sent; Data the frame, LParam round trip in ms
inline constexpr std::uint32_t WM_LINK_ERROR = 0x0551;     // posted; WParam code, LParam parameter
inline constexpr std::uint32_t WM_LINK_FRAME_ALT = 0x0552; // serial link at another baud rate

// WM_LINK_ERROR codes.
inline constexpr std::int32_t LINK_ERROR_NO_REPLY = 0;     // parameter: destination of the lost frame
inline constexpr std::int32_t LINK_ERROR_PORT_EVENT = 1;   // serial: the port's event wait failed
inline constexpr std::int32_t LINK_ERROR_STOP_TIMEOUT = 5; // the worker did not stop within 5000 ms
inline constexpr std::int32_t LINK_ERROR_WAIT_FAILED = 6;  // serial: the event wait failed
