// Result codes of every bitmap operation (0 is success) and the 16-bit layout codes.
#pragma once

#include "veneer/platform/base/api.h"
#include "veneer/platform/base/types.h"

constexpr DWORD DIBERR_NONE = 0;
constexpr DWORD DIBERR_FILEOPEN = 1;
constexpr DWORD DIBERR_FILEREAD = 2;
constexpr DWORD DIBERR_NOTBMP = 3;
constexpr DWORD DIBERR_NOTWINDIB = 4;
constexpr DWORD DIBERR_FILEWRITE = 5;
constexpr DWORD DIBERR_NOMEMORY = 0x100;
constexpr DWORD DIBERR_NORESOURCE = 0x200;
constexpr DWORD DIBERR_LOADRESOURCE = 0x201;
constexpr DWORD DIBERR_LOCKRESOURCE = 0x202;
constexpr DWORD DIBERR_BADBITCOUNT = 0x300;
constexpr DWORD DIBERR_NOT8BIT = 0x402;
constexpr DWORD DIBERR_NOT16BIT = 0x403;
constexpr DWORD DIBERR_NOT24BIT = 0x404;
constexpr DWORD DIBERR_UNSUPPORTEDDEPTH = 0x405;
constexpr DWORD DIBERR_EMPTY = 0x500;
constexpr DWORD DIBERR_MISMATCH = 0x501;
constexpr DWORD DIBERR_RECTOUTOFRANGE = 0x700;
constexpr DWORD DIBERR_POINTOUTSIDE = 0x800;
constexpr DWORD DIBERR_BADBITMAP = 0x900;
constexpr DWORD DIBERR_NOCOLORTABLE = 0xA00;
constexpr DWORD DIBERR_COLORTABLESIZE = 0xA01;
constexpr DWORD DIBERR_REGIONFAILED = 0xB00;

// 16-bit pixel layouts.
constexpr DWORD DIBFMT_RGB555 = 0x10000000;
constexpr DWORD DIBFMT_RGB565 = 0x10000001;

namespace veneer {

// The code's name ("DIBERR_FILEREAD") and a sentence for people; "unknown result code" for
// values outside the table.
VENEER_API const char* DibErrorName(DWORD code);
VENEER_API const char* DibErrorMessage(DWORD code);

} // namespace veneer
