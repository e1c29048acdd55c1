#include "MenuBarResource.h"

#include "coredll/resources/ResourceReader.h"

namespace aygshell {

// The menu's number, the button count, then seven words per button: image, command, state,
// style, label string, reserved, popup index.
std::optional<MenuBarResource> parseMenuBarResource(const void* data, std::size_t size) {
    coredll::ResourceReader reader(data, size);
    MenuBarResource resource;
    WORD count;
    if (!reader.word(&resource.menu) || !reader.word(&count)) {
        return std::nullopt;
    }
    for (WORD index = 0; index < count; ++index) {
        MenuBarButton button;
        WORD reserved;
        if (!reader.word(&button.image) || !reader.word(&button.command) ||
            !reader.word(&button.state) || !reader.word(&button.style) ||
            !reader.word(&button.label) || !reader.word(&reserved) || !reader.word(&button.popup)) {
            return std::nullopt;
        }
        resource.buttons.push_back(button);
    }
    return resource;
}

} // namespace aygshell
