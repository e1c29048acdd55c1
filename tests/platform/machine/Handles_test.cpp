// Every kind of handle opened through its API, far enough that the counters the kinds used to have
// would have run into each other, and no value ever belongs to two handles.
#include "machine/Handles.h"

#include "machine/ForeignWindows.h"

#include "coredll/kernel/FileSystem.h"
#include "coredll/kernel/Loader.h"
#include "coredll/registry/Registry.h"
#include "coredll/user/Reset.h"
#include "tests/support/ResourceImage.h"
#include "tests/support/TemporaryFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

namespace {

using machine::HandleKind;

// A new kind must be added here by hand, or the range checks below pass over it.
constexpr HandleKind kAllKinds[] = {
    HandleKind::KernelObject, HandleKind::RegistryKey, HandleKind::Accelerators, HandleKind::Icon,
    HandleKind::GdiObject,    HandleKind::Window,      HandleKind::Module};

// The names are indexed by the enum's value, so they must stay in its order.
const char* nameOf(HandleKind kind) {
    constexpr const char* names[] = {"kernel object", "registry key", "accelerators", "icon",
                                     "GDI object",    "window",       "module"};
    return names[static_cast<int>(kind)];
}

// Every value seen, with the kind it was handed out as.
class HandleLog {
  public:
    // The ASSERT leaves only this method, so the calling test goes on after a failed open.
    void add(HandleKind kind, const void* handle) {
        const auto value = reinterpret_cast<std::uintptr_t>(handle);
        ASSERT_NE(value, 0u) << nameOf(kind) << ": failed to open";
        const machine::HandleRange range = machine::handleRange(kind);
        // A range includes first and excludes end, and its values lie whole steps away from first.
        EXPECT_TRUE(value >= range.first && value < range.end &&
                    (value - range.first) % range.step == 0)
            << nameOf(kind) << " 0x" << std::hex << value << " outside its range";
        // emplace keeps an existing entry, so at->second is the kind that had the value first.
        // Entries stay after a handle is closed, which makes the reuse of a closed handle's value
        // a failure too.
        auto [at, fresh] = seen.emplace(value, kind);
        EXPECT_TRUE(fresh) << "0x" << std::hex << value << " handed out as " << nameOf(kind)
                           << " was handed out as " << nameOf(at->second) << " before";
    }

  private:
    std::map<std::uintptr_t, HandleKind> seen;
};

std::vector<std::uint8_t> acceleratorTable() {
    restest::Bytes table;
    // One entry of four words: the flags, with 0x80 marking the end of the table, the key, command
    // 1 and padding.
    table.word(0x80 | FVIRTKEY).word('Q').word(1).word(0); // the last entry
    return table.data;
}

class HandleSpaceTest : public ::testing::Test {
  protected:
    // Provides one openable object for each kind: a file, a registry key, an accelerator table,
    // icons and a window class.
    void SetUp() override {
        coredll::resetWindowSystem();
        folder.write("file.txt", "some bytes");
        coredll::setDeviceRoot(folder.path.string());
        coredll::setRegistryValue(HKEY_LOCAL_MACHINE, u"System\\GDI\\Rotation", u"Angle", REG_DWORD,
                                  {0, 0, 0, 0});
        // Type 9 is an accelerator table and type 14 below is an icon group; the ids are the ones
        // the tests load.
        resources.add(9, 2, acceleratorTable());
        for (int icon = 101; icon < 101 + kIcons; ++icon) {
            resources.add(14, icon, {0, 0, 1, 0, 0, 0});
        }
        resources.install();
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.lpszClassName = u"HANDLES";
        ASSERT_NE(RegisterClassW(&windowClass), 0);
    }
    void TearDown() override {
        // The root moves away from the temporary folder before the fixture's members, and the
        // folder with them, are destroyed.
        coredll::setDeviceRoot("/");
        coredll::resetWindowSystem();
    }

    static HANDLE openFile() {
        return CreateFileW(u"\\file.txt", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    }
    static HKEY openKey() {
        HKEY key = nullptr;
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"System\\GDI\\Rotation", 0, 0, &key);
        return key;
    }

