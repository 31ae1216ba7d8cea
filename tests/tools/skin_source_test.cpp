// veneer-skin compile and decompile, the built program: a source compiles to the layout the
// library's frames read, a file comes back to a source that compiles to the same bytes, each
// picture form is stored at the depth asked for, and every mistake is named with its line.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <csignal>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

#include "tests/support/bmpbuilder.h"
#include "tests/support/designbuilder.h"
#include "tests/support/skinbuilder.h"
#include "tests/support/tempdir.h"
#include "tests/support/toolrun.h"
#include "veneer/resfile/chunktags.h"
#include "veneer/resfile/dibeditlist.h"
#include "veneer/resfile/vmkformat.h"

using namespace veneer::test;

namespace {

using Rows = std::vector<std::vector<std::uint32_t>>;

void WriteText(const std::string& path, const std::string& text) {
    WriteBytes(path, std::vector<BYTE>(text.begin(), text.end()));
}

// The file's global bitmaps and the bytes of its design group.
struct Compiled {
    // Only the file's global list. Bitmaps that belong to a design are part of the bytes in
    // designs.
    CDibEditList globals;
    std::vector<BYTE> designs;
};

// Reads with the library's own classes, so the tool's output is judged by the reader it is meant
// for and not by the tool itself.
Compiled ReadCompiled(const std::string& path) {
    Compiled c;
    const std::vector<BYTE> bytes = ReadBytes(path);
    CMemFile file(bytes.data(), bytes.size());
    CVMKFormat format(file);
    // The order matters: each call reads on from where the one before it stopped. The checks do
    // not stop the function, so a bad file still returns whatever was read.
    EXPECT_TRUE(format.InitVerifyVMKFFile());
    EXPECT_TRUE(format.ParseInfo(nullptr));
    format.ParseGlobalBMP(c.globals);
    // After the global bitmaps the file position stands at the design group, so everything from
    // there to the end is taken. A file that ends at that point gives an empty vector.
    c.designs.assign(bytes.begin() + static_cast<long>(file.GetPosition()), bytes.end());
    return c;
}

// A 24-bit picture written with a 108- or 124-byte header, top-down, as editors save them.
std::vector<BYTE> LongHeaderBmp(const Rows& rows, DWORD headerSize) {
    // The size comes from the first row, so there must be at least one row and all rows must be
    // equally long.
    const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
    // BMP rows are padded to a multiple of four bytes: 3 pixels take 9 bytes and are stored in 12.
    const int stride = (w * 3 + 3) / 4 * 4;
    // The vector starts zeroed, and the fields not set below stay zero. For the compression field
    // zero means plain, uncompressed pixels.
    std::vector<BYTE> out(14 + headerSize);
    out[0] = 'B';
    out[1] = 'M';
    // The pixels follow the headers directly, at byte 122 for the 108-byte header and 138 for the
    // 124-byte one.
    const DWORD off = 14 + headerSize;
    std::memcpy(&out[10], &off, 4);
    std::memcpy(&out[14], &headerSize, 4);
    // A negative height marks the picture as top-down, which lets the rows be written in the order
    // they are given.
    const std::int32_t height = -h;
    // memcpy is used because these offsets are not aligned for a 32-bit access. The values go in
    // with the host's byte order, which has to be little-endian as BMP is.
    std::memcpy(&out[18], &w, 4);
    std::memcpy(&out[22], &height, 4);
    // Planes and bits per pixel are 16-bit fields. Setting the low byte is enough, as the high
    // byte is already zero.
    out[26] = 1;
    out[28] = 24;
    for (const auto& row : rows) {
        std::vector<BYTE> line(stride);
        for (int x = 0; x < w; ++x) {
            // BMP stores blue first: 0x102030 becomes the bytes 30 20 10. The rest of the zeroed
            // line is the padding.
            line[3 * x] = BYTE(row[x]);
            line[3 * x + 1] = BYTE(row[x] >> 8);
            line[3 * x + 2] = BYTE(row[x] >> 16);
        }
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

// Every row has to be as long as the first, since the pixels are packed without a stride. A failed
// write ends only this helper and not the test that called it.
void WritePng(const std::string& path, const Rows& rows) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(rows[0].size());
    image.height = static_cast<png_uint_32>(rows.size());
    image.format = PNG_FORMAT_RGB;
    std::vector<BYTE> data;
    for (const auto& row : rows)
        for (std::uint32_t p : row) {
            data.push_back(BYTE(p >> 16));
            data.push_back(BYTE(p >> 8));
            data.push_back(BYTE(p));
        }
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, data.data(), 0, nullptr));
}

