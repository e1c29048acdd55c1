/*
 * Calls the setup library's entry points directly, inside the test process, and checks three
 * things: the code returned, the calls left in the trace, and whether an installer process was
 * really started. Taking the trace also empties it, so each check sees only the calls made since
 * the last one. A probe program stands at the installer's path and reports through files beside
 * it: .args once it has started and .done once it has been let go by .release. The last test looks
 * at the built library from outside and compares its exported names.
 */
#include "coredll/kernel/KernelObjects.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/ProcessTesting.h"

#include <ce_setup.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>

// Declared here so that the test can call it; the C linkage has to match the unmangled name the
// library exports.
extern "C" BOOL DllMain(HANDLE, DWORD, LPVOID);

namespace {

using testing_support::placeProgram;
using testing_support::waitForFile;
namespace fs = std::filesystem;

// Argument 0 is MB_OK, while 4294967295 in the next constant is 0xFFFFFFFF, the simple beep. The
// raw strings keep the trace's own JSON escaping, so a doubled backslash below is one backslash in
// the path.
const std::string okBeep = R"({"t":0,"call":"MessageBeep","args":[0]})";
const std::string simpleBeep = R"({"t":0,"call":"MessageBeep","args":[4294967295]})";
const std::string installerStarted =
    R"({"t":0,"call":"CreateProcessW","app":"\\windows\\wceload.exe","cmdline":"\\windows\\smi_wm_sdk_redist_1_1_0.cab","result":true})";
const std::string installerNotStarted =
    R"({"t":0,"call":"CreateProcessW","app":"\\windows\\wceload.exe","cmdline":"\\windows\\smi_wm_sdk_redist_1_1_0.cab","result":false})";

using TollsenTest = testing_support::DeviceTest;

struct InitCase {
    HWND parent;
    BOOL firstCall;
    BOOL previouslyInstalled;
    const WCHAR* directory;
};

TEST_F(TollsenTest, InstallInitBeepsOnceAndContinuesWhateverItIsGiven) {
    // Beyond ordinary values, the rows cover a null and an empty directory, a window handle that
    // belongs to no window, and BOOL values other than TRUE and FALSE.
    const InitCase cases[] = {
        {nullptr, TRUE, FALSE, u"\\Program Files\\Vantrel"},
        {nullptr, FALSE, TRUE, nullptr},
        {reinterpret_cast<HWND>(0x1234), TRUE, TRUE, u""},
        {reinterpret_cast<HWND>(0x1234), 7, -1, u"relative\\..\\dir"},
    };
    for (const InitCase& c : cases) {
        EXPECT_EQ(Install_Init(c.parent, c.firstCall, c.previouslyInstalled, c.directory),
                  codeINSTALL_INIT_CONTINUE);
        // Comparing with a one-element list rules out a second beep as well as a missing one.
        EXPECT_EQ(trace.take(), std::vector<std::string>{okBeep});
    }
}

struct ExitCounts {
    WORD directories, files, keys, values, shortcuts;
};

// Whether or not anything failed to install, and whatever stops the installer from starting:
// two simple beeps around one attempt, nothing closed, done.
TEST_F(TollsenTest, InstallExitIsDoneEvenWhenTheInstallerCannotBeStarted) {
    fs::path installer = root.path / "windows" / "wceload.exe";
    // The order matters: the second step leaves a plain file at the installer's path, and the
    // third has to remove it before the probe can take its place.
    const std::pair<const char*, std::function<void()>> setups[] = {
        {"installer missing", [] {}},
        {"installer not executable",
         [&] { testing_support::writeFile(installer, "not executable"); }},
        {"start refused",
         [&] {
             fs::remove(installer);
             placeProgram(PROCESS_PROBE, installer);
             // The probe is in place and could run here, so it is the injected failure alone that
             // stops the start.
             machine::failCall(machine::FaultableCall::CreateProcessW);
         }},
    };
    // None installed, a different number in each position, and 0xFFFF, the largest a WORD holds:
    // the counts must not influence the result.
    const ExitCounts counts[] = {{0, 0, 0, 0, 0}, {1, 2, 3, 4, 5}, {0xFFFF, 0, 0xFFFF, 0, 1}};
    // A baseline instead of zero, since the fixture may already hold kernel objects of its own.
    std::size_t openBefore = coredll::openKernelObjectCount();
    for (const auto& [name, prepare] : setups) {
        SCOPED_TRACE(name);
        prepare();
        for (const ExitCounts& c : counts) {
            EXPECT_EQ(Install_Exit(nullptr, u"\\Program Files\\Vantrel", c.directories, c.files,
                                   c.keys, c.values, c.shortcuts),
                      codeINSTALL_EXIT_DONE);
            EXPECT_EQ(trace.take(),
                      (std::vector<std::string>{simpleBeep, installerNotStarted, simpleBeep}));
            // Checked after each call, so a leaked handle is reported with the setup that caused
            // it.
            EXPECT_EQ(coredll::openKernelObjectCount(), openBefore);
        }
    }
    // The probe writes this file when it runs, so its absence shows that the refused start
    // launched nothing.
    EXPECT_FALSE(fs::exists(installer.string() + ".args"));
}

TEST_F(TollsenTest, InstallExitStartsTheInstallerOnTheSdkPackageAndDoesNotWait) {
    fs::path installer = root.path / "windows" / "wceload.exe";
    placeProgram(PROCESS_PROBE, installer);
    std::size_t openBefore = coredll::openKernelObjectCount();

    // Null window and directory, with some counts set, must not keep the installer from being
    // started.
    EXPECT_EQ(Install_Exit(nullptr, nullptr, 1, 0, 0, 0, 9), codeINSTALL_EXIT_DONE);

    // The probe runs until released: Install_Exit came back while the installer was running.
    EXPECT_FALSE(fs::exists(installer.string() + ".done"));
    EXPECT_EQ(trace.take(), (std::vector<std::string>{simpleBeep, installerStarted, simpleBeep}));
    // A successful CreateProcessW hands back a process and a thread handle; the count returns to
    // the baseline only if both are closed.
    EXPECT_EQ(coredll::openKernelObjectCount(), openBefore) << "both handles closed";
    // The command line carries no program name, so the package path is the only argument and argc
    // is 1. The root line shows that the child works in the same device root as the test.
    EXPECT_EQ(waitForFile(installer.string() + ".args"),
              "argc=1\narg=\\windows\\smi_wm_sdk_redist_1_1_0.cab\nroot=" + root.path.string() +
                  "\n");
    // Lets the probe finish, and the wait on the next line keeps it from outliving the test and
    // its folder.
    testing_support::writeFile(installer.string() + ".release", "");
    EXPECT_EQ(waitForFile(installer.string() + ".done"), "released");
}

TEST_F(TollsenTest, UninstallBeepsOnceEachAndLeavesTheSdkAlone) {
    // With a working probe in place, an unwanted start would succeed and leave its .args file,
    // which the last check would find.
    placeProgram(PROCESS_PROBE, root.path / "windows" / "wceload.exe");
    EXPECT_EQ(Uninstall_Init(nullptr, u"\\Program Files\\Vantrel"), codeUNINSTALL_INIT_CONTINUE);
    EXPECT_EQ(trace.take(), std::vector<std::string>{okBeep});
    EXPECT_EQ(Uninstall_Init(reinterpret_cast<HWND>(0x1234), nullptr), codeUNINSTALL_INIT_CONTINUE);
    EXPECT_EQ(trace.take(), std::vector<std::string>{okBeep});
    EXPECT_EQ(Uninstall_Exit(nullptr), codeUNINSTALL_EXIT_DONE);
    EXPECT_EQ(trace.take(), std::vector<std::string>{okBeep});
    EXPECT_FALSE(fs::exists(root.path / "windows" / "wceload.exe.args"));
}

TEST_F(TollsenTest, EntryPointAgreesToEveryReasonAndDoesNothingElse) {
    // The last value is no defined reason; it too has to be answered with TRUE.
    const DWORD reasons[] = {DLL_PROCESS_ATTACH, DLL_THREAD_ATTACH, DLL_THREAD_DETACH,
                             DLL_PROCESS_DETACH, 0xFFFFFFFF};
    for (DWORD reason : reasons) {
        EXPECT_EQ(DllMain(nullptr, reason, nullptr), TRUE);
    }
    EXPECT_TRUE(trace.take().empty());
}

// Read from the dynamic symbol table, so nothing but the installer's names can be found in it.
TEST(TollsenExportsTest, AreExactlyTheEntryPoints) {
    // The single quotes keep a library path with spaces in one piece for the shell.
    std::string command = std::string("nm -D --defined-only '") + TOLLSEN_LIBRARY + "'";
    std::FILE* listing = popen(command.c_str(), "r");
    ASSERT_NE(listing, nullptr);
    std::set<std::string> names;
    char line[512];
    while (std::fgets(line, sizeof line, listing) != nullptr) {
        std::string text(line);
        text.erase(text.find_last_not_of("\n") + 1);
        // The name is the last word of a line: "0000000000001139 T Install_Init" gives
        // Install_Init.
        names.insert(text.substr(text.find_last_of(' ') + 1));
    }
    // The exit status of nm is checked before the names, so a failed listing is reported as such
    // and not as missing exports.
    ASSERT_EQ(pclose(listing), 0);
    EXPECT_EQ(names, (std::set<std::string>{"DllMain", "Install_Exit", "Install_Init",
                                            "Uninstall_Exit", "Uninstall_Init"}));
}

} // namespace
