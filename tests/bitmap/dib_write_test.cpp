/*
 * Checks how a CDibEdit image is saved as a BMP, either into an already open stream or to a named
 * file. The stream tests build an image from rows of pixel values, write it to a CMemFile, then
 * look at the bytes, the return code and whether the stream is still open. The named-file tests
 * work inside a TempDir and look at the directory afterwards, because a failed save must neither
 * damage an existing file nor leave a temporary one behind.
 */
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/bmpbuilder.h"
#include "tests/support/tempdir.h"

using namespace veneer::test;
namespace fs = std::filesystem;

namespace {

TEST(DibWrite, RoundTripEveryDepth) {
    // Pixel data starts after a 14-byte file header, a 40-byte info header and 4 bytes per
    // colour-table entry: 54 + 2 * 4 = 62 at 1 bit. The 5-6-5 form has three 4-byte masks there,
    // hence 54 + 12.
    struct {
        int bits;
        bool rgb565;
        DWORD offBits;
    } cases[] = {{1, false, 62},      {4, false, 54 + 64}, {8, false, 54 + 1024}, {16, false, 54},
                 {16, true, 54 + 12}, {24, false, 54},     {32, false, 54}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        std::vector<std::vector<std::uint32_t>> rows(3, std::vector<std::uint32_t>(5));
        // Values are masked to the depth so that they fit a pixel. 32 bits is handled apart
        // because shifting a 32-bit 1u by 32 is undefined.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                rows[y][x] = static_cast<std::uint32_t>((x * 7 + y * 3) * 0x01030507u) &
                             (c.bits >= 32 ? 0xFFFFFFFFu : (1u << c.bits) - 1);
        CDibEdit dib = DibFromRows(c.bits, rows, c.rgb565);
        CMemFile out;
        ASSERT_EQ(dib.WriteBmp(out, FALSE), DIBERR_NONE);
        EXPECT_TRUE(out.IsOpen());

        BITMAPFILEHEADER fh;
        std::memcpy(&fh, out.Data().data(), sizeof fh);
        // Packed fields are copied out: gtest binds references to its arguments.
        const WORD type = fh.bfType, reserved = fh.bfReserved1 | fh.bfReserved2;
        const DWORD offBits = fh.bfOffBits, size = fh.bfSize;
        EXPECT_EQ(type, 0x4D42);
        EXPECT_EQ(offBits, c.offBits);
        // Writing began at offset 0, so the recorded file size must equal the whole stream.
        EXPECT_EQ(size, out.Data().size());
        EXPECT_EQ(reserved, 0);

        CDibEdit back;
        ASSERT_EQ(back.Load(out, TRUE), DIBERR_NONE);
        Snapshot a = Snap(dib), b = Snap(back);
        EXPECT_EQ(a.info, b.info);
        EXPECT_EQ(a.bits, b.bits);
    }
}

TEST(DibWrite, AtTheStreamPositionAndClosesWhenAsked) {
    CDibEdit dib = DibFromRows(24, {{1}});
    CMemFile out;
    const BYTE prefix[5] = {9, 9, 9, 9, 9};
    out.Write(prefix, sizeof prefix);
    ASSERT_EQ(dib.WriteBmp(out, TRUE), DIBERR_NONE);
    EXPECT_FALSE(out.IsOpen());
    // The 5 prefix bytes, 54 bytes of headers, and one 3-byte pixel padded to a 4-byte row.
    EXPECT_EQ(out.Data().size(), 5u + 54 + 4);
    EXPECT_EQ(out.Data()[5], 'B');
}

TEST(DibWrite, ThrowingStreamGivesFileWriteAndStaysOpen) {
    CDibEdit dib = DibFromRows(8, {{1, 2, 3}, {4, 5, 6}});
    const size_t total = 54 + 1024 + 8;
    // The limits stop the write at the very start, inside the file header (10), right after it
    // (14), inside the colour table (60), just before the pixels (54 + 1024 = 1078) and one byte
    // short of the end.
    for (size_t limit : {size_t{0}, size_t{10}, size_t{14}, size_t{60}, size_t{1078}, total - 1}) {
        CMemFile out;
        out.SetWriteLimit(limit);
        EXPECT_EQ(dib.WriteBmp(out, TRUE), DIBERR_FILEWRITE) << limit;
        // The close request is honoured on success only; after a failure the caller still owns an
        // open stream.
        EXPECT_TRUE(out.IsOpen()) << limit;
        EXPECT_EQ(out.Data().size(), limit) << "what was written before the failure stays";
    }
}

TEST(DibWrite, EmptyImage) {
    CDibEdit empty;
    CMemFile out;
    EXPECT_EQ(empty.WriteBmp(out, TRUE), DIBERR_EMPTY);
    EXPECT_TRUE(out.Data().empty());
    EXPECT_EQ(empty.WriteBmp("/tmp/never-written.bmp"), static_cast<int>(DIBERR_EMPTY));
    EXPECT_FALSE(fs::exists("/tmp/never-written.bmp"));
}

using DibWriteFiles = TempDir;

TEST_F(DibWriteFiles, NamedFileRoundTripAndReplace) {
    const fs::path path = dir / "picture.bmp";
    CDibEdit small = DibFromRows(24, {{0x123456}});
    ASSERT_EQ(small.WriteBmp(path.c_str()), static_cast<int>(DIBERR_NONE));
    CDibEdit big = DibFromRows(24, {{1, 2, 3}, {4, 5, 6}});
    ASSERT_EQ(big.WriteBmp(path.c_str()), static_cast<int>(DIBERR_NONE));
    EXPECT_EQ(FileCount(), 1u) << "no temporary file stays behind";
    CDibEdit back;
    ASSERT_EQ(back.Load(path.c_str()), DIBERR_NONE);
    EXPECT_EQ(Snap(back).bits, Snap(big).bits);
}

TEST_F(DibWriteFiles, FailedNamedWriteLeavesTheOldFile) {
    const fs::path path = dir / "keep.bmp";
    CDibEdit dib = DibFromRows(24, {{0x123456}});
    ASSERT_EQ(dib.WriteBmp(path.c_str()), static_cast<int>(DIBERR_NONE));
    const std::vector<BYTE> before = ReadBytes(path);

    // A directory that cannot take the temporary file.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    // Root ignores the permission bits, so its write succeeds. The checks on content and file
    // count hold even then, because the same image is written again.
    const bool root = ::geteuid() == 0;
    const int rc = dib.WriteBmp(path.c_str());
    // Access is restored before the result is checked, since the steps below create entries in
    // this directory.
    fs::permissions(dir, fs::perms::owner_all);
    if (!root) {
        EXPECT_EQ(rc, static_cast<int>(DIBERR_FILEOPEN));
    }
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(FileCount(), 1u);

    // The target is a directory: the rename fails after the data was written.
    const fs::path asDir = dir / "subdir.bmp";
    fs::create_directories(asDir / "inside");
    EXPECT_EQ(dib.WriteBmp(asDir.c_str()), static_cast<int>(DIBERR_FILEWRITE));
    EXPECT_TRUE(fs::is_directory(asDir / "inside"));
    // The two entries are keep.bmp and subdir.bmp.
    EXPECT_EQ(FileCount(), 2u) << "the temporary file is removed";
}

TEST_F(DibWriteFiles, FailedNamedWriteCreatesNothing) {
    CDibEdit dib = DibFromRows(24, {{0x123456}});
    EXPECT_EQ(dib.WriteBmp((dir / "missing" / "x.bmp").c_str()), static_cast<int>(DIBERR_FILEOPEN));
    EXPECT_EQ(FileCount(), 0u);
}

} // namespace
