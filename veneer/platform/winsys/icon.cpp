// Application icons: pictures made from a colour bitmap and its mask (CreateIconIndirect),
// which a window shows where its desktop lists it (WM_SETICON). The window system keeps its
// own copy of the pixels, so the bitmaps may go at once; a window's icon handle stays the
// application's, and one destroyed while still set is simply no longer shown.
#include <memory>
#include <unordered_map>

#include "veneer/platform/backend/internal/entry.h"
#include "veneer/platform/gdi/dc.h"
#include "veneer/platform/gdi/ddb.h"
#include "veneer/platform/gdi/gdiobj.h"
#include "veneer/platform/gdi/stretchdib.h"
#include "veneer/platform/winsys/internal/wndcore.h"
#include "veneer/platform/winsys/messages.h"
#include "veneer/platform/winsys/window.h"

struct HICON__ {
    veneer::backend::WindowIcon picture;
};

namespace veneer::winsys {

using backend::WindowIcon;

namespace {

// Desktops list icons up to this size; a larger picture is a mistake, not an icon.
constexpr int kLargestIcon = 256;

std::unordered_map<HICON, std::unique_ptr<HICON__>>& Icons() {
    static std::unordered_map<HICON, std::unique_ptr<HICON__>> icons;
    return icons;
}

// The bitmap's pixels as 0x00RRGGBB rows, top-down; false when it is no bitmap.
bool ReadPixels(HBITMAP bitmap, int* width, int* height, std::vector<std::uint32_t>* out) {
    BITMAP info{};
    if (!bitmap || GetObjectA(bitmap, sizeof info, &info) != sizeof info || info.bmWidth <= 0 ||
        info.bmHeight <= 0)
        return false;
    *width = info.bmWidth;
    *height = info.bmHeight;
    out->assign(static_cast<std::size_t>(info.bmWidth) * info.bmHeight, 0);
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = info.bmWidth;
    bmi.bmiHeader.biHeight = -info.bmHeight;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    HDC dc = CreateCompatibleDC(nullptr);
    const int lines = dc ? GetDIBits(dc, bitmap, 0, static_cast<UINT>(info.bmHeight), out->data(),
                                     &bmi, DIB_RGB_COLORS)
                         : 0;
    if (dc)
        DeleteDC(dc);
    return lines == info.bmHeight;
}

} // namespace

HICON Icon(const ICONINFO& info) {
    WindowIcon picture;
    std::vector<std::uint32_t> colour, mask;
    int maskWidth = 0, maskHeight = 0;
    if (!ReadPixels(info.hbmColor, &picture.width, &picture.height, &colour) ||
        picture.width > kLargestIcon || picture.height > kLargestIcon)
        return nullptr;
    // Without a mask the picture is opaque; with one, it must be the picture's size.
    if (info.hbmMask && (!ReadPixels(info.hbmMask, &maskWidth, &maskHeight, &mask) ||
                         maskWidth != picture.width || maskHeight != picture.height))
        return nullptr;
    picture.argb.resize(colour.size());
    for (std::size_t i = 0; i < colour.size(); ++i) {
        // A white mask pixel lets the desktop show through.
        const bool clear = !mask.empty() && (mask[i] & 0xFFFFFF) != 0;
        picture.argb[i] = clear ? 0 : 0xFF000000u | (colour[i] & 0xFFFFFF);
    }
    auto icon = std::make_unique<HICON__>(HICON__{std::move(picture)});
    HICON handle = icon.get();
    Icons().emplace(handle, std::move(icon));
    return handle;
}

const WindowIcon* IconPicture(HICON icon) {
    auto it = Icons().find(icon);
    return it == Icons().end() ? nullptr : &it->second->picture;
}

LRESULT SetIcon(HWND hwnd, WPARAM which, HICON icon) {
    Window* w = Find(hwnd);
    if (!w || (which != ICON_SMALL && which != ICON_BIG))
        return 0;
    HICON& slot = w->icons[which];
    HICON previous = slot;
    slot = icon;
    if (previous != icon)
        NotifyIcon(hwnd);
    return reinterpret_cast<LRESULT>(previous);
}

LRESULT GetIcon(HWND hwnd, WPARAM which) {
    const Window* w = Find(hwnd);
    return w && (which == ICON_SMALL || which == ICON_BIG)
               ? reinterpret_cast<LRESULT>(w->icons[which])
               : 0;
}

bool IconInfo(HICON icon, ICONINFO* info) {
    const WindowIcon* p = IconPicture(icon);
    if (!p)
        return false;
    const int stride = (p->width + 15) / 16 * 2; // 1-bit rows padded to 2 bytes
    std::vector<BYTE> mask(static_cast<std::size_t>(stride) * p->height, 0);
    std::vector<std::uint32_t> colour(p->argb.size());
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            const std::uint32_t v = p->argb[static_cast<std::size_t>(y) * p->width + x];
            colour[static_cast<std::size_t>(y) * p->width + x] = v & 0xFFFFFF;
            if (!(v >> 24))
                mask[static_cast<std::size_t>(y) * stride + x / 8] |=
                    static_cast<BYTE>(0x80 >> (x % 8));
        }
    HBITMAP hbmMask = CreateBitmap(p->width, p->height, 1, 1, mask.data());
    HBITMAP hbmColor = CreateBitmap(p->width, p->height, 1, 32, colour.data());
    if (!hbmMask || !hbmColor) {
        if (hbmMask)
            DeleteObject(hbmMask);
        if (hbmColor)
            DeleteObject(hbmColor);
        return false;
    }
    *info = ICONINFO{TRUE, static_cast<DWORD>(p->width / 2), static_cast<DWORD>(p->height / 2),
                     hbmMask, hbmColor};
    return true;
}

bool ForgetIcon(HICON icon) {
    if (Icons().erase(icon) == 0)
        return false;
    // Windows still naming it show none now.
    for (HWND top : S().topLevel)
        if (const Window* w = Find(top);
            w && (w->icons[ICON_SMALL] == icon || w->icons[ICON_BIG] == icon))
            NotifyIcon(top);
    return true;
}

} // namespace veneer::winsys

namespace veneer::backend {

std::vector<WindowIcon> DescribeIcons(HWND topLevel) {
    std::vector<WindowIcon> icons;
    const winsys::Window* w = winsys::Find(topLevel);
    if (!w || w->parent)
        return icons;
    const HICON big = w->icons[ICON_BIG], small = w->icons[ICON_SMALL];
    if (const WindowIcon* picture = winsys::IconPicture(big))
        icons.push_back(*picture);
    if (const WindowIcon* picture = winsys::IconPicture(small); picture && small != big)
        icons.push_back(*picture);
    return icons;
}

} // namespace veneer::backend

HICON CreateIconIndirect(PICONINFO info) {
    // Only icons: a cursor's hot spot has no place here.
    return info && info->fIcon ? veneer::winsys::Icon(*info) : nullptr;
}

BOOL DestroyIcon(HICON icon) {
    return veneer::winsys::ForgetIcon(icon) ? TRUE : FALSE;
}
