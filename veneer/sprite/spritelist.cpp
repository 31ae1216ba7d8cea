// CSpriteList. Unlinking, swapping and the exchange sort follow one fixed procedure each, so
// that the order they leave (equal z-orders included) is the same on every build.
#include "veneer/sprite/spritelist.h"

#include <utility>

#include "veneer/sprite/internal/unlink.h"

CSpriteList::~CSpriteList() {
    DeleteAllNode(1);
}

CSprite* CSpriteList::GetNextNode(CSprite* sprite) const {
    return sprite ? sprite->GetAfterNode() : m_pFirst;
}

CSprite* CSpriteList::GetPreNode(CSprite* sprite) const {
    return sprite ? sprite->GetBeforeNode() : m_pLast;
}

CSprite* CSpriteList::SetActiveSprite(CSprite* sprite) {
    CSprite* previous = m_pActive;
    m_pActive = sprite;
    return previous;
}

CSprite* CSpriteList::SetMouseOverSprite(CSprite* sprite) {
    CSprite* previous = m_pMouseOver;
    m_pMouseOver = sprite;
    return previous;
}

CSprite* CSpriteList::AppendNode(CSprite* sprite) {
    if (!sprite)
        return nullptr;
    sprite->SetBeforeNode(m_pLast);
    if (m_pLast)
        m_pLast->SetAfterNode(sprite);
    else
        m_pFirst = sprite;
    m_pLast = sprite;
    ++m_dwCount;
    return sprite;
}

CSprite* CSpriteList::DetachNode(CSprite* sprite) {
    if (!sprite)
        return nullptr;
    if (m_pActive == sprite)
        m_pActive = nullptr;
    if (m_pMouseOver == sprite)
        m_pMouseOver = nullptr;
    veneer::sprite::Unlink(sprite, m_pFirst, m_pLast, m_dwCount);
    return sprite;
}

int CSpriteList::DeleteNode(CSprite* sprite) {
    if (!DetachNode(sprite))
        return 0;
    sprite->SelfDestruct();
    return 1;
}

void CSpriteList::DeleteAllNode(int repaint) {
    m_pActive = m_pMouseOver = nullptr;
    while (CSprite* sprite = m_pFirst) {
        m_pFirst = sprite->GetAfterNode();
        sprite->Destroy(repaint);
        sprite->SelfDestruct();
    }
    m_pLast = nullptr;
    m_dwCount = 0;
}

void CSpriteList::SwapNode(CSprite* a, CSprite* b) {
    CSprite* aBefore = a->GetBeforeNode();
    CSprite* aAfter = a->GetAfterNode();
    CSprite* bBefore = b->GetBeforeNode();
    CSprite* bAfter = b->GetAfterNode();
    if (a == m_pFirst)
        m_pFirst = b;
    if (b == m_pLast)
        m_pLast = a;
    if (aAfter == b) {
        a->SetBeforeNode(b);
        b->SetAfterNode(a);
    } else {
        a->SetBeforeNode(bBefore);
        b->SetAfterNode(aAfter);
        if (aAfter)
            aAfter->SetBeforeNode(b);
        if (bBefore)
            bBefore->SetAfterNode(a);
    }
    a->SetAfterNode(bAfter);
    b->SetBeforeNode(aBefore);
    if (bAfter)
        bAfter->SetBeforeNode(a);
    if (aBefore)
        aBefore->SetAfterNode(b);
}

// For each position, every later node out of order with the node standing there is swapped
// into it; the scan goes on after the place the swap happened.
template <typename OutOfOrder>
void CSpriteList::ExchangeSort(OutOfOrder outOfOrder) {
    for (CSprite* i = m_pFirst; i; i = i->GetAfterNode()) {
        CSprite* j = i->GetAfterNode();
        while (j) {
            if (outOfOrder(i, j)) {
                SwapNode(i, j);
                // j now stands at position i, and i where j was.
                std::swap(i, j);
            }
            j = j->GetAfterNode();
        }
    }
}

void CSpriteList::SortZOrder() {
    ExchangeSort([](CSprite* at, CSprite* later) { return later->GetZOrder() < at->GetZOrder(); });
}

void CSpriteList::SortCustomUser(int (*outOfOrder)(DWORD_PTR, DWORD_PTR)) {
    if (!outOfOrder)
        return;
    ExchangeSort([outOfOrder](CSprite* at, CSprite* later) {
        return outOfOrder(reinterpret_cast<DWORD_PTR>(at), reinterpret_cast<DWORD_PTR>(later)) != 0;
    });
}

CSprite* CSpriteList::HitTest(CPoint point) {
    for (CSprite* s = m_pLast; s; s = s->GetBeforeNode())
        if (s->IsHit(point))
            return s;
    return nullptr;
}

CSprite* CSpriteList::FindSprite(WORD id) const {
    for (CSprite* s = m_pFirst; s; s = s->GetAfterNode())
        if (s->GetID() == id)
            return s;
    return nullptr;
}

int CSpriteList::VerifySpriteCount() const {
    DWORD walked = 0;
    for (CSprite* s = m_pFirst; s; s = s->GetAfterNode()) {
        // A cycle can never match the count; stop before counting past it.
        if (++walked > m_dwCount)
            return 0;
    }
    return walked == m_dwCount ? 1 : 0;
}

void CSpriteList::DumpAllNode() {
    m_pFirst = m_pLast = m_pActive = m_pMouseOver = nullptr;
    m_dwCount = 0;
}
