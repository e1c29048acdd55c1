// The file and module-name API on a real temporary folder standing in for the device.
#include "coredll/kernel/FileSystem.h"
#include "machine/Faults.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so each one starts with its own folder holding
// dir/hello.txt. The device root, the module file name and armed faults live outside the fixture,
// so TearDown has to put them back.
class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        coredll::setDeviceRoot(root.path.string());
        fs::create_directory(root.file("dir"));
        root.write("dir/hello.txt", "hello");
    }
    void TearDown() override {
        // TearDown also runs after a failed ASSERT, so a fault that was armed but not yet used
        // cannot hit a call in the next test.
        machine::clearFaults();
        coredll::setDeviceRoot("/");
        coredll::setModuleFileName(u"");
    }
    static HANDLE openForReading(LPCWSTR name) {
        return CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    }

    testing_support::TemporaryFolder root;
};

TEST_F(FilesTest, ReadsAFileInPiecesUpToItsEndAndClosesItOnce) {
    HANDLE file = openForReading(u"\\dir\\hello.txt");
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // Starts as 99 so that the 0 expected below proves that GetFileSize wrote the high part.
    DWORD high = 99;
    EXPECT_EQ(GetFileSize(file, &high), 5u);
    EXPECT_EQ(high, 0u);

    char buffer[16] = {};
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(file, buffer, 3, &read, nullptr));
    EXPECT_EQ(read, 3u);
    // Asks for 10 bytes where 5 - 3 = 2 are left: a short read still succeeds, and only the count
    // tells how much came.
    EXPECT_TRUE(ReadFile(file, buffer + 3, 10, &read, nullptr));
    EXPECT_EQ(read, 2u);
    EXPECT_STREQ(buffer, "hello");
    // At the end of the file a read succeeds with a count of 0, which tells the end apart from a
    // failure.
    EXPECT_TRUE(ReadFile(file, buffer, 10, &read, nullptr));
    EXPECT_EQ(read, 0u);

    EXPECT_TRUE(CloseHandle(file));
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_EQ(GetFileSize(file, nullptr), INVALID_FILE_SIZE);
    // Preset to 7 so that the 0 below shows that even a refused read resets the count.
    read = 7;
    EXPECT_FALSE(ReadFile(file, buffer, 1, &read, nullptr));
    EXPECT_EQ(read, 0u);
}

TEST_F(FilesTest, RefusesWhatCannotBeOpenedForReading) {
    // Opening a pipe for reading normally blocks until a writer appears, so an open without a
    // check for this would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(root.file("dir/pipe").c_str(), 0600), 0);
    struct Case {
        const char* why;
        LPCWSTR name;
        DWORD access;
        DWORD disposition;
    };
    // Each row differs from a good open in one respect. The last two name the existing hello.txt,
    // so only the access or the disposition can be the reason for the refusal.
    const Case cases[] = {
        {"missing", u"\\dir\\missing.txt", GENERIC_READ, OPEN_EXISTING},
        {"directory", u"\\dir", GENERIC_READ, OPEN_EXISTING},
        {"fifo, which must not block", u"\\dir\\pipe", GENERIC_READ, OPEN_EXISTING},
        {"relative", u"dir\\hello.txt", GENERIC_READ, OPEN_EXISTING},
        {"outside the root", u"\\dir\\..\\..\\etc\\passwd", GENERIC_READ, OPEN_EXISTING},
        {"null name", nullptr, GENERIC_READ, OPEN_EXISTING},
        {"write access", u"\\dir\\hello.txt", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING},
        {"create", u"\\dir\\hello.txt", GENERIC_READ, 2u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            CreateFileW(c.name, c.access, FILE_SHARE_READ, nullptr, c.disposition, 0, nullptr),
            INVALID_HANDLE_VALUE)
            << c.why;
    }
}

