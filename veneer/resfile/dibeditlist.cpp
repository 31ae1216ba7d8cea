/*
 * Keeps bitmap nodes in a doubly linked list that owns them, and copies, moves and joins such
 * lists. Copies are built node by node on an empty list and discarded whole on failure, while
 * moves and Splice only relink pointers. First, last and count always change together.
 */
#include <memory>
#include <new>
#include <utility>

#include "veneer/resfile/dibeditlist.h"

CDibEditList::CDibEditList(const CDibEditList& other) {
    CopyNodesFrom(other);
}

CDibEditList& CDibEditList::operator=(const CDibEditList& other) {
    if (this != &other) {
        // Built aside and swapped in only when complete; the old nodes then die with the
        // temporary.
        CDibEditList copy;
        if (copy.CopyNodesFrom(other))
            Swap(copy);
    }
    return *this;
}

CDibEditList::CDibEditList(CDibEditList&& other) noexcept {
    Swap(other);
}

CDibEditList& CDibEditList::operator=(CDibEditList&& other) noexcept {
    if (this != &other) {
        DeleteAllNode();
        Swap(other);
    }
    return *this;
}

void CDibEditList::Swap(CDibEditList& other) noexcept {
    std::swap(m_pFirst, other.m_pFirst);
    std::swap(m_pLast, other.m_pLast);
    std::swap(m_dwCount, other.m_dwCount);
}

void CDibEditList::Splice(CDibEditList& tail) noexcept {
    if (!tail.m_pFirst)
        return;
    // With an empty target m_pLast is null, which is just what the first node's back link needs.
    tail.m_pFirst->SetBeforeNode(m_pLast);
    if (m_pLast)
        m_pLast->SetAfterNode(tail.m_pFirst);
    else
        m_pFirst = tail.m_pFirst;
    m_pLast = tail.m_pLast;
    m_dwCount += tail.m_dwCount;
    tail.m_pFirst = tail.m_pLast = nullptr;
    tail.m_dwCount = 0;
}

// Builds the copy on an empty list; on failure the nodes copied so far are deleted again.
bool CDibEditList::CopyNodesFrom(const CDibEditList& other) {
    for (CDibEditNode* n = other.m_pFirst; n; n = n->GetAfterNode()) {
        std::unique_ptr<CDibEditNode> copy(new (std::nothrow) CDibEditNode(*n));
        // The node's copy constructor returns no result, so a copy that is empty while its source
        // is not reveals a bitmap that failed to copy.
        if (!copy || copy->IsEmpty() != n->IsEmpty()) {
            DeleteAllNode();
            return false;
        }
        AppendNode(copy.release());
    }
    return true;
}

int CDibEditList::AppendNode(CDibEditNode* node) {
    if (!node)
        return 0;
    Chain().Append(node);
    return 1;
}

CDibEditNode* CDibEditList::FindNode(unsigned short id) const {
    for (CDibEditNode* n = m_pFirst; n; n = n->GetAfterNode())
        if (n->GetID() == id)
            return n;
    return nullptr;
}

int CDibEditList::DeleteNodeUsingPtr(CDibEditNode* node) {
    if (!node)
        return 0;
    Chain().Delete(node);
    return 1;
}

int CDibEditList::DeleteNode(unsigned short id) {
    // An unknown ID gives a null node, which is answered with 0.
    return DeleteNodeUsingPtr(FindNode(id));
}

void CDibEditList::DeleteAllNode() {
    Chain().DeleteAll();
}
