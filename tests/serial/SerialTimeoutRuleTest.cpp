#include "link/LinkTimeoutRule.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Walks the rule one timeout at a time from a fresh write: 'R' resend,
// '.' nothing, 'X' report. A credit is granted before the timeouts listed.
std::string Walk(std::uint32_t maxRetries, std::uint32_t credits, int timeouts,
                 std::initializer_list<int> creditBefore = {}) {
    LinkTimeoutRule rule;
    rule.OnWritten(0x2C);
    std::string out;
    for (int t = 1; t <= timeouts; ++t) {
        for (int c : creditBefore)
            credits += c == t ? 1 : 0;
        const bool spend = credits > 0;
        if (spend)
            --credits;
        switch (rule.OnSerialTimeout(maxRetries, spend)) {
        case LinkTimeoutRule::Action::Resend:
            out += 'R';
            break;
        case LinkTimeoutRule::Action::None:
            out += '.';
            break;
        case LinkTimeoutRule::Action::Report:
            out += 'X';
            break;
        }
    }
    return out;
}

} // namespace

TEST(SerialTimeoutRule, CreditsFirstThenRetriesThenReport) {
    struct Case {
        std::uint32_t Retries, Credits;
        std::string Expected;
    } cases[] = {
        {2, 0, "RRX..X..X"}, // defaults: lost at the third timeout, again every third
        {2, 1, "RRRX..X.."}, // one credit: writes at 0 and timeouts 1-3, report at 4
        {0, 0, "XXXX"},      // no idle count and no code rule: every timeout reports
        {0, 2, "RRXX"},      {3, 0, "RRRX"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Walk(c.Retries, c.Credits, static_cast<int>(c.Expected.size())), c.Expected)
            << "retries " << c.Retries << " credits " << c.Credits;
}

TEST(SerialTimeoutRule, ACreditAfterAGiveUpIsSpentWithoutWriting) {
    // Report at 3, credit granted before timeout 4: spent, nothing written,
    // and the retry count goes on from where it was.
    EXPECT_EQ(Walk(2, 0, 7, {4}), "RRX...X");
}

TEST(SerialTimeoutRule, AnAnsweredFrameIsLeftAlone) {
    LinkTimeoutRule rule;
    EXPECT_EQ(rule.OnSerialTimeout(2, false), LinkTimeoutRule::Action::None); // nothing written yet
    rule.OnWritten(0x10);
    EXPECT_EQ(rule.OnSerialTimeout(2, false), LinkTimeoutRule::Action::Resend);
    rule.OnAnswered();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(rule.OnSerialTimeout(2, i % 2 == 0), LinkTimeoutRule::Action::None);
}
