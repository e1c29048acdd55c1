// The handset SDK stand-in: each call answers from the device profile, can be made to fail by
// fault injection, and leaves one trace record with its arguments (out-records as the call left
// them) and its result. A call that fails leaves its out-record zeroed, so nothing undefined is
// read back.
#include <HandsetSdk.h>

#include "handset/DeviceProfile.h"
#include "machine/Faults.h"
#include "machine/Trace.h"

#include <array>
#include <cstring>

namespace {

using handset::deviceProfile;
using handset::DeviceProfile;
using machine::FaultableCall;

// The motor's one handle; opening it again shares it.
constexpr SMI_HANDLE kHapticsHandle = 0x4D01;

// Adds a record to the trace as raw 32-bit words, so a 16-byte record gives four, whatever its
// fields are. A null record is traced as null.
template <typename Record> void addWords(machine::TraceList& args, const Record* record) {
    static_assert(sizeof(Record) % 4 == 0, "a record of whole words");
    if (record == nullptr) {
        args.null();
        return;
    }
    std::array<std::uint32_t, sizeof(Record) / 4> words;
    // Copied rather than read through a cast pointer, which the aliasing rules forbid; float
    // fields keep their bit patterns.
    std::memcpy(words.data(), record, sizeof(Record));
    args.words(words.data(), words.size());
}

// Called last by each SDK function, once the out-record is written and the result is final.
void trace(const char* call, const machine::TraceList& args, SMI_RESULT result) {
    machine::TraceRecord(call).list("args", args).integer("result", result);
}

// The result of a call to a peripheral before its own checks: an injected fault, or the device
// missing.
SMI_RESULT reach(FaultableCall call, bool present) {
    // The fault is asked for first, so an injected failure shows even when the device is missing:
    // the result is then a device failure, not "not present".
    if (machine::shouldFail(call)) {
        return SMI_ERROR_DEVICE_FAILURE;
    }
    return present ? SMI_SUCCESS : SMI_ERROR_NOT_PRESENT;
}

// Writes an out-record: the value on success, zeroes on failure.
template <typename Record> SMI_RESULT deliver(Record* out, SMI_RESULT result, const Record& value) {
    // A null out-pointer turns only an otherwise successful call into an invalid argument; an
    // earlier error is passed on unchanged.
    if (out == nullptr) {
        return result == SMI_SUCCESS ? SMI_ERROR_INVALID_ARGUMENT : result;
    }
    *out = result == SMI_SUCCESS ? value : Record{};
    return result;
}

// The shared path of the capability calls that take no index. The record is delivered before it is
// traced, so the trace shows what the caller reads back, zeroes after a failure. The one call
// value selects both the fault and the name in the trace.
template <typename Record>
SMI_RESULT capabilitiesCall(FaultableCall call, Record* out, bool present, const Record& value) {
    SMI_RESULT result = deliver(out, reach(call, present), value);
    machine::TraceList args;
    addWords(args, out);
    trace(machine::nameOf(call), args, result);
    return result;
}

// Used by playNotes to refuse a call and by SmiHapticsPlayNotes to decide whether the array may be
// read for the trace, so both must keep to the same limit. With the default maxNotes of 16, 16
// notes pass and 17 do not.
bool acceptableNotes(const SmiHapticsNote* notes, std::uint32_t noteCount) {
    return notes != nullptr && noteCount != 0 &&
           noteCount <= deviceProfile().hapticsCapabilities.maxNotes;
}

SMI_RESULT playNotes(SMI_HANDLE handle, std::uint32_t noteCount, const SmiHapticsNote* notes) {
    DeviceProfile& profile = deviceProfile();
    // Zero also marks the motor as closed in openHapticsHandle, so without the first test a zero
    // handle would match while nothing is open. The handle is judged before the notes: when both
    // are bad, the handle error is returned.
    if (handle == 0 || handle != profile.openHapticsHandle) {
        return SMI_ERROR_INVALID_HANDLE;
    }
    if (!acceptableNotes(notes, noteCount)) {
        return SMI_ERROR_INVALID_ARGUMENT;
    }
    // The hook is optional, and calling an empty std::function throws; without one the call still
    // succeeds.
    if (profile.onPlayNotes) {
        profile.onPlayNotes(notes, noteCount);
    }
    return SMI_SUCCESS;
}

// The single LED has index 0. Its state is stored before the hook runs, so a hook that looks at
// the profile finds the new color.
SMI_RESULT turnOn(std::uint32_t led, const SmiLedPattern* pattern) {
    if (led != 0 || pattern == nullptr) {
        return SMI_ERROR_INVALID_ARGUMENT;
    }
    DeviceProfile& profile = deviceProfile();
    profile.ledLit = true;
    profile.ledColor = pattern->color;
    if (profile.onLedTurnOn) {
        profile.onLedTurnOn(led, *pattern);
    }
    return SMI_SUCCESS;
}

} // namespace

