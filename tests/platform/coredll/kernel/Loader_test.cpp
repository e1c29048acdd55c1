/*
 * Checks that libraries load by device path, export only their own functions and stay loaded until
 * each load has been matched by a free. The fixture puts the same probe library inside and outside
 * the device folder, then makes that folder the device root. Tests load the inner copy, look up
 * its function and use the handle again after freeing it. The outer copy would load perfectly
 * well, so its refusal depends on its place alone.
 */
#include "coredll/kernel/FileSystem.h"
#include "coredll/kernel/Loader.h"
#include "tests/support/ProcessTesting.h"
#include "tests/support/TemporaryFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

using testing_support::placeProgram;
using testing_support::TemporaryFolder;

class LoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        placeProgram(LOADER_PROBE_MODULE, device / "windows" / "probe.dll");
        placeProgram(LOADER_PROBE_MODULE, root.path / "outside.dll");
        coredll::setDeviceRoot(device.string());
    }
    void TearDown() override { coredll::setDeviceRoot("/"); }

    TemporaryFolder root;
    // This must stay below root, because members are initialised in declaration order and the path
    // is built from root.path.
    std::filesystem::path device = root.path / "device";
};

using AnswerProc = int (*)();

TEST_F(LoaderTest, LoadsByDevicePathAndFindsOnlyTheLibrarysOwnExports) {
    HMODULE module = LoadLibraryW(u"\\windows\\probe.dll");
    ASSERT_NE(module, nullptr);
    // The result goes through void (*)() because a direct cast between unlike function types can
    // draw a compiler warning. The final type must match the probe's real signature for the call
    // to be valid.
    auto answer = reinterpret_cast<AnswerProc>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, u"loaderProbeAnswer")));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);

    EXPECT_EQ(GetProcAddress(module, u"MessageBeep"), nullptr) << "a dependency's export";
    EXPECT_EQ(GetProcAddress(module, u"noSuchExport"), nullptr);
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCE(1)), nullptr) << "ordinals";
    EXPECT_EQ(GetProcAddress(module, nullptr), nullptr);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_FALSE(FreeLibrary(module));
    EXPECT_EQ(GetProcAddress(module, u"loaderProbeAnswer"), nullptr);
}

TEST_F(LoaderTest, CountsLoadsOfOneLibrary) {
    HMODULE first = LoadLibraryW(u"\\windows\\probe.dll");
    // This loads the same file by its host path. Both routes must give one handle and share one
    // count, so two loads need two frees, and a third free fails.
    HMODULE second = coredll::loadHostLibrary((device / "windows" / "probe.dll").string());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_NE(GetProcAddress(first, u"loaderProbeAnswer"), nullptr) << "still loaded once";
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_FALSE(FreeLibrary(first));
}

TEST_F(LoaderTest, RefusesWhatIsNotALoadableLibraryInsideTheDevice) {
    testing_support::writeFile(device / "windows" / "text.dll", "not a library");
    const WCHAR* const paths[] = {u"\\windows\\missing.dll",
                                  u"\\windows\\text.dll",
                                  u"windows\\probe.dll",
                                  u"\\..\\outside.dll",
                                  u"",
                                  nullptr};
    // Each failure must also leave an error text, including those for the empty and null paths,
    // which name no file.
    for (const WCHAR* path : paths) {
        EXPECT_EQ(LoadLibraryW(path), nullptr);
        EXPECT_FALSE(coredll::lastLoaderError().empty());
    }
    EXPECT_FALSE(FreeLibrary(nullptr));
    // A made-up handle must be recognised as unknown rather than used as a pointer.
    EXPECT_FALSE(FreeLibrary(reinterpret_cast<HMODULE>(0x1234)));
    EXPECT_EQ(GetProcAddress(reinterpret_cast<HMODULE>(0x1234), u"loaderProbeAnswer"), nullptr);
}

} // namespace
