// veneer-skin info against skin files the library wrote.
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

#include "resfile_fixtures.h"
#include "tempdir.h"
#include "veneer/resfile/vmkformat.h"
#include "veneer/resfile/vmkinfo.h"

using namespace veneer::test;

namespace {

struct ToolRun {
    int status;
    std::string out, err;
};

std::string Capture(const std::string& command, int& status) {
    std::string text;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return text;
    }
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;)
        text.append(buf, n);
    const int raw = ::pclose(pipe);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return text;
}

ToolRun SkinInfo(const std::string& path) {
    const std::string tool = std::string("'") + VENEER_SKIN_TOOL + "' info '" + path + "'";
    ToolRun r;
    int ignored;
    r.out = Capture(tool + " 2>/dev/null", r.status);
    r.err = Capture(tool + " 2>&1 >/dev/null", ignored);
    return r;
}

class SkinTool : public TempDir {
protected:
    void SetUp() override {
        TempDir::SetUp();
        info.SetMajorVersion(1);
        info.SetMinorVersion(2);
        info.SetBuildVersion(3);
        info.SetEngineDesc("Nalvo Engine II (Orsk)");
        info.SetAppDesc("GUI for tests");
        info.SetDateDesc("Friday, March 05, 2010");
        info.SetCopyrightDesc("Copyright (C) 2010");
        info.SetDesignerDesc("Unknown");
        info.SetCommentDesc("two bitmaps");
        globals.AppendNode(NewNode(10, "background", SampleDib(24, 1, 7, 4)));
        globals.AppendNode(NewNode(11, "button", SampleDib(8, 2)));

        path = Path("skin.vmk");
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CVMKFormat format(file);
        ASSERT_EQ(format.InitSaveVMKFFile(), 1);
        DWORD written = format.SaveInfoVMKFFile(info) + 4;
        written += format.SaveGlobalBMPVMKFFile(globals);
        const SkinBytes design = EmptyDesignGroup();
        file.Write(design.Bytes().data(), static_cast<UINT>(design.Size()));
        written += static_cast<DWORD>(design.Size());
        ASSERT_EQ(format.EndSaveVMKFFile(written), 1);
        bytes = ReadBytes(path);
    }

    // Where the builder puts each field of the same skin.
    size_t At(const char* field) const {
        std::vector<EntrySpec> entries;
        for (CDibEditNode* n = globals.GetFirstNode(); n; n = globals.GetNextNode(n))
            entries.push_back(EntrySpec::FromDib(n->GetID(), n->GetIDString(), *n));
        InfoSpec layout{1,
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
        EXPECT_EQ(skin.Bytes(), bytes);
        return skin.Field(field).offset;
    }

    CVMKInfo info;
    CDibEditList globals;
    std::string path;
    std::vector<BYTE> bytes;
};

} // namespace

TEST_F(SkinTool, ListsWhatTheLibraryWrote) {
    const ToolRun r = SkinInfo(path);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const size_t group = At("group tag"), design = At("design tag");
    char expected[2048];
    std::snprintf(expected, sizeof expected,
                  "%s: %zu bytes\n"
                  "header: VMKF, %zu bytes follow (the file has %zu)\n"
                  "info chunk at offset 8, %zu bytes\n"
                  "  version          1.2, build 3\n"
                  "  language         1033, sub-code 1200\n"
                  "  engine           \"Nalvo Engine II (Orsk)\"\n"
                  "  application      \"GUI for tests\"\n"
                  "  date             \"Friday, March 05, 2010\"\n"
                  "  copyright        \"Copyright (C) 2010\"\n"
                  "  designer         \"Unknown\"\n"
                  "  comment          \"two bitmaps\"\n"
                  "global bitmap group at offset %zu, %zu bytes, 2 entries\n"
                  "  entry 1 at offset %zu: ID 10 \"background\", 7 x 4, 24 bits per pixel\n"
                  "  entry 2 at offset %zu: ID 11 \"button\", 5 x 3, 8 bits per pixel\n"
                  "design group at offset %zu, 4 bytes (designs not listed)\n",
                  path.c_str(), bytes.size(), bytes.size() - 8, bytes.size() - 8, group - 16, group,
                  design - group - 8, At("entry 1: ID"), At("entry 2: ID"), design);
    EXPECT_EQ(r.out, expected);
}

TEST_F(SkinTool, SaysWhereABrokenFileStops) {
    const size_t pixels = At("entry 2: pixel block length");
    const size_t designer = At("designer description");
    const struct {
        const char* what;
        size_t cut;     // keep this many bytes
        size_t patchAt; // then overwrite 4 bytes here, when patch is set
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BYTE> broken(bytes.begin(), bytes.begin() + c.cut);
        if (c.patch)
            std::copy(c.patch, c.patch + 4, broken.begin() + c.patchAt);
        const std::string brokenPath = Path("broken.vmk");
        WriteBytes(brokenPath, broken);
        const ToolRun r = SkinInfo(brokenPath);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "veneer-skin: " + brokenPath + ": " + c.message + "\n");
    }
    const ToolRun missing = SkinInfo(Path("missing.vmk"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot open"), std::string::npos);
}
