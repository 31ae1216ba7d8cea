// Images and nodes shared by the skin-file tests.
#pragma once

#include <string>
#include <vector>

#include "tests/support/bmpbuilder.h"
#include "tests/support/skinbuilder.h"
#include "veneer/resfile/dibeditlist.h"

namespace veneer::test {

// A small image of the depth whose pixels depend on seed.
inline CDibEdit SampleDib(int bitCount, unsigned seed = 1, int width = 5, int height = 3) {
    std::vector<std::vector<std::uint32_t>> rows(height, std::vector<std::uint32_t>(width));
    const std::uint32_t mask = bitCount >= 32 ? 0xFFFFFFFFu : (1u << bitCount) - 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rows[y][x] = ((x * 7 + y * 3 + seed * 11) * 0x01030507u) & mask;
    return DibFromRows(bitCount, rows, bitCount == 16);
}

// A heap node, as lists take them.
inline CDibEditNode* NewNode(WORD id, const char* idString, const CDib& dib) {
    auto* node = new CDibEditNode;
    static_cast<CDib&>(*node) = dib;
    node->SetID(id);
    node->SetIDString(idString);
    return node;
}

// IDs from first to last, checked against the walk from last to first.
inline std::vector<int> Ids(const CDibEditList& list) {
    std::vector<int> forward, backward;
    CDibEditNode* last = nullptr;
    for (CDibEditNode* n = list.GetFirstNode(); n; n = list.GetNextNode(n)) {
        forward.push_back(n->GetID());
        last = n;
    }
    for (CDibEditNode* n = last; n; n = n->GetBeforeNode())
        backward.insert(backward.begin(), n->GetID());
    EXPECT_EQ(forward, backward);
    EXPECT_EQ(list.GetCount(), forward.size());
    return forward;
}

// Where a cut at this offset lands: the first field not wholly before it.
inline const SkinField* FieldAt(const SkinBytes& bytes, size_t cut) {
    for (const SkinField& f : bytes.Fields())
        if (f.offset + f.size > cut)
            return &f;
    return nullptr;
}

} // namespace veneer::test
