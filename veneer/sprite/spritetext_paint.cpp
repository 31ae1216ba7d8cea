// CSpriteText on the window: its bitmap area and its text, hit testing and moving.
#include <cstdint>

#include "veneer/platform/gdi/stockobj.h"
#include "veneer/sprite/spritetext.h"

namespace {

// Places come from skin records and callers: sums are taken in 64 bits and wrap back into a
// LONG, as the base's placement does, instead of overflowing.
LONG Plus(std::int64_t a, std::int64_t b) {
    return static_cast<LONG>(a + b);
}

} // namespace

int CSpriteText::PaintControl(CDibEdit& dest, CRect& paintRect) {
    if (m_pDibEdit)
        CSprite::PaintControl(dest, paintRect);
    return m_strText.IsEmpty() ? 0 : 1;
}

void CSpriteText::PaintControlText(CDC& dc, CRect) {
    // The stock font needs no putting back: the paint device is the frame's for this paint.
    CFont* previousFont = nullptr;
    if (m_pFont)
        previousFont = dc.SelectObject(m_pFont.get());
    else
        dc.SelectStockObject(DEFAULT_GUI_FONT);
    const bool ownColor = m_dwTextColor != SPRITE_TEXT_DEVICE_COLOR;
    COLORREF previousColor = 0;
    if (ownColor)
        previousColor = dc.SetTextColor(m_dwTextColor);
    // A copy, so that a format measuring the text (DT_CALCRECT) cannot move the layout.
    CRect layout = m_rcText;
    dc.DrawText(m_strText, &layout, m_dwDrawFormat);
    if (ownColor)
        dc.SetTextColor(previousColor);
    if (previousFont)
        dc.SelectObject(previousFont);
}

int CSpriteText::IsHit(CPoint point) {
    if (!IsVisible() || !m_rcScreen.PtInRect(point))
        return 0;
    if (!m_pDibEdit || !IsTransparentBlit())
        return 1;
    return CSprite::IsHit(point);
}

void CSpriteText::SetSpritePosition(DWORD zOrder, int x, int y, int cx, int cy, DWORD flags) {
    const std::int64_t left = std::int64_t{m_rcText.left} - m_rcScreen.left;
    const std::int64_t top = std::int64_t{m_rcText.top} - m_rcScreen.top;
    const std::int64_t right = std::int64_t{m_rcText.right} - m_rcScreen.right;
    const std::int64_t bottom = std::int64_t{m_rcText.bottom} - m_rcScreen.bottom;
    if (!(flags & SWP_NOZORDER))
        m_dwZOrder = zOrder;
    const CRect old = m_rcScreen;
    const bool wasVisible = IsVisible() != 0;
    if (!(flags & SWP_NOMOVE))
        m_rcScreen = CRect(x, y, Plus(x, std::int64_t{old.right} - old.left),
                           Plus(y, std::int64_t{old.bottom} - old.top));
    if (!(flags & SWP_NOSIZE)) {
        m_rcScreen.right = Plus(x, cx);
        m_rcScreen.bottom = Plus(y, cy);
    }
    m_rcText = CRect(Plus(m_rcScreen.left, left), Plus(m_rcScreen.top, top),
                     Plus(m_rcScreen.right, right), Plus(m_rcScreen.bottom, bottom));
    if (flags & SWP_NOREDRAW)
        return;
    if (flags & SWP_HIDEWINDOW)
        m_dwStyle &= ~SPRITE_STYLE_VISIBLE;
    else if (flags & SWP_SHOWWINDOW)
        m_dwStyle |= SPRITE_STYLE_VISIBLE;
    // A sprite hidden before and after has nothing on the window to update; one that was
    // just shown has.
    if ((!wasVisible && !IsVisible()) || !m_pParent)
        return;
    HWND hwnd = m_pParent->GetSafeHwnd();
    ::InvalidateRect(hwnd, &old, FALSE);
    ::InvalidateRect(hwnd, &m_rcScreen, FALSE);
    ::UpdateWindow(hwnd);
}
