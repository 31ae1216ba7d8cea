// veneer-skin render, the built program: the picture it saves is the window the library
// builds, which the test composes itself from the skin's pictures.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/bmpbuilder.h"
#include "tests/support/tempdir.h"
#include "tests/support/toolrun.h"

using namespace veneer::test;

namespace {

using Rows = std::vector<std::vector<std::uint32_t>>;

// Copies the string's own range, so no terminating null is handed on with the text.
void WriteText(const std::string& path, const std::string& text) {
    WriteBytes(path, std::vector<BYTE>(text.begin(), text.end()));
}

// Returns the picture from the top row down, each pixel as 0xRRGGBB and indexed [y][x]. A file
// that cannot be read as a PNG records a failure and gives no rows, so the caller's comparison
// fails as well instead of the test stopping here.
Rows ReadPng(const std::string& path) {
    png_image image;
    // libpng's simplified interface needs the struct zeroed and its version set before the first
    // call on it.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    Rows rows;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << image.message;
        return rows;
    }
    // The format is set once the header is read and before PNG_IMAGE_SIZE, which works from it.
    // libpng then turns whatever the file stores into three bytes a pixel.
    image.format = PNG_FORMAT_RGB;
    std::vector<BYTE> data(PNG_IMAGE_SIZE(image));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, data.data(), 0, nullptr));
    for (png_uint_32 y = 0; y < image.height; ++y) {
        rows.emplace_back();
        for (png_uint_32 x = 0; x < image.width; ++x) {
            // A row stride of 0 above means rows without padding, so with a width of 10 pixel (7,
            // 3) starts at byte (3 * 10 + 7) * 3 = 111.
            const BYTE* p = &data[(y * image.width + x) * 3];
            rows.back().push_back(std::uint32_t(p[0]) << 16 | p[1] << 8 | p[2]);
        }
    }
    return rows;
}

// Repeats each pixel across and each finished line down, with no blending: at scale 2 the row {a,
// b} becomes two rows {a, a, b, b}. Scale 1 gives the rows back unchanged.
Rows Scaled(const Rows& rows, int scale) {
    Rows out;
    for (const auto& row : rows) {
        std::vector<std::uint32_t> line;
        for (std::uint32_t p : row)
            line.insert(line.end(), scale, p);
        out.insert(out.end(), scale, line);
    }
    return out;
}

// The skin names its key by the position [0, 0] in the sprite, not by this value, so the sprite's
// top-left pixel has to hold it.
constexpr std::uint32_t kKey = 0xFF00FF;

// Keeps the source pictures in memory beside the skin compiled from them, so that Expected
// composes from the same pixels the tool was given. A fatal failure in SetUp keeps the test body
// from running.
class SkinRender : public TempDir {
protected:
    void SetUp() override {
        // Red grows with x and green with y, so no two of the 60 pixels are alike and a shift by
        // one pixel shows. Pixel (7, 3) is 0x8C5A40.
        for (int y = 0; y < 6; ++y) {
            back.emplace_back();
            for (int x = 0; x < 10; ++x)
                back.back().push_back(std::uint32_t(x * 20) << 16 | std::uint32_t(y * 30) << 8 |
                                      0x40);
        }
        // A 3 x 2 sprite whose top-left pixel is the key colour.
        sprite = {{kKey, 0x112233, 0x445566}, {0x778899, 0xAABBCC, 0xDDEEFF}};
        // A push button strip of four 2 x 2 images: normal, over, pressed, disabled.
        for (int y = 0; y < 2; ++y) {
            // Image i is coloured 0x100000 * (i + 1) and its lower row is one higher, so both the
            // state and the row can be told from a pixel: the pressed image is 0x300000 over
            // 0x300001.
            strip.emplace_back();
            for (int i = 0; i < 4; ++i)
                strip.back().insert(strip.back().end(), 2, 0x100000u * (i + 1) + y);
        }
        ASSERT_EQ(DibFromRows(24, back).WriteBmp(Path("back.bmp").c_str()), 0);
        ASSERT_EQ(DibFromRows(24, sprite).WriteBmp(Path("sprite.bmp").c_str()), 0);
        ASSERT_EQ(DibFromRows(24, strip).WriteBmp(Path("strip.bmp").c_str()), 0);
        // The sprite covers x 2 to 4 and y 1 to 2, the button x 7 to 8 and y 3 to 4. They do not
        // overlap, so the order they are drawn in has no effect on the picture.
        WriteText(Path("skin.toml"), R"(
[[design]]
id = 5
background = 1
region = [{ rect = [0, 0, 10, 6] }]
[[design.bitmap]]
id = 1
file = "back.bmp"
[[design.bitmap]]
id = 2
file = "sprite.bmp"
[[design.bitmap]]
id = 3
file = "strip.bmp"
[[design.control]]
kind = "sprite"
id = 10
bitmap = 2
rect = [0, 0, 3, 2]
key = [0, 0]
position = [2, 1]
[[design.control]]
kind = "button"
id = 11
bitmap = 3
rect = [0, 0, 2, 2]
position = [7, 3]
)");
        ToolRun run =
            RunTool(VENEER_SKIN_TOOL, {"compile", Path("skin.toml"), "-o", Path("s.vmk")});
        ASSERT_EQ(run.status, 0) << run.err;
    }

