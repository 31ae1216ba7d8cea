// veneer-skin check, the built program: each kind of mistake in a skin file is found and
// named with its design, control and field, and only errors fail the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/bmpbuilder.h"
#include "tests/support/tempdir.h"
#include "tests/support/toolrun.h"

using namespace veneer::test;

namespace {

// Runs the built veneer-skin on skins made in a temporary directory and compares its exit status
// and printed findings with what each source should give. SetUp writes two pictures and a resource
// file; a test then passes a TOML source to Compile, which leaves s.vmk for the check command, and
// may alter that file with Patch in between. Compile has to succeed even for faulty sources,
// because check works on the compiled file. Findings about the skin are looked for in standard
// output, mistakes in a resource file in standard error.
void WriteText(const std::string& path, const std::string& text) {
    WriteBytes(path, std::vector<BYTE>(text.begin(), text.end()));
}

// The file names are fixed, so a second Compile in one test replaces the earlier skin.toml and,
// unless out is given, the earlier s.vmk.
class SkinCheck : public TempDir {
protected:
    void SetUp() override {
        using Rows = std::vector<std::vector<std::uint32_t>>;
        // Ten rows of twenty pixels make back.bmp 20 x 10. As a design's background it sets the
        // area that control positions are measured against.
        ASSERT_EQ(DibFromRows(24, Rows(10, std::vector<std::uint32_t>(20, 0x123456)))
                      .WriteBmp(Path("back.bmp").c_str()),
                  0);
        // With a width of 8 the last column is x = 7, so a rectangle ending at 8 still fits while
        // a key pixel at x = 8 does not.
        ASSERT_EQ(DibFromRows(24, Rows(4, std::vector<std::uint32_t>(8, 0x654321)))
                      .WriteBmp(Path("small.bmp").c_str()),
                  0);
        // String 7 is the only one defined: a control that names 7 passes, one that names 8 or 9
        // is reported.
        WriteText(Path("res.toml"), "[strings]\n7 = \"known\"\n");
    }

    // Uses EXPECT because a gtest ASSERT cannot be used in a function that returns a value. After
    // a failed compile the test therefore goes on, with the tool's message in the log.
    ToolRun Compile(const std::string& source, const char* out = "s.vmk") {
        WriteText(Path("skin.toml"), source);
        ToolRun run = RunTool(VENEER_SKIN_TOOL, {"compile", Path("skin.toml"), "-o", Path(out)});
        EXPECT_EQ(run.status, 0) << run.err;
        return run;
    }

    // Overwrites the u32 `after` bytes past the first occurrence of tag.
    void Patch(const char* name, const char* tag, size_t after, DWORD value) {
        std::vector<BYTE> bytes = ReadBytes(Path(name));
        // Exactly four characters of tag are compared, so it must hold at least that many.
        auto at = std::search(bytes.begin(), bytes.end(), tag, tag + 4);
        // A missing tag ends Patch only; the calling test continues with the file as it was.
        ASSERT_NE(at, bytes.end());
        // The offset counts from the tag's first byte: 4 reaches the u32 right behind the tag, 8
        // the one after that. All four bytes must lie inside the file.
        std::memcpy(&*(at + static_cast<long>(after)), &value, 4);
        WriteBytes(Path(name), bytes);
    }
};

// Shared start of the sources here: global bitmap 1 is the background, 2 the small picture, and 3
// the same picture stored at 16 bits, a depth that is reported when a sprite uses it.
constexpr const char* kHeader = R"(
[[bitmap]]
id = 1
file = "back.bmp"
[[bitmap]]
id = 2
file = "small.bmp"
[[bitmap]]
id = 3
file = "small.bmp"
depth = 16
)";

