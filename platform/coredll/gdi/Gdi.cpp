// GDI objects live in tables behind handles from the handle space, never host pointers, so a stale
// or forged handle is simply not found.
#include "Dib.h"
#include "SurfaceDC.h"
#include "coredll/resources/ModuleResources.h"

#include "machine/Faults.h"
#include "machine/Handles.h"
#include "machine/Pages.h"

#include <windows.h>

#include <algorithm>
#include <map>

namespace coredll {
namespace {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    // A bitmap resource, until its pixels are needed: a copy out of it decodes straight into the
    // copy's target, so a sheet loaded only to be put on a surface is never held twice. It points
    // into the resource's bytes, which are the program's own and last as long as the process.
    std::optional<DibLayout> undecoded;
    // Raised and lowered by select alone; DeleteObject refuses the bitmap while it is above 0.
    int selections = 0; // DCs it is selected into
};

// A non-null query marks a surface DC; otherwise it is a memory DC. The two kinds are made and
// destroyed by different functions, and each destroyer turns the other kind away.
struct DeviceContext {
    // Memory DC: the selected bitmap, and the 1 x 1 one it was created with.
    std::uintptr_t selected = 0;
    // Belongs to the DC and goes with it in DeleteDC, whichever bitmap is selected by then.
    std::uintptr_t ownBitmap = 0;
    // Surface DC: the owner's pixels.
    PixelBufferQuery query = nullptr;
    // Handed back to query whenever the pixels are needed, so it has to stay usable until the DC
    // is released.
    void* owner = nullptr;
};

// Map entries stay put when others come and go, so a pointer from findBitmap or findContext holds
// until its own entry is erased.
std::map<std::uintptr_t, Bitmap> bitmaps;
std::map<std::uintptr_t, DeviceContext> contexts;
// 0 once the GDI's handles are used up.
std::uintptr_t newHandle() {
    return machine::newHandle(machine::HandleKind::GdiObject);
}

// The new bitmap's handle; 0 (and the bitmap dropped) when none is left.
std::uintptr_t addBitmap(Bitmap bitmap) {
    const std::uintptr_t handle = newHandle();
    if (handle != 0) {
        bitmaps.emplace(handle, std::move(bitmap));
    }
    return handle;
}

Bitmap* findBitmap(std::uintptr_t handle) {
    auto found = bitmaps.find(handle);
    return found == bitmaps.end() ? nullptr : &found->second;
}

DeviceContext* findContext(HDC dc) {
    auto found = contexts.find(reinterpret_cast<std::uintptr_t>(dc));
    return found == contexts.end() ? nullptr : &found->second;
}

void decodeWhole(Bitmap& bitmap) {
    const auto pitch = static_cast<std::size_t>(bitmap.width);
    bitmap.pixels.resize(pitch * static_cast<std::size_t>(bitmap.height));
    decodeDibRect(*bitmap.undecoded, 0, 0, bitmap.width, bitmap.height, bitmap.pixels.data(),
                  pitch);
    bitmap.undecoded.reset();
}

PixelBuffer pixelsOf(const DeviceContext& context) {
    if (context.query != nullptr) {
        return context.query(context.owner);
    }
    Bitmap* bitmap = findBitmap(context.selected);
    if (bitmap == nullptr) {
        return {};
    }
    if (bitmap->undecoded) {
        decodeWhole(*bitmap);
    }
    return {bitmap->pixels.data(), bitmap->width, bitmap->height, bitmap->width};
}

// The bitmap resource selected into a memory DC while it is still undecoded; null otherwise.
Bitmap* undecodedBitmapOf(const DeviceContext& context) {
    Bitmap* bitmap = context.query == nullptr ? findBitmap(context.selected) : nullptr;
    return bitmap != nullptr && bitmap->undecoded ? bitmap : nullptr;
}

// Moves the selection count along with the selection. Passing 0 only deselects, as no bitmap is
// stored under 0; selecting the same bitmap again lowers and raises its count, leaving it
// unchanged.
void select(DeviceContext& context, std::uintptr_t bitmap) {
    if (Bitmap* previous = findBitmap(context.selected)) {
        --previous->selections;
    }
    context.selected = bitmap;
    if (Bitmap* next = findBitmap(bitmap)) {
        ++next->selections;
    }
}

// Shrinks one axis of a copy so that it lies inside both buffers.
void clipAxis(int& destination, int& source, int& length, int destinationSize, int sourceSize) {
    // Both starts move by the same shift, so pixels keep their pairing: destination -3, source 2
    // and length 10 with sizes 8 and 20 give shift 3, then destination 0, source 5 and length 7.
    // The sums are 64-bit because negating or adding extreme int values would overflow.
    const std::int64_t shift = std::max<std::int64_t>(
        {0, -static_cast<std::int64_t>(destination), -static_cast<std::int64_t>(source)});
    std::int64_t start = static_cast<std::int64_t>(destination) + shift;
    std::int64_t from = static_cast<std::int64_t>(source) + shift;
    std::int64_t count = static_cast<std::int64_t>(length) - shift;
    count = std::min({count, destinationSize - start, sourceSize - from});
    // A start beyond its buffer makes count negative: destination 12 of size 8 gives 8 - 12 = -4,
    // so length becomes 0 and the start 8. Capping the starts also keeps them within int for the
    // casts.
    destination = static_cast<int>(std::min<std::int64_t>(start, destinationSize));
    source = static_cast<int>(std::min<std::int64_t>(from, sourceSize));
    length = static_cast<int>(std::max<std::int64_t>(count, 0));
}

} // namespace

HDC createSurfaceDC(PixelBufferQuery query, void* owner) {
    if (query == nullptr) {
        return nullptr;
    }
    const std::uintptr_t handle = newHandle();
    if (handle == 0) {
        return nullptr;
    }
    DeviceContext context;
    context.query = query;
    context.owner = owner;
    contexts.emplace(handle, context);
    return reinterpret_cast<HDC>(handle);
}

