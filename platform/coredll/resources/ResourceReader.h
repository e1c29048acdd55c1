// Bounds-checked reading of resource data: little-endian words and UTF-16 strings at any
// alignment. Every read fails instead of running past the end, so corrupt resources are refused.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace coredll {

class ResourceReader {
  public:
    ResourceReader(const void* data, std::size_t size)
        : bytes(static_cast<const BYTE*>(data)), size(data == nullptr ? 0 : size) {}

    std::size_t offset() const { return position; }
    std::size_t remaining() const { return size - position; }

    bool skip(std::size_t count) {
        if (count > remaining()) {
            return false;
        }
        position += count;
        return true;
    }
    // Aligns to a multiple of boundary, counted from the start of the data.
    bool align(std::size_t boundary) {
        std::size_t misalignment = position % boundary;
        return misalignment == 0 || skip(boundary - misalignment);
    }
    bool word(WORD* out) {
        if (remaining() < 2) {
            return false;
        }
        *out = static_cast<WORD>(bytes[position] | (bytes[position + 1] << 8));
        position += 2;
        return true;
    }
    bool signedWord(SHORT* out) {
        WORD value;
        if (!word(&value)) {
            return false;
        }
        *out = static_cast<SHORT>(value);
        return true;
    }
    bool dword(DWORD* out) {
        WORD low, high;
        if (!word(&low) || !word(&high)) {
            return false;
        }
        *out = static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16);
        return true;
    }
    // A string ending in a 0 unit.
    bool string(std::u16string* out) {
        out->clear();
        WORD unit;
        while (word(&unit)) {
            if (unit == 0) {
                return true;
            }
            out->push_back(static_cast<char16_t>(unit));
        }
        return false;
    }
    // 0x0000 (nothing), 0xFFFF and an ordinal, or a string; *ordinal is 0 unless it was one.
    bool stringOrOrdinal(std::u16string* text, WORD* ordinal) {
        text->clear();
        *ordinal = 0;
        std::size_t start = position;
        WORD first;
        if (!word(&first)) {
            return false;
        }
        if (first == 0) {
            return true;
        }
        if (first == 0xFFFF) {
            return word(ordinal);
        }
        position = start;
        return string(text);
    }

  private:
    const BYTE* bytes;
    std::size_t size;
    std::size_t position = 0;
};

} // namespace coredll
