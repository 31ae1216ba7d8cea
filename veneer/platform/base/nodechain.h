// The doubly linked chain behind every list class of the library. A list keeps its first
// node, last node and count; nodes carry their own links (GetBeforeNode/SetBeforeNode,
// GetAfterNode/SetAfterNode) and belong to the list, which deletes them.
#pragma once

#include "veneer/platform/base/api.h"
#include "veneer/platform/base/types.h"

namespace veneer {

template <typename Node>
struct VENEER_API NodeChain {
    Node*& first;
    Node*& last;
    DWORD& count;

    void Append(Node* node) {
        node->SetBeforeNode(last);
        node->SetAfterNode(nullptr);
        if (last)
            last->SetAfterNode(node);
        else
            first = node;
        last = node;
        ++count;
    }

    // Takes the node out of the chain and deletes it.
    void Delete(Node* node) {
        Node* before = node->GetBeforeNode();
        Node* after = node->GetAfterNode();
        if (before)
            before->SetAfterNode(after);
        else
            first = after;
        if (after)
            after->SetBeforeNode(before);
        else
            last = before;
        --count;
        delete node;
    }

    void DeleteAll() {
        Node* n = first;
        first = last = nullptr;
        count = 0;
        while (n) {
            Node* next = n->GetAfterNode();
            delete n;
            n = next;
        }
    }
};

} // namespace veneer
