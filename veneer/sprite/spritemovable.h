// CSpriteMovable: a sprite that follows the mouse while the left button is held on it.
// The point where it was pressed stays under the cursor; nothing limits where it goes (it may
// leave the window), and nobody is told: the application reads the place with GetSpritePos.
#pragma once

#include "veneer/platform/base/api.h"
#include "veneer/sprite/sprite.h"

class VENEER_API CSpriteMovable : public CSprite {
public:
    static CSpriteMovable* CreateSpriteObject();

    DWORD GetSpriteType() override { return SPRITE_TYPE_MOVABLE; }
    void SelfDestruct() override;
    // A press starts a drag whether or not the sprite is enabled.
    void OnLButtonDown(CPoint point, CRToolTip* toolTip) override;
    // While dragging, moves through the sprite's own SetSpritePosition.
    void OnMouseMove(CPoint point, CRToolTip* toolTip) override;
    void OnLButtonUp(CPoint point) override;
    void OnLButtonUpNotMine(CPoint point) override;
    void OnCaptureChanged() override;

protected:
    CSpriteMovable() = default;

    CPoint m_ptGrab;
    BOOL m_bDragging = FALSE;
};
