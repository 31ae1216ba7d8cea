// CSpriteButton: the push button's strip, its mouse table and its click.
//
// Only the pressed flag makes a release a click: a press that began on another sprite, or on
// this button while it was disabled, never posts. A disabled button still clears the flag on
// every release and capture loss, so a press that outlives an EnableSprite(0) ends quietly.
#include "veneer/sprite/spritebutton.h"

#include <new>

#include "veneer/sprite/internal/imagestrip.h"

namespace {

constexpr int kNormal = 0;
constexpr int kOver = 1;
constexpr int kPressed = 2;
constexpr int kDisabled = 3;

} // namespace

CSpriteButton* CSpriteButton::CreateSpriteObject() {
    return new (std::nothrow) CSpriteButton;
}

void CSpriteButton::SelfDestruct() {
    delete this;
}

int CSpriteButton::Create(CDibEdit* dib, DWORD style, CWnd* parent, CPoint& position, WORD id,
                          CRect* firstImage, DWORD keyColor, DWORD zOrder) {
    // Checked here as well as in the base: a refused Create must not move image 0 either.
    if (m_pDibEdit)
        return 0;
    if (firstImage) {
        m_rcFirstImage = *firstImage;
    } else {
        const int w = dib ? dib->GetWidth() : 0;
        // Rounded toward negative infinity, as a shift of the width would.
        const int quarter = w >= 0 ? w / 4 : -((-(w + 1)) / 4) - 1;
        m_rcFirstImage = CRect(0, 0, quarter, dib ? dib->GetHeight() : 0);
    }
    CRect first = m_rcFirstImage;
    return CSprite::Create(dib, style, parent, position, id, &first, keyColor, zOrder);
}

void CSpriteButton::DoButtonStateChange(int image, int repaint) {
    const CRect shown = veneer::sprite::StripImage(m_rcFirstImage, image, false);
    if (shown == m_rcBitmap)
        return;
    m_rcBitmap = shown;
    if (repaint)
        RepaintNow(m_rcScreen);
}

void CSpriteButton::PostClick() {
    if (m_pParent)
        ::PostMessageA(m_pParent->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(m_wID, 0), 0);
}

void CSpriteButton::EnableSprite(int enable, int repaint) {
    DoButtonStateChange(enable ? kNormal : kDisabled, 0);
    if (IsVisible() && repaint)
        RepaintNow(m_rcScreen);
    CSprite::EnableSprite(enable, repaint);
}

void CSpriteButton::OnLButtonDown(CPoint point, CRToolTip* toolTip) {
    CSprite::OnLButtonDown(point, toolTip);
    if (!IsSpriteEnabled())
        return;
    m_bPressed = TRUE;
    DoButtonStateChange(kPressed, 1);
}

void CSpriteButton::OnMouseMove(CPoint point, CRToolTip* toolTip) {
    CSprite::OnMouseMove(point, toolTip);
    if (!IsSpriteEnabled())
        return;
    if (m_bPressed)
        DoButtonStateChange(IsHit(point) ? kPressed : kNormal, 1);
    else
        DoButtonStateChange(kOver, 1);
}

void CSpriteButton::OnLButtonUp(CPoint) {
    if (!m_bPressed)
        return;
    m_bPressed = FALSE;
    if (!IsSpriteEnabled())
        return;
    DoButtonStateChange(kOver, 1);
    PostClick();
}

void CSpriteButton::OnLButtonUpNotMine(CPoint) {
    m_bPressed = FALSE;
    if (IsSpriteEnabled())
        DoButtonStateChange(kNormal, 1);
}

void CSpriteButton::OnCaptureChanged() {
    m_bPressed = FALSE;
    if (IsSpriteEnabled())
        DoButtonStateChange(kNormal, 1);
}

void CSpriteButton::OnMouseNotOver(CRToolTip* toolTip) {
    if (IsSpriteEnabled())
        DoButtonStateChange(kNormal, 1);
    CSprite::OnMouseNotOver(toolTip);
}
