// A test that runs on a fresh emulated device: its own device root, the trace captured, and no
// faults planned once it is over.
#pragma once

#include "coredll/kernel/FileSystem.h"
#include "machine/Faults.h"
#include "machine/Trace.h"
#include "tests/platform/ProcessTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

class DeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        coredll::setDeviceRoot(root.path.string());
        machine::setTraceSink([this](const std::string& line) { trace.push_back(line); });
    }
    void TearDown() override {
        machine::setTraceSink(nullptr);
        machine::clearFaults();
        coredll::setDeviceRoot("/");
    }

    // The trace lines so far, leaving none behind.
    std::vector<std::string> takeTrace() { return std::exchange(trace, {}); }

    TemporaryFolder root;
    std::vector<std::string> trace;
};

} // namespace testing_support