// A PNG with an alpha channel: each pixel 0xAARRGGBB.
void WriteRgbaPng(const std::string& path, const Rows& rows) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(rows[0].size());
    image.height = static_cast<png_uint_32>(rows.size());
    image.format = PNG_FORMAT_RGBA;
    // The shifts 16, 8, 0, 24 give red, green, blue, alpha: 0x7F708090 is written as 70 80 90 7F.
    // The colours are not multiplied by alpha in this format, so even a wholly transparent pixel
    // keeps the colour given for it.
    std::vector<BYTE> data;
    for (const auto& row : rows)
        for (std::uint32_t p : row)
            for (int shift : {16, 8, 0, 24})
                data.push_back(BYTE(p >> shift));
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, data.data(), 0, nullptr));
}

// A PNG whose header claims width x height, with one small compressed row behind it: what a
// picture far too large to decode looks like until its pixels are read.
void WriteClaimingPng(const std::string& path, std::uint32_t width, std::uint32_t height) {
    std::vector<BYTE> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Appends one chunk: the body's length, the four-letter type, the body and a checksum, with
    // the numbers big-endian as PNG requires.
    const auto chunk = [&out](const char* type, const std::vector<BYTE>& body) {
        for (int shift : {24, 16, 8, 0})
            out.push_back(BYTE(body.size() >> shift));
        // Type and body are joined first because the checksum covers both of them, but not the
        // length.
        std::vector<BYTE> typed(type, type + 4);
        typed.insert(typed.end(), body.begin(), body.end());
        out.insert(out.end(), typed.begin(), typed.end());
        const uLong crc = crc32(0, typed.data(), static_cast<uInt>(typed.size()));
        for (int shift : {24, 16, 8, 0})
            out.push_back(BYTE(crc >> shift));
    };
    // The IHDR body is 13 bytes: width, height and five single-byte fields. 30000 goes in as 00 00
    // 75 30. With the checksum right, the header itself is valid and only the size it claims is
    // out of the ordinary.
    std::vector<BYTE> header;
    for (std::uint32_t v : {width, height})
        for (int shift : {24, 16, 8, 0})
            header.push_back(BYTE(v >> shift));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB
    chunk("IHDR", header);
    // One filter byte and 64 black RGB pixels, 193 bytes in all, far less than a single row of the
    // claimed width.
    std::vector<BYTE> row(1 + 3 * 64), packed(compressBound(row.size()));
    uLongf packedSize = packed.size();
    ASSERT_EQ(compress(packed.data(), &packedSize, row.data(), row.size()), Z_OK);
    // compress has put the real size into packedSize. The buffer is cut to it so that the chunk's
    // length counts no unused bytes.
    packed.resize(packedSize);
    chunk("IDAT", packed);
    chunk("IEND", {});
    WriteBytes(path, out);
}

// An image's info and bits blocks, for comparing two images.
std::vector<BYTE> Blocks(const CDib& dib) {
    // Takes the 40-byte info header, the colour entries after it and then the pixels. Two images
    // are equal here only if size, depth, compression and colour table agree as well as the
    // pixels.
    const BYTE* info = reinterpret_cast<const BYTE*>(dib.GetBmpInfoAddress());
    std::vector<BYTE> out(info, info + 40 + dib.GetColorEntrySize());
    out.insert(out.end(), dib.GetBmpBitsAddress(), dib.GetBmpBitsAddress() + dib.GetBitsSize());
    return out;
}

// Pixel (x, y) as 0xRRGGBB, through the colour table for 8 bits.
std::uint32_t ColourAt(const CDib& dib, int x, int y) {
    // Only 8-bit values are looked up in the table. At other depths the stored value comes back as
    // it is, which is 0xRRGGBB for 24 bits but not for 16.
    const std::uint32_t v = PixelAt(dib, x, y);
    if (dib.GetBitCount() != 8)
        return v;
    const RGBQUAD q = dib.GetColorTabAddress()[v];
    return std::uint32_t(q.rgbRed) << 16 | q.rgbGreen << 8 | q.rgbBlue;
}

// Nine different colours with no symmetry, so a flipped picture or swapped channels show, and few
// enough for an 8-bit colour table. The width of 3 makes 24-bit rows need padding.
const Rows kPicture = {
    {0x102030, 0x405060, 0x708090}, {0xFF0000, 0x00FF00, 0x0000FF}, {0x000000, 0x123456, 0xFFFFFF}};

