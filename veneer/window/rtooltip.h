// CRToolTip: the pop-up that shows a sprite's tooltip text just below the cursor picture.
//
// Show only asks for the tooltip: it appears once the mouse has rested for the show delay
// (the frame restarts the delay on every move with UpdateToolTipTimer) and goes again after
// the display time. The text shown is the window's own text.
#pragma once

#include "veneer/platform/base/api.h"
#include "veneer/platform/framework/cwnd.h"

class VENEER_API CRToolTip : public CWnd {
public:
    static constexpr UINT_PTR kShowTimerID = 1;
    static constexpr UINT_PTR kHideTimerID = 2;
    static constexpr DWORD kDefaultShowDelay = 500;
    static constexpr DWORD kDefaultDisplayTime = 5000;

    CRToolTip() = default;

    using CWnd::Create;
    // The hidden pop-up, owned by owner (may be null); style is added to the window style.
    // Nonzero on success.
    virtual int Create(DWORD style, CWnd* owner);

    // Arms the show delay with the text (null keeps the current one); a visible tooltip is
    // left exactly as it is.
    void Show(const char* text);
    // Hides the tooltip at once and cancels both timers.
    void Hide();
    // Restarts a pending delay; a tooltip not waiting to appear is not affected.
    void UpdateToolTipTimer();
    void SetTimerDelay(UINT ms);
    // 0 keeps a shown tooltip up until it is hidden. Any other time arms the hide timer at once.
    void SetTimerHide(UINT ms);

protected:
    // Lines from the hot spot of the standard arrow down to the last line its mask draws, so
    // that the tooltip stands just below the cursor picture; 32 when the cursor cannot be read.
    DWORD CalculateHotSpotOffset();

    void OnPaint();
    void OnSettingChange(UINT flags, LPCTSTR section);
    void OnTimer(UINT_PTR id);
    void OnMouseMove(UINT flags, CPoint point);

    DWORD m_dwHotSpotOffset = 0;
    DWORD m_dwShowTimerID = 0;
    DWORD m_dwShowDelay = kDefaultShowDelay;
    DWORD m_dwHideTimerID = 0;
    DWORD m_dwDisplayTime = kDefaultDisplayTime;

    DECLARE_MESSAGE_MAP()

private:
    void ArmShowTimer();
    void KillShowTimer();
    void KillHideTimer();
    // Puts the window below the cursor, inside the usable screen, and shows it.
    void PlaceAndShow();
};
