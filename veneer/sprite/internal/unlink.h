// The one unlinking procedure the owning lists share. No membership test: p must belong to
// the list whose ends and count are given. p's own links are left as they were.
#pragma once

#include "veneer/platform/base/types.h"

namespace veneer::sprite {

template <typename Node>
void Unlink(Node* p, Node*& first, Node*& last, DWORD& count) {
    if (p == first) {
        if (count == 1) {
            first = last = nullptr;
        } else {
            first = p->GetAfterNode();
            if (first)
                first->SetBeforeNode(nullptr);
        }
    } else if (p == last) {
        last = p->GetBeforeNode();
        if (last)
            last->SetAfterNode(nullptr);
    } else {
        Node* before = p->GetBeforeNode();
        Node* after = p->GetAfterNode();
        if (before)
            before->SetAfterNode(after);
        if (after)
            after->SetBeforeNode(before);
    }
    --count;
}

} // namespace veneer::sprite
