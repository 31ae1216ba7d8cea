// Argument checks shared by the blends.
#pragma once

#include "veneer/bitmap/dibedit.h"

namespace veneer::bitmap::blendcheck {

inline bool SameSize(const CDib& a, const CDib& b) {
    return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight();
}

// What a worker of one depth needs of this image and one partner before it may walk both
// blocks with this image's stride and height.
inline DWORD Partner(const CDib& self, const CDib& other, int bitCount, DWORD wrongDepth) {
    if (self.IsEmpty() || other.IsEmpty())
        return DIBERR_EMPTY;
    if (self.GetBitCount() != bitCount || other.GetBitCount() != bitCount)
        return wrongDepth;
    return SameSize(self, other) ? DIBERR_NONE : DIBERR_MISMATCH;
}

} // namespace veneer::bitmap::blendcheck
