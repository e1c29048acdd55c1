// Builds resource data in memory: little-endian words and strings, and .res images that the
// program's resource functions read, as the resource compiler would write them.
#pragma once

#include "coredll/resources/ModuleResources.h"

#include <cstdint>
#include <string>
#include <vector>

namespace restest {

class Bytes {
  public:
    Bytes& word(std::uint16_t value) {
        data.push_back(static_cast<std::uint8_t>(value));
        data.push_back(static_cast<std::uint8_t>(value >> 8));
        return *this;
    }
    Bytes& dword(std::uint32_t value) { return word(value & 0xFFFF).word(value >> 16); }
    // Terminated UTF-16.
    Bytes& string(const std::u16string& text) {
        for (char16_t unit : text) {
            word(unit);
        }
        return word(0);
    }
    Bytes& ordinal(std::uint16_t value) { return word(0xFFFF).word(value); }
    Bytes& align4() {
        while (data.size() % 4 != 0) {
            data.push_back(0);
        }
        return *this;
    }
    std::vector<std::uint8_t> data;
};

// A resource type or name: an ordinal, or a string.
struct ResourceName {
    ResourceName(int value) : ordinal(static_cast<std::uint16_t>(value)) {}
    ResourceName(const char16_t* value) : text(value) {}

    void writeTo(Bytes& bytes) const {
        if (text.empty()) {
            bytes.ordinal(ordinal);
        } else {
            bytes.string(text);
        }
    }

    std::uint16_t ordinal = 0;
    std::u16string text;
};

// A .res image; install() makes it the program's resources until the image is destroyed.
class ResourceImage {
  public:
    ResourceImage() { add(0, 0, {}); } // the empty leading record
    ~ResourceImage() { coredll::registerProgramResources(nullptr, 0); }

    ResourceImage& add(const ResourceName& type, const ResourceName& name,
                       const std::vector<std::uint8_t>& content) {
        Bytes header;
        type.writeTo(header);
        name.writeTo(header);
        header.align4();
        header.dword(0).word(0x1030).word(0x0409).dword(0).dword(0);
        Bytes record;
        record.dword(static_cast<std::uint32_t>(content.size()))
            .dword(static_cast<std::uint32_t>(header.data.size() + 8));
        image.data.insert(image.data.end(), record.data.begin(), record.data.end());
        image.data.insert(image.data.end(), header.data.begin(), header.data.end());
        image.data.insert(image.data.end(), content.begin(), content.end());
        image.align4();
        return *this;
    }
    void install() { coredll::registerProgramResources(image.data.data(), image.data.size()); }
    const std::vector<std::uint8_t>& bytes() const { return image.data; }

  private:
    Bytes image;
};

// A string-table block (16 entries) with the given strings at their index within the block.
inline std::vector<std::uint8_t>
stringBlock(const std::vector<std::pair<int, std::u16string>>& strings) {
    Bytes block;
    for (int index = 0; index < 16; ++index) {
        std::u16string text;
        for (const auto& entry : strings) {
            if (entry.first == index) {
                text = entry.second;
            }
        }
        block.word(static_cast<std::uint16_t>(text.size()));
        for (char16_t unit : text) {
            block.word(unit);
        }
    }
    return block.data;
}

} // namespace restest
