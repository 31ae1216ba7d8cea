/*
 * Checks how one image is duplicated or handed over, by explicit copy, construction, assignment
 * and move, and what an image without blocks answers. The tests build small images with
 * DibFromRows, run the operation and compare contents and block addresses. Equal contents at
 * different addresses show a deep copy, while an equal address shows that a move passed the block
 * on.
 */
#include <gtest/gtest.h>
#include <utility>

#include "tests/support/bmpbuilder.h"

using namespace veneer::test;

namespace {

TEST(DibCopy, CopyDibIsDeepAndWorksOntoItself) {
    CDibEdit src = DibFromRows(8, {{1, 2, 3}, {4, 5, 6}});
    CDibEdit dst;
    ASSERT_EQ(dst.CopyDib(src), DIBERR_NONE);
    Snapshot a = Snap(src), b = Snap(dst);
    EXPECT_EQ(a.info, b.info);
    EXPECT_EQ(a.bits, b.bits);
    EXPECT_NE(a.infoAddress, b.infoAddress);
    EXPECT_NE(a.bitsAddress, b.bitsAddress);

    // Source and target are one object here, so a copy that released the target's blocks first
    // would have nothing left to read.
    ASSERT_EQ(dst.CopyDib(dst), DIBERR_NONE);
    EXPECT_EQ(Snap(dst).bits, a.bits);
}

TEST(DibCopy, EmptySourceLeavesTarget) {
    CDibEdit empty;
    CDibEdit dst = DibFromRows(24, {{7}});
    const Snapshot before = Snap(dst);
    // The error code comes with an untouched target, unlike assignment from an empty image, which
    // empties it.
    EXPECT_EQ(dst.CopyDib(empty), DIBERR_EMPTY);
    EXPECT_EQ(Snap(dst), before);
}

TEST(DibCopy, ConstructionAndAssignmentAreDeep) {
    CDibEdit src = DibFromRows(24, {{1, 2}, {3, 4}});
    CDibEdit copy(src);
    CDibEdit assigned = DibFromRows(8, {{9}});
    assigned = src;
    for (const CDibEdit* d : {&copy, &assigned}) {
        EXPECT_EQ(Snap(*d).bits, Snap(src).bits);
        EXPECT_NE(d->GetBmpBitsAddress(), src.GetBmpBitsAddress());
    }
    // Changing the copy does not change the source.
    copy.GetBmpBitsAddress()[0] ^= 0xFF;
    EXPECT_NE(Snap(copy).bits, Snap(src).bits);

    // An empty source empties the target.
    CDibEdit empty;
    assigned = empty;
    EXPECT_TRUE(assigned.IsEmpty());
    CDibEdit fromEmpty(empty);
    EXPECT_TRUE(fromEmpty.IsEmpty());
    assigned = src;
    CDibEdit& same = assigned;
    assigned = same;
    EXPECT_EQ(Snap(assigned).bits, Snap(src).bits);
}

TEST(DibCopy, MoveTransfersTheBlocks) {
    CDibEdit src = DibFromRows(24, {{1, 2}});
    const BYTE* bits = src.GetBmpBitsAddress();
    CDibEdit moved(std::move(src));
    EXPECT_TRUE(src.IsEmpty());
    EXPECT_EQ(moved.GetBmpBitsAddress(), bits);
    CDibEdit target = DibFromRows(8, {{3}});
    target = std::move(moved);
    // The 8-bit image that target held gives way to the very block src started with, now two moves
    // on.
    EXPECT_EQ(target.GetBmpBitsAddress(), bits);
    EXPECT_TRUE(moved.IsEmpty());
}

TEST(DibAccessors, EmptyObjectAnswersSafely) {
    CDibEdit empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.GetBmpInfoAddress(), nullptr);
    EXPECT_EQ(empty.GetBmpBitsAddress(), nullptr);
    EXPECT_EQ(empty.GetColorTabAddress(), nullptr);
    EXPECT_EQ(empty.GetWidth(), 0);
    EXPECT_EQ(empty.GetNumColorEntry(), 0);
    EXPECT_EQ(empty.GetBitsSize(), 0u);
    EXPECT_EQ(CDibEdit::m_bMMXEnabled, 0);
}

} // namespace
