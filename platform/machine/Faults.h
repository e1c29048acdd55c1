// Fault injection: makes chosen platform calls fail the way the real ones fail. Every platform
// function that can fail on a device asks shouldFail with its own entry of the list below before
// doing its work, and --fail takes the names of the same list: a faultable call that is not listed
// does not compile, and one that is listed can be named on the command line.
#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>

// X(NAME) for each platform function that can fail on a device, under the name the API gives it.
#define MACHINE_FAULTABLE_CALLS(X)                                                                 \
    /* DirectDraw and GDI */                                                                       \
    X(DirectDrawCreate)                                                                            \
    X(SetCooperativeLevel)                                                                         \
    X(CreateSurface)                                                                               \
    X(CreateClipper)                                                                               \
    X(LoadImageW)                                                                                  \
    X(GetDC)                                                                                       \
    /* shell and registry */                                                                       \
    X(SHCreateMenuBar)                                                                             \
    X(RegOpenKeyExW)                                                                               \
    X(RegQueryValueExW)                                                                            \
    /* files and processes */                                                                      \
    X(CreateFileW)                                                                                 \
    X(GetFileSize)                                                                                 \
    X(ReadFile)                                                                                    \
    X(CreateProcessW)                                                                              \
    /* handset SDK */                                                                              \
    X(SmiAccelerometerGetCapabilities)                                                             \
    X(SmiAccelerometerGetVector)                                                                   \
    X(SmiOpticalMouseGetCapabilities)                                                              \
    X(SmiOpticalMouseSetMode)                                                                      \
    X(SmiKeyMsgIsFromWheelKey)                                                                     \
    X(SmiLedGetCapabilities)                                                                       \
    X(SmiLedTurnOn)                                                                                \
    X(SmiHapticsGetCapabilities)                                                                   \
    X(SmiHapticsOpen)                                                                              \
    X(SmiHapticsPlayNotes)                                                                         \
    X(SmiHapticsClose)

namespace machine {

#define MACHINE_FAULTABLE_CALL_ENUMERATOR(name) name,
enum class FaultableCall { MACHINE_FAULTABLE_CALLS(MACHINE_FAULTABLE_CALL_ENUMERATOR) };
#undef MACHINE_FAULTABLE_CALL_ENUMERATOR

#define MACHINE_FAULTABLE_CALL_NAME(name) #name,
// Indexed by FaultableCall, in the list's order.
inline constexpr const char* kFaultableCallNames[] = {
    MACHINE_FAULTABLE_CALLS(MACHINE_FAULTABLE_CALL_NAME)};
#undef MACHINE_FAULTABLE_CALL_NAME

inline constexpr std::size_t kFaultableCallCount = std::size(kFaultableCallNames);

constexpr const char* nameOf(FaultableCall call) {
    return kFaultableCallNames[static_cast<std::size_t>(call)];
}

// The call with exactly this name (case counts), if it is one that can fail.
std::optional<FaultableCall> faultableCallNamed(std::string_view name);

// Fail the nth call (1-based) of the function, or every call when nth is 0.
void failCall(FaultableCall call, int nth = 0);
void clearFaults();

// Counts this call of the function and tells whether it is to fail.
bool shouldFail(FaultableCall call);

} // namespace machine
