// Every SIMD twin against its plain worker on random images, at every SIMD level this
// processor has (the others are reported as skipped): all bytes of the results must agree,
// padding included. The bits blocks are allocated to their exact size, so the sanitizer
// catches any access past the last row.
#include <cstring>
#include <gtest/gtest.h>
#include <random>

#include "tests/bitmap/bitmap_fixtures.h"
#include "veneer/bitmap/internal/key_region.h"
#include "veneer/platform/gdi/region.h"
#include "veneer/platform/platform.h"

using namespace veneer::test;
using veneer::SimdLevel;

namespace {

std::vector<int> Widths() {
    std::vector<int> w;
    for (int i = 1; i <= 70; ++i)
        w.push_back(i);
    for (int i : {127, 128, 129, 255, 1000, 1031})
        w.push_back(i);
    return w;
}

// Byte order of a 24-bit pixel for a colour value 0x00BBGGRR.
std::uint32_t Bgr(DWORD c) {
    return (c >> 16 & 0xFF) | (c & 0xFF00) | (c & 0xFF) << 16;
}

struct KeyedCase {
    int bitCount;
    bool rgb565;
};

// A key colour, and pixel values that hit it, miss it by one bit, or are random.
std::pair<DWORD, std::vector<std::uint32_t>> KeyAndValues(std::mt19937& rng, const KeyedCase& c,
                                                          const CDibEdit& source, bool present) {
    const DWORD key = rng() & 0xFFFFFF;
    std::vector<std::uint32_t> values = RandomValues(rng, 3);
    if (c.bitCount == 8) {
        const int index = static_cast<int>(rng() % 256);
        const RGBQUAD q = source.GetColorTabAddress()[index];
        const DWORD tableKey = q.rgbRed | q.rgbGreen << 8 | q.rgbBlue << 16;
        values.insert(values.end(), {0u, static_cast<std::uint32_t>(index),
                                     static_cast<std::uint32_t>(index + 1)});
        return {present ? tableKey : key, values};
    }
    if (c.bitCount == 16) {
        // A 16-bit value and the colour that reduces to it.
        const auto v = static_cast<std::uint32_t>(rng() & (c.rgb565 ? 0xFFFF : 0x7FFF));
        const DWORD r = c.rgb565 ? (v >> 11) << 3 : ((v >> 10) & 31) << 3;
        const DWORD g = c.rgb565 ? ((v >> 5) & 63) << 2 : ((v >> 5) & 31) << 3;
        const DWORD b = (v & 31) << 3;
        values.insert(values.end(), {v, v ^ 1, v ^ 0x20, v | 0x8000});
        return {present ? (r | g << 8 | b << 16) : key, values};
    }
    const std::uint32_t k = Bgr(key);
    values.insert(values.end(), {k, k, k ^ 1, k ^ 0x100, k ^ 0x10000});
    return {present ? key : (key ^ 0x010101), values};
}

CDibEdit Make(std::mt19937& rng, const KeyedCase& c, int w, int h,
              const std::vector<std::uint32_t>& values) {
    return RandomDib(
        rng, c.bitCount, w, h,
        {.compression = c.rgb565 ? BI_BITFIELDS : BI_RGB, .values = values, .randomTable = true});
}

class CombineTwins : public AtSimdLevel<std::tuple<SimdLevel, KeyedCase>> {};

TEST_P(CombineTwins, AgreeWithPlainWorkersByteForByte) {
    const KeyedCase c = std::get<1>(GetParam());
    std::mt19937 rng(1234u + static_cast<unsigned>(c.bitCount) + (c.rgb565 ? 7u : 0u));
    for (int w : Widths()) {
        for (int variant = 0; variant < 4; ++variant) {
            const bool present = variant & 1, transparent = variant & 2;
            const int h = 1 + static_cast<int>(rng() % 4);
            const int dw = w + static_cast<int>(rng() % 5), dh = h + static_cast<int>(rng() % 3);
            const int sw = w + static_cast<int>(rng() % 5), sh = h + static_cast<int>(rng() % 3);
            CDibEdit probe = Make(rng, c, sw, sh, {0});
            auto [key, values] = KeyAndValues(rng, c, probe, present);
            // The source's own table decides the 8-bit key index, so build it after the key.
            CDibEdit source = Make(rng, c, sw, sh, values);
            if (c.bitCount == 8)
                std::memcpy(source.GetColorTabAddress(), probe.GetColorTabAddress(), 1024);
            const CDibEdit dest = Make(rng, c, dw, dh, values);
            const int dl = static_cast<int>(rng() % (dw - w + 1));
            const int dt = static_cast<int>(rng() % (dh - h + 1));
            const int sl = static_cast<int>(rng() % (sw - w + 1));
            const int st = static_cast<int>(rng() % (sh - h + 1));
            const CRect dr(dl, dt, dl + w, dt + h), sr(sl, st, sl + w, st + h);
            SCOPED_TRACE(::testing::Message() << "width " << w << " variant " << variant);

            EditAccess plain{CDibEdit(dest)}, simd{CDibEdit(dest)};
            const Snapshot sourceBefore = Snap(source);
            switch (c.bitCount) {
            case 8:
                plain.Combine8BitImage(source, key, dr, sr, transparent);
                simd.Combine8BitImageMMX(source, key, dr, sr, transparent);
                break;
            case 16:
                plain.Combine16BitImage(source, key, dr, sr, transparent);
                simd.Combine16BitImageMMX(source, key, dr, sr, transparent);
                break;
            default:
                plain.Combine24BitImage(source, key, dr, sr, transparent);
                simd.Combine24BitImageMMX(source, key, dr, sr, transparent);
            }
            ASSERT_EQ(Snap(plain).bits, Snap(simd).bits);
            ASSERT_EQ(Snap(source), sourceBefore);

            // Three-image form: the whole new block, prefilled alike, must agree.
            CDibEdit background(dest);
            std::vector<BYTE> outPlain(background.GetBitsSize());
            for (BYTE& b : outPlain)
                b = static_cast<BYTE>(rng());
            std::vector<BYTE> outSimd = outPlain;
            EditAccess target;
            switch (c.bitCount) {
            case 8:
                target.Combine8BitImage(background, source, outPlain.data(), key, dr, sr,
                                        transparent);
                target.Combine8BitImageMMX(background, source, outSimd.data(), key, dr, sr,
                                           transparent);
                break;
            case 16:
                target.Combine16BitImage(background, source, outPlain.data(), key, dr, sr,
                                         transparent);
                target.Combine16BitImageMMX(background, source, outSimd.data(), key, dr, sr,
                                            transparent);
                break;
            default:
                target.Combine24BitImage(background, source, outPlain.data(), key, dr, sr,
                                         transparent);
                target.Combine24BitImageMMX(background, source, outSimd.data(), key, dr, sr,
                                            transparent);
            }
            ASSERT_EQ(outPlain, outSimd);
            // And the three-image result is the in-place result on a copy.
            ASSERT_EQ(outPlain, Snap(plain).bits);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Depths, CombineTwins,
    ::testing::Combine(::testing::ValuesIn(kVectorLevels),
                       ::testing::Values(KeyedCase{8, false}, KeyedCase{16, false},
                                         KeyedCase{16, true}, KeyedCase{24, false})),
    [](const auto& test) {
        const KeyedCase& c = std::get<1>(test.param);
        return LevelName(std::get<0>(test.param)) + "_" + std::to_string(c.bitCount) +
               (c.rgb565 ? "Bit565" : "Bit");
    });

// The plain 24-bit worker is the definition the twins are held to, and it tests whole groups
// of pixels before it chooses pixel by pixel. Here it meets the rule itself, computed pixel by
// pixel: a key-coloured source pixel shows what is under it, every other one shows itself,
// and no byte outside the area (padding included) changes. The sources mix broad runs of the
// key with single key pixels and near misses in each byte, so that groups of every kind
// (all source, all key, mixed, a first byte that matches alone) fall on every offset.
TEST(PlainComposition24, IsTheRuleByteForByte) {
    std::mt19937 rng(2468);
    for (int w : Widths()) {
        for (int variant = 0; variant < 3; ++variant) {
            const DWORD color = rng() & 0xFFFFFF;
            const std::uint32_t k = Bgr(color);
            const int h = 1 + static_cast<int>(rng() % 3);
            const int sw = w + static_cast<int>(rng() % 4), sh = h + static_cast<int>(rng() % 2);
            const int dw = w + static_cast<int>(rng() % 4), dh = h + static_cast<int>(rng() % 2);
            CDibEdit source =
                RandomDib(rng, 24, sw, sh, {.values = {k ^ 1, k ^ 0x100, k ^ 0x10000, k}});
            // Broad runs: spans of key pixels of random length, as sprites have them.
            BYTE* bits = source.GetBmpBitsAddress();
            for (int y = 0; y < sh; ++y)
                for (int x = 0; x < sw;) {
                    const int run = 1 + static_cast<int>(rng() % (variant == 0 ? 3 : 40));
                    const bool key = rng() % 2 == 0;
                    for (int i = x; i < std::min(sw, x + run); ++i)
                        if (key || variant == 2)
                            std::memcpy(bits + static_cast<std::size_t>(y) * source.GetStride() +
                                            3 * static_cast<std::size_t>(i),
                                        &k, 3);
                    x += run;
                }
            const CDibEdit dest = RandomDib(rng, 24, dw, dh, {.values = RandomValues(rng, 4)});
            const int dl = static_cast<int>(rng() % (dw - w + 1));
            const int dt = static_cast<int>(rng() % (dh - h + 1));
            const int sl = static_cast<int>(rng() % (sw - w + 1));
            const int st = static_cast<int>(rng() % (sh - h + 1));
            const CRect dr(dl, dt, dl + w, dt + h), sr(sl, st, sl + w, st + h);
            SCOPED_TRACE(::testing::Message() << "width " << w << " variant " << variant);

            // The rule, on the stored rows, from a copy of each image.
            const Snapshot before = Snap(dest), from = Snap(source);
            std::vector<BYTE> want = before.bits;
            const std::size_t ds = static_cast<std::size_t>(dest.GetStride());
            const std::size_t ss = static_cast<std::size_t>(source.GetStride());
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const BYTE* sp = from.bits.data() + (st + y) * ss + 3 * (sl + x);
                    const std::uint32_t v = sp[0] | sp[1] << 8 | sp[2] << 16;
                    if (v != k)
                        std::memcpy(want.data() + (dt + y) * ds + 3 * (dl + x), sp, 3);
                }
            EditAccess inPlace{CDibEdit(dest)};
            inPlace.Combine24BitImage(source, color, dr, sr, 1);
            ASSERT_EQ(Snap(inPlace).bits, want);

            CDibEdit background(dest);
            std::vector<BYTE> out(background.GetBitsSize(), 0xA5);
            EditAccess target;
            target.Combine24BitImage(background, source, out.data(), color, dr, sr, 1);
            ASSERT_EQ(out, want);
            ASSERT_EQ(Snap(background).bits, before.bits);
        }
    }
}

enum class Conversion { From8To24, From16To24, From8To16, From24To16, From16To16 };

struct ConversionCase {
    Conversion conversion;
    int sourceBits;
    int targetBits;
};

class ConversionTwins : public AtSimdLevel<std::tuple<SimdLevel, ConversionCase>> {};

DWORD RunConversion(EditAccess& dib, Conversion c, bool simd, BYTE* out, DWORD format) {
    switch (c) {
    case Conversion::From8To24:
        return simd ? dib.Bit8To24BitPerPixelMMX(out) : dib.Bit8To24BitPerPixel(out);
    case Conversion::From16To24:
        return simd ? dib.Bit16To24BitPerPixelMMX(out) : dib.Bit16To24BitPerPixel(out);
    case Conversion::From8To16:
        return simd ? dib.Bit8To16BitPerPixelMMX(out, format)
                    : dib.Bit8To16BitPerPixel(out, format);
    case Conversion::From24To16:
        return simd ? dib.Bit24To16BitPerPixelMMX(out, format)
                    : dib.Bit24To16BitPerPixel(out, format);
    case Conversion::From16To16:
        return simd ? dib.Bit16To16BitPerPixelMMX(out, format)
                    : dib.Bit16To16BitPerPixel(out, format);
    }
    return ~0u;
}

TEST_P(ConversionTwins, AgreeWithPlainWorkersByteForByte) {
    const ConversionCase c = std::get<1>(GetParam());
    std::mt19937 rng(99u + static_cast<unsigned>(c.conversion));
    for (int w : Widths()) {
        for (int variant = 0; variant < 4; ++variant) {
            const bool rgb565 = variant & 1;
            const DWORD format = variant & 2 ? DIBFMT_RGB565 : DIBFMT_RGB555;
            // Small tables put most 8-bit indices beyond the entries.
            const DWORD entries = variant & 2 ? 7 : 0;
            const int h = 1 + static_cast<int>(rng() % 3);
            EditAccess source{
                RandomDib(rng, c.sourceBits, w, h,
                          {.compression = rgb565 && c.sourceBits == 16 ? BI_BITFIELDS : BI_RGB,
                           .values = RandomValues(rng, 40),
                           .randomTable = true,
                           .entries = entries})};
            SCOPED_TRACE(::testing::Message() << "width " << w << " variant " << variant);
            std::vector<BYTE> outPlain(Stride(w, c.targetBits) * static_cast<unsigned>(h));
            for (BYTE& b : outPlain)
                b = static_cast<BYTE>(rng());
            std::vector<BYTE> outSimd = outPlain;
            ASSERT_EQ(RunConversion(source, c.conversion, false, outPlain.data(), format),
                      DIBERR_NONE);
            ASSERT_EQ(RunConversion(source, c.conversion, true, outSimd.data(), format),
                      DIBERR_NONE);
            ASSERT_EQ(outPlain, outSimd);

            if (c.conversion == Conversion::From16To16) {
                // In its own bits block, as the conversion uses it.
                EditAccess a{CDibEdit(source)}, b{CDibEdit(source)};
                a.Bit16To16BitPerPixel(a.GetBmpBitsAddress(), format);
                b.Bit16To16BitPerPixelMMX(b.GetBmpBitsAddress(), format);
                ASSERT_EQ(Snap(a).bits, Snap(b).bits);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Workers, ConversionTwins,
    ::testing::Combine(::testing::ValuesIn(kVectorLevels),
                       ::testing::Values(ConversionCase{Conversion::From8To24, 8, 24},
                                         ConversionCase{Conversion::From16To24, 16, 24},
                                         ConversionCase{Conversion::From8To16, 8, 16},
                                         ConversionCase{Conversion::From24To16, 24, 16},
                                         ConversionCase{Conversion::From16To16, 16, 16})),
    [](const auto& test) {
        const ConversionCase& c = std::get<1>(test.param);
        return LevelName(std::get<0>(test.param)) + "_From" + std::to_string(c.sourceBits) + "To" +
               std::to_string(c.targetBits);
    });

TEST(ConversionWorkers, RefuseTheWrongSourceDepth) {
    EditAccess d8{DibFromRows(8, {{1}})}, d16{DibFromRows(16, {{1}})}, d24{DibFromRows(24, {{1}})};
    BYTE out[8] = {};
    for (bool simd : {false, true}) {
        EXPECT_EQ(RunConversion(d16, Conversion::From8To24, simd, out, 0), DIBERR_NOT8BIT);
        EXPECT_EQ(RunConversion(d24, Conversion::From8To16, simd, out, 0), DIBERR_NOT8BIT);
        EXPECT_EQ(RunConversion(d8, Conversion::From16To24, simd, out, 0), DIBERR_NOT16BIT);
        EXPECT_EQ(RunConversion(d24, Conversion::From16To16, simd, out, 0), DIBERR_NOT16BIT);
        EXPECT_EQ(RunConversion(d16, Conversion::From24To16, simd, out, 0), DIBERR_NOT24BIT);
    }
    for (BYTE b : out)
        EXPECT_EQ(b, 0);
}

// The fast key-colour region builder against the plain one, at every level (its plain level
// has scalar mask kernels of its own): the same result code and the same bands, on noise and
// on skin-like masks (rounded corners, holes, ragged edges, runs of identical rows), with
// near misses of the key in every byte of the pixel.
class RegionTwins : public AtSimdLevel<std::tuple<SimdLevel, KeyedCase>> {};

void PutPixel(CDibEdit& dib, int x, int row, int bpp, std::uint32_t v) {
    BYTE* p = dib.GetBmpBitsAddress() + static_cast<std::size_t>(row) * dib.GetStride() +
              static_cast<std::size_t>(x) * bpp;
    for (int i = 0; i < bpp; ++i)
        p[i] = static_cast<BYTE>(v >> (8 * i));
}

// A mask of w x h: skin-like or noise; key pixels get `key`, the others a near miss or noise.
CDibEdit MaskImage(std::mt19937& rng, const KeyedCase& c, int w, int h, std::uint32_t key,
                   bool skin) {
    const int bpp = c.bitCount / 8;
    CDibEdit dib = Make(rng, c, w, h, {0});
    const std::uint32_t misses[] = {key ^ 1u, key ^ 0x100u, key ^ 0x10000u, key | 0x8000u,
                                    key ^ 0x80u};
    const std::uint32_t limit = bpp == 1 ? 0xFFu : bpp == 2 ? 0xFFFFu : 0xFFFFFFu;
    const int radius = std::max(1, std::min(w, h) / 4);
    for (int y = 0; y < h; ++y) {
        // Ragged edges: a few rows have their ends nibbled.
        const int ragL = rng() % 3 == 0 ? static_cast<int>(rng() % 4) : 0;
        const int ragR = rng() % 3 == 0 ? static_cast<int>(rng() % 4) : 0;
        for (int x = 0; x < w; ++x) {
            bool isKey;
            if (skin) {
                const int dx = x < radius ? radius - x : x >= w - radius ? x - (w - 1 - radius) : 0;
                const int dy = y < radius ? radius - y : y >= h - radius ? y - (h - 1 - radius) : 0;
                const int hx = x % 37 - 18, hy = y % 29 - 14;
                isKey = dx * dx + dy * dy > radius * radius || hx * hx + hy * hy < 25 || x < ragL ||
                        x >= w - ragR;
            } else {
                isKey = rng() % 2 == 0;
            }
            const std::uint32_t other =
                rng() % 2 ? misses[rng() % 5] & limit : static_cast<std::uint32_t>(rng()) & limit;
            PutPixel(dib, x, y, bpp, isKey ? key : (other == key ? key ^ 1u : other));
        }
    }
    return dib;
}

std::vector<RECT> RectsOf(HRGN region) {
    return region ? veneer::GetRegionRects(region) : std::vector<RECT>{};
}

bool SameRects(const std::vector<RECT>& a, const std::vector<RECT>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const RECT& x, const RECT& y) {
        return x.left == y.left && x.top == y.top && x.right == y.right && x.bottom == y.bottom;
    });
}

TEST_P(RegionTwins, FastBuilderGivesThePlainRegion) {
    namespace kr = veneer::bitmap::keyregion;
    const KeyedCase c = std::get<1>(GetParam());
    const int bpp = c.bitCount / 8;
    std::mt19937 rng(77u + static_cast<unsigned>(c.bitCount) + (c.rgb565 ? 5u : 0u));
    struct Size {
        int w, h;
    };
    std::vector<Size> sizes;
    for (int w : Widths())
        sizes.push_back({w, 1 + static_cast<int>(rng() % 6)});
    for (Size s : {Size{64, 64}, Size{65, 40}, Size{200, 150}, Size{1031, 60}})
        sizes.push_back(s);
    const std::uint32_t limit = bpp == 1   ? 0xFFu
                                : bpp == 2 ? (c.rgb565 ? 0xFFFFu : 0x7FFFu)
                                           : 0xFFFFFFu;
    for (const Size& s : sizes) {
        for (bool skin : {false, true}) {
            const std::uint32_t key = static_cast<std::uint32_t>(rng()) & limit;
            const CDibEdit dib = MaskImage(rng, c, s.w, s.h, key, skin);
            for (int invert : {0, 1}) {
                SCOPED_TRACE(::testing::Message()
                             << s.w << "x" << s.h << (skin ? " skin" : " noise") << " invert "
                             << invert);
                const kr::Key k{bpp, key, true};
                HRGN plain = nullptr, fast = nullptr;
                const DWORD rcPlain = kr::BuildPlain(dib, &plain, k, invert);
                const DWORD rcFast = kr::BuildFast(dib, &fast, k, invert, kr::kKernels.Active());
                EXPECT_EQ(rcPlain, rcFast);
                const bool same =
                    SameRects(RectsOf(plain), RectsOf(fast)) && (!plain || EqualRgn(plain, fast));
                DeleteObject(plain);
                DeleteObject(fast);
                ASSERT_TRUE(same);
            }
        }
    }
    // A key marked as one no pixel can hold, and a key the image lacks: both builders refuse
    // alike and set no region.
    const CDibEdit plainImage = Make(rng, c, 70, 3, {5});
    for (const kr::Key k : {kr::Key{bpp, 5, false}, kr::Key{bpp, 6, true}}) {
        HRGN plain = nullptr, fast = nullptr;
        EXPECT_EQ(kr::BuildPlain(plainImage, &plain, k, 0), DIBERR_REGIONFAILED);
        EXPECT_EQ(kr::BuildFast(plainImage, &fast, k, 0, kr::kKernels.Active()),
                  DIBERR_REGIONFAILED);
        EXPECT_EQ(plain, nullptr);
        EXPECT_EQ(fast, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Depths, RegionTwins,
    ::testing::Combine(::testing::ValuesIn(kEveryLevel),
                       ::testing::Values(KeyedCase{8, false}, KeyedCase{16, false},
                                         KeyedCase{16, true}, KeyedCase{24, false})),
    [](const auto& test) {
        const KeyedCase& c = std::get<1>(test.param);
        return LevelName(std::get<0>(test.param)) + "_" + std::to_string(c.bitCount) +
               (c.rgb565 ? "Bit565" : "Bit");
    });

// Unscaled 24-bit drawing to a surface, the path of every window paint, at every level: each
// surface pixel inside the area shows its picture pixel and every other keeps its colour, for
// widths and left edges that leave each possible remainder of the vector steps. The bits are
// allocated to their exact size, so a read past the last pixel is caught.
class DrawTwins : public AtSimdLevel<> {};

TEST_P(DrawTwins, UnscaledRowsShowTheirPixels) {
    constexpr std::uint32_t kBlank = 0x123456;
    std::mt19937 rng(4242);
    for (int w : Widths()) {
        const int h = 1 + static_cast<int>(rng() % 3);
        const CDibEdit dib = RandomDib(rng, 24, w, h, {.values = RandomValues(rng, 6)});
        for (int left : {0, 1, 2, 3}) {
            if (left >= w)
                continue;
            SCOPED_TRACE(::testing::Message() << "width " << w << " left " << left);
            veneer::Surface surface(w + 4, h + 2, kBlank);
            HDC dc = veneer::CreateSurfaceDC(&surface, POINT{0, 0}, nullptr);
            const CRect dest(2, 1, 2 + w - left, 1 + h), source(left, 0, w, h);
            const_cast<CDibEdit&>(dib).Draw(dc, &dest, &source);
            DeleteDC(dc);
            for (int y = 0; y < surface.height; ++y)
                for (int x = 0; x < surface.width; ++x) {
                    const bool inside = dest.PtInRect(CPoint(x, y));
                    const std::uint32_t want = inside ? PixelAt(dib, x - 2 + left, y - 1) : kBlank;
                    ASSERT_EQ(surface.At(x, y), want) << "at " << x << "," << y;
                }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, DrawTwins, ::testing::ValuesIn(kEveryLevel), LevelParamName);

} // namespace
