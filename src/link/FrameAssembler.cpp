#include "link/FrameAssembler.h"

void FrameAssembler::Push(std::uint8_t byte, const Sink& sink) {
    Take(byte, sink);
}

void FrameAssembler::Take(std::uint8_t byte, const Sink& sink) {
    if (Frame_.empty() && byte != 0x10)
        return;
    if (Frame_.size() == 1 && byte != 0x02)
        return;
    Frame_.push_back(byte);
    if (Frame_.size() < 5)
        return;
    const std::size_t length = Frame_[4];
    if (length == 0 && !AllowZeroLength_) {
        Rescan(sink);
        return;
    }
    if (Frame_.size() != length + 8)
        return;
    if (Frame_[length + 5] != 0x10 || Frame_[length + 6] != 0x03) {
        Rescan(sink);
        return;
    }
    // Cleared before the sink runs, so that a sink that throws leaves the
    // assembler ready for the next frame.
    std::vector<std::uint8_t> frame;
    frame.swap(Frame_);
    sink(frame);
}

void FrameAssembler::Rescan(const Sink& sink) {
    std::vector<std::uint8_t> rest(Frame_.begin() + 1, Frame_.end());
    Frame_.clear();
    for (auto b : rest)
        Take(b, sink);
}