// The tests run the built program and look at its status, its messages and the files it writes,
// within the directory that TempDir provides.
class SkinSource : public TempDir {
protected:
    ToolRun Skin(const std::vector<std::string>& args) { return RunTool(VENEER_SKIN_TOOL, args); }

    // The assertion ends only this helper. After a failed write the calling test goes on without
    // the picture.
    void SavePicture(CDibEdit dib, const char* name) {
        ASSERT_EQ(dib.WriteBmp(Path(name).c_str()), static_cast<int>(DIBERR_NONE));
    }
};

// Every kind of control with every field, all region steps, both bitmap lists: the source
// form must carry each through compile, decompile and compile again unchanged.
constexpr const char* kFullSkin = R"(
[info]
version = [3, 1, 4]
language = 1031
sublanguage = 7
engine = "engine \"quoted\""
application = "tests"
date = "today"
copyright = "nobody"
designer = "a test"
comment = "line one\nline two"

[[bitmap]]
id = 10
name = "back"
file = "back.bmp"

[[bitmap]]
id = 11
name = "strip"
file = "pic.png"
depth = 16
layout = "565"

[[bitmap]]
id = 12
name = "palette"
file = "p8.bmp"
depth = 8

[[design]]
id = 100
name = "main"
background = 10
background_list = "global"
tooltip = "stays"
region = [
  { rect = [0, 0, 3, 3] },
  { ellipse = [0, 0, 2, 2] },
  { combine = "diff" },
  { roundrect = [1, 1, 3, 3, 2, 2] },
  { combine = "or" },
]

[[design.bitmap]]
id = 1
name = "local"
file = "pic.png"
depth = 16

[[design.control]]
kind = "sprite"
id = 1
name = "s"
bitmap = 1
rect = [0, 0, 3, 3]
position = [0, 0]
key = [1, 2]
z = 4
tooltip = 9
visible = false
style = 5
state = 8
align = ["right", "bottom"]

[[design.control]]
kind = "button"
id = 2
bitmap = 11
list = "global"
rect = [0, 0, 1, 3]
position = [1, 0]
unused = 7

[[design.control]]
kind = "checkbutton"
id = 3
bitmap = 11
list = "global"
rect = [0, 0, 1, 1]
position = [0, 1]
checked = true
enabled = false

[[design.control]]
kind = "animation"
id = 4
bitmap = 1
rect = [0, 0, 1, 1]
position = [2, 2]
frames = [0, 2]
start = 1
end = "bounce"
strip = "vertical"

[[design.control]]
kind = "text"
id = 5
bitmap = 1
rect = [0, 0, 3, 3]
position = [0, 0]
margins = [1, 2, -1, -2]
font = 300
size = 9
weight = 700
text = 301
color = "#FF8000"

[[design.control]]
kind = "hslider"
id = 6
bitmap = 1
rect = [0, 0, 3, 1]
thumb = [0, 1, 1, 2]
position = [0, 2]
range = [-5, 5]
value = 2
movable = [0, 3]
page = 2
line = 1

[[design.control]]
kind = "vslider"
id = 7
bitmap = 1
rect = [0, 0, 1, 3]
thumb = [1, 0, 2, 1]
position = [2, 0]

[[design]]
id = 200
name = "bare"

[[design]]
id = 300
control = []
region = []
)";

TEST_F(SkinSource, CompileDecompileCompileGivesTheSameBytes) {
    SavePicture(DibFromRows(24, kPicture), "back.bmp");
    SavePicture(DibFromRows(8, {{1, 2, 3}, {4, 5, 6}}), "p8.bmp");
    WritePng(Path("pic.png"), kPicture);
    WriteText(Path("skin.toml"), kFullSkin);

    ToolRun first = Skin({"compile", Path("skin.toml"), "-o", Path("one.vmk")});
    ASSERT_EQ(first.status, 0) << first.err;
    ToolRun back = Skin({"decompile", Path("one.vmk"), "-o", Path("src")});
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(back.err, "");
    ToolRun second = Skin({"compile", Path("src/skin.toml"), "-o", Path("two.vmk")});
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(ReadBytes(Path("one.vmk")), ReadBytes(Path("two.vmk")));

    // The stored depths are the ones asked for.
    Compiled c = ReadCompiled(Path("one.vmk"));
    // Two equal files could both hold the wrong depth, so the stored images are checked too. The
    // list follows the order of the source: back with no depth given, strip at 16 bits, palette at
    // 8. The design's own bitmap is not in it.
    ASSERT_EQ(c.globals.GetCount(), 3u);
    CDibEditNode* n = c.globals.GetFirstNode();
    EXPECT_EQ(n->GetBitCount(), 24);
    EXPECT_EQ(Blocks(*n), Blocks(DibFromRows(24, kPicture)));
    n = c.globals.GetNextNode(n);
    EXPECT_EQ(n->GetBitCount(), 16);
    // 3 is BI_BITFIELDS, the form that carries colour masks. The 565 layout needs them, because
    // plain 16-bit pixels are read as 555.
    EXPECT_EQ(n->GetCompression(), 3u);
    n = c.globals.GetNextNode(n);
    EXPECT_EQ(n->GetBitCount(), 8);
    EXPECT_EQ(Blocks(*n), Blocks(DibFromRows(8, {{1, 2, 3}, {4, 5, 6}})));
}

