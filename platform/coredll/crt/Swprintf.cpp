// swprintf on 16-bit strings: %s and %c are written here, code unit by code unit; every other
// directive is handed to the host's vswprintf, whose output for those is ASCII. (Some C libraries'
// wide output in the "C" locale refuses any text that is not ASCII, so no text goes through it.)
#include "CLocale.h"
#include "WideFormat.h"

#include <climits>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cwchar>

namespace {

using coredll::FormatDirective;

// Formats one directive into out, which must not grow beyond room characters; false when it
// would.
bool hostFormat(std::wstring& out, std::size_t room, const wchar_t* spec, ...) {
    std::size_t size = room < 64 ? room + 1 : 65;
    for (;;) {
        std::wstring text(size, L'\0');
        va_list arguments;
        va_start(arguments, spec);
        int written = std::vswprintf(text.data(), size, spec, arguments);
        va_end(arguments);
        if (written >= 0) {
            out.append(text.data(), static_cast<std::size_t>(written));
            return true;
        }
        if (size > room) {
            return false;
        }
        size = size > room / 4 ? room + 1 : size * 4;
    }
}

std::wstring narrowToWide(const char* text) {
    std::wstring wide;
    for (; *text != 0; ++text) {
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*text));
    }
    return wide;
}

bool isOneOf(wchar_t c, const wchar_t* set) {
    return c != 0 && std::wcschr(set, c) != nullptr;
}

// The directive the host gets: flags, width and precision as numbers, the host's length modifier.
std::wstring hostSpec(const FormatDirective& d, const std::wstring& length, wchar_t conversion) {
    std::wstring spec = L"%" + d.flags;
    if (d.width >= 0) {
        spec += std::to_wstring(d.width);
    }
    if (d.precision >= 0) {
        spec += L"." + std::to_wstring(d.precision);
    }
    return spec + length + conversion;
}

bool formatInteger(std::wstring& out, std::size_t room, const FormatDirective& d, va_list& args) {
    bool isSigned = d.conversion == L'd' || d.conversion == L'i';
    const std::string& l = d.length;
    // The device's long is 32 bits, so "l" on an integer reads an int.
    std::wstring spec =
        hostSpec(d, l == "l" ? L"" : std::wstring(l.begin(), l.end()), d.conversion);
    if (l.empty() || l == "l" || l == "h" || l == "hh") {
        return isSigned ? hostFormat(out, room, spec.c_str(), va_arg(args, int))
                        : hostFormat(out, room, spec.c_str(), va_arg(args, unsigned int));
    }
    if (l == "ll") {
        return isSigned ? hostFormat(out, room, spec.c_str(), va_arg(args, long long))
                        : hostFormat(out, room, spec.c_str(), va_arg(args, unsigned long long));
    }
    if (l == "j") {
        return hostFormat(out, room, spec.c_str(), va_arg(args, std::intmax_t));
    }
    if (l == "z") {
        return hostFormat(out, room, spec.c_str(), va_arg(args, std::size_t));
    }
    if (l == "t") {
        return hostFormat(out, room, spec.c_str(), va_arg(args, std::ptrdiff_t));
    }
    return false;
}

bool formatReal(std::wstring& out, std::size_t room, const FormatDirective& d, va_list& args) {
    if (d.length == "L") {
        return hostFormat(out, room, hostSpec(d, L"L", d.conversion).c_str(),
                          va_arg(args, long double));
    }
    if (d.length == "" || d.length == "l") {
        return hostFormat(out, room, hostSpec(d, L"", d.conversion).c_str(), va_arg(args, double));
    }
    return false;
}

// %s and %c are wide (WCHAR) unless marked narrow with h. The precision cuts a string; the width
// pads with spaces, on the left unless the '-' flag asks for the right (the '0' flag pads no text).
bool formatText(std::wstring& out, std::size_t room, const FormatDirective& d, va_list& args) {
    bool narrow = d.length == "h";
    if (!narrow && d.length != "" && d.length != "l" && d.length != "w") {
        return false;
    }
    std::wstring text;
    if (d.conversion == L'c') {
        int c = va_arg(args, int);
        text = static_cast<wchar_t>(narrow ? static_cast<unsigned char>(c) : static_cast<WCHAR>(c));
    } else if (narrow) {
        const char* string = va_arg(args, const char*);
        text = narrowToWide(string != nullptr ? string : "(null)");
    } else {
        const WCHAR* string = va_arg(args, const WCHAR*);
        text = coredll::widen(string != nullptr ? string : u"(null)");
    }
    if (d.conversion == L's' && d.precision >= 0 &&
        text.size() > static_cast<std::size_t>(d.precision)) {
        text.resize(static_cast<std::size_t>(d.precision));
    }
    std::size_t width = d.width > 0 ? static_cast<std::size_t>(d.width) : 0;
    std::size_t padding = width > text.size() ? width - text.size() : 0;
    if (text.size() + padding > room) {
        return false;
    }
    bool left = d.flags.find(L'-') != std::wstring::npos;
    out.append(left ? 0 : padding, L' ').append(text).append(left ? padding : 0, L' ');
    return true;
}

// Resolves '*' width and precision from the arguments, as the C library does: a negative width
// means left-justified, a negative precision none.
void takeStarArguments(FormatDirective& d, va_list& args) {
    if (d.widthFromArgument) {
        int width = va_arg(args, int);
        if (width < 0) {
            d.flags += L'-';
            width = width == INT_MIN ? INT_MAX : -width;
        }
        d.width = width;
    }
    if (d.precisionFromArgument) {
        int precision = va_arg(args, int);
        d.precision = precision < 0 ? -1 : precision;
    }
}

bool formatDirective(std::wstring& out, std::size_t room, FormatDirective& d, va_list& args) {
    takeStarArguments(d, args);
    if (d.conversion == L'%') {
        return hostFormat(out, room, L"%%");
    }
    if (isOneOf(d.conversion, L"diuoxX")) {
        return formatInteger(out, room, d, args);
    }
    if (isOneOf(d.conversion, L"fFeEgGaA")) {
        return formatReal(out, room, d, args);
    }
    if (isOneOf(d.conversion, L"cs")) {
        return formatText(out, room, d, args);
    }
    if (d.conversion == L'p' && d.length.empty()) {
        return hostFormat(out, room, hostSpec(d, L"", L'p').c_str(), va_arg(args, void*));
    }
    return false;
}

// The whole text, or false when it would exceed room characters or a directive is not understood.
bool formatAll(std::wstring& out, std::size_t room, const WCHAR* format, va_list& args) {
    while (*format != 0) {
        FormatDirective d = coredll::nextDirective(format, coredll::FormatKind::Print);
        if (d.literal.size() > room - out.size()) {
            return false;
        }
        out += d.literal;
        if (d.hasConversion && (!d.valid || !formatDirective(out, room - out.size(), d, args))) {
            return false;
        }
    }
    return true;
}

} // namespace

int swprintf(WCHAR* buffer, std::size_t count, const WCHAR* format, ...) {
    if (buffer == nullptr || count == 0) {
        return -1;
    }
    buffer[0] = 0;
    if (format == nullptr) {
        return -1;
    }
    std::size_t room = count - 1 < INT_MAX ? count - 1 : INT_MAX;
    std::wstring out;
    coredll::CLocaleScope cLocale;
    va_list args;
    va_start(args, format);
    bool fits = formatAll(out, room, format, args);
    va_end(args);
    if (!fits) {
        return -1;
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        buffer[i] = static_cast<WCHAR>(out[i]);
    }
    buffer[out.size()] = 0;
    return static_cast<int>(out.size());
}
