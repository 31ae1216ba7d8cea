// CSpriteAnimation's stepping.
//
// A step that passes an end of the cycle wraps to the first frame or turns back there. A step
// may be longer than the cycle, so the wrap and the turns are taken modulo the cycle's length
// (a round trip, for a run that turns at both ends): a run inside the cycle stays inside it,
// and repeated long steps cannot grow without bound. Within one cycle this is the same as
// wrapping or reflecting once, and a step of n always lands where n steps of one would.
#include "veneer/sprite/spriteanimation.h"

#include <cstdint>
#include <new>

#include "veneer/sprite/internal/imagestrip.h"
#include "veneer/sprite/spritemsg.h"

namespace {

using Frame = std::int64_t;

struct Turned {
    Frame frame;
    bool forward;
};

// A run that went `overshoot` (> 0) frames past the last frame of [first, last] and turns at
// each end. A one-frame cycle has nowhere to go but turns all the same.
Turned PastLast(Frame first, Frame last, Frame overshoot) {
    const Frame span = last - first;
    if (span == 0)
        return {first, false};
    const Frame r = (overshoot - 1) % (2 * span) + 1; // 1 .. 2 * span
    if (r <= span)
        return {last - r, false};
    return {first + (r - span), true};
}

// The same past the first frame, running backward.
Turned PastFirst(Frame first, Frame last, Frame overshoot) {
    const Frame span = last - first;
    if (span == 0)
        return {first, true};
    const Frame r = (overshoot - 1) % (2 * span) + 1;
    if (r <= span)
        return {first + r, true};
    return {last - (r - span), false};
}

} // namespace

CSpriteAnimation* CSpriteAnimation::CreateSpriteObject() {
    return new (std::nothrow) CSpriteAnimation;
}

void CSpriteAnimation::SelfDestruct() {
    delete this;
}

int CSpriteAnimation::Create(CDibEdit* dib, DWORD style, CWnd* parent, CPoint& position, WORD id,
                             CRect& frame0, DWORD keyColor, DWORD zOrder) {
    if (m_pDibEdit)
        return 0;
    m_rcFrame0 = frame0;
    return CSprite::Create(dib, style, parent, position, id, &frame0, keyColor, zOrder);
}

CRect CSpriteAnimation::FrameRect(int frame) const {
    return veneer::sprite::StripImage(m_rcFrame0, frame, m_bVertical != 0);
}

void CSpriteAnimation::SetAnimationInfo(int first, int last, int start, DWORD loopMode,
                                        DWORD vertical, int repaint) {
    m_nFirstFrame = first;
    m_nLastFrame = last;
    m_nResetFrame = start;
    m_nCurFrame = start;
    m_dwLoopMode = loopMode;
    m_bVertical = vertical != 0;
    m_bForward = TRUE;
    AnimateNow(0);
    if (repaint && IsVisible())
        RepaintNow(m_rcScreen);
}

void CSpriteAnimation::AnimateNow(int repaint) {
    m_rcBitmap = FrameRect(m_nCurFrame);
    if (repaint)
        RepaintNow(m_rcScreen);
}

void CSpriteAnimation::ResetAnimation(int repaint) {
    m_nCurFrame = m_nResetFrame;
    AnimateNow(repaint);
}

void CSpriteAnimation::IncrementFrame(int step) {
    if (step <= 0 || !HasFrames())
        return;
    const Frame first = m_nFirstFrame, last = m_nLastFrame;
    const Frame next = m_bForward ? Frame{m_nCurFrame} + step : Frame{m_nCurFrame} - step;
    Turned turned{m_nCurFrame, m_bForward != 0};
    if (m_bForward) {
        if (next <= last) {
            turned.frame = next;
        } else if (m_dwLoopMode == SPRITE_ANIMATION_STOP) {
            if (m_pParent)
                m_pParent->SendMessage(WM_SPRITE_HNOTIFY, SPRITE_ANIMATION_END,
                                       reinterpret_cast<LPARAM>(this));
            return;
        } else if (m_dwLoopMode == SPRITE_ANIMATION_WRAP) {
            turned.frame = first + (next - last - 1) % (last - first + 1);
        } else if (m_dwLoopMode == SPRITE_ANIMATION_REVERSE) {
            turned = PastLast(first, last, next - last);
        }
    } else if (m_dwLoopMode == SPRITE_ANIMATION_REVERSE) {
        // Only a run that turns at the last frame goes backward.
        turned = next >= first ? Turned{next, false} : PastFirst(first, last, first - next);
    }
    m_nCurFrame = static_cast<int>(turned.frame);
    m_bForward = turned.forward;
    AnimateNow(1);
}

int CSpriteAnimation::PaintControl(CDibEdit& dest, CRect& paintRect) {
    return HasFrames() ? CSprite::PaintControl(dest, paintRect) : 0;
}

int CSpriteAnimation::IsHit(CPoint point) {
    return HasFrames() ? CSprite::IsHit(point) : 0;
}
