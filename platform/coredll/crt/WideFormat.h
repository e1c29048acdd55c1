// What swprintf and swscanf share: reading the format's directives and widening the device's
// 16-bit text to the host's wchar_t.
#pragma once

#include <windows.h>

#include <string>

namespace coredll {

enum class FormatKind { Print, Scan };

struct FormatDirective {
    std::wstring literal; // plain text before the directive; "%%" is a directive of its own
    bool hasConversion = false;
    bool valid = false;    // false when the directive is malformed or unknown
    std::wstring flags;    // output only: any of "-+ #0"
    bool suppress = false; // input only: '*', the field is read but not assigned
    bool widthFromArgument = false;
    int width = -1; // -1 when absent
    bool precisionFromArgument = false;
    int precision = -1; // -1 when absent
    std::string length; // "", "hh", "h", "l", "ll", "L", "j", "z", "t" or "w"
    wchar_t conversion = 0;
    std::wstring scanset; // input only, for '[': the set with its brackets
};

// Reads the literal text and the directive that follows it, and advances format past both.
FormatDirective nextDirective(const WCHAR*& format, FormatKind kind);

// Code unit by code unit, so every value survives the round trip back to WCHAR.
std::wstring widen(const WCHAR* text);

} // namespace coredll
