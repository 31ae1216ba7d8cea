#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <tuple>

#include "resfile_fixtures.h"
#include "veneer/bitmap/dibsize.h"

using namespace veneer::test;

namespace {

// A node holding a bitmap and names that no entry below uses.
void Preload(CDibEditNode& node) {
    // The cast picks the assignment of the CDib base, so the bitmap changes while ID, ID string
    // and list links stay as they are. The 2 x 2 size differs from the 5 x 3 images in the
    // entries, so a replaced bitmap cannot pass for this one.
    static_cast<CDib&>(node) = SampleDib(24, 99, 2, 2);
    node.SetID(999);
    node.SetIDString("old");
}

} // namespace

TEST(DibEditNode, EntryLayoutAndRoundTripAtEveryDepth) {
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        CDibEditNode node;
        static_cast<CDib&>(node) = SampleDib(bits);
        // The two bytes of 0x1234 differ, so writing or reading them in the wrong order changes
        // the value.
        node.SetID(0x1234);
        node.SetIDString("button.face");

        CMemFile file;
        const DWORD length = node.WriteChunk(file);
        // Comparing with independently built bytes catches a mistake that WriteChunk and ReadChunk
        // share, which the round trip below would hide.
        const SkinBytes expected = BuildEntry(EntryLayout::FromDib(0x1234, "button.face", node));
        EXPECT_EQ(file.Data(), expected.Bytes());
        EXPECT_EQ(length, expected.Size());

        // Writing leaves the stream at its end, so it has to be rewound before the entry can be
        // read back.
        file.SeekToBegin();
        CDibEditNode back;
        ASSERT_EQ(back.ReadChunk(file), 1);
        EXPECT_EQ(file.GetPosition(), length);
        EXPECT_EQ(back.GetID(), 0x1234);
        EXPECT_STREQ(back.GetIDString(), "button.face");
        EXPECT_EQ(Snap(back).info, Snap(node).info);
        EXPECT_EQ(Snap(back).bits, Snap(node).bits);
    }
}

// Cut inside or at the start of every field: the read fails where the data ends, the
// bitmap stays, and the ID and ID string hold what arrived of them.
TEST(DibEditNode, TruncatedEntryKeepsTheBitmap) {
    const SkinBytes entry = BuildEntry(EntryLayout::FromDib(7, "face", SampleDib(8)));
    std::vector<size_t> cuts;
    for (const SkinField& f : entry.Fields()) {
        cuts.push_back(f.offset);
        // A one-byte field has no inside: its size / 2 is 0, which would only repeat the cut at
        // its start.
        if (f.size > 1)
            cuts.push_back(f.offset + f.size / 2);
    }
    for (size_t cut : cuts) {
        const SkinField* at = FieldAt(entry, cut);
        SCOPED_TRACE(at->name + " cut at " + std::to_string(cut));
        CDibEditNode node;
        Preload(node);
        const Snapshot before = Snap(node);
        CMemFile file(entry.Bytes().data(), cut);
        veneer::ChunkReadFailure failure;
        EXPECT_EQ(node.ReadChunk(file, &failure), 0);
        EXPECT_EQ(Snap(node), before);
        EXPECT_EQ(file.GetPosition(), cut);
        // A block the data cannot hold is refused at its length, before anything is
        // allocated for it.
        const SkinField& blamed =
            at->name.ends_with(" block") ? entry.Field(at->name + " length") : *at;
        EXPECT_EQ(failure.field, blamed.name);
        EXPECT_EQ(failure.offset, blamed.offset);
        // The ID is two bytes and is taken over only when both have arrived: a cut at 1 leaves
        // 999, a cut at 2 gives 7.
        EXPECT_EQ(node.GetID(), cut >= 2 ? 7 : 999);
        const SkinField& idString = entry.Field("ID string");
        // "face" with its zero byte fills offsets 7 to 11. A cut at 6 loses the length byte, so
        // "old" stays; cuts at 7 and 9 leave the text incomplete and it becomes empty; from 12 on
        // it is "face".
        const char* expectedId = cut >= idString.offset + idString.size ? "face"
                                 : cut >= idString.offset               ? ""
                                                                        : "old";
        EXPECT_STREQ(node.GetIDString(), expectedId);
    }

    // A stream whose reads stop early while its length claims more: the block itself is short.
    for (const char* block : {"header block", "pixel block"}) {
        const SkinField& f = entry.Field(block);
        CMemFile file(entry.Bytes().data(), entry.Size());
        // The file still reports its full size, so the block length passes the check against the
        // remaining data. The read then delivers three bytes and stops, and the failure names the
        // block instead of its length field.
        file.SetReadLimit(f.offset + 3);
        CDibEditNode node;
        Preload(node);
        const Snapshot before = Snap(node);
        veneer::ChunkReadFailure failure;
        EXPECT_EQ(node.ReadChunk(file, &failure), 0);
        EXPECT_EQ(Snap(node), before);
        EXPECT_EQ(failure.field, block);
        EXPECT_EQ(file.GetPosition(), f.offset + 3);
    }

    // Refreshing starts after the ID and never touches the names.
    for (size_t cut = 2; cut < entry.Size(); ++cut) {
        SCOPED_TRACE(cut);
        CDibEditNode node;
        Preload(node);
        const Snapshot before = Snap(node);
        CMemFile file(entry.Bytes().data(), cut);
        // The loop starts at cut 2 so that this position exists even in the shortest file.
        file.Seek(2, CFile::begin);
        EXPECT_EQ(node.RefreshChunk(file), 0);
        EXPECT_EQ(Snap(node), before);
        // Once its length is known the ID string is skipped by a move, not a read.
        const SkinField& idString = entry.Field("ID string");
        // With a cut at 9 the length byte is present, so the move goes to 12, past the end of the
        // data, and the next read fails there. With a cut at 5 the length byte is missing and the
        // stream stays at 5.
        EXPECT_EQ(file.GetPosition(),
                  cut < idString.offset ? cut : std::max(cut, idString.offset + idString.size));
        EXPECT_EQ(node.GetID(), 999);
        EXPECT_STREQ(node.GetIDString(), "old");
    }
}

