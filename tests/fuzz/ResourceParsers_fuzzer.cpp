// The window system's readers of resource data: dialog templates, accelerator tables, menus and
// menu-bar records. The first byte picks the reader, the rest is the resource.
#include "aygshell/MenuBarResource.h"
#include "aygshell/MenuTemplate.h"
#include "coredll/user/Accelerators.h"
#include "coredll/user/DialogTemplate.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // A copy of exactly the resource's size, so that any read beyond it is caught.
    std::vector<std::uint8_t> resource(data + 1, data + size);
    switch (data[0] % 4) {
    case 0:
        coredll::parseDialogTemplate(resource.data(), resource.size());
        break;
    case 1:
        coredll::parseAcceleratorTable(resource.data(), resource.size());
        break;
    case 2:
        aygshell::parseMenuTemplate(resource.data(), resource.size());
        break;
    default:
        aygshell::parseMenuBarResource(resource.data(), resource.size());
        break;
    }
    return 0;
}
