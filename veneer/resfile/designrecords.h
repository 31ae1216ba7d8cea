// The fixed records of a skin's design group, exactly as the file stores them: little-endian,
// byte-packed, no padding, so that a record read from the file is used as it stands.
//
// Every control record starts with tagSPRITEDETAIL; the kind code in front of the record says
// which longer record follows and which sprite it becomes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "veneer/platform/base/types.h"

// What the control record's kind field holds: the sprite type code of the control.
constexpr DWORD VMK_KIND_SPRITE = 0x1000;
constexpr DWORD VMK_KIND_MOVABLE = 0x2000; // never stored by a design: skipped by its size
constexpr DWORD VMK_KIND_BUTTON = 0x3000;
constexpr DWORD VMK_KIND_CHECKBUTTON = 0x3001;
constexpr DWORD VMK_KIND_ANIMATION = 0x4000;
constexpr DWORD VMK_KIND_TEXT = 0x5000;
constexpr DWORD VMK_KIND_SLIDERH = 0x6000;
constexpr DWORD VMK_KIND_SLIDERV = 0x7000;

// A frame chunk's tooltip mode.
constexpr DWORD VMK_TOOLTIP_NONE = 0;
constexpr DWORD VMK_TOOLTIP_AUTOHIDE = 1;
constexpr DWORD VMK_TOOLTIP_STAYS = 2;

// A key-colour x of this value: the sprite has no transparent colour.
constexpr DWORD VMK_NO_KEY_PIXEL = 0xFFFFFFFF;
// A slider's first movable bound of this value: the slider keeps its default bounds.
constexpr std::int32_t VMK_DEFAULT_BOUND = -1;

#pragma pack(push, 1)

struct tagSPRITEDETAIL {
    WORD wBitmapID;
    BYTE bLocalList;            // nonzero: the design's own bitmaps; 0: the global ones
    DWORD dwKeyX;               // the pixel whose colour is transparent, or VMK_NO_KEY_PIXEL
    DWORD dwKeyY;               // counted from the top
    std::int32_t rcBitmap[4];   // left, top, right, bottom in the bitmap
    std::int32_t ptPosition[2]; // top-left in the window's client area
    DWORD dwZOrder;
    WORD wToolTipID;
    DWORD dwStyle;  // 0x10000000: visible
    DWORD dwState;  // buttons: bit 0 enabled, bit 1 checked; sliders: 1 enabled
    DWORD dwAlignX; // VMKAlignType
    DWORD dwAlignY;
};

struct tagBUTTONEDIT {
    tagSPRITEDETAIL detail;
    BYTE bUnused;
};

struct tagANIMATIONEDIT {
    tagSPRITEDETAIL detail;
    std::int32_t nFirstFrame;
    std::int32_t nLastFrame;
    std::int32_t nStartFrame;
    DWORD dwEndMode;     // 0 stop and notify, 1 back and forth, 2 start again
    DWORD dwOrientation; // 0 side by side, nonzero one below the other
};

struct tagTEXTEDIT {
    tagSPRITEDETAIL detail;
    std::int32_t rcMargins[4]; // added to the sprite's rectangle: where the text goes
    WORD wFontFaceID;          // string resource of the face; 0: the default font
    std::int32_t nFontSize;    // points
    std::int32_t nFontWeight;
    DWORD dwTextID;    // string resource of the first text; 0: empty
    DWORD dwTextColor; // 0x00BBGGRR; 0xFFFFFFFF keeps the default colour
};

struct tagSLIDEREDIT {
    tagSPRITEDETAIL detail; // its bitmap rectangle is the track
    std::int32_t rcThumb[4];
    std::int32_t nRangeMax; // the maximum comes first
    std::int32_t nRangeMin;
    std::int32_t nPosition;
    std::int32_t nMovableFirst; // VMK_DEFAULT_BOUND: not given
    std::int32_t nMovableSecond;
    std::int32_t nPageSize;
    std::int32_t nLineSize;
};

struct tagRGNDETAIL {
    DWORD dwOperation; // kRegionRECT, kRegionRRCT, kRegionELLP or kRegionCOMB
    std::int32_t nOperand[6];
};

#pragma pack(pop)

static_assert(sizeof(tagSPRITEDETAIL) == 57);
static_assert(sizeof(tagBUTTONEDIT) == 58);
static_assert(sizeof(tagANIMATIONEDIT) == 77);
static_assert(sizeof(tagTEXTEDIT) == 91);
static_assert(sizeof(tagSLIDEREDIT) == 101);
static_assert(sizeof(tagRGNDETAIL) == 28);

// The kinds of control record: the fixed record each stores and what a listing calls it.
// A kind with length 0 is one no design builds; readers skip it by its size.
struct VmkControlKindInfo {
    DWORD kind;
    std::size_t length;
    const char* name;
};

inline constexpr VmkControlKindInfo kVmkControlKinds[] = {
    {VMK_KIND_SPRITE, sizeof(tagSPRITEDETAIL), "sprite"},
    {VMK_KIND_MOVABLE, 0, "movable sprite"},
    {VMK_KIND_BUTTON, sizeof(tagBUTTONEDIT), "push button"},
    {VMK_KIND_CHECKBUTTON, sizeof(tagBUTTONEDIT), "check button"},
    {VMK_KIND_ANIMATION, sizeof(tagANIMATIONEDIT), "animation"},
    {VMK_KIND_TEXT, sizeof(tagTEXTEDIT), "text"},
    {VMK_KIND_SLIDERH, sizeof(tagSLIDEREDIT), "horizontal slider"},
    {VMK_KIND_SLIDERV, sizeof(tagSLIDEREDIT), "vertical slider"},
};

// The fixed length of a control record of that kind (the bytes its reader takes before any
// that follow it); 0 for a kind no design builds, which readers skip by its size.
constexpr std::size_t VmkControlRecordLength(DWORD kind) {
    for (const VmkControlKindInfo& k : kVmkControlKinds)
        if (k.kind == kind)
            return k.length;
    return 0;
}

// "push button", "horizontal slider", ...; null for a kind the format does not name.
constexpr const char* VmkControlKindName(DWORD kind) {
    for (const VmkControlKindInfo& k : kVmkControlKinds)
        if (k.kind == kind)
            return k.name;
    return nullptr;
}
