#pragma once
// The one open link, whatever its kind, as the session uses it.
#include <cstddef>
#include <cstdint>
#include <vector>

enum class LinkKind { None, Serial, Usb, Network };

class IUnitLink {
public:
    virtual ~IUnitLink() = default;
    virtual LinkKind Kind() const = 0;
    // The generation its messages carry.
    virtual std::uint64_t Generation() const = 0;
    virtual void PushFrame(const std::vector<std::uint8_t>& frame, bool force) = 0;
    // Straight to the worker, past the queue and the frame waiting for its reply.
    virtual void SendPastQueue(const std::vector<std::uint8_t>& frame) = 0;
    virtual void SetTimeout(std::uint32_t ms) = 0;
    virtual void SetMaxRetries(std::uint32_t count) = 0;
    virtual void SetHeartbeatPause(bool pause) = 0;
    virtual bool HeartbeatPaused() const = 0;
    // A copy of the frames waiting in its queue, oldest first.
    virtual std::vector<std::vector<std::uint8_t>> QueuedFrames() const = 0;
    // Bytes read from the device or the socket; the serial link reads its port itself.
    virtual void OnReceive(const std::uint8_t* data, std::size_t count) = 0;
    // Serial only: one more resend for a reply a long redraw may hold up.
    virtual void SetResendCredits(std::uint32_t credits) = 0;
    virtual void Close() = 0;
};
