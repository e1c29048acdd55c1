// Vectors of numbers whose new elements are zero because their memory comes from calloc: large
// blocks are pages the system hands out zeroed, so a new vector of them is not written through
// until something draws on it.
#pragma once

#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace machine {

// Elements are only ever value-initialised in new memory here: the vector is sized at its
// construction and replaced, never grown in place (a resize after a shrink would keep old values).
template <typename T> struct ZeroedAllocator {
    static_assert(std::is_arithmetic_v<T>, "only numbers are zero as calloc leaves them");
    using value_type = T;

    ZeroedAllocator() = default;
    template <typename U> ZeroedAllocator(const ZeroedAllocator<U>&) {}

    T* allocate(std::size_t count) {
        void* memory = std::calloc(count, sizeof(T));
        if (memory == nullptr) {
            throw std::bad_alloc();
        }
        return static_cast<T*>(memory);
    }
    void deallocate(T* memory, std::size_t) { std::free(memory); }

    // Value-initialisation leaves calloc's zero; every other construction is the usual one.
    void construct(T*) {}
    template <typename... Args> void construct(T* at, Args&&... args) {
        ::new (static_cast<void*>(at)) T(std::forward<Args>(args)...);
    }

    template <typename U> bool operator==(const ZeroedAllocator<U>&) const { return true; }
    template <typename U> bool operator!=(const ZeroedAllocator<U>&) const { return false; }
};

template <typename T> using ZeroedVector = std::vector<T, ZeroedAllocator<T>>;

} // namespace machine
