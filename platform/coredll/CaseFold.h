// Names the device compares without regard to case (window classes, registry keys and values,
// resource names) fold only the ASCII letters, as the device does.
#pragma once

#include <string>

namespace coredll {

inline std::u16string foldCase(std::u16string text) {
    for (char16_t& unit : text) {
        if (unit >= u'A' && unit <= u'Z') {
            unit = static_cast<char16_t>(unit - u'A' + u'a');
        }
    }
    return text;
}

} // namespace coredll
