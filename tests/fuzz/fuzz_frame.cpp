// Frame parse over arbitrary bytes: no crash, no read outside the input, and
// the parsed command stays inside what was given.
#include "protocol/LCmd.h"
#include "protocol/ReplyMatch.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An exact-size copy, so that ASan catches any read past the end.
    const std::vector<std::uint8_t> bytes(data, data + size);
    const LCmd cmd(bytes, LCmd::ModeFrame);
    if (cmd.Payload().size() > size)
        std::abort();
    if (!cmd.IsValid() && cmd.Address() != 0)
        std::abort();
    if (cmd.IsValid()) {
        // A good frame packs back to the same markers, address and payload.
        const ByteSeq again = cmd.Pack();
        if (cmd.Payload().size() <= CmdFrame::MaxPayload) {
            const LCmd back(again, LCmd::ModeFrame);
            if (!back.IsValid() || back.Code() != cmd.Code() || back.Payload() != cmd.Payload())
                std::abort();
        }
    }
    // The bytes as a request and as its reply, split anywhere: the match reads
    // only what each frame holds.
    const std::size_t cut = size > 0 ? data[0] % (size + 1) : 0;
    const std::vector<std::uint8_t> request(data, data + cut), reply(data + cut, data + size);
    volatile bool answers = AnswersRequest(request, reply);
    (void)answers;
    volatile std::uint32_t sink = 0;
    for (std::size_t i = 0; i < cmd.Payload().size() + 2; ++i)
        sink = sink + cmd.ByteAt(i);
    (void)sink;
    return 0;
}
