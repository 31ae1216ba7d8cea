// CSpriteSliderH, CSpriteSliderV: sliders drawn from one bitmap, a body (the track) and a
// thumb that moves along it to show an integer position within a range. Dragging the thumb
// or clicking the body beside it (a page step) changes the position, and every change is
// sent to the parent frame at once: WM_SPRITE_HNOTIFY from the horizontal slider,
// WM_SPRITE_VNOTIFY from the vertical one, with a scroll code and the slider's address. The
// handler runs before the slider goes on, with the new position already stored.
//
// Strips: the body has two images (0 enabled, 1 disabled), the thumb four (0 normal, 1 cursor
// over it, 2 dragged, 3 disabled); side by side on the horizontal slider, stacked on the
// vertical one. The horizontal slider's maximum is at its right end, the vertical one's at
// its top.
//
// The thumb's travel is fixed by two offsets in the body image's own coordinates, S where it
// starts and E where it ends (see SetBitmapMovablePositions): the thumb is placed, drawn and
// dragged in that one frame, wherever the body image lies in its bitmap.
//
// The two classes have the same members and operations and differ only in axis, direction
// and message; what they share is written once (internal/slidercore.h).
#pragma once

#include "veneer/platform/base/api.h"
#include "veneer/sprite/sprite.h"
#include "veneer/sprite/spritemsg.h"

namespace veneer::sprite {
template <class Slider>
struct SliderCore;
} // namespace veneer::sprite

// The window system's scroll-bar codes, as the sliders send them.
constexpr UINT SB_PAGEUP = 2;
constexpr UINT SB_PAGEDOWN = 3;
constexpr UINT SB_THUMBPOSITION = 4;
constexpr UINT SB_THUMBTRACK = 5;
constexpr UINT SB_ENDSCROLL = 8;

class VENEER_API CSpriteSliderH : public CSprite {
public:
    static CSpriteSliderH* CreateSpriteObject();

    CSpriteSliderH(const CSpriteSliderH& other) = default;
    CSpriteSliderH& operator=(const CSpriteSliderH& other) = default;

    // As CSprite::Create, with `body` the bitmap area of body image 0 and `thumb` that of
    // thumb image 0; a null thumb takes the rest of the bitmap right of the body. The thumb
    // then runs the whole body, from its left edge (the minimum) to its right edge.
    int Create(CDibEdit* dib, DWORD style, CWnd* parent, CPoint& position, WORD id, CRect& body,
               DWORD keyColor, DWORD zOrder, CRect* thumb);

    // The position is kept within the range (first against the maximum, then the minimum);
    // neither sends anything. A nonzero `repaint` repaints the thumb's old and new places.
    void SetRange(int minimum, int maximum, int repaint);
    void SetPos(int position, int repaint);
    void GetRange(int& minimum, int& maximum) const {
        minimum = m_nMin;
        maximum = m_nMax;
    }
    int GetPos() const { return m_nPos; }
    // The step of a click on the body beside the thumb.
    void SetPageSize(int size) { m_nPageSize = size; }
    // Kept for the application; no slider operation uses it.
    void SetLineSize(int size) { m_nLineSize = size; }
    // `first` and `last` are the first and last bitmap columns the thumb may cover, with the
    // body image now shown.
    void SetBitmapMovablePositions(int first, int last);

    int IsHit(CPoint point) override;
    DWORD GetSpriteType() override { return SPRITE_TYPE_SLIDERH; }
    void EnableSprite(int enable, int repaint) override;
    int PaintControl(CDibEdit& dest, CRect& paintRect) override;
    void SelfDestruct() override;
    void OnLButtonDown(CPoint point, CRToolTip* toolTip) override;
    void OnLButtonUp(CPoint point) override;
    void OnLButtonDblClk(CPoint point) override;
    void OnMouseMove(CPoint point, CRToolTip* toolTip) override;
    void OnLButtonUpNotMine(CPoint point) override;
    void OnCaptureChanged() override;
    void OnMouseNotOver(CRToolTip* toolTip) override;
    void SetSpritePosition(DWORD zOrder, int x, int y, int cx, int cy, DWORD flags) override;

protected:
    CSpriteSliderH() = default;

