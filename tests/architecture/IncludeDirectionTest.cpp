// Keeps the parts' directions: every include of a part under src/ names
// only a part it may use, and only the platform layer includes the system's
// hardware and socket headers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The table of ARCHITECTURE.md: a part and the parts it may include.
const std::map<std::string, std::set<std::string>> kMayUse = {
    {"platform", {}},
    {"protocol", {}},
    {"link", {"protocol", "platform"}},
    {"session", {"link", "protocol", "platform"}},
    {"controls", {"platform", "protocol"}},
    {"eq", {"controls", "protocol"}},
    {"dialogs", {"platform", "controls", "protocol"}},
    {"main", {"platform", "protocol", "link", "session", "controls", "eq", "dialogs"}},
    {"app", {"main", "protocol"}},
};

// System headers of the hardware and the network, for the platform layer alone.
const std::regex kHardwareHeader(R"(^(hidapi|termios\.h|sys/socket\.h|netinet/|arpa/|linux/hidraw))");

// One include line as found in a source file. The file and line serve the failure message; quoted
// tells the project's own form from the angle-bracket form.
struct Include {
    std::string file;
    int line;
    std::string target;
    bool quoted;
};

std::vector<Include> IncludesOf(const fs::path& file) {
    // Group 1 is the opening mark and group 2 the path between the marks. The pattern is anchored
    // to the line start, so an include behind a // is not matched, while one inside an inactive
    // #if block is.
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> out;
    std::ifstream in(file);
    std::string text;
    int n = 0;
    while (std::getline(in, text)) {
        // Counted before the match is tried, so line numbers start at 1 and include the lines that
        // hold no include.
        ++n;
        std::smatch m;
        if (std::regex_search(text, m, include))
            out.push_back({file.string(), n, m[2].str(), m[1].str() == "\""});
    }
    return out;
}

std::vector<fs::path> SourcesOf(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && (e.path().extension() == ".h" || e.path().extension() == ".cpp"))
            out.push_back(e.path());
    return out;
}

const fs::path kSrc = fs::path(KQS_SOURCE_DIR) / "src";

// Takes the first folder of each quoted include as the part it points to. A file of link that
// includes "session/UnitLink.h" gives to = "session", which is not in link's set, and is listed as
// "link -> session".
TEST(IncludeDirections, EveryPartIncludesOnlyThePartsItMayUse) {
    std::vector<std::string> wrong;
    int seen = 0;
    for (const auto& [part, allowed] : kMayUse) {
        if (!fs::exists(kSrc / part))
            continue;
        for (const fs::path& file : SourcesOf(kSrc / part))
            for (const Include& inc : IncludesOf(file)) {
                if (!inc.quoted)
                    continue;
                // Counted before the skips below, so neighbours and generated headers add to the
                // total too.
                ++seen;
                const auto slash = inc.target.find('/');
                if (slash == std::string::npos)
                    continue; // a neighbour in the same folder
                const std::string to = inc.target.substr(0, slash);
                // A first folder that is not in the table is passed over here. The next test keeps
                // that from hiding a new part, since it demands a table entry for the folders
                // under src/.
                if (to == part || !kMayUse.contains(to))
                    continue; // itself, or a generated header of the build
                if (!allowed.contains(to))
                    wrong.push_back(inc.file + ":" + std::to_string(inc.line) + " " + part + " -> " + to);
            }
    }
    // With a wrong source path the loops would find nothing and the list would be empty, so the
    // test needs proof that files were read.
    EXPECT_GT(seen, 100) << "the sources were not found under " << kSrc;
    // The lambda runs only when the expectation fails; it joins the offenders so that one run
    // reports them all.
    EXPECT_TRUE(wrong.empty()) << [&] {
        std::string s;
        for (const auto& w : wrong)
            s += w + "\n";
        return s;
    }();
}

TEST(IncludeDirections, EveryFolderUnderSrcIsAPartOfTheTable) {
    for (const auto& e : fs::directory_iterator(kSrc)) {
        // Plain files and the resources folder hold no part and need no entry.
        if (!e.is_directory() || e.path().filename() == "resources")
            continue;
        EXPECT_TRUE(kMayUse.contains(e.path().filename().string())) << e.path();
    }
}

// Both include forms are checked here, unlike in the direction test, because system headers
// normally come in angle brackets.
TEST(IncludeDirections, OnlyThePlatformLayerIncludesHardwareHeaders) {
    for (const auto& [part, allowed] : kMayUse) {
        if (part == "platform" || !fs::exists(kSrc / part))
            continue;
        for (const fs::path& file : SourcesOf(kSrc / part))
            for (const Include& inc : IncludesOf(file))
                EXPECT_FALSE(std::regex_search(inc.target, kHardwareHeader))
                    << inc.file << ":" << inc.line << " " << inc.target;
    }
}

} // namespace
