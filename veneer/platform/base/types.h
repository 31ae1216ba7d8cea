// Integer types, handles and helper macros under the window system's own names.
//
// Widths follow 32-bit Windows (DWORD is 32 bits, LONG is 32 bits) because the file
// formats and the public signatures are defined in those terms; the message parameters
// are pointer-sized so that an address fits in them.
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using INT = int;
using BOOL = int;
using CHAR = char;
using UCHAR = unsigned char;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using COLORREF = DWORD; // 0x00BBGGRR
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using DWORD_PTR = std::uintptr_t;

using LPSTR = char*;
using LPCSTR = const char*;
using LPTSTR = char*;
using LPCTSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Handles are distinct opaque pointer types, so that passing a region where a device
// context is expected does not compile.
#define VENEER_DECLARE_HANDLE(name)                                                                \
    struct name##__;                                                                               \
    using name = name##__*

VENEER_DECLARE_HANDLE(HINSTANCE);
VENEER_DECLARE_HANDLE(HRSRC);
VENEER_DECLARE_HANDLE(HGLOBAL);
VENEER_DECLARE_HANDLE(HWND);
VENEER_DECLARE_HANDLE(HDC);
VENEER_DECLARE_HANDLE(HRGN);
VENEER_DECLARE_HANDLE(HBITMAP);
VENEER_DECLARE_HANDLE(HPALETTE);
VENEER_DECLARE_HANDLE(HFONT);
VENEER_DECLARE_HANDLE(HBRUSH);
VENEER_DECLARE_HANDLE(HPEN);
VENEER_DECLARE_HANDLE(HCURSOR);
VENEER_DECLARE_HANDLE(HICON);
VENEER_DECLARE_HANDLE(HACCEL);
VENEER_DECLARE_HANDLE(HMENU);
using HMODULE = HINSTANCE;
using HGDIOBJ = void*;

constexpr BYTE LOBYTE(std::uintptr_t w) {
    return static_cast<BYTE>(w & 0xFF);
}
constexpr BYTE HIBYTE(std::uintptr_t w) {
    return static_cast<BYTE>((w >> 8) & 0xFF);
}
constexpr WORD LOWORD(std::uintptr_t l) {
    return static_cast<WORD>(l & 0xFFFF);
}
constexpr WORD HIWORD(std::uintptr_t l) {
    return static_cast<WORD>((l >> 16) & 0xFFFF);
}
constexpr DWORD MAKELONG(WORD lo, WORD hi) {
    return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16);
}
constexpr WORD MAKEWORD(BYTE lo, BYTE hi) {
    return static_cast<WORD>(lo | (static_cast<WORD>(hi) << 8));
}
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) {
    return static_cast<LPARAM>(MAKELONG(lo, hi));
}
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) {
    return static_cast<WPARAM>(MAKELONG(lo, hi));
}

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) {
    return static_cast<BYTE>(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c) {
    return static_cast<BYTE>((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c) {
    return static_cast<BYTE>((c >> 16) & 0xFF);
}

// Integer resource names: an ID in the low 16 bits of a pointer-sized value.
inline LPCSTR MAKEINTRESOURCEA(WORD id) {
    return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id));
}
#define MAKEINTRESOURCE MAKEINTRESOURCEA
inline bool IS_INTRESOURCE(LPCSTR p) {
    return (reinterpret_cast<std::uintptr_t>(p) >> 16) == 0;
}

#define RT_BITMAP MAKEINTRESOURCEA(2)
#define RT_STRING MAKEINTRESOURCEA(6)
#define RT_ACCELERATOR MAKEINTRESOURCEA(9)
#define RT_CURSOR MAKEINTRESOURCEA(1)

#ifndef MAX_PATH
#define MAX_PATH 260
#endif
