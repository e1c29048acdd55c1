// The compiled resource image and the bitmaps in it: parsing any bytes as a .res image, and
// decoding any bytes as a bitmap, must stay inside the input.
#include "coredll/gdi/Dib.h"
#include "coredll/resources/ModuleResources.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly the input's size, so that any read beyond it is caught.
    const std::vector<std::uint8_t> bytes(data, data + size);
    for (const coredll::ResourceEntry& entry : coredll::parseResourceFile(bytes.data(), size)) {
        if (entry.data < bytes.data() || entry.data + entry.size > bytes.data() + size) {
            __builtin_trap();
        }
        coredll::decodeDib(entry.data, entry.size);
    }
    coredll::decodeDib(bytes.data(), size);
    return 0;
}
