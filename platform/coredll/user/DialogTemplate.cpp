/*
 * Decodes a classic dialog template into a DialogTemplate, field by field in stored order. One
 * ResourceReader carries the position through the header, the optional font and the items, so each
 * read depends on those before it. A failed read anywhere gives no template at all, not a partial
 * one.
 */
#include "DialogTemplate.h"

#include "coredll/resources/ResourceReader.h"

namespace coredll {
namespace {

bool readBox(ResourceReader& reader, SHORT* x, SHORT* y, SHORT* width, SHORT* height) {
    return reader.signedWord(x) && reader.signedWord(y) && reader.signedWord(width) &&
           reader.signedWord(height);
}

bool readItem(ResourceReader& reader, DialogItemTemplate* item) {
    WORD creationDataSize;
    // Alignment comes first because the previous item may end at any offset. Creation data is
    // skipped unread, but its length must be honoured to find the next item.
    return reader.align(4) && reader.dword(&item->style) && reader.dword(&item->exStyle) &&
           readBox(reader, &item->x, &item->y, &item->width, &item->height) &&
           reader.word(&item->id) &&
           reader.stringOrOrdinal(&item->className, &item->classOrdinal) &&
           reader.stringOrOrdinal(&item->text, &item->textOrdinal) &&
           reader.word(&creationDataSize) && reader.skip(creationDataSize);
}

} // namespace

std::optional<DialogTemplate> parseDialogTemplate(const void* data, std::size_t size) {
    ResourceReader reader(data, size);
    DialogTemplate dialog;
    WORD itemCount;
    if (!reader.dword(&dialog.style) || !reader.dword(&dialog.exStyle)) {
        return std::nullopt;
    }
    // An extended template starts with version 1 and the signature 0xFFFF.
    if ((dialog.style & 0xFFFF) == 1 && (dialog.style >> 16) == 0xFFFF) {
        return std::nullopt;
    }
    // The menu and class are read only to move past them to the caption.
    std::u16string menu, className;
    WORD menuOrdinal, classOrdinal;
    if (!reader.word(&itemCount) ||
        !readBox(reader, &dialog.x, &dialog.y, &dialog.width, &dialog.height) ||
        !reader.stringOrOrdinal(&menu, &menuOrdinal) ||
        !reader.stringOrOrdinal(&className, &classOrdinal) || !reader.string(&dialog.caption)) {
        return std::nullopt;
    }
    // The font fields exist only with DS_SETFONT; reading them without it would consume the first
    // item's bytes.
    if ((dialog.style & DS_SETFONT) != 0 &&
        (!reader.word(&dialog.pointSize) || !reader.string(&dialog.font))) {
        return std::nullopt;
    }
    for (WORD index = 0; index < itemCount; ++index) {
        DialogItemTemplate item;
        if (!readItem(reader, &item)) {
            return std::nullopt;
        }
        dialog.items.push_back(std::move(item));
    }
    return dialog;
}

} // namespace coredll
