// swprintf and swscanf on 16-bit strings, with the device C runtime's meaning of %s.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <limits>
#include <string>

namespace {

std::string show(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            // An escape is a backslash, a u and four hex digits, since a char16_t never exceeds
            // FFFF: 7 bytes with the terminator.
            char escape[12];
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
            out += escape;
        }
    }
    return out;
}

// Each case carries its own call, because the number and types of the variadic arguments differ
// from format to format and cannot be table data.
TEST(Swprintf, FormatsEachConversionAsTheDeviceRuntimeDoes) {
    struct Case {
        std::u16string expected;
        std::function<int(WCHAR*, std::size_t)> format;
    };
    // A LONG, not a plain long: %ld stands for the device's 32-bit long, which the host's long
    // need not match.
    const LONG negative = -5;
    const Case cases[] = {
        {u"\\a\\b\\Level-0.txt",
         [](WCHAR* b, std::size_t n) { return swprintf(b, n, u"%s\\Level-%d.txt", u"\\a\\b", 0); }},
        // Every code unit survives, a byte-order mark and a lone surrogate included.
        {u"[\xFEFF\xD800\x00E9]",
         [](WCHAR* b, std::size_t n) { return swprintf(b, n, u"[%s]", u"\xFEFF\xD800\x00E9"); }},
        {u"ab|  xyz|(null)",
         [](WCHAR* b, std::size_t n) {
             // The precision cuts "abc" to "ab", %5hs takes a narrow string and pads "xyz" to five
             // units, and a null string pointer prints as (null).
             return swprintf(b, n, u"%.2s|%5hs|%s", u"abc", "xyz",
                             static_cast<const WCHAR*>(nullptr));
         }},
        {u"\x03A9-c",
         [](WCHAR* b, std::size_t n) { return swprintf(b, n, u"%c-%hc", u'\x03A9', 'c'); }},
        {u" 3.14|-5|ff|0X1F|-9000000000",
         [&](WCHAR* b, std::size_t n) {
             // 3.14159 rounds to 3.14 and gets one leading space to reach five units; the # flag
             // with a capital X gives the capital 0X prefix.
             return swprintf(b, n, u"%5.2f|%ld|%x|%#X|%lld", 3.14159, negative, 255u, 31u,
                             -9000000000LL);
         }},
        {u"7   |  5|5  |1.50",
         [](WCHAR* b, std::size_t n) {
             // A width taken from the arguments comes before its value. The negative width -3
             // means left-justified in three, so 5 becomes "5  "; the pair 2, 1.5 is precision,
             // then value, giving 1.50.
             return swprintf(b, n, u"%-4d|%*d|%*d|%.*f", 7, 3, 5, -3, 5, 2, 1.5);
         }},
        {u"100%", [](WCHAR* b, std::size_t n) { return swprintf(b, n, u"%d%%", 100); }},
        {u"", [](WCHAR* b, std::size_t n) { return swprintf(b, n, u""); }},
    };
    for (const Case& c : cases) {
        WCHAR buffer[64];
        // The result counts the units written without the terminator, so it must equal the
        // expected text's length.
        int written = c.format(buffer, 64);
        EXPECT_EQ(written, static_cast<int>(c.expected.size())) << show(c.expected);
        EXPECT_EQ(show(buffer), show(c.expected));
    }
}

TEST(Swprintf, PadsAndCutsTextBeyondAscii) {
    // Widths and precisions count 16-bit units, not bytes of some encoding. The total is 19: four
    // fields of 5, 3, 1 and 5 units, three bars and two brackets. The 0 flag on %05s still pads
    // with spaces.
    WCHAR out[32];
    EXPECT_EQ(
        swprintf(out, 32, u"[%5s|%-3c|%.1s|%05s]", u"\x00E9\x2192", u'\xFEFF', u"\x3000z", u"a"),
        19);
    EXPECT_EQ(show(out), show(u"[   \x00E9\x2192|\xFEFF  |\x3000|    a]"));
    // Five units of padded text cannot fit a capacity of four, although the argument itself is a
    // single unit.
    EXPECT_EQ(swprintf(out, 4, u"%5s", u"\x00E9"), -1);
}

