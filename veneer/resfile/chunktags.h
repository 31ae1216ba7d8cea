// Chunk tags of the skin file. A tag is four ASCII characters stored in order and compared as
// one little-endian u32, so the first character is the lowest byte.
#pragma once

#include <string>

#include "veneer/platform/base/api.h"
#include "veneer/platform/base/types.h"

namespace veneer {

constexpr DWORD ChunkTag(const char (&text)[5]) {
    return static_cast<DWORD>(static_cast<BYTE>(text[0])) |
           static_cast<DWORD>(static_cast<BYTE>(text[1])) << 8 |
           static_cast<DWORD>(static_cast<BYTE>(text[2])) << 16 |
           static_cast<DWORD>(static_cast<BYTE>(text[3])) << 24;
}

// Container magic at offset 0.
inline constexpr DWORD kChunkVMKF = ChunkTag("VMKF");
// Top level, in this order; the bitmap group may be absent.
inline constexpr DWORD kChunkINFO = ChunkTag("INFO");
inline constexpr DWORD kChunkBMPG = ChunkTag("BMPG");
inline constexpr DWORD kChunkDSNG = ChunkTag("DSNG");
// Inside a design record, in this order.
inline constexpr DWORD kChunkBMPL = ChunkTag("BMPL");
inline constexpr DWORD kChunkFRMF = ChunkTag("FRMF");
inline constexpr DWORD kChunkREGN = ChunkTag("REGN");
inline constexpr DWORD kChunkCTRL = ChunkTag("CTRL");
// Operation codes of region-script steps; they share the encoding but frame no chunk.
inline constexpr DWORD kRegionRECT = ChunkTag("RECT");
inline constexpr DWORD kRegionRRCT = ChunkTag("RRCT");
inline constexpr DWORD kRegionELLP = ChunkTag("ELLP");
inline constexpr DWORD kRegionCOMB = ChunkTag("COMB");

// The four characters of a tag for messages, each byte outside printable ASCII as \xNN.
VENEER_API std::string ChunkTagText(DWORD tag);

} // namespace veneer
