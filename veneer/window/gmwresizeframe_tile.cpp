// CGMWReSizeFrame's nine tiles: cutting them from the design background, the corner regions
// of the outline colour, and rebuilding the background at any size from them.
//
// Every placement is a plain copy clipped to the target. A tile that is missing or has no
// width or height is left out, its area keeping the cleared pixels; the tiles around it are
// placed as usual, so no repetition ever divides by a zero size.
#include <algorithm>

#include "veneer/platform/gdi/region.h"
#include "veneer/window/gmwresizeframe.h"

namespace {

bool Usable(const CDibEdit& tile) {
    return !tile.IsEmpty() && tile.GetWidth() > 0 && tile.GetHeight() > 0;
}

// The width (height) a tile takes in the layout: its own, or when it is left out, that of the
// first usable tile in its column (row); 0 when the whole column (row) is missing.
int LaidOutSize(const CDibEdit* tiles, int n, bool width) {
    // Columns: left 0 7 3, middle 4 8 6, right 1 5 2. Rows: top 0 4 1, middle 7 8 5,
    // bottom 3 6 2.
    static constexpr int kColumn[9][3] = {{0, 7, 3}, {1, 5, 2}, {2, 5, 1}, {3, 7, 0}, {4, 8, 6},
                                          {5, 1, 2}, {6, 8, 4}, {7, 0, 3}, {8, 4, 6}};
    static constexpr int kRow[9][3] = {{0, 4, 1}, {1, 4, 0}, {2, 6, 3}, {3, 6, 2}, {4, 0, 1},
                                       {5, 8, 7}, {6, 3, 2}, {7, 8, 5}, {8, 7, 5}};
    for (int k : width ? kColumn[n] : kRow[n])
        if (Usable(tiles[k]))
            return width ? tiles[k].GetWidth() : tiles[k].GetHeight();
    return 0;
}

// Copies the tile's top-left w x h part (all of it when w or h is negative) to (x, y).
void Put(CDibEdit& target, CDibEdit& tile, int x, int y, int w = -1, int h = -1) {
    if (!Usable(tile))
        return;
    CPoint at(x, y);
    CRect part(0, 0, w < 0 ? tile.GetWidth() : w, h < 0 ? tile.GetHeight() : h);
    target.CombineDib(tile, 0, &at, &part, 0);
}

} // namespace

void CGMWReSizeFrame::InitTileSet() {
    for (int i = 0; i < 9; ++i) {
        UINT id = 0;
        CRect rect;
        if (!GetTileInfo(i, &id, &rect))
            continue;
        if (id & 0xFFFF)
            if (CSprite* s = FindSprite(static_cast<WORD>(id & 0xFFFF)))
                s->GetSpritePos(rect);
        // From the pristine picture: the working one may already hold painted sprites.
        if (m_pDibEditBackOrg)
            m_DibEditTile[i].CropFrom(*m_pDibEditBackOrg, &rect);
    }
    ReleaseCornerRegions();
    ReleaseDesignOutline();
    m_szDesign = m_pDibEditBackOrg
                     ? CSize(m_pDibEditBackOrg->GetWidth(), m_pDibEditBackOrg->GetHeight())
                     : CSize(0, 0);
    DWORD color = 0;
    m_bRegionEnabled = GetRegionColor(&color);
    if (m_bRegionEnabled) {
        for (int k = 0; k < 4; ++k) {
            HRGN rgn = nullptr;
            if (Usable(m_DibEditTile[k]) &&
                m_DibEditTile[k].CreateRegionFromScanLine(&rgn, color, 1) == DIBERR_NONE)
                m_hCornerRgn[k] = rgn;
        }
        return;
    }
    // The outline the design script drew fits the design size only; its corners are kept so
    // that other sizes get the same corners.
    // Once handed to the window the handle is the window system's: the copy comes from the
    // window then.
    if (m_hRgn) {
        m_hDesignRgn = ::CreateRectRgn(0, 0, 0, 0);
        const int kind = !m_hDesignRgn      ? ERROR
                         : m_bRegionApplied ? ::GetWindowRgn(m_hWnd, m_hDesignRgn)
                                            : ::CombineRgn(m_hDesignRgn, m_hRgn, nullptr, RGN_COPY);
        if (kind == ERROR)
            ReleaseDesignOutline();
        CutCornersFromOutline();
    }
}

