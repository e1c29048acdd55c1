// Outputs written whole or not at all, as the user could write them, and never through a link
// that a stranger planted in a shared folder. Run as a user without privileges (see
// Unprivileged.h).
#include "machine/WholeFile.h"

#include "tests/support/ProcessTesting.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testing_support::TemporaryFolder;

std::string contentOf(const fs::path& path) {
    return fs::exists(path) ? testing_support::readFile(path) : "(none)";
}

int modeOf(const fs::path& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 07777) : -1;
}

std::string octal(int mode) {
    char text[16];
    std::snprintf(text, sizeof text, "%04o", mode);
    return text;
}

int filesIn(const fs::path& folder) {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

void place(const fs::path& path, const std::string& bytes, int mode) {
    testing_support::writeFile(path, bytes);
    chmod(path.c_str(), static_cast<mode_t>(mode));
}

// Writes "new" to the folder's "out" (or to path) and says what differs from what was expected.
std::string written(const std::string& path, machine::WriteMode mode, const std::string& error,
                    const fs::path& result, const std::string& bytes, int fileMode) {
    std::string said;
    const bool wrote = machine::writeWholeFile(path, "new", said, mode);
    std::string wrong;
    if (wrote != error.empty() || said.find(error) == std::string::npos) {
        wrong += " wrote " + std::to_string(wrote) + " saying '" + said + "';";
    }
    if (contentOf(result) != bytes || (fileMode >= 0 && modeOf(result) != fileMode)) {
        wrong += " left '" + contentOf(result) + "' with mode " + octal(modeOf(result));
    }
    return wrong;
}

TEST(WholeFile, KeepsTheModeRefusesWhatTheUserCouldNotWriteAndFollowsLinksAsCpDoes) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& folder)> setUp;
        machine::WriteMode mode;
        std::string error;  // a part of the reason; empty when the write succeeds
        const char* result; // the file to look at afterwards
        std::string bytes;
        int fileMode;
        int files; // in the folder afterwards: no temporary beside them
    };
    using machine::WriteMode;
    const Case cases[] = {
        {"a new file, under the umask", [](const fs::path&) {}, WriteMode::Replace, "", "out",
         "new", 0644, 1},
        {"a private file stays private", [](const fs::path& f) { place(f / "out", "old", 0600); },
         WriteMode::Replace, "", "out", "new", 0600, 1},
        {"an append keeps the old bytes and the mode",
         [](const fs::path& f) { place(f / "out", "old", 0640); }, WriteMode::Append, "", "out",
         "oldnew", 0640, 1},
        {"a write-protected file is refused",
         [](const fs::path& f) { place(f / "out", "old", 0444); }, WriteMode::Replace,
         "Permission denied", "out", "old", 0444, 1},
        {"a link is written at its target, which keeps its mode",
         [](const fs::path& f) {
             place(f / "target", "old", 0600);
             fs::create_symlink("target", f / "out");
         },
         WriteMode::Replace, "", "target", "new", 0600, 2},
        {"a link to nothing is not written through",
         [](const fs::path& f) { fs::create_symlink(f / "missing", f / "out"); },
         WriteMode::Replace, "a link to nothing", "missing", "(none)", -1, 1},
        {"a folder", [](const fs::path& f) { fs::create_directory(f / "out"); }, WriteMode::Replace,
         "Is a directory", "out/x", "(none)", -1, 1},
    };
    for (const Case& c : cases) {
        TemporaryFolder folder;
        std::string wrong = testing_support::asPlayer(folder.path, [&] {
            c.setUp(folder.path);
            std::string result = written(folder.file("out"), c.mode, c.error,
                                         folder.path / c.result, c.bytes, c.fileMode);
            return filesIn(folder.path) == c.files ? result : result + " and a temporary";
        });
        EXPECT_EQ(wrong, "") << c.what;
    }
    std::string error;
    EXPECT_TRUE(machine::writeWholeFile("/dev/null", "new", error)) << "in place: " << error;
    // A name as long as a name may be, which no temporary with a suffix after it could have.
    TemporaryFolder folder;
    const std::string longest = folder.file(std::string(NAME_MAX, 'n'));
    EXPECT_TRUE(machine::writeWholeFile(longest, "new", error)) << "the longest name: " << error;
    EXPECT_EQ(contentOf(longest), "new");
    EXPECT_EQ(filesIn(folder.path), 1);
}

// Links a stranger could plant in /tmp for the user to write through onto the user's own file.
TEST(WholeFile, DoesNotFollowAStrangersLinkInASharedStickyFolder) {
    if (!testing_support::canMakeStrangersFiles()) {
        GTEST_SKIP() << "only root can give a link to another user";
    }
    struct Case {
        const char* what;
        int folderMode;
        bool strangersLink;  // else the player's own
        const char* through; // after the link
        bool followed;
    };
    const Case cases[] = {
        {"a stranger's link in a sticky folder anyone may write", 01777, true, "", false},
        {"... also on the way to the file", 01777, true, "/mine", false},
        {"the player's own link there", 01777, false, "", true},
        {"a stranger's link in a folder without the sticky bit", 0777, true, "", true},
        {"a stranger's link in a sticky folder only its owner may write", 01755, true, "", true},
    };
    for (const Case& c : cases) {
        TemporaryFolder folder;
        const fs::path mine = folder.path / "mine";
        const fs::path shared = folder.path / "shared";
        place(mine, "mine", 0600);
        fs::create_directory(shared);
        chmod(shared.c_str(), static_cast<mode_t>(c.folderMode));
        const fs::path link = shared / "out";
        fs::create_symlink(*c.through != '\0' ? folder.path : mine, link);
        const uid_t owner =
            c.strangersLink ? testing_support::kStranger : testing_support::playerId();
        ASSERT_EQ(lchown(link.c_str(), owner, owner), 0);
        ASSERT_EQ(chown(mine.c_str(), testing_support::playerId(), testing_support::playerId()), 0);
        std::string wrong = testing_support::asPlayer(folder.path, [&] {
            const std::string path = link.string() + c.through;
            std::string result = written(path, machine::WriteMode::Replace,
                                         c.followed ? "" : "another user's link in a shared folder",
                                         mine, c.followed ? "new" : "mine", 0600);
            // A log written as it goes, such as the trace, keeps to the same rule.
            std::string said;
            std::FILE* log = machine::openStreamedFile(path, said);
            if ((log != nullptr) != c.followed) {
                result += " streamed: '" + said + "'";
            }
            if (log != nullptr) {
                std::fclose(log);
            }
            return result;
        });
        EXPECT_EQ(wrong, "") << c.what;
    }
}

} // namespace
