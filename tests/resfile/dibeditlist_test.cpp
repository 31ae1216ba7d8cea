/*
 * Exercises a linked list of bitmap nodes and the group format it is saved in: 12 bytes of tag,
 * size and count, then one entry per node. Tests save a list and compare the bytes with a group
 * assembled by BuildGroup, or damage such a group and look at what loading leaves behind. File
 * calls are judged by the number returned and often by the stream's position and whether it was
 * closed. Creating appends a node for each entry it can read, while refreshing matches entries to
 * nodes by ID. The tests do not free the nodes they append.
 */
#include <gtest/gtest.h>

#include "resfile_fixtures.h"
#include "tests/support/tempdir.h"
#include "veneer/resfile/chunktags.h"

using namespace veneer::test;
using veneer::kChunkBMPG;
using veneer::kChunkBMPL;

namespace {

// A list of nodes 1, 2, 3 at three depths.
void Fill(CDibEditList& list) {
    list.AppendNode(NewNode(1, "one", SampleDib(8, 1)));
    list.AppendNode(NewNode(2, "two", SampleDib(24, 2)));
    list.AppendNode(NewNode(3, "three", SampleDib(1, 3)));
}

// Rebuilds the layout from the live nodes, so that SaveFile's output can be compared with bytes
// BuildGroup put together independently.
std::vector<EntryLayout> Entries(const CDibEditList& list) {
    std::vector<EntryLayout> out;
    for (CDibEditNode* n = list.GetFirstNode(); n; n = list.GetNextNode(n))
        out.push_back(EntryLayout::FromDib(n->GetID(), n->GetIDString(), *n));
    return out;
}

void ExpectSameNodes(const CDibEditList& a, const CDibEditList& b) {
    // Equal IDs mean equal lengths, so y cannot run out before x in the loop below. A fatal
    // failure leaves just this helper; the calling test carries on.
    ASSERT_EQ(Ids(a), Ids(b));
    for (CDibEditNode *x = a.GetFirstNode(), *y = b.GetFirstNode(); x;
         x = a.GetNextNode(x), y = b.GetNextNode(y)) {
        EXPECT_STREQ(x->GetIDString(), y->GetIDString());
        EXPECT_EQ(Snap(*x).info, Snap(*y).info);
        EXPECT_EQ(Snap(*x).bits, Snap(*y).bits);
    }
}

CMemFile MemOf(const SkinBytes& bytes) {
    return CMemFile(bytes.Bytes().data(), bytes.Size());
}

} // namespace

TEST(DibEditList, LinksCountsAndLookups) {
    CDibEditList list;
    EXPECT_EQ(list.AppendNode(nullptr), 0);
    EXPECT_EQ(list.GetNextNode(nullptr), nullptr);
    EXPECT_EQ(list.DeleteNodeUsingPtr(nullptr), 0);
    const CDibEdit dib = SampleDib(24);
    CDibEditNode* nodes[5];
    // The repeated 2 separates lookup by ID, which finds the earlier node, from removal by
    // pointer, which can take the later one.
    const WORD ids[5] = {1, 2, 2, 3, 4};
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(list.AppendNode(nodes[i] = NewNode(ids[i], "", dib)), 0);
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 2, 3, 4}));
    EXPECT_EQ(list.FindNode(2), nodes[1]);
    EXPECT_EQ(list.FindNode(9), nullptr);

    EXPECT_EQ(list.DeleteNodeUsingPtr(nodes[2]), 1); // middle
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(list.DeleteNode(1), 1); // first
    EXPECT_EQ(list.GetFirstNode(), nodes[1]);
    EXPECT_EQ(list.DeleteNode(4), 1); // last
    // The new last node must not keep a link to the node just deleted, or walking the list would
    // run into it.
    EXPECT_EQ(nodes[3]->GetAfterNode(), nullptr);
    EXPECT_EQ(list.DeleteNode(4), 0);
    EXPECT_EQ(Ids(list), (std::vector<int>{2, 3}));

    list.DeleteAllNode();
    EXPECT_EQ(Ids(list), std::vector<int>{});
    EXPECT_EQ(list.GetFirstNode(), nullptr);
    list.AppendNode(NewNode(7, "", dib));
    EXPECT_EQ(Ids(list), std::vector<int>{7});
}