// Each control carries its own mistakes so that findings can be told apart. The twin sits at x =
// 30, beyond the 20-pixel background, and is wholly outside; control 4 covers (19, 9) to (21, 11),
// so one pixel is still inside and it only earns a warning. The last design gives no
// background_list, and its background 5 is looked up among the local bitmaps.
constexpr const char* kBroken = R"(
[[design]]
id = 10
name = "main"
background = 1
background_list = "global"
[[design.control]]
kind = "sprite"
id = 1
name = "missing"
bitmap = 99
list = "global"
rect = [0, 0, 2, 2]
position = [0, 0]
[[design.control]]
kind = "sprite"
id = 2
name = "wide"
bitmap = 2
list = "global"
rect = [0, 0, 9, 4]
position = [0, 0]
key = [8, 0]
[[design.control]]
kind = "sprite"
id = 2
name = "twin"
bitmap = 2
list = "global"
rect = [0, 0, 2, 2]
position = [30, 0]
tooltip = 8
[[design.control]]
kind = "text"
id = 4
bitmap = 0
rect = [0, 0, 2, 2]
position = [19, 9]
tooltip = 7
text = 9
[[design.control]]
kind = "sprite"
id = 5
bitmap = 3
list = "global"
rect = [0, 0, 2, 2]
position = [0, 0]
[[design]]
id = 10
name = "again"
[[design]]
id = 0
name = "zero"
background = 5
)";

TEST_F(SkinCheck, EveryFindingNamesItsDesignControlAndField) {
    Compile(std::string(kHeader) + kBroken);
    ToolRun run =
        RunTool(VENEER_SKIN_TOOL, {"check", Path("s.vmk"), "--resources", Path("res.toml")});
    // Two of the findings below are warnings, but one error is enough for status 1.
    EXPECT_EQ(run.status, 1);
    const std::string main = "design 10 \"main\", ";
    // The list's elements must share one type to be deduced, hence std::string around the plain
    // literals. The closing total matters as much as the findings: 11 errors and 2 warnings
    // account for every entry above it, so an additional false finding would fail the test too.
    for (const std::string& finding : {
             "error: " + main + "control 1 \"missing\", field 'bitmap': global bitmap 99 is not",
             "error: " + main +
                 "control 2 \"wide\", field 'rect': (0, 0, 9, 4) is outside bitmap 2",
             "error: " + main + "control 2 \"wide\", field 'key': (8, 0) is outside bitmap 2",
             "error: " + main + "control 2 \"twin\", field 'id': another control",
             "error: " + main + "control 2 \"twin\", field 'position': the control lies wholly",
             "error: " + main + "control 2 \"twin\", field 'tooltip': string 8 is not",
             "warning: " + main + "control 4, field 'position': the control reaches outside",
             "error: " + main + "control 4, field 'text': string 9 is not",
             "error: " + main + "control 5, field 'bitmap': bitmap 3 has 16 bits per pixel",
             std::string("error: design 10 \"again\", field 'id': an earlier design"),
             std::string("warning: design 10 \"again\", field 'background': none"),
             std::string("error: design 0 \"zero\", field 'id': a design with ID 0"),
             std::string("error: design 0 \"zero\", field 'background': local bitmap 5 is not"),
             std::string(": 11 errors, 2 warnings"),
         })
        EXPECT_NE(run.out.find(finding), std::string::npos) << finding << "\n" << run.out;
    // The tooltip string the resources hold is not reported.
    EXPECT_EQ(run.out.find("string 7"), std::string::npos);
}

