#include "machine/Utf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Text that is valid either way round comes back as it went, in both forms.
TEST(Utf, ValidTextRoundTripsInBothForms) {
    const std::string utf8 = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"; // a, e-acute, euro, emoji
    const std::u16string utf16 = u"a\u00E9\u20AC\U0001F600";
    EXPECT_EQ(machine::utf16FromUtf8(utf8), utf16);
    EXPECT_EQ(machine::utf8FromUtf16(utf16), utf8);
    std::u16string units;
    std::string bytes;
    std::size_t broken = 99;
    EXPECT_TRUE(machine::utf16FromUtf8(utf8, units, broken));
    EXPECT_EQ(units, utf16);
    EXPECT_TRUE(machine::utf8FromUtf16(utf16, bytes, broken));
    EXPECT_EQ(bytes, utf8);
    EXPECT_EQ(broken, 99u) << "untouched when nothing breaks";
}

TEST(Utf, BrokenUtf8IsReplacedOrReportedAtItsFirstByte) {
    struct Case {
        const char* what;
        std::string text;
        std::u16string replaced;
        std::size_t broken;
    };
    const Case cases[] = {
        {"a byte that starts nothing", "ab\xFF!", u"ab\uFFFD!", 2},
        {"an overlong NUL", "x\xC0\x80", u"x\uFFFD\uFFFD", 1},
        {"an overlong three-byte form", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", 0},
        {"an encoded surrogate", "R\xED\xA0\x80", u"R\uFFFD\uFFFD\uFFFD", 1},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", 0},
        {"a lead without its continuation", "\xE2\x82!", u"\uFFFD\uFFFD!", 0},
        {"cut short at the end", "ok\xE2\x82", u"ok\uFFFD\uFFFD", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(machine::utf16FromUtf8(c.text), c.replaced) << c.what;
        std::u16string units;
        std::size_t broken = 0;
        EXPECT_FALSE(machine::utf16FromUtf8(c.text, units, broken)) << c.what;
        EXPECT_EQ(broken, c.broken) << c.what;
        EXPECT_EQ(units, c.replaced.substr(0, c.broken)) << c.what << ": what came before";
    }
}

TEST(Utf, LoneSurrogatesAreReplacedOrReportedAtTheirIndex) {
    struct Case {
        const char* what;
        std::u16string text;
        std::string replaced;
        std::size_t broken;
    };
    const Case cases[] = {
        {"a high surrogate before a letter", u"R\xD800 1", "R\xEF\xBF\xBD 1", 1},
        {"a low surrogate alone", u"\xDC00", "\xEF\xBF\xBD", 0},
        {"a high surrogate at the end", u"ab\xDBFF", "ab\xEF\xBF\xBD", 2},
        {"two high surrogates", u"\xD800\xD800\xDC00", "\xEF\xBF\xBD\xF0\x90\x80\x80", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(machine::utf8FromUtf16(c.text), c.replaced) << c.what;
        std::string bytes;
        std::size_t broken = 0;
        EXPECT_FALSE(machine::utf8FromUtf16(c.text, bytes, broken)) << c.what;
        EXPECT_EQ(broken, c.broken) << c.what;
    }
}

} // namespace
