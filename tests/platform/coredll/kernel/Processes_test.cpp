/*
 * Drives CreateProcessW by starting real copies of a probe program placed under the fixture's
 * device root. Test and probe talk through files beside the program: the probe writes .args when
 * it starts, polls for .release, then writes .done. The start helper is the shared way into the
 * call, and the tests check what the program received, the handles and trace lines that come back,
 * and that a refused start leaves the output zeroed and no kernel object open.
 */
#include "coredll/kernel/KernelObjects.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/ProcessTesting.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using testing_support::placeProgram;
using testing_support::waitForFile;
namespace fs = std::filesystem;

class CreateProcessTest : public testing_support::DeviceTest {
  protected:
    // The command line is handed over writable, as CreateProcessW takes it.
    BOOL start(const WCHAR* app, const WCHAR* cmdline, PROCESS_INFORMATION* info) {
        // A null command line becomes an empty string here only because a string cannot be built
        // from null. The next line tests the original pointer again, so the call still receives
        // null. For u"" it receives a pointer to the terminator, which keeps the two cases
        // distinct.
        std::u16string writable = cmdline != nullptr ? cmdline : u"";
        return CreateProcessW(app, cmdline != nullptr ? &writable[0] : nullptr, nullptr, nullptr,
                              FALSE, 0, nullptr, nullptr, nullptr, info);
    }
};

struct CommandLineCase {
    const char* name;
    const WCHAR* cmdline;
    const char* expectedArguments;
};

TEST_F(CreateProcessTest, RunsTheProgramWithTheCommandLineAsItsOneArgumentWithoutWaiting) {
    // The first text has spaces, quotes and shell characters, so splitting it or passing it
    // through a shell would change argc or the text. Null and empty command lines must both give
    // the program no argument at all.
    const CommandLineCase cases[] = {
        {"probe1", u"\\a b\\c.cab \"quoted\" $HOME;ls *|x 'ü'",
         "argc=1\narg=\\a b\\c.cab \"quoted\" $HOME;ls *|x 'ü'\n"},
        {"probe2", nullptr, "argc=0\n"},
        {"probe3", u"", "argc=0\n"},
    };
    for (const CommandLineCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path program = root.path / "bin" / c.name;
        placeProgram(PROCESS_PROBE, program);
        // Widens the name one char at a time, which works because the names are plain ASCII.
        std::u16string app = u"\\bin\\" + std::u16string(c.name, c.name + std::strlen(c.name));
        std::size_t openBefore = coredll::openKernelObjectCount();

        PROCESS_INFORMATION info = {};
        ASSERT_TRUE(start(app.c_str(), c.cmdline, &info));

        // The probe stays alive until released, so the call came back while it was running.
        EXPECT_FALSE(fs::exists(program.string() + ".done"));
        // The probe renames a finished .partial file to .args, so once the file exists its text is
        // complete.
        EXPECT_EQ(waitForFile(program.string() + ".args"),
                  std::string(c.expectedArguments) + "root=" + root.path.string() + "\n");
        // Must come after the check that .done is absent. The probe looks for this file every 10
        // ms and gives up after 30 seconds, when .done would say "timed out" instead.
        testing_support::writeFile(program.string() + ".release", "");
        EXPECT_EQ(waitForFile(program.string() + ".done"), "released");

        EXPECT_NE(info.hProcess, nullptr);
        EXPECT_NE(info.hThread, nullptr);
        EXPECT_NE(info.hProcess, info.hThread);
        EXPECT_GT(info.dwProcessId, 0u);
        // One object for the process and one for the thread. They still count after the probe has
        // reported its end, and go away only through the two CloseHandle calls below.
        EXPECT_EQ(coredll::openKernelObjectCount(), openBefore + 2);
        EXPECT_TRUE(CloseHandle(info.hProcess));
        EXPECT_TRUE(CloseHandle(info.hThread));
        EXPECT_FALSE(CloseHandle(info.hProcess));
        EXPECT_EQ(coredll::openKernelObjectCount(), openBefore);
    }
}