TEST_F(SkinCheck, SizesAndCountsThatDisagree) {
    // A design with a frame and a single region step, the least that gives the compiled file each
    // of the three tags patched below.
    const std::string one = std::string(kHeader) +
                            "[[design]]\nid = 1\nbackground = 1\nbackground_list = \"global\"\n"
                            "region = [{ rect = [0, 0, 20, 10] }]\n";
    // The stored numbers are changed in the compiled file, since the source has no field for them.
    // For DSNG the offset 8 skips the tag and the size field to reach the count, which goes from 1
    // to 2 while one design is there.
    const struct {
        const char* tag;
        size_t after;
        DWORD value;
        const char* finding;
    } rows[] = {
        {"FRMF", 4, 9, "error: design 1, field 'frame size': says 9 bytes, its fields take 7"},
        {"REGN", 4, 5, "error: design 1, field 'region size': says 5 bytes"},
        {"DSNG", 8, 2, "error: design group, field 'count': says 2 designs; only 1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tag);
        // Compiling again for each row undoes the previous patch; otherwise the findings would
        // pile up and a row could pass because of an earlier one.
        Compile(one);
        Patch("s.vmk", row.tag, row.after, row.value);
        ToolRun run = RunTool(VENEER_SKIN_TOOL, {"check", Path("s.vmk")});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.out.find(row.finding), std::string::npos) << run.out;
    }
    // The same file unpatched is clean.
    Compile(one);
    // This run shows that the findings above come from the patches and not from the source itself.
    ToolRun clean = RunTool(VENEER_SKIN_TOOL, {"check", Path("s.vmk")});
    EXPECT_EQ(clean.status, 0) << clean.out;
    EXPECT_NE(clean.out.find(": 0 errors, 0 warnings"), std::string::npos) << clean.out;
}

// Resource files: every mistake with its line and field, and nothing checked against them.
TEST_F(SkinCheck, ResourceFileMistakesAreNamed) {
    // The skin has no mistakes of its own, so the failing status below can come only from the
    // resource file.
    Compile(std::string(kHeader) +
            "[[design]]\nid = 1\nbackground = 1\nbackground_list = \"global\"\n");
    WriteText(Path("bad.toml"), "[strings]\nabc = \"x\"\n[accelerators]\n1 = [{ key = \"Hyper+Q\", "
                                "command = 3 }]\n[bitmaps]\n2 = \"none.bmp\"\n[menus]\n");
    ToolRun run =
        RunTool(VENEER_SKIN_TOOL, {"check", Path("s.vmk"), "--resources", Path("bad.toml")});
    EXPECT_EQ(run.status, 1);
    // All four are expected from one run, so reading must go on after the first mistake.
    for (const char* finding : {"bad.toml:2: field 'strings.abc': the key must be a resource ID",
                                "bad.toml:4: field 'accelerators.1': each entry is",
                                "bad.toml:6: field 'bitmaps.2': none.bmp: cannot open",
                                "bad.toml:7: field 'menus': is not a section"})
        EXPECT_NE(run.err.find(finding), std::string::npos) << finding << "\n" << run.err;
}

// Slider strips: the body holds two images and the thumb four, side by side on a horizontal
// slider and stacked on a vertical one; a strip the bitmap cannot hold is reported.
TEST_F(SkinCheck, SliderStripsTooSmallForTheirImages) {
    std::string source = std::string(kHeader) + R"(
[[design]]
id = 10
name = "main"
background = 1
background_list = "global"
)";
    // small.bmp is 8 x 4.
    const struct {
        // Both are TOML arrays given as left, top, right, bottom of the first image; the strip's
        // other images follow from that size.
        const char *kind, *rect, *thumb;
    } sliders[] = {
        {"hslider", "[0, 0, 4, 4]", "[4, 0, 5, 4]"}, // 2 x 4 + 4 x 1 = 8: fits
        {"hslider", "[0, 0, 3, 4]", "[6, 0, 7, 4]"}, // thumb 6 + 4 x 1 > 8
        {"vslider", "[0, 0, 2, 2]", "[2, 0, 3, 1]"}, // 2 x 2 = 4 and 4 x 1 = 4: fit
        {"vslider", "[0, 0, 2, 3]", "[2, 0, 3, 1]"}, // body 2 x 3 > 4
    };
    // Numbering from 1 in table order ties the findings to the rows: controls 2 and 4 are the ones
    // that do not fit.
    int id = 1;
    // Each appended table belongs to the last [[design]] in the source, so the design must come
    // before the controls.
    for (const auto& s : sliders)
        source += std::string("[[design.control]]\nkind = \"") + s.kind +
                  "\"\nid = " + std::to_string(id++) +
                  "\nbitmap = 2\nlist = \"global\"\nrect = " + s.rect + "\nthumb = " + s.thumb +
                  "\nposition = [0, 0]\n";
    Compile(source);
    ToolRun run = RunTool(VENEER_SKIN_TOOL, {"check", Path("s.vmk")});
    // Strips that are too small are warnings, and warnings alone leave the status at 0.
    EXPECT_EQ(run.status, 0) << run.out;
    for (const char* finding :
         {"control 2, field 'thumb': a slider's thumb strip has 4 images side by side; bitmap 2 "
          "is too narrow",
          "control 4, field 'rect': a slider's body strip has 2 images stacked; bitmap 2 is too "
          "short",
          ": 0 errors, 2 warnings"})
        EXPECT_NE(run.out.find(finding), std::string::npos) << finding << "\n" << run.out;
}

