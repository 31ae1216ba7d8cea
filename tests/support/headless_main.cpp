// The test programs' entry: the headless desktop is chosen before any test runs, so that a
// display the developer's environment names never changes what a test sees.
#include <gtest/gtest.h>

#include "veneer/platform/backend/headless/desktop.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    veneer::headless::Reset();
    return RUN_ALL_TESTS();
}
