/*
 * Keeps each DC's effective clip in step with its parts. The base clip and the user clip are held
 * in DC coordinates, while dc.clip is the derived list of rectangles in surface coordinates that
 * drawing uses. The calls that change the clip store a new user clip through SetUserClip, which
 * rebuilds dc.clip before reporting its kind.
 */
#include "veneer/platform/gdi/internal/gdiimpl.h"
#include "veneer/platform/gdi/region.h"

namespace veneer::gdi {
namespace {

// Owner of a temporary region.
struct Rgn {
    HRGN h;
    explicit Rgn(HRGN region) : h(region) {}
    Rgn(const Rgn&) = delete;
    Rgn& operator=(const Rgn&) = delete;
    ~Rgn() { DeleteObject(h); }
};

int KindOf(const std::vector<RECT>& rects) {
    return rects.empty() ? NULLREGION : rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The user clip as it stands; with none set, a plane larger than any surface, so that the
// result does not depend on the size of the bitmap selected at the time.
std::vector<RECT> CurrentUserClip(const HDC__& dc) {
    // At 268435456 this leaves ample room in a 32-bit LONG for UpdateClip to add the origin.
    constexpr LONG kFar = 1 << 28;
    if (dc.userClip)
        return *dc.userClip;
    return {RECT{-kFar, -kFar, kFar, kFar}};
}

// The kind returned is that of the effective clip, so a single user rectangle wholly outside the
// surface gives NULLREGION.
int SetUserClip(HDC__& dc, std::optional<std::vector<RECT>> rects) {
    dc.userClip = std::move(rects);
    UpdateClip(dc);
    return KindOf(dc.clip);
}

int CombineUserClip(HDC dc, const RECT& rect, int mode) {
    HDC__* d = LookupDC(dc);
    if (!d)
        return ERROR;
    Rgn current(CreateRegionFromRects(CurrentUserClip(*d)));
    Rgn other(CreateRectRgnIndirect(&rect));
    // On failure the DC keeps its old clip, because only the temporary region has been touched.
    if (CombineRgn(current.h, current.h, other.h, mode) == ERROR)
        return ERROR;
    return SetUserClip(*d, GetRegionRects(current.h));
}

} // namespace

// dc.clip is a cached result, so it goes stale if the surface, origin or either clip changes
// without a call to this.
void UpdateClip(HDC__& dc) {
    const RECT bounds{0, 0, dc.surface->width, dc.surface->height};
    Rgn effective(CreateRectRgnIndirect(&bounds));
    for (const auto* clip : {&dc.baseClip, &dc.userClip}) {
        // An unset clip places no limit, whereas one that is set but holds no rectangles cuts away
        // everything.
        if (!*clip)
            continue;
        Rgn r(CreateRegionFromRects(**clip));
        OffsetRgn(r.h, dc.origin.x, dc.origin.y);
        CombineRgn(effective.h, effective.h, r.h, RGN_AND);
    }
    dc.clip = GetRegionRects(effective.h);
}

} // namespace veneer::gdi

using veneer::gdi::LookupDC;

int SelectClipRgn(HDC dc, HRGN region) {
    HDC__* d = LookupDC(dc);
    if (!d)
        return ERROR;
    // A null region removes only the user clip; the base clip and the surface bounds still apply.
    if (!region)
        return veneer::gdi::SetUserClip(*d, std::nullopt);
    RECT box;
    if (GetRgnBox(region, &box) == ERROR)
        return ERROR;
    return veneer::gdi::SetUserClip(*d, veneer::GetRegionRects(region));
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    return veneer::gdi::CombineUserClip(dc, RECT{left, top, right, bottom}, RGN_AND);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
    return veneer::gdi::CombineUserClip(dc, RECT{left, top, right, bottom}, RGN_DIFF);
}

int GetClipBox(HDC dc, LPRECT box) {
    HDC__* d = LookupDC(dc);
    if (!d || !box)
        return ERROR;
    RECT bounds{0, 0, 0, 0};
    for (const RECT& r : d->clip)
        UnionRect(&bounds, &bounds, &r);
    // Callers expect DC coordinates, so the origin is taken off again: surface left 30 with origin
    // 10 gives 20. An empty clip stays 0, 0, 0, 0.
    if (!d->clip.empty())
        OffsetRect(&bounds, -d->origin.x, -d->origin.y);
    *box = bounds;
    return veneer::gdi::KindOf(d->clip);
}

int GetClipRgn(HDC dc, HRGN region) {
    HDC__* d = LookupDC(dc);
    RECT box;
    if (!d || GetRgnBox(region, &box) == ERROR)
        return -1;
    // Only the user clip counts here. With none set, the caller's region is left unchanged.
    if (!d->userClip)
        return 0;
    veneer::gdi::Rgn copy(veneer::CreateRegionFromRects(*d->userClip));
    CombineRgn(region, copy.h, copy.h, RGN_COPY);
    return 1;
}
