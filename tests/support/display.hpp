#pragma once
// The one display check of the widget tests: without a display every case skips (scripts/test
// runs ctest under xvfb-run).
#include <cstdlib>

#include <gtest/gtest.h>

namespace tvk310_exporter::test {

class DisplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            GTEST_SKIP() << "needs a display (the test script runs ctest under xvfb-run)";
    }
};

}  // namespace tvk310_exporter::test
