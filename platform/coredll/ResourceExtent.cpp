/*
 * Keeps a process-wide list of resource images and finds the one a pointer lies in by a linear
 * search in registration order. Only the address and size are stored, so an image must stay in
 * place after it is registered.
 */
#include "ResourceExtent.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace coredll {
namespace {

struct Image {
    const unsigned char* begin;
    std::size_t size;
};

// Created on first use, so registration also works during static initialisation.
std::vector<Image>& images() {
    static std::vector<Image> theImages;
    return theImages;
}

} // namespace

void registerResourceImage(const void* data, std::size_t size) {
    if (data != nullptr && size != 0) {
        images().push_back(Image{static_cast<const unsigned char*>(data), size});
    }
}

std::size_t resourceBytesFrom(const void* pointer) {
    const unsigned char* at = static_cast<const unsigned char*>(pointer);
    // std::less gives a total order over pointers into unrelated objects.
    std::less<const unsigned char*> before;
    for (const Image& image : images()) {
        const unsigned char* end = image.begin + image.size;
        if (!before(at, image.begin) && before(at, end)) {
            return static_cast<std::size_t>(end - at);
        }
    }
    return 0;
}

} // namespace coredll
