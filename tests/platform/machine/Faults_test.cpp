/*
 * Checks the fault switches: a call is looked up by name, told to fail with failCall, and then
 * asks shouldFail each time it runs. The settings are global, so clearFaults begins and ends the
 * second test.
 */
#include "machine/Faults.h"

#include <gtest/gtest.h>

#include <string>

namespace machine {
namespace {

// The names --fail takes are the calls' own, exactly.
TEST(FaultsTest, CallsAreFoundByTheirExactName) {
    for (std::size_t i = 0; i < kFaultableCallCount; ++i) {
        std::optional<FaultableCall> call = faultableCallNamed(kFaultableCallNames[i]);
        // Stops the test on a missing name, before the empty optional would be dereferenced.
        ASSERT_TRUE(call.has_value()) << kFaultableCallNames[i];
        EXPECT_EQ(std::string(nameOf(*call)), kFaultableCallNames[i]);
    }
    EXPECT_EQ(faultableCallNamed("CreateSurface"), FaultableCall::CreateSurface);
    EXPECT_EQ(faultableCallNamed("SmiHapticsOpen"), FaultableCall::SmiHapticsOpen);
    EXPECT_FALSE(faultableCallNamed("createsurface"));
    EXPECT_FALSE(faultableCallNamed("CreateSurfaceX"));
    EXPECT_FALSE(faultableCallNamed(""));
}

TEST(FaultsTest, TheNthCallFailsOrEveryCall) {
    clearFaults();
    // With 2, the first call passes, the second fails and later ones pass again. Without a number,
    // as for GetDC, calls keep failing until clearFaults.
    failCall(FaultableCall::ReadFile, 2);
    failCall(FaultableCall::GetDC);
    EXPECT_FALSE(shouldFail(FaultableCall::ReadFile));
    EXPECT_TRUE(shouldFail(FaultableCall::ReadFile));
    EXPECT_FALSE(shouldFail(FaultableCall::ReadFile));
    EXPECT_TRUE(shouldFail(FaultableCall::GetDC));
    EXPECT_TRUE(shouldFail(FaultableCall::GetDC));
    EXPECT_FALSE(shouldFail(FaultableCall::CreateFileW));
    clearFaults();
    EXPECT_FALSE(shouldFail(FaultableCall::GetDC));
}

} // namespace
} // namespace machine
