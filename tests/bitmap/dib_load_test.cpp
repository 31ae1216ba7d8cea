/*
 * Drives CDib::Load with BMP streams and packed resources built in memory, and checks both what a
 * good load stores and what a refused one leaves alone. BuildBmp or BuildPackedDib turns a
 * BmpLayout into bytes, a CMemFile or a ResourceModule hands them to Load, and the result is
 * compared with the layout. Most failure tests put an image into the target first, because a
 * refused load must return its own code and keep the old contents.
 */
#include <cstring>
#include <gtest/gtest.h>

#include "tests/support/bmpbuilder.h"
#include "veneer/bitmap/dibsize.h"
#include "veneer/platform/base/resource.h"

using namespace veneer::test;

namespace {

// The stream ends with this call, so later checks see only what the image itself keeps.
DWORD LoadBytes(CDib& dib, const std::vector<BYTE>& bytes) {
    CMemFile file(bytes.data(), bytes.size());
    return dib.Load(file, FALSE);
}

struct LoadCase {
    const char* name;
    BmpLayout layout;
    int entries;        // colour entries of the loaded image
    // The masks of a 5-6-5 image count here though they are no colour entries: 40 + 3 x 4 = 52
    // with entries 0.
    int infoBlockBytes; // 40 + colour-entry size
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadEveryForm : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadEveryForm, KeepsHeaderTableAndBits) {
    const LoadCase& c = GetParam();
    const std::vector<BYTE> file = BuildBmp(c.layout);
    CDibEdit dib;
    ASSERT_EQ(LoadBytes(dib, file), DIBERR_NONE);

    const BITMAPINFOHEADER& h = dib.GetBmpInfoAddress()->bmiHeader;
    // Core files carry a 12-byte header, yet the loaded header has the 40-byte form in every case.
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(dib.GetWidth(), c.layout.width);
    EXPECT_EQ(dib.GetHeight(), c.layout.height);
    EXPECT_EQ(dib.GetBitCount(), c.layout.bitCount);
    EXPECT_EQ(dib.GetNumColorEntry(), c.entries);
    EXPECT_EQ(40 + dib.GetColorEntrySize(), c.infoBlockBytes);
    EXPECT_EQ(dib.GetStride(), static_cast<int>(Stride(c.layout.width, c.layout.bitCount)));

    // The colour table arrives as RGBQUADs with reserved 0, whatever form the file used.
    const std::vector<RGBQUAD> table =
        c.layout.table
            ? *c.layout.table
            : DefaultTable(c.layout.bitCount,
                           c.layout.header == BmpLayout::Header::Windows ? c.layout.clrUsed : 0);
    // With BI_BITFIELDS the colour table address points at three 4-byte masks, so entries would
    // start 12 bytes further on.
    const BYTE* tab = reinterpret_cast<const BYTE*>(dib.GetColorTabAddress()) +
                      (h.biCompression == BI_BITFIELDS ? 12 : 0);
    for (int i = 0; i < c.entries; ++i) {
        EXPECT_EQ(tab[4 * i], table[i].rgbBlue) << "entry " << i;
        EXPECT_EQ(tab[4 * i + 1], table[i].rgbGreen) << "entry " << i;
        EXPECT_EQ(tab[4 * i + 2], table[i].rgbRed) << "entry " << i;
        EXPECT_EQ(tab[4 * i + 3], 0) << "entry " << i;
    }

    // Bits come from bfOffBits, exactly stride x height of them.
    const size_t bitsSize = Stride(c.layout.width, c.layout.bitCount) * c.layout.height;
    // This must hold before the memcmp below, which reads bitsSize bytes from the image. For win1
    // a row of 5 bits is padded to 4 bytes, so 3 rows give 12.
    ASSERT_EQ(dib.GetBitsSize(), bitsSize);
    // The bits are taken as the tail of the file, which fits win8_gap too because its 10 extra
    // bytes come before them.
    const size_t offBits = file.size() - bitsSize;
    EXPECT_EQ(0, std::memcmp(dib.GetBmpBitsAddress(), file.data() + offBits, bitsSize));
}

BmpLayout Win(int w, int h, int bits) {
    BmpLayout s;
    s.width = w;
    s.height = h;
    s.bitCount = bits;
    return s;
}

BmpLayout Core(int w, int h, int bits) {
    BmpLayout s = Win(w, h, bits);
    s.header = BmpLayout::Header::Core;
    return s;
}

// The layout is passed by value, so f changes only the copy that is returned. A lambda without
// captures converts to this plain function pointer.
BmpLayout With(BmpLayout s, void (*f)(BmpLayout&)) {
    f(s);
    return s;
}

// The two numbers of a case are colour entries and info block bytes: win4 has 2^4 = 16 entries and
// 40 + 16 x 4 = 104 bytes, and a clrUsed of 16 brings an 8-bit image from 1064 down to the same
// 104. The closing lambda makes each name part of a test name, so names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Dib, LoadEveryForm,
    ::testing::Values(
        LoadCase{"win1", Win(5, 3, 1), 2, 48}, LoadCase{"win4", Win(7, 2, 4), 16, 104},
        LoadCase{"win8", Win(3, 3, 8), 256, 1064}, LoadCase{"win555", Win(3, 2, 16), 0, 40},
        LoadCase{"win565", With(Win(3, 2, 16), [](BmpLayout& s) { s.compression = 3; }), 0, 52},
        LoadCase{"win24", Win(5, 4, 24), 0, 40}, LoadCase{"win32", Win(2, 2, 32), 0, 40},
        LoadCase{"win8_clrused16", With(Win(4, 2, 8), [](BmpLayout& s) { s.clrUsed = 16; }), 16,
                 104},
        // The bits are found through bfOffBits, not at the end of the table.
        LoadCase{"win8_gap", With(Win(4, 2, 8), [](BmpLayout& s) { s.gap = 10; }), 256, 1064},
        LoadCase{"core1", Core(9, 2, 1), 2, 48}, LoadCase{"core4", Core(3, 3, 4), 16, 104},
        LoadCase{"core8", Core(2, 2, 8), 256, 1064}, LoadCase{"core24", Core(3, 2, 24), 0, 40}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(DibLoad, CoreHeaderBecomesWindowsHeader) {
    const std::vector<BYTE> file = BuildBmp(Core(2, 2, 8));
    CDibEdit dib;
    ASSERT_EQ(LoadBytes(dib, file), DIBERR_NONE);
    const BITMAPINFOHEADER& h = dib.GetBmpInfoAddress()->bmiHeader;
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biPlanes, 1);
    // A core header has no fields for compression, image size or colours used, so the loader must
    // fill them in, with zero.
    EXPECT_EQ(h.biCompression, 0u);
    EXPECT_EQ(h.biSizeImage, 0u);
    EXPECT_EQ(h.biClrUsed, 0u);
    EXPECT_TRUE(CDib::IsWinDIB(&dib.GetBmpInfoAddress()->bmiHeader));
}

TEST(DibLoad, MasksOf565StandAtColorTableAddress) {
    BmpLayout s = Win(2, 1, 16);
    s.compression = BI_BITFIELDS;
    CDibEdit dib;
    ASSERT_EQ(LoadBytes(dib, BuildBmp(s)), DIBERR_NONE);
    DWORD masks[3];
    // The masks stand in the order red, green, blue: 0xF800 is five bits from bit 11, 0x07E0 six
    // from bit 5 and 0x001F the lowest five.
    std::memcpy(masks, dib.GetColorTabAddress(), sizeof masks);
    EXPECT_EQ(masks[0], 0xF800u);
    EXPECT_EQ(masks[1], 0x07E0u);
    EXPECT_EQ(masks[2], 0x001Fu);
}

TEST(DibLoad, StaticSizesReadEitherHeaderForm) {
    // Only 12 bytes exist behind asInfo, so the header form must be told from the size field
    // before any later Windows field is read. At 4 bits there are 2^4 = 16 entries, and the 64
    // bytes expected are their size as 4-byte RGBQUADs, not as the 3-byte entries of a core file.
    BITMAPCOREHEADER core{12, 4, 4, 1, 4};
    auto* asInfo = reinterpret_cast<BITMAPINFO*>(&core);
    EXPECT_EQ(CDib::GetNumColorEntry(asInfo), 16);
    EXPECT_EQ(CDib::GetColorEntrySize(asInfo), 64);
    EXPECT_FALSE(CDib::IsWinDIB(&asInfo->bmiHeader));

    BITMAPINFO win{};
    win.bmiHeader.biSize = 40;
    win.bmiHeader.biBitCount = 24;
    win.bmiHeader.biClrUsed = 0xFFFFFFFF; // far beyond an int's reach
    // Both results stop at INT_MAX. Cut to 32 bits, the count would turn into -1 and its size,
    // times 4, into -4.
    EXPECT_EQ(CDib::GetNumColorEntry(&win), INT_MAX);
    EXPECT_EQ(CDib::GetColorEntrySize(&win), INT_MAX);
}

// Every failure leaves a previously loaded image exactly as it was.
class LoadFailure : public ::testing::Test {
protected:
    void SetUp() override {
        dib = DibFromRows(24, {{0x112233, 0x445566}, {0x778899, 0xAABBCC}});
        before = Snap(dib);
    }
    void ExpectUnchanged() { EXPECT_EQ(Snap(dib), before); }
    CDibEdit dib;
    Snapshot before;
};

TEST_F(LoadFailure, NotBmpType) {
    BmpLayout s = Win(2, 2, 24);
    // A BMP file starts with the letters BM, read as 0x4D42, so this type is off by a single bit.
    s.type = 0x4D43;
    EXPECT_EQ(LoadBytes(dib, BuildBmp(s)), DIBERR_NOTBMP);
    ExpectUnchanged();
}

TEST_F(LoadFailure, NeitherWindowsNorCoreHeader) {
    std::vector<BYTE> file = BuildBmp(Win(2, 2, 24));
    const DWORD v5 = 124;
    // The size field of the info header follows the 14-byte file header. 124 is neither the 40 of
    // a Windows header nor the 12 of a core header.
    std::memcpy(file.data() + 14, &v5, 4);
    EXPECT_EQ(LoadBytes(dib, file), DIBERR_NOTWINDIB);
    ExpectUnchanged();
}

// A stream cut at any byte fails with DIBERR_FILEREAD: inside the file header, the info
// header, the colour table and the bits.
TEST_F(LoadFailure, ShortAtEveryStage) {
    for (const BmpLayout& layout : {Win(3, 2, 8), Core(3, 2, 8), Win(3, 2, 24)}) {
        const std::vector<BYTE> file = BuildBmp(layout);
        // The cuts run from an empty stream to one that lacks just its last byte.
        for (size_t cut = 0; cut < file.size(); ++cut) {
            // Cut data (the stream is shorter) and cut reads (the length still claims more).
            std::vector<BYTE> shorter(file.begin(), file.begin() + static_cast<long>(cut));
            EXPECT_EQ(LoadBytes(dib, shorter), DIBERR_FILEREAD) << "cut at " << cut;
            CMemFile limited(file.data(), file.size());
            // A check of the stream's length would pass here, so the load has to notice that a
            // read gave less than it asked for.
            limited.SetReadLimit(cut);
            EXPECT_EQ(dib.Load(limited, TRUE), DIBERR_FILEREAD) << "read limit " << cut;
            EXPECT_TRUE(limited.IsOpen()) << "a failed load must not close the stream";
        }
    }
    // One check after the loops is enough, since nothing in them puts the old image back.
    ExpectUnchanged();
}

TEST_F(LoadFailure, BlocksLargerThanTheStreamAreRefusedBeforeAllocating) {
    // A colour table of 2^30 entries in a file of a few dozen bytes.
    BmpLayout table = Win(2, 2, 8);
    // 0x40000000 entries x 4 bytes make 2^32, which is 0 in 32 bits, so a table size worked out
    // that narrowly would seem to fit.
    table.clrUsed = 0x40000000;
    table.table = std::vector<RGBQUAD>(4);
    EXPECT_EQ(LoadBytes(dib, BuildBmp(table)), DIBERR_FILEREAD);
    // A 60000 x 60000 picture whose bits are not there.
    BmpLayout bits = Win(60000, 1000, 24);
    // The header announces rows of 180000 bytes, 1000 of them, so 180,000,000 bytes stand against
    // three in the stream.
    bits.bits = {1, 2, 3};
    EXPECT_EQ(LoadBytes(dib, BuildBmp(bits)), DIBERR_FILEREAD);
    // bfOffBits beyond the end of the stream.
    BmpLayout off = Win(2, 2, 24);
    // The image needs 2 rows x 8 = 16 bytes, and 0xFFFFFFF0 + 16 is 0 in 32 bits, so the end of
    // the bits must be computed in a wider type.
    off.offBits = 0xFFFFFFF0;
    EXPECT_EQ(LoadBytes(dib, BuildBmp(off)), DIBERR_FILEREAD);
    ExpectUnchanged();
}

TEST_F(LoadFailure, SizesThatCannotBeAllocated) {
    struct {
        int width, height, bitCount;
    } cases[] = {
        {2, -2, 24},                  // top-down
        {-3, 2, 24},                  // negative width
        {0, 2, 24},                   // no pixels
        {2, 0, 8},                    // no rows
        {2, 2, 0},                    // no bits per pixel
        {0x7FFFFFFF, 0x7FFFFFFF, 32}, // stride x height wraps 32 and 64-bit-naive sums
        {100000, 100000, 24},         // beyond the library's largest block
    };
    for (const auto& c : cases) {
        BmpLayout s = Win(c.width, c.height, c.bitCount);
        // The file holds 64 bytes of bits whatever its header claims; the last case announces
        // 300000 x 100000 = 30,000,000,000.
        s.bits = std::vector<BYTE>(64, 0);
        // That last case is also short of data, yet the code is DIBERR_NOMEMORY and not
        // DIBERR_FILEREAD, so an impossible size must be judged before the stream's length.
        EXPECT_EQ(LoadBytes(dib, BuildBmp(s)), DIBERR_NOMEMORY)
            << c.width << " x " << c.height << " x " << c.bitCount;
    }
    ExpectUnchanged();
}

TEST_F(LoadFailure, ThrowingStreamFailsWithAReadErrorAndKeepsTheImage) {
    const std::vector<BYTE> file = BuildBmp(Win(2, 2, 24));
    CMemFile stream(file.data(), file.size());
    // The file has 14 + 40 + 16 = 70 bytes with bits from 54 on, so byte 60 lies inside the bits,
    // when both headers are already read.
    stream.SetReadThrowAt(60);
    EXPECT_EQ(dib.Load(stream, TRUE), DIBERR_FILEREAD);
    EXPECT_TRUE(stream.IsOpen());
    ExpectUnchanged();
}

TEST(DibLoad, CloseFlagClosesOnlyOnSuccess) {
    const std::vector<BYTE> file = BuildBmp(Win(2, 2, 24));
    CMemFile keep(file.data(), file.size()), close(file.data(), file.size());
    CDibEdit dib;
    ASSERT_EQ(dib.Load(keep, FALSE), DIBERR_NONE);
    EXPECT_TRUE(keep.IsOpen());
    ASSERT_EQ(dib.Load(close, TRUE), DIBERR_NONE);
    EXPECT_FALSE(close.IsOpen());
}

TEST(DibLoad, StreamIsReadFromItsStart) {
    const std::vector<BYTE> file = BuildBmp(Win(2, 2, 24));
    CMemFile stream(file.data(), file.size());
    // Position 20 is inside the info header; a load that went on from there would take those bytes
    // for the file header.
    stream.Seek(20, CFile::begin);
    CDibEdit dib;
    EXPECT_EQ(dib.Load(stream, FALSE), DIBERR_NONE);
}

TEST(DibLoad, MissingFile) {
    CDibEdit dib;
    EXPECT_EQ(dib.Load("/nonexistent/dir/picture.bmp"), DIBERR_FILEOPEN);
    EXPECT_TRUE(dib.IsEmpty());
}

// ---- Bitmap resources

class ResourceLoad : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so every test starts with its own
    // module and picks its ids freely.
    veneer::ResourceModule module;
};

