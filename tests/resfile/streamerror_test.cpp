// Streams that fail part-way (CMemFile::SetReadThrowAt: the read that would reach past the
// offset throws, as an I/O error does). At every offset each reader returns its failure
// result instead of letting the exception out, leaves what it fills as it was, puts the
// stream back where it started and records a read error.
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

#include "resfile_fixtures.h"
#include "veneer/resfile/chunktags.h"
#include "veneer/resfile/vmkformat.h"
#include "veneer/resfile/vmkinfo.h"

using namespace veneer::test;

namespace {

// Bytes in front of the chunk read, so "where it started" is not offset 0.
constexpr size_t kLead = 3;

InfoFields InfoWith(WORD major, const char* app) {
    InfoFields s;
    s.major = major;
    s.minor = 2;
    s.app = app;
    s.designer = "tests";
    s.comment = "a comment long enough to be read in pieces";
    return s;
}

// Makes the stream hold kLead bytes and then the chunk, positioned after the lead, with
// reads that fail once they would pass lead + failAt.
void FailingAt(CMemFile& file, const SkinBytes& chunk, size_t failAt) {
    std::vector<BYTE> bytes(kLead, 0xEE);
    bytes.insert(bytes.end(), chunk.Bytes().begin(), chunk.Bytes().end());
    file.SetData(bytes.data(), bytes.size());
    file.Seek(kLead, CFile::begin);
    file.SetReadThrowAt(kLead + failAt);
}

void ExpectReadError(const veneer::ChunkReadFailure& failure, ULONGLONG at) {
    EXPECT_TRUE(failure.failed);
    EXPECT_TRUE(failure.readError);
    EXPECT_EQ(failure.offset, at);
}

using Nodes = std::vector<std::tuple<int, std::string, Snapshot>>;

// Snapshots hold the blocks' addresses too, so a bitmap replaced by an equal one shows.
Nodes NodesOf(const CDibEditList& list) {
    Nodes out;
    for (CDibEditNode* n = list.GetFirstNode(); n; n = list.GetNextNode(n))
        out.emplace_back(n->GetID(), n->GetIDString(), Snap(*n));
    return out;
}

} // namespace

TEST(StreamErrors, InfoReaders) {
    const SkinBytes chunk = BuildInfo(InfoWith(1, "new"));
    const CVMKInfo old = InfoFrom(InfoWith(9, "old"));
    for (size_t failAt = 0; failAt < chunk.Size(); ++failAt) {
        SCOPED_TRACE(failAt);
        // The body alone, as the container hands it over after tag and size.
        if (failAt >= 8) {
            CMemFile file;
            FailingAt(file, chunk, failAt);
            file.Seek(8, CFile::current);
            CVMKInfo info = old;
            veneer::ChunkReadFailure failure;
            EXPECT_NO_THROW(info.GetInfo(file, &failure));
            EXPECT_EQ(info, old);
            EXPECT_EQ(file.GetPosition(), kLead + 8);
            ExpectReadError(failure, kLead + 8);
        }
        // The whole chunk through the container, read and skipped.
        for (bool skip : {false, true}) {
            CMemFile file;
            FailingAt(file, chunk, failAt);
            CVMKFormat format(file);
            CVMKInfo info = old;
            veneer::ChunkReadFailure failure;
            int parsed = -1;
            EXPECT_NO_THROW(parsed = format.ParseInfo(skip ? nullptr : &info, &failure));
            // Skipping reads only the tag and the size.
            if (skip && failAt >= 8)
                continue;
            EXPECT_EQ(parsed, 0);
            EXPECT_EQ(info, old);
            EXPECT_EQ(file.GetPosition(), kLead);
            ExpectReadError(failure, kLead);
        }
    }
    // With the fault beyond the chunk everything is read.
    CMemFile file;
    FailingAt(file, chunk, chunk.Size());
    CVMKFormat format(file);
    CVMKInfo info = old;
    EXPECT_EQ(format.ParseInfo(&info), 1);
    EXPECT_EQ(info, InfoFrom(InfoWith(1, "new")));
}

TEST(StreamErrors, HeaderCheck) {
    const SkinBytes skin = BuildSkin(InfoWith(1, "new"), nullptr);
    for (size_t failAt = 0; failAt < 8; ++failAt) {
        SCOPED_TRACE(failAt);
        CMemFile file(skin.Bytes().data(), skin.Size());
        file.Seek(20, CFile::begin);
        file.SetReadThrowAt(failAt);
        CVMKFormat format(file);
        int verified = -1;
        EXPECT_NO_THROW(verified = format.InitVerifyVMKFFile());
        EXPECT_EQ(verified, 0);
        EXPECT_EQ(file.GetPosition(), 20u);
    }
}