// Files the compiler would not write itself come back byte for byte too: one that ends after
// its header, after its info chunk or after its global bitmaps (as the library's writers leave
// them), one with an empty global group, and one with an empty design group.
TEST_F(SkinSource, EveryWellFormedFileComesBackByteForByte) {
    InfoFields info;
    info.major = 2;
    info.app = "another writer";
    const std::vector<EntryLayout> bitmaps = {
        EntryLayout::FromDib(7, "seven", DibFromRows(24, kPicture))};
    // An empty list is not the same as no list: a pointer to it makes a global group with no
    // entries, while a null pointer leaves the group out.
    const std::vector<EntryLayout> none;
    // The size field counts only what follows the 8-byte header, so it is 0 when nothing does.
    SkinBytes headerOnly;
    headerOnly.Tag("magic", "VMKF").U32("file size", 0);
    // The library's own writers, stopping after the global bitmaps.
    CMemFile written;
    {
        // The inner block ends the writer's life before the bytes are taken from written.
        CVMKFormat format(written);
        CVMKInfo stored = InfoFrom(info);
        CDibEditList globals;
        auto* node = new CDibEditNode;
        // The cast selects the base class's assignment, so only the image part of the node is
        // replaced. The ID is set afterwards.
        static_cast<CDib&>(*node) = DibFromRows(24, kPicture);
        node->SetID(7);
        globals.AppendNode(node);
        // The writers are called in file order: header, info, global bitmaps. The size is known
        // only at the end, so EndSaveVMKFFile gets the length written so far less the 8 bytes of
        // the header.
        ASSERT_TRUE(format.InitSaveVMKFFile());
        ASSERT_TRUE(format.SaveInfoVMKFFile(stored));
        ASSERT_TRUE(format.SaveGlobalBMPVMKFFile(globals));
        ASSERT_TRUE(format.EndSaveVMKFFile(static_cast<DWORD>(written.GetLength() - 8)));
    }
    const struct {
        const char* what;
        std::vector<BYTE> bytes;
    } files[] = {
        {"the header alone", headerOnly.Bytes()},
        {"the header and the info chunk", BuildSkin(info, nullptr).Bytes()},
        {"no design group", BuildSkin(info, &bitmaps).Bytes()},
        {"the library's writers", written.Data()},
        {"an empty global group", BuildSkin(info, &none, EmptyDesignGroup()).Bytes()},
        {"an empty design group", BuildSkin(info, &bitmaps, EmptyDesignGroup()).Bytes()},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.what);
        std::filesystem::remove_all(Path("src"));
        WriteBytes(Path("in.vmk"), file.bytes);
        ToolRun back = Skin({"decompile", Path("in.vmk"), "-o", Path("src")});
        ASSERT_EQ(back.status, 0) << back.err;
        EXPECT_EQ(back.err, "");
        ToolRun again = Skin({"compile", Path("src/skin.toml"), "-o", Path("out.vmk")});
        ASSERT_EQ(again.status, 0) << again.err;
        // Compared with the bytes handed in and not with another compile, as the compiler's usual
        // form may differ from what the file had.
        EXPECT_EQ(ReadBytes(Path("out.vmk")), file.bytes);
    }

    // What the chunks table says must be possible in a file.
    const struct {
        const char* source;
        const char* says;
    } mistakes[] = {
        {"[chunks]\ninfo = false\n[[bitmap]]\nid = 1\nfile = \"p.bmp\"\n",
         "2: chunks: field 'info': a file without its info chunk ends after its header"},
        {"[chunks]\ndesign_group = false\n[[design]]\nid = 1\n",
         "2: chunks: field 'design_group': is false, yet the source has designs"},
        {"[chunks]\nglobal_bitmaps = false\n[[bitmap]]\nid = 1\nfile = \"p.bmp\"\n",
         "2: chunks: field 'global_bitmaps': is false, yet the source has global bitmaps"},
        {"[chunks]\ndesigns = false\n", "2: chunks: field 'designs': is not a field of this table"},
    };
    // The sources that name p.bmp need it to exist, so that the chunks table is the only thing
    // wrong with them.
    SavePicture(DibFromRows(24, kPicture), "p.bmp");
    for (const auto& m : mistakes) {
        SCOPED_TRACE(m.source);
        WriteText(Path("bad.toml"), m.source);
        ToolRun run = Skin({"compile", Path("bad.toml"), "-o", Path("bad.vmk")});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(Path("bad.toml") + ":" + m.says), std::string::npos) << run.err;
    }
}