void CGMWReSizeFrame::CutCornersFromOutline() {
    if (!m_hDesignRgn)
        return;
    const int w = m_szDesign.cx, h = m_szDesign.cy;
    for (int k = 0; k < 4; ++k) {
        const CDibEdit& t = m_DibEditTile[k];
        if (!Usable(t))
            continue;
        // The corner tile's place in the design, by the corner it stands for.
        const int x = (k == 1 || k == 2) ? w - t.GetWidth() : 0;
        const int y = (k == 2 || k == 3) ? h - t.GetHeight() : 0;
        HRGN cut = ::CreateRectRgn(x, y, x + t.GetWidth(), y + t.GetHeight());
        if (!cut)
            continue;
        const int kind = ::CombineRgn(cut, cut, m_hDesignRgn, RGN_DIFF);
        if (kind == ERROR || kind == NULLREGION) {
            ::DeleteObject(cut);
            continue;
        }
        ::OffsetRgn(cut, -x, -y);
        m_hCornerRgn[k] = cut;
    }
}

void CGMWReSizeFrame::TileBackGround() {
    if (!m_pDibEditBackOrg || m_pDibEditBackOrg->IsEmpty())
        return;
    CDibEdit& back = *m_pDibEditBackOrg;
    CDibEdit* t = m_DibEditTile;
    CRect client;
    GetClientRect(&client);
    const CSize size = BuildSize(client.Width(), client.Height());
    const int cx = size.cx, cy = size.cy;
    // A tile left out still holds its place: its size is that of the tiles it lines up with.
    const auto W = [t](int n) { return LaidOutSize(t, n, true); };
    const auto H = [t](int n) { return LaidOutSize(t, n, false); };

    // Corners.
    Put(back, t[0], 0, 0);
    Put(back, t[1], cx - W(1), 0);
    Put(back, t[2], cx - W(2), cy - H(2));
    Put(back, t[3], 0, cy - H(3));

    // Top and bottom edges, both advancing by the top edge's width.
    const int stepX = W(4);
    const int spanX = cx - W(1) - W(0);
    if (stepX > 0 && spanX > 0) {
        const int count = spanX / stepX, rest = spanX % stepX;
        int x = W(0);
        for (int k = 0; k < count; ++k, x += stepX) {
            Put(back, t[4], x, 0);
            Put(back, t[6], x, cy - H(6));
        }
        if (rest > 0) {
            Put(back, t[4], x, 0, rest, H(4));
            Put(back, t[6], x, cy - H(6), rest, H(6));
        }
    }

    // Left and right edges, both advancing by the left edge's height.
    const int stepY = H(7);
    const int spanY = cy - H(0) - H(3);
    if (stepY > 0 && spanY > 0) {
        const int count = spanY / stepY, rest = spanY % stepY;
        int y = H(0);
        for (int k = 0; k < count; ++k, y += stepY) {
            Put(back, t[7], 0, y);
            Put(back, t[5], cx - W(5), y);
        }
        if (rest > 0) {
            Put(back, t[7], 0, y, W(7), rest);
            Put(back, t[5], cx - W(5), y, W(5), rest);
        }
    }

    // The centre: one row built from the centre tile, copied down the window.
    if (!Usable(t[8]))
        return;
    const int w8 = t[8].GetWidth(), h8 = t[8].GetHeight();
    const int rowWidth = cx - W(7) - W(5);
    const int spanH = cy - H(6) - H(4);
    if (rowWidth <= 0 || spanH <= 0)
        return;
    CDibEdit row;
    if (row.CopyDib(t[8]) != DIBERR_NONE || row.Resize(rowWidth, h8, 1) != DIBERR_NONE)
        return;
    {
        const int count = rowWidth / w8, rest = rowWidth % w8;
        int x = 0;
        for (int k = 0; k < count; ++k, x += w8)
            Put(row, t[8], x, 0);
        if (rest > 0)
            Put(row, t[8], x, 0, rest, h8);
    }
    const int count = spanH / h8, rest = spanH % h8;
    int y = H(0);
    for (int k = 0; k < count; ++k, y += h8)
        Put(back, row, W(0), y);
    if (rest > 0)
        Put(back, row, W(0), y, rowWidth, rest);
}
