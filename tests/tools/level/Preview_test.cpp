// vantrel-level preview: the picture is the game's own first frame, byte for byte.
#include "tools/level/Preview.h"

#include "tests/support/LevelFile.h"
#include "tests/support/ProcessTesting.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TemporaryFolder;
using testing_support::utf16le;

// Compares pictures made by the preview with screenshots taken by running the game itself, then
// checks what the preview reports when it cannot make one. The preview is called in this process
// through a helper, while the game runs as a separate program. The last test forks, because there
// the calling process must die by a signal, and puts a shell script in the game's place.
const std::string kProgram = VANTREL_PROGRAM;

// Returns the preview's exit code and hands over its messages only when asked. An empty screen
// leaves the size to the game, and another program path lets a test stand in for the game or name
// one that is missing.
int preview(const std::string& level, const std::string& picture, const std::string& screen,
            std::string* errors = nullptr, const std::string& program = kProgram) {
    std::ostringstream err;
    int exitCode = level_tool::previewLevel({program, level, picture, screen}, err);
    if (errors != nullptr) {
        *errors = err.str();
    }
    return exitCode;
}

// The game's own screenshot of frame 0, run headless with level as the Level-0.txt beside it.
std::string gameFrame(const TemporaryFolder& folder, const std::string& level,
                      const std::string& screen) {
    fs::path root = folder.file("device");
    // The program's absolute folder is rebuilt under the device root: with the program in /a/b,
    // the level goes to root/a/b. relative_path() drops the leading slash, without which the /
    // operator would discard root.
    fs::path beside = root / fs::canonical(kProgram).parent_path().relative_path();
    fs::create_directories(beside);
    fs::copy_file(level, beside / "Level-0.txt");
    std::string shot = folder.file("game.png");
    std::vector<std::string> arguments = {kProgram,      "--headless",   "--device-root",
                                          root.string(), "--screenshot", "0:" + shot};
    // The option is left out for an empty screen, so the game uses its own default size.
    if (!screen.empty()) {
        arguments.insert(arguments.end(), {"--screen", screen});
    }
    EXPECT_EQ(testing_support::runProgram(arguments).status, 0);
    return readFile(shot);
}

TEST(Preview, IsTheGamesFirstFrameByteForByte) {
    TemporaryFolder folder;
    // VANTREL_SOURCE_DIR must be set where the tests run, as a std::string cannot be built from a
    // null pointer.
    std::string shipped = std::string(std::getenv("VANTREL_SOURCE_DIR")) + "/resources/Level-0.txt";
    // The game with the level it ships beside it, started as a player starts it.
    std::string shot = folder.file("shipped.png");
    ASSERT_EQ(
        testing_support::runProgram({kProgram, "--headless", "--screenshot", "0:" + shot}).status,
        0);
    std::string picture = folder.file("preview.png");
    ASSERT_EQ(preview(shipped, picture, ""), 0);
    EXPECT_EQ(readFile(picture), readFile(shot));

    std::string level = folder.write("level.txt", utf16le(u"A 32 32 6\r\nB 300 200 7\r\n"));
    std::string landscape = folder.file("landscape.png");
    ASSERT_EQ(preview(level, landscape, "320x240"), 0);
    std::string frame = gameFrame(folder, level, "320x240");
    EXPECT_EQ(readFile(landscape), frame);
    // Equal pictures alone would also pass if level and screen were ignored by both sides;
    // differing from the shipped frame rules that out.
    EXPECT_NE(frame, readFile(shot)) << "a level of its own, on a screen of its own";
}

TEST(Preview, SaysWhyNoPictureWasMade) {
    TemporaryFolder folder;
    std::string level = folder.write("level.txt", utf16le(u"A 32 32 6"));
    std::string full = folder.file("full.png");
    // /dev/full can be opened, but each write to it fails as on a full disk, so the failure comes
    // while the picture is being written.
    fs::create_symlink("/dev/full", full);
    struct Case {
        const char* what;
        std::string level;
        std::string picture;
        std::string screen;
        std::string program;
        int exitCode;
        std::string error;
    };
    // Code 1 stands for a text still to be converted and for a game run that failed with 1; the
    // other cases give 2. An empty error means that the preview itself must add no message.
    const Case cases[] = {
        {"a level that cannot be read", folder.file("missing.txt"), folder.file("p.png"), "",
         kProgram, 2, "missing.txt: cannot be read"},
        {"a text not converted yet", folder.write("text.txt", "A 32 32 6\n"), folder.file("p.png"),
         "", kProgram, 1, "convert it first: vantrel-level convert " + folder.file("text.txt")},
        {"the picture would replace the level", level, level, "", kProgram, 2,
         "is the level itself"},
        {"no game where it should be", level, folder.file("p.png"), "", folder.file("vantrel"), 2,
         "the game is not at"},
        // The game names what it refuses on its own error output.
        {"a screen size the game refuses", level, folder.file("p.png"), "1x1", kProgram, 2, ""},
        {"a picture in no folder", level, folder.file("no/folder/p.png"), "", kProgram, 2, ""},
        {"a picture that cannot be written whole", level, full, "", kProgram, 1,
         "the game's run ended with code 1"},
    };
    for (const Case& c : cases) {
        std::string errors;
        EXPECT_EQ(preview(c.level, c.picture, c.screen, &errors, c.program), c.exitCode) << c.what;
        if (c.error.empty()) {
            EXPECT_EQ(errors, "") << c.what;
        } else {
            EXPECT_NE(errors.find(c.error), std::string::npos) << c.what << ": " << errors;
        }
    }
    // One case named the level as its own picture, so its bytes are compared with a fresh copy to
    // show that it was not overwritten.
    EXPECT_EQ(readFile(level), readFile(folder.write("again.txt", utf16le(u"A 32 32 6"))));
}