TEST(StreamErrors, EntryReaders) {
    const SkinBytes entry = BuildEntry(EntryLayout::FromDib(7, "face", SampleDib(8)));
    for (size_t failAt = 0; failAt < entry.Size(); ++failAt) {
        SCOPED_TRACE(failAt);
        for (bool refresh : {false, true}) {
            // Refreshing starts after the ID, which the group reader has read.
            if (refresh && failAt < 2)
                continue;
            CMemFile file;
            FailingAt(file, entry, failAt);
            const ULONGLONG start = kLead + (refresh ? 2 : 0);
            file.Seek(static_cast<LONGLONG>(start), CFile::begin);
            CDibEditNode node;
            static_cast<CDib&>(node) = SampleDib(24, 99, 2, 2);
            node.SetID(999);
            node.SetIDString("old");
            const Snapshot before = Snap(node);
            veneer::ChunkReadFailure failure;
            int read = -1;
            EXPECT_NO_THROW(read = refresh ? node.RefreshChunk(file, &failure)
                                           : node.ReadChunk(file, &failure));
            EXPECT_EQ(read, 0);
            EXPECT_EQ(Snap(node), before);
            EXPECT_EQ(node.GetID(), 999);
            EXPECT_STREQ(node.GetIDString(), "old");
            EXPECT_EQ(file.GetPosition(), start);
            ExpectReadError(failure, start);
        }
    }
}

// A group the stream fails in is dropped whole: no node appended, none refreshed, so a skin
// switch that fails half-way leaves the application's bitmaps as they were.
TEST(StreamErrors, GroupReaders) {
    CDibEditList source;
    source.AppendNode(NewNode(1, "one", SampleDib(8, 1)));
    source.AppendNode(NewNode(2, "two", SampleDib(24, 2)));
    source.AppendNode(NewNode(3, "three", SampleDib(1, 3)));
    std::vector<EntryLayout> entries;
    for (CDibEditNode* n = source.GetFirstNode(); n; n = source.GetNextNode(n))
        entries.push_back(EntryLayout::FromDib(n->GetID(), n->GetIDString(), *n));
    const SkinBytes group = BuildGroup("BMPG", entries);

    for (size_t failAt = 0; failAt < group.Size(); ++failAt) {
        SCOPED_TRACE(failAt);
        for (bool refresh : {false, true}) {
            for (int closeFile : {FALSE, TRUE}) {
                CMemFile file;
                FailingAt(file, group, failAt);
                CDibEditList list;
                list.AppendNode(NewNode(2, "kept", SampleDib(4, 5)));
                list.AppendNode(NewNode(50, "only here", SampleDib(4, 6)));
                const Nodes before = NodesOf(list);
                veneer::ChunkReadFailure failure;
                DWORD got = 1;
                EXPECT_NO_THROW(got = refresh ? list.RefreshNodeFromFile(file, veneer::kChunkBMPG,
                                                                         closeFile, &failure)
                                              : list.CreateNewNodeFromFile(file, veneer::kChunkBMPG,
                                                                           closeFile, &failure));
                EXPECT_EQ(got, 0u);
                EXPECT_EQ(NodesOf(list), before);
                EXPECT_EQ(Ids(list), (std::vector<int>{2, 50}));
                EXPECT_EQ(file.GetPosition(), kLead);
                EXPECT_EQ(file.CloseCount(), closeFile);
                ExpectReadError(failure, kLead);
            }
        }
    }

    // Through the container, as the application reads its global bitmaps.
    CMemFile file;
    FailingAt(file, group, group.Size() / 2);
    CVMKFormat format(file);
    CDibEditList list;
    veneer::ChunkReadFailure failure;
    EXPECT_EQ(format.ParseGlobalBMP(list, &failure), 0u);
    EXPECT_TRUE(failure.readError);
    EXPECT_EQ(format.RefreshGlobalBMP(list, &failure), 0u);
    EXPECT_EQ(list.GetCount(), 0u);

    // A stream that does not fail, read the same way, gives every entry and no read error.
    CMemFile whole;
    FailingAt(whole, group, group.Size());
    veneer::ChunkReadFailure none;
    EXPECT_EQ(CVMKFormat(whole).ParseGlobalBMP(list, &none), 3u);
    EXPECT_FALSE(none.failed);
}
