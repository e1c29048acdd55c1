/*
 * Checks that windows of other processes are reached only through installed hooks. A successful
 * find yields a handle, and bringing that handle forward passes the found class and title to the
 * second hook.
 */
#include "emulator/core/ForeignWindows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Kept outside the tests so that the plain hook function recordForward can write to them.
std::u16string forwardedClass;
std::u16string forwardedTitle;

bool findOnlyVantrel(const std::u16string& className, const std::u16string& title) {
    return className == u"VANTREL" && title == u"Vantrel";
}

void recordForward(const std::u16string& className, const std::u16string& title) {
    forwardedClass = className;
    forwardedTitle = title;
}

const void* withLowBit(const void* window) {
    return reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(window) | 1);
}

TEST(ForeignWindows, WithoutHooksNoOtherProcessExists) {
    // The hooks are shared by the whole process, so the test clears them itself rather than rely
    // on the order of tests.
    emulator::setForeignWindowHooks({});
    EXPECT_EQ(emulator::findForeignWindow(u"VANTREL", u"Vantrel"), nullptr);
    int local = 0;
    EXPECT_FALSE(emulator::bringForeignWindowForward(&local));
    emulator::publishWindow(u"VANTREL", u"Vantrel"); // no hook: nothing to call
}

TEST(ForeignWindows, FoundWindowComesForwardThroughItsLowBitHandle) {
    emulator::ForeignWindowHooks hooks;
    hooks.find = findOnlyVantrel;
    hooks.bringForward = recordForward;
    emulator::setForeignWindowHooks(hooks);

    EXPECT_EQ(emulator::findForeignWindow(u"VANTREL", u"Other"), nullptr);
    const void* window = emulator::findForeignWindow(u"VANTREL", u"Vantrel");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(emulator::isForeignWindow(window));

    // Cleared so that the check below can only pass through a new call of the hook.
    forwardedClass.clear();
    // A handle with its low bit set must still be recognised as the same window.
    EXPECT_TRUE(emulator::bringForeignWindowForward(withLowBit(window)));
    EXPECT_EQ(forwardedClass, u"VANTREL");
    EXPECT_EQ(forwardedTitle, u"Vantrel");

    int local = 0;
    EXPECT_FALSE(emulator::isForeignWindow(&local));
    EXPECT_FALSE(emulator::isForeignWindow(nullptr));
    emulator::setForeignWindowHooks({});
}

} // namespace
