// The window-handle list: registration order, removal that mends the links, and copies that
// never share a node.
#include <gtest/gtest.h>

#include <vector>

#include "veneer/window/wndlist.h"

namespace {

HWND H(std::uintptr_t n) {
    return reinterpret_cast<HWND>(n * 4);
}

// Handles first to last, checked against the walk from last to first.
std::vector<HWND> Handles(const CWndList& list) {
    std::vector<HWND> forward, backward;
    CWndNode* last = nullptr;
    for (CWndNode* n = list.GetFirstNode(); n; n = list.GetNextNode(n)) {
        forward.push_back(n->GetHWnd());
        last = n;
    }
    for (CWndNode* n = last; n; n = n->GetBeforeNode())
        backward.insert(backward.begin(), n->GetHWnd());
    EXPECT_EQ(forward, backward);
    EXPECT_EQ(list.GetCount(), forward.size());
    return forward;
}

TEST(WndList, DeleteNodeRemovesTheFirstMatchAndMendsTheLinks) {
    CWndList list;
    for (std::uintptr_t n : {1, 2, 3, 2, 4})
        ASSERT_EQ(list.AppendNode(H(n)), 1);
    EXPECT_EQ(list.GetNextNode(nullptr), nullptr);

    EXPECT_EQ(list.DeleteNode(H(2)), 1); // the first of two
    EXPECT_EQ(Handles(list), (std::vector<HWND>{H(1), H(3), H(2), H(4)}));
    EXPECT_EQ(list.DeleteNode(H(1)), 1); // first
    EXPECT_EQ(list.DeleteNode(H(4)), 1); // last
    EXPECT_EQ(Handles(list), (std::vector<HWND>{H(3), H(2)}));
    EXPECT_EQ(list.DeleteNode(H(9)), 0);
    EXPECT_EQ(list.DeleteNode(nullptr), 0);
    EXPECT_EQ(list.DeleteNode(H(3)), 1);
    EXPECT_EQ(list.DeleteNode(H(2)), 1);
    EXPECT_EQ(Handles(list), std::vector<HWND>{});
    EXPECT_EQ(list.GetFirstNode(), nullptr);

    // A list emptied node by node takes new nodes as a fresh one would.
    list.AppendNode(H(5));
    list.AppendNode(H(6));
    EXPECT_EQ(Handles(list), (std::vector<HWND>{H(5), H(6)}));
    list.DeleteAllNode();
    EXPECT_EQ(Handles(list), std::vector<HWND>{});
}

TEST(WndList, CopiesHaveNodesOfTheirOwn) {
    CWndList source;
    for (std::uintptr_t n : {1, 2, 3})
        source.AppendNode(H(n));

    CWndList copy(source);
    CWndList assigned;
    assigned.AppendNode(H(8));
    assigned = source;
    for (CWndList* list : {&copy, &assigned}) {
        EXPECT_EQ(Handles(*list), Handles(source));
        for (CWndNode* n = list->GetFirstNode(); n; n = list->GetNextNode(n))
            for (CWndNode* s = source.GetFirstNode(); s; s = source.GetNextNode(s))
                EXPECT_NE(n, s);
    }
    // Changing one list leaves the others alone (and each frees only its own nodes).
    source.DeleteNode(H(2));
    copy.DeleteNode(H(1));
    EXPECT_EQ(Handles(source), (std::vector<HWND>{H(1), H(3)}));
    EXPECT_EQ(Handles(copy), (std::vector<HWND>{H(2), H(3)}));
    EXPECT_EQ(Handles(assigned), (std::vector<HWND>{H(1), H(2), H(3)}));

    CWndList& self = assigned;
    assigned = self;
    EXPECT_EQ(Handles(assigned), (std::vector<HWND>{H(1), H(2), H(3)}));

    // A node copy takes the handle and keeps its own place.
    CWndNode* second = assigned.GetNextNode(assigned.GetFirstNode());
    *second = *source.GetFirstNode();
    EXPECT_EQ(Handles(assigned), (std::vector<HWND>{H(1), H(1), H(3)}));
    CWndNode loose(*second);
    EXPECT_EQ(loose.GetHWnd(), H(1));
    EXPECT_EQ(loose.GetBeforeNode(), nullptr);
    EXPECT_EQ(loose.GetAfterNode(), nullptr);
}

} // namespace
