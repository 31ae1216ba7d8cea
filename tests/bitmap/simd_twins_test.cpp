// Every SIMD twin against its plain worker on random images, at every SIMD level this
// processor has (the others are reported as skipped): all bytes of the results must agree,
// padding included. The bits blocks are allocated to their exact size, so the sanitizer
// catches any access past the last row.
#include <cstring>
#include <gtest/gtest.h>
#include <random>

#include "tests/bitmap/dibedit_testing.h"
#include "tests/bitmap/simdlevels.h"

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
        const std::uint32_t v = rng() & (c.rgb565 ? 0xFFFF : 0x7FFF);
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
    return RandomDib(rng, c.bitCount, w, h, values, c.rgb565);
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
    [](const auto& info) {
        const KeyedCase& c = std::get<1>(info.param);
        return LevelName(std::get<0>(info.param)) + "_" + std::to_string(c.bitCount) +
               (c.rgb565 ? "Bit565" : "Bit");
    });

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
                RandomDib(rng, c.sourceBits, w, h, RandomValues(rng, 40), rgb565, entries)};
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
    [](const auto& info) {
        const ConversionCase& c = std::get<1>(info.param);
        return LevelName(std::get<0>(info.param)) + "_From" + std::to_string(c.sourceBits) + "To" +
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

} // namespace
