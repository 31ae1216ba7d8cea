/*
 * Builds logical fonts and the shared stock fonts. Every route ends in MakeFont, which resolves
 * the face once at creation and registers the object, so the registry owns it and callers hold
 * only a handle. The request is kept beside the resolved face and is what Describe hands back.
 */
#include "veneer/platform/gdi/font.h"

#include <array>
#include <cstring>

#include "veneer/platform/gdi/internal/gdiimpl.h"
#include "veneer/platform/gdi/internal/textengine.h"
#include "veneer/platform/gdi/stockobj.h"

namespace veneer::gdi {
namespace {

HFONT__* MakeFont(const LOGFONTA& logFont, bool stock) {
    auto font = std::make_unique<HFONT__>();
    font->logFont = logFont;
    // A caller's name may fill all 32 bytes, so it is ended here, before ResolveFace gets it.
    font->logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
    font->faceId = text::ResolveFace(font->logFont);
    font->stock = stock;
    return static_cast<HFONT__*>(MakeGdiHandle<HFONT>(std::move(font)));
}

LOGFONTA StockLogFont(LONG height, LONG weight, BYTE pitch, const char* face) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfPitchAndFamily = pitch;
    // Copies at most 31 characters; the zeroed struct supplies the terminator.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

} // namespace

HFONT__* StockFont(int index) {
    // Indexed directly by stock number and filled on first request. Entries can be kept for good
    // because stock objects are never deleted.
    static std::array<HFONT__*, DEFAULT_GUI_FONT + 1> fonts{};
    // DEFAULT_PALETTE falls inside the range of font numbers but is not a font, so it is refused
    // by name.
    if (index < OEM_FIXED_FONT || index > DEFAULT_GUI_FONT || index == DEFAULT_PALETTE)
        return nullptr;
    if (!fonts[index]) {
        // The sign of the height matters: 16 asks for a cell height, while -11 asks for an em
        // height, from 8 x 96 / 72 = 10.67 rounded up.
        const bool fixed =
            index == OEM_FIXED_FONT || index == ANSI_FIXED_FONT || index == SYSTEM_FIXED_FONT;
        // The dialog font is 8 points at 96 dpi; the others are the classic 16-pixel cells.
        const LOGFONTA lf =
            fixed ? StockLogFont(16, FW_NORMAL, FIXED_PITCH | FF_MODERN, "DejaVu Sans Mono")
            : index == DEFAULT_GUI_FONT
                ? StockLogFont(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "DejaVu Sans")
                : StockLogFont(16, index == SYSTEM_FONT ? FW_BOLD : FW_NORMAL,
                               VARIABLE_PITCH | FF_SWISS, "DejaVu Sans");
        fonts[index] = MakeFont(lf, true);
    }
    return fonts[index];
}

} // namespace veneer::gdi

int HFONT__::Describe(int size, void* out) const {
    if (!out)
        return sizeof(LOGFONTA);
    // A larger buffer is fine: with size 100, 60 bytes are written and 60 is returned.
    if (size < static_cast<int>(sizeof(LOGFONTA)))
        return 0;
    std::memcpy(out, &logFont, sizeof logFont);
    return sizeof(LOGFONTA);
}

HFONT CreateFontIndirectA(const LOGFONTA* font) {
    return font ? veneer::gdi::MakeFont(*font, false) : nullptr;
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    // Comparing with zero keeps any nonzero flag true; a plain cast to BYTE would turn 256 into 0.
    lf.lfItalic = italic != 0;
    lf.lfUnderline = underline != 0;
    lf.lfStrikeOut = strikeOut != 0;
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // A null name leaves the face name empty.
    if (faceName)
        std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return veneer::gdi::MakeFont(lf, false);
}
