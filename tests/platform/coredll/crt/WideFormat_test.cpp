// swprintf and swscanf on 16-bit strings, with the device C runtime's meaning of %s.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace {

std::string show(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char escape[12];
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
            out += escape;
        }
    }
    return out;
}

// Each case holds its own swprintf call in a lambda because the argument lists differ in number
// and type; the loop supplies the buffer and its size.
TEST(Swprintf, FormatsEachConversionAsTheDeviceRuntimeDoes) {
    struct Case {
        std::u16string expected;
        std::function<int(WCHAR*, std::size_t)> format;
    };
    const LONG negative = -5;
    const Case cases[] = {
        {u"\\a\\b\\Level-0.txt",
         [](WCHAR* b, std::size_t n) { return swprintf(b, n, u"%s\\Level-%d.txt", u"\\a\\b", 0); }},
        // Every code unit survives, a byte-order mark and a lone surrogate included.
        {u"[\xFEFF\xD800\x00E9]",
         [](WCHAR* b, std::size_t n) { return swprintf(b, n, u"[%s]", u"\xFEFF\xD800\x00E9"); }},
        {u"ab|  xyz|(null)",
         [](WCHAR* b, std::size_t n) {
             // The precision keeps two units of "abc", %5hs takes a narrow string and pads "xyz"
             // to five, and a null string argument prints as (null).
             return swprintf(b, n, u"%.2s|%5hs|%s", u"abc", "xyz",
                             static_cast<const WCHAR*>(nullptr));
         }},
        {u"\x03A9-c",
         [](WCHAR* b, std::size_t n) { return swprintf(b, n, u"%c-%hc", u'\x03A9', 'c'); }},
        {u" 3.14|-5|ff|0X1F|-9000000000",
         [&](WCHAR* b, std::size_t n) {
             // With the # flag and an upper-case X even the prefix is upper case, so 31 gives
             // 0X1F. The width of 5 counts the whole number, which puts one space before 3.14.
             return swprintf(b, n, u"%5.2f|%ld|%x|%#X|%lld", 3.14159, negative, 255u, 31u,
                             -9000000000LL);
         }},
        {u"7   |  5|5  |1.50",
         [](WCHAR* b, std::size_t n) {
             // Each * takes its value from the arguments ahead of the number it applies to. A
             // negative width means left-justify, so -3 with 5 gives "5  ", while .* with 2 turns
             // 1.5 into 1.50.
             return swprintf(b, n, u"%-4d|%*d|%*d|%.*f", 7, 3, 5, -3, 5, 2, 1.5);
         }},
        {u"100%", [](WCHAR* b, std::size_t n) { return swprintf(b, n, u"%d%%", 100); }},
        {u"", [](WCHAR* b, std::size_t n) { return swprintf(b, n, u""); }},
    };
    for (const Case& c : cases) {
        WCHAR buffer[64];
        int written = c.format(buffer, 64);
        // The result counts code units without the terminator. It is checked apart from the text
        // because the text comparison stops at the first zero.
        EXPECT_EQ(written, static_cast<int>(c.expected.size())) << show(c.expected);
        EXPECT_EQ(show(buffer), show(c.expected));
    }
}

TEST(Swprintf, PadsAndCutsTextBeyondAscii) {
    WCHAR out[32];
    // Widths and precisions count 16-bit units, not encoded bytes. The 19 is three fields padded
    // to 5, 3 and 5 units, one cut to 1, and five brackets and bars. The 0 flag has no effect on a
    // string: %05s still pads with spaces.
    EXPECT_EQ(
        swprintf(out, 32, u"[%5s|%-3c|%.1s|%05s]", u"\x00E9\x2192", u'\xFEFF', u"\x3000z", u"a"),
        19);
    EXPECT_EQ(show(out), show(u"[   \x00E9\x2192|\xFEFF  |\x3000|    a]"));
    // The padded text needs five units and a terminator, so four units of room are too few.
    EXPECT_EQ(swprintf(out, 4, u"%5s", u"\x00E9"), -1);
}

