/*
 * Checks that CVMKFormat writes and reads skin files chunk by chunk, in memory and in named files.
 * The stream position carries the state between calls: verifying goes back to offset 0, then info,
 * global bitmaps and design group are read in file order, each reader starting where the last one
 * stopped. Expected bytes come from the fixture builders instead of the writer under test. Further
 * tests cover failing writes, a container without a file, and which object owns the file after
 * copies, moves and Dump.
 */
#include <gtest/gtest.h>

#include "resfile_fixtures.h"
#include "tests/support/tempdir.h"
#include "veneer/resfile/chunktags.h"
#include "veneer/resfile/vmkformat.h"
#include "veneer/resfile/vmkinfo.h"

using namespace veneer::test;

namespace {

InfoFields SampleInfo() {
    InfoFields s;
    s.major = 1;
    s.minor = 2;
    s.build = 3;
    s.engine = "Nalvo Engine II (Orsk)";
    s.app = "GUI for tests";
    s.date = "Friday, March 05, 2010";
    s.copyright = "Copyright (C) 2010";
    s.designer = "Unknown";
    s.comment = "skin";
    return s;
}

void FillGlobals(CDibEditList& list) {
    list.AppendNode(NewNode(10, "background", SampleDib(24, 1, 7, 4)));
    list.AppendNode(NewNode(11, "button", SampleDib(8, 2)));
}

// Turns the nodes into layouts in list order, so two lists can be compared entry by entry wherever
// their bitmaps lie in memory.
std::vector<EntryLayout> Entries(const CDibEditList& list) {
    std::vector<EntryLayout> out;
    for (CDibEditNode* n = list.GetFirstNode(); n; n = list.GetNextNode(n))
        out.push_back(EntryLayout::FromDib(n->GetID(), n->GetIDString(), *n));
    return out;
}

// Writes a whole skin in the documented order: header, info, global group, the caller's
// design group, then the header's size.
void WriteSkin(CFile& file, CVMKInfo& info, CDibEditList* globals) {
    CVMKFormat format(file);
    // A failed ASSERT returns from this helper only; the calling test carries on with whatever has
    // been written by then.
    ASSERT_EQ(format.InitSaveVMKFFile(), 1);
    EXPECT_EQ(format.GetChunkFileSize(), 4u);
    // SaveInfoVMKFFile returns 4 less than the bytes it writes, so the 4 is added back to count
    // the whole chunk. The global group's result already covers its whole chunk and is added as it
    // is.
    DWORD written = format.SaveInfoVMKFFile(info) + 4;
    if (globals)
        written += format.SaveGlobalBMPVMKFFile(*globals);
    const SkinBytes design = EmptyDesignGroup();
    format.GetFilePtr()->Write(design.Bytes().data(), static_cast<UINT>(design.Size()));
    written += static_cast<DWORD>(design.Size());
    ASSERT_EQ(format.EndSaveVMKFFile(written), 1);
    // Storing the size means going back into the header, yet the stream has to end up behind the
    // last chunk again: 8 header bytes plus the chunks counted in written.
    EXPECT_EQ(file.GetPosition(), 8 + written);
}

// Reads as the application loader does and checks where the stream ends up.
void ExpectReadsBack(CVMKFormat& format, const CVMKInfo& info, const CDibEditList* globals,
                     ULONGLONG designAt) {
    // The calls below depend on this order, since none of them searches for its chunk: each
    // expects the stream to stand at its tag.
    ASSERT_EQ(format.InitVerifyVMKFFile(), 1);
    CVMKInfo back;
    ASSERT_EQ(format.ParseInfo(&back), 1);
    EXPECT_EQ(back, info);
    CDibEditList list;
    // Without a global group the next tag is the design group's. The reader must then return 0 and
    // leave that tag unread, or the position check below fails.
    EXPECT_EQ(format.ParseGlobalBMP(list), globals ? globals->GetCount() : 0u);
    if (globals) {
        const std::vector<EntryLayout> got = Entries(list), want = Entries(*globals);
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(BuildEntry(got[i]).Bytes(), BuildEntry(want[i]).Bytes()) << i;
    }
    EXPECT_EQ(format.GetFilePtr()->GetPosition(), designAt);
    DWORD tag = 0;
    format.GetFilePtr()->Read(&tag, 4);
    EXPECT_EQ(tag, veneer::kChunkDSNG);
}

} // namespace

