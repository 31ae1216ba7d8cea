// The lists the frames keep their sprites in. All are intrusive and doubly linked: the links
// live in the elements.
//
// CSpriteList owns its sprites (freed through SelfDestruct), keeps them in z-order (the
// first is painted first and hit last) and remembers the pressed and the hovered sprite.
// CSpriteTextList is the frame's per-paint list of text sprites and owns nothing.
// CSpriteAlignList holds the resizable frame's records of how sprites follow the window's
// edges; it owns its records, not their sprites.
#pragma once

#include "veneer/platform/base/api.h"
#include "veneer/platform/base/geometry.h"
#include "veneer/sprite/sprite.h"
#include "veneer/sprite/spritetext.h"

class VENEER_API CSpriteList {
public:
    CSpriteList() = default;
    ~CSpriteList();
    // The list owns its sprites, so two lists sharing them would free each twice; sprites
    // move between lists with DetachNode and AppendNode instead.
    CSpriteList(const CSpriteList&) = delete;
    CSpriteList& operator=(const CSpriteList&) = delete;

    CSprite* GetFirstNode() const { return m_pFirst; }
    CSprite* GetLastNode() const { return m_pLast; }
    DWORD GetCount() const { return m_dwCount; }
    // Null starts at the first (GetNextNode) or the last (GetPreNode) sprite.
    CSprite* GetNextNode(CSprite* sprite) const;
    CSprite* GetPreNode(CSprite* sprite) const;
    CSprite* GetActiveSprite() const { return m_pActive; }
    CSprite* GetMouseOverSprite() const { return m_pMouseOver; }
    // Each returns the sprite it replaces.
    CSprite* SetActiveSprite(CSprite* sprite);
    CSprite* SetMouseOverSprite(CSprite* sprite);

    // The sprite becomes the last; its after link must be null. Returns it (null for null).
    CSprite* AppendNode(CSprite* sprite);
    // Unlinks a member and hands it back, not freed; the active and hovered references to
    // it are cleared.
    CSprite* DetachNode(CSprite* sprite);
    // DetachNode, then SelfDestruct. 0 for null.
    int DeleteNode(CSprite* sprite);
    // Destroy(repaint) and SelfDestruct on every sprite, first to last.
    void DeleteAllNode(int repaint);
    // Ascending z-order, in the order the exchange sort leaves, which does not keep equal
    // z-orders in their order; in O(n log n) time.
    void SortZOrder();
    // The exchange sort with the caller's "out of order" test, given the addresses of the node at
    // the earlier position and of the later one. They are pointer-sized so that an address
    // survives on every build.
    void SortCustomUser(int (*outOfOrder)(DWORD_PTR, DWORD_PTR));
    // The last sprite whose IsHit answers nonzero, or null.
    CSprite* HitTest(CPoint point);
    // The first sprite with the ID, or null.
    CSprite* FindSprite(WORD id) const;
    // 1 when walking the links finds as many sprites as the count says.
    int VerifySpriteCount() const;
    // Forgets every sprite without destroying or freeing any.
    void DumpAllNode();

protected:
    // Exchanges the places of two members; a must come before b.
    void SwapNode(CSprite* a, CSprite* b);

private:
    template <typename OutOfOrder>
    void ExchangeSort(OutOfOrder outOfOrder);

    CSprite* m_pFirst = nullptr;
    CSprite* m_pLast = nullptr;
    DWORD m_dwCount = 0;
    CSprite* m_pActive = nullptr;
    CSprite* m_pMouseOver = nullptr;
};

class VENEER_API CSpriteTextList {
public:
    CSpriteTextList() = default;
    CSpriteTextList& operator=(const CSpriteTextList& other) = default;

    CSpriteText* GetFirstTextNode() const { return m_pFirst; }
    // Null starts at the first text sprite.
    CSpriteText* GetNextTextNode(CSpriteText* sprite) const;
    // Clears the sprite's text links, then links it last. Returns it (null for null).
    CSpriteText* AppendNode(CSpriteText* sprite);
    void DumpAllNode();

private:
    CSpriteText* m_pFirst = nullptr;
    CSpriteText* m_pLast = nullptr;
};

// How a sprite's coordinate follows the resizable frame's width or height: anchored to the
// left/top edge, the centre, or the right/bottom edge.
enum VMKAlignType : DWORD {
    VMKALIGN_NONE = 0,
    VMKALIGN_NEAR = 1,
    VMKALIGN_CENTER = 2,
    VMKALIGN_FAR = 3,
};

class VENEER_API CSpriteAlignNode {
public:
    CSpriteAlignNode() = default;
    CSpriteAlignNode& operator=(const CSpriteAlignNode& other) = default;

    VMKAlignType GetAlignmentX() const { return m_AlignX; }
    VMKAlignType GetAlignmentY() const { return m_AlignY; }
    void SetAlignmentType(VMKAlignType x, VMKAlignType y) {
        m_AlignX = x;
        m_AlignY = y;
    }
    void GetAlignmentType(VMKAlignType& x, VMKAlignType& y) const {
        x = m_AlignX;
        y = m_AlignY;
    }
    void SetPointOfInterest(CPoint point) { m_ptInterest = point; }
    CPoint GetPointOfInterest() const { return m_ptInterest; }
    CSprite* GetSpritePointer() const { return m_pSprite; }
    void SetSpritePointer(CSprite* sprite) { m_pSprite = sprite; }
    CSpriteAlignNode* GetBeforeNode() const { return m_pBefore; }
    CSpriteAlignNode* GetAfterNode() const { return m_pAfter; }
    void SetBeforeNode(CSpriteAlignNode* node) { m_pBefore = node; }
    void SetAfterNode(CSpriteAlignNode* node) { m_pAfter = node; }

private:
    VMKAlignType m_AlignX = VMKALIGN_NONE;
    VMKAlignType m_AlignY = VMKALIGN_NONE;
    CSprite* m_pSprite = nullptr;
    CPoint m_ptInterest{0, 0};
    CSpriteAlignNode* m_pBefore = nullptr;
    CSpriteAlignNode* m_pAfter = nullptr;
};

class VENEER_API CSpriteAlignList {
public:
    CSpriteAlignList() = default;
    ~CSpriteAlignList();
    // Owns its records: a shared record would be freed by both lists.
    CSpriteAlignList(const CSpriteAlignList&) = delete;
    CSpriteAlignList& operator=(const CSpriteAlignList&) = delete;

    CSpriteAlignNode* GetFirstNode() const { return m_pFirst; }
    DWORD GetCount() const { return m_dwCount; }
    // Null gives null: unlike CSpriteList, it does not start over.
    CSpriteAlignNode* GetNextNode(CSpriteAlignNode* node) const;
    // A new unlinked record, or null when memory is exhausted.
    CSpriteAlignNode* CreateNewNode(CSprite* sprite, VMKAlignType x, VMKAlignType y, CPoint poi);
    // Nonzero on success; 0 (list unchanged) when no memory was left for the record.
    int AppendNode(CSprite* sprite, VMKAlignType x, VMKAlignType y, CPoint poi);
    CSpriteAlignNode* FindNode(CSprite* sprite) const;
    int DeleteNodeUsingPtr(CSpriteAlignNode* node);
    int DeleteNode(CSprite* sprite);
    void DeleteAllNode();

private:
    CSpriteAlignNode* m_pFirst = nullptr;
    CSpriteAlignNode* m_pLast = nullptr;
    DWORD m_dwCount = 0;
};
