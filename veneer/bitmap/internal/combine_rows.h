// The composition's kernels (internal): the plain one, which defines every byte, and the
// table of every SIMD level's.
//
// A kernel composes a whole area, row after row, so that whatever it prepares from the key
// (patterns, masks) is prepared once per call: a 32 x 32 sprite has rows of 96 bytes, and
// setting up each of them cost as much as composing it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "veneer/platform/base/internal/simd_dispatch.h"
#include "veneer/platform/base/types.h"

namespace veneer::bitmap::combine {

// The key colour in the source pixels' own form: the colour-table index (8 bits), the 16-bit
// word, or B | G << 8 | R << 16 (24 bits).
struct Key {
    std::uint32_t value;
    bool transparent;
};

// Row r of an image in an area: its first pixel's address plus r times its stride.
struct Rows {
    BYTE* out;
    std::size_t outStride;
    const BYTE* under;
    std::size_t underStride;
    const BYTE* src;
    std::size_t srcStride;
    std::size_t pixels; // per row
    std::size_t rows;
};

// The area: out = under where the source pixel is key-coloured and the key is in use, else
// the source pixel. `out` may be `under` (same address, same stride); neither overlaps `src`.
using Area = void(const Rows& area, Key key);

template <int Bpp>
std::uint32_t ReadPixel(const BYTE* p) {
    std::uint32_t v = 0;
    for (int i = 0; i < Bpp; ++i)
        v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return v;
}

// Calls row(out, under, src) for each row of the area.
template <typename Row>
inline void EachRow(const Rows& a, Row&& row) {
    BYTE* out = a.out;
    const BYTE* under = a.under;
    const BYTE* src = a.src;
    for (std::size_t r = 0; r < a.rows;
         ++r, out += a.outStride, under += a.underStride, src += a.srcStride)
        row(out, under, src);
}

// With the key off every source pixel is taken, which is a plain copy: out never overlaps src.
template <int Bpp>
inline bool CopiedWhole(const Rows& a, Key key) {
    if (key.transparent)
        return false;
    EachRow(a, [n = a.pixels * Bpp](BYTE* out, const BYTE*, const BYTE* src) {
        std::memcpy(out, src, n);
    });
    return true;
}

inline std::uint64_t Load64(const BYTE* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// Eight bytes as a word in the host's order: byte i of the array is byte i of memory.
inline std::uint64_t Word(const BYTE (&bytes)[8]) {
    std::uint64_t v;
    std::memcpy(&v, bytes, 8);
    return v;
}

// The key repeated over a 64-bit word in the pixels' stored byte order, so that a word read
// from the row lines up with it lane by lane on a host of either byte order.
template <int Bpp>
std::uint64_t KeyLanes(std::uint32_t key) {
    BYTE bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<BYTE>(key >> (8 * (i % Bpp)));
    return Word(bytes);
}

// All ones in each lane (of Bpp bytes, 1 or 2) of x that is zero, zero elsewhere: the low bits
// of a lane added to their maximum carry into its top bit exactly when one of them is set,
// and never into the next lane.
template <int Bpp>
std::uint64_t ZeroLanes(std::uint64_t x) {
    constexpr std::uint64_t low = Bpp == 1 ? 0x7F7F7F7F7F7F7F7Full : 0x7FFF7FFF7FFF7FFFull;
    constexpr unsigned shift = 8 * Bpp - 1;
    constexpr std::uint64_t lane = Bpp == 1 ? 0xFF : 0xFFFF;
    const std::uint64_t nonzero = (((x & low) + low) | x) & ~low;
    return ~((nonzero >> shift) * lane);
}

// The plain kernels, which define every byte of the composition. A row is worked in words and
// groups of pixels; the pixels too few for one go one at a time.
//
// One or two bytes per pixel: each 64-bit word is tested against the key and blended by
// masks, with no branch on a pixel's value.
template <int Bpp>
struct PlainKeyed {
    static_assert(Bpp == 1 || Bpp == 2);
    std::uint32_t key;
    std::uint64_t lanes;
    explicit PlainKeyed(std::uint32_t k) : key(k), lanes(KeyLanes<Bpp>(k)) {}

    void Row(BYTE* out, const BYTE* under, const BYTE* src, std::size_t pixels) const {
        std::size_t i = 0;
        for (; i + 8 / Bpp <= pixels; i += 8 / Bpp) {
            const std::uint64_t s = Load64(src + i * Bpp), u = Load64(under + i * Bpp);
            const std::uint64_t o = s ^ ((s ^ u) & ZeroLanes<Bpp>(s ^ lanes));
            std::memcpy(out + i * Bpp, &o, 8);
        }
        for (; i < pixels; ++i) {
            const std::uint32_t s = ReadPixel<Bpp>(src + i * Bpp);
            const std::uint32_t u = ReadPixel<Bpp>(under + i * Bpp);
            const std::uint32_t o = s == key ? u : s;
            for (int c = 0; c < Bpp; ++c)
                out[i * Bpp + c] = static_cast<BYTE>(o >> (8 * c));
        }
    }
};

// Eight bytes as a little-endian word (byte i in bits 8i..8i+7) on a host of either order.
inline std::uint64_t LoadLE64(const BYTE* p) {
    const std::uint64_t v = Load64(p);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return __builtin_bswap64(v);
#else
    return v;
#endif
}

inline void StoreLE64(BYTE* p, std::uint64_t v) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    std::memcpy(p, &v, 8);
}

// Three bytes per pixel fit no word evenly, so the row goes in groups of eight pixels, three
// little-endian words. A pixel can be the key only where its first byte is, and the eight
// first bytes of a group lie in distinct byte places of its three words (0, 3, 6 of the first;
// 1, 4, 7 of the second; 2, 5 of the third), so one word tests them all. Two groups are tested
// at once: where neither can hold the key, the sixteen pixels are the source, stored from the
// words already read. A group that is the key in every byte keeps what is under it. Only the
// groups where key and picture meet are blended by a mask built pixel by pixel, without a
// branch. Sprites are the key in broad areas, so the group tests predict well; on noise they
// cost their mispredictions and give the same bytes.
struct PlainKeyed24 {
    std::uint32_t key;
    std::uint64_t lanes[3];
    std::uint64_t blue; // the key's first byte in every byte
    // Where each word holds a pixel's first byte.
    static constexpr std::uint64_t kFirst[3] = {0x00FF0000FF0000FFull, 0xFF0000FF0000FF00ull,
                                                0x0000FF0000FF0000ull};
    explicit PlainKeyed24(std::uint32_t k) : key(k), blue((k & 0xFF) * 0x0101010101010101ull) {
        for (int w = 0; w < 3; ++w) {
            lanes[w] = 0;
            for (int b = 0; b < 8; ++b)
                lanes[w] |= static_cast<std::uint64_t>(k >> (8 * ((8 * w + b) % 3)) & 0xFF)
                            << (8 * b);
        }
    }