// Names that differ only in case are one file, folder names too. Where the host folder holds two
// such names, the exact one wins, else the first in byte order.
TEST_F(FilesTest, NamesAreOneFileWhateverTheirCase) {
    root.write("dir/LEVEL-0.TXT", "upper");
    fs::create_directory(root.file("Sub"));
    root.write("Sub/Mixed.Txt", "mixed");
    root.write("dir/twin.txt", "lower");
    // Needs a host file system that tells case apart; otherwise this write would replace twin.txt
    // and the "lower" row would fail.
    root.write("dir/TWIN.txt", "upper");
    // Twin.TXT matches neither twin exactly, so byte order decides: 'T' (0x54) sorts before 't'
    // (0x74), and TWIN.txt with "upper" is opened.
    const struct {
        LPCWSTR name;
        const char* content;
    } cases[] = {
        {u"\\dir\\Level-0.txt", "upper"}, {u"\\DIR\\HELLO.TXT", "hello"},
        {u"\\sub\\mixed.txt", "mixed"},   {u"\\dir\\twin.txt", "lower"},
        {u"\\dir\\TWIN.txt", "upper"},    {u"\\dir\\Twin.TXT", "upper"},
    };
    for (const auto& c : cases) {
        HANDLE file = openForReading(c.name);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << c.content;
        // Zeroed, and read with at most 7 bytes, so the text keeps a terminator for EXPECT_STREQ.
        char buffer[8] = {};
        DWORD read = 0;
        EXPECT_TRUE(ReadFile(file, buffer, 7, &read, nullptr));
        EXPECT_STREQ(buffer, c.content);
        CloseHandle(file);
    }
    // One letter short of hello.txt: ignoring case must not turn into matching a prefix.
    EXPECT_EQ(openForReading(u"\\dir\\hello.tx"), INVALID_HANDLE_VALUE);
}

// A placed file answers for its device path, whatever the case of its letters, and nothing else
// changes: its neighbours are the device root's, and a path through ".." still reaches nothing.
TEST_F(FilesTest, APlacedFileIsFoundAtItsDevicePathOnly) {
    root.write("elsewhere.txt", "placed");
    // The same path also exists under the device root with other text, so the contents show which
    // of the two files was opened.
    root.write("dir/Level-0.txt", "the device's own");
    coredll::placeFile(u"\\dir\\Level-0.txt", root.file("elsewhere.txt"));
    struct Case {
        LPCWSTR name;
        const char* expected; // null: cannot be opened
    };
    // Slashes of both kinds, doubled separators and "." still lead to the placed file. A path with
    // ".." is refused even where it would come back to the same name, and so are a relative name
    // and a name below the file.
    const Case cases[] = {
        {u"\\dir\\Level-0.txt", "placed"},    {u"/DIR//level-0.TXT", "placed"},
        {u"\\dir\\.\\Level-0.txt", "placed"}, {u"\\dir\\hello.txt", "hello"},
        {u"\\dir\\Level-0.txt\\x", nullptr},  {u"\\dir\\..\\dir\\Level-0.txt", nullptr},
        {u"dir\\Level-0.txt", nullptr},
    };
    for (const Case& c : cases) {
        HANDLE file = openForReading(c.name);
        // Stays empty when the open fails, which is what the rows with a null expectation are
        // compared with.
        std::string contents;
        if (file != INVALID_HANDLE_VALUE) {
            char buffer[32] = {};
            DWORD read = 0;
            ReadFile(file, buffer, sizeof buffer - 1, &read, nullptr);
            contents.assign(buffer, read);
            CloseHandle(file);
        }
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.expected != nullptr);
        EXPECT_EQ(contents, c.expected ? c.expected : "");
    }
    // An empty host path removes the placement, and the file under the device root shows through
    // again.
    coredll::placeFile(u"\\dir\\Level-0.txt", "");
    HANDLE file = openForReading(u"\\dir\\Level-0.txt");
    char buffer[32] = {};
    DWORD read = 0;
    ReadFile(file, buffer, sizeof buffer - 1, &read, nullptr);
    CloseHandle(file);
    EXPECT_STREQ(buffer, "the device's own") << "the placement is gone";
}