TEST_F(ResourceLoad, PackedDibByIdFromModuleAndCurrentModule) {
    BmpLayout s = Win(3, 2, 8);
    const std::vector<BYTE> packed = BuildPackedDib(s);
    ASSERT_TRUE(veneer::AddBitmapResource(module, 101, packed.data(), packed.size()));
    CDibEdit dib;
    ASSERT_EQ(dib.Load(module, 101), DIBERR_NONE);
    EXPECT_EQ(dib.GetWidth(), 3);
    EXPECT_EQ(dib.GetNumColorEntry(), 256);
    // A packed DIB has no file header: 40 + 256 x 4 = 1064 bytes of header and table come first,
    // then 2 rows of 4 bytes.
    EXPECT_EQ(0, std::memcmp(dib.GetBmpInfoAddress(), packed.data(), 1064));
    EXPECT_EQ(0, std::memcmp(dib.GetBmpBitsAddress(), packed.data() + 1064, 8));

    // Without a module argument the current resource module is searched, so the same id is found
    // only after the handle is switched.
    EXPECT_EQ(dib.Load(UINT{101}), DIBERR_NORESOURCE); // not in the application's module
    AfxSetResourceHandle(module);
    // EXPECT and not ASSERT, so that a failure here still reaches the reset below; otherwise the
    // handle would stay on this test's module.
    EXPECT_EQ(dib.Load(UINT{101}), DIBERR_NONE);
    AfxSetResourceHandle(AfxGetInstanceHandle());
}

