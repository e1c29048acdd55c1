#include "tests/support/ProcessTesting.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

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
    fs::create_directories(root.path / "windows");
    std::string rootVariable = "VANTREL_DEVICE_ROOT=" + root.path.string();
    EXPECT_EQ(runProgram(wceload({"--device-root", root.path.string(), "\\windows\\a.cab"})).status,
              0);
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

TEST(WceloadTest, FailsWhenTheTraceCannotBeWrittenWhole) {
    TemporaryFolder root;
    fs::create_directories(root.path / "windows");
    testing_support::ProgramRun run = runProgram(
        wceload({"--device-root", root.path.string(), "--trace", "/dev/full", "\\windows\\a.cab"}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errorOutput, "wceload: cannot write the trace /dev/full: " +
                                   std::string(std::strerror(ENOSPC)) + "\n");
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
        EXPECT_EQ(readFile(trace), "{\"t\":0,\"call\":\"exit\",\"code\":1}\n") << mode;
    }
}

} // namespace

// A copy of the probe module, cut to size bytes and with some header bytes replaced.
std::string libraryVariant(const fs::path& path, std::size_t size,
                           const std::vector<std::pair<std::size_t, char>>& patches = {}) {
    std::string bytes = readFile(LOADER_PROBE_MODULE).substr(0, size);
    for (const auto& [offset, value] : patches) {
        bytes[offset] = value;
    }
    testing_support::writeFile(path, bytes);
    return path.string();
}

TEST(WceloadTest, RefusesALibraryFileThatIsNotACompleteSharedObjectOfThisHost) {
    TemporaryFolder folder;
    std::size_t whole = readFile(LOADER_PROBE_MODULE).size();
    constexpr std::size_t kClass = 4;    // e_ident[EI_CLASS]
    constexpr std::size_t kType = 16;    // e_type, little end first
    constexpr std::size_t kMachine = 18; // e_machine
    struct Case {
        std::size_t size;
        std::vector<std::pair<std::size_t, char>> patches;
        std::string problem;
    };
    const Case cases[] = {
        {1000, {}, "truncated: the file has 1000 bytes"},
        {4096, {}, "truncated: the file has 4096 bytes"},
        {8192, {}, "truncated: the file has 8192 bytes"},
        {whole - 1, {}, "truncated: the file has " + std::to_string(whole - 1) + " bytes"},
        {40, {}, "truncated: the file has 40 bytes"},
        {whole, {{0, 'M'}, {1, 'Z'}}, "not a shared object (no ELF header)"},
        {whole, {{kClass, 1}}, "a 32-bit library"},
        {whole, {{kType, 2}}, "a program, not a shared library"},
        {whole, {{kMachine, 0x28}, {kMachine + 1, 0}}, "built for another machine"},
    };
    for (const Case& c : cases) {
        std::string library = libraryVariant(folder.path / "bad.so", c.size, c.patches);
        testing_support::ProgramRun run = runProgram(wceload({"--library", library}));
        EXPECT_EQ(run.status, 1) << c.problem;
        EXPECT_EQ(run.errorOutput.rfind("wceload: " + library + ": " + c.problem, 0), 0u)
            << run.errorOutput;
    }
}

TEST(WceloadTest, TakesALibraryNameWithoutASlashFromTheCurrentFolder) {
    TemporaryFolder folder;
    libraryVariant(folder.path / "probe.so", std::string::npos);
    testing_support::writeFile(folder.path / "notelf.so", "just text\n");
    auto inFolder = [&](const std::string& name) {
        return runProgram(
            {"/bin/sh", "-c",
             "cd '" + folder.path.string() + "' && exec '" WCELOAD "' --library " + name});
    };
    testing_support::ProgramRun found = inFolder("probe.so");
    EXPECT_EQ(found.status, 1);
    EXPECT_NE(found.errorOutput.find("lacks Install_Init"), std::string::npos) << found.errorOutput;
    EXPECT_EQ(inFolder("notelf.so").errorOutput,
              "wceload: notelf.so: not a shared object (no ELF header)\n");
    EXPECT_EQ(inFolder("gone.so").errorOutput, "wceload: gone.so: No such file or directory\n");
}
