// CSprite's life: creation, destruction, showing, repainting, the bitmap and the tooltip.
#include "veneer/sprite/sprite.h"

#include <cstdint>
#include <new>

#include "veneer/sprite/lifewatch.h"
#include "veneer/window/rtooltip.h"

CSprite* CSprite::CreateSpriteObject() {
    // A failed allocation gives null instead of an exception, so the caller has to check the
    // result.
    return new (std::nothrow) CSprite;
}

void CSprite::SelfDestruct() {
    delete this;
}

// The links are not in this list, so their default initialisers make them null. A new member has
// to be added both here and in operator=, since both name their members by hand.
CSprite::CSprite(const CSprite& other)
    : m_wID(other.m_wID), m_rcScreen(other.m_rcScreen), m_dwStyle(other.m_dwStyle),
      m_dwStateFlags(other.m_dwStateFlags), m_dwZOrder(other.m_dwZOrder),
      m_pParent(other.m_pParent), m_pDibEdit(other.m_pDibEdit), m_rcBitmap(other.m_rcBitmap),
      m_dwKeyColor(other.m_dwKeyColor), m_wToolTipID(other.m_wToolTipID),
      m_strToolTip(other.m_strToolTip), m_bMouseOver(other.m_bMouseOver) {}

CSprite& CSprite::operator=(const CSprite& other) {
    if (this == &other)
        return *this;
    m_wID = other.m_wID;
    m_rcScreen = other.m_rcScreen;
    m_dwStyle = other.m_dwStyle;
    m_dwStateFlags = other.m_dwStateFlags;
    m_dwZOrder = other.m_dwZOrder;
    m_pParent = other.m_pParent;
    m_pDibEdit = other.m_pDibEdit;
    m_rcBitmap = other.m_rcBitmap;
    m_dwKeyColor = other.m_dwKeyColor;
    m_wToolTipID = other.m_wToolTipID;
    m_strToolTip = other.m_strToolTip;
    m_bMouseOver = other.m_bMouseOver;
    return *this;
}

CSprite::~CSprite() {
    veneer::LifeWatch::Ended(this);
    CSprite::Destroy(1);
}

int CSprite::Create(CDibEdit* dib, DWORD style, CWnd* parent, CPoint& position, WORD id,
                    CRect* bitmapRect, DWORD keyColor, DWORD zOrder) {
    if (m_pDibEdit)
        return 0;
    m_dwZOrder = zOrder;
    m_pParent = parent;
    m_dwKeyColor = keyColor;
    m_pDibEdit = dib;
    m_wID = id;
    if (bitmapRect)
        m_rcBitmap = *bitmapRect;
    else
        m_rcBitmap = CRect(0, 0, dib ? dib->GetWidth() : 0, dib ? dib->GetHeight() : 0);
    // In 64 bits, wrapping back: a skin's rectangle may hold any values.
    const auto end = [](LONG at, LONG from, LONG to) {
        // With the sprite at x 10 and a bitmap rectangle from 40 to 100, the right edge is 10 +
        // (100 - 40) = 70.
        return static_cast<LONG>(std::int64_t{at} + (std::int64_t{to} - from));
    };
    m_rcScreen = CRect(position.x, position.y, end(position.x, m_rcBitmap.left, m_rcBitmap.right),
                       end(position.y, m_rcBitmap.top, m_rcBitmap.bottom));
    // Comes last because showing repaints the screen rectangle through the parent, and both must
    // be set by then. The other bits of `style` are not stored.
    if (style & SPRITE_STYLE_VISIBLE)
        ShowSprite(1);
    return 1;
}

void CSprite::Destroy(int repaint) {
    if (!m_pDibEdit)
        return;
    // Must precede the clearing below: ShowSprite repaints the screen rectangle and skips an empty
    // one.
    if (repaint)
        ShowSprite(0);
    m_pDibEdit = nullptr;
    // The enabled bit and the tooltip are not reset, so a sprite disabled before Destroy is still
    // disabled after the next Create.
    m_dwStyle = 0;
    m_dwZOrder = 0;
    m_rcScreen.SetRectEmpty();
    m_rcBitmap.SetRectEmpty();
}

void CSprite::RepaintNow(const CRect& rect) {
    if (!m_pParent)
        return;
    HWND hwnd = m_pParent->GetSafeHwnd();
    ::InvalidateRect(hwnd, &rect, FALSE);
    ::UpdateWindow(hwnd);
}

void CSprite::ShowSprite(int show) {
    const DWORD style =
        show ? (m_dwStyle | SPRITE_STYLE_VISIBLE) : (m_dwStyle & ~SPRITE_STYLE_VISIBLE);
    if (style == m_dwStyle)
        return;
    // Stored before the repaint, since UpdateWindow paints before it returns and has to find the
    // new visibility.
    m_dwStyle = style;
    if (!m_rcScreen.IsRectEmpty())
        RepaintNow(m_rcScreen);
}

int CSprite::UpdateSprite(int force) {
    if ((!IsVisible() && !force) || m_rcScreen.IsRectEmpty())
        return 0;
    RepaintNow(m_rcScreen);
    return 1;
}

void CSprite::SetDibEditPtr(CDibEdit* dib) {
    // The bitmap rectangle stays as it was and now selects the same area of the new bitmap.
    m_pDibEdit = dib;
    if (IsVisible())
        RepaintNow(m_rcScreen);
}

void CSprite::EnableSprite(int enable, int repaint) {
    const DWORD flags = enable ? (m_dwStateFlags | 1) : (m_dwStateFlags & ~DWORD{1});
    // Enabling an enabled sprite leaves the flags equal, so it costs no repaint.
    const bool changed = flags != m_dwStateFlags;
    m_dwStateFlags = flags;
    if (repaint && changed)
        RepaintNow(m_rcScreen);
}

void CSprite::SetToolTipID(WORD id) {
    m_wToolTipID = id;
    // ID 0 or a failed load leaves an empty text, which keeps OnMouseMove from showing a tip; the
    // ID itself is stored either way.
    if (id == 0 || !m_strToolTip.LoadString(id))
        m_strToolTip.Empty();
}

void CSprite::SetToolTipText(const char* text) {
    m_strToolTip = text ? text : "";
}

void CSprite::OnLButtonDown(CPoint, CRToolTip* toolTip) {
    if (toolTip)
        toolTip->Hide();
}

void CSprite::OnMouseMove(CPoint, CRToolTip* toolTip) {
    // The flag is still clear only on the first move after the mouse enters, so the tip is shown
    // once per visit. A text set while the mouse is inside appears at the next entry, after
    // OnMouseNotOver has cleared the flag.
    if (!m_bMouseOver && toolTip && !m_strToolTip.IsEmpty())
        toolTip->Show(m_strToolTip);
    m_bMouseOver = TRUE;
}

void CSprite::OnMouseNotOver(CRToolTip* toolTip) {
    m_bMouseOver = FALSE;
    if (toolTip)
        toolTip->Hide();
}

// Empty defaults, so a derived kind overrides just the events it reacts to.
void CSprite::OnLButtonUp(CPoint) {}
void CSprite::OnLButtonDblClk(CPoint) {}
void CSprite::OnRButtonDblClk(CPoint) {}
void CSprite::OnRButtonDown(CPoint) {}
void CSprite::OnRButtonUp(CPoint) {}
void CSprite::OnLButtonUpNotMine(CPoint) {}
void CSprite::OnCaptureChanged() {}
void CSprite::PaintControlText(CDC&, CRect) {}
