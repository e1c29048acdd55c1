// swscanf on 16-bit strings: the input is widened once, then each directive (with the literal text
// before it) is handed to the host's vswscanf, followed by "%n" to learn how far it read.
#include "WideFormat.h"

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cwchar>

namespace {

using coredll::FormatDirective;

int hostScan(const wchar_t* input, const wchar_t* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    int result = std::vswscanf(input, format, arguments);
    va_end(arguments);
    return result;
}

struct Scan {
    std::wstring input;
    std::size_t position = 0;
    int assigned = 0;
    bool converted = false; // a conversion (assigned or suppressed) has completed
};

// The result of one host call for one directive: how many fields it assigned (or EOF) and how
// many characters it read (-1 when it did not get as far as the end of the directive).
struct Step {
    int result = 0;
    int consumed = -1;
};

std::wstring hostSpec(const FormatDirective& d, const std::wstring& length) {
    std::wstring spec = d.suppress ? L"%*" : L"%";
    if (d.width >= 0) {
        spec += std::to_wstring(d.width);
    }
    return spec + length + (d.conversion == L'[' ? d.scanset : std::wstring(1, d.conversion));
}

template <typename T> Step scanInto(Scan& scan, const std::wstring& piece, va_list& args) {
    Step step;
    T* destination = va_arg(args, T*);
    step.result =
        hostScan(scan.input.c_str() + scan.position, piece.c_str(), destination, &step.consumed);
    return step;
}

Step scanWithout(Scan& scan, const std::wstring& piece) {
    Step step;
    step.result = hostScan(scan.input.c_str() + scan.position, piece.c_str(), &step.consumed);
    return step;
}

// The device's long is 32 bits, so "l" on an integer stores an int.
Step scanInteger(Scan& scan, const FormatDirective& d, va_list& args, bool& known) {
    const std::string& l = d.length;
    bool isSigned = d.conversion == L'd' || d.conversion == L'i';
    std::wstring piece =
        d.literal + hostSpec(d, l == "l" ? L"" : std::wstring(l.begin(), l.end())) + L"%n";
    if (l.empty() || l == "l") {
        return isSigned ? scanInto<int>(scan, piece, args) : scanInto<unsigned>(scan, piece, args);
    }
    if (l == "h") {
        return isSigned ? scanInto<short>(scan, piece, args)
                        : scanInto<unsigned short>(scan, piece, args);
    }
    if (l == "hh") {
        return isSigned ? scanInto<signed char>(scan, piece, args)
                        : scanInto<unsigned char>(scan, piece, args);
    }
    if (l == "ll") {
        return isSigned ? scanInto<long long>(scan, piece, args)
                        : scanInto<unsigned long long>(scan, piece, args);
    }
    if (l == "j") {
        return isSigned ? scanInto<std::intmax_t>(scan, piece, args)
                        : scanInto<std::uintmax_t>(scan, piece, args);
    }
    if (l == "z") {
        return scanInto<std::size_t>(scan, piece, args);
    }
    if (l == "t") {
        return scanInto<std::ptrdiff_t>(scan, piece, args);
    }
    known = false;
    return {};
}

Step scanReal(Scan& scan, const FormatDirective& d, va_list& args, bool& known) {
    std::wstring piece = d.literal + hostSpec(d, std::wstring(d.length.begin(), d.length.end()));
    piece += L"%n";
    if (d.length.empty()) {
        return scanInto<float>(scan, piece, args);
    }
    if (d.length == "l") {
        return scanInto<double>(scan, piece, args);
    }
    if (d.length == "L") {
        return scanInto<long double>(scan, piece, args);
    }
    known = false;
    return {};
}

// %s, %[ and %c store WCHARs: the host reads into a wchar_t buffer that can hold whatever is left
// of the input, and the field is copied back unit by unit.
Step scanText(Scan& scan, const FormatDirective& d, va_list& args, bool& known) {
    if (!d.length.empty() && d.length != "l" && d.length != "w") {
        known = false;
        return {};
    }
    WCHAR* destination = va_arg(args, WCHAR*);
    std::size_t remaining = scan.input.size() - scan.position;
    std::size_t width =
        d.width >= 0 ? static_cast<std::size_t>(d.width) : (d.conversion == L'c' ? 1 : remaining);
    std::wstring field(std::min(width, remaining) + 1, L'\0');
    Step step;
    step.result =
        hostScan(scan.input.c_str() + scan.position,
                 (d.literal + hostSpec(d, L"l") + L"%n").c_str(), field.data(), &step.consumed);
    if (step.result == 1) {
        std::size_t units = d.conversion == L'c' ? width : std::wcslen(field.c_str()) + 1;
        std::transform(field.begin(), field.begin() + units, destination,
                       [](wchar_t c) { return static_cast<WCHAR>(c); });
    }
    return step;
}

Step scanAssigning(Scan& scan, const FormatDirective& d, va_list& args, bool& known) {
    if (std::wcschr(L"diuoxX", d.conversion) != nullptr) {
        return scanInteger(scan, d, args, known);
    }
    if (std::wcschr(L"fFeEgGaA", d.conversion) != nullptr) {
        return scanReal(scan, d, args, known);
    }
    if (std::wcschr(L"sc[", d.conversion) != nullptr) {
        return scanText(scan, d, args, known);
    }
    if (d.conversion == L'p' && d.length.empty()) {
        return scanInto<void*>(scan, d.literal + hostSpec(d, L"") + L"%n", args);
    }
    known = false;
    return {};
}

// Runs one directive; false when scanning ends here.
bool scanDirective(Scan& scan, const FormatDirective& d, va_list& args) {
    bool storesCount = d.conversion == L'n' && !d.suppress;
    if (d.hasConversion && (!d.valid || (storesCount && !d.length.empty() && d.length != "l"))) {
        return false;
    }
    bool isField = d.hasConversion && d.conversion != L'%' && d.conversion != L'n';
    bool assigns = isField && !d.suppress;
    bool known = true;
    Step step;
    if (!d.hasConversion || d.conversion == L'n') {
        step = scanWithout(scan, d.literal + L"%n");
    } else if (d.conversion == L'%') {
        step = scanWithout(scan, d.literal + L"%%%n");
    } else if (d.suppress) {
        step = scanWithout(scan, d.literal + hostSpec(d, L"") + L"%n");
    } else {
        step = scanAssigning(scan, d, args, known);
    }
    if (!known) {
        return false;
    }
    if (assigns ? step.result != 1 : step.consumed < 0) {
        if (step.result == EOF && !scan.converted) {
            scan.assigned = EOF;
        }
        return false;
    }
    scan.position += static_cast<std::size_t>(step.consumed);
    if (storesCount) {
        *va_arg(args, int*) = static_cast<int>(scan.position);
    }
    scan.converted = scan.converted || isField;
    scan.assigned += assigns ? 1 : 0;
    return true;
}

} // namespace

int swscanf(const WCHAR* input, const WCHAR* format, ...) {
    if (input == nullptr || format == nullptr) {
        return EOF;
    }
    Scan scan;
    scan.input = coredll::widen(input);
    coredll::CLocaleScope cLocale;
    va_list args;
    va_start(args, format);
    while (*format != 0 &&
           scanDirective(scan, coredll::nextDirective(format, coredll::FormatKind::Scan), args)) {
    }
    va_end(args);
    return scan.assigned;
}
