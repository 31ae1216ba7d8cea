// CSprite: a control drawn from a rectangle of a bitmap inside a skinned frame, instead of a
// child window. The frame composes it into its off-screen picture and hands it the mouse
// events that land on it; each kind of control overrides the virtual operations.
//
// A sprite never owns its bitmap (that belongs to a bitmap list) or its parent. It lives on
// the heap: made by its class's CreateSpriteObject, freed by SelfDestruct, and owned by the
// CSpriteList that holds it.
#pragma once

#include "veneer/bitmap/dibedit.h"
#include "veneer/platform/base/api.h"
#include "veneer/platform/base/cstring.h"
#include "veneer/platform/base/geometry.h"
#include "veneer/platform/framework/cdc.h"
#include "veneer/platform/framework/cwnd.h"

class CRToolTip;

// What GetSpriteType answers: the high nibble names the family.
constexpr DWORD SPRITE_TYPE_SPRITE = 0x1000;
constexpr DWORD SPRITE_TYPE_MOVABLE = 0x2000;
constexpr DWORD SPRITE_TYPE_BUTTON = 0x3000;
constexpr DWORD SPRITE_TYPE_CHECKBUTTON = 0x3001;
constexpr DWORD SPRITE_TYPE_ANIMATION = 0x4000;
constexpr DWORD SPRITE_TYPE_TEXT = 0x5000;
constexpr DWORD SPRITE_TYPE_SLIDERH = 0x6000;
constexpr DWORD SPRITE_TYPE_SLIDERV = 0x7000;

// The only style bit a sprite looks at.
constexpr DWORD SPRITE_STYLE_VISIBLE = 0x10000000;
// A bitmap rectangle's key colour when the sprite is opaque.
constexpr DWORD SPRITE_NO_KEY = 0xFFFFFFFF;

class VENEER_API CSprite {
public:
    static CSprite* CreateSpriteObject();

    // A copy shares the bitmap and the parent but not a place in a list: a copy-constructed
    // sprite has no links, and an assigned one keeps its own, so neither can make two lists
    // point at one sprite.
    CSprite(const CSprite& other);
    CSprite& operator=(const CSprite& other);

    // Makes the sprite live: 1, or 0 with nothing changed when it already has a bitmap.
    // A null bitmap rectangle means the whole bitmap; the screen rectangle takes its size
    // at `position`. The visible style bit shows it at once.
    int Create(CDibEdit* dib, DWORD style, CWnd* parent, CPoint& position, WORD id,
               CRect* bitmapRect, DWORD keyColor, DWORD zOrder);

    // The virtual operations, in the order every kind of sprite keeps them.
    // Undoes Create (hiding and repainting first when `repaint` is nonzero).
    virtual void Destroy(int repaint);
    virtual int IsHit(CPoint point);
    virtual DWORD GetSpriteType() { return SPRITE_TYPE_SPRITE; }
    virtual void EnableSprite(int enable, int repaint);
    // Composes the sprite's part inside `paintRect` (client coordinates) into the frame's
    // off-screen picture; nonzero asks for a PaintControlText pass after the transfer.
    virtual int PaintControl(CDibEdit& dest, CRect& paintRect);
    virtual void PaintControlText(CDC& dc, CRect rect);
    virtual void SelfDestruct();
    virtual void OnLButtonDown(CPoint point, CRToolTip* toolTip);
    virtual void OnLButtonUp(CPoint point);
    virtual void OnLButtonDblClk(CPoint point);
    virtual void OnRButtonDblClk(CPoint point);
    virtual void OnRButtonDown(CPoint point);
    virtual void OnRButtonUp(CPoint point);
    virtual void OnMouseMove(CPoint point, CRToolTip* toolTip);
    virtual void OnLButtonUpNotMine(CPoint point);
    virtual void OnCaptureChanged();
    virtual void OnMouseNotOver(CRToolTip* toolTip);
    // Flags are SetWindowPos's: SWP_NOSIZE, SWP_NOMOVE, SWP_NOZORDER, SWP_NOREDRAW,
    // SWP_SHOWWINDOW, SWP_HIDEWINDOW. A zero size is the natural size.
    virtual void SetSpritePosition(DWORD zOrder, int x, int y, int cx, int cy, DWORD flags);

    // Performs the base Destroy(1) first, so a sprite freed while live has its area repainted.
    virtual ~CSprite();

    void ShowSprite(int show);
    // Repaints the sprite's area now; a hidden sprite only when forced. 1 when it repainted.
    int UpdateSprite(int force);
    void SetDibEditPtr(CDibEdit* dib);
    // A nonzero ID loads that string of the current resource module as the tooltip text.
    void SetToolTipID(WORD id);
    void SetToolTipText(const char* text);
    CPoint GetOffsetPoint(CPoint point);

    // Client coordinates to coordinates in the whole bitmap.
    void ScreenToBitmap(CPoint& point);
    void ScreenToBitmap(CRect& rect);
    void ScreenToBitmap(CPoint& point, CRect& screen, CRect& bitmap);
    void ScreenToBitmap(CRect& rect, CRect& screen, CRect& bitmap);
    // Coordinates relative to the sprite's own top-left corner to client coordinates (not
    // the inverse of ScreenToBitmap).
    void BitmapToScreen(CPoint& point);
    void BitmapToScreen(CRect& rect);
    void BitmapToScreen(CPoint& point, CRect rect);
    void BitmapToScreen(CRect& rect, CRect origin);

    WORD GetID() const { return m_wID; }
    DWORD GetZOrder() const { return m_dwZOrder; }
    void SetZOrder(DWORD zOrder) { m_dwZOrder = zOrder; }
    DWORD IsVisible() const { return m_dwStyle & SPRITE_STYLE_VISIBLE; }
    DWORD IsSpriteEnabled() const { return m_dwStateFlags & 1; }
    int IsTransparentBlit() const { return m_dwKeyColor != SPRITE_NO_KEY ? 1 : 0; }
    void GetSpritePos(CRect& rect) const { rect = m_rcScreen; }
    CDibEdit* GetDibEditPtr() const { return m_pDibEdit; }
    CSprite* GetBeforeNode() const { return m_pBefore; }
    CSprite* GetAfterNode() const { return m_pAfter; }
    void SetBeforeNode(CSprite* node) { m_pBefore = node; }
    void SetAfterNode(CSprite* node) { m_pAfter = node; }

protected:
    CSprite() = default;

    // Invalidates the rectangle of the parent without erasing, then paints it at once.
    void RepaintNow(const CRect& rect);
    // The bitmap rectangle clipped to the bitmap: only that part is drawn and hit.
    CRect VisibleBitmapRect() const;

    WORD m_wID = 0;
    CRect m_rcScreen;
    DWORD m_dwStyle = 0;
    DWORD m_dwStateFlags = 1;
    DWORD m_dwZOrder = 0;
    CWnd* m_pParent = nullptr;
    CDibEdit* m_pDibEdit = nullptr;
    CRect m_rcBitmap;
    DWORD m_dwKeyColor = SPRITE_NO_KEY;
    WORD m_wToolTipID = 0;
    CString m_strToolTip;
    BOOL m_bMouseOver = FALSE;
    CSprite* m_pBefore = nullptr;
    CSprite* m_pAfter = nullptr;
};