TEST_F(FilesTest, InjectedFaultsFailAsTheDeviceDoes) {
    // The fault is spent on one call: the first open fails and the second, for the same name,
    // succeeds.
    machine::failCall(machine::FaultableCall::CreateFileW, 1);
    EXPECT_EQ(openForReading(u"\\dir\\hello.txt"), INVALID_HANDLE_VALUE);
    HANDLE file = openForReading(u"\\dir\\hello.txt");
    ASSERT_NE(file, INVALID_HANDLE_VALUE);

    machine::failCall(machine::FaultableCall::GetFileSize, 1);
    EXPECT_EQ(GetFileSize(file, nullptr), INVALID_FILE_SIZE);
    EXPECT_EQ(GetFileSize(file, nullptr), 5u);

    // A failed read is a short read of nothing: the file position stays where it was.
    machine::failCall(machine::FaultableCall::ReadFile, 1);
    char buffer[8] = {};
    DWORD read = 7;
    EXPECT_FALSE(ReadFile(file, buffer, 5, &read, nullptr));
    EXPECT_EQ(read, 0u);
    EXPECT_TRUE(ReadFile(file, buffer, 5, &read, nullptr));
    EXPECT_EQ(read, 5u);
    EXPECT_STREQ(buffer, "hello");
    CloseHandle(file);
}

TEST_F(FilesTest, SizeBeyondFourGigabytesIsSplitIntoLowAndHighParts) {
    // Grows the file without writing 4 GB of data. 0x100000005 is 1 x 2^32 + 5, so the high part
    // is 1 and the low part 5. The low part equals the old size, so only the high part shows the
    // growth.
    ASSERT_EQ(truncate(root.file("dir/hello.txt").c_str(), 0x100000005LL), 0);
    HANDLE file = openForReading(u"\\dir\\hello.txt");
    DWORD high = 0;
    EXPECT_EQ(GetFileSize(file, &high), 5u);
    EXPECT_EQ(high, 1u);
    CloseHandle(file);
}

TEST_F(FilesTest, ModuleFileNameIsTheRealExecutableWhichTheDefaultRootMapsBack) {
    // The executable lies outside the temporary folder, so it has a device path only when the root
    // is the whole host file system.
    coredll::setDeviceRoot("/");
    HMODULE self = GetModuleHandleW(nullptr);
    ASSERT_NE(self, nullptr);
    WCHAR name[MAX_PATH] = {};
    DWORD length = GetModuleFileNameW(self, name, MAX_PATH);
    ASSERT_GT(length, 0u);
    // The returned length leaves out the terminator, so this index is where the terminator stands.
    EXPECT_EQ(name[length], 0);
    EXPECT_EQ(name[0], u'\\');
    EXPECT_EQ(std::u16string(name).find(u'/'), std::u16string::npos);
    // Maps the name back, turning \a\b into /a/b, and compares it with the link Linux keeps to the
    // running program.
    EXPECT_EQ(fs::path(*coredll::hostPathFor(name)), fs::read_symlink("/proc/self/exe"));
    EXPECT_EQ(GetModuleFileNameW(nullptr, name, MAX_PATH), length);
}

// A name that fits comes with its terminator; one that does not fills the buffer without one,
// and the result says so by being the buffer's size.
TEST_F(FilesTest, AModuleFileNameThatDoesNotFitFillsTheBuffer) {
    struct Case {
        std::size_t length;
        DWORD result;
    };
    // MAX_PATH is 260: 259 characters leave room for the terminator, 260 fill the buffer exactly,
    // and 261 are cut to 260.
    for (const Case& c : {Case{259, 259}, Case{260, 260}, Case{261, 260}}) {
        SCOPED_TRACE(c.length);
        std::u16string name = u"\\d\\" + std::u16string(c.length - 3, u'x');
        coredll::setModuleFileName(name);
        // One element more than the size passed to the call, as a guard against a write past the
        // end.
        WCHAR buffer[MAX_PATH + 1];
        std::fill(std::begin(buffer), std::end(buffer), u'?');
        EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, MAX_PATH), c.result);
        const std::size_t kept = std::min<std::size_t>(c.length, MAX_PATH);
        EXPECT_EQ(std::u16string(buffer, kept), name.substr(0, kept));
        // For length 259 this is the terminator at index 259. For 260 and 261 kept is 260, the
        // guard element, which must still hold its '?'.
        EXPECT_EQ(buffer[kept], c.length < MAX_PATH ? u'\0' : u'?');
        EXPECT_EQ(buffer[MAX_PATH], u'?');
    }
    WCHAR name[8] = {};
    EXPECT_EQ(GetModuleFileNameW(nullptr, name, 0), 0u);
    EXPECT_EQ(GetModuleFileNameW(reinterpret_cast<HMODULE>(0x1234), name, 8), 0u);
    EXPECT_EQ(GetModuleHandleW(u"other.dll"), nullptr);
}

} // namespace
