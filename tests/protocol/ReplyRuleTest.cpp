// The reply each request waits for, written out from the command set's
// reply table by number, so that a slip in the rule's own switch (a request
// taken as answered by the wrong code, or by a reply naming another slot or
// block) shows here.
#include "protocol/ReplyMatch.h"
#include "support/UnitFrames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Case {
    const char* what;
    std::uint8_t request;
    Bytes requestPayload;
    std::uint8_t reply;
    Bytes replyPayload;
    bool answers;
};

std::string Name(const Case& c) {
    return std::to_string(c.request) + " -> " + std::to_string(c.reply) + ": " + c.what;
}

const Bytes kBlock(50, 0);

// A 37 request: block, slot, then the block's data.
Bytes Download(std::uint8_t block, std::uint8_t slot) {
    Bytes p{block, slot};
    p.insert(p.end(), 50, 0xAA);
    return p;
}

const Case kCases[] = {
    // Requests answered by a reply of their own code.
    {"scan", 16, {}, 16, {}, true},
    {"scan is not acknowledged", 16, {}, 1, {}, false},
    {"scan is not answered by a level reply", 16, {}, 64, {}, false},
    {"current preset", 20, {}, 20, {3}, true},
    {"current preset is not acknowledged", 20, {}, 1, {}, false},
    {"unit header read", 25, {0, 0, 19}, 25, Bytes(19, 0), true},
    {"unit header read is not acknowledged", 25, {0, 0, 19}, 1, {}, false},
    {"preset flags", 34, {}, 34, Bytes(16, 0xFF), true},
    {"preset flags are not answered by a name", 34, {}, 41, {0}, false},
    {"status", 44, {}, 44, Bytes(6, 0), true},
    {"status is not acknowledged", 44, {}, 1, {}, false},
    {"password", 45, {0, '1', '2', '3', '4'}, 45, {0, 1}, true},
    {"password is not acknowledged", 45, {0, '1', '2', '3', '4'}, 1, {}, false},
    {"levels", 64, {}, 64, Bytes(30, 0), true},
    {"levels are not acknowledged", 64, {}, 1, {}, false},
    {"identity", 82, {}, 82, {'Q'}, true},
    {"identity is not acknowledged", 82, {}, 1, {}, false},
    {"identity is not answered by a scan reply", 82, {}, 16, {}, false},

    // Requests that name a block or slot: the reply names the same one.
    {"parameter block", 39, {7}, 36, {7, 0}, true},
    {"parameter block, another block", 39, {7}, 36, {8, 0}, false},
    {"parameter block, reply of its own code", 39, {7}, 39, {7}, false},
    {"parameter block, acknowledgement", 39, {7}, 1, {}, false},
    {"parameter block, empty reply", 39, {7}, 36, {}, false},
    {"last parameter block, a higher one ends it too", 39, {31}, 36, {32}, true},
    {"last parameter block, a lower one does not", 39, {31}, 36, {30}, false},
    {"stored-preset block", 40, {5}, 40, {5, 0}, true},
    {"stored-preset block, another block", 40, {5}, 40, {6, 0}, false},
    {"stored-preset block, acknowledgement", 40, {5}, 1, {}, false},
    {"block written", 37, Download(9, 3), 37, {9}, true},
    {"block written, the slot is not the block", 37, Download(9, 3), 37, {3}, false},
    {"block written, acknowledgement", 37, Download(9, 3), 1, {}, false},
    {"preset name", 41, {4}, 41, {4, 'A', 0, 0, 0, 0, 0, 0}, true},
    {"preset name, another slot", 41, {4}, 41, {5, 'A', 0, 0, 0, 0, 0, 0}, false},
    {"preset name, acknowledgement", 41, {4}, 1, {}, false},

    // The transfers' commands, answered by the acknowledgement alone.
    {"unit header write", 26, {0, 0, 1, 0}, 1, {}, true},
    {"unit header write, echoed code", 26, {0, 0, 1, 0}, 26, {}, false},
    {"recall", 32, {2}, 1, {}, true},
    {"recall, a parameter block", 32, {2}, 36, {0}, false},
    {"store", 33, {2}, 1, {}, true},
    {"store, echoed code", 33, {2}, 33, {2}, false},
    {"factory reset", 35, {}, 1, {}, true},
    {"factory reset, preset flags", 35, {}, 34, Bytes(16, 0), false},
    {"select stored preset", 36, {3}, 1, {}, true},
    {"select stored preset, a parameter block", 36, {3}, 36, {3}, false},
    {"store name", 38, Bytes(14, 'x'), 1, {}, true},
    {"store name, echoed code", 38, Bytes(14, 'x'), 38, {}, false},
    {"work status", 106, {1}, 1, {}, true},
    {"work status, echoed code", 106, {1}, 106, {1}, false},

    // The address change is no transfer: an acknowledgement does not answer it.
    {"address change, acknowledgement", 184, {192, 168, 1, 20}, 1, {}, false},
    {"address change, the unit's answer", 184, {192, 168, 1, 20}, 184, {}, true},

    // Settings and the heartbeat: whatever comes back is their reply.
    {"heartbeat", 18, {}, 18, {}, true},
    {"heartbeat, acknowledgement", 18, {}, 1, {}, true},
    {"band setting, echoed", 51, {3, 0, 120, 0, 170, 0, 40, 0}, 51, {}, true},
    {"band setting, acknowledgement", 51, {3, 0, 120, 0, 170, 0, 40, 0}, 1, {}, true},
};

TEST(ReplyRule, EachRequestIsAnsweredByItsReplyOnly) {
    for (const Case& c : kCases)
        EXPECT_EQ(AnswersRequest(UnitCommand(c.request, c.requestPayload), UnitReply(c.reply, c.replyPayload)),
                  c.answers)
            << Name(c);
}

TEST(ReplyRule, OnlyTheUnitsAddressAnswers) {
    for (const Case& c : kCases) {
        if (!c.answers)
            continue;
        const Bytes foreign = PackFrame(2, 0, c.reply, c.replyPayload);
        EXPECT_FALSE(AnswersRequest(UnitCommand(c.request, c.requestPayload), foreign)) << Name(c);
    }
}

} // namespace