TEST(Swprintf, ReportsATextThatDoesNotFitAndLeavesAnEmptyString) {
    WCHAR buffer[8];
    // The tightest fit: "abcd-12" has seven units and the terminator takes the eighth.
    EXPECT_EQ(swprintf(buffer, 8, u"%s-%d", u"abcd", 12), 7);
    EXPECT_EQ(show(buffer), "abcd-12");

    // The x fill makes every write visible. With a capacity of 7 the same text lacks room for its
    // terminator, so the call returns -1, empties the string and must leave buffer[7], past the
    // stated capacity, alone.
    std::fill(std::begin(buffer), std::end(buffer), u'x');
    EXPECT_EQ(swprintf(buffer, 7, u"%s-%d", u"abcd", 12), -1);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[7], u'x');

    // Overflow is noticed in literal text as well as in padding made by a width.
    EXPECT_EQ(swprintf(buffer, 4, u"abcdef"), -1);
    EXPECT_EQ(swprintf(buffer, 4, u"%100d", 1), -1);
    // With a capacity of 0 there is no room even for a terminator, so the buffer must stay wholly
    // untouched.
    std::fill(std::begin(buffer), std::end(buffer), u'x');
    EXPECT_EQ(swprintf(buffer, 0, u"a"), -1);
    EXPECT_EQ(buffer[0], u'x');
}

TEST(Swprintf, RefusesDirectivesItDoesNotUnderstand) {
    WCHAR buffer[16];
    int count = 0;
    // An unknown letter, a format that ends inside a directive, %n, and length modifiers that do
    // not suit their conversion each fail the whole call. The count pointer is passed so that %n
    // has a valid argument.
    for (const WCHAR* format : {u"%q", u"%", u"%5", u"%n", u"%Ld", u"%hf"}) {
        EXPECT_EQ(swprintf(buffer, 16, format, &count), -1) << show(format);
        EXPECT_EQ(buffer[0], 0);
    }
}