TEST(Swprintf, ReportsATextThatDoesNotFitAndLeavesAnEmptyString) {
    WCHAR buffer[8];
    // Seven units and the terminator fill the eight exactly, the largest text that fits.
    EXPECT_EQ(swprintf(buffer, 8, u"%s-%d", u"abcd", 12), 7);
    EXPECT_EQ(show(buffer), "abcd-12");

    std::fill(std::begin(buffer), std::end(buffer), u'x');
    // One unit less leaves no room for the terminator, which counts as not fitting. The buffer
    // then becomes an empty string, and the unit past the stated size keeps its x.
    EXPECT_EQ(swprintf(buffer, 7, u"%s-%d", u"abcd", 12), -1);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[7], u'x');

    EXPECT_EQ(swprintf(buffer, 4, u"abcdef"), -1);
    EXPECT_EQ(swprintf(buffer, 4, u"%100d", 1), -1);
    std::fill(std::begin(buffer), std::end(buffer), u'x');
    // With a size of zero there is no room even for the terminator, so the buffer must stay
    // untouched.
    EXPECT_EQ(swprintf(buffer, 0, u"a"), -1);
    EXPECT_EQ(buffer[0], u'x');
}

// Unknown letters, directives cut short and length modifiers that do not suit their conversion all
// fail the whole call and leave an empty string. %n is refused as well, although the argument
// passed is a valid int pointer.
TEST(Swprintf, RefusesDirectivesItDoesNotUnderstand) {
    WCHAR buffer[16];
    int count = 0;
    for (const WCHAR* format : {u"%q", u"%", u"%5", u"%n", u"%Ld", u"%hf"}) {
        EXPECT_EQ(swprintf(buffer, 16, format, &count), -1) << show(format);
        EXPECT_EQ(buffer[0], 0);
    }
}

