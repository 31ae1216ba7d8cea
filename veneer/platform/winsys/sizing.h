// What resizing a window by the mouse exchanges: the sizing hit codes a window may answer
// to WM_NCHITTEST or send with WM_NCLBUTTONDOWN, the edge codes of WM_SIZING and SC_SIZE,
// and the track-size limits a window reports in WM_GETMINMAXINFO.
#pragma once

#include <algorithm>
#include <cstdint>

#include "veneer/platform/base/geometry.h"
#include "veneer/platform/base/types.h"

constexpr UINT WM_GETMINMAXINFO = 0x0024;
constexpr UINT WM_SIZING = 0x0214;

// The edges and corners of a window, as hit codes.
constexpr LRESULT HTLEFT = 10;
constexpr LRESULT HTRIGHT = 11;
constexpr LRESULT HTTOP = 12;
constexpr LRESULT HTTOPLEFT = 13;
constexpr LRESULT HTTOPRIGHT = 14;
constexpr LRESULT HTBOTTOM = 15;
constexpr LRESULT HTBOTTOMLEFT = 16;
constexpr LRESULT HTBOTTOMRIGHT = 17;

// The edge being dragged, in WM_SIZING's first parameter and SC_SIZE's low four bits: the
// hit code less 9.
constexpr WPARAM WMSZ_LEFT = 1;
constexpr WPARAM WMSZ_RIGHT = 2;
constexpr WPARAM WMSZ_TOP = 3;
constexpr WPARAM WMSZ_TOPLEFT = 4;
constexpr WPARAM WMSZ_TOPRIGHT = 5;
constexpr WPARAM WMSZ_BOTTOM = 6;
constexpr WPARAM WMSZ_BOTTOMLEFT = 7;
constexpr WPARAM WMSZ_BOTTOMRIGHT = 8;

struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};
using LPMINMAXINFO = MINMAXINFO*;

namespace veneer {

// The largest window the window system makes: its surface holds a 32-bit pixel for each of
// its pixels, so no side is longer than kMaxWindowSide and the whole is no more than
// kMaxWindowBytes. A window asked to be larger is made as large as these allow, as the
// WM_GETMINMAXINFO limits cut a drag; the size loops keep to them too.
constexpr LONG kMaxWindowSide = 16384;
constexpr std::uint64_t kMaxWindowBytes = std::uint64_t{256} << 20;

// A size cut to those bounds: each side to 0 .. kMaxWindowSide, then the height where the
// area is still too large. Negative sides become 0.
constexpr SIZE BoundWindowSize(LONG cx, LONG cy) {
    const LONG w = std::clamp<LONG>(cx, 0, kMaxWindowSide);
    LONG h = std::clamp<LONG>(cy, 0, kMaxWindowSide);
    constexpr std::uint64_t kPixels = kMaxWindowBytes / sizeof(std::uint32_t);
    if (w > 0 && std::uint64_t(w) * std::uint64_t(h) > kPixels)
        h = static_cast<LONG>(kPixels / std::uint64_t(w));
    return SIZE{w, h};
}

} // namespace veneer
