/*
 * Keeps one table of call names that both functions walk, one to look a name up and the other to
 * list them all.
 */
#include "FaultableCalls.h"

#include <iterator>

namespace emulator {
namespace {

// A name added here is both accepted and listed.
constexpr std::string_view kFaultableCalls[] = {
    // DirectDraw and GDI
    "DirectDrawCreate", "SetCooperativeLevel", "CreateSurface", "CreateClipper", "LoadImageW",
    "GetDC",
    // shell and registry
    "SHCreateMenuBar", "RegOpenKeyExW", "RegQueryValueExW",
    // files and processes
    "CreateFileW", "GetFileSize", "ReadFile", "CreateProcessW",
    // handset SDK
    "SmiAccelerometerGetCapabilities", "SmiAccelerometerGetVector",
    "SmiOpticalMouseGetCapabilities", "SmiOpticalMouseSetMode", "SmiKeyMsgIsFromWheelKey",
    "SmiLedGetCapabilities", "SmiLedTurnOn", "SmiHapticsGetCapabilities", "SmiHapticsOpen",
    "SmiHapticsPlayNotes", "SmiHapticsClose"};

} // namespace

// The match is exact, including case: "GetDC" is found, "getdc" is not.
bool isFaultableCall(std::string_view name) {
    for (std::string_view call : kFaultableCalls) {
        if (call == name) {
            return true;
        }
    }
    return false;
}

// The separator goes before each name but the first, so the list has no trailing comma.
std::string faultableCallList() {
    std::string list;
    for (std::string_view call : kFaultableCalls) {
        if (!list.empty()) {
            list += ", ";
        }
        list += call;
    }
    return list;
}

} // namespace emulator
