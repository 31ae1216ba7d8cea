// CSprite's geometry: coordinate conversions, moving, hit testing and composition.
//
// A bitmap rectangle may reach past the edges of its bitmap (a skin's record, a caller's
// rectangle). Only the part inside the bitmap exists: it is drawn where it belongs and it is
// what the mouse hits; the rest of the screen rectangle shows the background and is not hit.
#include <cstdint>

#include "veneer/sprite/sprite.h"

namespace {

// Rectangles and points come from skin files and callers: offsets are taken in 64 bits and
// wrap back into a LONG instead of overflowing.
LONG Shifted(LONG value, std::int64_t by) {
    return static_cast<LONG>(static_cast<std::int64_t>(value) + by);
}

void Shift(CPoint& point, std::int64_t dx, std::int64_t dy) {
    point.x = Shifted(point.x, dx);
    point.y = Shifted(point.y, dy);
}

void Shift(CRect& rect, std::int64_t dx, std::int64_t dy) {
    rect = CRect(Shifted(rect.left, dx), Shifted(rect.top, dy), Shifted(rect.right, dx),
                 Shifted(rect.bottom, dy));
}

} // namespace

CRect CSprite::VisibleBitmapRect() const {
    CRect bounds(0, 0, m_pDibEdit ? m_pDibEdit->GetWidth() : 0,
                 m_pDibEdit ? m_pDibEdit->GetHeight() : 0);
    CRect inside;
    if (!inside.IntersectRect(&m_rcBitmap, &bounds))
        inside.SetRectEmpty();
    return inside;
}

CPoint CSprite::GetOffsetPoint(CPoint point) {
    Shift(point, -std::int64_t{m_rcScreen.left}, -std::int64_t{m_rcScreen.top});
    return point;
}

void CSprite::ScreenToBitmap(CPoint& point) {
    ScreenToBitmap(point, m_rcScreen, m_rcBitmap);
}

void CSprite::ScreenToBitmap(CRect& rect) {
    ScreenToBitmap(rect, m_rcScreen, m_rcBitmap);
}

void CSprite::ScreenToBitmap(CPoint& point, CRect& screen, CRect& bitmap) {
    Shift(point, std::int64_t{bitmap.left} - screen.left, std::int64_t{bitmap.top} - screen.top);
}

void CSprite::ScreenToBitmap(CRect& rect, CRect& screen, CRect& bitmap) {
    Shift(rect, std::int64_t{bitmap.left} - screen.left, std::int64_t{bitmap.top} - screen.top);
}

void CSprite::BitmapToScreen(CPoint& point) {
    BitmapToScreen(point, m_rcScreen);
}

void CSprite::BitmapToScreen(CRect& rect) {
    BitmapToScreen(rect, m_rcScreen);
}

void CSprite::BitmapToScreen(CPoint& point, CRect rect) {
    Shift(point, rect.left, rect.top);
}

void CSprite::BitmapToScreen(CRect& rect, CRect origin) {
    Shift(rect, origin.left, origin.top);
}

int CSprite::PaintControl(CDibEdit& dest, CRect& paintRect) {
    if (!m_pDibEdit)
        return 0;
    CRect source = paintRect;
    ScreenToBitmap(source);
    // Clipped here rather than by the composition, which would shift a rectangle that starts
    // left of or above the bitmap instead of cutting it.
    const CRect inside = VisibleBitmapRect();
    CRect part;
    if (!part.IntersectRect(&source, &inside))
        return 0;
    CPoint at = paintRect.TopLeft();
    Shift(at, std::int64_t{part.left} - source.left, std::int64_t{part.top} - source.top);
    dest.CombineDib(*m_pDibEdit, m_dwKeyColor, &at, &part, IsTransparentBlit());
    return 0;
}

int CSprite::IsHit(CPoint point) {
    if (!IsVisible() || !m_rcScreen.PtInRect(point))
        return 0;
    CPoint inBitmap = point;
    ScreenToBitmap(inBitmap);
    if (m_pDibEdit && !VisibleBitmapRect().PtInRect(inBitmap))
        return 0;
    if (!IsTransparentBlit())
        return 1;
    DWORD color = 0;
    if (m_pDibEdit)
        m_pDibEdit->GetColorFromPoint(inBitmap, &color);
    return color != m_dwKeyColor ? 1 : 0;
}

void CSprite::SetSpritePosition(DWORD zOrder, int x, int y, int cx, int cy, DWORD flags) {
    if (!(flags & SWP_NOZORDER))
        m_dwZOrder = zOrder;
    const CRect old = m_rcScreen;
    if (!(flags & SWP_NOMOVE))
        Shift(m_rcScreen, std::int64_t{x} - m_rcScreen.left, std::int64_t{y} - m_rcScreen.top);
    if (!(flags & SWP_NOSIZE)) {
        const std::int64_t w = cx ? cx : std::int64_t{m_rcBitmap.right} - m_rcBitmap.left;
        const std::int64_t h = cy ? cy : std::int64_t{m_rcBitmap.bottom} - m_rcBitmap.top;
        m_rcScreen.right = Shifted(m_rcScreen.left, w);
        m_rcScreen.bottom = Shifted(m_rcScreen.top, h);
    }
    if (flags & SWP_NOREDRAW)
        return;
    if (flags & SWP_HIDEWINDOW)
        m_dwStyle &= ~SPRITE_STYLE_VISIBLE;
    else if (flags & SWP_SHOWWINDOW)
        m_dwStyle |= SPRITE_STYLE_VISIBLE;
    if (!m_pParent)
        return;
    HWND hwnd = m_pParent->GetSafeHwnd();
    ::InvalidateRect(hwnd, &old, FALSE);
    ::InvalidateRect(hwnd, &m_rcScreen, FALSE);
    ::UpdateWindow(hwnd);
}