// An unusable TMPDIR is named, with the reason.
TEST(Preview, SaysWhichTemporaryFolderCannotBeUsedAndWhy) {
    TemporaryFolder folder;
    std::string level = folder.write("level.txt", utf16le(u"A 32 32 6"));
    // The second case names an existing file, which cannot hold a folder.
    const std::pair<std::string, const char*> cases[] = {
        {folder.file("missing"), "No such file or directory"},
        {level, "Not a directory"},
    };
    const char* before = std::getenv("TMPDIR");
    // Copied, because setenv may invalidate the text that getenv pointed to. Afterwards the old
    // pointer serves only to tell an unset variable from an empty one.
    const std::string kept = before != nullptr ? before : "";
    for (const auto& [temporary, reason] : cases) {
        setenv("TMPDIR", temporary.c_str(), 1);
        std::string errors;
        EXPECT_EQ(preview(level, folder.file("p.png"), "", &errors), 2);
        EXPECT_EQ(errors, "vantrel-level: cannot make a folder in the temporary folder " +
                              temporary + " (TMPDIR): " + reason + "\n");
    }
    before != nullptr ? setenv("TMPDIR", kept.c_str(), 1) : unsetenv("TMPDIR");
}

// Ctrl+C (SIGINT to the process group), or a signal to the tool alone, while the game runs: the
// game is ended, the temporary device folder is removed, and the tool ends by that signal. The
// game here is a script that says it started and then waits to be ended.
TEST(Preview, ASignalEndsTheGameAndLeavesNoTemporaryFolder) {
    struct Case {
        const char* what;
        int signal;
        bool toTheGroup;
    };
    const Case cases[] = {
        {"Ctrl+C", SIGINT, true},
        {"a termination signal to the tool alone", SIGTERM, false},
        {"a hang-up", SIGHUP, false},
    };
    for (const Case& c : cases) {
        TemporaryFolder folder;
        fs::path temporary = folder.path / "tmp";
        fs::create_directory(temporary);
        std::string started = folder.file("started");
        // The script writes its process id under another name and then renames it, so the file
        // never appears half written. exec keeps that id, so it is also the id of the sleep that
        // the signal has to end.
        std::string game =
            folder.write("game", "#!/bin/sh\necho $$ > " + started + ".new && mv " + started +
                                     ".new " + started + " && exec sleep 60\n");
        fs::permissions(game, fs::perms::owner_all);
        std::string level = folder.write("level.txt", utf16le(u"A 32 32 6"));
        const pid_t tool = fork();
        if (tool == 0) {
            // Parent and child both set the group, so it exists whichever runs first. A group of
            // its own also keeps the group signal away from the test runner.
            setpgid(0, 0);
            // An ignored signal stays ignored across fork, for instance SIGHUP under nohup, and
            // the tool could then not end by it.
            std::signal(c.signal, SIG_DFL);
            setenv("TMPDIR", temporary.c_str(), 1);
            std::ostringstream err;
            // _exit skips the exit handlers and destructors copied from the parent, such as the
            // one for the folder that the parent still uses.
            _exit(level_tool::previewLevel({game, level, folder.file("p.png"), ""}, err));
        }
        setpgid(tool, tool);
        // The signal must not be sent before the game runs, or the test would not cover ending it.
        std::optional<std::string> gamePid = testing_support::waitForFile(started);
        ASSERT_TRUE(gamePid.has_value()) << c.what;
        // A negative id signals the whole group, as Ctrl+C does in a terminal.
        kill(c.toTheGroup ? -tool : tool, c.signal);
        int status = 0;
        ASSERT_EQ(waitpid(tool, &status, 0), tool);
        // Exiting normally with some code is not enough: the parent has to see a death by this
        // very signal.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal)
            << c.what << ": " << status;
        // Signal 0 sends nothing and only asks whether the process exists. One that has ended but
        // has not been waited for still exists, so the game must have been reaped too.
        EXPECT_NE(kill(std::stoi(*gamePid), 0), 0) << c.what << ": the game still runs";
        EXPECT_TRUE(fs::is_empty(temporary)) << c.what;
    }
}

} // namespace
