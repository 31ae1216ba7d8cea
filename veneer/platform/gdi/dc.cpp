#include <unordered_map>
#include <utility>

#include "veneer/platform/gdi/internal/gdiimpl.h"
#include "veneer/platform/gdi/region.h"
#include "veneer/platform/gdi/stockobj.h"
#include "veneer/platform/internal/gdi_hooks.h"

namespace veneer::gdi {
namespace {

std::unordered_map<HDC, std::unique_ptr<HDC__>>& DCs() {
    // A local static is built on first use, so the table exists even for a DC created during
    // static initialization elsewhere.
    static std::unordered_map<HDC, std::unique_ptr<HDC__>> dcs;
    return dcs;
}

WindowDCHook g_windowHook = nullptr;
ScreenSurfaceHook g_screenHook = nullptr;
DCDeletedHook g_deletedHook = nullptr;

template <typename T>
void Reselect(T*& slot, T* object) {
    // Taking the new hold before dropping the old one keeps an object alive when it is selected
    // again into the slot it already occupies.
    HoldGdiObject(object);
    T* old = slot;
    slot = object;
    ReleaseGdiObject(old);
}

// Memory DCs draw into their bitmap's pixels, so the surface follows the selection.
void SelectBitmap(HDC__& dc, HDC handle, HBITMAP__* bitmap) {
    // selectedInto records which DC holds a bitmap, and SelectObject refuses one held by another
    // DC. The outgoing bitmap must therefore be unmarked.
    if (dc.bitmap)
        dc.bitmap->selectedInto = nullptr;
    bitmap->selectedInto = handle;
    Reselect(dc.bitmap, bitmap);
    dc.surface = &bitmap->pixels;
    // Must come after the surface changes, because the clip is bounded by the new surface's size.
    UpdateClip(dc);
}

} // namespace

HDC__* LookupDC(HDC dc) {
    auto it = DCs().find(dc);
    return it == DCs().end() ? nullptr : it->second.get();
}

// A DC that is not a memory DC must arrive with its surface set, since UpdateClip reads its size.
// A memory DC gets its surface from the stock bitmap.
HDC RegisterDC(std::unique_ptr<HDC__> dc) {
    Reselect(dc->font, StockFont(SYSTEM_FONT));
    Reselect(dc->brush, StockBrush(WHITE_BRUSH));
    Reselect(dc->palette, StockPalette());
    // Taken before the move below empties the pointer; the object's address does not change with
    // the move.
    HDC handle = static_cast<HDC>(dc.get());
    if (dc->memory)
        SelectBitmap(*dc, handle, StockBitmap());
    else
        UpdateClip(*dc);
    DCs()[handle] = std::move(dc);
    return handle;
}

bool IsLiveDC(HDC dc) {
    return LookupDC(dc) != nullptr;
}

void SetWindowDCHook(WindowDCHook hook) {
    g_windowHook = hook;
}
void SetScreenSurfaceHook(ScreenSurfaceHook hook) {
    g_screenHook = hook;
}
void SetDCDeletedHook(DCDeletedHook hook) {
    g_deletedHook = hook;
}

Surface& ScreenSurface() {
    // The scratch surface lives until the program ends, so what is drawn through one screen DC is
    // still there for the next.
    static Surface scratch(1024, 768);
    if (g_screenHook)
        if (Surface* s = g_screenHook())
            return *s;
    return scratch;
}

} // namespace veneer::gdi

namespace veneer {

std::size_t LiveDCCount() {
    return gdi::DCs().size();
}

HDC CreateSurfaceDC(Surface* surface, POINT origin, HRGN clip) {
    if (!surface)
        return nullptr;
    auto dc = std::make_unique<HDC__>();
    dc->surface = surface;
    dc->origin = origin;
    if (clip) {
        RECT box;
        if (GetRgnBox(clip, &box) == ERROR)
            return nullptr;
        dc->baseClip = GetRegionRects(clip);
    }
    return gdi::RegisterDC(std::move(dc));
}

} // namespace veneer

HDC__::~HDC__() {
    // Done while the DC's own hold still keeps the bitmap alive; afterwards the bitmap can be
    // selected into another DC.
    if (bitmap)
        bitmap->selectedInto = nullptr;
    veneer::ReleaseGdiObject(bitmap);
    veneer::ReleaseGdiObject(font);
    veneer::ReleaseGdiObject(brush);
    veneer::ReleaseGdiObject(palette);
}

using veneer::gdi::LookupDC;

namespace {

HDC WindowDC(HWND hwnd, BOOL whole) {
    HDC dc = hwnd ? (veneer::gdi::g_windowHook ? veneer::gdi::g_windowHook(hwnd, whole) : nullptr)
                  : veneer::CreateSurfaceDC(&veneer::gdi::ScreenSurface(), POINT{0, 0}, nullptr);
    if (HDC__* d = LookupDC(dc))
        d->releasable = true;
    return dc;
}

} // namespace