TEST(DibEditList, CopiesAreDeepAndMovesHandOver) {
    CDibEditList list;
    Fill(list);
    CDibEditList copy(list);
    ExpectSameNodes(copy, list);
    EXPECT_NE(copy.GetFirstNode(), list.GetFirstNode());
    EXPECT_NE(copy.GetFirstNode()->GetBmpBitsAddress(), list.GetFirstNode()->GetBmpBitsAddress());

    CDibEditList assigned;
    // The target already holds a node, which assignment has to replace and not append to.
    assigned.AppendNode(NewNode(9, "", SampleDib(4)));
    assigned = list;
    ExpectSameNodes(assigned, list);
    CDibEditList& same = assigned;
    // Assigning a list to itself would lose the nodes if the target were cleared before copying.
    assigned = same;
    ExpectSameNodes(assigned, list);

    // The copies outlive changes to the source.
    list.DeleteNode(2);
    EXPECT_EQ(Ids(copy), (std::vector<int>{1, 2, 3}));

    // The nodes themselves change owner in a move, so the first pointer stays the same through
    // both moves. The IDs alone would not show this, as assigned already held 1, 2 and 3.
    CDibEditNode* first = copy.GetFirstNode();
    CDibEditList moved(std::move(copy));
    EXPECT_EQ(moved.GetFirstNode(), first);
    EXPECT_EQ(Ids(copy), std::vector<int>{});
    assigned = std::move(moved);
    EXPECT_EQ(assigned.GetFirstNode(), first);
    EXPECT_EQ(Ids(assigned), (std::vector<int>{1, 2, 3}));
}

TEST(DibEditList, GroupRoundTripThroughMemory) {
    CDibEditList list;
    Fill(list);
    CMemFile file;
    // The group starts at offset 2, so a length or position reckoned from the start of the stream
    // would be off by two.
    const BYTE prefix[2] = {0xAB, 0xCD};
    file.Write(prefix, sizeof prefix);
    const DWORD length = list.SaveFile(file, kChunkBMPL, FALSE);

    const SkinBytes expected = BuildGroup("BMPL", Entries(list));
    EXPECT_EQ(length, expected.Size());
    EXPECT_EQ(std::vector<BYTE>(file.Data().begin() + 2, file.Data().end()), expected.Bytes());
    EXPECT_EQ(file.GetPosition(), 2 + expected.Size());
    EXPECT_TRUE(file.IsOpen());

    // New nodes follow those already there, duplicates included.
    CDibEditList back;
    back.AppendNode(NewNode(2, "already", SampleDib(4)));
    file.Seek(2, CFile::begin);
    // The count is of nodes added, without the one already there. TRUE closes the stream
    // afterwards, and the position can still be read.
    EXPECT_EQ(back.CreateNewNodeFromFile(file, kChunkBMPL, TRUE), 3u);
    EXPECT_EQ(file.GetPosition(), 2 + expected.Size());
    EXPECT_EQ(file.CloseCount(), 1);
    EXPECT_EQ(Ids(back), (std::vector<int>{2, 1, 2, 3}));
    EXPECT_STREQ(back.FindNode(2)->GetIDString(), "already");
    back.DeleteNode(2);
    ExpectSameNodes(back, list);
}

TEST(DibEditList, NoGroupAtThePositionLeavesItUnchanged) {
    CDibEditList source;
    Fill(source);
    const SkinBytes group = BuildGroup("BMPG", Entries(source));
    // Another tag, then every cut inside the tag, size and count.
    struct Case {
        DWORD tag;
        size_t cut;
    };
    std::vector<Case> cases = {{kChunkBMPL, group.Size()}};
    // Tag, size and count take 12 bytes together, so 11 is the last cut that leaves them
    // incomplete.
    for (size_t cut = 0; cut < 12; ++cut)
        cases.push_back({kChunkBMPG, cut});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cut);
        // Three bytes in front make the starting position 3, so going back to 0 would not pass for
        // restoring it.
        std::vector<BYTE> bytes = {1, 2, 3};
        bytes.insert(bytes.end(), group.Bytes().begin(), group.Bytes().begin() + c.cut);
        for (bool refresh : {false, true}) {
            CMemFile file(bytes.data(), bytes.size());
            file.Seek(3, CFile::begin);
            CDibEditList list;
            list.AppendNode(NewNode(1, "kept", SampleDib(4)));
            const DWORD got = refresh ? list.RefreshNodeFromFile(file, c.tag, TRUE)
                                      : list.CreateNewNodeFromFile(file, c.tag, TRUE);
            EXPECT_EQ(got, 0u);
            EXPECT_EQ(file.GetPosition(), 3u);
            EXPECT_EQ(file.CloseCount(), 1);
            EXPECT_EQ(Ids(list), std::vector<int>{1});
        }
    }
}

TEST(DibEditList, EmptyListsAndEmptyGroups) {
    CDibEditList empty;
    CMemFile file;
    EXPECT_EQ(empty.SaveFile(file, kChunkBMPG, TRUE), 0u);
    EXPECT_TRUE(file.Data().empty());
    // With nothing to save, the closing flag is not acted on and the stream stays open.
    EXPECT_TRUE(file.IsOpen());

    const SkinBytes group = BuildGroup("BMPG", {});
    CMemFile in = MemOf(group);
    EXPECT_EQ(empty.CreateNewNodeFromFile(in, kChunkBMPG, FALSE), 0u);
    // Zero is also what a missing group returns. The position tells them apart, since an empty
    // group is read past and a missing one is not.
    EXPECT_EQ(in.GetPosition(), 12u);
    EXPECT_EQ(empty.GetCount(), 0u);
}

