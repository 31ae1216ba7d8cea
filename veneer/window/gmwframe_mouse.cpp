// CGMWFrame's mouse routing. The mouse goes to the sprite under it; while the left button is
// held on a sprite the frame holds the capture and that sprite (the active one) gets every
// move.
//
// Every call into a sprite may run the application: a slider sends its notification and
// waits for the handler, and taking the capture tells the window losing it. The handler may
// rebuild this window (its sprites freed), destroy it or delete the frame, so after each
// such call a handler goes on only with what is still there: nothing at all once the frame
// or its window is gone, and no call into a sprite that was freed.
#include "veneer/sprite/lifewatch.h"
#include "veneer/window/gmwframe.h"

using veneer::LifeWatch;

namespace {

// The frame and the window it had when the handler began.
class Going {
public:
    explicit Going(CGMWFrame* frame) : frame_(frame), object_(frame), hwnd_(frame->GetSafeHwnd()) {}
    bool On() const {
        return object_.Alive() && hwnd_ && frame_->GetSafeHwnd() == hwnd_ && ::IsWindow(hwnd_);
    }

private:
    CGMWFrame* frame_;
    LifeWatch object_;
    HWND hwnd_;
};

} // namespace

void CGMWFrame::OnLButtonDown(UINT, CPoint point) {
    const Going going(this);
    CSprite* hit = m_SpriteList.HitTest(point);
    const LifeWatch hitLives(hit);
    const int handle = LeftButtonDown(hit);
    if (!going.On())
        return;
    if (handle) {
        if (!hitLives.Alive()) {
            // No sprite under the press (or the hook rebuilt the window and it is gone).
            m_SpriteList.SetActiveSprite(nullptr);
        } else {
            if (!m_bCapture) {
                SetCapture();
                if (!going.On())
                    return;
                m_bCapture = TRUE;
            }
            CSprite* over = m_SpriteList.GetMouseOverSprite();
            if (over && over != hit) {
                over->OnMouseNotOver(m_pToolTip);
                if (!going.On())
                    return;
                if (hitLives.Alive())
                    m_SpriteList.SetMouseOverSprite(hit);
            }
            if (hitLives.Alive()) {
                m_SpriteList.SetActiveSprite(hit);
                hit->OnLButtonDown(point, m_pToolTip);
                if (!going.On())
                    return;
            } else {
                m_SpriteList.SetActiveSprite(nullptr);
            }
        }
    }
    Default();
}

void CGMWFrame::OnMouseMove(UINT, CPoint point) {
    const Going going(this);
    if (m_bCapture) {
        if (CSprite* active = m_SpriteList.GetActiveSprite()) {
            active->OnMouseMove(point, m_pToolTip);
            if (!going.On())
                return;
        }
        Default();
        return;
    }
    CSprite* hit = m_SpriteList.HitTest(point);
    CSprite* over = m_SpriteList.GetMouseOverSprite();
    const LifeWatch hitLives(hit);
    if (hit && over && hit != over) {
        over->OnMouseNotOver(m_pToolTip);
        if (!going.On())
            return;
        if (hitLives.Alive()) {
            m_SpriteList.SetMouseOverSprite(hit);
            hit->OnMouseMove(point, m_pToolTip);
            if (!going.On())
                return;
        }
    } else if (hit && hit == over) {
        // Every move reaches the hovered sprite, tooltip or not: a slider's thumb lights up
        // as the cursor crosses it, which a window without a tooltip must show too.
        if (m_pToolTip)
            m_pToolTip->UpdateToolTipTimer();
        hit->OnMouseMove(point, m_pToolTip);
        if (!going.On())
            return;
    } else if (hit) {
        m_SpriteList.SetMouseOverSprite(hit);
        hit->OnMouseMove(point, m_pToolTip);
        if (!going.On())
            return;
    } else if (over) {
        over->OnMouseNotOver(m_pToolTip);
        if (!going.On())
            return;
        m_SpriteList.SetMouseOverSprite(nullptr);
    }
    Default();
}

void CGMWFrame::OnLButtonUp(UINT, CPoint point) {
    if (m_bCapture) {
        const Going going(this);
        CSprite* hit = m_SpriteList.HitTest(point);
        CSprite* active = m_SpriteList.GetActiveSprite();
        const LifeWatch hitLives(hit);
        if (active && active != hit) {
            active->OnLButtonUpNotMine(point);
            if (!going.On())
                return;
        }
        if (hitLives.Alive()) {
            hit->OnLButtonUp(point);
            if (!going.On())
                return;
        }
        // Cleared first, so that releasing the capture is not taken for losing it.
        m_bCapture = FALSE;
        ReleaseCapture();
        if (!going.On())
            return;
    }
    Default();
}

void CGMWFrame::OnCaptureChanged(CWnd*) {
    if (m_bCapture) {
        m_bCapture = FALSE;
        if (CSprite* active = m_SpriteList.GetActiveSprite()) {
            const Going going(this);
            active->OnCaptureChanged();
            if (!going.On())
                return;
        }
    }
    Default();
}

void CGMWFrame::OnLButtonDblClk(UINT, CPoint point) {
    CSprite* active = m_SpriteList.GetActiveSprite();
    if (active && active->IsHit(point)) {
        const Going going(this);
        active->OnLButtonDblClk(point);
        if (!going.On())
            return;
    }
    Default();
}

void CGMWFrame::OnRButtonDown(UINT, CPoint point) {
    if (CSprite* hit = m_SpriteList.HitTest(point)) {
        const Going going(this);
        hit->OnRButtonDown(point);
        if (!going.On())
            return;
    }
    Default();
}

void CGMWFrame::OnRButtonUp(UINT, CPoint point) {
    if (CSprite* hit = m_SpriteList.HitTest(point)) {
        const Going going(this);
        hit->OnRButtonUp(point);
        if (!going.On())
            return;
    }
    Default();
}

void CGMWFrame::OnRButtonDblClk(UINT, CPoint point) {
    if (CSprite* hit = m_SpriteList.HitTest(point)) {
        const Going going(this);
        hit->OnRButtonDblClk(point);
        if (!going.On())
            return;
    }
    Default();
}

LRESULT CGMWFrame::OnMouseOutOfScope(WPARAM, LPARAM) {
    CSprite* over = m_SpriteList.GetMouseOverSprite();
    if (!m_bCapture && over) {
        const Going going(this);
        over->OnMouseNotOver(m_pToolTip);
        if (!going.On())
            return 0;
        m_SpriteList.SetMouseOverSprite(nullptr);
    }
    return 0;
}
