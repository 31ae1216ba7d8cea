// Every editing operation on a hostile loaded picture, run once with the plain workers and
// again with the SIMD workers at each instruction-set level the processor has; the bytes
// every run produces (result codes, headers, pixels, region rectangles) must be the same.
// The one documented difference, the rounding of the 24-bit direct blend's SIMD twin, is
// checked against its own formula instead.
//
// Input: eight parameter bytes, then a BMP file.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_common.h"
#include "veneer/platform/base/cpufeatures.h"
#include "veneer/platform/base/file.h"
#include "veneer/platform/gdi/region.h"

namespace {

constexpr std::size_t kParams = 8;
// Large pictures are loaded but not edited: every run copies them a few dozen times.
constexpr DWORD kMaxEditedBytes = 256u << 10;

class Transcript {
public:
    void Code(DWORD code) { Put(&code, sizeof code); }
    void Image(const CDib& dib) {
        Code(dib.IsEmpty() ? 0u : 1u);
        if (dib.IsEmpty())
            return;
        Put(dib.GetBmpInfoAddress(), 40 + static_cast<std::size_t>(dib.GetColorEntrySize()));
        Put(dib.GetBmpBitsAddress(), dib.GetBitsSize());
    }
    void Rects(const std::vector<RECT>& rects) {
        Code(static_cast<DWORD>(rects.size()));
        if (!rects.empty())
            Put(rects.data(), rects.size() * sizeof(RECT));
    }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    void Put(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        bytes_.insert(bytes_.end(), b, b + n);
    }
    std::vector<std::uint8_t> bytes_;
};

struct Params {
    DWORD key;
    CPoint at;
    CRect area;
    BYTE alpha;
    int phase;
    int weights[9];
    int divisor;
    int bias;
    int delta;
};

Params ParamsFrom(const std::uint8_t* p) {
    Params q{};
    q.key = RGB(p[0], p[1], p[2]);
    q.at = CPoint(static_cast<std::int8_t>(p[3]) / 8, static_cast<std::int8_t>(p[4]) / 8);
    q.area = CRect(p[5] % 5, p[6] % 5, p[5] % 5 + 1 + p[7] % 9, p[6] % 5 + 1 + p[3] % 9);
    q.alpha = p[0] ^ p[7];
    q.phase = p[1] & 1;
    for (int i = 0; i < 9; ++i)
        q.weights[i] = static_cast<std::int8_t>(p[i % kParams] + 31 * i) / 16;
    q.divisor = static_cast<std::int8_t>(p[2]) / 4;
    q.bias = static_cast<std::int8_t>(p[4]);
    q.delta = static_cast<std::int8_t>(p[6]);
    return q;
}

// The other operand of the two-image operations: the picture with its pixels changed, so
// that the composition is not with an identical copy.
CDibEdit Partner(const CDibEdit& picture) {
    CDibEdit other;
    other.CopyDib(const_cast<CDibEdit&>(picture));
    for (DWORD i = 0; i < other.GetBitsSize(); ++i)
        other.GetBmpBitsAddress()[i] ^= static_cast<BYTE>(0x5A + i * 3);
    return other;
}

// The 24-bit direct blend, kept out of the transcript: returns the produced image.
CDibEdit DirectBlend24(const CDibEdit& a, const CDibEdit& b, BYTE alpha, DWORD* code) {
    CDibEdit out;
    out.CopyDib(const_cast<CDibEdit&>(a));
    *code = out.AlphaBlendDirect(const_cast<CDibEdit&>(a), const_cast<CDibEdit&>(b), alpha);
    return out;
}

void Run(const CDibEdit& picture, const Params& q, Transcript& t) {
    auto fresh = [&]() {
        CDibEdit c;
        c.CopyDib(const_cast<CDibEdit&>(picture));
        return c;
    };
    // Conversions.
    {
        CDibEdit c = fresh();
        t.Code(c.ConvertTo24BitPerPixel());
        t.Image(c);
        for (DWORD format : {DIBFMT_RGB555, DIBFMT_RGB565}) {
            CDibEdit d = fresh();
            t.Code(d.ConvertTo16BitPerPixel(format));
            t.Image(d);
            CDibEdit e = c;
            t.Code(e.ConvertTo16BitPerPixel(format));
            t.Image(e);
        }
    }
    // Composition with itself, with another picture, and the three-image form.
    CDibEdit partner = Partner(picture);
    for (int transparent : {0, 1}) {
        CDibEdit c = fresh();
        CDibEdit self = fresh();
        CPoint at = q.at;
        CRect area = q.area;
        t.Code(c.CombineDib(self, q.key, &at, &area, transparent));
        t.Image(c);
        t.Code(static_cast<DWORD>(at.x));
        t.Code(static_cast<DWORD>(area.right));
        CDibEdit d = fresh();
        at = q.at;
        t.Code(d.CombineDib(partner, q.key, &at, nullptr, transparent));
        t.Image(d);
        CDibEdit three;
        at = q.at;
        area = q.area;
        t.Code(three.CombineDib(partner, d, q.key, &at, &area, transparent));
        t.Image(three);
        CDibEdit inPlace = fresh();
        at = q.at;
        t.Code(inPlace.CombineDib(inPlace, partner, q.key, &at, nullptr, transparent));
        t.Image(inPlace);
        // The picture laid onto itself: source and target are the same block.
        CDibEdit same = fresh();
        at = q.at;
        area = q.area;
        t.Code(same.CombineDib(same, q.key, &at, &area, transparent));
        t.Image(same);
        CDibEdit sameThree = fresh();
        at = q.at;
        t.Code(sameThree.CombineDib(sameThree, sameThree, q.key, &at, nullptr, transparent));
        t.Image(sameThree);
    }
    // A 32-bit picture blends onto a 24-bit one by its alpha.
    if (picture.GetBitCount() == 32) {
        CDibEdit back;
        if (back.Create(picture.GetWidth(), picture.GetHeight(), 24, q.key, 0) == DIBERR_NONE) {
            CDibEdit whole = back;
            CDibEdit src = fresh();
            t.Code(whole.AlphaBlend(src));
            t.Image(whole);
            CRect dest = q.area, from = q.area;
            t.Code(back.AlphaBlend(src, dest, from));
            t.Image(back);
        }
        CDibEdit onto;
        if (onto.Create(9, 7, 24, q.key, 0) == DIBERR_NONE) {
            CPoint at = q.at;
            CDibEdit src = fresh();
            t.Code(onto.CombineDib(src, q.key, &at, nullptr, 0));
            t.Image(onto);
        }
    }
    // Region from a key colour: the key as given and the colour of the first pixel.
    DWORD first = 0;
    CDibEdit probe = fresh();
    t.Code(probe.GetColorFromPoint(CPoint(0, 0), &first));
    t.Code(first);
    for (DWORD key : {q.key, first})
        for (int invert : {0, 1}) {
            CDibEdit c = fresh();
            HRGN rgn = nullptr;
            t.Code(c.CreateRegionFromScanLine(&rgn, key, invert));
            if (rgn) {
                t.Rects(veneer::GetRegionRects(rgn));
                DeleteObject(rgn);
            }
        }
    // Crop, mirror, join, interlace.
    {
        CDibEdit c;
        CRect area = q.area;
        t.Code(c.CropFrom(const_cast<CDibEdit&>(picture), &area));
        t.Image(c);
        CDibEdit self = fresh();
        area = q.area;
        t.Code(self.CropFrom(self, &area));
        t.Image(self);
        CDibEdit v = fresh();
        t.Code(v.InvertDibVert());
        t.Code(v.InvertDibHorz());
        t.Image(v);
        CDibEdit h = fresh();
        t.Code(h.JoinHorz(c, q.key));
        t.Image(h);
        CDibEdit w = fresh();
        t.Code(w.JoinVert(partner, q.key));
        t.Image(w);
        CDibEdit i1, i2;
        t.Code(i1.CreateHorzInterlaceFrom(const_cast<CDibEdit&>(picture), q.phase, q.key));
        t.Image(i1);
        t.Code(i2.CreateVertInterlaceFrom(const_cast<CDibEdit&>(picture), !q.phase, q.key));
        t.Image(i2);
        // The per-depth forms, each also handed a picture of another depth.
        using Interlace = DWORD (CDibEdit::*)(CDibEdit&, int, DWORD);
        for (Interlace op :
             {&CDibEdit::Create8BitHorzInterlaceFrom, &CDibEdit::Create16BitHorzInterlaceFrom,
              &CDibEdit::Create24BitHorzInterlaceFrom, &CDibEdit::Create8BitVertInterlaceFrom,
              &CDibEdit::Create16BitVertInterlaceFrom, &CDibEdit::Create24BitVertInterlaceFrom}) {
            CDibEdit d = fresh();
            t.Code((d.*op)(const_cast<CDibEdit&>(picture), q.phase, q.key));
            t.Image(d);
        }
        // Colour entries from the changed copy, and from a picture that has none.
        CDibEdit table = fresh();
        t.Code(table.CopyColorTable(partner));
        t.Image(table);
        t.Code(table.CopyColorTable(h));
        t.Image(table);
    }
    // Blends, mask, fade and filter, at the picture's own depth and at 24 bits.
    for (int to24 : {0, 1}) {
        CDibEdit c = fresh();
        CDibEdit other = partner;
        if (to24) {
            c.ConvertTo24BitPerPixel();
            other.ConvertTo24BitPerPixel();
        }
        CDibEdit a = c;
        t.Code(a.AlphaBlend(other, q.alpha));
        t.Image(a);
        if (c.GetBitCount() != 24) {
            CDibEdit d = c;
            t.Code(d.AlphaBlendDirect(c, other, q.alpha));
            t.Image(d);
        }
        CDibEdit m = c;
        t.Code(m.MaskImage50(q.key, q.phase));
        t.Image(m);
        CDibEdit f = c;
        t.Code(f.FadeDib(q.delta));
        t.Image(f);
        CDibEdit g = c;
        int weights[9];
        std::memcpy(weights, q.weights, sizeof weights);
        t.Code(g.FilterDib(weights, q.divisor, q.bias));
        t.Image(g);
    }
}

void Check(bool ok) {
    if (!ok)
        std::abort();
}

// The 24-bit direct blend: the plain worker truncates toward zero, the SIMD one rounds down.
void CheckDirectBlend(const CDibEdit& a, const CDibEdit& b, BYTE alpha, const CDibEdit& out,
                      DWORD code, bool simd) {
    if (code != DIBERR_NONE)
        return;
    const int stride = a.GetStride();
    const int rowBytes = a.GetWidth() * 3;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < rowBytes; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * stride + x;
            const int va = a.GetBmpBitsAddress()[i], vb = b.GetBmpBitsAddress()[i];
            const int want =
                simd ? (va * alpha + vb * (256 - alpha)) >> 8 : vb + (va - vb) * alpha / 256;
            Check(out.GetBmpBitsAddress()[i] == want);
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kParams)
        return 0;
    const Params q = ParamsFrom(data);
    CDibEdit picture;
    {
        CMemFile in(data + kParams, size - kParams);
        if (picture.Load(in, FALSE) != DIBERR_NONE)
            return 0;
    }
    if (picture.GetBitsSize() > kMaxEditedBytes)
        return 0;

