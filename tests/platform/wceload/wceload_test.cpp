/*
 * Runs the wceload program with different arguments and checks what its caller can see: exit
 * status, error text and the files it writes. Status 2 means an unusable command line, 1 a request
 * that was understood but failed, 0 success. Tests that need files work in a TemporaryFolder of
 * their own, given as the device root or used to build library and trace paths.
 */
#include "tests/platform/ProcessTesting.h"

#include <gtest/gtest.h>

namespace {

using testing_support::readFile;
using testing_support::runProgram;
using testing_support::TemporaryFolder;
namespace fs = std::filesystem;

std::vector<std::string> wceload(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), WCELOAD);
    return arguments;
}

TEST(WceloadTest, RejectsUnusableCommandLinesWithUsage) {
    // A package and a library exclude each other, --uninstall does not go with a package, and an
    // empty device root is refused rather than ignored.
    const std::vector<std::string> commandLines[] = {
        {},
        {"--library"},
        {"--bogus", "\\a.cab"},
        {"\\a.cab", "\\b.cab"},
        {"--library", "lib.so", "\\a.cab"},
        {"--uninstall", "\\a.cab"},
        {"--device-root", "", "\\a.cab"},
    };
    for (const std::vector<std::string>& arguments : commandLines) {
        testing_support::ProgramRun run = runProgram(wceload(arguments));
        EXPECT_EQ(run.status, 2) << ::testing::PrintToString(arguments);
        EXPECT_NE(run.errorOutput.find("usage: wceload"), std::string::npos);
    }
    EXPECT_EQ(runProgram(wceload({"--help"})).status, 0);
}

TEST(WceloadTest, RecordsEachPackageRequestUnderTheDeviceRoot) {
    TemporaryFolder root;
    // The log is written into this folder, which must exist beforehand:
    // FailsWhenTheRequestCannotBeRecorded leaves it out and gets status 1.
    fs::create_directories(root.path / "windows");
    std::string rootVariable = "VANTREL_DEVICE_ROOT=" + root.path.string();
    EXPECT_EQ(runProgram(wceload({"--device-root", root.path.string(), "\\windows\\a.cab"})).status,
              0);
    // This run takes its root from the environment and appends to the same log. The newline in the
    // name is recorded as ?, so one request stays one line.
    EXPECT_EQ(runProgram(wceload({"\\windows\\b\nc.cab"}), {rootVariable}).status, 0);
    EXPECT_EQ(readFile(root.path / "windows" / "wceload.log"),
              "\\windows\\a.cab\n\\windows\\b?c.cab\n");
}

TEST(WceloadTest, FailsWhenTheRequestCannotBeRecorded) {
    TemporaryFolder root;
    testing_support::ProgramRun run =
        runProgram(wceload({"--device-root", root.path.string(), "\\windows\\a.cab"}));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errorOutput.find("wceload.log"), std::string::npos);
}

TEST(WceloadTest, FailsOnALibraryItCannotInstallWith) {
    TemporaryFolder root;
    std::string trace = (root.path / "trace").string();
    testing_support::ProgramRun missing =
        runProgram(wceload({"--library", (root.path / "missing.so").string()}));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.errorOutput.find("missing.so"), std::string::npos);

    for (const char* mode : {"--library", "--uninstall"}) {
        std::vector<std::string> arguments = {"--library", LOADER_PROBE_MODULE, "--trace", trace};
        if (std::string(mode) == "--uninstall") {
            arguments.push_back(mode);
        }
        testing_support::ProgramRun run = runProgram(wceload(arguments));
        EXPECT_EQ(run.status, 1) << mode;
        EXPECT_NE(run.errorOutput.find("lacks"), std::string::npos) << mode;
        // Both passes use the same trace path, so this exact match also shows that the second run
        // replaced the first trace.
        EXPECT_EQ(readFile(trace), "{\"t\":0,\"call\":\"exit\",\"code\":1}\n") << mode;
    }
}

} // namespace
