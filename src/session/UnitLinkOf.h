/*
 * Gives the three link classes one interface: calls on IUnitLink are passed on to the Proc object,
 * and the differences between the kinds are settled at compile time. FProc is the pointer used in
 * both ownership modes, while FOwned is set just when the link belongs to this object.
 */
#pragma once
// The three link classes behind the one link interface.
#include "link/LCommProc.h"
#include "link/LNetProc.h"
#include "link/LUsbProc.h"
#include "session/UnitLink.h"

#include <memory>
#include <type_traits>

// A link of one kind behind the interface: owned, or lent by a test that
// keeps it (the session then neither closes nor deletes it on its own).
template <class Proc> class UnitLinkOf final : public IUnitLink {
public:
    // FOwned is declared before FProc and so is initialised first; FProc can then take its pointer
    // from it. The parameter itself is already empty after the move.
    explicit UnitLinkOf(std::unique_ptr<Proc> owned) : FOwned(std::move(owned)), FProc(FOwned.get()) {}
    // FOwned stays null here, so Owned() is false, and the lent object must outlive this wrapper.
    explicit UnitLinkOf(Proc& lent) : FProc(&lent) {}

    Proc& Link() { return *FProc; }
    bool Owned() const { return FOwned != nullptr; }

    LinkKind Kind() const override {
        if constexpr (std::is_same_v<Proc, LCommProc>)
            return LinkKind::Serial;
        else if constexpr (std::is_same_v<Proc, LUsbProc>)
            return LinkKind::Usb;
        else
            return LinkKind::Network;
    }
    std::uint64_t Generation() const override { return FProc->Generation(); }
    void PushFrame(const std::vector<std::uint8_t>& frame, bool force) override { FProc->PushFrame(frame, force); }
    void SendPastQueue(const std::vector<std::uint8_t>& frame) override { FProc->SendPastQueue(frame); }
    void SetTimeout(std::uint32_t ms) override { FProc->SetTimeout(ms); }
    void SetMaxRetries(std::uint32_t count) override { FProc->SetMaxRetries(count); }
    void SetHeartbeatPause(bool pause) override { FProc->SetHeartbeatPause(pause); }
    bool HeartbeatPaused() const override { return FProc->HeartbeatPause(); }
    std::vector<std::vector<std::uint8_t>> QueuedFrames() const override { return FProc->QueuedFrames(); }
    void OnReceive(const std::uint8_t* data, std::size_t count) override {
        // For LCommProc this branch is discarded when the template is instantiated, so that class
        // needs no OnReceive and bytes handed in here are ignored.
        if constexpr (!std::is_same_v<Proc, LCommProc>)
            FProc->OnReceive(data, count);
    }
    void SetResendCredits(std::uint32_t credits) override {
        if constexpr (std::is_same_v<Proc, LCommProc>)
            FProc->SetResendCredits(credits);
    }
    void Close() override { FProc->Close(); }

private:
    std::unique_ptr<Proc> FOwned;
    Proc* FProc;
};
