// Seeded random operator runs on the real window against the simulated
// unit: after any mix of input, modal windows and link faults, once things
// are quiet, the window shows what the model holds, the unit last received
// what the model holds, and nothing reached the unit without input. A
// failing run is cut down to the shortest input list that still fails.
//
// KQS_OPERATOR_SEEDS (a count, or a comma list of seeds) and
// KQS_OPERATOR_STEPS make a longer run; the KQS_OPERATOR_* switches of
// KnownFaultSwitches leave out inputs that once met faults.
#include "OperatorRun.h"

#include <QString>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>

namespace {

std::vector<unsigned> Seeds() {
    const QString env = qEnvironmentVariable("KQS_OPERATOR_SEEDS");
    if (env.isEmpty())
        return {24757, 64352, 80190, 88109};
    std::vector<unsigned> out;
    if (env.contains(',')) {
        for (const QString& s : env.split(',', Qt::SkipEmptyParts))
            out.push_back(s.trimmed().toUInt());
        return out;
    }
    const unsigned n = env.toUInt();
    for (unsigned i = 0; i < n; ++i)
        out.push_back(1000 + 7919 * i);
    return out;
}

int Steps() {
    const int n = qEnvironmentVariableIntValue("KQS_OPERATOR_STEPS");
    return n > 0 ? n : 40;
}

struct Outcome {
    std::vector<OperatorInput> inputs;
    std::vector<std::string> faults;
    std::vector<std::string> described;
};

// One session: generated inputs (from a seed) or given ones (a replay).
Outcome RunSession(const KnownFaultSwitches& switches, unsigned seed, int steps,
                   const std::vector<OperatorInput>* replay) {
    Outcome o;
    OperatorSession session(switches);
    if (!session.Started()) {
        o.faults.push_back("the session did not start");
        return o;
    }
    std::mt19937 rng(seed);
    const int n = replay ? int(replay->size()) : steps;
    for (int i = 0; i < n; ++i) {
        const OperatorInput in = replay ? (*replay)[std::size_t(i)] : session.Next(rng);
        o.inputs.push_back(in);
        o.described.push_back(session.Describe(in));
        session.Apply(in);
    }
    o.faults = session.Finish();
    return o;
}

// Delta debugging over the input list, within a budget of replays: the
// shortest failing prefix first, then chunks taken out while it still fails.
std::vector<OperatorInput> Shrink(const KnownFaultSwitches& switches, std::vector<OperatorInput> failing) {
    using Clock = std::chrono::steady_clock;
    const int budget = qEnvironmentVariableIntValue("KQS_OPERATOR_SHRINK_SECONDS");
    const auto deadline = Clock::now() + std::chrono::seconds(budget > 0 ? budget : 120);
    auto fails = [&](const std::vector<OperatorInput>& list) {
        return !RunSession(switches, 0, 0, &list).faults.empty();
    };
    // The shortest prefix that still fails.
    std::size_t lo = 0, hi = failing.size();
    while (lo + 1 < hi && Clock::now() < deadline) {
        const std::size_t mid = (lo + hi) / 2;
        if (fails({failing.begin(), failing.begin() + std::ptrdiff_t(mid)}))
            hi = mid;
        else
            lo = mid;
    }
    failing.resize(hi);
    // Then chunks of it out, halving the chunk.
    for (std::size_t chunk = std::max<std::size_t>(failing.size() / 2, 1);
         chunk >= 1 && Clock::now() < deadline; chunk /= 2) {
        bool removed = true;
        while (removed && Clock::now() < deadline) {
            removed = false;
            for (std::size_t at = 0; at + 1 < failing.size() && Clock::now() < deadline;) {
                // The last input stays: it is where the fault shows.
                std::vector<OperatorInput> shorter = failing;
                const std::size_t end = std::min(at + chunk, failing.size() - 1);
                shorter.erase(shorter.begin() + std::ptrdiff_t(at), shorter.begin() + std::ptrdiff_t(end));
                if (fails(shorter)) {
                    failing = shorter;
                    removed = true;
                } else {
                    at += chunk;
                }
            }
        }
        if (chunk == 1)
            break;
    }
    return failing;
}

} // namespace

TEST(RandomOperator, WindowModelAndUnitAgreeAfterAnyInput) {
    const KnownFaultSwitches switches = KnownFaultSwitches::FromEnvironment();
    const int steps = Steps();
    for (unsigned seed : Seeds()) {
        std::printf("[ operator ] seed %u, %d inputs\n", seed, steps);
        std::fflush(stdout);
        const Outcome o = RunSession(switches, seed, steps, nullptr);
        std::map<std::string, int> kinds;
        for (const auto& d : o.described)
            ++kinds[d.substr(0, d.find(' '))];
        std::string mix;
        for (const auto& [k, n] : kinds)
            mix += " " + k + " " + std::to_string(n);
        std::printf("[ operator ] seed %u:%s\n", seed, mix.c_str());
        std::fflush(stdout);
        if (o.faults.empty())
            continue;
        std::string report = "seed " + std::to_string(seed) + " failed:\n";
        for (const auto& f : o.faults)
            report += "  " + f + "\n";
        // The whole run first, in case the cutting down is itself cut short.
        std::string inputs;
        for (const auto& d : o.described)
            inputs += "  " + d + "\n";
        std::printf("[ operator ] %sinputs:\n%s", report.c_str(), inputs.c_str());
        std::fflush(stdout);
        if (qEnvironmentVariableIntValue("KQS_OPERATOR_NO_SHRINK") == 0) {
            const auto shortest = Shrink(switches, o.inputs);
            const Outcome again = RunSession(switches, 0, 0, &shortest);
            report += "shortest failing input list (" + std::to_string(shortest.size()) + "):\n";
            for (const auto& d : again.described)
                report += "  " + d + "\n";
            report += "which ends with:\n";
            for (const auto& f : again.faults)
                report += "  " + f + "\n";
        } else {
            report += "inputs:\n" + inputs;
        }
        ADD_FAILURE() << report;
    }
}
