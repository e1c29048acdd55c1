// loadLevel through the real file API, on a real temporary folder standing in for the device.
#include "level/LevelLoader.h"

#include "coredll/kernel/FileSystem.h"
#include "game/Board.h"
#include "machine/Faults.h"
#include "tests/support/LevelFile.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testing_support::utf16le;

// The host name, below the device root, of an ASCII Windows path.
std::string hostName(const std::u16string& windowsPath) {
    std::string name(windowsPath.begin() + 1, windowsPath.end());
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

class LoadLevelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directory(root.file("bin"));
        coredll::setDeviceRoot(root.path.string());
        coredll::setModuleFileName(u"\\bin\\vantrel");
    }
    void TearDown() override {
        machine::clearFaults();
        coredll::setDeviceRoot("/");
        coredll::setModuleFileName(u"");
    }
    // A board with a level on it, as on a restart.
    void playLevel(Board& board) {
        board.parseLevel(u"R 32 32 1\r\nG 96 32 2\r\n");
        board.fire(5.0f);
    }

    testing_support::TemporaryFolder root;
};

TEST_F(LoadLevelTest, LoadsTheNumberedFileBesideTheModule) {
    root.write("bin/Level-0.txt", utf16le(u"# level 0\r\nR 256 32 4\r\nG 192 32 1\r\n"));
    root.write("bin/Level-12.txt", utf16le(u"R 1 2 7"));
    root.write("bin/Level--1.txt", utf16le(u"R 1 2 5"));
    Board board;
    loadLevel(&board, 0);
    ASSERT_EQ(board.bubbleCount(), 3);
    EXPECT_EQ(board.bubbles()[1]->position(), std::make_pair(192.0f, 32.0f));
    EXPECT_EQ(board.loaded()->color(), 4);
    loadLevel(&board, 12);
    EXPECT_EQ(board.loaded()->color(), 7);
    loadLevel(&board, -1);
    EXPECT_EQ(board.loaded()->color(), 5);
}

TEST_F(LoadLevelTest, AModuleNameWithoutBackslashLooksInTheRoot) {
    coredll::setModuleFileName(u"vantrel");
    root.write("Level-0.txt", utf16le(u"R 1 2 3"));
    Board board;
    loadLevel(&board, 0);
    EXPECT_EQ(board.bubbleCount(), 2);
}

TEST_F(LoadLevelTest, AnOddSizeEndsWithTheStrayByteAsTheLastUnit) {
    root.write("bin/Level-0.txt", utf16le(u"R 1 2 ") + "7");
    Board board;
    loadLevel(&board, 0);
    ASSERT_EQ(board.bubbleCount(), 2);
    EXPECT_EQ(board.bubbles()[0]->color(), 7);
}

TEST_F(LoadLevelTest, AFileThatCannotBeReadLeavesTheBoardAsItWas) {
    struct Case {
        const char* what;
        const char* fault;
        std::uint64_t size; // of a sparse Level-0.txt, 0 for none at all
    };
    const Case cases[] = {
        {"missing", nullptr, 0},
        {"CreateFileW fails", "CreateFileW", 16},
        {"GetFileSize fails", "GetFileSize", 16},
        {"size of INVALID_FILE_SIZE", nullptr, 0xFFFFFFFFu},
        {"size + 4 would wrap", nullptr, 0xFFFFFFFCu},
        {"a byte above the largest level", nullptr, kLargestLevelFile + 1},
        {"180 MB", nullptr, 180000000u},
        {"4 GiB and 16 bytes", nullptr, (std::uint64_t{1} << 32) + 16},
    };
    for (const Case& c : cases) {
        fs::remove(root.file("bin/Level-0.txt"));
        if (c.size != 0) {
            root.write("bin/Level-0.txt", "");
            ASSERT_EQ(truncate(root.file("bin/Level-0.txt").c_str(), c.size), 0);
        }
        machine::clearFaults();
        if (c.fault != nullptr) {
            machine::failCall(machine::faultableCallNamed(c.fault).value());
        }
        Board empty;
        loadLevel(&empty, 0);
        EXPECT_EQ(empty.bubbleCount(), 0) << c.what;
        EXPECT_EQ(empty.loaded(), nullptr) << c.what;

        Board board;
        playLevel(board);
        std::vector<Bubble*> before(board.bubbles().begin(), board.bubbles().end());
        Bubble* flying = board.flying();
        loadLevel(&board, 0);
        EXPECT_EQ(std::vector<Bubble*>(board.bubbles().begin(), board.bubbles().end()), before)
            << c.what;
        EXPECT_EQ(board.flying(), flying) << c.what;
    }
}

