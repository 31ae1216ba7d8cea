/*
 * Keeps window handles in an owned, doubly linked chain; linking and deletion go through the chain
 * helper, which works on this list's ends and count. Copying builds a separate list first and
 * swaps it in when complete.
 */
#include "veneer/window/wndlist.h"

#include <new>
#include <utility>

CWndList::CWndList(const CWndList& other) {
    // On an early return this local's destructor frees the nodes made so far, and the new list
    // keeps its empty defaults.
    CWndList copy;
    for (CWndNode* n = other.m_pFirst; n; n = n->GetAfterNode())
        if (!copy.AppendNode(n->GetHWnd()))
            return;
    Swap(copy);
}

CWndList& CWndList::operator=(const CWndList& other) {
    if (this == &other)
        return *this;
    CWndList copy(other);
    // The copy constructor leaves an incomplete copy empty; only a whole one replaces ours.
    if (copy.m_dwCount == other.m_dwCount)
        Swap(copy);
    return *this;
}

void CWndList::Swap(CWndList& other) noexcept {
    std::swap(m_pFirst, other.m_pFirst);
    std::swap(m_pLast, other.m_pLast);
    std::swap(m_dwCount, other.m_dwCount);
}

CWndNode* CWndList::CreateNewNode(HWND hwnd) {
    CWndNode* node = new (std::nothrow) CWndNode;
    if (node)
        node->SetHWnd(hwnd);
    return node;
}

void CWndList::Link(CWndNode* node) {
    Chain().Append(node);
}

int CWndList::AppendNode(HWND hwnd) {
    CWndNode* node = CreateNewNode(hwnd);
    if (!node)
        return 0;
    Link(node);
    return 1;
}

CWndNode* CWndList::FindNode(HWND hwnd) const {
    if (!hwnd)
        return nullptr;
    for (CWndNode* n = m_pFirst; n; n = n->GetAfterNode())
        if (n->GetHWnd() == hwnd)
            return n;
    return nullptr;
}

// With handles A, B, A, one call for A leaves B, A; a handle registered twice needs two calls.
int CWndList::DeleteNode(HWND hwnd) {
    CWndNode* node = FindNode(hwnd);
    if (!node)
        return 0;
    Chain().Delete(node);
    return 1;
}

void CWndList::DeleteAllNode() {
    Chain().DeleteAll();
}
