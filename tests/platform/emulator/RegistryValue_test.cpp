/*
 * Checks the text form of a registry value: a bare number or a dword:, sz: or binary: prefix gives
 * a type with its raw bytes, and "none" gives an absent value. Accepted texts are compared byte by
 * byte, and refused ones must leave the caller's value as it was.
 */
#include "emulator/RegistryValue.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace emulator {
namespace {

TEST(RegistryValueTest, ReadsEveryFormAsTypeAndBytes) {
    struct Case {
        std::string text;
        bool present;
        std::uint32_t type;
        std::vector<std::uint8_t> data;
    };
    // Numbers are stored low byte first: 270 is 0x10E and gives 0E 01 00 00. Signed and unsigned
    // spellings share the 32 bits, so -90 is stored as 0xFFFFFFA6, and the range runs from
    // -2147483648 to 4294967295. Text is UTF-16 with a terminator, so an empty "sz:" still has two
    // bytes.
    const Case cases[] = {
        {"90", true, REG_DWORD, {90, 0, 0, 0}},
        {"dword:270", true, REG_DWORD, {0x0E, 0x01, 0, 0}},
        {"dword:-90", true, REG_DWORD, {0xA6, 0xFF, 0xFF, 0xFF}},
        {"dword:4294967295", true, REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"dword:-2147483648", true, REG_DWORD, {0, 0, 0, 0x80}},
        {"sz:90", true, REG_SZ, {'9', 0, '0', 0, 0, 0}},
        {"sz:", true, REG_SZ, {0, 0}},
        {"binary:5a00", true, REG_BINARY, {0x5A, 0x00}},
        {"binary:5A000000FF", true, REG_BINARY, {0x5A, 0, 0, 0, 0xFF}},
        {"binary:", true, REG_BINARY, {}},
        {"none", false, REG_NONE, {}},
    };
    for (const Case& c : cases) {
        RegistryValue value;
        ASSERT_TRUE(parseRegistryValue(c.text, value)) << c.text;
        EXPECT_EQ(value.present, c.present) << c.text;
        EXPECT_EQ(value.type, c.type) << c.text;
        EXPECT_EQ(value.data, c.data) << c.text;
    }
}

TEST(RegistryValueTest, RefusesAnythingElseAndKeepsTheValue) {
    const char* bad[] = {"",
                         "ninety",
                         "dword:",
                         "dword:4294967296",
                         "dword:-2147483649",
                         "dword:0x5a",
                         "sz:caf\xC3\xA9",
                         "sz:a\tb",
                         "binary:5",
                         "binary:5g",
                         "qword:1",
                         "DWORD:90",
                         " 90",
                         "none "};
    for (const char* text : bad) {
        // Filled with values that no parse would produce by default, so a partial write before the
        // refusal would show.
        RegistryValue value{true, 77, {1, 2}};
        EXPECT_FALSE(parseRegistryValue(text, value)) << text;
        EXPECT_EQ(value.type, 77u) << text;
        EXPECT_EQ(value.data, (std::vector<std::uint8_t>{1, 2})) << text;
    }
    RegistryValue value;
    // Two hex digits make a byte: 130 digits are 65 bytes, one over the limit, and 128 are 64.
    EXPECT_FALSE(parseRegistryValue("binary:" + std::string(130, '0'), value)) << "65 bytes";
    EXPECT_TRUE(parseRegistryValue("binary:" + std::string(128, '0'), value)) << "64 bytes";
}

} // namespace
} // namespace emulator
