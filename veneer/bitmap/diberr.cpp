/*
 * Turns a result code into its name or an English sentence. Both lookups search one constant table
 * through Find and fall back to the same fixed text when the code is not listed, so neither
 * returns null. The strings are literals: a caller may keep the pointer and must not free it.
 */
#include "veneer/bitmap/diberr.h"

namespace {

struct Entry {
    DWORD code;
    const char* name;
    const char* message;
};

// A code without a row here is reported as unknown by both lookups, so a new DIBERR_ constant
// needs one. Find stops at the first match, so codes must stay distinct; the order of rows is
// otherwise free.
constexpr Entry kCodes[] = {
    {DIBERR_NONE, "DIBERR_NONE", "success"},
    {DIBERR_FILEOPEN, "DIBERR_FILEOPEN", "the file could not be opened"},
    {DIBERR_FILEREAD, "DIBERR_FILEREAD", "the file ended before the bitmap was complete"},
    {DIBERR_NOTBMP, "DIBERR_NOTBMP", "the file is not a BMP file (its type is not 'BM')"},
    {DIBERR_NOTWINDIB, "DIBERR_NOTWINDIB",
     "the bitmap header is neither a 40-byte Windows header nor a 12-byte core header"},
    {DIBERR_FILEWRITE, "DIBERR_FILEWRITE", "writing the file failed"},
    {DIBERR_NOMEMORY, "DIBERR_NOMEMORY",
     "a block of that size cannot be allocated (or a dimension is not positive)"},
    {DIBERR_NORESOURCE, "DIBERR_NORESOURCE", "the bitmap resource was not found"},
    {DIBERR_LOADRESOURCE, "DIBERR_LOADRESOURCE", "the bitmap resource could not be loaded"},
    {DIBERR_LOCKRESOURCE, "DIBERR_LOCKRESOURCE", "the bitmap resource could not be locked"},
    {DIBERR_BADBITCOUNT, "DIBERR_BADBITCOUNT", "the bit count cannot be handled"},
    {DIBERR_NOT8BIT, "DIBERR_NOT8BIT", "the image is not 8 bits per pixel"},
    {DIBERR_NOT16BIT, "DIBERR_NOT16BIT", "the image is not 16 bits per pixel"},
    {DIBERR_NOT24BIT, "DIBERR_NOT24BIT", "the image does not have the depth this routine needs"},
    {DIBERR_UNSUPPORTEDDEPTH, "DIBERR_UNSUPPORTEDDEPTH",
     "the operation does not handle this bit count"},
    {DIBERR_EMPTY, "DIBERR_EMPTY", "the image holds no bitmap"},
    {DIBERR_MISMATCH, "DIBERR_MISMATCH", "the images differ in pixel format or size"},
    {DIBERR_RECTOUTOFRANGE, "DIBERR_RECTOUTOFRANGE",
     "the rectangle or point lies outside the image"},
    {DIBERR_POINTOUTSIDE, "DIBERR_POINTOUTSIDE", "the point lies outside the image"},
    {DIBERR_BADBITMAP, "DIBERR_BADBITMAP", "the bitmap handle is null or unreadable"},
    {DIBERR_NOCOLORTABLE, "DIBERR_NOCOLORTABLE", "the source image has no colour table"},
    {DIBERR_COLORTABLESIZE, "DIBERR_COLORTABLESIZE", "the two colour tables differ in size"},
    {DIBERR_REGIONFAILED, "DIBERR_REGIONFAILED", "the region could not be built"},
};

// Scans from the top, so DIBERR_NONE is found at once. The pointer leads into kCodes and stays
// valid for the whole run; a gap in the numbering, such as 6, gives null.
const Entry* Find(DWORD code) {
    for (const Entry& e : kCodes)
        if (e.code == code)
            return &e;
    return nullptr;
}

} // namespace

namespace veneer {

const char* DibErrorName(DWORD code) {
    const Entry* e = Find(code);
    return e ? e->name : "unknown result code";
}

const char* DibErrorMessage(DWORD code) {
    const Entry* e = Find(code);
    return e ? e->message : "unknown result code";
}

} // namespace veneer
