/*
 * Resets the desktop around a test and compares live counts with the baseline in dcs_.
 */
#include "tests/support/desktop.h"

#include "veneer/platform/gdi/dc.h"
#include "veneer/platform/winsys/internal/wndcore.h"

namespace veneer::test {

void HeadlessTest::SetUp() {
    headless::Reset(width_, height_);
    // Contexts already alive here are not blamed on the test.
    dcs_ = LiveDCCount();
}

void HeadlessTest::TearDown() {
    headless::Reset(width_, height_);
    EXPECT_EQ(winsys::S().windows.size(), 0u) << "windows outlived the reset";
    EXPECT_EQ(LiveDCCount(), dcs_) << "device contexts neither released nor deleted";
}

} // namespace veneer::test
