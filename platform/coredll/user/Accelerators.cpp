/*
 * Loads accelerator tables from the program's resources and turns matching key messages into
 * WM_COMMAND. LoadAcceleratorsW parses a table once and keeps it in a shared map under a new
 * handle. TranslateAcceleratorW finds the table by that handle, has matchAccelerator pick the
 * command and sends it to the window. Parsing and matching work on their arguments alone and do
 * not touch the map.
 */
#include "Accelerators.h"

#include "MessageQueue.h"
#include "WindowManager.h"
#include "coredll/resources/ModuleResources.h"
#include "coredll/resources/ResourceReader.h"

#include "machine/Handles.h"

#include <map>

namespace coredll {
namespace {

constexpr WORD kEndOfTable = 0x80;

std::map<std::uintptr_t, std::vector<Accelerator>>& tables() {
    static std::map<std::uintptr_t, std::vector<Accelerator>> theTables;
    return theTables;
}

bool matches(const Accelerator& entry, const MSG& message, bool controlDown) {
    // Without FVIRTKEY the key is a character, so it is compared with WM_CHAR and the control
    // state plays no part.
    if ((entry.flags & FVIRTKEY) == 0) {
        return message.message == WM_CHAR && message.wParam == entry.key;
    }
    // Shift and Alt are never held on this device's keys.
    bool wantsControl = (entry.flags & FCONTROL) != 0;
    // Control must agree both ways: a plain entry does not fire while Control is down, nor a
    // Control entry without it.
    return message.message == WM_KEYDOWN && message.wParam == entry.key &&
           wantsControl == controlDown && (entry.flags & (FSHIFT | FALT)) == 0;
}

} // namespace

std::vector<Accelerator> parseAcceleratorTable(const void* data, std::size_t size) {
    ResourceReader reader(data, size);
    std::vector<Accelerator> table;
    WORD flags, key, command, padding;
    while (reader.word(&flags) && reader.word(&key) && reader.word(&command) &&
           reader.word(&padding)) {
        // The mask removes the end mark from the stored flags: 0x89 is kept as 0x09, FVIRTKEY with
        // FCONTROL. The marked entry is itself part of the table, so it is added before the loop
        // stops.
        table.push_back(Accelerator{static_cast<BYTE>(flags & 0x7F), key, command});
        if ((flags & kEndOfTable) != 0) {
            break;
        }
    }
    return table;
}

// The first matching entry wins. An entry whose command is 0 looks the same to the caller as no
// match.
WORD matchAccelerator(const std::vector<Accelerator>& table, const MSG& message, bool controlDown) {
    for (const Accelerator& entry : table) {
        if (matches(entry, message, controlDown)) {
            return entry.command;
        }
    }
    return 0;
}

} // namespace coredll

HACCEL LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name) {
    const void* data;
    std::size_t size;
    if (!coredll::loadResourceData(instance, name, RT_ACCELERATOR, &data, &size)) {
        return nullptr;
    }
    const std::uintptr_t handle = machine::newHandle(machine::HandleKind::Accelerators);
    if (handle == 0) {
        return nullptr;
    }
    coredll::tables()[handle] = coredll::parseAcceleratorTable(data, size);
    return reinterpret_cast<HACCEL>(handle);
}

int TranslateAcceleratorW(HWND window, HACCEL accelerators, LPMSG message) {
    auto table = coredll::tables().find(reinterpret_cast<std::uintptr_t>(accelerators));
    if (message == nullptr || table == coredll::tables().end() ||
        coredll::findWindow(window) == nullptr) {
        return 0;
    }
    WORD command = coredll::matchAccelerator(table->second, *message, coredll::controlKeyDown());
    if (command == 0) {
        return 0;
    }
    // The 1 in the high word tells the program that the command came from an accelerator. The
    // message is sent, not queued, so it has been handled before the 1 returned below tells the
    // loop to skip its own dispatch.
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(command, 1), 0);
    return 1;
}
