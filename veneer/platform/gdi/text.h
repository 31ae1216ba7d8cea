// Drawing and measuring text with the DC's font, text colour and background mode.
#pragma once

#include "veneer/platform/base/api.h"
#include "veneer/platform/base/geometry.h"

constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;
constexpr UINT DT_END_ELLIPSIS = 0x8000;

// Draws count bytes of text (count -1: up to the NUL) in the rectangle. Lines break at CR,
// LF or CR LF (not with DT_SINGLELINE), and with DT_WORDBREAK between words that would pass
// the right edge; DT_VCENTER and DT_BOTTOM place a single line. '&' underlines the next
// character and "&&" is one '&' unless DT_NOPREFIX. Tabs advance to the next multiple of
// eight average character widths with DT_EXPANDTABS and are blank otherwise. DT_END_ELLIPSIS
// ends a line that does not fit with "...". DT_CALCRECT only measures: the rectangle's right
// and bottom become those of the text. Returns the text's height, or with DT_VCENTER or
// DT_BOTTOM the distance from the rectangle's top to the text's bottom; 0 on failure.
VENEER_API int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format);
#define DrawText DrawTextA
// The width of the text on one line and the font's cell height.
VENEER_API BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, SIZE* size);
#define GetTextExtentPoint32 GetTextExtentPoint32A
VENEER_API BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count);
#define TextOut TextOutA

struct TEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
using TEXTMETRIC = TEXTMETRICA;
VENEER_API BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);
#define GetTextMetrics GetTextMetricsA
