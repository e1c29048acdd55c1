// swscanf on 16-bit strings: the input is widened once; literal text and the text fields (%s, %c,
// %[) are read here, code unit by code unit, and each numeric directive is handed to the host's
// vswscanf, followed by "%n" to learn how far it read. The host sees only the ASCII run ahead of
// it: some C libraries' wide input in the "C" locale fails outright at any other code unit (even
// one far beyond the number), and a number is ASCII anyway. White space is the C locale's: tab,
// line feed, vertical tab, form feed, carriage return and space.
#include "WideFormat.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cwchar>

namespace {

using coredll::FormatDirective;

struct Scan {
    std::wstring input;
    std::size_t position = 0;
    int assigned = 0;
    bool converted = false; // a conversion (assigned or suppressed) has completed
};

bool isSpace(wchar_t c) {
    return c == L' ' || (c >= L'\t' && c <= L'\r');
}

void skipSpace(Scan& scan) {
    while (scan.position < scan.input.size() && isSpace(scan.input[scan.position])) {
        ++scan.position;
    }
}

bool atEnd(const Scan& scan) {
    return scan.position >= scan.input.size();
}

// The host's scan of the ASCII run at the scan's position. Input that ends there only because
// other code units follow is a mismatch, not the end of the input.
int hostScan(const Scan& scan, const wchar_t* format, ...) {
    std::size_t end = scan.position;
    while (end < scan.input.size() && scan.input[end] <= 0x7F) {
        ++end;
    }
    std::wstring ascii = scan.input.substr(scan.position, end - scan.position);
    va_list arguments;
    va_start(arguments, format);
    int result = std::vswscanf(ascii.c_str(), format, arguments);
    va_end(arguments);
    return result == EOF && end < scan.input.size() ? 0 : result;
}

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
    step.result = hostScan(scan, piece.c_str(), destination, &step.consumed);
    return step;
}

Step scanWithout(Scan& scan, const std::wstring& piece) {
    Step step;
    step.result = hostScan(scan, piece.c_str(), &step.consumed);
    return step;
}

// The device's long is 32 bits, so "l" on an integer stores an int.
Step scanInteger(Scan& scan, const FormatDirective& d, va_list& args, bool& known) {
    const std::string& l = d.length;
    bool isSigned = d.conversion == L'd' || d.conversion == L'i';
    std::wstring piece = hostSpec(d, l == "l" ? L"" : std::wstring(l.begin(), l.end())) + L"%n";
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
    std::wstring piece = hostSpec(d, std::wstring(d.length.begin(), d.length.end())) + L"%n";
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

// Whether a %[ field takes c: scanset is the set with its brackets. A ']' right after the opening
// belongs to the set, and "a-z" is a range unless it runs backwards (then it is three characters).
bool inScanset(const std::wstring& scanset, wchar_t c) {
    std::size_t i = 1, last = scanset.size() - 1;
    bool negated = scanset[i] == L'^';
    i += negated ? 1 : 0;
    bool found = false;
    for (; i < last; ++i) {
        wchar_t from = scanset[i];
        if (i + 2 < last && scanset[i + 1] == L'-' && from <= scanset[i + 2]) {
            found = found || (c >= from && c <= scanset[i + 2]);
            i += 2;
        } else {
            found = found || c == from;
        }
    }
    return found != negated;
}

bool takes(const FormatDirective& d, wchar_t c) {
    return d.conversion == L'c' || (d.conversion == L's' ? !isSpace(c) : inScanset(d.scanset, c));
}

// %s, %[ and %c store WCHARs, as many as the width allows (one for %c without a width); %s and %[
// end theirs with a zero.
Step scanText(Scan& scan, const FormatDirective& d, va_list& args, bool& known) {
    if (!d.length.empty() && d.length != "l" && d.length != "w") {
        known = false;
        return {};
    }
    WCHAR* destination = d.suppress ? nullptr : va_arg(args, WCHAR*);
    if (d.conversion == L's') {
        skipSpace(scan);
    }
    Step step;
    if (atEnd(scan)) {
        step.result = EOF;
        return step;
    }
    std::size_t width = d.width > 0 ? static_cast<std::size_t>(d.width)
                                    : (d.conversion == L'c' ? 1 : scan.input.size());
    std::size_t start = scan.position, end = start;
    while (end < scan.input.size() && end - start < width && takes(d, scan.input[end])) {
        ++end;
    }
    if (end == start) {
        return step; // nothing of the set
    }
    if (destination != nullptr) {
        for (std::size_t i = start; i < end; ++i) {
            *destination++ = static_cast<WCHAR>(scan.input[i]);
        }
        if (d.conversion != L'c') {
            *destination = 0;
        }
        step.result = 1;
    }
    step.consumed = static_cast<int>(end - start);
    return step;
}

// Literal text of the format: white space takes any run of white space (none too), anything else
// must come next in the input. False, with the count set to EOF for input that ended before any
// conversion, when scanning ends here.
bool matchLiteral(Scan& scan, const std::wstring& literal) {
    for (wchar_t c : literal) {
        if (isSpace(c)) {
            skipSpace(scan);
            continue;
        }
        if (atEnd(scan)) {
            if (!scan.converted) {
                scan.assigned = EOF;
            }
            return false;
        }
        if (scan.input[scan.position] != c) {
            return false;
        }
        ++scan.position;
    }
    return true;
}

Step scanAssigning(Scan& scan, const FormatDirective& d, va_list& args, bool& known) {
    if (std::wcschr(L"diuoxX", d.conversion) != nullptr) {
        return scanInteger(scan, d, args, known);
    }
    if (std::wcschr(L"fFeEgGaA", d.conversion) != nullptr) {
        return scanReal(scan, d, args, known);
    }
    if (d.conversion == L'p' && d.length.empty()) {
        return scanInto<void*>(scan, hostSpec(d, L"") + L"%n", args);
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
    if (!matchLiteral(scan, d.literal)) {
        return false;
    }
    if (!d.hasConversion) {
        return true;
    }
    bool isField = d.conversion != L'%' && d.conversion != L'n';
    bool assigns = isField && !d.suppress;
    bool known = true;
    Step step;
    if (d.conversion == L'n') {
        step.consumed = 0;
    } else if (d.conversion == L'%') {
        step = scanWithout(scan, L"%%%n");
    } else if (std::wcschr(L"sc[", d.conversion) != nullptr) {
        step = scanText(scan, d, args, known);
    } else if (d.suppress) {
        step = scanWithout(scan, hostSpec(d, L"") + L"%n");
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
