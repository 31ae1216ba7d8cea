// The framework's region wrapper.
#pragma once

#include "veneer/platform/base/api.h"
#include "veneer/platform/framework/cgdiobject.h"
#include "veneer/platform/gdi/region.h"

// The Create methods need an empty object, since AttachNew deletes a new region that cannot be
// taken; the combining, moving and resetting methods change the region already held.
class VENEER_API CRgn : public CGdiObject {
public:
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
    BOOL CreateRectRgn(int left, int top, int right, int bottom) {
        return AttachNew(::CreateRectRgn(left, top, right, bottom));
    }
    BOOL CreateRectRgnIndirect(LPCRECT rect) { return AttachNew(::CreateRectRgnIndirect(rect)); }
    BOOL CreateEllipticRgnIndirect(LPCRECT rect) {
        return AttachNew(::CreateEllipticRgnIndirect(rect));
    }
    BOOL CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height) {
        return AttachNew(::CreateRoundRectRgn(left, top, right, bottom, width, height));
    }
    int CombineRgn(const CRgn* a, const CRgn* b, int mode) {
        // The result is written into this object's own region, which must exist beforehand; a null
        // operand is passed on as a null handle.
        return ::CombineRgn(*this, a ? static_cast<HRGN>(*a) : nullptr,
                            b ? static_cast<HRGN>(*b) : nullptr, mode);
    }
    // RGN_COPY reads just the first operand, so the second is only a filler.
    int CopyRgn(const CRgn* source) { return CombineRgn(source, source, RGN_COPY); }
    int OffsetRgn(int dx, int dy) { return ::OffsetRgn(*this, dx, dy); }
    int OffsetRgn(POINT p) { return ::OffsetRgn(*this, p.x, p.y); }
    BOOL PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }
    BOOL PtInRegion(POINT p) const { return ::PtInRegion(*this, p.x, p.y); }
    // The argument must not be null, as it is dereferenced here, unlike the operands of
    // CombineRgn.
    BOOL EqualRgn(const CRgn* other) const { return ::EqualRgn(*this, *other); }
    int GetRgnBox(LPRECT box) const { return ::GetRgnBox(*this, box); }
    BOOL SetRectRgn(int left, int top, int right, int bottom) {
        return ::SetRectRgn(*this, left, top, right, bottom);
    }
    static CRgn* FromHandle(HRGN region);
};
