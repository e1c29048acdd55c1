// The vantrel-level program's command line: a wrong one is one line on stderr and exit code 2.
#include "tests/support/LevelFile.h"
#include "tests/support/ProcessTesting.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>

#include <string>
#include <vector>

namespace {

TEST(CommandLine, AWrongOneIsOneLineAndExitCodeTwo) {
    struct Case {
        std::vector<std::string> arguments;
        const char* error;
    };
    // The cases go from the command inwards: none at all, an unknown option or command, an option
    // the command does not know, missing operands, and an option without its value. An option is
    // refused before the operands are counted, as "check --to-utf8 x" shows.
    const Case cases[] = {
        {{}, "vantrel-level: no command (see 'vantrel-level --help')\n"},
        {{"--frobnicate"},
         "vantrel-level: unknown option '--frobnicate' (see 'vantrel-level --help')\n"},
        {{"lint", "x"}, "vantrel-level: unknown command 'lint' (see 'vantrel-level --help')\n"},
        {{"check", "--to-utf8", "x"},
         "vantrel-level: unknown option '--to-utf8' for check (see 'vantrel-level --help')\n"},
        {{"check"}, "vantrel-level: check takes one FILE (see 'vantrel-level --help')\n"},
        {{"convert", "a"},
         "vantrel-level: convert takes IN and OUT (see 'vantrel-level --help')\n"},
        {{"play"}, "vantrel-level: play takes one FILE (see 'vantrel-level --help')\n"},
        {{"preview", "a", "b", "--screen"},
         "vantrel-level: --screen needs a size, such as 320x240 (see 'vantrel-level --help')\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {VANTREL_LEVEL_PROGRAM};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        testing_support::ProgramRun run = testing_support::runProgram(arguments);
        EXPECT_EQ(run.status, 2) << c.error;
        // Comparing the whole text also proves that nothing else, such as a usage listing, goes to
        // stderr.
        EXPECT_EQ(run.errorOutput, c.error);
    }
}

// A value the game refuses is the game's own one line.
TEST(CommandLine, AScreenSizeTheGameRefusesIsOneLineAndExitCodeTwo) {
    std::string level = std::string(std::getenv("VANTREL_SOURCE_DIR")) + "/resources/Level-0.txt";
    testing_support::TemporaryFolder folder;
    testing_support::ProgramRun run =
        testing_support::runProgram({VANTREL_LEVEL_PROGRAM, "preview", level,
                                     (folder.path / "p.png").string(), "--screen", "1x1"});
    EXPECT_EQ(run.status, 2);
    // Position 9 is the length of "vantrel: ", the game's own prefix; "vantrel-level: " would put
    // the text at 15. So the message is the game's and the tool has added nothing in front.
    EXPECT_EQ(run.errorOutput.find("--screen: expected WIDTHxHEIGHT"), 9u) << run.errorOutput;
    // The first line end is also the last character, so there is exactly one line.
    EXPECT_EQ(run.errorOutput.find('\n'), run.errorOutput.size() - 1) << run.errorOutput;
}

// play starts the game only on a level, and only where its window can be seen.
TEST(CommandLine, PlaySaysWhyItDoesNotStartTheGame) {
    testing_support::TemporaryFolder folder;
    std::string text = folder.write("text.txt", "R 256 32 4\n");
    std::string level = folder.write("level.txt", testing_support::utf16le(u"R 256 32 4\r\n"));
    struct Case {
        std::string level;
        int status;
        std::string error;
    };
    // All three run without a display, yet the first two report the file. The file is therefore
    // looked at before the display, and only a real level gets as far as the complaint about the
    // window.
    const Case cases[] = {
        {folder.file("missing.txt"), 2,
         "vantrel-level: " + folder.file("missing.txt") +
             ": cannot be read: No such file or directory\n"},
        {text, 1,
         "vantrel-level: " + text +
             ": UTF-8 or ASCII text, not a level in the game's form (it has no zero byte, which "
             "every level with a bubble has): convert it first: vantrel-level convert " +
             text + " OUT\n"},
        {level, 2,
         "vantrel-level: play needs a display for the game's window (neither DISPLAY nor "
         "WAYLAND_DISPLAY is set); preview draws the first frame without one\n"},
    };
    for (const Case& c : cases) {
        // Empty values count as not set. They also keep the test from opening a window when it is
        // run on a desktop.
        testing_support::ProgramRun run = testing_support::runProgram(
            {VANTREL_LEVEL_PROGRAM, "play", c.level}, {"DISPLAY=", "WAYLAND_DISPLAY="});
        EXPECT_EQ(run.status, c.status) << c.level;
        EXPECT_EQ(run.errorOutput, c.error);
    }
}

// Names after "--" are files, even when they look like options.
TEST(CommandLine, OperandsAfterTheDoubleDashAreFiles) {
    // Without the "--" the same word is refused as an unknown option for check. Here it gets as
    // far as being opened, and the error is about a file of that name, which must not exist in the
    // working directory.
    testing_support::ProgramRun run =
        testing_support::runProgram({VANTREL_LEVEL_PROGRAM, "check", "--", "--to-utf8"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errorOutput,
              "vantrel-level: --to-utf8: cannot be read: No such file or directory\n");
}

} // namespace

// Past a file-size limit (ulimit -f, 512-byte blocks) convert fails as on a full disk, keeping the
// old OUT.
TEST(CommandLine, AFileSizeLimitIsAFailedWriteAndNoSignal) {
    testing_support::TemporaryFolder folder;
    // In the game's form each of the 300 line ends takes at least two bytes, so OUT would need 600
    // or more and cannot fit into the 512 allowed.
    std::string in = folder.write("in", std::string(300, '\n'));
    std::string out = folder.write("out", "old");
    // The shell sets the limit for itself and then becomes the program through exec, so the limit
    // holds for convert alone and the status is convert's own. $0 is the program and $@ its
    // arguments. SIGXFSZ, sent on a write past the limit, ends a process by default; status 2 with
    // a message shows that convert gets the failed write instead.
    testing_support::ProgramRun run =
        testing_support::runProgram({"/bin/sh", "-c", "ulimit -f 1 && exec \"$0\" \"$@\"",
                                     VANTREL_LEVEL_PROGRAM, "convert", in, out});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errorOutput, "vantrel-level: " + out + ": cannot be written: File too large\n");
    EXPECT_EQ(testing_support::readFile(out), "old");
    // Only in and out may be left; a half-written temporary file would be a third entry.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path),
                            std::filesystem::directory_iterator()),
              2);
}

