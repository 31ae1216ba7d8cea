// CSpriteCheckButton: the two-state button's strip, its mouse table and its toggle.
//
// A click toggles first and posts after, so the receiver reads the new state with GetCheck.
#include <new>

#include "veneer/sprite/spritebutton.h"

namespace {

// Positions in the strip, counted from image 0; DoButtonStateChange turns them into bitmap
// rectangles, so they must match the order of the images in the skin's bitmap.
constexpr int kUnchecked = 0;
constexpr int kUncheckedOver = 1;
constexpr int kChecked = 2;
constexpr int kCheckedOver = 3;
constexpr int kUncheckedDisabled = 4;
constexpr int kCheckedDisabled = 5;

} // namespace

CSpriteCheckButton* CSpriteCheckButton::CreateSpriteObject() {
    return new (std::nothrow) CSpriteCheckButton;
}

void CSpriteCheckButton::SelfDestruct() {
    delete this;
}

int CSpriteCheckButton::RestingImage() const {
    if (IsSpriteEnabled())
        return m_nCheck ? kChecked : kUnchecked;
    return m_nCheck ? kCheckedDisabled : kUncheckedDisabled;
}

// Values are compared as given: going from 1 to 2 stores 2 and keeps the same image, yet a
// requested repaint of a visible sprite still happens.
void CSpriteCheckButton::SetCheck(int check, int repaint) {
    if (check == m_nCheck)
        return;
    m_nCheck = check;
    // A checked image is shown at once whatever was asked; an unchecked one waits for the
    // repaint below (or the next paint).
    DoButtonStateChange(RestingImage(), check != 0);
    if (IsVisible() && repaint)
        RepaintNow(m_rcScreen);
}

void CSpriteCheckButton::EnableSprite(int enable, int repaint) {
    // Chosen from the argument, not through RestingImage, which asks IsSpriteEnabled before the
    // base call below has run.
    const int image = enable ? (m_nCheck ? kChecked : kUnchecked)
                             : (m_nCheck ? kCheckedDisabled : kUncheckedDisabled);
    DoButtonStateChange(image, m_nCheck != 0);
    if (IsVisible() && repaint)
        RepaintNow(m_rcScreen);
    CSprite::EnableSprite(enable, repaint);
}

void CSpriteCheckButton::OnLButtonDown(CPoint point, CRToolTip* toolTip) {
    CSprite::OnLButtonDown(point, toolTip);
    if (!IsSpriteEnabled())
        return;
    m_bCheckPressed = TRUE;
    // Only the picture changes here; m_nCheck waits for the release, so a cancelled press has
    // nothing to undo.
    DoButtonStateChange(m_nCheck ? kCheckedOver : kChecked, 1);
}

void CSpriteCheckButton::OnMouseMove(CPoint point, CRToolTip* toolTip) {
    CSprite::OnMouseMove(point, toolTip);
    if (!IsSpriteEnabled())
        return;
    // While pressed, IsHit picks the image: an unchecked button shows 2 with the cursor on it and
    // 0 off it, a checked one 3 and 2.
    int image;
    if (!m_bCheckPressed)
        image = m_nCheck ? kCheckedOver : kUncheckedOver;
    else if (IsHit(point))
        image = m_nCheck ? kCheckedOver : kChecked;
    else
        image = m_nCheck ? kChecked : kUnchecked;
    DoButtonStateChange(image, 1);
}

void CSpriteCheckButton::OnLButtonUp(CPoint) {
    if (!m_bCheckPressed)
        return;
    // Cleared before the enabled test, so a press cut short by disabling cannot toggle after the
    // button is enabled again.
    m_bCheckPressed = FALSE;
    if (!IsSpriteEnabled())
        return;
    // Any nonzero value becomes 0, so a 5 stored by SetCheck goes to 0 and then to 1.
    m_nCheck = m_nCheck ? 0 : 1;
    DoButtonStateChange(m_nCheck ? kCheckedOver : kUncheckedOver, 1);
    PostClick();
}

void CSpriteCheckButton::OnLButtonUpNotMine(CPoint) {
    m_bCheckPressed = FALSE;
    if (IsSpriteEnabled())
        DoButtonStateChange(RestingImage(), 1);
}

void CSpriteCheckButton::OnCaptureChanged() {
    m_bCheckPressed = FALSE;
    if (IsSpriteEnabled())
        DoButtonStateChange(RestingImage(), 1);
}

// The pressed flag is kept, so a press survives the cursor leaving and coming back.
void CSpriteCheckButton::OnMouseNotOver(CRToolTip* toolTip) {
    if (IsSpriteEnabled())
        DoButtonStateChange(RestingImage(), 1);
    CSprite::OnMouseNotOver(toolTip);
}
