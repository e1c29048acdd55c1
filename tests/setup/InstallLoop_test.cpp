// The whole installation as the device runs it: the installer loads Tollsen, and Tollsen starts
// the installer a second time, on the SDK package.
#include "tests/support/ProcessTesting.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace {

using testing_support::readFile;
using testing_support::runProgram;
using testing_support::TemporaryFolder;
namespace fs = std::filesystem;

class InstallLoopTest : public ::testing::Test {
  protected:
    // The installer is put at the device path \windows\wceload.exe, where the library's
    // CreateProcessW call looks for it; without it the second start would fail.
    void SetUp() override { testing_support::placeProgram(WCELOAD, installer); }

    // Runs the host's own copy of the installer with the library under test and returns its exit
    // status. Extra arguments come last.
    int runInstaller(std::vector<std::string> extra) {
        std::vector<std::string> arguments = {WCELOAD,           "--library",    TOLLSEN_LIBRARY,
                                              "--trace",         trace.string(), "--device-root",
                                              root.path.string()};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return runProgram(arguments).status;
    }

    // Members are initialised in declaration order, and the three paths below are built from root,
    // so it has to stay first.
    TemporaryFolder root;
    fs::path installer = root.path / "windows" / "wceload.exe";
    fs::path log = root.path / "windows" / "wceload.log";
    fs::path trace = root.path / "trace.jsonl";
};

TEST_F(InstallLoopTest, InstallingTheGameStartsTheInstallerOnTheSdkPackage) {
    ASSERT_EQ(runInstaller({}), 0);
    // The whole trace is compared, so an additional call or a changed order fails too. 4294967295
    // is 0xFFFFFFFF, the simple beep, as an unsigned number.
    EXPECT_EQ(readFile(trace),
              R"({"t":0,"call":"DllMain","args":[1],"result":1}
{"t":0,"call":"MessageBeep","args":[0]}
{"t":0,"call":"Install_Init","result":0}
{"t":0,"call":"MessageBeep","args":[4294967295]}
{"t":0,"call":"CreateProcessW","app":"\\windows\\wceload.exe","cmdline":"\\windows\\smi_wm_sdk_redist_1_1_0.cab","result":true}
{"t":0,"call":"MessageBeep","args":[4294967295]}
{"t":0,"call":"Install_Exit","result":0}
{"t":0,"call":"DllMain","args":[0],"result":1}
{"t":0,"call":"exit","code":0}
)");
    // The second installer runs on its own and may write its log after the first has exited, hence
    // the wait. The logged line is the command line it received.
    EXPECT_EQ(testing_support::waitForFile(log), "\\windows\\smi_wm_sdk_redist_1_1_0.cab\n");
}

TEST_F(InstallLoopTest, RemovingTheGameLeavesTheSdkPackageAlone) {
    ASSERT_EQ(runInstaller({"--uninstall"}), 0);
    // With no CreateProcessW line in the trace, no second installer is under way that could still
    // write the log after the check below.
    EXPECT_EQ(readFile(trace), R"({"t":0,"call":"DllMain","args":[1],"result":1}
{"t":0,"call":"MessageBeep","args":[0]}
{"t":0,"call":"Uninstall_Init","result":0}
{"t":0,"call":"MessageBeep","args":[0]}
{"t":0,"call":"Uninstall_Exit","result":0}
{"t":0,"call":"DllMain","args":[0],"result":1}
{"t":0,"call":"exit","code":0}
)");
    EXPECT_FALSE(fs::exists(log));
}

} // namespace