// Standard output that cannot be written (a full disk, a closed descriptor) fails the command, with
// the reason on standard error: the tool's report, and every program's help and version.
TEST(CommandLine, EveryProgramFailsWhenItsStandardOutputCannotBeWritten) {
    const std::string level =
        std::string(std::getenv("VANTREL_SOURCE_DIR")) + "/resources/Level-0.txt";
    struct Case {
        std::vector<std::string> command;
        const char* name;
        int exitCode;
    };
    const Case cases[] = {
        {{VANTREL_LEVEL_PROGRAM, "check", level}, "vantrel-level", 2},
        {{VANTREL_LEVEL_PROGRAM, "--help"}, "vantrel-level", 2},
        {{VANTREL_LEVEL_PROGRAM, "convert", "--help"}, "vantrel-level", 2},
        {{VANTREL_LEVEL_PROGRAM, "--version"}, "vantrel-level", 2},
        {{VANTREL_PROGRAM, "--help"}, "vantrel", 1},
        {{VANTREL_PROGRAM, "--version"}, "vantrel", 1},
        {{WCELOAD, "--help"}, "wceload", 1},
    };
    // Every write to /dev/full fails as on a full disk, while ">&-" starts the program with no
    // descriptor 1 at all. Short output may wait in a buffer until it is flushed, so a program has
    // to check the flush as well to notice either.
    const std::pair<const char*, const char*> outputs[] = {
        {"> /dev/full", "No space left on device"}, {">&-", "Bad file descriptor"}};
    for (const Case& c : cases) {
        for (auto [redirection, reason] : outputs) {
            // The redirection has to be part of the script's text, where the shell acts on it;
            // passed as an argument it would reach the program as a plain word. The command's own
            // words follow as $0 and $@, so a path with spaces stays whole.
            std::vector<std::string> arguments = {"/bin/sh", "-c",
                                                  std::string("exec \"$0\" \"$@\" ") + redirection};
            arguments.insert(arguments.end(), c.command.begin(), c.command.end());
            testing_support::ProgramRun run = testing_support::runProgram(arguments);
            EXPECT_EQ(run.status, c.exitCode) << c.command[1] << ' ' << redirection;
            EXPECT_EQ(run.errorOutput, std::string(c.name) + ": standard output: " + reason + "\n")
                << c.command[1] << ' ' << redirection;
        }
    }
}
