// vantrel-level convert: UTF-8 text into the game's format and back, and what each way refuses.
#include "tools/level/Convert.h"

#include "level/LevelLoader.h"
#include "tests/support/LevelFile.h"
#include "tests/support/ProcessTesting.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testing_support::readFile;
using testing_support::TemporaryFolder;
using testing_support::utf16le;

// Runs both directions of the converter on small files in a temporary folder and checks three
// things: the exit code, the messages and the bytes left at the output path. Table-driven tests go
// through a helper that clears the output first, so "(none)" shows that a run wrote nothing. Tests
// about the output file itself, such as its mode, a link or a failed write, call the converter
// directly, because there the old output has to exist. Throughout, 0 means converted, 1 a content
// that is refused, and 2 a file that cannot be read or written.
struct Converted {
    int exitCode = -1;
    std::string err;
    std::string out; // OUT's bytes; "(none)" when it was not written
};

// Takes either direction as a callable, so both share one way of collecting results. The output is
// always "out" in the given folder, which therefore must not also be the input's name.
template <class Convert>
Converted convert(Convert how, const TemporaryFolder& folder, const std::string& in) {
    std::string out = folder.file("out");
    // Without this, a second call in the same folder could pass on the file left by the first.
    // Removing a file that is not there is no error.
    std::filesystem::remove(out);
    std::ostringstream err;
    Converted converted;
    converted.exitCode = how(in, out, err);
    converted.err = err.str();
    // An output that was written but is empty gives "", which the empty-file case expects, so a
    // missing one needs a text of its own.
    converted.out = std::filesystem::exists(out) ? readFile(out) : "(none)";
    return converted;
}

// Each case goes both ways. "back" is kept apart from "utf8" because the round trip is not exact:
// CR and CR LF come back as LF, and a leading byte-order mark is lost.
TEST(Convert, MakesAnyLineEndsCrLfAndComesBackWithLf) {
    struct Case {
        const char* what;
        std::string utf8;
        std::u16string level;
        std::string back;
    };
    // In the blank-lines case "\n\r\n\r" reads as LF, CR LF, CR: three line ends, so three CR LF
    // pairs and then three LF. The four bytes F0 9F 98 80 become the surrogate pair D83D DE00.
    // Literals are split after \x84 and \x00C4 because a hex escape would otherwise swallow the
    // digit 1 that follows.
    const Case cases[] = {
        {"LF", "R 1 2 3\nG 4 5 6\n", u"R 1 2 3\r\nG 4 5 6\r\n", "R 1 2 3\nG 4 5 6\n"},
        {"CR LF, CR alone, and no end on the last line", "# c\r\nR 1 2 3\rG 4 5 6",
         u"# c\r\nR 1 2 3\r\nG 4 5 6", "# c\nR 1 2 3\nG 4 5 6"},
        {"blank lines stay", "\n\r\n\r", u"\r\n\r\n\r\n", "\n\n\n"},
        {"a byte-order mark is dropped", "\xEF\xBB\xBF# c\n", u"# c\r\n", "# c\n"},
        {"letters beyond ASCII, one beyond 16 bits",
         "\xC3\x84"
         "1 1 2 3\n\xF0\x9F\x98\x80 4 5 6",
         u"\x00C4"
         u"1 1 2 3\r\n\xD83D\xDE00 4 5 6",
         "\xC3\x84"
         "1 1 2 3\n\xF0\x9F\x98\x80 4 5 6"},
        {"a byte-order mark after the start stays", "R\xEF\xBB\xBF 1 2 3", u"R\xFEFF 1 2 3",
         "R\xEF\xBB\xBF 1 2 3"},
        {"an empty file", "", u"", ""},
    };
    for (const Case& c : cases) {
        TemporaryFolder folder;
        Converted level = convert(level_tool::convertToLevel, folder, folder.write("in", c.utf8));
        EXPECT_EQ(level.exitCode, 0) << c.what << ": " << level.err;
        EXPECT_EQ(level.out, utf16le(c.level)) << c.what;
        // The way back starts from the expected level, not from what the first conversion wrote,
        // so a mistake in one direction cannot hide one in the other.
        Converted back =
            convert(level_tool::convertToUtf8, folder, folder.write("level", utf16le(c.level)));
        EXPECT_EQ(back.exitCode, 0) << c.what << ": " << back.err;
        EXPECT_EQ(back.out, c.back) << c.what;
    }
}

