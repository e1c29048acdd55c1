// A test that runs on a fresh emulated device: its own device root, the trace captured with its
// times, and no faults planned once it is over.
#pragma once

#include "coredll/kernel/FileSystem.h"
#include "machine/Faults.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TraceCapture.h"

#include <gtest/gtest.h>

namespace testing_support {

class DeviceTest : public ::testing::Test {
  protected:
    void SetUp() override { coredll::setDeviceRoot(root.path.string()); }
    void TearDown() override {
        machine::clearFaults();
        coredll::setDeviceRoot("/");
    }

    TemporaryFolder root;
    TraceCapture trace{TraceCapture::Times::kKept};
};

} // namespace testing_support
