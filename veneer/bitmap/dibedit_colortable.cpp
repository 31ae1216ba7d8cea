// CopyColorTable: take over another image's colour entries.
#include <cstddef>
#include <cstring>

#include "veneer/bitmap/dibedit.h"

DWORD CDibEdit::CopyColorTable(CDibEdit& source) {
    if (IsEmpty() || source.IsEmpty())
        return DIBERR_EMPTY;
    const size_t bytes = 4 * static_cast<size_t>(source.GetNumColorEntry());
    if (bytes == 0)
        return DIBERR_NOCOLORTABLE;
    if (bytes != 4 * static_cast<size_t>(GetNumColorEntry()))
        return DIBERR_COLORTABLESIZE;
    // memmove: the source may be this image.
    std::memmove(GetColorTabAddress(), source.GetColorTabAddress(), bytes);
    return DIBERR_NONE;
}
