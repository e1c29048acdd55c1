// Frames of the running game allocate nothing once warmed up: idle frames, the frame that fires,
// and every frame of a flight. Only a landing frame may allocate (the new launcher bubble and the
// searches' lists). The global operator new counts, so this test has a binary of its own.
#include "bench/FrameRig.h"
#include "machine/Trace.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* allocate(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

long allocationsDuring(FrameRig& rig) {
    allocations = 0;
    counting = true;
    rig.runFrame();
    counting = false;
    return allocations;
}

TEST(FrameAllocations, NoneInSteadyFramesAtAnyScreenSize) {
    machine::setTraceSink(nullptr);
    struct ScreenSize {
        int width;
        int height;
    };
    for (const ScreenSize screen : {ScreenSize{240, 320}, ScreenSize{1080, 1920}}) {
        SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height);
        FrameRig rig(screen.width, screen.height);
        // The real sheet and level: blits of an empty sheet would write nothing and hide work.
        ASSERT_EQ(rig.problem(), "");
        for (int frame = 0; frame < 5; ++frame) {
            rig.runFrame();
        }
        int flightFrames = 0;
        int landings = 0;
        for (int frame = 0; frame < 300; ++frame) {
            if (rig.board.flying() == nullptr && rig.board.loaded() != nullptr && frame % 40 == 0) {
                rig.aim.requestFire();
            }
            const bool wasFlying = rig.board.flying() != nullptr;
            // A shot may land in the step that fires it, when the stack reaches the launcher.
            const bool shotInPlay = wasFlying || rig.aim.isFireRequested();
            const long count = allocationsDuring(rig);
            const bool landed = shotInPlay && rig.board.flying() == nullptr;
            landings += landed ? 1 : 0;
            flightFrames += wasFlying && !landed ? 1 : 0;
            if (!landed) {
                ASSERT_EQ(count, 0) << "frame " << frame;
            }
        }
        // The run must have shown flights, not only idle frames.
        EXPECT_GT(landings, 1);
        EXPECT_GT(flightFrames, 10);
    }
}

} // namespace
