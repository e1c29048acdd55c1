/*
 * Turns a binary menu template into a tree of items in one pass from front to back.
 * parseMenuTemplate checks the header, then readItems calls itself for each popup. A single failed
 * read at any depth discards the whole result.
 */
#include "MenuTemplate.h"

#include "coredll/resources/ResourceReader.h"

namespace aygshell {
namespace {

constexpr WORD kMenuEnd = 0x0080;
// Depth counts from 0, so nine levels are accepted.
constexpr int kMaxMenuDepth = 8;

bool readItems(coredll::ResourceReader& reader, int depth, std::vector<MenuItem>* items) {
    if (depth > kMaxMenuDepth) {
        return false;
    }
    for (;;) {
        MenuItem item;
        if (!reader.word(&item.flags)) {
            return false;
        }
        bool popup = (item.flags & kMenuPopup) != 0;
        // A popup has no command word, and its own items come before its next sibling.
        if ((!popup && !reader.word(&item.command)) || !reader.string(&item.text) ||
            (popup && !readItems(reader, depth + 1, &item.items))) {
            return false;
        }
        bool last = (item.flags & kMenuEnd) != 0;
        items->push_back(std::move(item));
        if (last) {
            return true;
        }
    }
}

} // namespace

std::optional<std::vector<MenuItem>> parseMenuTemplate(const void* data, std::size_t size) {
    coredll::ResourceReader reader(data, size);
    WORD version, headerExtra;
    std::vector<MenuItem> items;
    if (!reader.word(&version) || version != 0 || !reader.word(&headerExtra) ||
        !reader.skip(headerExtra) || !readItems(reader, 0, &items)) {
        return std::nullopt;
    }
    return items;
}

} // namespace aygshell
