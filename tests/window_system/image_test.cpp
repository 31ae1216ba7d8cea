// Screenshot files: the PNG encoder's checksums and layout, BMP output, atomic saving.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/bmpbuilder.h"
#include "veneer/bitmap/dib.h"
#include "veneer/platform/backend/headless/desktop.h"
#include "veneer/platform/backend/headless/internal/imagefile.h"

namespace {

using namespace veneer::headless;

std::uint32_t BE32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}

std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(ImageFile, ChecksumsMatchKnownValues) {
    const auto* iend = reinterpret_cast<const std::uint8_t*>("IEND");
    EXPECT_EQ(Crc32(iend, 4), 0xAE426082u);
    const auto* wiki = reinterpret_cast<const std::uint8_t*>("Wikipedia");
    EXPECT_EQ(Adler32(wiki, 9), 0x11E60398u);
}

TEST(ImageFile, PngHoldsTheRowsInStoredBlocks) {
    veneer::Surface s(3, 2);
    s.Row(0)[0] = 0x112233;
    s.Row(1)[2] = 0xAABBCC;
    const auto png = EncodePng(s);
    ASSERT_GT(png.size(), 8u + 25 + 12);
    EXPECT_EQ(0, std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(BE32(&png[8]), 13u);
    EXPECT_EQ(0, std::memcmp(&png[12], "IHDR", 4));
    EXPECT_EQ(BE32(&png[16]), 3u);
    EXPECT_EQ(BE32(&png[20]), 2u);
    EXPECT_EQ(png[24], 8);
    EXPECT_EQ(png[25], 2);
    EXPECT_EQ(BE32(&png[29]), Crc32(&png[12], 17));
    const std::size_t idat = 33;
    const std::uint32_t length = BE32(&png[idat]);
    EXPECT_EQ(0, std::memcmp(&png[idat + 4], "IDAT", 4));
    const std::uint8_t* z = &png[idat + 8];
    EXPECT_EQ(z[0], 0x78);
    EXPECT_EQ(z[2], 1); // final stored block
    const std::size_t rawSize = 2 * (1 + 9);
    EXPECT_EQ(z[3] | (z[4] << 8), static_cast<int>(rawSize));
    EXPECT_EQ((z[5] | (z[6] << 8)) ^ 0xFFFF, static_cast<int>(rawSize));
    const std::uint8_t* raw = z + 7;
    const std::uint8_t expected[rawSize] = {0, 0x11, 0x22, 0x33, 0, 0, 0, 0,    0,    0,
                                            0, 0,    0,    0,    0, 0, 0, 0xAA, 0xBB, 0xCC};
    EXPECT_EQ(0, std::memcmp(raw, expected, rawSize));
    EXPECT_EQ(BE32(raw + rawSize), Adler32(raw, rawSize));
    EXPECT_EQ(length, 2 + 5 + rawSize + 4);
    EXPECT_EQ(0, std::memcmp(&png[png.size() - 8], "IEND", 4));
}

TEST(ImageFile, LargeImagesSpanSeveralStoredBlocks) {
    veneer::Surface s(200, 200, 0x010203); // 120200 raw bytes: two blocks
    const auto png = EncodePng(s);
    const std::uint8_t* z = &png[33 + 8];
    EXPECT_EQ(z[2], 0); // not final
    EXPECT_EQ(z[3] | (z[4] << 8), 65535);
    const std::uint8_t* second = z + 2 + 5 + 65535;
    EXPECT_EQ(second[0], 1);
    EXPECT_EQ(second[1] | (second[2] << 8), 120200 - 65535);
}

TEST(ImageFile, SaveScreenshotWritesBmpOrPngAndFailsCleanly) {
    Reset(7, 5);
    const std::string dir = ::testing::TempDir();
    const std::string bmp = dir + "/veneer_shot.bmp";
    const std::string png = dir + "/veneer_shot.PNG";
    ASSERT_TRUE(SaveScreenshot(bmp.c_str()));
    ASSERT_TRUE(SaveScreenshot(png.c_str()));
    CDib dib;
    ASSERT_EQ(dib.Load(bmp.c_str()), 0u);
    EXPECT_EQ(dib.GetWidth(), 7);
    EXPECT_EQ(dib.GetHeight(), 5);
    EXPECT_EQ(veneer::test::PixelAt(dib, 6, 4), kDesktopColor);
    EXPECT_EQ(0, std::memcmp(ReadAll(png).data(), "\x89PNG", 4));
    EXPECT_FALSE(SaveScreenshot((dir + "/no/such/dir/x.png").c_str()));
    EXPECT_FALSE(SaveScreenshot(""));
    std::remove(bmp.c_str());
    std::remove(png.c_str());
}

} // namespace