// Cut at every field boundary of the second entry: the first node stays, the second is not
// appended, and the stream stands where the data ended.
TEST(DibEditList, TruncatedGroupKeepsTheNodesBeforeTheCut) {
    CDibEditList source;
    Fill(source);
    const SkinBytes group = BuildGroup("BMPG", Entries(source));
    for (const SkinField& f : group.Fields()) {
        if (!f.name.starts_with("entry 2: "))
            continue;
        SCOPED_TRACE(f.name);
        // The stream ends right where the field begins, so each pass lacks that field and what
        // follows it.
        CMemFile file(group.Bytes().data(), f.offset);
        CDibEditList list;
        EXPECT_EQ(list.CreateNewNodeFromFile(file, kChunkBMPG, FALSE), 1u);
        EXPECT_EQ(Ids(list), std::vector<int>{1});
        EXPECT_EQ(file.GetPosition(), f.offset);
    }

    // An entry with a zero-length block ends the group there.
    std::vector<EntryLayout> entries = Entries(source);
    // The second entry is spoiled, so the third is not reached even though it is intact.
    entries[1].headerLength = 0;
    CMemFile file = MemOf(BuildGroup("BMPG", entries));
    CDibEditList list;
    EXPECT_EQ(list.CreateNewNodeFromFile(file, kChunkBMPG, FALSE), 1u);
    EXPECT_EQ(Ids(list), std::vector<int>{1});
}

TEST(DibEditList, RefreshByIdKeepsNodesAndNames) {
    CDibEditList list;
    list.AppendNode(NewNode(1, "first", SampleDib(24, 1)));
    list.AppendNode(NewNode(2, "second", SampleDib(24, 2)));
    CDibEditNode* one = list.GetFirstNode();
    const Snapshot two = Snap(*list.FindNode(2));

    const CDibEdit newOne = SampleDib(8, 5), three = SampleDib(4, 6);
    const SkinBytes group = BuildGroup(
        "BMPG", {EntryLayout::FromDib(1, "renamed", newOne), EntryLayout::FromDib(3, "third", three)});
    CMemFile file = MemOf(group);
    // Two entries were handled: ID 1 replaces a bitmap in place, while ID 3 has no node yet and is
    // appended with its own name. The count is not the number of nodes added.
    EXPECT_EQ(list.RefreshNodeFromFile(file, kChunkBMPG, FALSE), 2u);
    EXPECT_EQ(file.GetPosition(), group.Size());
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list.GetFirstNode(), one);
    EXPECT_STREQ(one->GetIDString(), "first");
    EXPECT_EQ(Snap(*one).bits, Snap(newOne).bits);
    EXPECT_EQ(Snap(*one).info, Snap(newOne).info);
    EXPECT_EQ(Snap(*list.FindNode(2)), two);
    EXPECT_STREQ(list.FindNode(3)->GetIDString(), "third");
    EXPECT_EQ(Snap(*list.FindNode(3)).bits, Snap(three).bits);
}

TEST(DibEditList, RefreshCountsFailedEntriesAndGoesOn) {
    const CDibEdit dib = SampleDib(24, 4);
    // Entry 1 refreshes node 1 but is refused; entry 2 refreshes node 2.
    std::vector<EntryLayout> entries = {EntryLayout::FromDib(1, "", dib),
                                      EntryLayout::FromDib(2, "", dib)};
    // Length and data go together, so the second entry still begins where the reader looks for it.
    entries[0].pixelLength = 0;
    entries[0].pixels.clear();
    CDibEditList list;
    list.AppendNode(NewNode(1, "a", SampleDib(8, 1)));
    list.AppendNode(NewNode(2, "b", SampleDib(8, 2)));
    const Snapshot one = Snap(*list.FindNode(1));
    CMemFile file = MemOf(BuildGroup("BMPG", entries));
    // The refused entry counts too, hence 2 and not 1.
    EXPECT_EQ(list.RefreshNodeFromFile(file, kChunkBMPG, FALSE), 2u);
    EXPECT_EQ(Snap(*list.FindNode(1)), one);
    EXPECT_EQ(Snap(*list.FindNode(2)).bits, Snap(dib).bits);

    // A group that ends before the count says: the stream goes back to the group's start and
    // the entries handled so far are reported.
    const SkinBytes group = BuildGroup("BMPG", {EntryLayout::FromDib(1, "", dib)}, 3);
    CMemFile shortGroup = MemOf(group);
    EXPECT_EQ(list.RefreshNodeFromFile(shortGroup, kChunkBMPG, TRUE), 1u);
    // CreateNewNodeFromFile, by contrast, leaves the stream at the cut.
    EXPECT_EQ(shortGroup.GetPosition(), 0u);
    EXPECT_EQ(shortGroup.CloseCount(), 1);
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 2}));
}