    static constexpr std::uint64_t kHighs = 0x8080808080808080ull;

    // All ones where the pixel (its 24 bits of key difference) is zero.
    static std::uint64_t Is(std::uint64_t difference) {
        return std::uint64_t{0} - static_cast<std::uint64_t>((difference & 0xFFFFFF) == 0);
    }

    // Eight pixels whose key differences are x0..x2: under where the pixel is the key.
    static void Blend(BYTE* out, const BYTE* under, const BYTE* src, std::uint64_t x0,
                      std::uint64_t x1, std::uint64_t x2) {
        const std::uint64_t k0 = Is(x0), k1 = Is(x0 >> 24), k2 = Is(x0 >> 48 | x1 << 16);
        const std::uint64_t k3 = Is(x1 >> 8), k4 = Is(x1 >> 32), k5 = Is(x1 >> 56 | x2 << 8);
        const std::uint64_t k6 = Is(x2 >> 16), k7 = Is(x2 >> 40);
        const std::uint64_t m[3] = {(k0 & 0x0000000000FFFFFFull) | (k1 & 0x0000FFFFFF000000ull) |
                                        (k2 & 0xFFFF000000000000ull),
                                    (k2 & 0x00000000000000FFull) | (k3 & 0x00000000FFFFFF00ull) |
                                        (k4 & 0x00FFFFFF00000000ull) | (k5 & 0xFF00000000000000ull),
                                    (k5 & 0x000000000000FFFFull) | (k6 & 0x000000FFFFFF0000ull) |
                                        (k7 & 0xFFFFFF0000000000ull)};
        for (int w = 0; w < 3; ++w) {
            const std::uint64_t s = LoadLE64(src + 8 * w), u = LoadLE64(under + 8 * w);
            StoreLE64(out + 8 * w, s ^ ((s ^ u) & m[w]));
        }
    }

    void Pixels(BYTE* out, const BYTE* under, const BYTE* src, std::size_t n) const {
        for (std::size_t i = 0; i < n; ++i, out += 3, under += 3, src += 3) {
            const BYTE* from = ReadPixel<3>(src) == key ? under : src;
            const BYTE b = from[0], g = from[1], r = from[2];
            out[0] = b;
            out[1] = g;
            out[2] = r;
        }
    }

