// Screenshot files: BMP or PNG by name, atomic saving.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tests/support/bmpbuilder.h"
#include "tests/support/tempdir.h"
#include "veneer/bitmap/dib.h"
#include "veneer/platform/backend/headless/desktop.h"

namespace {

using namespace veneer::headless;

TEST(ImageFile, SaveScreenshotWritesBmpOrPngAndFailsCleanly) {
    // Width and height differ, so swapping them anywhere would show in the checks below.
    Reset(7, 5);
    const veneer::test::ScratchDir scratch;
    const std::string dir = scratch.Dir().string();
    const std::string bmp = dir + "/veneer_shot.bmp";
    // The upper-case extension checks that the format is chosen without regard to case.
    const std::string png = dir + "/veneer_shot.PNG";
    ASSERT_TRUE(SaveScreenshot(bmp.c_str()));
    ASSERT_TRUE(SaveScreenshot(png.c_str()));
    CDib dib;
    // Load returns 0 for success, not a true value.
    ASSERT_EQ(dib.Load(bmp.c_str()), 0u);
    EXPECT_EQ(dib.GetWidth(), 7);
    EXPECT_EQ(dib.GetHeight(), 5);
    // (6, 4) is the last pixel of a 7 by 5 picture, so the file must be complete.
    EXPECT_EQ(veneer::test::PixelAt(dib, 6, 4), kDesktopColor);
    EXPECT_EQ(0, std::memcmp(veneer::test::ReadBytes(png).data(), "\x89PNG", 4));
    EXPECT_FALSE(SaveScreenshot((dir + "/no/such/dir/x.png").c_str()));
    EXPECT_FALSE(SaveScreenshot(""));
}

} // namespace
