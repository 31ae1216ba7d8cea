// CWndNode and CWndList: the handles of the windows registered for global mouse tracking, in
// registration order. A handle may be registered more than once; each registration is a node.
//
// The list owns its nodes (made with new, deleted on removal and with the list). Copies never
// share nodes: copying a list builds nodes of its own for the same handles, and copying a node
// copies its handle only, so a node never claims a place in a list it was not linked into.
#pragma once

#include "veneer/platform/base/api.h"
#include "veneer/platform/base/nodechain.h"

#include "veneer/platform/base/types.h"

class VENEER_API CWndNode {
public:
    CWndNode() = default;
    // An unlinked node for the same handle.
    CWndNode(const CWndNode& other) : m_hWnd(other.m_hWnd) {}
    // Takes the handle; the node keeps its own place in its own list.
    CWndNode& operator=(const CWndNode& other) {
        m_hWnd = other.m_hWnd;
        return *this;
    }

    HWND GetHWnd() const { return m_hWnd; }
    void SetHWnd(HWND hwnd) { m_hWnd = hwnd; }
    CWndNode* GetBeforeNode() const { return m_pBefore; }
    void SetBeforeNode(CWndNode* node) { m_pBefore = node; }
    CWndNode* GetAfterNode() const { return m_pAfter; }
    void SetAfterNode(CWndNode* node) { m_pAfter = node; }

private:
    HWND m_hWnd = nullptr;
    CWndNode* m_pBefore = nullptr;
    CWndNode* m_pAfter = nullptr;
};

class VENEER_API CWndList {
public:
    CWndList() = default;
    ~CWndList() { DeleteAllNode(); }
    // Copies the handles into nodes of the new list. A copy that cannot be made completely
    // leaves the new list empty (construction) or the target unchanged (assignment).
    CWndList(const CWndList& other);
    CWndList& operator=(const CWndList& other);

    // Appends a node for the handle, even one already registered; 0 when no node could be
    // allocated.
    int AppendNode(HWND hwnd);
    // Unlinks and deletes the first node with the handle; 0 when there is none.
    int DeleteNode(HWND hwnd);
    void DeleteAllNode();

    CWndNode* GetFirstNode() const { return m_pFirst; }
    CWndNode* GetNextNode(CWndNode* node) const { return node ? node->GetAfterNode() : nullptr; }
    DWORD GetCount() const { return m_dwCount; }

protected:
    // A new unlinked node for the handle, or null when allocation failed.
    CWndNode* CreateNewNode(HWND hwnd);
    // The first node with the handle; null for a null handle or when there is none.
    CWndNode* FindNode(HWND hwnd) const;

private:
    void Link(CWndNode* node);
    void Swap(CWndList& other) noexcept;

    veneer::NodeChain<CWndNode> Chain() { return {m_pFirst, m_pLast, m_dwCount}; }

    CWndNode* m_pFirst = nullptr;
    CWndNode* m_pLast = nullptr;
    DWORD m_dwCount = 0;
};