    const int savedMMX = CDibEdit::m_bMMXEnabled;
    const veneer::SimdLevel savedCeiling = veneer::SetSimdCeiling(veneer::SimdLevel::Avx2);
    struct Config {
        int mmx;
        veneer::SimdLevel ceiling;
    } configs[] = {{0, veneer::SimdLevel::Avx2},
                   {1, veneer::SimdLevel::None},
                   {1, veneer::SimdLevel::Sse2},
                   {1, veneer::SimdLevel::Avx2}};
    std::vector<std::uint8_t> reference;
    CDibEdit a = picture, b = Partner(picture);
    a.ConvertTo24BitPerPixel();
    b.ConvertTo24BitPerPixel();
    for (const Config& c : configs) {
        CDibEdit::m_bMMXEnabled = c.mmx;
        veneer::SetSimdCeiling(c.ceiling);
        Transcript t;
        Run(picture, q, t);
        if (reference.empty())
            reference = t.Bytes();
        else
            Check(t.Bytes() == reference);
        if (a.GetBitCount() == 24) {
            DWORD code = 0;
            const CDibEdit out = DirectBlend24(a, b, q.alpha, &code);
            CheckDirectBlend(a, b, q.alpha, out, code, c.mmx != 0);
        }
    }
    // The dither draws on the clock, so its bytes are not compared; it must just be sound.
    CDibEdit dithered = a;
    dithered.Dither24To16BitPerPixel(data[0] & 1 ? DIBFMT_RGB565 : DIBFMT_RGB555);
    CDibEdit::m_bMMXEnabled = savedMMX;
    veneer::SetSimdCeiling(savedCeiling);
    veneer::fuzz::Exercise(picture);
    return 0;
}