TEST(Swscanf, ReadsLevelEntriesByTheCLibraryRules) {
    // One level entry: the input, the expected return value of swscanf, and what each variable
    // holds afterwards. Fields the scan does not reach are listed as empty or zero.
    struct Case {
        std::u16string input;
        int fields;
        std::u16string tag;
        float x, y;
        int color;
    };
    // The width in %4s splits "ABCDE": the tag takes ABCD, and the E left over is no number, so
    // only one field is assigned. In "256 32 4" the tag takes the first number and the input runs
    // out before the colour. EOF is expected only where the input ends before the first
    // conversion.
    const Case cases[] = {
        {u"R 256 32 4", 4, u"R", 256, 32, 4},
        {u"\n\tR\n256 32 4 extra words", 4, u"R", 256, 32, 4},
        {u"ABCD -1.5 1e2 7", 4, u"ABCD", -1.5f, 100, 7},
        {u"ABCDE 1 2 3", 1, u"ABCD", 0, 0, 0},
        {u"256 32 4", 3, u"256", 32, 4, 0},
        {u"R 1 2 3.9", 4, u"R", 1, 2, 3},
        {u"R 0x10 2 3", 2, u"R", 0, 0, 0}, // "0" read; "x10" is no number
        {u"R 1 two 3", 2, u"R", 1, 0, 0},
        {u"\xFEFF# 10 20 1", 4, u"\xFEFF#", 10, 20, 1},
        {u"", EOF, u"", 0, 0, 0},
        {u" \n ", EOF, u"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Zeroed before each case, so that a variable the scan never reached matches the table's
        // empty or zero entry.
        WCHAR tag[8] = {};
        float x = 0, y = 0;
        int color = 0;
        EXPECT_EQ(swscanf(c.input.c_str(), u"%4s %f %f %d", tag, &x, &y, &color), c.fields)
            << show(c.input);
        EXPECT_EQ(show(tag), show(c.tag)) << show(c.input);
        EXPECT_EQ(x, c.x) << show(c.input);
        EXPECT_EQ(y, c.y) << show(c.input);
        EXPECT_EQ(color, c.color) << show(c.input);
    }
}

// Reals in plain decimal notation with an optional exponent, nothing else; the desktop's and the
// Linux C libraries also take "inf", "nan" and hexadecimal reals, and a dangling exponent.
TEST(Swscanf, ReadsRealsInDecimalNotationOnly) {
    struct Case {
        std::u16string input;
        int fields;
        float value;
        int read; // units read (%n), -1 when not reached
    };
    // -7 marks a value that was never stored. 1e39 is beyond a float's range and becomes infinity,
    // yet all 4 units are consumed; 0x1p3 yields the leading 0 and stops at the x after 1 unit.
    const Case cases[] = {
        {u"1.5e3x", 1, 1500, 5},   {u"+1E-2", 1, 0.01f, 5},       {u".5", 1, 0.5f, 2},
        {u"5.", 1, 5, 2},          {u"-0", 1, -0.0f, 2},          {u"007.250", 1, 7.25f, 7},
        {u"1e39", 1, INFINITY, 4}, {u"1e-99999999999", 1, 0, 14}, {u"1e", 0, -7, -1},
        {u"1e+", 0, -7, -1},       {u"2E-x", 0, -7, -1},          {u".", 0, -7, -1},
        {u"-.e1", 0, -7, -1},      {u"inf", 0, -7, -1},           {u"nan", 0, -7, -1},
        {u"infinity", 0, -7, -1},  {u"0x1p3", 1, 0, 1},           {u"", EOF, -7, -1},
    };
    for (const Case& c : cases) {
        float value = -7;
        int read = -1;
        EXPECT_EQ(swscanf(c.input.c_str(), u"%f%n", &value, &read), c.fields) << show(c.input);
        EXPECT_EQ(value, c.value) << show(c.input);
        // -0.0 and 0.0 compare equal, so the sign needs its own check.
        EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << show(c.input);
        EXPECT_EQ(read, c.read) << show(c.input);
    }
    // A long run of digits moves the exponent as far as the exponent itself can go.
    const std::u16string zeros(200000, u'0');
    // The first input is 1 with an exponent of 1000000, which is infinite. The second is 10^200000
    // scaled by 10^-1000000, that is 10^-800000, which is zero.
    for (const std::u16string& input : {u"1." + zeros + u"e1000000", u"1" + zeros + u"e-1000000"}) {
        double value = -7;
        EXPECT_EQ(swscanf(input.c_str(), u"%lf", &value), 1);
        // The second unit tells the two inputs apart, and only three units are shown because the
        // whole text runs to 200000 digits.
        EXPECT_EQ(value, input[1] == u'.' ? INFINITY : 0) << show(input.substr(0, 3));
    }
    float narrow = 0;
    EXPECT_EQ(swscanf(u"1e5", u"%2f", &narrow), 0); // the width leaves the exponent dangling
    EXPECT_EQ(swscanf(u"12345", u"%3f", &narrow), 1);
    EXPECT_EQ(narrow, 123);
}

// Out of range, an integer saturates as strtol and strtoul do with the device's 32-bit long
// (whatever the sign of an unsigned field); in range, a "-" before an unsigned field negates it
// modulo 2^32.
TEST(Swscanf, ReadsIntegersOfEachBaseAndSaturatesThem) {
    // The value is a long long so that one column holds both signed and unsigned 32-bit results.
    // The one result it cannot hold, the largest %llu value, is listed as -1, which has the same
    // bits.
    struct Case {
        std::u16string format;
        std::u16string input;
        int fields;
        long long value;
        int read;
    };
    // 4294967297 is 2^32 + 1: wrapping would give 1, saturating gives 2147483647. For %u,
    // "-4294967295" is in range and negates to 2^32 - 4294967295 = 1, while "-4294967296" is out
    // of range and saturates. %i picks its base from the prefix, so "-012" is octal, -10; %o stops
    // at the 9 of "779" and yields 7 * 8 + 7 = 63.
    const Case cases[] = {
        {u"%d%n", u"4294967297", 1, 2147483647, 10},
        {u"%d%n", u"-4294967295", 1, -2147483647 - 1, 11},
        {u"%d%n", u"99999999999999999999999", 1, 2147483647, 23},
        {u"%d%n", u"-2147483648", 1, -2147483647 - 1, 11},
        {u"%u%n", u"4294967297", 1, 4294967295, 10},
        {u"%u%n", u"-4294967295", 1, 1, 11},
        {u"%u%n", u"-1", 1, 4294967295, 2},
        {u"%u%n", u"-4294967296", 1, 4294967295, 11},
        {u"%u%n", u"-99999999999999999999999", 1, 4294967295, 24},
        {u"%llu%n", u"-18446744073709551615", 1, 1, 21},
        {u"%llu%n", u"-18446744073709551616", 1, -1, 21},
        {u"%lld%n", u"-9223372036854775809", 1, std::numeric_limits<long long>::min(), 20},
        {u"%d%n", u"+5", 1, 5, 2},
        {u"%d%n", u"- 5", 0, -7, -1},
        {u"%d%n", u"0x1f", 1, 0, 1},
        {u"%i%n", u"0x1f", 1, 31, 4},
        {u"%i%n", u"-012", 1, -10, 4},
        {u"%i%n", u"0xg", 1, 0, 1},
        {u"%x%n", u"0X1F", 1, 31, 4},
        {u"%x%n", u"ff", 1, 255, 2},
        {u"%o%n", u"779", 1, 63, 2},
        {u"%3d%n", u"12345", 1, 123, 3},
        {u"%hd%n", u"70000", 1, 70000 - 65536, 5},
    };
    for (const Case& c : cases) {
        long long value = -7;
        int read = -1;
        int fields = 0;
        // The variable must have the size its format stores: eight bytes for %lld and %llu, two
        // for %hd, four for the rest. A smaller one would be written past its end.
        if (c.format == u"%lld%n" || c.format == u"%llu%n") {
            fields = swscanf(c.input.c_str(), c.format.c_str(), &value, &read);
        } else if (c.format == u"%hd%n") {
            short small = -7;
            fields = swscanf(c.input.c_str(), c.format.c_str(), &small, &read);
            value = small;
        } else {
            int plain = -7;
            fields = swscanf(c.input.c_str(), c.format.c_str(), &plain, &read);
            // In the unsigned formats the conversion letter directly follows the percent sign.
            // Going through unsigned keeps 4294967295 from turning into -1 when widened.
            const bool isUnsigned = std::wcschr(L"uxo", c.format[1]) != nullptr;
            value = isUnsigned ? static_cast<long long>(static_cast<unsigned>(plain)) : plain;
        }
        EXPECT_EQ(fields, c.fields) << show(c.format) << " on " << show(c.input);
        EXPECT_EQ(value, c.value) << show(c.format) << " on " << show(c.input);
        EXPECT_EQ(read, c.read) << show(c.format) << " on " << show(c.input);
    }
}

TEST(Swscanf, StoresEachKindOfFieldAtItsOwnSize) {
    short small = 0;
    LONG wide = 0;
    double real = 0;
    // %3c stores exactly three units and no terminator, so the fourth x must survive.
    WCHAR letters[4] = {u'x', u'x', u'x', u'x'};
    WCHAR word[8] = {};
    int position = 0, skippedTo = 0;
    // %c and %[ do not skip white space themselves; the spaces in the format do. Neither %n nor
    // the suppressed %*d counts, which leaves five. The first %n follows "de" at unit 20, the
    // second follows the skipped 99 at 22.
    EXPECT_EQ(swscanf(u"-7 123456 2.5 abc de99 tail", u"%hd %ld %lf %3c %[a-e]%n %*d%n", &small,
                      &wide, &real, letters, word, &position, &skippedTo),
              5);
    EXPECT_EQ(small, -7);
    EXPECT_EQ(wide, 123456);
    EXPECT_EQ(real, 2.5);
    EXPECT_EQ(show(std::u16string(letters, 4)), "abcx");
    EXPECT_EQ(show(word), "de");
    EXPECT_EQ(position, 20);
    EXPECT_EQ(skippedTo, 22);
}

TEST(Swscanf, StopsAtTheFirstMismatchAndCountsOnlyAssignedFields) {
    int a = 0, b = 0;
    EXPECT_EQ(swscanf(u"5 x", u"%d %d", &a, &b), 1);
    EXPECT_EQ(swscanf(u"5", u"%*d %d", &b), 0); // a suppressed field completed: not EOF
    EXPECT_EQ(swscanf(u"1,2", u"%d;%d", &a, &b), 1);
    EXPECT_EQ(swscanf(u"50% 3", u"%d%% %d", &a, &b), 2);
    EXPECT_EQ(b, 3);
    // A literal that differs from the input gives 0, but input that ends before anything was
    // matched gives EOF, as the next call shows.
    EXPECT_EQ(swscanf(u"abc", u"abd%d", &a), 0);
    EXPECT_EQ(swscanf(u"", u"abc"), EOF);
    EXPECT_EQ(swscanf(u"5", u"%q", &a), 0);
    WCHAR field[4];
    // A set without its closing bracket is a broken directive and assigns nothing.
    EXPECT_EQ(swscanf(u"abc", u"%[abc", field), 0);
}

// Text beyond ASCII anywhere in the input, before or after a number, in a field or a literal.
TEST(Swscanf, ReadsTextBeyondAsciiWhateverTheHostLocale) {
    struct Case {
        const char16_t* input;
        const char16_t* format;
        int fields;
        std::u16string text;
        int number;
    };
    // A ] directly after the opening bracket and a - directly before the closing one stand for
    // themselves, so b is outside the set. The backward range c-a accepts c, - and a. %3c counts
    // as assigned even when only two units are left.
    const Case cases[] = {
        {u"12 \x00E9\x00E9", u"%d %s", 2, u"\x00E9\x00E9", 12},
        {u"\x00E9t\x00E9 7", u"%s %d", 2, u"\x00E9t\x00E9", 7},
        {u"\x2192 5", u"\x2192 %d%s", 1, u"", 5},
        {u"\xFEFF", u"%d%s", 0, u"", 0},
        {u"b-a]x", u"%[]a-]%d", 0, u"", 0},
        {u"c-a9", u"%[c-a]%d", 2, u"c-a", 9},
        {u"ab", u"%3c%d", 1, u"ab", 0},
    };
    for (const Case& c : cases) {
        // The zero fill also terminates what %3c stores.
        WCHAR text[8] = {};
        int number = 0;
        // The pointers must follow the order of the conversions: text comes first unless the
        // format opens with %d or with a literal.
        bool textFirst = c.format[1] != u'd' && c.format[0] == u'%';
        int fields = textFirst ? swscanf(c.input, c.format, text, &number)
                               : swscanf(c.input, c.format, &number, text);
        EXPECT_EQ(fields, c.fields) << show(c.input) << " with " << show(c.format);
        EXPECT_EQ(show(text), show(c.text)) << show(c.input);
        EXPECT_EQ(number, c.number) << show(c.input);
    }
}

// White space is the device's iswspace's: the C locale's, the Unicode space separators, and the
// line and paragraph separators; it ends a %s field, is skipped before a number and matches white
// space in the format.
TEST(Swscanf, SkipsTheDevicesWhiteSpace) {
    for (char16_t space :
         {u'\t', u'\n', u'\v', u'\f', u'\r', u' ', u'\x00A0', u'\x1680', u'\x2000', u'\x2007',
          u'\x200A', u'\x2028', u'\x2029', u'\x202F', u'\x205F', u'\x3000'}) {
        const std::u16string input =
            std::u16string(u"R") + space + u"1" + space + u"2.5" + space + space + u"3";
        WCHAR tag[8] = {};
        float x = 0, y = 0;
        int color = 0;
        EXPECT_EQ(swscanf(input.c_str(), u"%4s %f %f %d", tag, &x, &y, &color), 4) << show(input);
        EXPECT_EQ(show(tag), "R") << show(input);
        EXPECT_EQ(color, 3) << show(input);
        // Here the white space character stands in the format itself and has to match the one in
        // the input.
        EXPECT_EQ(swscanf(input.c_str(), (std::u16string(u"R") + space + u"%d").c_str(), &color), 1)
            << show(input);
    }
    // None of these counts as white space: %s runs straight through to the 1 and leaves %d
    // nothing, and %d does not skip the character to reach the 1.
    for (char16_t other : {u'\x0085', u'\x00AD', u'\x180E', u'\x200B', u'\xFEFF', u'\x001F'}) {
        const std::u16string input = std::u16string(u"R") + other + u"1";
        WCHAR tag[8] = {};
        int number = 0;
        EXPECT_EQ(swscanf(input.c_str(), u"%s%d", tag, &number), 1) << show(input);
        EXPECT_EQ(swscanf(input.c_str(), u"R%d", &number), 0) << show(input);
    }
}

TEST(Swscanf, AStringFieldNeverWritesBeyondItsWidth) {
    // Three units and the terminator fill tag[0] to tag[3]; the last element is the guard.
    WCHAR tag[5];
    std::fill(std::begin(tag), std::end(tag), u'x');
    EXPECT_EQ(swscanf(u"abcdefgh", u"%3s", tag), 1);
    EXPECT_EQ(show(tag), "abc");
    EXPECT_EQ(tag[4], u'x');
}

} // namespace
