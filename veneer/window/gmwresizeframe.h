// CGMWReSizeFrame: a design-driven frame whose window takes any size. The design background
// is cut once into nine tiles (four corners, four edges, a centre); on every size change the
// background is rebuilt at the new size from them, the sprites that follow the window's edges
// or centre are moved, and the outline is cut again at the corners.
//
// Tiles by index: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left corner, 4 top,
// 5 right, 6 bottom, 7 left edge, 8 centre. The frame offers no sizing border of its own: the
// application resizes it with SetWindowPos, or lets the user drag by sending
// WM_NCLBUTTONDOWN with a sizing hit code from a press on its own grip.
//
// The pristine background is resized in place, so a bitmap it shares with other windows
// changes size with this one.
#pragma once

#include <vector>

#include "veneer/platform/base/api.h"
#include "veneer/platform/winsys/sizing.h"
#include "veneer/sprite/spritelist.h"
#include "veneer/window/gmwerframe.h"

class VENEER_API CGMWReSizeFrame : public CGMWERFrame {
public:
    CGMWReSizeFrame() = default;
    ~CGMWReSizeFrame() override;

    // Rebuilds the pristine background at the window's client size from the tiles.
    virtual void TileBackGround();
    // Called nine times by the tile set-up, for tiles 0 to 8: fill in a rectangle of the
    // design background, or a sprite ID (low 16 bits) whose screen rectangle marks the tile,
    // storing 0 otherwise. Nonzero defines the tile; 0 leaves it as it was.
    virtual int GetTileInfo(int tile, UINT* spriteID, CRect* rect) = 0;
    // Called after each tile set-up; a derived class may report a minimum size here.
    virtual void GetMinSizeSpriteInfo();
    // Nonzero with a colour (as CDib::CreateRegionFromScanLine takes it) cuts the outline at
    // the corners wherever the corner tiles have that colour.
    virtual int GetRegionColor(DWORD* color);
    // Re-places the aligned sprites for a client area of cx x cy.
    virtual void MoveSizingPad(int cx, int cy);

    int RefreshVmkFrame(int unused) override;

    int IsRegionEnabled() const { return m_bRegionEnabled; }
    // The smallest client size the background is built at: the corner tiles side by side,
    // or what the application reported if larger.
    CSize GetMinimumSize() const;
    const CSpriteAlignList& GetAlignList() const { return m_SpriteAlignList; }
    CDibEdit* GetTile(int index) {
        return index >= 0 && index < 9 ? &m_DibEditTile[index] : nullptr;
    }

    static const AFX_MSGMAP* VmkGetBaseMsgMap();

protected:
    void CreateButton(tagBUTTONEDIT* record, unsigned short id) override;
    void CreateSprite(tagSPRITEDETAIL* record, unsigned short id) override;
    void CreateText(tagTEXTEDIT* record, unsigned short id) override;
    void CreateAnimation(tagANIMATIONEDIT* record, unsigned short id) override;
    void CreateHorzSlider(tagSLIDEREDIT* record, unsigned short id) override;
    void CreateVertSlider(tagSLIDEREDIT* record, unsigned short id) override;
    void CreateCheckButton(tagBUTTONEDIT* record, unsigned short id) override;
    int PrepareSprite() override;

    // Makes the record by which the sprite follows the window, from its place in the design.
    void SetSpriteAlignInfo(WORD id, VMKAlignType horz, VMKAlignType vert);
    // Cuts the tiles from the working background and builds the corner regions.
    void InitTileSet();
    // Applies the outline of a cx x cy window with the corner regions cut away.
    void CombineRegion(int cx, int cy);
    // A minimum client size beyond the corner tiles' (0 for none); GetMinSizeSpriteInfo is
    // the place to call it.
    void SetMinimumSize(int cx, int cy) { m_szReported = CSize(cx, cy); }

    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    LRESULT OnGetMinMaxInfo(WPARAM wParam, LPARAM lParam);

    CDibEdit m_DibEditTile[9];
    HRGN m_hCornerRgn[4] = {nullptr, nullptr, nullptr, nullptr};
    int m_bRegionEnabled = 0;
    // Its records point at their sprites: a derived class that deletes a sprite of the list
    // deletes the sprite's records first (m_SpriteAlignList.DeleteNode).
    CSpriteAlignList m_SpriteAlignList;

    DECLARE_MESSAGE_MAP()

private:
    // The size the background is built at for a client of cx x cy: at least the minimum,
    // and never more than the largest bitmap the library allocates.
    CSize BuildSize(int cx, int cy) const;
    // The outline for a new size when no colour cuts it: the design's own at the design size,
    // elsewhere the rectangle less the design outline's cuts at the corners.
    void ApplyOutline(int cx, int cy);
    void ReleaseCornerRegions();
    // Corner regions made from the design outline: the parts of each corner tile it leaves
    // out.
    void CutCornersFromOutline();
    void ReleaseDesignOutline();
    // The list's length and last sprite before a control's sprite is made.
    struct Appending {
        DWORD count;
        const CSprite* last;
    };
    Appending BeforeControl() const {
        return Appending{m_SpriteList.GetCount(), m_SpriteList.GetLastNode()};
    }
    // The alignment record of the control just made, for the first sprite with its ID.
    void MakeAlignRecord(const tagSPRITEDETAIL& record, unsigned short id, const Appending& before);
    void AlignSprite(CSprite* sprite, VMKAlignType horz, VMKAlignType vert);
    // Marks the IDs of the list's sprites, but for the last one when `butLast` is set.
    void MarkSpriteIDs(bool butLast);

    // A copy of the design outline, and the design size it belongs to.
    HRGN m_hDesignRgn = nullptr;
    CSize m_szDesign{0, 0};
    CSize m_szReported{0, 0};
    // The IDs the list's sprites have, while the controls are made one after another at its
    // end, so that each one's sprite is known to be the first with its ID without walking
    // the list (a file may hold tens of thousands). They describe the list of that length
    // and last sprite (compared, never followed).
    std::vector<bool> m_idsMade;
    DWORD m_idsCounted = 0;
    const CSprite* m_idsLast = nullptr;
};
