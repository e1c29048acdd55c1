/*
 * Splits a printf or scanf format into steps. Each nextDirective call collects the plain text up
 * to a '%' and then parses the directive behind it, moving the caller's pointer along, so a caller
 * loops until that pointer reaches the terminating zero. The kind decides which syntax is
 * accepted: flags, precision and '*' as an argument for Print, '*' as suppression and scansets for
 * Scan.
 */
#include "WideFormat.h"

namespace coredll {
namespace {

constexpr int kLargestNumber = 100000000;

bool isDigit(WCHAR c) {
    return c >= u'0' && c <= u'9';
}

// A decimal number, saturated so that no width or precision overflows.
int readNumber(const WCHAR*& p) {
    int value = 0;
    for (; isDigit(*p); ++p) {
        // Compared before multiplying, so the largest product is 99999999 * 10 + 9, which fits a
        // 32-bit int.
        value = value >= kLargestNumber ? kLargestNumber : value * 10 + (*p - u'0');
    }
    return value;
}

std::string readLength(const WCHAR*& p) {
    // The doubled letters must come before the single ones, or "hh" would match as "h" and leave
    // an 'h' as the conversion.
    for (const char* length : {"hh", "ll", "h", "l", "L", "j", "z", "t", "w"}) {
        std::size_t size = std::char_traits<char>::length(length);
        bool matches = true;
        for (std::size_t k = 0; k < size && matches; ++k) {
            // The loop stops at the first mismatch, so it does not read past the terminating zero.
            matches = p[k] == static_cast<WCHAR>(length[k]);
        }
        if (matches) {
            p += size;
            return length;
        }
    }
    return "";
}

// "[abc]", "[^abc]", "[]abc]" and "[^]abc]": a ']' right after the opening is one of the set.
bool readScanset(const WCHAR*& p, std::wstring& scanset) {
    const WCHAR* start = p;
    ++p;
    if (*p == u'^') {
        ++p;
    }
    if (*p == u']') {
        ++p;
    }
    while (*p != 0 && *p != u']') {
        ++p;
    }
    if (*p == 0) {
        // p stays on the terminating zero, which ends the caller's loop.
        return false;
    }
    ++p;
    scanset.assign(start, p);
    return true;
}

void readConversion(const WCHAR*& p, FormatKind kind, FormatDirective& directive) {
    if (kind == FormatKind::Print) {
        // '0' is taken here before the width is read: "%08d" has flag '0' and width 8.
        for (; *p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0'; ++p) {
            directive.flags += static_cast<wchar_t>(*p);
        }
    } else if (*p == u'*') {
        directive.suppress = true;
        ++p;
    }
    if (kind == FormatKind::Print && *p == u'*') {
        directive.widthFromArgument = true;
        ++p;
    } else if (isDigit(*p)) {
        directive.width = readNumber(p);
    }
    if (kind == FormatKind::Print && *p == u'.') {
        ++p;
        if (*p == u'*') {
            directive.precisionFromArgument = true;
            ++p;
        } else {
            // No digits after the point read as 0, so "%.f" has precision 0, not an absent one.
            directive.precision = readNumber(p);
        }
    }
    directive.length = readLength(p);
    if (*p == 0) {
        return;
    }
    directive.conversion = static_cast<wchar_t>(*p);
    if (kind == FormatKind::Scan && *p == u'[') {
        directive.valid = readScanset(p, directive.scanset);
        return;
    }
    ++p;
    // Means that a conversion character was present; whether it is supported is for the caller to
    // decide.
    directive.valid = true;
}

} // namespace

FormatDirective nextDirective(const WCHAR*& format, FormatKind kind) {
    FormatDirective directive;
    for (; *format != 0 && *format != u'%'; ++format) {
        directive.literal += static_cast<wchar_t>(*format);
    }
    if (*format == u'%') {
        ++format;
        // Set even for a lone '%' at the end, which then stays invalid.
        directive.hasConversion = true;
        readConversion(format, kind, directive);
    }
    return directive;
}

std::wstring widen(const WCHAR* text) {
    std::wstring wide;
    for (; *text != 0; ++text) {
        wide += static_cast<wchar_t>(*text);
    }
    return wide;
}

} // namespace coredll
