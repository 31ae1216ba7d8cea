// What resizing a window by the mouse exchanges: the sizing hit codes a window may answer
// to WM_NCHITTEST or send with WM_NCLBUTTONDOWN, the edge codes of WM_SIZING and SC_SIZE,
// and the track-size limits a window reports in WM_GETMINMAXINFO.
#pragma once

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