TEST(DibEditNode, RefreshReplacesOnlyTheBitmap) {
    const CDibEdit fresh = SampleDib(4, 3);
    const SkinBytes entry = BuildEntry(EntryLayout::FromDib(7, "new name", fresh));
    CDibEditNode node;
    Preload(node);
    CMemFile file(entry.Bytes().data(), entry.Size());
    // RefreshChunk does not read the ID, so the caller has to step over its two bytes; starting at
    // 0 would shift every later field.
    file.Seek(2, CFile::begin);
    ASSERT_EQ(node.RefreshChunk(file), 1);
    EXPECT_EQ(file.GetPosition(), entry.Size());
    EXPECT_EQ(Snap(node).bits, Snap(fresh).bits);
    EXPECT_EQ(Snap(node).info, Snap(fresh).info);
    EXPECT_EQ(node.GetID(), 999);
    EXPECT_STREQ(node.GetIDString(), "old");
}

// Entries whose blocks do not describe a bitmap the library can hold fail like a short read:
// the node keeps its bitmap, nothing larger than the rest of the stream is allocated, and
// the stream stands after the refused field (or at the end, for a block that cannot fit).
TEST(DibEditNode, UnusableEntriesAreRefused) {
    auto header = [](auto change) {
        std::vector<BYTE> h = HeaderBlock(5, 3, 24);
        BITMAPINFOHEADER bih;
        std::memcpy(&bih, h.data(), sizeof bih);
        change(bih);
        std::memcpy(h.data(), &bih, sizeof bih);
        return h;
    };
    const std::vector<BYTE> pixels(veneer::DibBitsSize(5, 3, 24), 0x5A);
    auto entry = [](std::vector<BYTE> h, std::vector<BYTE> p,
                    std::optional<DWORD> headerLength = {}, std::optional<DWORD> pixelLength = {}) {
        EntryLayout e;
        e.header = std::move(h);
        e.pixels = std::move(p);
        e.headerLength = headerLength;
        e.pixelLength = pixelLength;
        return e;
    };
    const std::vector<BYTE> h24 = HeaderBlock(5, 3, 24);
    std::vector<BYTE> h8 = HeaderBlock(5, 3, 8);
    h8.resize(40); // no room for the colour table
    const struct Case {
        const char* what;
        EntryLayout entry;
        const char* field;
        bool atEnd; // else just after the field
    } cases[] = {
        {"header length 0", entry({}, pixels), "header block length", false},
        {"header length 39", entry(h24, pixels, 39), "header block length", false},
        {"header past the end", entry(h24, pixels, 0xFFFFFFF0), "header block length", true},
        {"core header", entry(header([](auto& h) { h.biSize = 12; }), pixels), "header block",
         false},
        {"larger header form", entry(header([](auto& h) { h.biSize = 124; }), pixels),
         "header block", false},
        {"8 bits without a colour table", entry(h8, pixels), "header block", false},
        {"colour count beyond 32 bits",
         entry(header([](auto& h) {
                   h.biBitCount = 8;
                   h.biClrUsed = 0xFFFFFFFF;
               }),
               pixels),
         "header block", false},
        {"width 0", entry(header([](auto& h) { h.biWidth = 0; }), pixels), "header block", false},
        {"top-down", entry(header([](auto& h) { h.biHeight = -3; }), pixels), "header block",
         false},
        {"0 bits per pixel", entry(header([](auto& h) { h.biBitCount = 0; }), pixels),
         "header block", false},
        {"huge image",
         entry(header([](auto& h) {
                   h.biWidth = h.biHeight = 0x7FFFFFFF;
                   h.biBitCount = 32;
               }),
               pixels),
         "header block", false},
        {"pixel length 0", entry(h24, {}), "pixel block length", false},
        {"pixel block one byte short", entry(h24, std::vector<BYTE>(pixels.size() - 1)),
         "pixel block length", false},
        {"pixels past the end", entry(h24, pixels, {}, 0x7FFFFFFF), "pixel block length", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SkinBytes bytes = BuildEntry(c.entry);
        CDibEditNode node;
        Preload(node);
        const Snapshot before = Snap(node);
        CMemFile file(bytes.Bytes().data(), bytes.Size());
        veneer::ChunkReadFailure failure;
        EXPECT_EQ(node.ReadChunk(file, &failure), 0);
        EXPECT_EQ(Snap(node), before);
        EXPECT_EQ(failure.field, c.field);
        const SkinField& f = bytes.Field(c.field);
        EXPECT_EQ(failure.offset, f.offset);
        EXPECT_EQ(file.GetPosition(), c.atEnd ? bytes.Size() : f.offset + f.size);
    }
}

TEST(DibEditNode, LongerBlocksAreAcceptedAndWrittenBackExact) {
    const CDibEdit dib = SampleDib(8);
    EntryLayout layout = EntryLayout::FromDib(3, "x", dib);
    // The copy has to be taken before the blocks grow, since it is what the node must write back:
    // the pixel block grows from 24 to 33 bytes, but 24 are written.
    const EntryLayout exact = layout;
    layout.header.resize(layout.header.size() + 6, 0xEE);
    layout.pixels.resize(layout.pixels.size() + 9, 0xEE);
    const SkinBytes entry = BuildEntry(layout);
    CMemFile in(entry.Bytes().data(), entry.Size());
    CDibEditNode node;
    ASSERT_EQ(node.ReadChunk(in), 1);
    EXPECT_EQ(in.GetPosition(), entry.Size());
    CMemFile out;
    node.WriteChunk(out);
    EXPECT_EQ(out.Data(), BuildEntry(exact).Bytes());
}

TEST(DibEditNode, IdStrings) {
    const CDibEdit dib = SampleDib(24);
    const struct {
        std::string stored;
        std::string readBack;
    } cases[] = {{std::string(254, 'n'), std::string(254, 'n')},
                 {std::string(300, 'n'), std::string(254, 'n')},
                 {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.size());
        CDibEditNode node;
        static_cast<CDib&>(node) = dib;
        node.SetIDString(c.stored.c_str());
        CMemFile file;
        const DWORD length = node.WriteChunk(file);
        // Offset 6 holds the length byte, which counts the terminating zero. It can reach 255, so
        // 254 characters are the longest text: 300 come back as 254, and an empty text stores 1.
        EXPECT_EQ(file.Data()[6], c.readBack.size() + 1);
        // The 40 is the bare header, as 24-bit images carry no colour table here. For 254
        // characters the sum is 6 + 1 + 255 + 4 + 40 + 4 + 48 = 358.
        EXPECT_EQ(length, 6 + 1 + c.readBack.size() + 1 + 4 + 40 + 4 + dib.GetBitsSize());
        file.SeekToBegin();
        CDibEditNode back;
        ASSERT_EQ(back.ReadChunk(file), 1);
        EXPECT_EQ(std::string(back.GetIDString()), c.readBack);
    }

    // A stored zero byte ends the text; an empty field reads as an empty text.
    for (const auto& [stored, length, readBack] :
         {std::tuple{std::string("ab\0cd", 5), std::optional<BYTE>{}, "ab"},
          std::tuple{std::string(), std::optional<BYTE>{0}, ""}}) {
        EntryLayout layout = EntryLayout::FromDib(1, stored, dib);
        layout.idLength = length;
        SkinBytes entry = BuildEntry(layout);
        std::vector<BYTE> bytes = entry.Bytes();
        // An unset optional does not equal 0, so only the second case gets here. Offset 7 is the
        // first byte after the length byte; left in place, it would be read as part of the header
        // length.
        if (length == 0) // the builder still wrote the zero byte: drop it
            bytes.erase(bytes.begin() + 7);
        CMemFile file(bytes.data(), bytes.size());
        CDibEditNode back;
        ASSERT_EQ(back.ReadChunk(file), 1);
        EXPECT_STREQ(back.GetIDString(), readBack);
        EXPECT_EQ(file.GetPosition(), bytes.size());
    }
}

TEST(DibEditNode, WritesThatFailReturnZero) {
    CDibEditNode empty;
    CMemFile nothing;
    EXPECT_EQ(empty.WriteChunk(nothing), 0u);
    EXPECT_TRUE(nothing.Data().empty());

    CDibEditNode node;
    static_cast<CDib&>(node) = SampleDib(8);
    CMemFile whole;
    const DWORD length = node.WriteChunk(whole);
    // Each limit below the full length stops the write at a different byte, so a failure in any
    // field has to reach the return value.
    for (ULONGLONG limit = 0; limit < length; ++limit) {
        CMemFile file;
        file.SetWriteLimit(limit);
        EXPECT_EQ(node.WriteChunk(file), 0u) << limit;
    }
}

TEST(DibEditNode, CopiesOwnTheirBlocksAndBelongToNoList) {
    CDibEditList list;
    CDibEditNode* a = NewNode(1, "a", SampleDib(8, 1));
    CDibEditNode* b = NewNode(2, "b", SampleDib(24, 2));
    CDibEditNode* c = NewNode(3, "c", SampleDib(4, 3));
    list.AppendNode(a);
    list.AppendNode(b);
    list.AppendNode(c);

    CDibEditNode copy(*b);
    EXPECT_EQ(copy.GetBeforeNode(), nullptr);
    EXPECT_EQ(copy.GetAfterNode(), nullptr);
    EXPECT_EQ(copy.GetID(), 2);
    EXPECT_STREQ(copy.GetIDString(), "b");
    EXPECT_EQ(Snap(copy).bits, Snap(*b).bits);
    // Separate addresses show a deep copy; with shared blocks, changing or freeing one node's
    // bitmap would affect the other.
    EXPECT_NE(copy.GetBmpBitsAddress(), b->GetBmpBitsAddress());
    EXPECT_NE(copy.GetBmpInfoAddress(), b->GetBmpInfoAddress());

    // Assigning into a listed node takes the picture and names, not the source's place.
    *b = *c;
    // The middle ID turns from 2 to 3 while the count stays three. Ids also walks the list
    // backwards, so links copied from c would show up here.
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 3, 3}));
    EXPECT_EQ(b->GetBeforeNode(), a);
    EXPECT_EQ(b->GetAfterNode(), c);
    EXPECT_EQ(Snap(*b).bits, Snap(*c).bits);
    EXPECT_NE(b->GetBmpBitsAddress(), c->GetBmpBitsAddress());

    *b = CDibEditNode();
    // A default node brings an empty bitmap and ID 0, yet b stays between its neighbours.
    EXPECT_TRUE(b->IsEmpty());
    *b = *b;
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 0, 3}));
}
