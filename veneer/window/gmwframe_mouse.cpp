// CGMWFrame's mouse routing. The mouse goes to the sprite under it; while the left button is
// held on a sprite the frame holds the capture and that sprite (the active one) gets every
// move.
#include "veneer/window/gmwframe.h"

void CGMWFrame::OnLButtonDown(UINT, CPoint point) {
    CSprite* hit = m_SpriteList.HitTest(point);
    if (LeftButtonDown(hit)) {
        if (!hit) {
            m_SpriteList.SetActiveSprite(nullptr);
        } else {
            if (!m_bCapture) {
                SetCapture();
                m_bCapture = TRUE;
            }
            CSprite* over = m_SpriteList.GetMouseOverSprite();
            if (over && over != hit) {
                over->OnMouseNotOver(m_pToolTip);
                m_SpriteList.SetMouseOverSprite(hit);
            }
            m_SpriteList.SetActiveSprite(hit);
            hit->OnLButtonDown(point, m_pToolTip);
        }
    }
    Default();
}

void CGMWFrame::OnMouseMove(UINT, CPoint point) {
    if (m_bCapture) {
        if (CSprite* active = m_SpriteList.GetActiveSprite())
            active->OnMouseMove(point, m_pToolTip);
        Default();
        return;
    }
    CSprite* hit = m_SpriteList.HitTest(point);
    CSprite* over = m_SpriteList.GetMouseOverSprite();
    if (hit && over && hit != over) {
        over->OnMouseNotOver(m_pToolTip);
        m_SpriteList.SetMouseOverSprite(hit);
        hit->OnMouseMove(point, m_pToolTip);
    } else if (hit && hit == over) {
        // Every move reaches the hovered sprite, tooltip or not: a slider's thumb lights up
        // as the cursor crosses it, which a window without a tooltip must show too.
        if (m_pToolTip)
            m_pToolTip->UpdateToolTipTimer();
        hit->OnMouseMove(point, m_pToolTip);
    } else if (hit) {
        m_SpriteList.SetMouseOverSprite(hit);
        hit->OnMouseMove(point, m_pToolTip);
    } else if (over) {
        over->OnMouseNotOver(m_pToolTip);
        m_SpriteList.SetMouseOverSprite(nullptr);
    }
    Default();
}

void CGMWFrame::OnLButtonUp(UINT, CPoint point) {
    if (m_bCapture) {
        CSprite* hit = m_SpriteList.HitTest(point);
        CSprite* active = m_SpriteList.GetActiveSprite();
        if (active && active != hit)
            active->OnLButtonUpNotMine(point);
        if (hit)
            hit->OnLButtonUp(point);
        // Cleared first, so that releasing the capture is not taken for losing it.
        m_bCapture = FALSE;
        ReleaseCapture();
    }
    Default();
}

void CGMWFrame::OnCaptureChanged(CWnd*) {
    if (m_bCapture) {
        m_bCapture = FALSE;
        if (CSprite* active = m_SpriteList.GetActiveSprite())
            active->OnCaptureChanged();
    }
    Default();
}

void CGMWFrame::OnLButtonDblClk(UINT, CPoint point) {
    CSprite* active = m_SpriteList.GetActiveSprite();
    if (active && active->IsHit(point))
        active->OnLButtonDblClk(point);
    Default();
}

void CGMWFrame::OnRButtonDown(UINT, CPoint point) {
    if (CSprite* hit = m_SpriteList.HitTest(point))
        hit->OnRButtonDown(point);
    Default();
}

void CGMWFrame::OnRButtonUp(UINT, CPoint point) {
    if (CSprite* hit = m_SpriteList.HitTest(point))
        hit->OnRButtonUp(point);
    Default();
}

void CGMWFrame::OnRButtonDblClk(UINT, CPoint point) {
    if (CSprite* hit = m_SpriteList.HitTest(point))
        hit->OnRButtonDblClk(point);
    Default();
}

LRESULT CGMWFrame::OnMouseOutOfScope(WPARAM, LPARAM) {
    CSprite* over = m_SpriteList.GetMouseOverSprite();
    if (!m_bCapture && over) {
        over->OnMouseNotOver(m_pToolTip);
        m_SpriteList.SetMouseOverSprite(nullptr);
    }
    return 0;
}