TEST(Convert, ConvertsInPlaceAndWarnsOfEntriesTheGameCuts) {
    TemporaryFolder folder;
    // The third line is 7 units of text and 60 spaces, 67 in all, which takes it past the 63rd
    // unit.
    std::string file = folder.write("level", "# c\nR 1 2 3\nT 1 2 3" + std::string(60, ' ') + "\n");
    std::ostringstream err;
    // Input and output are the same path, so the input must be read in full before the output is
    // replaced. The warning does not change the exit code.
    EXPECT_EQ(level_tool::convertToLevel(file, file, err), 0);
    // The long entry is written whole, with all 60 spaces: the converter only tells of the cut and
    // does not make it.
    EXPECT_EQ(readFile(file),
              utf16le(u"# c\r\nR 1 2 3\r\nT 1 2 3" + std::u16string(60, u' ') + u"\r\n"));
    EXPECT_EQ(err.str(), file + ":3: warning: the game cuts this entry at the 63rd unit (see "
                                "vantrel-level check)\n");
}

// Every refusal gives exit code 1 and no output file. Errors tied to a place start with the line
// number, while those about the whole file start with a space instead.
TEST(Convert, RefusesWhatTheOtherFormCannotCarryAndWritesNothing) {
    using namespace std::string_literals;
    struct Case {
        const char* what;
        bool toUtf8;
        // A std::string rather than a char pointer, so that an input can hold a NUL. The cases
        // with one need the s suffix, as a plain literal would end at it.
        std::string in;
        std::string error; // after "IN:"
    };
    const Case cases[] = {
        {"a byte that is never UTF-8", false, "R 1 2 3\nG \xFF 5 6\n",
         "2: cannot convert: not UTF-8 (byte 0xFF)"},
        {"an overlong NUL", false, "R 1 2 3\xC0\x80", "1: cannot convert: not UTF-8 (byte 0xC0)"},
        {"an encoded surrogate", false, "\n\n\xED\xA0\x80",
         "3: cannot convert: not UTF-8 (byte 0xED)"},
        {"a character cut short by the line end", false, "R \xE2\x82\nG",
         "1: cannot convert: not UTF-8 (byte 0xE2)"},
        {"a NUL", false, "R 1 2 3\r\nG\0 4 5 6"s, "2: cannot convert: a NUL character"},
        {"a level above the largest", false, std::string(kLargestLevelFile / 2 - 1, ' ') + "\n",
         " cannot convert: 32770 bytes as a level: the game reads no level file larger than "
         "32768 bytes"},
        {"a byte-order mark at the start, which would not come back", true,
         utf16le(u"\xFEFF"
                 u"ABCD 32 32 1\r\nB 96 32 2"),
         "1: cannot convert: a byte-order mark at the start"},
        {"a level already in the game's form", false, utf16le(u"R 1 2 3\r\n"),
         " cannot convert: a level in the game's form already, as convert writes it: nothing to "
         "convert (vantrel-level check "},
        {"text that is UTF-8 already", true, "R 1 2 3\r\n",
         " cannot convert: UTF-8 or ASCII text already, not a level in the game's form"},
        {"a CR alone", true, utf16le(u"R 1 2 3\r\nG 4 5 6\rB"),
         "2: cannot convert: a CR without LF"},
        {"an LF alone", true, utf16le(u"R 1 2 3\nG"), "1: cannot convert: an LF without CR"},
        {"a NUL unit", true, utf16le(u"R 1 2 3\r\n\r\nG\0"s), "3: cannot convert: a NUL unit"},
        {"a lone surrogate", true, utf16le(u"R\xD800 1 2 3"),
         "1: cannot convert: a lone surrogate, <U+D800>, which"},
        {"an odd number of bytes", true, utf16le(u"R 1 2 3\r\nG") + "x",
         "2: cannot convert: an odd number of bytes"},
    };
    for (const Case& c : cases) {
        TemporaryFolder folder;
        std::string in = folder.write("in", c.in);
        Converted converted = c.toUtf8 ? convert(level_tool::convertToUtf8, folder, in)
                                       : convert(level_tool::convertToLevel, folder, in);
        EXPECT_EQ(converted.exitCode, 1) << c.what;
        // rfind from position 0 can match only at the very start, which makes this a prefix test.
        // The expected texts may therefore stop early, before a path or a longer explanation.
        EXPECT_EQ(converted.err.rfind(in + ":" + c.error, 0), 0u)
            << c.what << ": " << converted.err;
        EXPECT_EQ(converted.out, "(none)") << c.what;
    }
}