TEST(Swscanf, ReadsLevelEntriesByTheCLibraryRules) {
    struct Case {
        std::u16string input;
        int fields;
        std::u16string tag;
        float x, y;
        int color;
    };
    // %4s stops after four units, so ABCDE leaves an E that %f cannot read and only one field
    // counts. %f accepts hexadecimal, making 0x10 into 16, while %d takes 3 from 3.9 and stops at
    // the point. Input that ends before the first conversion gives EOF rather than 0.
    const Case cases[] = {
        {u"R 256 32 4", 4, u"R", 256, 32, 4},
        {u"\n\tR\n256 32 4 extra words", 4, u"R", 256, 32, 4},
        {u"ABCD -1.5 1e2 7", 4, u"ABCD", -1.5f, 100, 7},
        {u"ABCDE 1 2 3", 1, u"ABCD", 0, 0, 0},
        {u"256 32 4", 3, u"256", 32, 4, 0},
        {u"R 1 2 3.9", 4, u"R", 1, 2, 3},
        {u"R 0x10 2", 3, u"R", 16, 2, 0},
        {u"R 1 two 3", 2, u"R", 1, 0, 0},
        {u"\xFEFF# 10 20 1", 4, u"\xFEFF#", 10, 20, 1},
        {u"", EOF, u"", 0, 0, 0},
        {u" \n ", EOF, u"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Everything starts at zero, so a field that was never assigned compares equal to the zero
        // or empty value in its case.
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

TEST(Swscanf, AcceptsInfinityAndNanAsTheCLibraryDoes) {
    WCHAR tag[8];
    float x = 0, y = 0;
    int color = 0;
    EXPECT_EQ(swscanf(u"R inf nan 1", u"%4s %f %f %d", tag, &x, &y, &color), 4);
    EXPECT_TRUE(std::isinf(x));
    EXPECT_TRUE(std::isnan(y));
    // 1e39 is beyond the largest float, about 3.4e38. It becomes infinity and still counts as an
    // assigned field.
    EXPECT_EQ(swscanf(u"R 1e39 0 1", u"%4s %f %f %d", tag, &x, &y, &color), 4);
    EXPECT_TRUE(std::isinf(x));
}

TEST(Swscanf, StoresEachKindOfFieldAtItsOwnSize) {
    short small = 0;
    LONG wide = 0;
    double real = 0;
    WCHAR letters[4] = {u'x', u'x', u'x', u'x'};
    WCHAR word[8] = {};
    int position = 0, skippedTo = 0;
    // Only five fields count, since %n and the suppressed %*d add nothing. The first %n comes
    // after "de", 20 units into the input, and the second after "99", at 22.
    EXPECT_EQ(swscanf(u"-7 123456 2.5 abc de99 tail", u"%hd %ld %lf %3c %[a-e]%n %*d%n", &small,
                      &wide, &real, letters, word, &position, &skippedTo),
              5);
    EXPECT_EQ(small, -7);
    EXPECT_EQ(wide, 123456);
    EXPECT_EQ(real, 2.5);
    // %3c stores exactly three units and no terminator, so the fourth keeps its x. The string is
    // built with an explicit length for that reason.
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
    // A literal that differs while input remains gives 0; the next line shows that input already
    // at its end gives EOF.
    EXPECT_EQ(swscanf(u"abc", u"abd%d", &a), 0);
    EXPECT_EQ(swscanf(u"", u"abc"), EOF);
    EXPECT_EQ(swscanf(u"5", u"%q", &a), 0);
    WCHAR field[4];
    EXPECT_EQ(swscanf(u"abc", u"%[abc", field), 0);
}

// Text beyond ASCII anywhere in the input, before or after a number, in a field or a literal; white
// space is only the C locale's (an ideographic space is a character like any other).
TEST(Swscanf, ReadsTextBeyondAsciiWhateverTheHostLocale) {
    struct Case {
        const char16_t* input;
        const char16_t* format;
        int fields;
        std::u16string text;
        int number;
    };
    // In a set, a ] placed first and a - placed last are ordinary members, so b is outside %[]a-].
    // The backward range c-a matches the three characters c, - and a. %3c still counts as assigned
    // when only two units remain. The split literal keeps the 5 from being read as part of the
    // hexadecimal escape.
    const Case cases[] = {
        {u"12 \x00E9\x00E9", u"%d %s", 2, u"\x00E9\x00E9", 12},
        {u"\x00E9t\x00E9 7", u"%s %d", 2, u"\x00E9t\x00E9", 7},
        {u"\x2192 5", u"\x2192 %d%s", 1, u"", 5},
        {u"\x3000"
         u"5",
         u"%d%s", 0, u"", 0},
        {u"5\x3000x", u"%d%s", 2, u"\x3000x", 5},
        {u"\xFEFF", u"%d%s", 0, u"", 0},
        {u"b-a]x", u"%[]a-]%d", 0, u"", 0},
        {u"c-a9", u"%[c-a]%d", 2, u"c-a", 9},
        {u"ab", u"%3c%d", 1, u"ab", 0},
    };
    for (const Case& c : cases) {
        WCHAR text[8] = {};
        int number = 0;
        // The pointers must follow the order of the conversions. A format that starts with % and
        // is not %d stores its text first; the others, including the one that opens with an arrow,
        // store the number first.
        bool textFirst = c.format[1] != u'd' && c.format[0] == u'%';
        int fields = textFirst ? swscanf(c.input, c.format, text, &number)
                               : swscanf(c.input, c.format, &number, text);
        EXPECT_EQ(fields, c.fields) << show(c.input) << " with " << show(c.format);
        EXPECT_EQ(show(text), show(c.text)) << show(c.input);
        EXPECT_EQ(number, c.number) << show(c.input);
    }
}

TEST(Swscanf, AStringFieldNeverWritesBeyondItsWidth) {
    // A width of 3 needs four units with the terminator, so the fifth shows whether anything was
    // written beyond them.
    WCHAR tag[5];
    std::fill(std::begin(tag), std::end(tag), u'x');
    EXPECT_EQ(swscanf(u"abcdefgh", u"%3s", tag), 1);
    EXPECT_EQ(show(tag), "abc");
    EXPECT_EQ(tag[4], u'x');
}

} // namespace
