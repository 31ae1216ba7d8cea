// CGMWReSizeFrame at a new size: the background rebuilt, the aligned sprites moved and the
// outline cut again; the smallest size the background is built at and the limits the user's
// sizing keeps to.
#include <algorithm>
#include <cstdint>

#include "veneer/bitmap/dibsize.h"
#include "veneer/platform/gdi/region.h"
#include "veneer/platform/winsys/sizing.h"
#include "veneer/window/gmwresizeframe.h"

namespace {

// As long as a window may be.
constexpr int kMaxSide = veneer::kMaxWindowSide;

} // namespace

CSize CGMWReSizeFrame::GetMinimumSize() const {
    const CDibEdit* t = m_DibEditTile;
    const int w = std::max(t[0].GetWidth() + t[1].GetWidth(), t[3].GetWidth() + t[2].GetWidth());
    const int h =
        std::max(t[0].GetHeight() + t[3].GetHeight(), t[1].GetHeight() + t[2].GetHeight());
    return CSize(std::clamp(std::max<int>(w, m_szReported.cx), 1, kMaxSide),
                 std::clamp(std::max<int>(h, m_szReported.cy), 1, kMaxSide));
}

CSize CGMWReSizeFrame::BuildSize(int cx, int cy) const {
    const CSize least = GetMinimumSize();
    int w = std::clamp(cx, static_cast<int>(least.cx), kMaxSide);
    int h = std::clamp(cy, static_cast<int>(least.cy), kMaxSide);
    const int bits = m_pDibEditBackOrg ? std::max(1, m_pDibEditBackOrg->GetBitCount()) : 24;
    // Past the largest block the library allocates, the height gives way first.
    if (!veneer::DibBitsSize(w, h, static_cast<std::uint32_t>(bits))) {
        const std::uint64_t stride = veneer::DibStride(w, static_cast<std::uint32_t>(bits));
        h = static_cast<int>(std::min<std::uint64_t>(h, veneer::kMaxDibBlockBytes / stride));
        h = std::max(h, 1);
    }
    return CSize(w, h);
}

void CGMWReSizeFrame::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // A minimised window has no size worth building; the picture waits for the restore.
    if (type == SIZE_MINIMIZED || !m_pDibEditBackOrg || m_pDibEditBackOrg->IsEmpty())
        return;
    const CSize size = BuildSize(cx, cy);
    // Cleared every time, the design size included: what no tile covers shows the same
    // whatever sizes the window had before.
    if (m_pDibEditBackOrg->Resize(size.cx, size.cy, 1) != DIBERR_NONE)
        return;
    TileBackGround();
    m_DibEditBack.CopyDib(*m_pDibEditBackOrg);
    MoveSizingPad(size.cx, size.cy);
    ApplyOutline(size.cx, size.cy);
}

void CGMWReSizeFrame::MoveSizingPad(int cx, int cy) {
    const int halfX = cx / 2, halfY = cy / 2;
    for (CSpriteAlignNode* n = m_SpriteAlignList.GetFirstNode(); n;
         n = m_SpriteAlignList.GetNextNode(n)) {
        CSprite* s = n->GetSpritePointer();
        if (!s)
            continue;
        const CPoint poi = n->GetPointOfInterest();
        int x = poi.x, y = poi.y;
        if (n->GetAlignmentX() == VMKALIGN_CENTER)
            x = halfX + poi.x;
        else if (n->GetAlignmentX() == VMKALIGN_FAR)
            x = cx - poi.x;
        if (n->GetAlignmentY() == VMKALIGN_CENTER)
            y = halfY + poi.y;
        else if (n->GetAlignmentY() == VMKALIGN_FAR)
            y = cy - poi.y;
        s->SetSpritePosition(0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
    }
}

void CGMWReSizeFrame::CombineRegion(int cx, int cy) {
    if (!m_hCornerRgn[0] && !m_hCornerRgn[1] && !m_hCornerRgn[2] && !m_hCornerRgn[3])
        return;
    HRGN outline = ::CreateRectRgn(0, 0, cx, cy);
    HRGN scratch = ::CreateRectRgn(0, 0, 0, 0);
    if (!outline || !scratch) {
        if (outline)
            ::DeleteObject(outline);
        if (scratch)
            ::DeleteObject(scratch);
        return;
    }
    const CPoint offsets[4] = {
        CPoint(0, 0),
        CPoint(cx - m_DibEditTile[1].GetWidth(), 0),
        CPoint(cx - m_DibEditTile[2].GetWidth(), cy - m_DibEditTile[2].GetHeight()),
        CPoint(0, cy - m_DibEditTile[3].GetHeight()),
    };
    for (int k = 0; k < 4; ++k) {
        if (!m_hCornerRgn[k])
            continue;
        ::CombineRgn(scratch, m_hCornerRgn[k], nullptr, RGN_COPY);
        ::OffsetRgn(scratch, offsets[k].x, offsets[k].y);
        ::CombineRgn(outline, outline, scratch, RGN_DIFF);
    }
    ::DeleteObject(scratch);
    // The window system owns the outline from here and frees the one it replaces.
    if (!SetWindowRgn(outline, TRUE))
        ::DeleteObject(outline);
}

void CGMWReSizeFrame::ApplyOutline(int cx, int cy) {
    if (m_bRegionEnabled) {
        CombineRegion(cx, cy);
        return;
    }
    if (!m_hDesignRgn)
        return;
    // The design outline at its own size; elsewhere its corners on the rectangle, since the
    // picture no longer stands where the rest of it was drawn.
    if (cx == m_szDesign.cx && cy == m_szDesign.cy) {
        HRGN copy = ::CreateRectRgn(0, 0, 0, 0);
        if (copy && ::CombineRgn(copy, m_hDesignRgn, nullptr, RGN_COPY) != ERROR &&
            SetWindowRgn(copy, TRUE))
            return;
        if (copy)
            ::DeleteObject(copy);
        return;
    }
    if (m_hCornerRgn[0] || m_hCornerRgn[1] || m_hCornerRgn[2] || m_hCornerRgn[3]) {
        CombineRegion(cx, cy);
        return;
    }
    HRGN whole = ::CreateRectRgn(0, 0, cx, cy);
    if (whole && !SetWindowRgn(whole, TRUE))
        ::DeleteObject(whole);
}

LRESULT CGMWReSizeFrame::OnGetMinMaxInfo(WPARAM wParam, LPARAM lParam) {
    const LRESULT result = Default();
    (void)wParam;
    if (auto* info = reinterpret_cast<MINMAXINFO*>(lParam)) {
        // The whole window is client area, so the background's least size is the window's.
        const CSize least = GetMinimumSize();
        info->ptMinTrackSize.x = std::max<LONG>(info->ptMinTrackSize.x, least.cx);
        info->ptMinTrackSize.y = std::max<LONG>(info->ptMinTrackSize.y, least.cy);
    }
    return result;
}