TEST(DibEditList, SaveThatThrowsReturnsZero) {
    CDibEditList list;
    Fill(list);
    CMemFile whole;
    const DWORD length = list.SaveFile(whole, kChunkBMPG, FALSE);
    // Each limit is below the full length, so the save must fail. Limits up to 40 are one byte
    // apart and cover the group's start closely; after 40 comes 137, then further steps of 97.
    for (ULONGLONG limit = 0; limit < length; limit += limit < 40 ? 1 : 97) {
        SCOPED_TRACE(limit);
        CMemFile file;
        file.SetWriteLimit(limit);
        EXPECT_EQ(list.SaveFile(file, kChunkBMPG, FALSE), 0u);
        EXPECT_TRUE(file.IsOpen()); // the partial group stays in the caller's stream
        CMemFile closing;
        closing.SetWriteLimit(limit);
        EXPECT_EQ(list.SaveFile(closing, kChunkBMPG, TRUE), 0u);
        EXPECT_FALSE(closing.IsOpen());
    }

    // A node without a bitmap cannot be written either.
    list.AppendNode(new CDibEditNode);
    CMemFile file;
    EXPECT_EQ(list.SaveFile(file, kChunkBMPG, FALSE), 0u);
}

using DibEditListFiles = TempDir;

TEST_F(DibEditListFiles, RoundTripThroughANamedFile) {
    CDibEditList list;
    Fill(list);
    const std::string path = Path("group.bin");
    const DWORD length = list.SaveFile(path.c_str(), kChunkBMPL);
    EXPECT_EQ(ReadBytes(path), BuildGroup("BMPL", Entries(list)).Bytes());
    EXPECT_EQ(length, ReadBytes(path).size());
    EXPECT_EQ(FileCount(), 1u);

    CDibEditList back;
    EXPECT_EQ(back.CreateNewNodeFromFile(path.c_str(), kChunkBMPL), 3u);
    ExpectSameNodes(back, list);
    EXPECT_EQ(back.CreateNewNodeFromFile(path.c_str(), kChunkBMPG), 0u);
    EXPECT_EQ(back.CreateNewNodeFromFile(Path("missing.bin").c_str(), kChunkBMPL), 0u);
    EXPECT_EQ(back.CreateNewNodeFromFile(nullptr, kChunkBMPL), 0u);
    EXPECT_EQ(back.GetCount(), 3u);
}

TEST_F(DibEditListFiles, FailedSavesLeaveFilesAsTheyWere) {
    CDibEditList empty, broken;
    Fill(broken);
    broken.AppendNode(new CDibEditNode); // cannot be written
    const std::vector<BYTE> old = {'o', 'l', 'd'};
    const std::string existing = Path("existing.bin"), fresh = Path("fresh.bin");
    WriteBytes(existing, old);
    // One list has nothing to write; the other fails at its fourth node, after three good ones.
    for (CDibEditList* list : {&empty, &broken}) {
        EXPECT_EQ(list->SaveFile(existing.c_str(), kChunkBMPG), 0u);
        EXPECT_EQ(list->SaveFile(fresh.c_str(), kChunkBMPG), 0u);
        EXPECT_EQ(ReadBytes(existing), old);
        EXPECT_EQ(FileCount(), 1u); // no new file, no temporary left behind
    }
    EXPECT_EQ(broken.SaveFile(Path("no/such/dir.bin").c_str(), kChunkBMPG), 0u);

    // Through a stream the caller opened by name, with the closing flag: the partial file is
    // removed; an atomic stream is discarded and the old file survives.
    {
        // modeCreate makes the file at once, so it exists until the failed save removes it.
        CFile plain(fresh.c_str(), CFile::modeCreate | CFile::modeWrite);
        EXPECT_EQ(broken.SaveFile(plain, kChunkBMPG, TRUE), 0u);
        EXPECT_FALSE(plain.IsOpen());
    }
    EXPECT_FALSE(std::filesystem::exists(fresh));
    {
        veneer::CAtomicFile atomic;
        ASSERT_TRUE(atomic.Open(existing.c_str()));
        EXPECT_EQ(broken.SaveFile(atomic, kChunkBMPG, TRUE), 0u);
    }
    // Read after the atomic file has gone out of scope, so anything its destructor did to the old
    // contents would show as well.
    EXPECT_EQ(ReadBytes(existing), old);
    EXPECT_EQ(FileCount(), 1u);
}