TEST(Convert, AnInputThatCannotBeReadOrAnOutputThatCannotBeWrittenIsExitCodeTwo) {
    TemporaryFolder folder;
    using Convert = int (*)(const std::string&, const std::string&, std::ostream&);
    // Each source is valid for its own direction, so in the second call below only the output path
    // can be the reason for failing.
    const std::pair<Convert, std::string> cases[] = {
        {level_tool::convertToLevel, "R 1 2 3\n"},
        {level_tool::convertToUtf8, utf16le(u"R 1 2 3\r\n")},
    };
    for (const auto& [how, source] : cases) {
        std::ostringstream err;
        EXPECT_EQ(how(folder.file("missing"), folder.file("out"), err), 2);
        EXPECT_NE(err.str().find("missing: cannot be read: No such file"), std::string::npos);
        std::string in = folder.write("in", source);
        // err still holds the first message here. The searches stay distinct because one looks for
        // "missing:" and the other for "out:".
        EXPECT_EQ(how(in, folder.file("no/such/folder/out"), err), 2);
        EXPECT_NE(err.str().find("out: cannot be written: No such file"), std::string::npos);
    }
}

// A level comes from a regular file only, as the game reads it, and a FIFO is refused without
// waiting for a writer; UTF-8 text may come from a pipe.
TEST(Convert, ReadsALevelOnlyFromARegularFileButTextAlsoFromAPipe) {
    TemporaryFolder folder;
    std::string fifo = folder.file("fifo");
    // Nobody ever opens this FIFO for writing, so a plain blocking open for reading would hang the
    // test instead of failing it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::ostringstream err;
    EXPECT_EQ(level_tool::convertToUtf8(fifo, folder.file("out"), err), 2);
    EXPECT_EQ(err.str(), "vantrel-level: " + fifo +
                             ": cannot be read: a FIFO: the game reads its level only from a "
                             "regular file\n");
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // These 8 bytes fit in the pipe's buffer, so the write returns although nobody is reading yet.
    ASSERT_EQ(write(ends[1], "R 1 2 3\n", 8), 8);
    // The reader sees the end of the text only once the last write end is closed; left open, the
    // conversion below would wait forever.
    close(ends[1]);
    // The converter takes a path, and on Linux this one opens the pipe behind the descriptor.
    const std::string pipeEnd = "/proc/self/fd/" + std::to_string(ends[0]);
    EXPECT_EQ(level_tool::convertToLevel(pipeEnd, folder.file("out"), err), 0) << err.str();
    EXPECT_EQ(readFile(folder.file("out")), utf16le("R 1 2 3\r\n"));
    close(ends[0]);
}