    // The window as it should look with the button showing image `state`.
    Rows Expected(int state) const {
        // Starts from a copy of the background, so the pixel under the sprite's key colour, (2,
        // 1), keeps the background's colour. The offsets here and below repeat the positions in
        // skin.toml and have to change with them.
        Rows out = back;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                if (sprite[y][x] != kKey)
                    out[1 + y][2 + x] = sprite[y][x];
        // Each image is two columns wide, so state 2 reads columns 4 and 5 of the strip. The
        // button has no key, so all four of its pixels are copied.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                out[3 + y][7 + x] = strip[y][2 * state + x];
        return out;
    }

    Rows back, sprite, strip;
};

TEST_F(SkinRender, TheWindowIsTheBackgroundWithItsControlsLaidOn) {
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        ToolRun run = RunTool(VENEER_SKIN_TOOL, {"render", Path("s.vmk"), "5", "--scale",
                                                 std::to_string(scale), "-o", Path("out.png")});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(ReadPng(Path("out.png")), Scaled(Expected(0), scale));
    }
}

TEST_F(SkinRender, EventsPlayBeforeThePicture) {
    // The button's top-left pixel is (7, 3) and its bottom-right one (8, 4). Moving onto it shows
    // image 1, pressing shows image 2, and moving on to (0, 0) brings image 0 back. The last
    // script also carries a comment after an event.
    const struct {
        const char* script;
        int state;
    } rows[] = {
        {"move 7 3\n", 1},
        {"move 8 4\ndown left\nwait 10\n", 2},
        {"move 8 4  # over the button\nwait 5\nmove 0 0\n", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.script);
        WriteText(Path("events.txt"), row.script);
        ToolRun run = RunTool(VENEER_SKIN_TOOL, {"render", Path("s.vmk"), "5", "--events",
                                                 Path("events.txt"), "-o", Path("out.png")});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(ReadPng(Path("out.png")), Expected(row.state));
    }
}

TEST_F(SkinRender, FailuresSayWhy) {
    WriteText(Path("bad.txt"), "move 1\n");
    WriteText(Path("bad-res.toml"), "[strings]\nx = \"no ID\"\n");
    // Status 1 is for a command that was understood but could not be carried out, status 2 for
    // wrong usage. The message is only a fragment looked for in the error output.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string message;
    } rows[] = {
        {{"render", Path("s.vmk"), "6", "-o", Path("out.png")}, 1, "no design 6"},
        {{"render", Path("s.vmk"), "5", "--events", Path("bad.txt"), "-o", Path("out.png")},
         1,
         "bad.txt:1:"},
        {{"render", Path("s.vmk"), "5", "-o", Path("")}, 1, "cannot be written"},
        {{"render", Path("s.vmk"), "5", "--resources", Path("bad-res.toml"), "-o", Path("out.png")},
         1,
         "bad-res.toml:2: field 'strings.x': the key must be a resource ID"},
        {{"render", Path("s.vmk"), "5", "--scale", "9", "-o", Path("out.png")}, 2, "scale"},
        {{"render", Path("s.vmk")}, 2, "DESIGN_ID"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        ToolRun run = RunTool(VENEER_SKIN_TOOL, row.args);
        EXPECT_EQ(run.status, row.status);
        EXPECT_NE(run.err.find(row.message), std::string::npos) << run.err;
        // The rows share one directory, so a picture left behind by one of them would fail the
        // rows after it too.
        EXPECT_FALSE(std::filesystem::exists(Path("out.png")));
    }
}