TEST_F(LoadLevelTest, AFileOfTheLargestLevelSizeIsRead) {
    root.write("bin/Level-0.txt", utf16le(u"R 1 2 3;"));
    ASSERT_EQ(truncate(root.file("bin/Level-0.txt").c_str(), kLargestLevelFile), 0);
    Board board;
    loadLevel(&board, 0);
    EXPECT_EQ(board.bubbleCount(), 2);
}

// A failed read reads nothing, so the level is an empty text.
TEST_F(LoadLevelTest, AFailedReadParsesWhatWasReadWhichIsNothing) {
    root.write("bin/Level-0.txt", utf16le(u"R 1 2 3"));
    machine::failCall(machine::FaultableCall::ReadFile);
    Board board;
    playLevel(board);
    loadLevel(&board, 0);
    EXPECT_EQ(board.bubbleCount(), 0);
}

// The full name must fit 260 units with its terminator; a name cut short is never opened, even
// when a file of the cut name exists.
TEST_F(LoadLevelTest, AFolderTooLongForTheFileNameIsNotOpened) {
    for (int folderLength : {246, 247}) {
        std::u16string folder = u"\\" + std::u16string(folderLength, u'd');
        std::u16string full = folder + u"\\Level-0.txt";
        fs::create_directory(root.file(hostName(folder)));
        root.write(hostName(full.substr(0, 259)), utf16le(u"R 1 2 3"));
        coredll::setModuleFileName(folder + u"\\vantrel");
        Board board;
        loadLevel(&board, 0);
        EXPECT_EQ(board.bubbleCount(), full.size() <= 259 ? 2 : 0) << folderLength;
    }
}

// A module name cut to the buffer has its last backslash in an ancestor folder, whose level is not
// the program's: a name that did not fit is an unreadable level, whatever folder it seems to name.
TEST_F(LoadLevelTest, AModuleNameThatDidNotFitIsAnUnreadableLevel) {
    root.write("bin/Level-0.txt", utf16le(u"R 1 2 3"));
    struct Case {
        std::u16string name;
        bool loads;
    };
    const Case cases[] = {
        {u"\\bin\\" + std::u16string(254, u'v'), true},  // 259 units: fits
        {u"\\bin\\" + std::u16string(255, u'v'), false}, // 260: fills the buffer
        {u"\\bin\\" + std::u16string(256, u'v'), false},
        {u"\\bin\\" + std::u16string(255, u'd') + u"\\vantrel", false},
    };
    for (const Case& c : cases) {
        coredll::setModuleFileName(c.name);
        Board board;
        playLevel(board);
        loadLevel(&board, 0);
        // The level's one bubble and its launcher bubble, or the played board as it was.
        EXPECT_EQ(board.bubbleCount(), c.loads ? 2 : 3) << c.name.size();
    }
}

// Runs in a child with 1 GiB of address space; exits 0 when the board came through unchanged.
void loadWithLittleMemory() {
    const rlim_t gibibyte = rlim_t{1} << 30;
    rlimit limit = {gibibyte, gibibyte};
    setrlimit(RLIMIT_AS, &limit);
    Board board;
    board.parseLevel(u"R 1 2 3");
    loadLevel(&board, 0);
    std::exit(board.bubbleCount() == 2 ? 0 : 1);
}

TEST_F(LoadLevelTest, AFileTooLargeForMemoryLeavesTheBoardAsItWas) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than this test allows";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the address sanitizer needs more address space than this test allows";
#endif
#endif
    root.write("bin/Level-0.txt", "");
    ASSERT_EQ(truncate(root.file("bin/Level-0.txt").c_str(), 0xFFFFFFF0u), 0);
    EXPECT_EXIT(loadWithLittleMemory(), ::testing::ExitedWithCode(0), "");
}

// The level that ships: found beside the built executable through the real module name and the
// default device root, every line after the comment a bubble that rests under the ceiling.
TEST(ShippedLevel, LoadsFromBesideTheExecutable) {
    coredll::setDeviceRoot("/");
    coredll::setModuleFileName(u"");
    Board board;
    loadLevel(&board, 0);
    ASSERT_GT(board.bubbleCount(), 1);

    std::ifstream file(fs::read_symlink("/proc/self/exe").parent_path() / "Level-0.txt",
                       std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes.substr(0, 2), std::string("#\0", 2)) << "a comment line first, no mark";
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\r\0\n\0", 4));
    int lines = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        lines += bytes[i] == '\n' && bytes[i + 1] == 0;
    }
    EXPECT_EQ(board.bubbleCount() - 1, lines - 1) << "every entry line adds a bubble";
    for (const Bubble* bubble : board.bubbles()) {
        auto [x, y] = bubble->position();
        EXPECT_TRUE(x >= 32 && x <= 480 && y >= 32 && (y <= 448 || bubble == board.loaded()));
    }
}

} // namespace
