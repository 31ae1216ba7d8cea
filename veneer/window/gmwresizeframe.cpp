// CGMWReSizeFrame's life: the controls and the records by which they follow the window,
// preparing the sprites, reloading the design and destruction.
#include "veneer/window/gmwresizeframe.h"

#include "veneer/platform/gdi/region.h"
#include "veneer/platform/winsys/sizing.h"

BEGIN_MESSAGE_MAP(CGMWReSizeFrame, CGMWERFrame)
ON_WM_SIZE()
ON_WM_DESTROY()
ON_MESSAGE(WM_GETMINMAXINFO, OnGetMinMaxInfo)
END_MESSAGE_MAP()

const AFX_MSGMAP* CGMWReSizeFrame::VmkGetBaseMsgMap() {
    return GetThisMessageMap();
}

CGMWReSizeFrame::~CGMWReSizeFrame() {
    // A window still open goes now, while this object's handlers can still run.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
    ReleaseCornerRegions();
    ReleaseDesignOutline();
}

void CGMWReSizeFrame::GetMinSizeSpriteInfo() {}

int CGMWReSizeFrame::GetRegionColor(DWORD*) {
    return 0;
}

void CGMWReSizeFrame::SetSpriteAlignInfo(WORD id, VMKAlignType horz, VMKAlignType vert) {
    const int w = m_DibEditBack.GetWidth();
    const int h = m_DibEditBack.GetHeight();
    CSprite* sprite = FindSprite(id);
    if (!sprite)
        return;
    CRect screen;
    sprite->GetSpritePos(screen);
    CPoint poi;
    if (horz == VMKALIGN_CENTER) {
        poi.x = screen.left - w / 2;
    } else if (horz == VMKALIGN_FAR) {
        poi.x = w - screen.left;
    } else {
        horz = VMKALIGN_NEAR;
        poi.x = screen.left;
    }
    if (vert == VMKALIGN_FAR) {
        poi.y = h - screen.top;
    } else if (vert == VMKALIGN_CENTER) {
        poi.y = screen.top - h / 2;
    } else {
        vert = VMKALIGN_NEAR;
        poi.y = screen.top;
    }
    m_SpriteAlignList.AppendNode(sprite, horz, vert, poi);
}

void CGMWReSizeFrame::MakeAlignRecord(const tagSPRITEDETAIL& r, unsigned short id) {
    if (r.dwAlignX == VMKALIGN_NEAR && r.dwAlignY == VMKALIGN_NEAR)
        return;
    SetSpriteAlignInfo(id, static_cast<VMKAlignType>(r.dwAlignX),
                       static_cast<VMKAlignType>(r.dwAlignY));
}

void CGMWReSizeFrame::CreateButton(tagBUTTONEDIT* record, unsigned short id) {
    CGMWERFrame::CreateButton(record, id);
    MakeAlignRecord(record->detail, id);
}

void CGMWReSizeFrame::CreateSprite(tagSPRITEDETAIL* record, unsigned short id) {
    CGMWERFrame::CreateSprite(record, id);
    MakeAlignRecord(*record, id);
}

void CGMWReSizeFrame::CreateText(tagTEXTEDIT* record, unsigned short id) {
    CGMWERFrame::CreateText(record, id);
    MakeAlignRecord(record->detail, id);
}

void CGMWReSizeFrame::CreateAnimation(tagANIMATIONEDIT* record, unsigned short id) {
    CGMWERFrame::CreateAnimation(record, id);
    MakeAlignRecord(record->detail, id);
}

void CGMWReSizeFrame::CreateHorzSlider(tagSLIDEREDIT* record, unsigned short id) {
    CGMWERFrame::CreateHorzSlider(record, id);
    MakeAlignRecord(record->detail, id);
}

void CGMWReSizeFrame::CreateVertSlider(tagSLIDEREDIT* record, unsigned short id) {
    CGMWERFrame::CreateVertSlider(record, id);
    MakeAlignRecord(record->detail, id);
}

void CGMWReSizeFrame::CreateCheckButton(tagBUTTONEDIT* record, unsigned short id) {
    CGMWERFrame::CreateCheckButton(record, id);
    MakeAlignRecord(record->detail, id);
}

int CGMWReSizeFrame::PrepareSprite() {
    const int result = CGMWERFrame::PrepareSprite();
    InitTileSet();
    GetMinSizeSpriteInfo();
    return result;
}

int CGMWReSizeFrame::RefreshVmkFrame(int) {
    m_SpriteAlignList.DeleteAllNode();
    const int result = CGMWERFrame::RefreshVmkFrame(0);
    if (!result)
        return 0;
    // A destroyed window has only its bitmaps refreshed: nothing to tile, size or shape.
    if (!::IsWindow(m_hWnd))
        return result;
    InitTileSet();
    GetMinSizeSpriteInfo();
    if (GetStyle() & WS_MAXIMIZE)
        ModifyStyle(WS_MAXIMIZE, 0);
    CRect before;
    GetClientRect(&before);
    SetWindowPos(nullptr, 0, 0, m_DibEditBack.GetWidth(), m_DibEditBack.GetHeight(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect after;
    GetClientRect(&after);
    // The reload took the outline away; without a size change nothing else puts it back.
    if (before.Width() == after.Width() && before.Height() == after.Height())
        ApplyOutline(after.Width(), after.Height());
    return result;
}

void CGMWReSizeFrame::ReleaseCornerRegions() {
    for (HRGN& rgn : m_hCornerRgn) {
        if (rgn)
            ::DeleteObject(rgn);
        rgn = nullptr;
    }
}

void CGMWReSizeFrame::ReleaseDesignOutline() {
    if (m_hDesignRgn)
        ::DeleteObject(m_hDesignRgn);
    m_hDesignRgn = nullptr;
}

void CGMWReSizeFrame::OnDestroy() {
    CGMWFrame::OnDestroy();
    m_SpriteAlignList.DeleteAllNode();
    ReleaseCornerRegions();
    ReleaseDesignOutline();
}
