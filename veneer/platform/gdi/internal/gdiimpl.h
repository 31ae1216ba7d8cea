// The graphics objects and device contexts behind their handles, shared by the GDI sources.
// Not part of the public surface.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "veneer/platform/gdi/brush.h"
#include "veneer/platform/gdi/dc.h"
#include "veneer/platform/gdi/font.h"
#include "veneer/platform/gdi/palette.h"
#include "veneer/platform/gdi/surface.h"

namespace veneer::gdi {

// Pixels as surfaces hold them, and the conversions to and from COLORREF.
constexpr std::uint32_t ToPixel(COLORREF c) {
    return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}
constexpr COLORREF ToColorRef(std::uint32_t p) {
    return (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
}

// The colour a pixel of a bitmap of this depth can hold that is nearest to p: the picture a
// memory DC draws into keeps only what its bitmap's format can store.
std::uint32_t QuantizePixel(std::uint32_t p, int bitsPixel);

} // namespace veneer::gdi

struct HBITMAP__ : veneer::GdiObject {
    static constexpr veneer::GdiKind kKind = veneer::GdiKind::Bitmap;
    veneer::GdiKind Kind() const override { return kKind; }
    int Describe(int size, void* out) const override;

    int bitsPixel = 32;
    veneer::Surface pixels;
    // The memory DC it is selected into: a bitmap serves one DC at a time.
    HDC selectedInto = nullptr;
};

struct HPALETTE__ : veneer::GdiObject {
    static constexpr veneer::GdiKind kKind = veneer::GdiKind::Palette;
    veneer::GdiKind Kind() const override { return kKind; }
    int Describe(int size, void* out) const override;

    std::vector<PALETTEENTRY> entries;
    bool isDefault = false;
};

struct HBRUSH__ : veneer::GdiObject {
    static constexpr veneer::GdiKind kKind = veneer::GdiKind::Brush;
    veneer::GdiKind Kind() const override { return kKind; }
    int Describe(int size, void* out) const override;

    UINT style = BS_SOLID;
    COLORREF color = 0;
};

struct HFONT__ : veneer::GdiObject {
    static constexpr veneer::GdiKind kKind = veneer::GdiKind::Font;
    veneer::GdiKind Kind() const override { return kKind; }
    int Describe(int size, void* out) const override;

    LOGFONTA logFont{};
    // Index of the resolved face in the text engine's cache.
    int faceId = -1;
};

struct HDC__ {
    // The picture drawn into: a caller's surface, or the pixels of the selected bitmap.
    veneer::Surface* surface = nullptr;
    bool memory = false;
    POINT origin{0, 0};
    // Clips in DC coordinates: the one the DC was made with, and the one selected.
    std::optional<std::vector<RECT>> baseClip;
    std::optional<std::vector<RECT>> userClip;
    // Everything that may be drawn on, in surface coordinates: the surface bounds and both
    // clips, as disjoint rectangles.
    std::vector<RECT> clip;

    HBITMAP__* bitmap = nullptr;
    HFONT__* font = nullptr;
    HBRUSH__* brush = nullptr;
    HPALETTE__* palette = nullptr;
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    // Made by GetDC/GetWindowDC, so ReleaseDC may free it.
    bool releasable = false;

    ~HDC__();
};

namespace veneer::gdi {

// The live DC behind a handle, or null.
HDC__* LookupDC(HDC dc);
// Registers a new DC with the stock font, brush and palette selected.
HDC RegisterDC(std::unique_ptr<HDC__> dc);
// A rectangle from wide coordinates, each kept within +-2^30.
inline RECT ClampedRect(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) {
    auto clamp = [](std::int64_t v) {
        constexpr std::int64_t kFar = 1ll << 30;
        return static_cast<LONG>(v < -kFar ? -kFar : v > kFar ? kFar : v);
    };
    return RECT{clamp(l), clamp(t), clamp(r), clamp(b)};
}
// A DC rectangle in surface coordinates, computed wide and kept within +-2^30 so that no
// caller's coordinates can overflow.
inline RECT ToSurface(const HDC__& dc, const RECT& r) {
    auto clamp = [](std::int64_t v) {
        constexpr std::int64_t kFar = 1ll << 30;
        return static_cast<LONG>(v < -kFar ? -kFar : v > kFar ? kFar : v);
    };
    return RECT{clamp(std::int64_t{r.left} + dc.origin.x), clamp(std::int64_t{r.top} + dc.origin.y),
                clamp(std::int64_t{r.right} + dc.origin.x),
                clamp(std::int64_t{r.bottom} + dc.origin.y)};
}
// Recomputes the effective clip after the surface, origin or a clip changed.
void UpdateClip(HDC__& dc);
// The pieces of a surface rectangle that the clip lets through.
template <typename F>
void ForEachClipped(const HDC__& dc, const RECT& area, F&& f) {
    for (const RECT& c : dc.clip) {
        RECT piece;
        if (IntersectRect(&piece, &c, &area))
            f(piece);
    }
}
// After drawing into a memory DC's bitmap: keeps only what its depth stores.
void QuantizeArea(HDC__& dc, const RECT& area);
// Colour of a solid brush handle (real or system-colour form); false for a null brush.
bool BrushColor(HBRUSH brush, COLORREF* color);
// The same for a brush a DC holds (which may be waiting for deletion).
bool BrushColor(const HBRUSH__& brush, COLORREF* color);
// Fills a surface rectangle (clipped) with a pixel value.
void FillSurfaceRect(HDC__& dc, const RECT& area, std::uint32_t pixel);

// Stock objects made on first use.
HBITMAP__* StockBitmap();
HFONT__* StockFont(int index);
HBRUSH__* StockBrush(int index);
HPALETTE__* StockPalette();
// The screen surface GetDC(nullptr) draws into.
Surface& ScreenSurface();

} // namespace veneer::gdi
