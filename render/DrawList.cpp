#include "render/DrawList.h"

#include "render/Truncate.h"

DrawList drawList;

void DrawList::add(const RECT& source, const RECT& destination) {
    if (count >= kCapacity) {
        return;
    }
    entries[count].source = source;
    entries[count].destination = destination;
    ++count;
}

void DrawList::blit(IDirectDrawSurface* spriteSurface, IDirectDrawSurface* backBuffer, int xOffset,
                    int yOffset) const {
    if (backBuffer == nullptr) {
        return;
    }
    DDBLTFX fill = {};
    fill.dwSize = DDBLTFX_DEVICE_SIZE;
    fill.dwFillColor = 0;
    // A null destination rectangle means the whole surface, so nothing of the previous frame
    // remains.
    backBuffer->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fill);
    if (spriteSurface == nullptr) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        // The offsets go into a copy, so the table stays board-relative and a repeated blit does
        // not shift it further.
        RECT destination = entries[i].destination;
        destination.left = saturatingAdd(destination.left, xOffset);
        destination.right = saturatingAdd(destination.right, xOffset);
        destination.top = saturatingAdd(destination.top, yOffset);
        destination.bottom = saturatingAdd(destination.bottom, yOffset);
        // Blt wants a mutable RECT pointer, which a const entry cannot give.
        RECT source = entries[i].source;
        backBuffer->Blt(&destination, spriteSurface, &source, DDBLT_KEYSRC, nullptr);
    }
}