// The writer's design group against the layout the frames read, built independently.
TEST_F(SkinSource, DesignGroupIsTheLayoutTheFramesRead) {
    SavePicture(DibFromRows(24, kPicture), "back.bmp");
    WriteText(Path("skin.toml"), R"(
[[design]]
id = 7
name = "w"
background = 1
region = [{ rect = [0, 0, 3, 3] }, { ellipse = [0, 0, 2, 2] }, { combine = "and" }]

[[design.bitmap]]
id = 1
name = "b"
file = "back.bmp"

[[design.control]]
kind = "button"
id = 42
name = "ok"
bitmap = 1
rect = [0, 0, 3, 3]
position = [1, 2]
key = [0, 0]
z = 1
align = ["left", "top"]
)");
    ToolRun run = Skin({"compile", Path("skin.toml"), "-o", Path("w.vmk")});
    ASSERT_EQ(run.status, 0) << run.err;

    // Holds the same values as the source above, entered by hand, so that a mistake in the
    // compiler cannot slip into the expected bytes. A change to one of the two has to be made in
    // the other.
    DesignLayout d;
    d.id = 7;
    d.name = "w";
    d.locals = std::vector<EntryLayout>{EntryLayout::FromDib(1, "b", DibFromRows(24, kPicture))};
    d.frame = FrameLayout{1, 1, 0};
    // The steps keep their order, and a combine step stores its mode as a number: "and" is 1, the
    // value of RGN_AND.
    d.region = std::vector<tagRGNDETAIL>{Step("RECT", 0, 0, 3, 3), Step("ELLP", 0, 0, 2, 2),
                                         Step("COMB", 1)};
    // The record starts out value-initialised, and the comparison is byte by byte. The compiler
    // therefore has to match it in the fields the source does not mention as well.
    tagBUTTONEDIT button{};
    button.detail = Detail(1, 3, 3, 1, 2, 1, true, POINT{0, 0});
    d.controls = std::vector<ControlLayout>{{VMK_KIND_BUTTON, 42, RecordBytes(button), "ok", {}}};
    // ReadCompiled has already split off the header, the info chunk and the global bitmaps, so
    // only the design group is compared.
    EXPECT_EQ(ReadCompiled(Path("w.vmk")).designs, BuildDesignGroup({d}).Bytes());
}

// Every picture form ends up as the same stored image at each depth.
TEST_F(SkinSource, PictureFormsAreStoredAtTheDepthAskedFor) {
    WriteBytes(Path("v4.bmp"), LongHeaderBmp(kPicture, 108));
    WriteBytes(Path("v5.bmp"), LongHeaderBmp(kPicture, 124));
    WritePng(Path("pic.png"), kPicture);
    SavePicture(DibFromRows(24, kPicture), "plain.bmp");
    // No layout is given for the 16-bit bitmaps in this test, and 555 is what they are expected to
    // get.
    CDibEdit expected16 = DibFromRows(24, kPicture);
    ASSERT_EQ(expected16.ConvertTo16BitPerPixel(DIBFMT_RGB555), DIBERR_NONE);

    // Each picture is stored three times, with no depth given, at 16 bits and at 8. The expected
    // images do not depend on the file, so all four forms have to agree with each other too.
    for (const char* file : {"v4.bmp", "v5.bmp", "pic.png", "plain.bmp"}) {
        SCOPED_TRACE(file);
        WriteText(Path("skin.toml"), std::string("[[bitmap]]\nid = 1\nfile = \"") + file +
                                         "\"\n[[bitmap]]\nid = 2\nfile = \"" + file +
                                         "\"\ndepth = 16\n[[bitmap]]\nid = 3\nfile = \"" + file +
                                         "\"\ndepth = 8\n");
        ToolRun run = Skin({"compile", Path("skin.toml"), "-o", Path("p.vmk")});
        ASSERT_EQ(run.status, 0) << run.err;
        Compiled c = ReadCompiled(Path("p.vmk"));
        ASSERT_EQ(c.globals.GetCount(), 3u);
        CDibEditNode* n = c.globals.GetFirstNode();
        EXPECT_EQ(Blocks(*n), Blocks(DibFromRows(24, kPicture)));
        n = c.globals.GetNextNode(n);
        EXPECT_EQ(Blocks(*n), Blocks(expected16));
        n = c.globals.GetNextNode(n);
        // The order of the colour table is left open, so the 8-bit image is compared by colour and
        // not by its blocks. The depth is asserted first because ColourAt uses the table for 8
        // bits only.
        ASSERT_EQ(n->GetBitCount(), 8);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(ColourAt(*n, x, y), kPicture[y][x]) << x << "," << y;
    }
}

