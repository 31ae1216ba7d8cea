// veneer-skin info against skin files the library wrote, whole or ending after any chunk, and
// files cut short.
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

#include "tests/resfile/resfile_fixtures.h"
#include "tests/support/designbuilder.h"
#include "tests/support/tempdir.h"
#include "tests/support/toolrun.h"
#include "veneer/resfile/vmkformat.h"
#include "veneer/resfile/vmkinfo.h"

using namespace veneer::test;

namespace {

ToolRun SkinInfo(const std::string& path) {
    return RunTool(VENEER_SKIN_TOOL, {"info", path});
}

// Keeps one reference skin for its tests. Write and At both draw on info and globals, so a change
// to either changes the file and the expected offsets together, while literal text in the expected
// listings has to be edited by hand.
class SkinTool : public TempDir {
protected:
    // The base SetUp runs first, because Write needs the directory behind Path.
    void SetUp() override {
        TempDir::SetUp();
        info.SetMajorVersion(1);
        info.SetMinorVersion(2);
        info.SetBuildVersion(3);
        // The descriptions appear word for word in the expected listing, and their lengths shift
        // every later offset. The length of "Unknown" also shows in a message of the broken-file
        // test: its seven letters and one more byte are the 8 bytes announced there.
        info.SetEngineDesc("Nalvo Engine II (Orsk)");
        info.SetAppDesc("GUI for tests");
        info.SetDateDesc("Friday, March 05, 2010");
        info.SetCopyrightDesc("Copyright (C) 2010");
        info.SetDesignerDesc("Unknown");
        info.SetCommentDesc("two bitmaps");
        // The two bitmaps differ in depth and size so that a mixed-up entry shows in the listing:
        // the first is 7 x 4 at 24 bits, the second takes the default 5 x 3 at 8 bits.
        globals.AppendNode(NewNode(10, "background", SampleDib(24, 1, 7, 4)));
        globals.AppendNode(NewNode(11, "button", SampleDib(8, 2)));

        // Write must have returned before the bytes are read, since its CFile closes only when it
        // goes out of scope there.
        path = Write("skin.vmk", kDesigns);
        bytes = ReadBytes(path);
    }

    // How far a file goes: the chunks up to this one are written whole, none after it.
    enum Last { kHeader, kInfo, kGlobals, kDesigns };

    // The fixture's skin written by the library's writers up to last, as an application with
    // nothing more to say writes it. Without globals the list is empty, and so the writer
    // writes no group.
    std::string Write(const char* name, Last last, bool withGlobals = true) {
        const std::string file = Path(name);
        // modeCreate empties an existing file, so a test can write the same name again and again
        // without remains of a longer version.
        CFile out(file.c_str(), CFile::modeCreate | CFile::modeWrite);
        CVMKFormat format(out);
        EXPECT_EQ(format.InitSaveVMKFFile(), 1);
        // Counts the bytes after the 8-byte header. The listing test compares this number, as the
        // header announces it, with what the file really holds.
        DWORD written = 0;
        // The returned size is 4 bytes short of what the chunk takes in the file, so 4 is added;
        // without it the header would announce too little. The global bitmap writer's result is
        // used as it is.
        if (last >= kInfo)
            written += format.SaveInfoVMKFFile(info) + 4;
        CDibEditList none;
        if (last >= kGlobals)
            written += format.SaveGlobalBMPVMKFFile(withGlobals ? globals : none);
        // The design group comes from the test builder and goes straight to the CFile, so it lands
        // where the format writer stopped and its size has to be counted by hand.
        if (last >= kDesigns) {
            const SkinBytes design = EmptyDesignGroup();
            out.Write(design.Bytes().data(), static_cast<UINT>(design.Size()));
            written += static_cast<DWORD>(design.Size());
        }
        // The total is handed over last, as it is known only once the chunks have been written.
        EXPECT_EQ(format.EndSaveVMKFFile(written), 1);
        return file;
    }

    // Where the builder puts each field of the same skin.
    size_t At(const char* field) const {
        // Rebuilds the skin on each call from the fixture's own bitmaps and descriptions, so no
        // offset is written down as a number in the tests.
        std::vector<EntryLayout> entries;
        for (CDibEditNode* n = globals.GetFirstNode(); n; n = globals.GetNextNode(n))
            entries.push_back(EntryLayout::FromDib(n->GetID(), n->GetIDString(), *n));
        // SetUp sets no language, so 1033 and 1200 have to match what the library writes for an
        // info object left at its defaults.
        InfoFields layout{1,
                          2,
                          3,
                          1033,
                          1200,
                          info.GetEngineDesc(),
                          info.GetAppDesc(),
                          info.GetDateDesc(),
                          info.GetCopyrightDesc(),
                          info.GetDesignerDesc(),
                          info.GetCommentDesc()};
        const SkinBytes skin = BuildSkin(layout, &entries, EmptyDesignGroup());
        // The offsets are worth using only if the builder's skin and the library's file agree byte
        // for byte. A difference is reported here, before it turns into puzzling failures in the
        // expected text.
        EXPECT_EQ(skin.Bytes(), bytes);
        return skin.Field(field).offset;
    }

