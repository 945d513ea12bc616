#include "link/LinkTimeoutRule.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives the rule as the worker does, on a fake clock: a frame is written at
// 0 ms and then every wait runs out after `timeout` ms.
struct Run {
    std::vector<int> WriteTimes; // ms
    std::vector<int> ReportAt;   // timeout numbers, 1-based
};

Run Drive(std::uint32_t maxRetries, std::uint8_t code, int timeout, int timeouts, int answeredAfter = -1) {
    LinkTimeoutRule rule;
    Run run;
    rule.OnWritten(code);
    run.WriteTimes.push_back(0);
    for (int n = 1; n <= timeouts; ++n) {
        if (n - 1 == answeredAfter)
            rule.OnAnswered();
        switch (rule.OnTimeout(maxRetries)) {
        case LinkTimeoutRule::Action::Resend:
            run.WriteTimes.push_back(n * timeout);
            break;
        case LinkTimeoutRule::Action::Report:
            run.ReportAt.push_back(n);
            break;
        case LinkTimeoutRule::Action::None:
            break;
        }
    }
    return run;
}

TEST(LinkTimeoutRule, LostFrameTable) {
    struct Case {
        std::uint32_t MaxRetries;
        std::uint8_t Code;
        int Timeouts;
        std::vector<int> Writes;
        std::vector<int> Reports;
    };
    const Case cases[] = {
        // Defaults: 2 resends, reported at the 7th timeout (5.6 s at 800 ms),
        // then again every 7th while nothing else is sent.
        {2, 52, 14, {0, 800, 1600}, {7, 14}},
        // 100 ms and 3 resends: written at 0, 100, 200, 300; reported at the 8th.
        {3, 18, 8, {0, 100, 200, 300}, {8}},
        // Code 5 gives up at the (MaxRetries + 1)th timeout, and at every
        // (MaxRetries + 1)th after it.
        {2, 5, 6, {0, 800, 1600}, {3, 6}},
        {0, 5, 2, {0}, {1, 2}},
        // MaxRetries 0: the idle count is never reset, so after the first
        // report at the 5th timeout every timeout reports.
        {0, 52, 7, {0}, {5, 6, 7}},
        {1, 52, 12, {0, 100}, {6, 12}},
    };
    for (const auto& c : cases) {
        const int timeout = c.MaxRetries == 3 || c.MaxRetries == 1 ? 100 : 800;
        const auto run = Drive(c.MaxRetries, c.Code, timeout, c.Timeouts);
        EXPECT_EQ(run.WriteTimes, c.Writes) << "retries " << c.MaxRetries << " code " << int(c.Code);
        EXPECT_EQ(run.ReportAt, c.Reports) << "retries " << c.MaxRetries << " code " << int(c.Code);
    }
}

TEST(LinkTimeoutRule, AnsweredFrameIsNeitherWrittenAgainNorReported) {
    for (int answeredAfter : {0, 1, 2, 6}) {
        const auto run = Drive(2, 33, 800, 30, answeredAfter);
        const std::size_t writes = 1 + std::min(answeredAfter, 2);
        EXPECT_EQ(run.WriteTimes.size(), writes) << "answered after timeout " << answeredAfter;
        EXPECT_TRUE(run.ReportAt.empty()) << "answered after timeout " << answeredAfter;
    }
}

TEST(LinkTimeoutRule, NothingPendingBeforeTheFirstFrame) {
    LinkTimeoutRule rule;
    for (int n = 0; n < 20; ++n)
        EXPECT_EQ(rule.OnTimeout(2), LinkTimeoutRule::Action::None);
}

TEST(LinkTimeoutRule, NewFrameStartsItsOwnResends) {
    LinkTimeoutRule rule;
    rule.OnWritten(52);
    EXPECT_EQ(rule.OnTimeout(2), LinkTimeoutRule::Action::Resend);
    EXPECT_EQ(rule.OnTimeout(2), LinkTimeoutRule::Action::Resend);
    EXPECT_EQ(rule.OnTimeout(2), LinkTimeoutRule::Action::None); // idle 1
    rule.OnWritten(53);
    EXPECT_EQ(rule.RetryCount(), 0);
    EXPECT_EQ(rule.OnTimeout(2), LinkTimeoutRule::Action::Resend);
    EXPECT_EQ(rule.IdleTimeouts(), 0);
}

TEST(LinkTimeoutRule, AfterAReportLaterTimeoutsWriteNothing) {
    LinkTimeoutRule rule;
    rule.OnWritten(52);
    int reports = 0;
    for (int n = 1; n <= 7; ++n)
        reports += rule.OnTimeout(2) == LinkTimeoutRule::Action::Report;
    ASSERT_EQ(reports, 1);
    EXPECT_FALSE(rule.HoldsFrame());
    for (int n = 8; n <= 14; ++n)
        EXPECT_NE(rule.OnTimeout(2), LinkTimeoutRule::Action::Resend) << n;
}

} // namespace
