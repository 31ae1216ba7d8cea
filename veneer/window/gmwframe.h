// CGMWFrame: the base of every skinned window. The whole window is client area; its outline is
// a region and every pixel comes from bitmaps. It composes its background and sprites into an
// off-screen picture on each paint, restoring and composing only the clip box, and routes the
// mouse to the sprite under the cursor, holding the capture while the left button is down on
// one.
//
// Where the looks come from is left to three creation hooks, empty here: the design-driven
// and resizable frames fill them from the skin file.
#pragma once

#include "veneer/bitmap/dibedit.h"
#include "veneer/bitmap/dibpal.h"
#include "veneer/platform/base/api.h"
#include "veneer/platform/framework/cwnd.h"
#include "veneer/resfile/dibeditlist.h"
#include "veneer/sprite/spritelist.h"
#include "veneer/sprite/spritemsg.h"
#include "veneer/window/rtooltip.h"

class VENEER_API CGMWFrame : public CWnd {
public:
    static constexpr const char* kClassName = "FrameTextureBase";

    CGMWFrame() = default;
    ~CGMWFrame() override;

    // Creation hooks, called by OnCreate: the pristine background (and maybe the outline
    // region), then the sprites once the region is applied, and the accelerator table's ID.
    virtual int PrepareBackGroundnRegion();
    virtual int PrepareSprite();
    virtual UINT GetDefaultAcceleratorID();
    // Every left press, with the sprite under the cursor or null; 0 stops the frame's own
    // handling of the press (a window moved by its background does that here).
    virtual int LeftButtonDown(CSprite* hit);
    using CWnd::Create;
    // Registers "FrameTextureBase" and creates the window; nonzero on success.
    virtual int Create(const char* title, DWORD style, CRect& rect, CWnd* parent, UINT id);

    BOOL PreTranslateMessage(MSG* msg) override;

    CSprite* FindSprite(WORD id) { return m_SpriteList.FindSprite(id); }
    CDibEditNode* FindDibNode(WORD id) { return m_DibEditList.FindNode(id); }
    CDibEdit* GetBackGroundDib() { return &m_DibEditBack; }
    CDibEdit* GetBackGroundDibOrgPtr() { return m_pDibEditBackOrg; }
    CRToolTip* GetToolTip() { return m_pToolTip; }

    // Replaces the tooltip; a nonzero argument keeps a shown tooltip up until hidden.
    void CreateToolTip(int keepShown);
    void LoadDefaultAccelerator();
    // Realises the palette on the window; the number of entries changed.
    int RealizeDibPalette(int background);

    static const AFX_MSGMAP* VmkGetBaseMsgMap();

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnPaint();
    void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    BOOL OnNcActivate(BOOL active);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnCaptureChanged(CWnd* newCapture);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnRButtonDblClk(UINT flags, CPoint point);
    BOOL OnQueryNewPalette();
    void OnPaletteChanged(CWnd* changer);
    LRESULT OnMouseOutOfScope(WPARAM wParam, LPARAM lParam);

    CSpriteList m_SpriteList;
    CSpriteTextList m_SpriteTextList;
    CDibEditList m_DibEditList;
    CDibEdit m_DibEditBack;
    CDibEdit* m_pDibEditBackOrg = nullptr;
    BOOL m_bCapture = FALSE;
    HRGN m_hRgn = nullptr;
    CDibPal* m_pDibPal = nullptr;
    CRToolTip* m_pToolTip = nullptr;
    HACCEL m_hAccel = nullptr;

    // Whether m_hRgn was handed to the window system, which then frees it.
    BOOL m_bRegionApplied = FALSE;

    DECLARE_MESSAGE_MAP()

private:
    void DestroyToolTip();
};