TEST_F(ResourceLoad, ShortImageSizeGetsAFullZeroFilledBlock) {
    BmpLayout s = Win(4, 4, 24); // stride 12, 48 bytes
    s.sizeImage = 20;
    s.bits = PatternBits(48);
    const std::vector<BYTE> packed = BuildPackedDib(s);
    ASSERT_TRUE(veneer::AddBitmapResource(module, 7, packed.data(), packed.size()));
    CDibEdit dib;
    ASSERT_EQ(dib.Load(module, 7), DIBERR_NONE);
    ASSERT_EQ(dib.GetBitsSize(), 48u);
    // biSizeImage limits the copy to 20 bytes although the resource holds 48. The block still has
    // its full size, and the 28 bytes after the copy are zero.
    EXPECT_EQ(0, std::memcmp(dib.GetBmpBitsAddress(), s.bits.data(), 20));
    for (int i = 20; i < 48; ++i)
        EXPECT_EQ(dib.GetBmpBitsAddress()[i], 0) << i;
}

// A resource must hold every pixel byte its width, height and depth announce, whatever
// biSizeImage says: one that holds fewer is refused before anything is allocated (a few bytes
// must not buy a block of hundreds of megabytes), and nothing is read beyond it.
TEST_F(ResourceLoad, NothingIsReadBeyondTheResource) {
    CDibEdit dib = DibFromRows(8, {{1, 2}});
    const Snapshot before = Snap(dib);
    const struct {
        const char* name;
        int width, height;
        DWORD sizeImage;
        // Pixel bytes really placed in the resource. A 4 x 4 image at 24 bits needs 4 x 12 = 48,
        // so 47 is the closest miss; 8192 x 8192 would need 201,326,592.
        size_t pixelBytes;
    } cases[] = {
        {"biSizeImage claims more than the resource holds", 4, 4, 48, 10},
        {"one byte short of stride x height", 4, 4, 0, 47},
        {"a small biSizeImage over a short block", 4, 4, 20, 20},
        {"8192 x 8192 in a 64-byte resource", 8192, 8192, 0, 24},
        {"the same with biSizeImage 1", 8192, 8192, 1, 24},
    };
    // All cases add to one module, so each takes an id of its own and Load cannot pick up an
    // earlier case's resource.
    UINT id = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BmpLayout s = Win(c.width, c.height, 24);
        s.sizeImage = c.sizeImage;
        s.bits = PatternBits(c.pixelBytes);
        const std::vector<BYTE> packed = BuildPackedDib(s);
        ASSERT_TRUE(veneer::AddBitmapResource(module, id, packed.data(), packed.size()));
        EXPECT_EQ(dib.Load(module, id), DIBERR_LOADRESOURCE);
        EXPECT_EQ(Snap(dib), before);
        ++id;
    }
}

