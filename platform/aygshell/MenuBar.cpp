// SHCreateMenuBar: the two soft keys of a window, from its menu-bar and menu resources.
#include "MenuBarResource.h"
#include "MenuTemplate.h"

#include "coredll/resources/ModuleResources.h"
#include "coredll/user/WindowManager.h"
#include "machine/Faults.h"

#include <aygshell.h>

namespace aygshell {
namespace {

constexpr std::size_t kSoftKeyCount = 2;
constexpr WORD kEnabled = 0x04; // TBSTATE_ENABLED
// The terminating zero counts too, so a label keeps at most 63 units and LoadStringW cuts a longer
// one.
constexpr int kLabelMax = 64;

std::vector<coredll::MenuCommand> popupCommands(const MenuItem& popup) {
    std::vector<coredll::MenuCommand> commands;
    for (const MenuItem& item : popup.items) {
        // Separators, nested popups and greyed items cannot be chosen.
        bool choosable =
            item.command != 0 && (item.flags & (kMenuPopup | kMenuGrayed | kMenuDisabled)) == 0;
        if (choosable) {
            commands.push_back(coredll::MenuCommand{item.text, item.command});
        }
    }
    return commands;
}

// Decides whether the menu is loaded at all: a bar whose buttons all have kNoMenu succeeds even
// when its menu number names no resource.
bool needsMenu(const MenuBarResource& bar) {
    for (const MenuBarButton& button : bar.buttons) {
        if (button.popup != kNoMenu) {
            return true;
        }
    }
    return false;
}

// Keeps the top-level popups alone, in template order, so a button's popup index counts popups and
// not menu items: with a popup, a plain command and a second popup, index 1 is the second popup.
// On failure the list is left untouched.
bool loadPopups(HINSTANCE instance, WORD menu, std::vector<MenuItem>* popups) {
    const void* data;
    std::size_t size;
    if (!coredll::loadResourceData(instance, MAKEINTRESOURCE(menu), RT_MENU, &data, &size)) {
        return false;
    }
    std::optional<std::vector<MenuItem>> items = parseMenuTemplate(data, size);
    if (!items) {
        return false;
    }
    for (MenuItem& item : *items) {
        if ((item.flags & kMenuPopup) != 0) {
            popups->push_back(std::move(item));
        }
    }
    return true;
}

// Fails, as the shell does, on a missing or malformed resource or a popup the menu lacks.
bool softKeysFromResources(HINSTANCE instance, UINT resource, std::vector<coredll::SoftKey>* keys) {
    const void* data;
    std::size_t size;
    // MAKEINTRESOURCE keeps only the low 16 bits, so without this check 0x10001 would load
    // resource 1.
    if (resource > 0xFFFF ||
        !coredll::loadResourceData(instance, MAKEINTRESOURCE(resource), RT_RCDATA, &data, &size)) {
        return false;
    }
    std::optional<MenuBarResource> bar = parseMenuBarResource(data, size);
    std::vector<MenuItem> popups;
    if (!bar || (needsMenu(*bar) && !loadPopups(instance, bar->menu, &popups))) {
        return false;
    }
    // Buttons after the second are ignored, their popup index unchecked; a record without buttons
    // succeeds with no keys.
    for (std::size_t index = 0; index < bar->buttons.size() && index < kSoftKeyCount; ++index) {
        const MenuBarButton& button = bar->buttons[index];
        coredll::SoftKey key;
        WCHAR label[kLabelMax];
        LoadStringW(instance, button.label, label, kLabelMax);
        key.label = label;
        key.command = button.command;
        key.enabled = (button.state & kEnabled) != 0;
        if (button.popup != kNoMenu) {
            if (button.popup >= popups.size()) {
                return false;
            }
            // The commands are copied out, so both buttons may name the same popup.
            key.popup = popupCommands(popups[button.popup]);
        }
        keys->push_back(std::move(key));
    }
    return true;
}

} // namespace
} // namespace aygshell

BOOL SHCreateMenuBar(SHMENUBARINFO* info) {
    if (info == nullptr) {
        return FALSE;
    }
    // Cleared before the remaining checks, so every later failure leaves the caller a null handle.
    info->hwndMB = nullptr;
    if (machine::shouldFail(machine::FaultableCall::SHCreateMenuBar) ||
        info->cbSize != SHMENUBARINFO_DEVICE_SIZE ||
        coredll::findWindow(info->hwndParent) == nullptr) {
        return FALSE;
    }
    std::vector<coredll::SoftKey> keys;
    // With SHCMBF_EMPTYBAR neither the instance nor the resource number is looked at, and the bar
    // is created without keys.
    if ((info->dwFlags & SHCMBF_EMPTYBAR) == 0 &&
        !aygshell::softKeysFromResources(info->hInstRes, info->nToolBarId, &keys)) {
        return FALSE;
    }
    info->hwndMB = coredll::createMenuBar(info->hwndParent, std::move(keys));
    return info->hwndMB != nullptr ? TRUE : FALSE;
}