// Converts with files limited to 8 bytes; exits 0 when convert refused and out kept its bytes.
[[noreturn]] void convertUnderASizeLimit(const std::string& in, const std::string& out) {
    // By default SIGXFSZ kills the process at the limit. Ignored, it lets the write fail with an
    // error that the converter can report.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{8, 8};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::ostringstream err;
    // The level would take 36 bytes (two lines of 9 units, 2 bytes each), well over the limit of
    // 8, while the 3 bytes of "old" are under it.
    const bool refused = level_tool::convertToLevel(in, out, err) == 2;
    std::exit(refused && readFile(out) == "old" ? 0 : 1);
}

// A write that fails part-way (here the file-size limit; a full disk alike) keeps the old file, and
// leaves nothing beside it. A limit changes the process for good, so it runs in a child.
TEST(ConvertDeathTest, AFailedWriteLeavesTheOldOutputAsItWas) {
    TemporaryFolder folder;
    std::string in = folder.write("in", "R 1 2 3\nR 4 5 6\n");
    std::string out = folder.write("out", "old");
    EXPECT_EXIT(convertUnderASizeLimit(in, out), ::testing::ExitedWithCode(0), "");
    // Just "in" and "out" may remain; a third entry would be a partly written file left behind.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path)) {
        ++files;
    }
    EXPECT_EQ(files, 2);
}

// OUT is replaced as the user could write it: its mode stays, and a write-protected one is refused
// as cp refuses it (machine/WholeFile.h says the rest).
TEST(Convert, KeepsTheModeOfTheOutputItReplacesAndRefusesOneTheUserCannotWrite) {
    const std::pair<int, int> cases[] = {{0600, 0}, {0640, 0}, {0444, 2}}; // mode, exit code
    for (auto [mode, exitCode] : cases) {
        TemporaryFolder folder;
        // Root may write to a file of mode 0444, so the refusal shows only to a user without that
        // right. What happened comes back as one string for the test to compare. The capture mode
        // = mode copies the value, since a structured binding cannot be captured directly before
        // C++20.
        std::string told = testing_support::asPlayer(folder.path, [&, mode = mode] {
            std::string in = folder.write("in", "R 1 2 3\n");
            std::string out = folder.write("out", "old");
            chmod(out.c_str(), static_cast<mode_t>(mode));
            std::ostringstream err;
            // The word struct is needed because the function stat hides the type of the same name.
            struct stat status {};
            const int code = level_tool::convertToLevel(in, out, err);
            stat(out.c_str(), &status);
            // The mode is printed in decimal, here and in the expected text: 0640 appears as 416.
            return std::to_string(code) + " " + std::to_string(status.st_mode & 0777) + " " +
                   readFile(out) + " " + err.str();
        });
        // On success err is empty, so the text ends with the space put before it. On refusal the
        // old bytes must still be there.
        const std::string kept = exitCode == 0 ? utf16le("R 1 2 3\r\n") + " "
                                               : "old vantrel-level: " + folder.file("out") +
                                                     ": cannot be written: Permission denied\n";
        EXPECT_EQ(told, std::to_string(exitCode) + " " + std::to_string(mode) + " " + kept);
    }
}

// Replacing the path itself would turn the link, or the device, into a regular file. The link must
// stay a link with the new bytes in its target, and /dev/null must stay a character device.
TEST(Convert, WritesThroughALinkAndIntoADevice) {
    TemporaryFolder folder;
    std::string in = folder.write("in", "R 1 2 3\n");
    std::string target = folder.write("target", "old");
    std::filesystem::create_symlink(target, folder.file("link"));
    std::ostringstream err;
    EXPECT_EQ(level_tool::convertToLevel(in, folder.file("link"), err), 0) << err.str();
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("link")));
    EXPECT_EQ(readFile(target), utf16le("R 1 2 3\r\n"));
    EXPECT_EQ(level_tool::convertToLevel(in, "/dev/null", err), 0) << err.str();
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

} // namespace
