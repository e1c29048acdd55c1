// Names compared without regard to case (the device's window classes, registry keys and values,
// resource names; the emulator's script words and menu labels) fold only the ASCII letters, as the
// device does.
#pragma once

#include <string>

namespace machine {
namespace detail {

template <typename Unit> std::basic_string<Unit> foldCaseOf(std::basic_string<Unit> text) {
    for (Unit& unit : text) {
        if (unit >= 'A' && unit <= 'Z') {
            unit = static_cast<Unit>(unit - 'A' + 'a');
        }
    }
    return text;
}

} // namespace detail

inline std::u16string foldCase(std::u16string text) {
    return detail::foldCaseOf(std::move(text));
}

inline std::string foldCase(std::string text) {
    return detail::foldCaseOf(std::move(text));
}

} // namespace machine
