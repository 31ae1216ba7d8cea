#include "veneer/sprite/spritemovable.h"

#include <cstdint>
#include <new>

namespace {

// Client points and sprite places are 32-bit; their difference wraps back into an int the
// way the base's placement does rather than overflowing.
int Minus(LONG a, LONG b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

} // namespace

CSpriteMovable* CSpriteMovable::CreateSpriteObject() {
    return new (std::nothrow) CSpriteMovable;
}

void CSpriteMovable::SelfDestruct() {
    delete this;
}

void CSpriteMovable::OnLButtonDown(CPoint point, CRToolTip* toolTip) {
    m_ptGrab = CPoint(Minus(point.x, m_rcScreen.left), Minus(point.y, m_rcScreen.top));
    m_bDragging = TRUE;
    CSprite::OnLButtonDown(point, toolTip);
}

void CSpriteMovable::OnMouseMove(CPoint point, CRToolTip* toolTip) {
    if (!m_bDragging) {
        CSprite::OnMouseMove(point, toolTip);
        return;
    }
    SetSpritePosition(0, Minus(point.x, m_ptGrab.x), Minus(point.y, m_ptGrab.y), 0, 0,
                      SWP_NOSIZE | SWP_NOZORDER);
}

void CSpriteMovable::OnLButtonUp(CPoint) {
    m_bDragging = FALSE;
}

void CSpriteMovable::OnLButtonUpNotMine(CPoint) {
    m_bDragging = FALSE;
}

void CSpriteMovable::OnCaptureChanged() {
    m_bDragging = FALSE;
}
