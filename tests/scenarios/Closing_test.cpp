// Every way of closing the program ends it with exit code 0 right away.
#include "Scenario.h"

#include <gtest/gtest.h>

namespace scenario {
namespace {

// Scripts a closing command at frame 5 and reads the trace: at 40 ms a frame the exit comes at 200
// ms, before that frame is presented and far from the 50-frame budget. The second test checks
// inputs that must leave the program running.
TEST(Closing, TheOkSoftKeyCtrlQAndTheSystemCloseEndWithExitCodeZero) {
    for (const char* command : {"softkey left", "ctrl Q", "close"}) {
        TemporaryFolder folder;
        Outcome run = play(folder, std::string("5 ") + command + "\n", {"--frames", "50"});
        EXPECT_EQ(run.exitCode, 0) << command << ": " << run.errors;
        ASSERT_FALSE(run.trace.empty()) << command;
        EXPECT_EQ(run.trace.back(), "{\"t\":200,\"call\":\"exit\",\"code\":0}") << command;
        EXPECT_EQ(presentTimes(run), frameTimesBetween(0, 4)) << command;
    }
}

TEST(Closing, TheHelpSoftKeyAndOtherLettersDoNotClose) {
    TemporaryFolder folder;
    Outcome run = play(folder, "5 softkey right\n6 softkey right\n7 ctrl W\n", {"--frames", "10"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(presentTimes(run), frameTimesBetween(0, 9));
    // Ten frames of 40 ms: the frame budget ended this run, not a command.
    EXPECT_EQ(run.trace.back(), "{\"t\":400,\"call\":\"exit\",\"code\":0}");
}

} // namespace
} // namespace scenario
