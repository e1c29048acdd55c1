#include "emulator/FaultableCalls.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace emulator {
namespace {

// Names the platform's sources hand to the fault check: directly, or through the handset SDK's
// helpers that ask it for their caller.
std::set<std::string> namesAskedInSources() {
    const std::regex asked(R"re((?:shouldFail|reach|capabilitiesCall)\("([A-Za-z0-9_]+)")re");
    std::set<std::string> names;
    std::filesystem::path platform =
        std::filesystem::path(std::getenv("VANTREL_SOURCE_DIR")) / "platform";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(platform)) {
        if (entry.path().extension() != ".cpp") {
            continue;
        }
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), asked), end; it != end; ++it) {
            names.insert((*it)[1]);
        }
    }
    return names;
}

std::set<std::string> listedNames() {
    std::set<std::string> names;
    std::string list = faultableCallList();
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t comma = list.find(", ", start);
        names.insert(list.substr(start, comma - start));
        start = comma == std::string::npos ? list.size() : comma + 2;
    }
    return names;
}

// A call that can fail but is not listed cannot be injected; a listed name that nothing asks for
// would be accepted by --fail and never fail.
TEST(FaultableCallsTest, ListIsExactlyWhatThePlatformAsks) {
    ASSERT_NE(std::getenv("VANTREL_SOURCE_DIR"), nullptr);
    EXPECT_EQ(listedNames(), namesAskedInSources())
        << "keep platform/emulator/FaultableCalls.cpp in step with the shouldFail names";
}

TEST(FaultableCallsTest, NamesMatchExactly) {
    EXPECT_TRUE(isFaultableCall("CreateSurface"));
    EXPECT_TRUE(isFaultableCall("SmiHapticsOpen"));
    EXPECT_FALSE(isFaultableCall("createsurface"));
    EXPECT_FALSE(isFaultableCall("CreateSurfaceX"));
    EXPECT_FALSE(isFaultableCall(""));
}

} // namespace
} // namespace emulator