    // Descriptions and version for the info chunk, read by Write and again by At.
    CVMKInfo info;
    CDibEditList globals;
    std::string path;
    // The whole skin as the library wrote it, the reference for At and the source from which
    // broken files are cut.
    std::vector<BYTE> bytes;
};

} // namespace

// Every file the library's writers make is whole, wherever it ends: the tool lists each chunk
// there is and says which are absent.
TEST_F(SkinTool, ListsWhatTheLibraryWroteWhereverTheFileEnds) {
    // These offsets also serve as sizes: a file that ends after the info chunk is group bytes
    // long, and one that ends after the global bitmaps is design bytes long.
    const size_t group = At("group tag"), design = At("design tag");
    char infoText[1024], globalsText[1024], designText[256];
    // The chunk size leaves out the 8 header bytes and the chunk's own 8 bytes of tag and size,
    // hence group - 16.
    std::snprintf(infoText, sizeof infoText,
                  "info chunk at offset 8, %zu bytes\n"
                  "  version          1.2, build 3\n"
                  "  language         1033, sub-code 1200\n"
                  "  engine           \"Nalvo Engine II (Orsk)\"\n"
                  "  application      \"GUI for tests\"\n"
                  "  date             \"Friday, March 05, 2010\"\n"
                  "  copyright        \"Copyright (C) 2010\"\n"
                  "  designer         \"Unknown\"\n"
                  "  comment          \"two bitmaps\"\n",
                  group - 16);
    // From the group's tag to the design tag lie the group's tag and size, 8 bytes, and then the
    // content that the listing counts.
    std::snprintf(globalsText, sizeof globalsText,
                  "global bitmap group at offset %zu, %zu bytes, 2 entries\n"
                  "  entry 1 at offset %zu: ID 10 \"background\", 7 x 4, 24 bits per pixel\n"
                  "  entry 2 at offset %zu: ID 11 \"button\", 5 x 3, 8 bits per pixel\n",
                  group, design - group - 8, At("entry 1: ID"), At("entry 2: ID"));
    std::snprintf(designText, sizeof designText, "design group at offset %zu, 4 bytes, 0 designs\n",
                  design);
    // Without global bitmaps no group is written, so the design group moves up to the place where
    // that group would have begun.
    const std::string designAfterInfo =
        "design group at offset " + std::to_string(group) + ", 4 bytes, 0 designs\n";
    // Sizes follow from the chunks present. Designs without global bitmaps take group + 12 bytes:
    // everything up to the end of the info chunk, then 4 each for the design group's tag, size and
    // count. Asking for an empty global list gives the same file as stopping after the info chunk,
    // and so the same listing.
    const struct {
        const char* what;
        Last last;
        bool withGlobals;
        size_t size;
        std::string listing; // after the two header lines
    } cases[] = {
        {"header only", kHeader, true, 8,
         "info chunk: none (the file ends after the header)\n"
         "global bitmap group: none (the file ends after the header)\n"
         "design group: none (the file ends after the header)\n"},
        {"header and info", kInfo, true, group,
         std::string(infoText) + "global bitmap group: none (the file ends after the info chunk)\n"
                                 "design group: none (the file ends after the info chunk)\n"},
        {"no global bitmaps", kGlobals, false, group,
         std::string(infoText) + "global bitmap group: none (the file ends after the info chunk)\n"
                                 "design group: none (the file ends after the info chunk)\n"},
        {"no design group", kGlobals, true, design,
         std::string(infoText) + globalsText +
             "design group: none (the file ends after the global bitmap group)\n"},
        {"designs without global bitmaps", kDesigns, false, group + 12,
         std::string(infoText) + "global bitmap group: none\n" + designAfterInfo},
        {"whole", kDesigns, true, bytes.size(), std::string(infoText) + globalsText + designText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = Write("ends.vmk", c.last, c.withGlobals);
        // The size is settled before the tool runs, so a wrong file is not mistaken for a wrong
        // listing.
        ASSERT_EQ(ReadBytes(file).size(), c.size);
        const ToolRun r = SkinInfo(file);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        // The whole output is compared, not searched, so an extra, missing or reordered line
        // fails. Both numbers in the header line must be the file's size less the 8 header bytes:
        // the one stored by the writer and the one measured by the tool.
        EXPECT_EQ(r.out, file + ": " + std::to_string(c.size) + " bytes\nheader: VMKF, " +
                             std::to_string(c.size - 8) + " bytes follow (the file has " +
                             std::to_string(c.size - 8) + ")\n" + c.listing);
    }
}

TEST_F(SkinTool, SaysWhereABrokenFileStops) {
    // Entry 2 has 8-bit rows of 5 pixels, padded to 8 bytes as in any DIB, so its 3 rows take 24
    // bytes. Cutting 10 bytes after this offset keeps the 4-byte length and 6 bytes of pixels,
    // which gives "announces 24 bytes, but only 6 remain".
    const size_t pixels = At("entry 2: pixel block length");
    const size_t designer = At("designer description");
    // Each case names the field at which reading must stop, with the offset where that field
    // starts and not where the file ends. A cut exactly between two fields, as after the magic,
    // counts as 0 of the next field's bytes. When the tag after the info chunk is cut, the message
    // names both groups that could stand there.
    const struct {
        const char* what;
        size_t cut;     // keep this many bytes
        // The four bytes must lie within the part that is kept; both patched cases keep the whole
        // file.
        size_t patchAt; // then overwrite 4 bytes here, when patch is set
        // Null leaves the bytes as they are, and patchAt is then ignored.
        const char* patch;
        std::string message;
    } cases[] = {
        {"short", 3, 0, nullptr,
         "unreadable from offset 0 (header, magic): the file ends after 3 of its 4 bytes"},
        {"foreign", bytes.size(), 0, "RIFF",
         "unreadable from offset 0 (header, magic): is \"RIFF\", not \"VMKF\""},
        {"info cut", designer + 3, 0, nullptr,
         "unreadable from offset " + std::to_string(designer) +
             " (info chunk, designer description): the file ends after 3 of its 8 bytes"},
        {"entry cut", pixels + 10, 0, nullptr,
         "unreadable from offset " + std::to_string(pixels) +
             " (global bitmap group, entry 2 of 2 (ID 11), pixel block length): announces 24 "
             "bytes, but only 6 remain"},
        {"no design group", bytes.size(), At("design tag"), "CTRL",
         "unreadable from offset " + std::to_string(At("design tag")) +
             " (design group, tag): is \"CTRL\", not \"DSNG\""},
        // Chunks cut short: a file that stops inside a chunk, even inside its first field.
        {"header size cut", 6, 0, nullptr,
         "unreadable from offset 4 (header, size): the file ends after 2 of its 4 bytes"},
        {"magic alone", 4, 0, nullptr,
         "unreadable from offset 4 (header, size): the file ends after 0 of its 4 bytes"},
        {"info tag cut", 10, 0, nullptr,
         "unreadable from offset 8 (info chunk, tag): the file ends after 2 of its 4 bytes"},
        {"info size cut", At("info size") + 1, 0, nullptr,
         "unreadable from offset " + std::to_string(At("info size")) +
             " (info chunk, info size): the file ends after 1 of its 4 bytes"},
        {"next tag cut", At("group tag") + 3, 0, nullptr,
         "unreadable from offset " + std::to_string(At("group tag")) +
             " (global bitmap group or design group, tag): the file ends after 3 of its 4 "
             "bytes"},
        {"group count cut", At("count") + 2, 0, nullptr,
         "unreadable from offset " + std::to_string(At("count")) +
             " (global bitmap group, count): the file ends after 2 of its 4 bytes"},
        {"design size cut", At("design size") + 1, 0, nullptr,
         "unreadable from offset " + std::to_string(At("design size")) +
             " (design group, size): the file ends after 1 of its 4 bytes"},
        {"designs cut", bytes.size() - 1, 0, nullptr,
         "unreadable from offset " + std::to_string(At("design count")) +
             " (design group, designs): the size field announces 4 bytes, but only 3 remain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so one case's cut or patch does not reach the next.
        std::vector<BYTE> broken(bytes.begin(), bytes.begin() + c.cut);
        if (c.patch)
            std::copy(c.patch, c.patch + 4, broken.begin() + c.patchAt);
        const std::string brokenPath = Path("broken.vmk");
        WriteBytes(brokenPath, broken);
        const ToolRun r = SkinInfo(brokenPath);
        EXPECT_EQ(r.status, 1);
        // The message is compared whole, including the tool's name and the path, and must be the
        // only thing on standard error.
        EXPECT_EQ(r.err, "veneer-skin: " + brokenPath + ": " + c.message + "\n");
    }
    // A file that cannot be opened has no offset to report; only part of the message is checked.
    const ToolRun missing = SkinInfo(Path("missing.vmk"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot open"), std::string::npos);
}

namespace {

// A design group with every part: the listing names each field, and a design record cut
// inside its control chunk is reported where it stops.
class SkinToolDesigns : public TempDir {
protected:
    // Builds one design with local bitmaps, a frame, three region steps and three controls. A
    // value in cutControlSize replaces the size stored for the slider's record, while its bytes
    // stay complete.
    SkinBytes Skin(std::optional<DWORD> cutControlSize = {}) {
        // Starting from zeroed records means that fields not set here are listed as 0, such as the
        // lower end of the slider's range, "0 to 100".
        tagBUTTONEDIT button{};
        button.detail = Detail(11, 10, 8, 3, 4, 2, false, POINT{0, 0});
        tagSLIDEREDIT slider{};
        slider.detail = Detail(10, 50, 8, 0, 20);
        slider.nRangeMax = 100;
        slider.nPosition = 30;
        // This special bound must be listed as "default" and not as a number.
        slider.nMovableFirst = VMK_DEFAULT_BOUND;
        ControlLayout sliderControl{VMK_KIND_SLIDERH, 6, RecordBytes(slider), "position", {}};
        if (cutControlSize)
            sliderControl.size = *cutControlSize;
        // The movable sprite stands between the button and the slider on purpose to be passed
        // over: it is listed as skipped, and the slider after it must still be read in full.
        DesignLayout design{
            3,
            "main",
            std::vector<EntryLayout>{EntryLayout::FromDib(7, "face", SampleDib(24, 3, 4, 4))},
            FrameLayout{7, 1, 2},
            std::vector<tagRGNDETAIL>{Step("RECT", 0, 0, 60, 30), Step("ELLP", 50, 0, 80, 30),
                                      Step("COMB", 2)},
            std::vector<ControlLayout>{
                ControlLayout{VMK_KIND_BUTTON, 5, RecordBytes(button), "play", {}},
                ControlLayout{VMK_KIND_MOVABLE, 9, std::vector<BYTE>(57), "drag", {}},
                sliderControl}};
        // The button and the slider refer to these by ID, 11 and 10, while the frame's background
        // 7 is the design's local bitmap.
        std::vector<EntryLayout> globals = {
            EntryLayout::FromDib(10, "track", SampleDib(24, 1, 60, 8)),
            EntryLayout::FromDib(11, "button", SampleDib(24, 2, 40, 8))};
        return BuildSkin(InfoFields{}, &globals, BuildDesignGroup({design}));
    }
};

TEST_F(SkinToolDesigns, ListsEveryDesignWithItsParts) {
    const std::string file = Path("designs.vmk");
    WriteBytes(file, Skin().Bytes());
    const ToolRun run = SkinInfo(file);
    EXPECT_EQ(run.status, 0) << run.err;
    // Each piece is searched for on its own, so the order of the lines is not tested. The leading
    // spaces are part of the text and fix how deep each line is indented.
    for (const char* line :
         {"design group at offset", "1 designs", "  design 3 \"main\" at offset",
          "    local bitmaps at offset", "      bitmap 7 \"face\": 4 x 4, 24 bits",
          "    frame: background 7 (local), tooltip 2 (shown, stays)", "    region: 3 steps",
          "      RECT (0, 0, 60, 30)", "      ELLP (50, 0, 80, 30)", "      COMB 2 (or)",
          "    controls: 3", "      push button, id 5 \"play\"",
          "        key              pixel (0, 0)", "        position         (3, 4)",
          "      movable sprite 0x2000, id 9: skipped",
          "      horizontal slider, id 6 \"position\"",
          "        range            0 to 100, position 30", "        movable          default"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
}

// A record whose size is smaller than its kind's record is read whole, as the library reads
// it: listed with every field, and named by check and decompile, since a file compiled
// from its source gives the record its true size.
TEST_F(SkinToolDesigns, ARecordSmallerThanItsKindIsReadWholeAndNamed) {
    const std::string file = Path("small.vmk");
    // The slider's record now claims 20 bytes although its name and record take 110.
    WriteBytes(file, Skin(20).Bytes());
    const ToolRun info = SkinInfo(file);
    EXPECT_EQ(info.status, 0) << info.err;
    // The bitmap line must follow the slider's heading directly, which shows that the record's
    // fields are listed despite the small size.
    EXPECT_NE(info.out.find("      horizontal slider, id 6 \"position\"\n"
                            "        bitmap           10 (global)"),
              std::string::npos)
        << info.out;
    const std::string note = "control 6: says 20 bytes, its name and record take 110";
    const ToolRun check = RunTool(VENEER_SKIN_TOOL, {"check", file});
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find("error: design 3 \"main\", field 'record size': " + note),
              std::string::npos)
        << check.out;
    const ToolRun decompile = RunTool(VENEER_SKIN_TOOL, {"decompile", file, "-o", Path("src")});
    EXPECT_EQ(decompile.status, 0) << decompile.err;
    EXPECT_NE(decompile.err.find("design 3 \"main\", record size: " + note), std::string::npos)
        << decompile.err;
}

} // namespace
