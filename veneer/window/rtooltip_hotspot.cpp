// The hot-spot offset: how far below the cursor position the cursor picture ends, read from
// the blank rows at the bottom of the standard arrow's mask.
#include <algorithm>
#include <cstring>

#include "veneer/bitmap/dib.h"
#include "veneer/bitmap/diberr.h"
#include "veneer/platform/gdi/gdiobj.h"
#include "veneer/window/rtooltip.h"

namespace {

constexpr int kCursorLines = 32;
constexpr DWORD kUnknownOffset = kCursorLines;

// The icon information's bitmaps belong to the caller.
class IconBitmaps {
public:
    explicit IconBitmaps(const ICONINFO& info) : mask_(info.hbmMask), colour_(info.hbmColor) {}
    IconBitmaps(const IconBitmaps&) = delete;
    IconBitmaps& operator=(const IconBitmaps&) = delete;
    ~IconBitmaps() {
        if (mask_)
            DeleteObject(mask_);
        if (colour_)
            DeleteObject(colour_);
    }

private:
    HBITMAP mask_;
    HBITMAP colour_;
};

// Consecutive rows from the first one stored (the bottom row) whose first 32 pixels are the
// blank pattern; never more rows than the mask has.
int CountBlankRows(const CDib& mask, DWORD blank) {
    const BYTE* bits = mask.GetBmpBitsAddress();
    const int width = mask.GetWidth();
    const int height = mask.GetHeight();
    if (!bits || width <= 0 || height <= 0)
        return 0;
    const std::uint64_t stride =
        (static_cast<std::uint64_t>(width) * static_cast<unsigned>(mask.GetBitCount()) + 31) / 32 *
        4;
    if (stride < sizeof(DWORD))
        return 0;
    const int rows = std::min(height, kCursorLines);
    int count = 0;
    while (count < rows) {
        DWORD word;
        std::memcpy(&word, bits + static_cast<std::size_t>(stride) * count, sizeof word);
        if (word != blank)
            break;
        ++count;
    }
    return count;
}

} // namespace

DWORD CRToolTip::CalculateHotSpotOffset() {
    ICONINFO info{};
    if (!GetIconInfo(LoadCursorA(nullptr, IDC_ARROW), &info))
        return kUnknownOffset;
    IconBitmaps owned(info);
    // Blank mask rows are all ones under a colour picture (the screen shows through) and all
    // zeros for a mask-only cursor, whose lower half is the XOR picture.
    const DWORD blank = info.hbmColor ? 0xFFFFFFFFu : 0u;
    CDib mask;
    if (mask.CreateDIBFromBitmap(info.hbmMask, nullptr, DIBFMT_RGB555) != DIBERR_NONE)
        return kUnknownOffset;
    const long long offset = static_cast<long long>(kCursorLines) -
                             static_cast<long long>(info.yHotspot) - CountBlankRows(mask, blank);
    // A hot spot below the picture's last line still puts the tooltip at the cursor, not above
    // it or off the screen.
    return static_cast<DWORD>(std::max(offset, 0LL));
}
