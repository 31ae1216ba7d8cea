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
    AlignSprite(FindSprite(id), horz, vert);
}

void CGMWReSizeFrame::AlignSprite(CSprite* sprite, VMKAlignType horz, VMKAlignType vert) {
    const int w = m_DibEditBack.GetWidth();
    const int h = m_DibEditBack.GetHeight();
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

void CGMWReSizeFrame::MarkSpriteIDs(bool butLast) {
    m_idsMade.assign(std::size_t{1} << 16, false);
    const CSprite* last = butLast ? m_SpriteList.GetLastNode() : nullptr;
    for (CSprite* s = m_SpriteList.GetFirstNode(); s && s != last; s = s->GetAfterNode())
        m_idsMade[s->GetID()] = true;
}

void CGMWReSizeFrame::MakeAlignRecord(const tagSPRITEDETAIL& r, unsigned short id,
                                      const Appending& before) {
    CSprite* last = m_SpriteList.GetLastNode();
    // The creator put one sprite at the end, and nothing else changed the list.
    const bool appended =
        m_SpriteList.GetCount() == before.count + 1 && last && last->GetBeforeNode() == before.last;
    if (m_idsMade.empty() || m_idsCounted != before.count || m_idsLast != before.last)
        MarkSpriteIDs(appended);
    if (r.dwAlignX != VMKALIGN_NEAR || r.dwAlignY != VMKALIGN_NEAR) {
        // The first sprite with the ID: the new one when no sprite before it has the ID.
        CSprite* sprite = appended && last->GetID() == id && !m_idsMade[id] ? last : FindSprite(id);
        AlignSprite(sprite, static_cast<VMKAlignType>(r.dwAlignX),
                    static_cast<VMKAlignType>(r.dwAlignY));
    }
    if (!appended)
        MarkSpriteIDs(false);
    else
        m_idsMade[last->GetID()] = true;
    m_idsCounted = m_SpriteList.GetCount();
    m_idsLast = m_SpriteList.GetLastNode();
}

void CGMWReSizeFrame::CreateButton(tagBUTTONEDIT* record, unsigned short id) {
    const Appending before = BeforeControl();
    CGMWERFrame::CreateButton(record, id);
    MakeAlignRecord(record->detail, id, before);
}

void CGMWReSizeFrame::CreateSprite(tagSPRITEDETAIL* record, unsigned short id) {
    const Appending before = BeforeControl();
    CGMWERFrame::CreateSprite(record, id);
    MakeAlignRecord(*record, id, before);
}

void CGMWReSizeFrame::CreateText(tagTEXTEDIT* record, unsigned short id) {
    const Appending before = BeforeControl();
    CGMWERFrame::CreateText(record, id);
    MakeAlignRecord(record->detail, id, before);
}

void CGMWReSizeFrame::CreateAnimation(tagANIMATIONEDIT* record, unsigned short id) {
    const Appending before = BeforeControl();
    CGMWERFrame::CreateAnimation(record, id);
    MakeAlignRecord(record->detail, id, before);
}

void CGMWReSizeFrame::CreateHorzSlider(tagSLIDEREDIT* record, unsigned short id) {
    const Appending before = BeforeControl();
    CGMWERFrame::CreateHorzSlider(record, id);
    MakeAlignRecord(record->detail, id, before);
}

void CGMWReSizeFrame::CreateVertSlider(tagSLIDEREDIT* record, unsigned short id) {
    const Appending before = BeforeControl();
    CGMWERFrame::CreateVertSlider(record, id);
    MakeAlignRecord(record->detail, id, before);
}

void CGMWReSizeFrame::CreateCheckButton(tagBUTTONEDIT* record, unsigned short id) {
    const Appending before = BeforeControl();
    CGMWERFrame::CreateCheckButton(record, id);
    MakeAlignRecord(record->detail, id, before);
}

int CGMWReSizeFrame::PrepareSprite() {
    const int result = CGMWERFrame::PrepareSprite();
    // The tiles wait for the sprites, since GetTileInfo may name a sprite whose rectangle marks a
    // tile.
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
    // Taken by reference, so that each handle is reset to null and a second call, from OnDestroy
    // and then the destructor, deletes nothing twice.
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