TEST(VMKFormat, ChunkTagsAreLittleEndianCharacters) {
    // The first character is the lowest byte: 0x49 'I', 0x4E 'N', 0x46 'F', 0x4F 'O'. Written to a
    // little-endian file, the tag therefore reads as text.
    EXPECT_EQ(veneer::kChunkINFO, 0x4F464E49u);
    EXPECT_EQ(veneer::kChunkVMKF,
              DWORD('V') | DWORD('M') << 8 | DWORD('K') << 16 | DWORD('F') << 24);
    EXPECT_EQ(veneer::ChunkTagText(veneer::kRegionRRCT), "RRCT");
    // The bytes from the lowest up are 00, 4D, 42 and 0A. The two that cannot be printed appear as
    // hex escapes around "MB".
    EXPECT_EQ(veneer::ChunkTagText(0x0A424D00), "\\x00MB\\x0A");
}

TEST(VMKFormat, VerifyHeader) {
    // Four matching tag bytes are enough, even if the size behind them is cut short or absent. The
    // expected position shows that up to 8 bytes are consumed whether or not the tag matches, and
    // the last case that a tag further in does not count.
    const struct {
        std::vector<BYTE> bytes;
        int result;
        ULONGLONG position;
    } cases[] = {
        {{}, 0, 0},
        {{'V', 'M', 'K'}, 0, 3},
        {{'V', 'M', 'K', 'F'}, 1, 4},
        {{'V', 'M', 'K', 'F', 9, 9}, 1, 6},
        {{'V', 'M', 'K', 'F', 0, 0, 0, 0, 'I'}, 1, 8},
        {{'v', 'M', 'K', 'F', 0, 0, 0, 0}, 0, 8},
        {{'I', 'N', 'F', 'O', 0, 0, 0, 0, 'V', 'M', 'K', 'F'}, 0, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        CMemFile file(c.bytes.data(), c.bytes.size());
        file.Seek(2, CFile::end); // verifying starts from offset 0 wherever the stream stands
        CVMKFormat format(file);
        EXPECT_EQ(format.InitVerifyVMKFFile(), c.result);
        EXPECT_EQ(file.GetPosition(), c.position);
    }
}

TEST(VMKFormat, ParseInfoReadsSkipsOrLeavesTheChunk) {
    const SkinBytes info = BuildInfo(SampleInfo());
    const SkinBytes other = EmptyDesignGroup();
    SkinBytes bytes;
    // The design group behind the info chunk serves as the foreign tag for the second call, and
    // shows that reading stops exactly at the chunk's end.
    bytes.Append(info).Append(other);

    CMemFile file(bytes.Bytes().data(), bytes.Size());
    CVMKFormat format(file);
    CVMKInfo read;
    EXPECT_EQ(format.ParseInfo(&read), 1);
    EXPECT_EQ(read, InfoFrom(SampleInfo()));
    EXPECT_EQ(file.GetPosition(), info.Size());
    // Another tag: nothing read, the position stays for the next reader.
    EXPECT_EQ(format.ParseInfo(&read), 0);
    EXPECT_EQ(file.GetPosition(), info.Size());
    // Skipped by its size when the caller does not want it.
    file.SeekToBegin();
    EXPECT_EQ(format.ParseInfo(nullptr), 1);
    EXPECT_EQ(file.GetPosition(), info.Size());
    // At the end not even a tag arrives.
    file.Seek(-2, CFile::end);
    // Only two bytes are left, too few for a tag. They stay consumed, unlike a complete foreign
    // tag, which is put back.
    EXPECT_EQ(format.ParseInfo(&read), 0);
    EXPECT_EQ(file.GetPosition(), bytes.Size());

    // A chunk cut short still counts as an info chunk; the failure says where it stopped.
    CMemFile cut(info.Bytes().data(), info.Field("designer description").offset + 2);
    // The data ends two bytes into the designer text, so its length and all earlier values have
    // arrived. The result is still 1, and a caller can learn of the cut only from the failure
    // record.
    CVMKFormat cutFormat(cut);
    CVMKInfo partial;
    veneer::ChunkReadFailure failure;
    EXPECT_EQ(cutFormat.ParseInfo(&partial, &failure), 1);
    EXPECT_TRUE(failure.failed);
    EXPECT_EQ(failure.field, "designer description");
    EXPECT_STREQ(partial.GetCopyrightDesc(), "Copyright (C) 2010");
}

TEST(VMKFormat, WholeSkinRoundTripThroughMemory) {
    CVMKInfo info = InfoFrom(SampleInfo());
    CDibEditList globals;
    FillGlobals(globals);
    for (bool withGlobals : {true, false}) {
        SCOPED_TRACE(withGlobals);
        CMemFile file;
        WriteSkin(file, info, withGlobals ? &globals : nullptr);
        const std::vector<EntryLayout> entries = Entries(globals);
        const SkinBytes expected =
            BuildSkin(SampleInfo(), withGlobals ? &entries : nullptr, EmptyDesignGroup());
        // Comparing with separately built bytes catches a layout mistake that writer and reader
        // share, which a round trip alone would let through.
        EXPECT_EQ(file.Data(), expected.Bytes());

        // The stream still stands at its end after writing; reading works without a seek because
        // verifying rewinds it.
        CVMKFormat format(file);
        ExpectReadsBack(format, info, withGlobals ? &globals : nullptr,
                        expected.Field("design tag").offset);
    }
}

using VMKFormatFiles = TempDir;

TEST_F(VMKFormatFiles, WholeSkinRoundTripThroughANamedFile) {
    CVMKInfo info = InfoFrom(SampleInfo());
    CDibEditList globals;
    FillGlobals(globals);
    const std::string path = Path("skin.vmk");
    {
        // The inner block closes the file before it is opened again by name, so that everything
        // written is on disk.
        CFile out(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        WriteSkin(out, info, &globals);
    }
    CVMKFormat format(path.c_str());
    ASSERT_TRUE(format.IsFileOpened());
    EXPECT_TRUE(format.IsMyFile());
    CString name;
    EXPECT_EQ(format.GetFilePath(name), 1);
    // The path comes back resolved, and the temporary directory may itself be reached through a
    // symbolic link, so the expected path is made canonical as well.
    EXPECT_EQ(std::filesystem::path(name.GetString()), std::filesystem::canonical(path));
    const std::vector<EntryLayout> entries = Entries(globals);
    ExpectReadsBack(
        format, info, &globals,
        BuildSkin(SampleInfo(), &entries, EmptyDesignGroup()).Field("design tag").offset);

    // Skin switching: the globals are refreshed by ID from the file's group.
    CDibEditList list;
    list.AppendNode(NewNode(11, "kept name", SampleDib(4)));
    list.AppendNode(NewNode(50, "only here", SampleDib(4)));
    CVMKFormat again;
    ASSERT_NE(again.SetInputFile(path.c_str()), 0);
    again.InitVerifyVMKFFile();
    // The info chunk is not wanted, but it has to be skipped to bring the stream to the global
    // group.
    again.ParseInfo(nullptr);
    // The count covers the entries in the file, refreshed or new. ID 11 is refreshed in place, 50
    // is not in the file and stays, and 10 is appended, which gives the order 11, 50, 10.
    EXPECT_EQ(again.RefreshGlobalBMP(list), 2u);
    EXPECT_EQ(Ids(list), (std::vector<int>{11, 50, 10}));
    // A refresh replaces the bitmap but keeps the name the node already had, although the file
    // calls this one "button".
    EXPECT_STREQ(list.FindNode(11)->GetIDString(), "kept name");
    EXPECT_EQ(Snap(*list.FindNode(11)).bits, Snap(*globals.FindNode(11)).bits);
}

TEST(VMKFormat, EndSaveWithZeroSize) {
    CMemFile file;
    CVMKFormat format(file);
    ASSERT_EQ(format.InitSaveVMKFFile(), 1);
    ASSERT_EQ(format.EndSaveVMKFFile(0), 1);
    EXPECT_EQ(file.GetPosition(), 8u);
    EXPECT_EQ(file.Data(), (std::vector<BYTE>{'V', 'M', 'K', 'F', 0, 0, 0, 0}));
}

TEST(VMKFormat, WritesThatThrowReturnZero) {
    CVMKInfo info = InfoFrom(SampleInfo());
    CDibEditList globals;
    FillGlobals(globals);
    // The header takes 8 bytes, so these limits stop it at its first byte, inside the tag and
    // inside the size.
    for (ULONGLONG limit : {0, 3, 7}) {
        CMemFile file;
        file.SetWriteLimit(limit);
        CVMKFormat format(file);
        EXPECT_EQ(format.InitSaveVMKFFile(), 0) << limit;
    }
    CMemFile file;
    CVMKFormat format(file);
    ASSERT_EQ(format.InitSaveVMKFFile(), 1);
    file.SetWriteLimit(8 + 5);
    EXPECT_EQ(format.SaveInfoVMKFFile(info), 0u);
    file.SetWriteLimit(~0ull);
    // Drops what the failed info chunk left behind the header, so the group is written where it
    // would normally start.
    file.SetLength(8);
    file.Seek(8, CFile::begin);
    // The limit counts bytes written over the file's whole life, not offsets, so each new one is
    // set from BytesWritten().
    file.SetWriteLimit(file.BytesWritten() + 20);
    EXPECT_EQ(format.SaveGlobalBMPVMKFFile(globals), 0u);
    // Three more bytes are one too few for the 4-byte size.
    file.SetWriteLimit(file.BytesWritten() + 3);
    EXPECT_EQ(format.EndSaveVMKFFile(100), 0);
}

TEST(VMKFormat, WithoutAFileEverythingReturnsZero) {
    CVMKFormat format;
    EXPECT_FALSE(format.IsFileOpened());
    EXPECT_FALSE(format.IsMyFile());
    EXPECT_EQ(format.GetChunkFileSize(), 0u);
    CString name("untouched");
    EXPECT_EQ(format.GetFilePath(name), 0);
    EXPECT_EQ(name, "untouched");
    CVMKInfo info;
    CDibEditList list;
    EXPECT_EQ(format.InitVerifyVMKFFile(), 0);
    EXPECT_EQ(format.ParseInfo(&info), 0);
    EXPECT_EQ(format.ParseGlobalBMP(list), 0u);
    EXPECT_EQ(format.RefreshGlobalBMP(list), 0u);
    EXPECT_EQ(format.InitSaveVMKFFile(), 0);
    EXPECT_EQ(format.SaveInfoVMKFFile(info), 0u);
    EXPECT_EQ(format.SaveGlobalBMPVMKFFile(list), 0u);
    EXPECT_EQ(format.EndSaveVMKFFile(0), 0);
}

TEST_F(VMKFormatFiles, OwnershipIsNeverShared) {
    const std::string a = Path("a.vmk"), b = Path("b.vmk");
    WriteBytes(a, {'V', 'M', 'K', 'F', 0, 0, 0, 0});
    // One byte longer than the first file, so the length of 8 checked at the end also tells which
    // of the two was handed on.
    WriteBytes(b, {'V', 'M', 'K', 'F', 1, 0, 0, 0, 0});

    // A caller's file is used, never closed.
    CMemFile callers;
    {
        CVMKFormat format(callers);
        EXPECT_EQ(format.GetFilePtr(), &callers);
        EXPECT_FALSE(format.IsMyFile());
        CVMKFormat second;
        second = format; // both refer to it; neither owns it
        EXPECT_EQ(second.GetFilePtr(), &callers);
        EXPECT_EQ(format.GetFilePtr(), &callers);
    }
    EXPECT_TRUE(callers.IsOpen());
    EXPECT_EQ(callers.CloseCount(), 0);

    // A failed open holds nothing; a failed switch has closed the old file.
    CVMKFormat missing(Path("missing").c_str());
    EXPECT_FALSE(missing.IsFileOpened());
    // IsMyFile stays true after a failed open, so it does not tell whether a file is there;
    // IsFileOpened does.
    EXPECT_TRUE(missing.IsMyFile());
    CVMKFormat owner(a.c_str());
    ASSERT_TRUE(owner.IsFileOpened());
    EXPECT_EQ(owner.SetInputFile(Path("missing").c_str()), 0);
    EXPECT_FALSE(owner.IsFileOpened());
    EXPECT_NE(owner.SetInputFile(a.c_str()), 0);

    // CopyNKill, assignment and moves hand an owned file over.
    CVMKFormat target(b.c_str());
    // This pointer is followed through every handover below: owner, target, assigned, moved and
    // back to target. An equal pointer shows that the file was passed on and not opened a second
    // time.
    CFile* fileOfA = owner.GetFilePtr();
    target.CopyNKill(owner);
    EXPECT_EQ(target.GetFilePtr(), fileOfA);
    EXPECT_TRUE(target.IsMyFile());
    EXPECT_FALSE(owner.IsFileOpened());
    EXPECT_FALSE(owner.IsMyFile());
    EXPECT_EQ(target.InitVerifyVMKFFile(), 1);

    CVMKFormat assigned(b.c_str());
    assigned = target;
    EXPECT_EQ(assigned.GetFilePtr(), fileOfA);
    EXPECT_TRUE(assigned.IsMyFile());
    EXPECT_FALSE(target.IsFileOpened());
    EXPECT_FALSE(target.IsMyFile());

    CVMKFormat moved(std::move(assigned));
    EXPECT_EQ(moved.GetFilePtr(), fileOfA);
    EXPECT_FALSE(assigned.IsFileOpened());
    target = std::move(moved);
    EXPECT_EQ(target.GetFilePtr(), fileOfA);

    // Dump forgets the file without closing it: its holder answers for it from then on.
    std::unique_ptr<CFile> held(target.GetFilePtr());
    target.Dump();
    EXPECT_FALSE(target.IsFileOpened());
    EXPECT_FALSE(target.IsMyFile());
    EXPECT_TRUE(held->IsOpen());
    EXPECT_EQ(held->GetLength(), 8u);
}

// A frame's view of the application's file (CVMKFormat(*owner.GetFilePtr())) taken over by
// the owner: whichever way it is written, the file stays open and owned, and reading goes on.
TEST_F(VMKFormatFiles, TakingOverAViewOfTheOwnFileKeepsItOpen) {
    const std::string a = Path("a.vmk");
    WriteBytes(a, {'V', 'M', 'K', 'F', 0, 0, 0, 0});
    const struct {
        const char* name;
        void (*takeOver)(CVMKFormat& owner, CVMKFormat& view);
        bool viewKeepsTheFile;
    } ways[] = {
        {"assignment", [](CVMKFormat& owner, CVMKFormat& view) { owner = view; }, true},
        {"CopyNKill", [](CVMKFormat& owner, CVMKFormat& view) { owner.CopyNKill(view); }, false},
        {"move", [](CVMKFormat& owner, CVMKFormat& view) { owner = std::move(view); }, false},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // A new owner for each way, so none starts from the state the one before it left.
        CVMKFormat owner(a.c_str());
        CFile* file = owner.GetFilePtr();
        ASSERT_NE(file, nullptr);
        CVMKFormat view(*file);
        // Both sides refer to the same file here. Closing the owner's old file before taking the
        // view's would destroy the very file being taken over, and the ownership must not be
        // replaced by the view's lack of it.
        way.takeOver(owner, view);
        EXPECT_EQ(owner.GetFilePtr(), file);
        EXPECT_TRUE(owner.IsMyFile());
        EXPECT_EQ(owner.InitVerifyVMKFFile(), 1);
        EXPECT_EQ(view.GetFilePtr(), way.viewKeepsTheFile ? file : nullptr);
        EXPECT_FALSE(view.IsMyFile());
    }
}
