// CSpriteTextList and CSpriteAlignList.
#include <new>

#include "veneer/sprite/internal/unlink.h"
#include "veneer/sprite/spritelist.h"

// Keeps two doubly linked chains with different ownership. CSpriteTextList threads sprites through
// link pointers held in the sprites themselves and deletes none of them, while CSpriteAlignList
// allocates a node per appended sprite, counts the nodes and deletes them. Both append at the
// tail, so a walk follows the order of appending. A text walk begins by passing null to
// GetNextTextNode, which yields the head; the align list's GetNextNode answers null with null.
CSpriteText* CSpriteTextList::GetNextTextNode(CSpriteText* sprite) const {
    return sprite ? sprite->GetAfterTextNode() : m_pFirst;
}

// The sprite must not already be in a list: both its links are overwritten, which would cut the
// chain around it.
CSpriteText* CSpriteTextList::AppendNode(CSpriteText* sprite) {
    if (!sprite)
        return nullptr;
    sprite->SetBeforeTextNode(nullptr);
    sprite->SetAfterTextNode(nullptr);
    if (m_pLast) {
        m_pLast->SetAfterTextNode(sprite);
        sprite->SetBeforeTextNode(m_pLast);
    } else {
        m_pFirst = sprite;
    }
    m_pLast = sprite;
    return sprite;
}

// Only the ends are forgotten; the sprites keep their old links until AppendNode resets them.
void CSpriteTextList::DumpAllNode() {
    m_pFirst = m_pLast = nullptr;
}

CSpriteAlignList::~CSpriteAlignList() {
    DeleteAllNode();
}

CSpriteAlignNode* CSpriteAlignList::GetNextNode(CSpriteAlignNode* node) const {
    return node ? node->GetAfterNode() : nullptr;
}

// The node comes back unlinked and uncounted, so the caller must link or delete it.
CSpriteAlignNode* CSpriteAlignList::CreateNewNode(CSprite* sprite, VMKAlignType x, VMKAlignType y,
                                                  CPoint poi) {
    CSpriteAlignNode* node = new (std::nothrow) CSpriteAlignNode;
    if (!node)
        return nullptr;
    node->SetSpritePointer(sprite);
    node->SetAlignmentType(x, y);
    node->SetPointOfInterest(poi);
    return node;
}

int CSpriteAlignList::AppendNode(CSprite* sprite, VMKAlignType x, VMKAlignType y, CPoint poi) {
    CSpriteAlignNode* node = CreateNewNode(sprite, x, y, poi);
    if (!node)
        return 0;
    node->SetBeforeNode(m_pLast);
    if (m_pLast)
        m_pLast->SetAfterNode(node);
    else
        m_pFirst = node;
    m_pLast = node;
    ++m_dwCount;
    return 1;
}

// With duplicates the earliest appended node is found, so DeleteNode removes one entry per call.
CSpriteAlignNode* CSpriteAlignList::FindNode(CSprite* sprite) const {
    if (!sprite)
        return nullptr;
    for (CSpriteAlignNode* n = m_pFirst; n; n = n->GetAfterNode())
        if (n->GetSpritePointer() == sprite)
            return n;
    return nullptr;
}

int CSpriteAlignList::DeleteNodeUsingPtr(CSpriteAlignNode* p) {
    if (!p)
        return 0;
    veneer::sprite::Unlink(p, m_pFirst, m_pLast, m_dwCount);
    delete p;
    return 1;
}

int CSpriteAlignList::DeleteNode(CSprite* sprite) {
    return DeleteNodeUsingPtr(FindNode(sprite));
}

void CSpriteAlignList::DeleteAllNode() {
    CSpriteAlignNode* n = m_pFirst;
    while (n) {
        // The successor is read first because the node's link is gone once it is deleted.
        CSpriteAlignNode* next = n->GetAfterNode();
        delete n;
        n = next;
    }
    m_pFirst = m_pLast = nullptr;
    m_dwCount = 0;
}