TEST_F(ResourceLoad, Failures) {
    CDibEdit dib = DibFromRows(8, {{1, 2}});
    const Snapshot before = Snap(dib);
    EXPECT_EQ(dib.Load(module, 999), DIBERR_NORESOURCE);

    const std::vector<BYTE> packed = BuildPackedDib(Win(2, 2, 8));
    // Cut inside the header and inside the colour table.
    ASSERT_TRUE(veneer::AddBitmapResource(module, 1, packed.data(), 30));
    // 30 bytes end inside the 40-byte header, and the 500 of the next resource inside the table,
    // which runs up to 1064.
    EXPECT_EQ(dib.Load(module, 1), DIBERR_LOADRESOURCE);
    ASSERT_TRUE(veneer::AddBitmapResource(module, 2, packed.data(), 500));
    EXPECT_EQ(dib.Load(module, 2), DIBERR_LOADRESOURCE);
    // A core header is not a packed resource DIB.
    const std::vector<BYTE> core = BuildPackedDib(Core(2, 2, 24));
    ASSERT_TRUE(veneer::AddBitmapResource(module, 3, core.data(), core.size()));
    // The stream form of Load accepts a core header and converts it; the resource form refuses it.
    EXPECT_EQ(dib.Load(module, 3), DIBERR_NOTWINDIB);
    // A negative height cannot be allocated.
    BmpLayout topDown = Win(2, -2, 24);
    // 2 rows of 8 bytes are all the image needs, so the refusal comes from the negative height and
    // not from missing data.
    topDown.bits = std::vector<BYTE>(16);
    const std::vector<BYTE> td = BuildPackedDib(topDown);
    ASSERT_TRUE(veneer::AddBitmapResource(module, 4, td.data(), td.size()));
    EXPECT_EQ(dib.Load(module, 4), DIBERR_NOMEMORY);
    EXPECT_EQ(Snap(dib), before);
}

} // namespace