extern "C" {

SMI_RESULT SmiAccelerometerGetCapabilities(SmiAccelerometerCapabilities* capabilities) {
    const DeviceProfile& profile = deviceProfile();
    return capabilitiesCall(FaultableCall::SmiAccelerometerGetCapabilities, capabilities,
                            profile.hasAccelerometer, profile.accelerometerCapabilities);
}

SMI_RESULT SmiAccelerometerGetVector(SmiAccelerometerVector* vector) {
    const DeviceProfile& profile = deviceProfile();
    SMI_RESULT reached = reach(FaultableCall::SmiAccelerometerGetVector, profile.hasAccelerometer);
    // Checked only once the device was reached, so a missing accelerometer reports "not present"
    // and one without a reading reports a device failure.
    if (reached == SMI_SUCCESS && !profile.accelerometerReading) {
        reached = SMI_ERROR_DEVICE_FAILURE;
    }
    SMI_RESULT result = deliver(vector, reached, profile.accelerometerVector);
    machine::TraceList args;
    if (vector == nullptr) {
        args.null();
    } else {
        // Traced as real numbers rather than raw words, and read from the caller's record, so a
        // failed call shows three zeroes.
        const float xyz[] = {vector->x, vector->y, vector->z};
        args.reals(xyz, 3);
    }
    trace("SmiAccelerometerGetVector", args, result);
    return result;
}

SMI_RESULT SmiOpticalMouseGetCapabilities(SmiOpticalMouseCapabilities* capabilities) {
    const DeviceProfile& profile = deviceProfile();
    return capabilitiesCall(FaultableCall::SmiOpticalMouseGetCapabilities, capabilities,
                            profile.hasOpticalMouse, profile.opticalMouseCapabilities);
}

SMI_RESULT SmiOpticalMouseSetMode(std::uint32_t mode) {
    DeviceProfile& profile = deviceProfile();
    SMI_RESULT result = reach(FaultableCall::SmiOpticalMouseSetMode, profile.hasOpticalMouse);
    // A failed call leaves the earlier mode in place.
    if (result == SMI_SUCCESS) {
        profile.opticalMouseMode = mode;
    }
    trace("SmiOpticalMouseSetMode", machine::TraceList().integer(mode), result);
    return result;
}

// Answers a question rather than reaching a device, so it does without reach: a handset with no
// wheel key gives 0, not an error. The scan code alone decides and virtualKey is just traced. By
// default 0xF1 is from the wheel, while the arrow key's 0x48 gives 0.
SMI_RESULT SmiKeyMsgIsFromWheelKey(std::uint32_t virtualKey, std::uint32_t scanCode) {
    const DeviceProfile& profile = deviceProfile();
    SMI_RESULT result = SMI_ERROR_DEVICE_FAILURE;
    if (!machine::shouldFail(FaultableCall::SmiKeyMsgIsFromWheelKey)) {
        bool fromWheel = profile.hasWheelKey && profile.wheelScanCodes.count(scanCode) != 0;
        result = fromWheel ? SMI_KEY_FROM_WHEEL : 0;
    }
    trace("SmiKeyMsgIsFromWheelKey", machine::TraceList().integer(virtualKey).integer(scanCode),
          result);
    return result;
}

SMI_RESULT SmiLedGetCapabilities(std::uint32_t led, SmiLedCapabilities* capabilities) {
    const DeviceProfile& profile = deviceProfile();
    SMI_RESULT result = reach(FaultableCall::SmiLedGetCapabilities, profile.hasLed);
    // The index is judged after presence: led 1 gives an invalid argument on a handset with an
    // LED, but "not present" on one without.
    if (result == SMI_SUCCESS && led != 0) {
        result = SMI_ERROR_INVALID_ARGUMENT;
    }
    result = deliver(capabilities, result, profile.ledCapabilities);
    machine::TraceList args;
    args.integer(led);
    addWords(args, capabilities);
    trace("SmiLedGetCapabilities", args, result);
    return result;
}

// The pattern is an input, so it is traced as passed even when the call is refused.
SMI_RESULT SmiLedTurnOn(std::uint32_t led, const SmiLedPattern* pattern) {
    SMI_RESULT result = reach(FaultableCall::SmiLedTurnOn, deviceProfile().hasLed);
    if (result == SMI_SUCCESS) {
        result = turnOn(led, pattern);
    }
    machine::TraceList args;
    args.integer(led);
    addWords(args, pattern);
    trace("SmiLedTurnOn", args, result);
    return result;
}

SMI_RESULT SmiHapticsGetCapabilities(SmiHapticsCapabilities* capabilities) {
    const DeviceProfile& profile = deviceProfile();
    return capabilitiesCall(FaultableCall::SmiHapticsGetCapabilities, capabilities,
                            profile.hasHaptics, profile.hapticsCapabilities);
}

SMI_RESULT SmiHapticsOpen(SMI_HANDLE* handle) {
    DeviceProfile& profile = deviceProfile();
    // The handle is delivered like any out-record: a failure writes 0, which SmiHapticsPlayNotes
    // and SmiHapticsClose refuse.
    SMI_RESULT result =
        deliver(handle, reach(FaultableCall::SmiHapticsOpen, profile.hasHaptics), kHapticsHandle);
    // A null handle pointer has already become an error here, so the motor is not opened for a
    // caller who could not learn its handle. A failed open leaves an earlier one open.
    if (result == SMI_SUCCESS) {
        profile.openHapticsHandle = kHapticsHandle;
    }
    machine::TraceList args;
    if (handle == nullptr) {
        args.null();
    } else {
        args.words(handle, 1);
    }
    trace("SmiHapticsOpen", args, result);
    return result;
}

SMI_RESULT SmiHapticsPlayNotes(SMI_HANDLE handle, std::uint32_t noteCount,
                               const SmiHapticsNote* notes, std::uint32_t repeatCount,
                               std::uint32_t flags) {
    SMI_RESULT result = reach(FaultableCall::SmiHapticsPlayNotes, deviceProfile().hasHaptics);
    if (result == SMI_SUCCESS) {
        result = playNotes(handle, noteCount, notes);
    }
    machine::TraceList args;
    args.integer(handle).integer(noteCount);
    // A count the call cannot accept must not make the trace read past the caller's array.
    if (acceptableNotes(notes, noteCount)) {
        // This depends on the notes and not on the result, so a call refused for its handle still
        // has its notes traced.
        args.bytes(reinterpret_cast<const std::uint8_t*>(notes),
                   noteCount * sizeof(SmiHapticsNote));
    } else {
        args.null();
    }
    args.integer(repeatCount).integer(flags);
    trace("SmiHapticsPlayNotes", args, result);
    return result;
}

// Opens are not counted: after two opens one close shuts the motor for both, and a second close
// gives an invalid handle.
SMI_RESULT SmiHapticsClose(SMI_HANDLE handle) {
    DeviceProfile& profile = deviceProfile();
    SMI_RESULT result = reach(FaultableCall::SmiHapticsClose, profile.hasHaptics);
    if (result == SMI_SUCCESS) {
        if (handle != 0 && handle == profile.openHapticsHandle) {
            profile.openHapticsHandle = 0;
        } else {
            result = SMI_ERROR_INVALID_HANDLE;
        }
    }
    trace("SmiHapticsClose", machine::TraceList().integer(handle), result);
    return result;
}

} // extern "C"