    // Where the thumb stands for the position when the slider's screen rectangle is `screen`.
    void UpdateThumbScreenPos(CRect& screen);
    // The position for the thumb's right edge at `edge`, as a drag sets it.
    void CalculateThumbDragging(CPoint edge);
    // A page step toward `point`, when it lies beside the thumb.
    void CalculateThumbPage(CPoint point);
    // On the thumb and not on a key-coloured pixel of its image; visibility is not looked at.
    int IsHitThumb(CPoint point);
    void DoThumbStateChange(int image, int repaint);
    void DoBodyStateChange(int image, int repaint);

    BOOL m_bTracking = FALSE;
    BOOL m_bThumbDrag = FALSE;
    int m_nMin = 0;
    int m_nMax = 0;
    int m_nPos = 0;
    CRect m_rcThumbScreen;
    CRect m_rcThumbBitmap;
    CRect m_rcFirstThumb;
    CRect m_rcFirstBody;
    int m_nStart = 0; // S: the thumb's right edge at the minimum
    int m_nEnd = 0;   // E: how far past the body's right edge it reaches at the maximum
    int m_nPageSize = 10;
    int m_nLineSize = 1;
    // From the press point to the thumb's right edge, kept during a drag.
    int m_nDragOffset = 0;

private:
    friend struct veneer::sprite::SliderCore<CSpriteSliderH>;
};

class VENEER_API CSpriteSliderV : public CSprite {
public:
    static CSpriteSliderV* CreateSpriteObject();

    CSpriteSliderV(const CSpriteSliderV& other) = default;
    CSpriteSliderV& operator=(const CSpriteSliderV& other) = default;

    // As the horizontal slider's, along the height: a null thumb takes the rest of the bitmap
    // below the body. The thumb then runs the whole body, from its bottom edge (the minimum)
    // to its top edge.
    int Create(CDibEdit* dib, DWORD style, CWnd* parent, CPoint& position, WORD id, CRect& body,
               DWORD keyColor, DWORD zOrder, CRect* thumb);

    void SetRange(int minimum, int maximum, int repaint);
    void SetPos(int position, int repaint);
    void GetRange(int& minimum, int& maximum) const {
        minimum = m_nMin;
        maximum = m_nMax;
    }
    int GetPos() const { return m_nPos; }
    void SetPageSize(int size) { m_nPageSize = size; }
    void SetLineSize(int size) { m_nLineSize = size; }
    // `first` is the bitmap row the thumb's top reaches at the maximum, `last` the last row
    // its bottom covers at the minimum, with the body image now shown.
    void SetBitmapMovablePositions(int first, int last);

    int IsHit(CPoint point) override;
    DWORD GetSpriteType() override { return SPRITE_TYPE_SLIDERV; }
    void EnableSprite(int enable, int repaint) override;
    int PaintControl(CDibEdit& dest, CRect& paintRect) override;
    void SelfDestruct() override;
    void OnLButtonDown(CPoint point, CRToolTip* toolTip) override;
    void OnLButtonUp(CPoint point) override;
    void OnLButtonDblClk(CPoint point) override;
    void OnMouseMove(CPoint point, CRToolTip* toolTip) override;
    void OnLButtonUpNotMine(CPoint point) override;
    void OnCaptureChanged() override;
    void OnMouseNotOver(CRToolTip* toolTip) override;
    void SetSpritePosition(DWORD zOrder, int x, int y, int cx, int cy, DWORD flags) override;

protected:
    CSpriteSliderV() = default;

    void UpdateThumbScreenPos(CRect& screen);
    // The position for the thumb's top edge at `edge`, as a drag sets it.
    void CalculateThumbDragging(CPoint edge);
    void CalculateThumbPage(CPoint point);
    int IsHitThumb(CPoint point);
    void DoThumbStateChange(int image, int repaint);
    void DoBodyStateChange(int image, int repaint);

    BOOL m_bTracking = FALSE;
    BOOL m_bThumbDrag = FALSE;
    int m_nMin = 0;
    int m_nMax = 0;
    int m_nPos = 0;
    CRect m_rcThumbScreen;
    CRect m_rcThumbBitmap;
    CRect m_rcFirstThumb;
    CRect m_rcFirstBody;
    int m_nStart = 0; // S: the thumb's top at the minimum, from the body's bottom edge
    int m_nEnd = 0;   // E: the thumb's top at the maximum, from the body's top edge
    int m_nPageSize = 10;
    int m_nLineSize = 1;
    // From the press point to the thumb's top edge, kept during a drag.
    int m_nDragOffset = 0;

private:
    friend struct veneer::sprite::SliderCore<CSpriteSliderV>;
};
