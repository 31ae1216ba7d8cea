// What the two sliders share, written once over either class: the range and the position,
// hit testing, painting, the strips, enabling, moving and the mouse table. The axis shows in
// a handful of places (kStacked); the geometry that differs is each class's own
// UpdateThumbScreenPos, CalculateThumbDragging, CalculateThumbPage and
// SetBitmapMovablePositions.
//
// Products of a position span and a travel can pass 64 bits when a skin gives extreme
// rectangles and an application extreme ranges, so they are formed in 128 bits.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <type_traits>

#include "veneer/sprite/internal/imagestrip.h"
#include "veneer/sprite/spriteslider.h"

namespace veneer::sprite {

__extension__ using Wide = __int128;

// a * b / c truncated toward zero, for |a * b / c| at most |b| (a within c).
inline std::int64_t ScaleWithin(std::int64_t a, std::int64_t b, std::int64_t c) {
    return static_cast<std::int64_t>(Wide{a} * b / c);
}

inline int Saturate(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

template <class Slider>
struct SliderCore {
    static constexpr bool kStacked = std::is_same_v<Slider, CSpriteSliderV>;
    static constexpr UINT kMessage = kStacked ? WM_SPRITE_VNOTIFY : WM_SPRITE_HNOTIFY;

    enum Thumb { kThumbNormal = 0, kThumbOver = 1, kThumbDragged = 2, kThumbDisabled = 3 };
    enum Body { kBodyEnabled = 0, kBodyDisabled = 1 };

    // Sent, not posted: the handler may read or set the position before the slider goes on.
    static void Notify(Slider& s, UINT code) {
        if (s.m_pParent)
            ::SendMessageA(s.m_pParent->GetSafeHwnd(), kMessage, code,
                           reinterpret_cast<LPARAM>(&s));
    }

    // The travel T for a slider `screen` long along its axis: how far the thumb moves from
    // the minimum to the maximum.
    static std::int64_t Travel(const Slider& s, const CRect& screen) {
        if constexpr (kStacked)
            return std::int64_t{screen.bottom} - screen.top - s.m_nEnd + s.m_nStart;
        else
            return std::int64_t{screen.right} - screen.left + s.m_nEnd - s.m_nStart;
    }

    // How far the thumb stands from its place at the minimum. It stays within the travel
    // because the position stays within the range; with a maximum below the minimum the
    // clamping leaves the position at one of the two ends.
    static std::int64_t ThumbShift(const Slider& s, std::int64_t travel) {
        if (s.m_nMax == s.m_nMin)
            return 0;
        return ScaleWithin(std::int64_t{s.m_nPos} - s.m_nMin, travel,
                           std::int64_t{s.m_nMax} - s.m_nMin);
    }

    // Where the thumb's leading edge stands at the minimum, sprite-relative: the right edge S
    // columns past the first body image's left edge in the bitmap across, the top edge S rows
    // from the first body image's bottom edge stacked. Stored skins are drawn by this, so the
    // drag measures from the same place.
    static std::int64_t LeadAtMinimum(const Slider& s) {
        if constexpr (kStacked)
            return std::int64_t{s.m_nStart} + s.m_rcFirstBody.bottom;
        else
            return std::int64_t{s.m_nStart} + s.m_rcFirstBody.left;
    }

    // The position for the thumb's leading edge `at` (sprite-relative: the right edge across,
    // the top edge stacked) during a drag.
    static int DragPosition(const Slider& s, std::int64_t at) {
        const std::int64_t travel = Travel(s, s.m_rcScreen);
        // A thumb as long as its track cannot move: it stays at the minimum.
        if (travel == 0)
            return s.m_nMin;
        // Distance from the thumb's place at the minimum, toward the maximum.
        std::int64_t d;
        if constexpr (kStacked)
            d = LeadAtMinimum(s) - at;
        else
            d = at - LeadAtMinimum(s);
        if (d > travel)
            return s.m_nMax;
        if (d < 0)
            return s.m_nMin;
        const std::int64_t span = std::int64_t{s.m_nMax} - s.m_nMin;
        return Saturate(s.m_nMin + ScaleWithin(span, d, travel));
    }

    static int Clamped(const Slider& s, int position) {
        if (position > s.m_nMax)
            return s.m_nMax;
        if (position < s.m_nMin)
            return s.m_nMin;
        return position;
    }

    static void Replace(Slider& s, int repaint) {
        CRect screen = s.m_rcScreen;
        if (!repaint || !s.m_pParent) {
            s.UpdateThumbScreenPos(screen);
            return;
        }
        HWND hwnd = s.m_pParent->GetSafeHwnd();
        ::InvalidateRect(hwnd, &s.m_rcThumbScreen, FALSE);
        s.UpdateThumbScreenPos(screen);
        ::InvalidateRect(hwnd, &s.m_rcThumbScreen, FALSE);
        ::UpdateWindow(hwnd);
    }

    static void SetRange(Slider& s, int minimum, int maximum, int repaint) {
        s.m_nMin = minimum;
        s.m_nMax = maximum;
        s.m_nPos = Clamped(s, s.m_nPos);
        Replace(s, repaint);
    }

    static void SetPos(Slider& s, int position, int repaint) {
        s.m_nPos = Clamped(s, position);
        Replace(s, repaint);
    }

    // Moves to `position` as the mouse asks; whether the stored position changed (a range
    // with its maximum below its minimum clamps most values to where the position was).
    static bool MoveTo(Slider& s, int position) {
        if (position == s.m_nPos)
            return false;
        const int before = s.m_nPos;
        s.SetPos(position, 1);
        return s.m_nPos != before;
    }

    // A drag that brings the thumb's leading edge to `at`; SB_THUMBTRACK for each change.
    static void Drag(Slider& s, std::int64_t at) {
        if (MoveTo(s, DragPosition(s, at)))
            Notify(s, SB_THUMBTRACK);
    }

    // A page step of `toward` (+1 toward the maximum, -1 toward the minimum), then its code
    // and SB_ENDSCROLL, when it moved the position.
    static void Page(Slider& s, int toward, UINT code) {
        const std::int64_t step = std::int64_t{s.m_nPageSize} * toward;
        std::int64_t next = std::int64_t{s.m_nPos} + step;
        next = toward > 0 ? std::min<std::int64_t>(next, s.m_nMax)
                          : std::max<std::int64_t>(next, s.m_nMin);
        if (!MoveTo(s, Saturate(next)))
            return;
        Notify(s, code);
        Notify(s, SB_ENDSCROLL);
    }

    static int IsHitThumb(Slider& s, CPoint point) {
        if (!s.m_rcThumbScreen.PtInRect(point))
            return 0;
        CPoint at = point;
        s.ScreenToBitmap(at, s.m_rcThumbScreen, s.m_rcThumbBitmap);
        // Only the part of the thumb image inside the bitmap exists, as for every sprite.
        if (s.m_pDibEdit &&
            !CRect(0, 0, s.m_pDibEdit->GetWidth(), s.m_pDibEdit->GetHeight()).PtInRect(at))
            return 0;
        if (!s.IsTransparentBlit())
            return 1;
        DWORD color = 0;
        if (s.m_pDibEdit)
            s.m_pDibEdit->GetColorFromPoint(at, &color);
        return color != s.m_dwKeyColor ? 1 : 0;
    }

    // A hidden slider is not there for the mouse, its thumb included.
    static int IsHit(Slider& s, CPoint point) {
        if (!s.IsVisible())
            return 0;
        return s.CSprite::IsHit(point) || s.IsHitThumb(point) ? 1 : 0;
    }

    static int PaintControl(Slider& s, CDibEdit& dest, CRect& paintRect) {
        s.CSprite::PaintControl(dest, paintRect);
        CRect part;
        if (!s.m_pDibEdit || !part.IntersectRect(&paintRect, &s.m_rcThumbScreen))
            return 0;
        CRect source = part;
        s.ScreenToBitmap(source, s.m_rcThumbScreen, s.m_rcThumbBitmap);
        ComposeInside(dest, *s.m_pDibEdit, s.m_dwKeyColor, s.IsTransparentBlit(), part.TopLeft(),
                      source);
        return 0;
    }

    static void DoThumbStateChange(Slider& s, int image, int repaint) {
        const CRect shown = StripImage(s.m_rcFirstThumb, image, kStacked);
        if (shown == s.m_rcThumbBitmap)
            return;
        s.m_rcThumbBitmap = shown;
        if (repaint)
            s.RepaintNow(s.m_rcThumbScreen);
    }

    static void DoBodyStateChange(Slider& s, int image, int repaint) {
        const CRect shown = StripImage(s.m_rcFirstBody, image, kStacked);
        if (shown == s.m_rcBitmap)
            return;
        s.m_rcBitmap = shown;
        if (repaint)
            s.RepaintNow(s.m_rcScreen);
    }

    static void EnableSprite(Slider& s, int enable, int repaint) {
        s.DoThumbStateChange(enable ? kThumbNormal : kThumbDisabled, 0);
        s.DoBodyStateChange(enable ? kBodyEnabled : kBodyDisabled, 0);
        if (repaint)
            s.RepaintNow(s.m_rcScreen);
        s.CSprite::EnableSprite(enable, repaint);
    }

    // The thumb follows a move; a resize leaves it where it is.
    static void SetSpritePosition(Slider& s, DWORD zOrder, int x, int y, int cx, int cy,
                                  DWORD flags) {
        CRect screen = s.m_rcScreen;
        if (!(flags & SWP_NOMOVE))
            screen = Offset(screen, std::int64_t{x} - screen.left, std::int64_t{y} - screen.top);
        s.UpdateThumbScreenPos(screen);
        s.CSprite::SetSpritePosition(zOrder, x, y, cx, cy, flags);
    }

    // A press, or the second press of a double click: a drag when it lands on the thumb,
    // otherwise a page step.
    static void Press(Slider& s, CPoint point) {
        s.m_bTracking = TRUE;
        s.m_bThumbDrag = s.IsHitThumb(point);
        if constexpr (kStacked)
            s.m_nDragOffset = Wrap(std::int64_t{s.m_rcThumbScreen.top} - point.y);
        else
            s.m_nDragOffset = Wrap(std::int64_t{s.m_rcThumbScreen.right} - point.x);
        if (s.m_bThumbDrag)
            s.DoThumbStateChange(kThumbDragged, 1);
        else
            s.CalculateThumbPage(point);
    }

    // However the press ends, a thumb drag reports where it stopped, moved or not.
    static void EndPress(Slider& s) {
        s.m_bTracking = FALSE;
        if (!s.m_bThumbDrag)
            return;
        s.m_bThumbDrag = FALSE;
        Notify(s, SB_THUMBPOSITION);
        Notify(s, SB_ENDSCROLL);
    }

    static void OnLButtonDown(Slider& s, CPoint point, CRToolTip* toolTip) {
        s.CSprite::OnLButtonDown(point, toolTip);
        if (s.IsSpriteEnabled())
            Press(s, point);
    }

    // The frame delivers a double click without taking the capture, so the release after it
    // reaches no sprite; the move that first finds the button up ends the press instead.
    static void OnLButtonDblClk(Slider& s, CPoint point) {
        if (s.IsSpriteEnabled())
            Press(s, point);
    }

    static void OnMouseMove(Slider& s, CPoint point, CRToolTip* toolTip) {
        s.CSprite::OnMouseMove(point, toolTip);
        if (!s.IsSpriteEnabled())
            return;
        if (s.m_bTracking && ::GetKeyState(VK_LBUTTON) >= 0)
            EndPress(s);
        if (!s.m_bTracking) {
            s.DoThumbStateChange(s.IsHitThumb(point) ? kThumbOver : kThumbNormal, 1);
            return;
        }
        if (!s.m_bThumbDrag)
            return;
        CPoint edge = point;
        if constexpr (kStacked)
            edge.y = Wrap(std::int64_t{point.y} + s.m_nDragOffset);
        else
            edge.x = Wrap(std::int64_t{point.x} + s.m_nDragOffset);
        s.CalculateThumbDragging(edge);
    }

    static void OnLButtonUp(Slider& s) {
        if (s.m_bThumbDrag && s.IsSpriteEnabled())
            s.DoThumbStateChange(kThumbOver, 1);
        EndPress(s);
    }

    static void OnLButtonUpNotMine(Slider& s) {
        if (s.m_bThumbDrag && s.IsSpriteEnabled())
            s.DoThumbStateChange(kThumbNormal, 1);
        EndPress(s);
    }

    static void OnCaptureChanged(Slider& s) {
        if (s.IsSpriteEnabled())
            s.DoThumbStateChange(kThumbNormal, 1);
        EndPress(s);
    }

    static void OnMouseNotOver(Slider& s, CRToolTip* toolTip) {
        if (s.IsSpriteEnabled())
            s.DoThumbStateChange(kThumbNormal, 1);
        s.CSprite::OnMouseNotOver(toolTip);
    }
};

} // namespace veneer::sprite