    // Bytes of the word that may be zero: exactly those whose top bit is set here, when none
    // below them in the word is zero (enough to say whether any is).
    static std::uint64_t MaybeZero(std::uint64_t x) { return (x - 0x0101010101010101ull) & ~x; }

    static void Store3(BYTE* out, std::uint64_t s0, std::uint64_t s1, std::uint64_t s2) {
        StoreLE64(out, s0);
        StoreLE64(out + 8, s1);
        StoreLE64(out + 16, s2);
    }

    // Eight pixels whose words are s0..s2 and whose first bytes, less the key's, are `firsts`.
    void Group(BYTE* out, const BYTE* under, const BYTE* src, std::uint64_t s0, std::uint64_t s1,
               std::uint64_t s2, std::uint64_t firsts) const {
        if (!(MaybeZero(firsts) & kHighs)) {
            Store3(out, s0, s1, s2);
            return;
        }
        const std::uint64_t x0 = s0 ^ lanes[0], x1 = s1 ^ lanes[1], x2 = s2 ^ lanes[2];
        if (!(x0 | x1 | x2)) {
            if (out != under)
                std::memcpy(out, under, 24);
        } else {
            Blend(out, under, src, x0, x1, x2);
        }
    }

    void Row(BYTE* out, const BYTE* under, const BYTE* src, std::size_t pixels) const {
        // Copies: the stores through BYTE* might otherwise reach the members, which the loop
        // would then read again after each.
        const std::uint64_t b = blue, f0 = kFirst[0], f1 = kFirst[1], f2 = kFirst[2];
        const auto firsts = [&](std::uint64_t w0, std::uint64_t w1, std::uint64_t w2) {
            return ((w0 & f0) | (w1 & f1) | (w2 & f2)) ^ b;
        };
        std::size_t i = 0;
        for (; i + 16 <= pixels; i += 16) {
            const BYTE* s = src + 3 * i;
            BYTE* o = out + 3 * i;
            const std::uint64_t s0 = LoadLE64(s), s1 = LoadLE64(s + 8), s2 = LoadLE64(s + 16);
            const std::uint64_t s3 = LoadLE64(s + 24), s4 = LoadLE64(s + 32), s5 = LoadLE64(s + 40);
            const std::uint64_t fa = firsts(s0, s1, s2), fb = firsts(s3, s4, s5);
            if (!((MaybeZero(fa) | MaybeZero(fb)) & kHighs)) {
                Store3(o, s0, s1, s2);
                Store3(o + 24, s3, s4, s5);
                continue;
            }
            Group(o, under + 3 * i, s, s0, s1, s2, fa);
            Group(o + 24, under + 3 * i + 24, s + 24, s3, s4, s5, fb);
        }
        if (i + 8 <= pixels) {
            const BYTE* s = src + 3 * i;
            const std::uint64_t s0 = LoadLE64(s), s1 = LoadLE64(s + 8), s2 = LoadLE64(s + 16);
            Group(out + 3 * i, under + 3 * i, s, s0, s1, s2, firsts(s0, s1, s2));
            i += 8;
        }
        Pixels(out + 3 * i, under + 3 * i, src + 3 * i, pixels - i);
    }
};

template <int Bpp>
using Plain = std::conditional_t<Bpp == 3, PlainKeyed24, PlainKeyed<Bpp == 3 ? 1 : Bpp>>;

template <int Bpp>
void PlainArea(const Rows& a, Key key) {
    if (CopiedWhole<Bpp>(a, key))
        return;
    const Plain<Bpp> k(key.value);
    EachRow(a, [&](BYTE* out, const BYTE* under, const BYTE* src) {
        k.Row(out, under, src, a.pixels);
    });
}

// One kernel per pixel size, as the workers of each depth use them.
struct Kernels {
    base::simd::Kernel<Area> bpp1 = {};
    base::simd::Kernel<Area> bpp2 = {};
    base::simd::Kernel<Area> bpp3 = {};
    static constexpr auto kEntries = std::tuple{&Kernels::bpp1, &Kernels::bpp2, &Kernels::bpp3};

    Area* For(int bpp) const { return bpp == 1 ? bpp1.fn : bpp == 2 ? bpp2.fn : bpp3.fn; }
};

// The plain level is PlainArea; the SIMD levels are defined beside their kernels.
extern const base::simd::Table<Kernels> kKernels;

} // namespace veneer::bitmap::combine
