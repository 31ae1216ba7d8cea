// GetIconInfo for the standard arrow (a colour cursor with its AND mask) and for the icons an
// application made, as bitmaps the caller deletes.
#include <array>
#include <cstring>

#include "veneer/platform/gdi/ddb.h"
#include "veneer/platform/gdi/gdiobj.h"
#include "veneer/platform/winsys/internal/cursor.h"
#include "veneer/platform/winsys/internal/wndcore.h"
#include "veneer/platform/winsys/window.h"

namespace {

constexpr int kMaskStride = veneer::winsys::kCursorSize / 8; // 1-bit rows, already 2-byte aligned

std::array<BYTE, kMaskStride * veneer::winsys::kCursorSize> ArrowMask() {
    std::array<BYTE, kMaskStride * veneer::winsys::kCursorSize> mask;
    // AND mask: a set bit lets the screen show through.
    mask.fill(0xFF);
    for (int y = 0; y < veneer::winsys::kArrowHeight; ++y) {
        const char* row = veneer::winsys::kArrowRows[y];
        for (int x = 0; row[x]; ++x)
            if (row[x] == 'B' || row[x] == 'W')
                mask[y * kMaskStride + x / 8] &= static_cast<BYTE>(~(0x80 >> (x % 8)));
    }
    return mask;
}

std::array<BYTE, 4 * veneer::winsys::kCursorSize * veneer::winsys::kCursorSize> ArrowColour() {
    std::array<BYTE, 4 * veneer::winsys::kCursorSize * veneer::winsys::kCursorSize> colour{};
    for (int y = 0; y < veneer::winsys::kArrowHeight; ++y) {
        const char* row = veneer::winsys::kArrowRows[y];
        for (int x = 0; row[x]; ++x)
            if (row[x] == 'W')
                std::memset(&colour[4 * (y * veneer::winsys::kCursorSize + x)], 0xFF, 3);
    }
    return colour;
}

} // namespace

BOOL GetIconInfo(HCURSOR cursor, PICONINFO info) {
    if (!info || !veneer::winsys::IsArrowCursor(cursor))
        return FALSE;
    const auto mask = ArrowMask();
    const auto colour = ArrowColour();
    HBITMAP hbmMask =
        CreateBitmap(veneer::winsys::kCursorSize, veneer::winsys::kCursorSize, 1, 1, mask.data());
    HBITMAP hbmColor = CreateBitmap(veneer::winsys::kCursorSize, veneer::winsys::kCursorSize, 1, 32,
                                    colour.data());
    if (!hbmMask || !hbmColor) {
        if (hbmMask)
            DeleteObject(hbmMask);
        if (hbmColor)
            DeleteObject(hbmColor);
        return FALSE;
    }
    *info = ICONINFO{FALSE, 0, 0, hbmMask, hbmColor};
    return TRUE;
}

BOOL GetIconInfo(HICON icon, PICONINFO info) {
    if (!info)
        return FALSE;
    if (veneer::winsys::IconInfo(icon, info))
        return TRUE;
    // The standard cursors are icons too.
    return GetIconInfo(reinterpret_cast<HCURSOR>(icon), info);
}
