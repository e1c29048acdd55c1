/*
 * Builds a resource file image in memory, installs it as the module's resources and looks records
 * up through the Win32 resource calls. A second group of checks hands cut or altered copies of the
 * same bytes straight to parseResourceFile, which must keep the records it read before the damage
 * and never read past the end.
 */
#include "coredll/resources/ModuleResources.h"
#include "tests/support/ResourceImage.h"

#include <gtest/gtest.h>

using restest::ResourceImage;

namespace {

class Resources : public ::testing::Test {
  protected:
    void SetUp() override {
        image
            .add(10, 102, {1, 2, 3}) // odd size: the next record is aligned
            .add(u"CEUX", u"HI_RES_AWARE", {1, 0})
            .add(5, 105, {9, 9, 9, 9, 9})
            .add(10, u"A", {7}) // odd-length name: padding inside the header
            .install();
    }

    static std::vector<std::uint8_t> load(LPCWSTR name, LPCWSTR type) {
        HRSRC found = FindResourceW(nullptr, name, type);
        if (found == nullptr) {
            // Stands for "not found". No record in the fixture holds this single byte, so it
            // cannot be mistaken for data.
            return {255};
        }
        // The size is asked of the HRSRC that was found, while the bytes come from the loaded and
        // locked handle.
        const auto* data =
            static_cast<const std::uint8_t*>(LockResource(LoadResource(nullptr, found)));
        return std::vector<std::uint8_t>(data, data + SizeofResource(nullptr, found));
    }

    ResourceImage image;
};

TEST_F(Resources, FindsByOrdinalNameAndNumberString) {
    using Bytes = std::vector<std::uint8_t>;
    EXPECT_EQ(load(MAKEINTRESOURCE(102), RT_RCDATA), (Bytes{1, 2, 3}));
    EXPECT_EQ(load(u"hi_res_Aware", u"ceux"), (Bytes{1, 0})) << "names match without case";
    // A "#" followed by decimal digits names an ordinal, so this finds type 5, name 105.
    EXPECT_EQ(load(u"#105", u"#5"), (Bytes{9, 9, 9, 9, 9}));
    EXPECT_EQ(load(u"a", RT_RCDATA), (Bytes{7}));
}

TEST_F(Resources, UnknownResourcesAndHandlesGiveNothing) {
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCE(102), RT_DIALOG), nullptr);
    // "#" has no digits, and 99999 in the next check does not fit the 16 bits of an ordinal.
    EXPECT_EQ(FindResourceW(nullptr, u"#", RT_RCDATA), nullptr);
    EXPECT_EQ(FindResourceW(nullptr, u"#99999", RT_RCDATA), nullptr);
    EXPECT_EQ(FindResourceW(nullptr, nullptr, RT_RCDATA), nullptr);
    for (std::uintptr_t bogus : {std::uintptr_t{0}, std::uintptr_t{99}, ~std::uintptr_t{0}}) {
        EXPECT_EQ(LoadResource(nullptr, reinterpret_cast<HRSRC>(bogus)), nullptr);
        EXPECT_EQ(SizeofResource(nullptr, reinterpret_cast<HRSRC>(bogus)), 0u);
        EXPECT_EQ(LockResource(reinterpret_cast<HGLOBAL>(bogus)), nullptr);
    }
}

TEST_F(Resources, DamagedImagesKeepTheRecordsBeforeTheDamage) {
    const std::vector<std::uint8_t>& whole = image.bytes();
    ASSERT_EQ(coredll::parseResourceFile(whole.data(), whole.size()).size(), 4u);
    // A longer prefix may only add records, so the count must not fall as the length grows from 0
    // to the whole image.
    std::size_t previous = 0;
    for (std::size_t length = 0; length <= whole.size(); ++length) {
        // A copy of just that length, so that reading past it is caught by the sanitizer.
        std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + length);
        const std::size_t count = coredll::parseResourceFile(cut.data(), cut.size()).size();
        EXPECT_GE(count, previous) << length;
        previous = count;
    }

    struct Damage {
        const char* what;
        std::size_t offset;
        std::uint32_t value;
    };
    const std::size_t second = 32; // the record after the empty leading one
    // Each change hits the first real record, so no record is left. The data size is its first
    // field and the header size follows at +4. In 32-bit arithmetic 32 + 0xFFFFFFF0 would wrap
    // round to 16 and look like a valid offset.
    const Damage damages[] = {
        {"data size beyond the end", second, 0x7FFFFFFF},
        {"header size beyond the end", second + 4, 0xFFFFFFF0},
        {"header too small for its fields", second + 4, 8},
    };
    for (const Damage& d : damages) {
        std::vector<std::uint8_t> bad = whole;
        for (int i = 0; i < 4; ++i) {
            // Written lowest byte first: 0x7FFFFFFF becomes FF FF FF 7F.
            bad[d.offset + i] = static_cast<std::uint8_t>(d.value >> (8 * i));
        }
        EXPECT_EQ(coredll::parseResourceFile(bad.data(), bad.size()).size(), 0u) << d.what;
    }
    // A name that never ends within its header.
    ResourceImage unterminated;
    unterminated.add(10, u"NAME", {});
    std::vector<std::uint8_t> bad = unterminated.bytes();
    // Starts behind the two size fields, which stay valid, and leaves no zero up to the end that
    // could close the name.
    for (std::size_t i = second + 8; i < bad.size(); ++i) {
        bad[i] = 'x';
    }
    EXPECT_EQ(coredll::parseResourceFile(bad.data(), bad.size()).size(), 0u);
}

} // namespace
