#include "veneer/platform/gdi/brush.h"

#include <array>
#include <cstring>

#include "veneer/platform/gdi/internal/gdiimpl.h"

namespace veneer::gdi {
namespace {

// The classic desktop scheme; tooltips rely on COLOR_INFOBK being a light yellow.
constexpr std::array<COLORREF, 31> kSysColors = {
    RGB(212, 208, 200), // COLOR_SCROLLBAR
    RGB(58, 110, 165),  // COLOR_BACKGROUND
    RGB(10, 36, 106),   // COLOR_ACTIVECAPTION
    RGB(128, 128, 128), // COLOR_INACTIVECAPTION
    RGB(212, 208, 200), // COLOR_MENU
    RGB(255, 255, 255), // COLOR_WINDOW
    RGB(0, 0, 0),       // COLOR_WINDOWFRAME
    RGB(0, 0, 0),       // COLOR_MENUTEXT
    RGB(0, 0, 0),       // COLOR_WINDOWTEXT
    RGB(255, 255, 255), // COLOR_CAPTIONTEXT
    RGB(212, 208, 200), // COLOR_ACTIVEBORDER
    RGB(212, 208, 200), // COLOR_INACTIVEBORDER
    RGB(128, 128, 128), // COLOR_APPWORKSPACE
    RGB(10, 36, 106),   // COLOR_HIGHLIGHT
    RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    RGB(212, 208, 200), // COLOR_BTNFACE
    RGB(128, 128, 128), // COLOR_BTNSHADOW
    RGB(128, 128, 128), // COLOR_GRAYTEXT
    RGB(0, 0, 0),       // COLOR_BTNTEXT
    RGB(212, 208, 200), // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
    RGB(64, 64, 64),    // COLOR_3DDKSHADOW
    RGB(212, 208, 200), // COLOR_3DLIGHT
    RGB(0, 0, 0),       // COLOR_INFOTEXT
    RGB(255, 255, 225), // COLOR_INFOBK
    RGB(0, 0, 0),       // 25: unused
    RGB(0, 0, 128),     // COLOR_HOTLIGHT
    RGB(166, 202, 240), // COLOR_GRADIENTACTIVECAPTION
    RGB(192, 192, 192), // COLOR_GRADIENTINACTIVECAPTION
    RGB(49, 106, 197),  // COLOR_MENUHILIGHT
    RGB(236, 233, 216), // COLOR_MENUBAR
};

// Accepts 0 to 30 except 25, the hole in the table, so callers may index kSysColors directly after
// this check.
bool IsSysColorIndex(int index) {
    return index >= 0 && index < static_cast<int>(kSysColors.size()) && index != 25;
}

HBRUSH__* MakeBrush(UINT style, COLORREF color, bool stock) {
    auto brush = std::make_unique<HBRUSH__>();
    brush->style = style;
    // Drops the top byte of the COLORREF, leaving plain red, green and blue.
    brush->color = color & 0xFFFFFF;
    brush->stock = stock;
    return static_cast<HBRUSH__*>(MakeGdiHandle<HBRUSH>(std::move(brush)));
}

} // namespace

// The array order must match the stock indexes WHITE_BRUSH (0) to NULL_BRUSH (5). The brushes are
// made once, on the first call.
HBRUSH__* StockBrush(int index) {
    static const std::array<HBRUSH__*, 6> stock = {
        MakeBrush(BS_SOLID, RGB(255, 255, 255), true),
        MakeBrush(BS_SOLID, RGB(192, 192, 192), true),
        MakeBrush(BS_SOLID, RGB(128, 128, 128), true),
        MakeBrush(BS_SOLID, RGB(64, 64, 64), true),
        MakeBrush(BS_SOLID, RGB(0, 0, 0), true),
        MakeBrush(BS_NULL, 0, true),
    };
    return index >= 0 && index < static_cast<int>(stock.size()) ? stock[index] : nullptr;
}

bool BrushColor(HBRUSH brush, COLORREF* color) {
    // Window classes name a system colour as (HBRUSH)(index + 1).
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    // Values 1 to 31 are taken as system colours before any handle lookup. For example (HBRUSH)6
    // reads entry 5, COLOR_WINDOW, while 26 maps to the unused index 25 and fails.
    if (value > 0 && value <= kSysColors.size()) {
        if (!IsSysColorIndex(static_cast<int>(value) - 1))
            return false;
        *color = kSysColors[value - 1];
        return true;
    }
    const HBRUSH__* b = LookupGdi<HBRUSH__>(brush);
    return b && BrushColor(*b, color);
}

bool BrushColor(const HBRUSH__& brush, COLORREF* color) {
    // A brush that is not solid has no single colour; color is then left untouched.
    if (brush.style != BS_SOLID)
        return false;
    *color = brush.color;
    return true;
}

// Expects area in surface coordinates and pixel in the surface's format, so callers convert with
// ToSurface and ToPixel first.
void FillSurfaceRect(HDC__& dc, const RECT& area, std::uint32_t pixel) {
    ForEachClipped(dc, area, [&](const RECT& piece) {
        for (LONG y = piece.top; y < piece.bottom; ++y)
            std::fill(dc.surface->Row(y) + piece.left, dc.surface->Row(y) + piece.right, pixel);
    });
    // Must follow the fill: it reduces the written pixels to the colours a low-depth bitmap can
    // hold.
    QuantizeArea(dc, area);
}

} // namespace veneer::gdi

int HBRUSH__::Describe(int size, void* out) const {
    // A null buffer asks for the size needed; a buffer that is too small gets nothing.
    if (!out)
        return sizeof(LOGBRUSH);
    if (size < static_cast<int>(sizeof(LOGBRUSH)))
        return 0;
    const LOGBRUSH lb{style, color, 0};
    std::memcpy(out, &lb, sizeof lb);
    return sizeof(LOGBRUSH);
}

HBRUSH CreateSolidBrush(COLORREF color) {
    return veneer::gdi::MakeBrush(BS_SOLID, color, false);
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    HDC__* d = veneer::gdi::LookupDC(dc);
    if (!d || !rect)
        return 0;
    COLORREF color;
    if (!veneer::gdi::BrushColor(brush, &color))
        return veneer::LookupGdi<HBRUSH__>(brush) ? 1 : 0;
    veneer::gdi::FillSurfaceRect(*d, veneer::gdi::ToSurface(*d, *rect),
                                 veneer::gdi::ToPixel(color));
    return 1;
}

DWORD GetSysColor(int index) {
    return veneer::gdi::IsSysColorIndex(index) ? veneer::gdi::kSysColors[index] : 0;
}

HBRUSH GetSysColorBrush(int index) {
    static std::array<HBRUSH__*, veneer::gdi::kSysColors.size()> brushes{};
    if (!veneer::gdi::IsSysColorIndex(index))
        return nullptr;
    if (!brushes[index])
        brushes[index] = veneer::gdi::MakeBrush(BS_SOLID, veneer::gdi::kSysColors[index], true);
    return brushes[index];
}
