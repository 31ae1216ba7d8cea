// CSpriteAnimation: a sprite that shows one frame of a strip of equally sized frames in its
// bitmap and steps through a cycle of them when the application asks (it has no clock).
// Frame n is frame 0's rectangle moved by n times its width, or its height when the strip is
// laid vertically.
#pragma once

#include "veneer/platform/base/api.h"
#include "veneer/sprite/sprite.h"

// What IncrementFrame does when a step passes the end of the cycle.
constexpr DWORD SPRITE_ANIMATION_STOP = 0;    // stays, and notifies the frame
constexpr DWORD SPRITE_ANIMATION_REVERSE = 1; // runs back and forth
constexpr DWORD SPRITE_ANIMATION_WRAP = 2;    // starts again at the first frame
// The first parameter of WM_SPRITE_HNOTIFY when a stopping animation reaches its end.
constexpr WPARAM SPRITE_ANIMATION_END = 8;

class VENEER_API CSpriteAnimation : public CSprite {
public:
    static CSpriteAnimation* CreateSpriteObject();

    // As CSprite::Create, with frame 0's rectangle as the bitmap rectangle: the sprite starts
    // on frame 0 and has the size of one frame.
    int Create(CDibEdit* dib, DWORD style, CWnd* parent, CPoint& position, WORD id, CRect& frame0,
               DWORD keyColor, DWORD zOrder);

    // The cycle runs from `first` to `last`; `start` is shown now and is where
    // ResetAnimation returns. The direction becomes forward.
    void SetAnimationInfo(int first, int last, int start, DWORD loopMode, DWORD vertical,
                          int repaint);
    // Shows the current frame; a nonzero argument repaints the sprite's area, visible or not.
    void AnimateNow(int repaint);
    // Back to the start frame, keeping the direction.
    void ResetAnimation(int repaint);
    int GetCurFrame() const { return m_nCurFrame; }
    // Moves `step` frames on (nothing for a step of 0 or less) and repaints, except when a
    // stopping animation would pass its end: then it stays and sends WM_SPRITE_HNOTIFY
    // (SPRITE_ANIMATION_END, this sprite) to the frame before returning.
    void IncrementFrame(int step);

    DWORD GetSpriteType() override { return SPRITE_TYPE_ANIMATION; }
    // A cycle without frames (last before first) shows nothing and is never hit.
    int PaintControl(CDibEdit& dest, CRect& paintRect) override;
    int IsHit(CPoint point) override;
    void SelfDestruct() override;

protected:
    CSpriteAnimation() = default;

    bool HasFrames() const { return m_nFirstFrame <= m_nLastFrame; }
    CRect FrameRect(int frame) const;

    int m_nFirstFrame = 0;
    int m_nLastFrame = 0;
    int m_nResetFrame = 0;
    int m_nCurFrame = 0;
    DWORD m_dwLoopMode = SPRITE_ANIMATION_STOP;
    BOOL m_bVertical = FALSE;
    CRect m_rcFrame0;
    BOOL m_bForward = TRUE;
};
