#include "Faults.h"

#include <map>
#include <set>

namespace machine {
namespace {

struct FaultPlan {
    bool every = false;
    std::set<int> occurrences;
    int calls = 0;
};

std::map<std::string, FaultPlan, std::less<>> plans;

} // namespace

void failCall(const std::string& call, int nth) {
    FaultPlan& plan = plans[call];
    if (nth <= 0) {
        plan.every = true;
    } else {
        plan.occurrences.insert(nth);
    }
}

void clearFaults() {
    plans.clear();
}

bool shouldFail(const char* call) {
    if (plans.empty()) {
        return false;
    }
    auto found = plans.find(std::string_view(call));
    if (found == plans.end()) {
        return false;
    }
    FaultPlan& plan = found->second;
    ++plan.calls;
    return plan.every || plan.occurrences.count(plan.calls) != 0;
}

} // namespace machine
