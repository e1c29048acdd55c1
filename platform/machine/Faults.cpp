/*
 * Holds one plan per faultable call; failCall adds to it and shouldFail consults it and counts.
 */
#include "Faults.h"

#include <array>
#include <set>

namespace machine {
namespace {

struct FaultPlan {
    bool every = false;
    std::set<int> occurrences;
    int calls = 0;
};

std::array<FaultPlan, kFaultableCallCount> plans;
} // namespace

std::optional<FaultableCall> faultableCallNamed(std::string_view name) {
    for (std::size_t i = 0; i < kFaultableCallCount; ++i) {
        if (name == kFaultableCallNames[i]) {
            return static_cast<FaultableCall>(i);
        }
    }
    return std::nullopt;
}

void failCall(FaultableCall call, int nth) {
    FaultPlan& plan = plans[static_cast<std::size_t>(call)];
    if (nth <= 0) {
        plan.every = true;
    } else {
        plan.occurrences.insert(nth);
    }
}

void clearFaults() {
    plans = {};
}

bool shouldFail(FaultableCall call) {
    FaultPlan& plan = plans[static_cast<std::size_t>(call)];
    if (!plan.every && plan.occurrences.empty()) {
        return false;
    }
    // Calls are counted only while a plan exists, so nth is relative to the arming: after
    // failCall(call, 2) on a cleared plan the next call passes, the second fails and the third
    // passes again.
    ++plan.calls;
    return plan.every || plan.occurrences.count(plan.calls) != 0;
}

} // namespace machine