bool releaseSurfaceDC(HDC dc) {
    DeviceContext* context = findContext(dc);
    if (context == nullptr || context->query == nullptr) {
        return false;
    }
    contexts.erase(reinterpret_cast<std::uintptr_t>(dc));
    return true;
}

} // namespace coredll

using namespace coredll;

HANDLE LoadImageW(HINSTANCE module, LPCWSTR name, UINT type, int width, int height, UINT) {
    if (machine::shouldFail(machine::FaultableCall::LoadImageW) || type != IMAGE_BITMAP) {
        return nullptr;
    }
    const void* data = nullptr;
    std::size_t size = 0;
    loadResourceData(module, name, RT_BITMAP, &data, &size);
    std::optional<DibLayout> dib = readDibLayout(static_cast<const std::uint8_t*>(data), size);
    // Scaling on load is not offered: only the bitmap's own size (0 x 0) is.
    if (!dib || (width != 0 && width != dib->width) || (height != 0 && height != dib->height)) {
        return nullptr;
    }
    Bitmap bitmap;
    bitmap.width = dib->width;
    bitmap.height = dib->height;
    bitmap.undecoded = dib;
    return reinterpret_cast<HANDLE>(addBitmap(std::move(bitmap)));
}

HDC CreateCompatibleDC(HDC) {
    // One handle for the DC, one for the bitmap it starts with.
    if (machine::handlesLeft(machine::HandleKind::GdiObject) < 2) {
        return nullptr;
    }
    Bitmap blank;
    blank.width = 1;
    blank.height = 1;
    blank.pixels.assign(1, 0);
    DeviceContext context;
    context.ownBitmap = addBitmap(std::move(blank));
    // Selected before the context is copied into the table, so the stored copy already names the
    // blank bitmap and that bitmap's count is 1.
    select(context, context.ownBitmap);
    const std::uintptr_t handle = newHandle();
    contexts.emplace(handle, context);
    return reinterpret_cast<HDC>(handle);
}

// Returns the handle that was selected before, which the caller can select again to free this
// bitmap for another DC or for DeleteObject. Surface DCs are refused, since their pixels come from
// the owner.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    DeviceContext* context = findContext(dc);
    const std::uintptr_t bitmap = reinterpret_cast<std::uintptr_t>(object);
    if (context == nullptr || context->query != nullptr || findBitmap(bitmap) == nullptr) {
        return nullptr;
    }
    // A bitmap can be selected into one memory DC at a time.
    if (bitmap != context->selected && findBitmap(bitmap)->selections > 0) {
        return nullptr;
    }
    const std::uintptr_t previous = context->selected;
    select(*context, bitmap);
    return reinterpret_cast<HGDIOBJ>(previous);
}

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
            int sourceY, DWORD rop) {
    DeviceContext* to = findContext(destination);
    DeviceContext* from = findContext(source);
    if (to == nullptr || from == nullptr || rop != SRCCOPY || width < 0 || height < 0) {
        return FALSE;
    }
    // The target first: a bitmap copied onto itself is then decoded already.
    const PixelBuffer target = pixelsOf(*to);
    Bitmap* undecoded = undecodedBitmapOf(*from);
    const PixelBuffer origin = undecoded != nullptr
                                   ? PixelBuffer{nullptr, undecoded->width, undecoded->height, 0}
                                   : pixelsOf(*from);
    if (target.pixels == nullptr || (origin.pixels == nullptr && undecoded == nullptr)) {
        return FALSE;
    }
    // Parts outside either bitmap are left as they were.
    clipAxis(x, sourceX, width, target.width, origin.width);
    clipAxis(y, sourceY, height, target.height, origin.height);
    if (undecoded != nullptr) {
        if (width > 0 && height > 0) {
            std::uint32_t* out = target.pixels + static_cast<std::size_t>(y) * target.pitch + x;
            // A new surface's pages made at once, not each by a fault (the sprite sheet: 0.2 ms
            // of the start).
            machine::backRows(out, width * sizeof *out, target.pitch * sizeof *out,
                              static_cast<std::size_t>(height));
            decodeDibRect(*undecoded->undecoded, sourceX, sourceY, width, height, out,
                          static_cast<std::size_t>(target.pitch));
        }
        return TRUE;
    }
    for (int row = 0; row < height; ++row) {
        const std::uint32_t* in =
            origin.pixels + static_cast<std::size_t>(sourceY + row) * origin.pitch + sourceX;
        std::uint32_t* out = target.pixels + static_cast<std::size_t>(y + row) * target.pitch + x;
        std::copy(in, in + width, out);
    }
    return TRUE;
}

BOOL DeleteDC(HDC dc) {
    DeviceContext* context = findContext(dc);
    if (context == nullptr || context->query != nullptr) {
        return FALSE;
    }
    // Deselecting comes first so that a bitmap the caller selected gets its count back and can be
    // deleted later. The context entry goes last, because both steps before it still read from it.
    select(*context, 0);
    bitmaps.erase(context->ownBitmap);
    contexts.erase(reinterpret_cast<std::uintptr_t>(dc));
    return TRUE;
}

// Looks only among the bitmaps. One that is still selected stays alive and the call returns FALSE,
// so callers must select another bitmap or delete the DC first.
BOOL DeleteObject(HGDIOBJ object) {
    const std::uintptr_t handle = reinterpret_cast<std::uintptr_t>(object);
    Bitmap* bitmap = findBitmap(handle);
    if (bitmap == nullptr || bitmap->selections > 0) {
        return FALSE;
    }
    bitmaps.erase(handle);
    return TRUE;
}
