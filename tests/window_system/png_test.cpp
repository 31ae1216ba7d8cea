// Screenshots as PNG: what libpng reads back is the picture written, compressed, and a save
// replaces a file only whole.
#include "window_system_fixtures.h"

#include <png.h>

#include <filesystem>
#include <string>

#include "tests/support/tempdir.h"
#include "veneer/platform/backend/headless/internal/imagefile.h"
#include "veneer/platform/gdi/brush.h"
#include "veneer/platform/gdi/dc.h"
#include "veneer/platform/gdi/region.h"

namespace wstest {
namespace {

using veneer::Surface;
namespace headless = veneer::headless;

// The picture in a PNG, read by libpng as 8-bit RGB; empty when libpng cannot read it or the
// file holds more than truecolour without alpha.
Surface Decode(const std::vector<BYTE>& bytes) {
    // libpng's simplified reader wants the struct zeroed and its version set before the first
    // call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return {};
    // Before anything assigns it, format describes the file itself, so grey, palette or alpha
    // files are turned away instead of being converted. Leaving between begin and finish needs the
    // explicit free; png_image_finish_read releases the reader itself, even when it fails.
    if (image.format != PNG_FORMAT_RGB) {
        png_image_free(&image);
        return {};
    }
    // Three bytes a pixel with no padding, matching the row stride of 0 passed below, so one
    // pointer can walk the whole picture.
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        return {};
    Surface out(static_cast<int>(image.width), static_cast<int>(image.height));
    const png_byte* p = rgb.data();
    for (std::uint32_t& pixel : out.pixels) {
        // Bytes 33 66 99 become 0x00336699. The top byte stays zero, which the whole-pixel
        // comparisons in the tests depend on.
        pixel = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
        p += 3;
    }
    return out;
}

// Every channel value turns up, in no order a filter could predict.
Surface Noise(int width, int height) {
    Surface s(width, height);
    // A fixed seed gives the same picture on every run, so a failure can be repeated.
    std::uint32_t state = 12345;
    for (std::uint32_t& pixel : s.pixels) {
        state = state * 1664525u + 1013904223u;
        // The shift clears the top byte, which a PNG without alpha could not carry back.
        pixel = state >> 8;
    }
    return s;
}

TEST(Png, ReadsBackAsThePictureWritten) {
    // Single rows and columns, and unequal sides that would expose swapped dimensions. Widths 1,
    // 2, 3 and 257 give rows of 3, 6, 9 and 771 bytes, none a multiple of four, so stray row
    // padding would show.
    const std::pair<int, int> sizes[] = {{1, 1}, {3, 2}, {2, 3}, {257, 3}, {64, 64}, {1, 300}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const Surface picture = Noise(width, height);
        const Surface read = Decode(veneer::backend::headless::EncodePng(picture));
        ASSERT_EQ(read.width, width);
        ASSERT_EQ(read.height, height);
        EXPECT_EQ(read.pixels, picture.pixels);
    }
}

TEST(Png, IsCompressedAndRefusesAnEmptyPicture) {
    const Surface flat(200, 200, 0x00336699); // 120000 bytes of RGB
    const auto bytes = veneer::backend::headless::EncodePng(flat);
    EXPECT_LT(bytes.size(), 2000u);
    EXPECT_EQ(Decode(bytes).pixels, flat.pixels);
    // No bytes at all is the answer for an empty picture, and one zero side is enough to make it
    // empty.
    EXPECT_TRUE(veneer::backend::headless::EncodePng(Surface{}).empty());
    EXPECT_TRUE(veneer::backend::headless::EncodePng(Surface(0, 5)).empty());
}

class PngFile : public WindowSystemTest {
protected:
    void SetUp() override {
        WindowSystemTest::SetUp();
        HWND a = Popup(10, 10, 300, 200);
        HWND b = Popup(200, 100, 150, 150);
        HDC dc = GetDC(a);
        const RECT r{20, 20, 120, 90};
        HBRUSH brush = CreateSolidBrush(RGB(200, 30, 90));
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        ReleaseDC(a, dc);
        // The window owns the region from here on, so it is not deleted as the brush was.
        SetWindowRgn(b, CreateEllipticRgn(0, 0, 150, 150), TRUE);
        headless::Pump();
    }
    veneer::test::ScratchDir scratch;
};

TEST_F(PngFile, ASavedScreenshotIsTheScreenAtEveryScale) {
    for (int scale : {1, 2}) {
        ASSERT_TRUE(headless::SetScale(scale));
        const std::string path = scratch.Path("shot" + std::to_string(scale) + ".png");
        ASSERT_TRUE(headless::SaveScreenshot(path.c_str()));
        const Surface read = Decode(veneer::test::ReadBytes(path));
        // Taken with no pump or drawing since the save, so both must show the same screen: 640x480
        // at scale 1, 1280x960 at scale 2.
        const Surface screen = headless::Screenshot();
        ASSERT_EQ(read.width, 640 * scale);
        ASSERT_EQ(read.height, 480 * scale);
        EXPECT_EQ(read.pixels, screen.pixels);
    }
}

TEST_F(PngFile, ASaveReplacesAFileWholeOrLeavesWhatWasThere) {
    const std::string path = scratch.Path("shot.png");
    // Not a PNG, so if the old bytes survived the save, Decode would return an empty picture and
    // the comparison would fail.
    veneer::test::WriteBytes(path, {'o', 'l', 'd'});
    ASSERT_TRUE(headless::SaveScreenshot(path.c_str()));
    EXPECT_EQ(Decode(veneer::test::ReadBytes(path)).pixels, headless::Screenshot().pixels);
    EXPECT_EQ(scratch.FileCount(), 1u); // no temporary file left beside it

    // A name no file can take: a directory, which no rename replaces.
    const std::filesystem::path taken = scratch.Dir() / "taken.png";
    std::filesystem::create_directory(taken);
    // Keeps the directory from being empty, and its bytes show afterwards that the failed save
    // touched nothing inside.
    veneer::test::WriteBytes(taken / "inside", {'k', 'e', 'p', 't'});
    EXPECT_FALSE(headless::SaveScreenshot(taken.string().c_str()));
    EXPECT_EQ(veneer::test::ReadBytes(taken / "inside"), (std::vector<BYTE>{'k', 'e', 'p', 't'}));
    EXPECT_EQ(scratch.FileCount(), 2u);
}

} // namespace
} // namespace wstest