    static constexpr int kIcons = 8;
    testing_support::TemporaryFolder folder;
    restest::ResourceImage resources;
};

TEST_F(HandleSpaceTest, NoValueIsEverGivenToTwoHandles) {
    HandleLog log;
    // The built-in handles are logged first, so any handle opened later that runs into them is
    // reported.
    log.add(HandleKind::Module, GetModuleHandleW(nullptr));
    log.add(HandleKind::GdiObject, GetStockObject(WHITE_BRUSH));
    machine::ForeignWindowHooks anotherProcess;
    // Says yes to any name, so that FindWindowW hands out the foreign window's handle.
    anotherProcess.find = [](const std::u16string&, const std::u16string&) { return true; };
    machine::setForeignWindowHooks(anotherProcess);
    log.add(HandleKind::Window, FindWindowW(u"OTHER", u"Another program"));
    machine::setForeignWindowHooks({});
    // The old counters: kernel objects from 0x100 passed the registry's 0x200 after 64 opens, the
    // accelerators' 0x400 after 192, the program's module at 0x8000 and the first window and
    // module at 0x10000; windows from there reached the GDI's 0x40000 after 49152.
    for (int open = 0; open < 16400; ++open) {
        HANDLE file = openFile();
        // A failed file open returns INVALID_HANDLE_VALUE, not null; mapping it to null lets add
        // report it as a failure.
        log.add(HandleKind::KernelObject, file == INVALID_HANDLE_VALUE ? nullptr : file);
        ASSERT_TRUE(CloseHandle(file));
    }
    for (int open = 0; open < 300; ++open) {
        HKEY key = openKey();
        log.add(HandleKind::RegistryKey, key);
        ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
        // The same table is loaded 300 times, and each load has to give a new value.
        log.add(HandleKind::Accelerators, LoadAcceleratorsW(nullptr, MAKEINTRESOURCE(2)));
        HDC dc = CreateCompatibleDC(nullptr);
        log.add(HandleKind::GdiObject, dc);
        ASSERT_TRUE(DeleteDC(dc));
    }
    for (int icon = 101; icon < 101 + kIcons; ++icon) {
        log.add(HandleKind::Icon, LoadIconW(nullptr, MAKEINTRESOURCE(icon)));
    }
    HWND parent = CreateWindowExW(0, u"HANDLES", u"Parent", 0, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
    log.add(HandleKind::Window, parent);
    // 49200 is just above the 49152 windows that used to reach the GDI's values. Destroying each
    // child at once keeps few windows alive while the values move on.
    for (int open = 0; open < 49200; ++open) {
        HWND child = CreateWindowExW(0, u"HANDLES", u"", WS_CHILD, 0, 0, 1, 1, parent, nullptr,
                                     nullptr, nullptr);
        log.add(HandleKind::Window, child);
        ASSERT_TRUE(DestroyWindow(child));
    }
    HMODULE module = coredll::loadHostLibrary(LOADER_PROBE_MODULE);
    log.add(HandleKind::Module, module);
    EXPECT_TRUE(FreeLibrary(module));
}

TEST(HandleRanges, TheKindsRangesAreApartAndHoldTheBuiltInHandles) {
    for (HandleKind kind : kAllKinds) {
        const machine::HandleRange range = machine::handleRange(kind);
        EXPECT_LT(range.first, range.end) << nameOf(kind);
        // Multiples of 4 leave the two lowest bits clear, so a caller can set the low bit without
        // naming another handle.
        EXPECT_EQ(range.first % 4, 0u) << nameOf(kind) << ": the low bits stay free";
        // The end is exclusive, so a range may end exactly at 0x80000000.
        EXPECT_LE(range.end, 0x80000000u) << nameOf(kind) << ": below the registry's roots";
        for (HandleKind other : kAllKinds) {
            const machine::HandleRange second = machine::handleRange(other);
            // Two half-open ranges are apart when one ends at or before the start of the other.
            EXPECT_TRUE(kind == other || range.end <= second.first || second.end <= range.first)
                << nameOf(kind) << " and " << nameOf(other) << " overlap";
        }
    }
    // The built-in handles take the first value of their range, so newly opened ones must start
    // after it.
    EXPECT_EQ(machine::kProgramModule, machine::handleRange(HandleKind::Module).first);
    EXPECT_EQ(machine::kWhiteBrush, machine::handleRange(HandleKind::GdiObject).first);
    EXPECT_EQ(machine::kForeignWindow, machine::handleRange(HandleKind::Window).first);
}

// Using a range up changes the process for good, so each of these runs in a child process.
using HandleSpaceDeathTest = HandleSpaceTest;

// The child exits with 0 only if the exhausted kinds refuse, the last file value still works, and
// accelerators still load.
TEST_F(HandleSpaceDeathTest, OpensFailOnceTheirKindIsUsedUp) {
    EXPECT_EXIT(
        {
            while (machine::handlesLeft(HandleKind::RegistryKey) > 0) {
                // Closing does not give the value back, so this uses up the range without holding
                // keys open.
                RegCloseKey(openKey());
            }
            HKEY key = reinterpret_cast<HKEY>(0x1);
            const bool keyRefused =
                RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"System", 0, 0, &key) == ERROR_OUTOFMEMORY &&
                key == nullptr;
            // Opening hundreds of millions of files would take hours; the last value goes to a
            // file.
            while (machine::handlesLeft(HandleKind::KernelObject) > 1) {
                // Takes values without opening anything and stops with one left for the real file.
                machine::newHandle(HandleKind::KernelObject);
            }
            HANDLE last = openFile();
            const bool lastOpened = last != INVALID_HANDLE_VALUE;
            CloseHandle(last);
            const bool fileRefused = openFile() == INVALID_HANDLE_VALUE;
            const bool othersOpen = LoadAcceleratorsW(nullptr, MAKEINTRESOURCE(2)) != nullptr &&
                                    machine::newHandle(HandleKind::RegistryKey) == 0;
            std::exit(keyRefused && lastOpened && fileRefused && othersOpen ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
