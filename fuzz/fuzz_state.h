// What the window targets keep the same for every input, so that an input does what it did
// when it was saved, whatever ran before it in the same process.
#pragma once

#include "veneer/bitmap/dibedit.h"
#include "veneer/platform/backend/headless/desktop.h"
#include "veneer/platform/base/cpufeatures.h"
#include "veneer/platform/framework/cgdiobject.h"
#include "veneer/platform/gdi/dc.h"
#include "veneer/platform/gdi/font.h"
#include "veneer/platform/gdi/gdiobj.h"
#include "veneer/platform/gdi/text.h"

namespace veneer::fuzz {

// The text engine set up once before the first input, so its caches are not taken for a
// leak of that input.
inline void WarmTextEngine() {
    veneer::headless::Reset(400, 300);
    HDC dc = CreateCompatibleDC(nullptr);
    for (int weight : {400, 700}) {
        HFONT font = CreateFontA(-12, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 DEFAULT_PITCH | FF_DONTCARE, nullptr);
        HGDIOBJ old = SelectObject(dc, font);
        TextOutA(dc, 0, 0, "Aa", 2);
        SelectObject(dc, old);
        DeleteObject(font);
    }
    DeleteDC(dc);
}

// The switches a run sets, put back as they were when the run ends, and what the framework
// keeps of a run's objects dropped: the temporary wrappers of graphics objects, kept until
// dropped (as an application's idle time would), one for every handle a run wrapped.
class ProcessState {
public:
    ProcessState() : mmx_(CDibEdit::m_bMMXEnabled), ceiling_(SetSimdCeiling(SimdLevel::Avx2)) {
        SetSimdCeiling(ceiling_);
    }
    ~ProcessState() {
        CDibEdit::m_bMMXEnabled = mmx_;
        SetSimdCeiling(ceiling_);
        CGdiObject::DeleteTempMap();
    }
    ProcessState(const ProcessState&) = delete;
    ProcessState& operator=(const ProcessState&) = delete;

private:
    int mmx_;
    SimdLevel ceiling_;
};

} // namespace veneer::fuzz