TEST_F(CreateProcessTest, TracesTheCallWithItsResult) {
    placeProgram(PROCESS_PROBE, root.path / "bin" / "probe");
    // With the release file already there, the probe ends by itself and the test needs no
    // handshake.
    testing_support::writeFile(root.path / "bin" / "probe.release", "");
    PROCESS_INFORMATION info = {};
    start(u"\\bin\\probe", u"\\x \"y\"", &info);
    PROCESS_INFORMATION failed = {};
    start(u"\\bin\\missing", nullptr, &failed);
    start(nullptr, nullptr, &failed);
    EXPECT_EQ(
        trace.lines(),
        (std::vector<std::string>{
            R"({"t":0,"call":"CreateProcessW","app":"\\bin\\probe","cmdline":"\\x \"y\"","result":true})",
            R"({"t":0,"call":"CreateProcessW","app":"\\bin\\missing","cmdline":null,"result":false})",
            R"({"t":0,"call":"CreateProcessW","app":null,"cmdline":null,"result":false})",
        }));
    // Keeps the probe from still writing under the root when the test ends.
    waitForFile(root.path / "bin" / "probe.done");
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
}

struct FailureCase {
    const char* name;
    const WCHAR* app;
    bool injectFault;
};

TEST_F(CreateProcessTest, FailsCleanlyWhenTheProgramCannotBeStarted) {
    placeProgram(PROCESS_PROBE, root.path / "bin" / "probe");
    testing_support::writeFile(root.path / "bin" / "probe.release", "");
    testing_support::writeFile(root.path / "bin" / "plain", "#!/bin/sh\n");
    // Has execute permission, unlike "plain", so the refusal has to come from trying to run its
    // contents.
    testing_support::writeFile(root.path / "bin" / "garbage", "not a program\n",
                               fs::perms::owner_all);
    fs::create_directories(root.path / "bin" / "folder");
    fs::create_symlink(root.path / "nowhere", root.path / "bin" / "dangling");

    const FailureCase cases[] = {
        {"missing", u"\\bin\\missing", false},
        {"not executable", u"\\bin\\plain", false},
        {"exec refuses it", u"\\bin\\garbage", false},
        {"a folder", u"\\bin\\folder", false},
        {"dangling link", u"\\bin\\dangling", false},
        {"relative path", u"bin\\probe", false},
        {"empty path", u"", false},
        {"null path", nullptr, false},
        {"injected fault", u"\\bin\\probe", true},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.injectFault) {
            machine::failCall(machine::FaultableCall::CreateProcessW);
        }
        std::size_t openBefore = coredll::openKernelObjectCount();
        PROCESS_INFORMATION info;
        // Filled with a non-zero pattern so that the zero checks below prove the failing call
        // cleared the fields itself.
        std::memset(&info, 0xAB, sizeof info);
        EXPECT_FALSE(start(c.app, u"\\windows\\x.cab", &info));
        EXPECT_EQ(info.hProcess, nullptr);
        EXPECT_EQ(info.hThread, nullptr);
        EXPECT_EQ(info.dwProcessId, 0u);
        EXPECT_EQ(info.dwThreadId, 0u);
        EXPECT_EQ(coredll::openKernelObjectCount(), openBefore);
    }
    // The relative path and injected fault cases name the real probe, which would have left this
    // file had it run.
    EXPECT_FALSE(fs::exists(root.path / "bin" / "probe.args"));
}

TEST_F(CreateProcessTest, CannotReachOutsideTheDeviceRoot) {
    placeProgram(PROCESS_PROBE, root.path / "outside");
    fs::path device = root.path / "device";
    fs::create_directories(device);
    // Moves the device root one level down, so that the probe exists on the host but lies outside
    // the device. In the second path the first ".." undoes "bin" and the next one would climb
    // above the root.
    coredll::setDeviceRoot(device.string());
    PROCESS_INFORMATION info = {};
    EXPECT_FALSE(start(u"\\..\\outside", nullptr, &info));
    EXPECT_FALSE(start(u"\\bin\\..\\..\\outside", nullptr, &info));
    EXPECT_FALSE(fs::exists(root.path / "outside.args"));
}

} // namespace
