// CSpriteList. Unlinking, swapping and the exchange sort follow one fixed procedure each, so
// that the order they leave (equal z-orders included) is the same on every build; the z-order
// sort reaches the exchange sort's order by a faster way.
#include "veneer/sprite/spritelist.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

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

namespace {

// Counts over positions 0 .. n-1 that grow and shrink one at a time.
class Counts {
public:
    // Every position counted once (`all`) or none.
    Counts(std::size_t n, bool all) : tree_(n + 1, 0) {
        if (all)
            for (std::size_t i = 1; i <= n; ++i)
                tree_[i] = static_cast<int>(i & (~i + 1));
    }
    void Add(std::size_t at, int delta) {
        for (std::size_t i = at + 1; i < tree_.size(); i += i & (~i + 1))
            tree_[i] += delta;
    }
    // How many are counted at positions below `end`.
    int Below(std::size_t end) const {
        int sum = 0;
        for (std::size_t i = end; i > 0; i -= i & (~i + 1))
            sum += tree_[i];
        return sum;
    }
    // The position holding the k-th (from 0) of those counted.
    std::size_t Select(int k) const {
        std::size_t at = 0;
        std::size_t step = 1;
        while (step * 2 < tree_.size())
            step *= 2;
        for (; step; step /= 2)
            if (at + step < tree_.size() && tree_[at + step] <= k) {
                at += step;
                k -= tree_[at];
            }
        return at;
    }

private:
    std::vector<int> tree_;
};

} // namespace

// The order the exchange sort leaves, without its quadratic time (a file may hold tens of
// thousands of controls). Distinct z-orders end ascending. The sprites of one z-order v end
// in the order this gives: walking the list's sprites of z-order v and below, each sprite of
// v joins the back of a queue, and each sprite below v moves the queue's front to its back.
// (A pass of the exchange sort moves at most one sprite of v: the first sprite of v or below,
// when it is of v, to where the first sprite below v stood, which is what the queue's turn
// does; sprites above v take no part.) The queue is played backwards over the final places,
// each turn a count of the sprites below v between two of v.
void CSpriteList::SortZOrder() {
    std::vector<CSprite*> nodes;
    nodes.reserve(m_dwCount);
    for (CSprite* s = m_pFirst; s; s = s->GetAfterNode())
        nodes.push_back(s);
    const std::size_t n = nodes.size();
    if (n < 2)
        return;
    // Positions by z-order, each z-order's in list order.
    std::vector<std::pair<DWORD, std::size_t>> keyed(n);
    for (std::size_t i = 0; i < n; ++i)
        keyed[i] = {nodes[i]->GetZOrder(), i};
    std::sort(keyed.begin(), keyed.end());
    std::vector<std::size_t> byZ(n);
    for (std::size_t i = 0; i < n; ++i)
        byZ[i] = keyed[i].second;
    Counts below(n, false); // positions of the sprites whose z-order is below the current one
    std::vector<CSprite*> sorted;
    sorted.reserve(n);
    std::vector<std::size_t> places;
    std::vector<int> turns;
    for (std::size_t first = 0; first < n;) {
        std::size_t end = first + 1;
        while (end < n && keyed[end].first == keyed[first].first)
            ++end;
        const std::size_t c = end - first;
        if (c == 1) {
            sorted.push_back(nodes[byZ[first]]);
            below.Add(byZ[first], 1);
            first = end;
            continue;
        }
        // turns[i]: the queue's turns after the (i+1)-th sprite of this z-order joined it.
        turns.assign(c, 0);
        for (std::size_t i = 0; i < c; ++i) {
            const std::size_t to = i + 1 < c ? byZ[first + i + 1] : n;
            turns[i] = below.Below(to) - below.Below(byZ[first + i] + 1);
        }
        // Backwards: the queue is the places still open, in order, turned to start at `front`.
        places.assign(c, 0);
        Counts open(c, true);
        std::size_t front = 0;
        for (std::size_t i = c; i-- > 0;) {
            const std::size_t size = i + 1;
            const std::size_t undo = static_cast<std::size_t>(turns[i]) % size;
            front = (front + size - undo) % size;
            // The sprite that joined last stands at the back.
            const std::size_t back = front ? front - 1 : size - 1;
            places[i] = open.Select(static_cast<int>(back));
            open.Add(places[i], -1);
            if (front)
                --front;
        }
        const std::size_t base = sorted.size();
        sorted.resize(base + c);
        for (std::size_t i = 0; i < c; ++i)
            sorted[base + places[i]] = nodes[byZ[first + i]];
        for (std::size_t i = first; i < end; ++i)
            below.Add(byZ[i], 1);
        first = end;
    }
    m_pFirst = sorted.front();
    m_pLast = sorted.back();
    for (std::size_t i = 0; i < n; ++i) {
        sorted[i]->SetBeforeNode(i ? sorted[i - 1] : nullptr);
        sorted[i]->SetAfterNode(i + 1 < n ? sorted[i + 1] : nullptr);
    }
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