// Rectangles whose edges lie as far apart as 32 bits allow: their sizes are worked out in 64
// bits, so a control that covers the background is not taken for one wholly outside it, and
// an outline of such shapes is no mistake, since the frames build the part near the window.
TEST_F(SkinCheck, ExtremeRectanglesAreMeasuredWithoutOverflow) {
    // The width 2147483647 - (-2147483648) is 4294967295, which would wrap to -1 in 32 bits.
    // Control 2 starts at x = -2147483648, so its true right edge is 2147483647 and it covers the
    // background; with a width of -1 it would seem to end far to the left.
    Compile(std::string(kHeader) + R"(
[[design]]
id = 10
background = 1
background_list = "global"
region = [{ ellipse = [-2147483648, -2147483648, 2147483647, 2147483647] },
          { rect = [-5940, -100, 60, 150] }, { combine = "and" }]
[[design.control]]
kind = "sprite"
id = 1
bitmap = 2
list = "global"
rect = [-2147483648, -2147483648, 2147483647, 2147483647]
position = [0, 0]
[[design.control]]
kind = "sprite"
id = 2
bitmap = 2
list = "global"
rect = [-2147483648, 0, 2147483647, 4]
position = [-2147483648, 0]
)");
    ToolRun run = RunTool(VENEER_SKIN_TOOL, {"check", Path("s.vmk")});
    EXPECT_EQ(run.status, 1) << run.err;
    // The two errors in the total are the two source rectangles, both far larger than the 8 x 4
    // bitmap; the two warnings are the positions.
    for (const char* finding :
         {"control 1, field 'rect': (-2147483648, -2147483648, 2147483647, 2147483647) is outside",
          "warning: design 10, control 1, field 'position': the control reaches outside",
          "warning: design 10, control 2, field 'position': the control reaches outside",
          ": 2 errors, 2 warnings"})
        EXPECT_NE(run.out.find(finding), std::string::npos) << finding << "\n" << run.out;
    EXPECT_EQ(run.out.find("wholly outside"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("region step"), std::string::npos) << run.out;
}

// The example skin in the source tree compiles and checks clean against its resources.
TEST_F(SkinCheck, TheExampleSkinIsClean) {
    // The macro must expand to a string literal, as it is joined to the next one at compile time.
    const std::string skinDir = VENEER_EXAMPLE_SKINS "/compact/";
    // The output goes to the temporary directory, which keeps the source tree unchanged.
    ToolRun compile =
        RunTool(VENEER_SKIN_TOOL, {"compile", skinDir + "skin.toml", "-o", Path("c.vmk")});
    // Without c.vmk the check below would only add a misleading second failure, so the test stops
    // here.
    ASSERT_EQ(compile.status, 0) << compile.err;
    ToolRun check =
        RunTool(VENEER_SKIN_TOOL, {"check", Path("c.vmk"), "--resources", skinDir + "resources.toml"});
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_NE(check.out.find(": 0 errors, 0 warnings"), std::string::npos) << check.out;
}

} // namespace