// Each mistake is reported as FILE:LINE: ... field 'NAME': ..., and nothing is written.
TEST_F(SkinSource, MistakesNameFileLineAndField) {
    SavePicture(DibFromRows(24, kPicture), "ok.bmp");
    // The first two bytes make this a BMP by its content, so the error is about the BMP. text.png
    // has neither signature, and its name does not help it: it is reported as no picture at all.
    WriteBytes(Path("bad.bmp"), {'B', 'M', 'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm'});
    WriteText(Path("text.png"), "not a picture at all");
    // The values run from 0 to 399 * 97 = 38703 and all differ, which gives 400 colours where an
    // 8-bit table holds 256.
    Rows many(20, std::vector<std::uint32_t>(20));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            many[y][x] = std::uint32_t(y * 20 + x) * 97;
    SavePicture(DibFromRows(24, many), "many.bmp");
    // At 24 bits this would take 2.7 billion bytes, about ten times the 256 MiB limit, while the
    // file itself is tiny.
    WriteClaimingPng(Path("huge.png"), 30000, 30000);
    // A BMP header for 30000 x 30000 at 24 bits over a few bytes of pixels.
    std::vector<BYTE> huge = ReadBytes(Path("ok.bmp"));
    // Bytes 18 and 22 are where a BMP keeps its width and height. 30 75 00 00 is 0x7530, or 30000,
    // in little-endian order.
    for (int at : {18, 22})
        std::memcpy(&huge[at], "\x30\x75\x00\x00", 4);
    WriteBytes(Path("huge.bmp"), huge);
    const struct {
        const char* name;
        // A table is named with its ID where that can be read. With the ID itself out of range the
        // message says just "design", and the control without an ID is just "control".
        std::string source;
        std::string expected; // after "skin.toml:"
    } rows[] = {
        {"malformed TOML", "[[design]]\nid = 1\nname = \"open\n", "3:"},
        {"missing bitmap file", "\n[[bitmap]]\nid = 1\nfile = \"none.bmp\"\n",
         "4: bitmap 1: field 'file': none.bmp: cannot open the picture"},
        {"unloadable BMP", "[[bitmap]]\nid = 1\nfile = \"bad.bmp\"\n",
         "3: bitmap 1: field 'file': bad.bmp: the BMP"},
        {"not a picture", "[[bitmap]]\nid = 1\nfile = \"text.png\"\n",
         "3: bitmap 1: field 'file': text.png: not a BMP or PNG picture"},
        {"too many colours for 8 bits", "[[bitmap]]\nid = 1\nfile = \"many.bmp\"\ndepth = 8\n",
         "3: bitmap 1: field 'file': many.bmp: the picture has more than 256 colours"},
        {"a PNG too large, told from its header", "[[bitmap]]\nid = 1\nfile = \"huge.png\"\n",
         "3: bitmap 1: field 'file': huge.png: the PNG is 30000 x 30000 pixels, more than the "
         "library takes (256 MiB of pixels at 24 bits)"},
        {"a BMP too large, told from its header", "[[bitmap]]\nid = 1\nfile = \"huge.bmp\"\n",
         "3: bitmap 1: field 'file': huge.bmp: the BMP is 30000 x 30000 pixels, more than the "
         "library takes"},
        {"a bad key colour", "[[bitmap]]\nid = 1\nfile = \"ok.bmp\"\nkey = \"magenta\"\n",
         "4: bitmap 1: field 'key': must be a colour \"#RRGGBB\""},
        {"bad depth", "[[bitmap]]\nid = 1\nfile = \"ok.bmp\"\ndepth = 12\n",
         "4: bitmap 1: field 'depth': must be 8, 16 or 24"},
        {"out of range", "[[design]]\nid = 70000\n",
         "2: design: field 'id': 70000 is out of range (0 to 65535)"},
        {"unknown field", "[[design]]\nid = 1\ncolour = 3\n",
         "3: design 1: field 'colour': is not a field of this table"},
        {"missing field",
         "[[design]]\nid = 1\n[[design.control]]\nkind = \"sprite\"\nid = 2\nbitmap = 1\n"
         "position = [0, 0]\n",
         "3: design 1, control 2: field 'rect': is required"},
        {"bad word", "[[design]]\nid = 1\n[[design.control]]\nkind = \"knob\"\n",
         "4: design 1, control: field 'kind': must be one of"},
        {"bad array",
         "[[design]]\nid = 1\n[[design.control]]\nkind = \"sprite\"\nid = 2\nbitmap = 1\n"
         "rect = [0, 0, 1]\nposition = [0, 0]\n",
         "7: design 1, control 2: field 'rect': must be an array of 4 integers"},
        {"bad region step", "[[design]]\nid = 1\nregion = [{ square = [0, 0, 1, 1] }]\n",
         "3: design 1: field 'region': unknown step 'square'"},
        {"tooltip without background", "[[design]]\nid = 1\ntooltip = \"stays\"\n",
         "3: design 1: field 'tooltip': needs a background"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WriteText(Path("skin.toml"), row.source);
        ToolRun run = Skin({"compile", Path("skin.toml"), "-o", Path("out.vmk")});
        EXPECT_EQ(run.status, 1);
        // The full path and line are matched, but the expected text may stop early. For malformed
        // TOML it is only "3:", which leaves the parser's wording open.
        EXPECT_NE(run.err.find(Path("skin.toml") + ":" + row.expected), std::string::npos)
            << run.err;
        // All rows name the same output, so a file written by one would fail the later rows as
        // well.
        EXPECT_FALSE(std::filesystem::exists(Path("out.vmk")));
    }
}
// A picture with transparency is a normal thing to hand in: the pixels below half coverage
// take the bitmap's key colour and the rest stay opaque; without a key, any pixel that is not
// opaque refuses the picture, since the skin cannot keep it.
TEST_F(SkinSource, TransparentPixelsTakeTheKeyColourOrRefuseThePicture) {
    // The alpha values sit around the limit: 0x80 counts as covered and 0x7F does not.
    const Rows rgba = {{0xFF102030, 0x00405060, 0x7F708090}, {0x80A0B0C0, 0xFEFF0000, 0x01000000}};
    WriteRgbaPng(Path("alpha.png"), rgba);
    WriteText(Path("skin.toml"), "[[bitmap]]\nid = 1\nfile = \"alpha.png\"\nkey = \"#FF00FF\"\n"
                                 "[[bitmap]]\nid = 2\nfile = \"alpha.png\"\nkey = \"#FF00FF\"\n"
                                 "depth = 16\n");
    ToolRun run = Skin({"compile", Path("skin.toml"), "-o", Path("k.vmk")});
    ASSERT_EQ(run.status, 0) << run.err;
    // Covered pixels keep their colour without blending, so 0x80A0B0C0 becomes 0xA0B0C0. The other
    // three become the key colour, whatever colour they had.
    const Rows keyed = {{0x102030, 0xFF00FF, 0xFF00FF}, {0xA0B0C0, 0xFF0000, 0xFF00FF}};
    Compiled c = ReadCompiled(Path("k.vmk"));
    ASSERT_EQ(c.globals.GetCount(), 2u);
    EXPECT_EQ(Blocks(*c.globals.GetFirstNode()), Blocks(DibFromRows(24, keyed)));
    // The key goes in before the depth is reduced, so the expected image is the keyed picture
    // converted to 16 bits.
    CDibEdit keyed16 = DibFromRows(24, keyed);
    ASSERT_EQ(keyed16.ConvertTo16BitPerPixel(DIBFMT_RGB555), DIBERR_NONE);
    EXPECT_EQ(Blocks(*c.globals.GetNextNode(c.globals.GetFirstNode())), Blocks(keyed16));

    // Without a key only alpha 0xFF will do. The values 00, 7F, 80, FE and 01 make the five pixels
    // in the message, and only the 00 at x 1, y 0 is wholly transparent.
    WriteText(Path("skin.toml"), "[[bitmap]]\nid = 1\nfile = \"alpha.png\"\n");
    run = Skin({"compile", Path("skin.toml"), "-o", Path("n.vmk")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("alpha.png: the PNG has 5 pixels that are not opaque, 1 of them wholly "
                           "transparent (the first at (1, 0))"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(Path("n.vmk")));

    // An alpha channel with every pixel opaque is an ordinary picture.
    WriteRgbaPng(Path("opaque.png"), {{0xFF112233, 0xFF445566}});
    WriteText(Path("skin.toml"), "[[bitmap]]\nid = 1\nfile = \"opaque.png\"\n");
    run = Skin({"compile", Path("skin.toml"), "-o", Path("o.vmk")});
    ASSERT_EQ(run.status, 0) << run.err;
    // The temporary Compiled lives until the end of the whole expression, so the node is still
    // there while Blocks copies its bytes.
    EXPECT_EQ(Blocks(*ReadCompiled(Path("o.vmk")).globals.GetFirstNode()),
              Blocks(DibFromRows(24, {{0x112233, 0x445566}})));
}

// A write that fails says why and leaves no file behind, nor any old file changed.
TEST_F(SkinSource, FailedWritesSayWhyAndLeaveNothing) {
    // At 24 bits this takes 4800 bytes of pixels, well over the 2000-byte limit set below, so the
    // file cannot fit.
    Rows big(40, std::vector<std::uint32_t>(40, 0x336699));
    SavePicture(DibFromRows(24, big), "big.bmp");
    WriteText(Path("skin.toml"), "[[bitmap]]\nid = 1\nfile = \"big.bmp\"\n");
    std::filesystem::create_directory(Path("out"));
    WriteText(Path("keep.vmk"), "old contents");

    ToolRun toDir = Skin({"compile", Path("skin.toml"), "-o", Path("out")});
    EXPECT_EQ(toDir.status, 1);
    EXPECT_NE(toDir.err.find("cannot be written: it is a directory"), std::string::npos)
        << toDir.err;

    // Over the file-size limit: the tool ignores SIGXFSZ, so the write fails with a reason.
    const size_t before = FileCount();
    // The limit is set on the test's own process because the tool, as its child, inherits it. It
    // applies to the test's writes as well until it is put back.
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // The test process ignores the signal too, since its default action would end the test if one
    // of its own writes went over the limit.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be restored
    // without special rights.
    small.rlim_cur = 2000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    ToolRun limit = Skin({"compile", Path("skin.toml"), "-o", Path("keep.vmk")});
    // Restored before any check is made, so a failing check cannot leave the limit in place for
    // later tests. The limit goes back before the signal handler, so no write meets the low limit
    // with the signal active again.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(limit.status, 1);
    EXPECT_NE(limit.err.find("over the file-size limit"), std::string::npos) << limit.err;
    // The failed write was aimed at this existing file, which must still hold its old text.
    EXPECT_EQ(ReadText(Path("keep.vmk")), "old contents");
    // An unchanged count shows that no partly written file was left under another name either.
    EXPECT_EQ(FileCount(), before);

    // A source with mistakes leaves the old file too.
    WriteText(Path("skin.toml"), "[[bitmap]]\nid = 1\n");
    // The bitmap lacks its required file field, so this compile fails on the source and not on
    // writing.
    EXPECT_EQ(Skin({"compile", Path("skin.toml"), "-o", Path("keep.vmk")}).status, 1);
    EXPECT_EQ(ReadText(Path("keep.vmk")), "old contents");
}

// Help is there for the tool and each command; bad usage exits with 2.
TEST_F(SkinSource, HelpAndUsage) {
    // Help that was asked for counts as success and goes to the normal output, not to the error
    // output.
    for (const char* command : {"compile", "decompile", "check", "render", "info"}) {
        SCOPED_TRACE(command);
        ToolRun help = Skin({command, "--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_NE(help.out.find("Usage"), std::string::npos) << help.out;
    }
    EXPECT_EQ(Skin({"--help"}).status, 0);
    // No command, a command without its arguments and an unknown command all count as wrong usage,
    // unlike mistakes in a source, which give 1.
    EXPECT_EQ(Skin({}).status, 2);
    EXPECT_EQ(Skin({"compile"}).status, 2);
    EXPECT_EQ(Skin({"frobnicate"}).status, 2);
}

} // namespace
