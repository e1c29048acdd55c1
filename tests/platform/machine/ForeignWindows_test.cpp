/*
 * Checks the machine namespace's access to windows of other processes. Hooks answer whether a
 * class and title exist elsewhere, the window found is represented by a handle, and bringing it
 * forward hands both names to the other hook.
 */
#include "machine/ForeignWindows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

std::u16string forwardedClass;
std::u16string forwardedTitle;

bool findOnlyVantrel(const std::u16string& className, const std::u16string& title) {
    return className == u"VANTREL" && title == u"Vantrel";
}

// Keeps the arguments so the test can see which window the request named.
void recordForward(const std::u16string& className, const std::u16string& title) {
    forwardedClass = className;
    forwardedTitle = title;
}

// Sets the lowest bit the way a caller may mark a handle; the lookup has to ignore it.
const void* withLowBit(const void* window) {
    return reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(window) | 1);
}

TEST(ForeignWindows, WithoutHooksNoOtherProcessExists) {
    machine::setForeignWindowHooks({});
    EXPECT_EQ(machine::findForeignWindow(u"VANTREL", u"Vantrel"), nullptr);
    int local = 0;
    EXPECT_FALSE(machine::bringForeignWindowForward(&local));
    machine::publishWindow(u"VANTREL", u"Vantrel"); // no hook: nothing to call
}

TEST(ForeignWindows, FoundWindowComesForwardThroughItsLowBitHandle) {
    machine::ForeignWindowHooks hooks;
    hooks.find = findOnlyVantrel;
    hooks.bringForward = recordForward;
    machine::setForeignWindowHooks(hooks);

    // The hook refuses this title, so no handle may be given out.
    EXPECT_EQ(machine::findForeignWindow(u"VANTREL", u"Other"), nullptr);
    const void* window = machine::findForeignWindow(u"VANTREL", u"Vantrel");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(machine::isForeignWindow(window));

    forwardedClass.clear();
    EXPECT_TRUE(machine::bringForeignWindowForward(withLowBit(window)));
    EXPECT_EQ(forwardedClass, u"VANTREL");
    EXPECT_EQ(forwardedTitle, u"Vantrel");

    // An ordinary address and null must not pass for the foreign window's handle.
    int local = 0;
    EXPECT_FALSE(machine::isForeignWindow(&local));
    EXPECT_FALSE(machine::isForeignWindow(nullptr));
    // Removes the hooks so that later tests in this process see no foreign window.
    machine::setForeignWindowHooks({});
}

} // namespace