HDC GetDC(HWND hwnd) {
    return WindowDC(hwnd, FALSE);
}
HDC GetWindowDC(HWND hwnd) {
    return WindowDC(hwnd, TRUE);
}

int ReleaseDC(HWND, HDC dc) {
    HDC__* d = LookupDC(dc);
    if (!d || !d->releasable)
        return 0;
    DeleteDC(dc);
    return 1;
}

HDC CreateCompatibleDC(HDC dc) {
    if (dc && !LookupDC(dc))
        return nullptr;
    auto memory = std::make_unique<HDC__>();
    memory->memory = true;
    return veneer::gdi::RegisterDC(std::move(memory));
}

BOOL DeleteDC(HDC dc) {
    auto it = veneer::gdi::DCs().find(dc);
    if (it == veneer::gdi::DCs().end())
        return FALSE;
    if (veneer::gdi::g_deletedHook)
        veneer::gdi::g_deletedHook(dc);
    veneer::gdi::DCs().erase(it);
    return TRUE;
}

int GetDeviceCaps(HDC dc, int index) {
    if (!LookupDC(dc))
        return 0;
    const veneer::Surface& screen = veneer::gdi::ScreenSurface();
    switch (index) {
    case TECHNOLOGY:
        return DT_RASDISPLAY;
    case HORZRES:
        return screen.width;
    case VERTRES:
        return screen.height;
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case NUMCOLORS:
        return -1;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    case SIZEPALETTE:
    case NUMRESERVED:
        return 0;
    case COLORRES:
        return 24;
    default:
        return 0;
    }
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    HDC__* d = LookupDC(dc);
    veneer::GdiObject* o = veneer::LookupGdiObject(object);
    if (!d || !o)
        return nullptr;
    switch (o->Kind()) {
    case veneer::GdiKind::Bitmap: {
        auto* bitmap = static_cast<HBITMAP__*>(o);
        if (!d->memory || (bitmap->selectedInto && bitmap->selectedInto != dc))
            return nullptr;
        HBITMAP__* old = d->bitmap;
        if (bitmap != old)
            veneer::gdi::SelectBitmap(*d, dc, bitmap);
        return old;
    }
    case veneer::GdiKind::Font: {
        HFONT__* old = d->font;
        veneer::gdi::Reselect(d->font, static_cast<HFONT__*>(o));
        return old;
    }
    case veneer::GdiKind::Brush: {
        HBRUSH__* old = d->brush;
        veneer::gdi::Reselect(d->brush, static_cast<HBRUSH__*>(o));
        return old;
    }
    case veneer::GdiKind::Palette: {
        HPALETTE__* old = d->palette;
        veneer::gdi::Reselect(d->palette, static_cast<HPALETTE__*>(o));
        return old;
    }
    case veneer::GdiKind::Region:
        return reinterpret_cast<HGDIOBJ>(
            static_cast<std::intptr_t>(SelectClipRgn(dc, static_cast<HRGN>(object))));
    default:
        return nullptr;
    }
}

HGDIOBJ GetCurrentObject(HDC dc, UINT kind) {
    HDC__* d = LookupDC(dc);
    if (!d)
        return nullptr;
    switch (kind) {
    case OBJ_BITMAP:
        return d->bitmap;
    case OBJ_FONT:
        return d->font;
    case OBJ_BRUSH:
        return d->brush;
    case OBJ_PAL:
        return d->palette;
    default:
        return nullptr;
    }
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL) {
    // Without this check SelectObject would accept an object of another kind passed as a palette.
    if (!veneer::LookupGdi<HPALETTE__>(palette))
        return nullptr;
    return static_cast<HPALETTE>(SelectObject(dc, palette));
}

UINT RealizePalette(HDC dc) {
    // A valid DC reports 0 because no palette entries are ever remapped.
    return LookupDC(dc) ? 0 : static_cast<UINT>(GDI_ERROR);
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
    HDC__* d = LookupDC(dc);
    if (!d)
        return CLR_INVALID;
    // Clearing the top byte keeps a stored colour from being mistaken for CLR_INVALID when it is
    // returned later.
    return std::exchange(d->textColor, color & 0xFFFFFF);
}

COLORREF GetTextColor(HDC dc) {
    HDC__* d = LookupDC(dc);
    return d ? d->textColor : CLR_INVALID;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
    HDC__* d = LookupDC(dc);
    if (!d)
        return CLR_INVALID;
    return std::exchange(d->bkColor, color & 0xFFFFFF);
}

COLORREF GetBkColor(HDC dc) {
    HDC__* d = LookupDC(dc);
    return d ? d->bkColor : CLR_INVALID;
}

int SetBkMode(HDC dc, int mode) {
    HDC__* d = LookupDC(dc);
    // Rejecting other modes keeps 0 free to mean failure.
    if (!d || (mode != OPAQUE && mode != TRANSPARENT))
        return 0;
    return std::exchange(d->bkMode, mode);
}

int GetBkMode(HDC dc) {
    HDC__* d = LookupDC(dc);
    return d ? d->bkMode : 0;
}
