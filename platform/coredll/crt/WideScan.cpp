// swscanf on 16-bit strings, read here unit by unit by the device C runtime's rules, with no help
// from the host's C library, so every host (the desktop's too) reads a text alike. White space is
// what the device's iswspace calls space: tab to carriage return, and the Unicode space separators
// and line and paragraph separators (the no-break space U+00A0 among them; U+0085 and the
// byte-order mark are not).
#include "WideScan.h"

#include "ScanNumbers.h"
#include "WideFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cwchar>

namespace {

using coredll::FormatDirective;
using coredll::IntegerField;
using coredll::RealField;

struct Scan {
    std::wstring input;
    std::size_t position = 0;
    int assigned = 0;
    bool converted = false; // a conversion (assigned or suppressed) has completed
};

bool isSpace(wchar_t c) {
    return c == L' ' || (c >= L'\t' && c <= L'\r') || c == 0x00A0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

void skipSpace(Scan& scan) {
    while (scan.position < scan.input.size() && isSpace(scan.input[scan.position])) {
        ++scan.position;
    }
}

bool atEnd(const Scan& scan) {
    return scan.position >= scan.input.size();
}

// The result of one directive: how many fields it assigned (or EOF) and how many units it read
// (-1 when it did not get as far as the end of the directive).
struct Step {
    int result = 0;
    int consumed = -1;
};

// A number field's width: the directive's, or the rest of the input.
std::size_t widthAt(const Scan& scan, const FormatDirective& d) {
    std::size_t rest = scan.input.size() - scan.position;
    return d.width > 0 && static_cast<std::size_t>(d.width) < rest
               ? static_cast<std::size_t>(d.width)
               : rest;
}

// Skips the white space before a number; EOF when the input ends there.
bool reachNumber(Scan& scan, std::size_t& skipped, Step& step) {
    std::size_t before = scan.position;
    skipSpace(scan);
    skipped = scan.position - before;
    scan.position = before;
    if (before + skipped >= scan.input.size()) {
        step.result = EOF;
        return false;
    }
    return true;
}

template <typename T> void store(va_list& args, bool suppress, T value) {
    if (!suppress) {
        *va_arg(args, T*) = value;
    }
}

// How wide the device's integer of each length modifier is, in bits; 0 for none it knows.
int integerBits(const std::string& length) {
    if (length.empty() || length == "l" || length == "z" || length == "t") {
        return 32; // the device's int, long, size_t and ptrdiff_t
    }
    return length == "h" || length == "hh" ? 32 : (length == "ll" || length == "j" ? 64 : 0);
}

// Stores an integer at the destination's size: the value as the device's strtol (or strtoul,
// or their 64-bit forms) gives it, cut to a short or char for "h" and "hh".
bool storeInteger(va_list& args, const FormatDirective& d, const IntegerField& field) {
    const std::string& l = d.length;
    const bool isSigned = d.conversion == L'd' || d.conversion == L'i';
    const int bits = integerBits(l);
    const std::int64_t s = coredll::signedValue(field, bits);
    const std::uint64_t u = coredll::unsignedValue(field, bits);
    if (l.empty() || l == "l") {
        isSigned ? store(args, d.suppress, static_cast<int>(s))
                 : store(args, d.suppress, static_cast<unsigned>(u));
    } else if (l == "h") {
        isSigned ? store(args, d.suppress, static_cast<short>(s))
                 : store(args, d.suppress, static_cast<unsigned short>(u));
    } else if (l == "hh") {
        isSigned ? store(args, d.suppress, static_cast<signed char>(s))
                 : store(args, d.suppress, static_cast<unsigned char>(u));
    } else if (l == "ll" || l == "j") {
        isSigned ? store(args, d.suppress, static_cast<long long>(s))
                 : store(args, d.suppress, static_cast<unsigned long long>(u));
    } else if (l == "z") {
        store(args, d.suppress, static_cast<std::size_t>(u));
    } else if (l == "t") {
        store(args, d.suppress, static_cast<std::ptrdiff_t>(s));
    } else {
        return false;
    }
    return true;
}

int baseOf(wchar_t conversion) {
    switch (conversion) {
    case L'i':
        return 0;
    case L'o':
        return 8;
    case L'x':
    case L'X':
    case L'p':
        return 16;
    default:
        return 10;
    }
}

Step scanInteger(Scan& scan, const FormatDirective& d, va_list& args, bool& known) {
    Step step;
    std::size_t skipped = 0;
    if (d.conversion == L'p' ? !d.length.empty() : integerBits(d.length) == 0) {
        known = false;
        return step;
    }
    if (!reachNumber(scan, skipped, step)) {
        return step;
    }
    scan.position += skipped;
    const IntegerField field = coredll::readInteger(scan.input.c_str() + scan.position,
                                                    widthAt(scan, d), baseOf(d.conversion));
    scan.position -= skipped;
    if (field.length == 0) {
        return step;
    }
    if (d.conversion == L'p') {
        store(args, d.suppress,
              reinterpret_cast<void*>(
                  static_cast<std::uintptr_t>(coredll::unsignedValue(field, sizeof(void*) * 8))));
    } else {
        storeInteger(args, d, field);
    }
    step.result = d.suppress ? 0 : 1;
    step.consumed = static_cast<int>(skipped + field.length);
    return step;
}

Step scanReal(Scan& scan, const FormatDirective& d, va_list& args, bool& known) {
    Step step;
    std::size_t skipped = 0;
    const std::string& l = d.length;
    if (!l.empty() && l != "l" && l != "L") {
        known = false;
        return step;
    }
    if (!reachNumber(scan, skipped, step)) {
        return step;
    }
    scan.position += skipped;
    const RealField field = coredll::readReal(scan.input.c_str() + scan.position, widthAt(scan, d));
    scan.position -= skipped;
    if (field.length == 0) {
        return step;
    }
    if (l.empty()) {
        store(args, d.suppress, coredll::toFloat(field));
    } else if (l == "l") {
        store(args, d.suppress, coredll::toDouble(field));
    } else {
        store(args, d.suppress, coredll::toLongDouble(field));
    }
    step.result = d.suppress ? 0 : 1;
    step.consumed = static_cast<int>(skipped + field.length);
    return step;
}

// "%%" takes one '%', after white space.
Step scanPercent(Scan& scan) {
    Step step;
    std::size_t skipped = 0;
    if (reachNumber(scan, skipped, step) && scan.input[scan.position + skipped] == L'%') {
        step.consumed = static_cast<int>(skipped + 1);
    }
    return step;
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

Step scanNumber(Scan& scan, const FormatDirective& d, va_list& args, bool& known) {
    if (std::wcschr(L"diuoxXp", d.conversion) != nullptr) {
        return scanInteger(scan, d, args, known);
    }
    if (std::wcschr(L"fFeEgGaA", d.conversion) != nullptr) {
        return scanReal(scan, d, args, known);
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
        step = scanPercent(scan);
    } else if (std::wcschr(L"sc[", d.conversion) != nullptr) {
        step = scanText(scan, d, args, known);
    } else {
        step = scanNumber(scan, d, args, known);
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

namespace coredll {

int scanWide(const WCHAR* input, const WCHAR* format, va_list arguments) {
    if (input == nullptr || format == nullptr) {
        return EOF;
    }
    Scan scan;
    scan.input = widen(input);
    va_list args;
    va_copy(args, arguments);
    while (*format != 0 && scanDirective(scan, nextDirective(format, FormatKind::Scan), args)) {
    }
    va_end(args);
    return scan.assigned;
}

} // namespace coredll