// --size builds the resizable frame: corners stay, edges and centre fill the new size.
TEST_F(SkinRender, SizeRebuildsTheBackgroundFromNineTiles) {
    // A 9 x 9 background of nine 3 x 3 tiles, each one colour.
    const std::uint32_t tile[3][3] = {{0x110000, 0x220000, 0x330000},
                                      {0x440000, 0x550000, 0x660000},
                                      {0x770000, 0x880000, 0x990000}};
    // Division by 3 picks the tile: the pixel at x 4, y 7 takes tile[2][1], 0x880000.
    Rows nine(9, std::vector<std::uint32_t>(9));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            nine[y][x] = tile[y / 3][x / 3];
    ASSERT_EQ(DibFromRows(24, nine).WriteBmp(Path("nine.bmp").c_str()), 0);
    WriteText(Path("nine.toml"), "[[design]]\nid = 1\nbackground = 1\n[[design.bitmap]]\nid = 1\n"
                                 "file = \"nine.bmp\"\n");
    ASSERT_EQ(RunTool(VENEER_SKIN_TOOL, {"compile", Path("nine.toml"), "-o", Path("n.vmk")}).status,
              0);
    ToolRun run = RunTool(VENEER_SKIN_TOOL, {"render", Path("n.vmk"), "1", "--size", "15x12",
                                             "--tiles", "3,3,3,3", "-o", Path("out.png")});
    ASSERT_EQ(run.status, 0) << run.err;
    // The 3-pixel margins stay, so the middle column grows from 3 to 9 pixels (x 3 to 11) and the
    // middle row from 3 to 6 (y 3 to 8). As each tile is one colour, stretching and repeating it
    // would give the same picture.
    Rows expected(12, std::vector<std::uint32_t>(15));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 15; ++x)
            expected[y][x] = tile[y < 3 ? 0 : y < 9 ? 1 : 2][x < 3 ? 0 : x < 12 ? 1 : 2];
    EXPECT_EQ(ReadPng(Path("out.png")), expected);

    // Narrower than the corners side by side (6): the window is shown at the least size a
    // user could size it to, and a note says so.
    ToolRun small = RunTool(VENEER_SKIN_TOOL, {"render", Path("n.vmk"), "1", "--size", "4x12",
                                               "--tiles", "3,3,3,3", "-o", Path("small.png")});
    // A size that has to be raised is not a failure: the status stays 0 and the note goes to the
    // error output.
    ASSERT_EQ(small.status, 0) << small.err;
    EXPECT_NE(small.err.find("note: the window takes 6 x 12, not 4 x 12"), std::string::npos)
        << small.err;
    // Taking out columns 3 to 11 leaves the three left and three right ones, 6 in all. The height
    // of 12 was large enough and stays.
    Rows least = expected;
    for (auto& row : least)
        row.erase(row.begin() + 3, row.end() - 3);
    EXPECT_EQ(ReadPng(Path("small.png")), least);

    // Tiles without a size are refused as usage.
    ToolRun bad = RunTool(VENEER_SKIN_TOOL, {"render", Path("n.vmk"), "1", "--tiles", "3,3,3,3",
                                             "-o", Path("x.png")});
    EXPECT_EQ(bad.status, 2);
}

} // namespace
