// veneer-bmp, the built program, command by command: what each run exits with and what it
// leaves at its output path. A written image must be byte for byte what the library's own
// operation gives; a refused or failed run writes nothing and leaves an existing file alone.
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tests/support/bmpbuilder.h"
#include "tests/support/tempdir.h"
#include "tests/support/toolrun.h"
#include "veneer/bitmap/dibedit.h"
#include "veneer/platform/base/file.h"
#include "veneer/version.h"

using namespace veneer::test;

namespace {

// The exit statuses the tests expect: kUsage for a command line that is refused, kFailed for a
// well-formed command whose files or image operation fail.
constexpr int kOk = 0, kFailed = 1, kUsage = 2;

// What a run leaves at the row's output path.
enum class Out {
    Written,   // a BMP that check accepts
    Absent,    // no file
    Unchanged, // the file that was there, byte for byte
};

// The bytes WriteBmp produces in memory, used as the expected content of a file. The check is an
// EXPECT because gtest's ASSERT macros need a function that returns void.
std::vector<BYTE> BmpBytes(CDibEdit& dib) {
    CMemFile file;
    EXPECT_EQ(dib.WriteBmp(file, FALSE), DIBERR_NONE);
    return file.Data();
}

// Holds each sample image twice: as an object, from which expected results are computed, and as a
// file in the scratch directory, which the tool reads. SetUp leaves seven files there, five images
// and two broken ones; the file counts in the tests start from that number, so adding a sample
// means changing them.
class BmpTool : public TempDir {
protected:
    void SetUp() override {
        a = DibFromRows(24, {{0x102030, 0x405060, 0x708090, 0xA0B0C0},
                             {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF},
                             {0x000000, 0x123456, 0x654321, 0x0F0F0F}});
        b = DibFromRows(24, {{0xFFFFFF, 0x000000, 0x808080, 0x111111},
                             {0x0000FF, 0x00FF00, 0xFF0000, 0x222222},
                             {0x333333, 0x444444, 0x555555, 0x666666}});
        // 0xABCDEF is the key the colour-keyed row leaves out.
        sprite = DibFromRows(24, {{0xABCDEF, 0x00FFFF}, {0x123456, 0xABCDEF}});
        p8 = DibFromRows(8, {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}});
        // In 5-6-5 these are pure red, pure green, pure blue and white. The info test expects this
        // file to carry bit-field masks.
        p16 = DibFromRows(16, {{0xF800, 0x07E0}, {0x001F, 0xFFFF}}, true);
        Save(a, "a.bmp");
        Save(b, "b.bmp");
        Save(sprite, "sprite.bmp");
        Save(p8, "p8.bmp");
        Save(p16, "p16.bmp");
        // The signature is right, but eleven bytes cannot hold even the 14-byte BMP file header.
        WriteBytes(Path("bad.bmp"), {'B', 'M', 'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm'});
        // a.bmp cut after its first row: the header promises more than the file holds.
        std::vector<BYTE> cut = ReadBytes(Path("a.bmp"));
        // 54 is the 14-byte file header plus the 40-byte info header, and 12 is one row of four
        // 3-byte pixels. The result is the 66 bytes that the info row for short.bmp quotes. The
        // file is cut from a.bmp on disk, so this has to follow the Save calls.
        cut.resize(54 + 12);
        WriteBytes(Path("short.bmp"), cut);
        // A valid image that differs from a, so a run that wrongly put its result over keep.bmp
        // would show in the comparison.
        keep = BmpBytes(b);
    }

    void Save(CDibEdit& dib, const char* name) {
        // A failed ASSERT returns from this helper only, but gtest sees the fatal failure after
        // SetUp and does not run the test body.
        ASSERT_EQ(dib.WriteBmp(Path(name).c_str()), static_cast<int>(DIBERR_NONE));
    }

    // A check that the output is exactly what edit makes of a copy of source.
    std::function<void(const std::string&)> Same(const CDibEdit& source,
                                                 std::function<DWORD(CDibEdit&)> edit) {
        // The edit runs once, when the table row is built, and on a copy, so the shared source
        // image stays as it was for the rows that follow.
        CDibEdit expected(source);
        EXPECT_EQ(edit(expected), DIBERR_NONE);
        // The expected bytes are captured by value because the checker is called long after this
        // function's image is gone.
        return [bytes = BmpBytes(expected)](const std::string& path) {
            EXPECT_EQ(ReadBytes(path), bytes);
        };
    }

    // The first two are 4 x 3 at 24 bits, so they can be blended together; sprite is 2 x 2 at 24
    // bits. p8 and p16 have other depths, for the rows where an operation must refuse them.
    CDibEdit a, b, sprite, p8, p16;
    std::vector<BYTE> keep; // what keep.bmp holds before every run
};

// Each 5-bit channel of a dithered 5-5-5 pixel is the plain conversion's or one step above it.
void ExpectDitheredFrom(const CDibEdit& source, const std::string& path) {
    // Dithered output is compared channel by channel against a plain conversion made here, not
    // byte for byte. The size and depth checks are ASSERTs since the pixel loop below relies on
    // both images having the same shape.
    CDibEdit plain(source), got;
    ASSERT_EQ(plain.ConvertTo16BitPerPixel(DIBFMT_RGB555), DIBERR_NONE);
    ASSERT_EQ(got.Load(path.c_str()), DIBERR_NONE);
    ASSERT_EQ(got.GetBitCount(), 16);
    // Compression 0 in a 16-bit BMP means 5-5-5 without stored masks, which is why the loop below
    // can use the fixed shifts 0, 5 and 10.
    EXPECT_EQ(got.GetCompression(), 0);
    ASSERT_EQ(got.GetWidth(), plain.GetWidth());
    ASSERT_EQ(got.GetHeight(), plain.GetHeight());
    for (int y = 0; y < got.GetHeight(); ++y)
        for (int x = 0; x < got.GetWidth(); ++x)
            for (int shift : {0, 5, 10}) {
                // The shift binds tighter than the mask: 0x03E0 >> 5 & 31 is 31, the middle
                // channel at its full value. A channel whose plain value is already 31 can only
                // match exactly, because g never exceeds 31.
                const int g = PixelAt(got, x, y) >> shift & 31;
                const int p = PixelAt(plain, x, y) >> shift & 31;
                EXPECT_TRUE(g == p || g == p + 1) << x << "," << y << " shift " << shift;
            }
}

// One table drives the tool through its commands, and one loop runs the rows and judges them. A
// row gives the arguments, the expected exit status, a path and the state that path must be in
// afterwards. Rows that must fail after their arguments were accepted mostly aim at keep.bmp,
// which exists beforehand, so damage to an existing output is noticed as well as a stray new file.
TEST_F(BmpTool, EveryCommandWritesWhatTheLibraryMakesOrLeavesTheOutputAlone) {
    // These nine weights add up to 16, the number passed after them. The filter row spells out the
    // same values as arguments, so both places change together.
    int blur[9] = {1, 2, 1, 2, 4, 2, 1, 2, 1};
    // Permission bits do not stop root from writing, so the locked folder proves nothing there and
    // its check is skipped.
    const bool root = ::geteuid() == 0;
    // The folder starts out writable so that keep.bmp can be placed in it; only then does the
    // chmod below take the write permission away.
    ASSERT_EQ(::mkdir(Path("locked").c_str(), 0700), 0);
    WriteBytes(Path("locked/keep.bmp"), keep);
    ASSERT_EQ(::chmod(Path("locked").c_str(), 0500), 0);

    // Rows are filled by position. One with Out::Written must supply check, since calling an empty
    // std::function throws. One without says expects the run to print nothing on standard error.
    const struct Row {
        const char* what;
        std::vector<std::string> args; // "@name" stands for the file name in the test's folder
        int status;
        const char* output; // the path whose state is checked
        Out out;
        const char* says = nullptr; // part of what a refused or failed run prints
        std::function<void(const std::string&)> check = {};
    } rows[] = {
        // The dispatcher.
        {"no command", {}, kUsage, "out.bmp", Out::Absent, "usage:"},
        {"unknown command",
         {"rotate", "@a.bmp", "@out.bmp"},
         kUsage,
         "out.bmp",
         Out::Absent,
         "unknown command 'rotate'"},
        {"help", {"--help"}, kOk, "out.bmp", Out::Absent},
        {"help for a command", {"combine", "--help"}, kOk, "out.bmp", Out::Absent},
        {"help among operands", {"crop", "1", "--help"}, kOk, "out.bmp", Out::Absent},

        {"info", {"info", "@p8.bmp"}, kOk, "p8.bmp", Out::Unchanged},
        {"info: two files",
         {"info", "@a.bmp", "@b.bmp"},
         kUsage,
         "out.bmp",
         Out::Absent,
         "usage: veneer-bmp info FILE.bmp"},
        {"info: not a BMP", {"info", "@bad.bmp"}, kFailed, "out.bmp", Out::Absent, "bad.bmp: "},
        {"info: missing",
         {"info", "@missing.bmp"},
         kFailed,
         "missing.bmp",
         Out::Absent,
         "missing.bmp: DIBERR_FILEOPEN (0x1): the file could not be opened: No such file or "
         "directory"},
        {"info: shorter than its header says",
         {"info", "@short.bmp"},
         kFailed,
         "short.bmp",
         Out::Unchanged,
         "its header claims 4 x 3 at 24 bits (36 bytes of pixels from offset 54), but the file "
         "is 66 bytes long"},

        {"crop",
         {"crop", "1", "0", "3", "2", "@a.bmp", "@out.bmp"},
         kOk,
         "out.bmp",
         Out::Written,
         nullptr,
         Same(a,
              [](CDibEdit& d) {
                  // The same four numbers as the row's arguments, in the order LEFT TOP RIGHT
                  // BOTTOM.
                  CRect r(1, 0, 3, 2);
                  // CropFrom takes its pixels from another image and leaves the result in d, so d
                  // is copied first to serve as the source.
                  CDibEdit source(d);
                  return d.CropFrom(source, &r);
              })},
        {"crop: not a number",
         {"crop", "1", "0", "x", "2", "@a.bmp", "@out.bmp"},
         kUsage,
         "out.bmp",
         Out::Absent,
         "RIGHT must be a whole number"},
        {"crop: three edges",
         {"crop", "1", "0", "3", "@a.bmp", "@out.bmp"},
         kUsage,
         "out.bmp",
         Out::Absent,
         "crop needs 6 operands (LEFT TOP RIGHT BOTTOM IN.bmp OUT.bmp), got 5\n"
         "usage: veneer-bmp crop"},
        {"crop: outside the image",
         {"crop", "10", "10", "20", "20", "@a.bmp", "@keep.bmp"},
         kFailed,
         "keep.bmp",
         Out::Unchanged,
         "crop failed"},
        {"crop: not a BMP",
         {"crop", "0", "0", "1", "1", "@bad.bmp", "@out.bmp"},
         kFailed,
         "out.bmp",
         Out::Absent,
         "bad.bmp: "},

        {"mirror left to right",
         {"mirror", "--horz", "@a.bmp", "@out.bmp"},
         kOk,
         "out.bmp",
         Out::Written,
         nullptr,
         Same(a, [](CDibEdit& d) { return d.InvertDibHorz(); })},
        {"mirror top to bottom",
         {"mirror", "--vert", "@p8.bmp", "@out.bmp"},
         kOk,
         "out.bmp",
         Out::Written,
         nullptr,
         Same(p8, [](CDibEdit& d) { return d.InvertDibVert(); })},
        {"mirror: both axes",
         {"mirror", "--horz", "--vert", "@a.bmp", "@out.bmp"},
         kUsage,
         "out.bmp",
         Out::Absent,
         "mirror: give one of --horz and --vert, not both"},
        {"mirror: unknown axis",
         {"mirror", "--diag", "@a.bmp", "@out.bmp"},
         kUsage,
         "out.bmp",
         Out::Absent,
         "usage: veneer-bmp mirror"},
        {"mirror: missing input",
         {"mirror", "--horz", "@missing.bmp", "@keep.bmp"},
         kFailed,
         "keep.bmp",
         Out::Unchanged,
         "missing.bmp: "},
        {"mirror: no such folder",
         {"mirror", "--horz", "@a.bmp", "@nowhere/out.bmp"},
         kFailed,
         "nowhere",
         Out::Absent,
         "nowhere/out.bmp: DIBERR_FILEOPEN (0x1): the file could not be opened: No such file or "
         "directory"},

        {"fade",
         {"fade", "-40", "@a.bmp", "@out.bmp"},
         kOk,
         "out.bmp",
         Out::Written,
         nullptr,
         Same(a, [](CDibEdit& d) { return d.FadeDib(-40); })},
        {"fade: beyond 255",
         {"fade", "256", "@a.bmp", "@out.bmp"},
         kUsage,
         "out.bmp",
         Out::Absent,
         "DELTA must be a whole number from -255 to 255"},
        {"fade: 8 bits",
         {"fade", "10", "@p8.bmp", "@keep.bmp"},
         kFailed,
         "keep.bmp",
         Out::Unchanged,
         "fade (24-bit images only) failed"},

        {"blend",
         {"blend", "@a.bmp", "@b.bmp", "100", "@out.bmp"},
         kOk,
         "out.bmp",
         Out::Written,
         nullptr,
         Same(a, [&](CDibEdit& d) { return d.AlphaBlendDirect(a, b, 100); })},
        {"blend: alpha beyond 255",
         {"blend", "@a.bmp", "@b.bmp", "300", "@out.bmp"},
         kUsage,
         "out.bmp",
         Out::Absent,
         "ALPHA must be a whole number from 0 to 255"},
        {"blend: other depth",
         {"blend", "@a.bmp", "@p8.bmp", "100", "@keep.bmp"},
         kFailed,
         "keep.bmp",
         Out::Unchanged,
         "blend (images of one size and depth"},

        {"filter",
         {"filter", "1", "2", "1", "2", "4", "2", "1", "2", "1", "16", "3", "@a.bmp", "@out.bmp"},
         kOk,
         "out.bmp",
         Out::Written,
         nullptr,
         Same(a, [&](CDibEdit& d) { return d.FilterDib(blur, 16, 3); })},
        {"filter: eight weights",
         {"filter", "1", "2", "1", "2", "4", "2", "1", "2", "16", "0", "@a.bmp", "@out.bmp"},
         kUsage,
         "out.bmp",
         Out::Absent,
         "usage: veneer-bmp filter"},
        {"filter: 8 bits",
         {"filter", "0", "0", "0", "0", "1", "0", "0", "0", "0", "1", "0", "@p8.bmp", "@keep.bmp"},
         kFailed,
         "keep.bmp",
         Out::Unchanged,
         "filter (24-bit images only) failed"},

        {"convert to 5-6-5",
         {"convert", "--to", "565", "@a.bmp", "@out.bmp"},
         kOk,
         "out.bmp",
         Out::Written,
         nullptr,
         Same(a, [](CDibEdit& d) { return d.ConvertTo16BitPerPixel(DIBFMT_RGB565); })},
        {"convert to 24 bits",
         {"convert", "--to", "24", "@p8.bmp", "@out.bmp"},
         kOk,
         "out.bmp",
         Out::Written,
         nullptr,
         Same(p8, [](CDibEdit& d) { return d.ConvertTo24BitPerPixel(); })},
        {"convert with dither",
         {"convert", "--dither", "--to", "555", "@a.bmp", "@out.bmp"},
         kOk,
         "out.bmp",
         Out::Written,
         nullptr,
         [&](const std::string& p) { ExpectDitheredFrom(a, p); }},
        {"convert: unknown depth",
         {"convert", "--to", "32", "@a.bmp", "@out.bmp"},
         kUsage,
         "out.bmp",
         Out::Absent,
         "unknown target '32'"},
        {"convert: dither to 24",
         {"convert", "--to", "24", "--dither", "@a.bmp", "@out.bmp"},
         kUsage,
         "out.bmp",
         Out::Absent,
         "--dither only applies to 555 and 565"},
        {"convert: no depth",
         {"convert", "@a.bmp", "@out.bmp"},
         kUsage,
         "out.bmp",
         Out::Absent,
         "usage: veneer-bmp convert"},
        {"convert: not a BMP",
         {"convert", "--to", "565", "@bad.bmp", "@keep.bmp"},
         kFailed,
         "keep.bmp",
         Out::Unchanged,
         "bad.bmp: "},

        {"combine",
         {"combine", "@a.bmp", "@sprite.bmp", "1", "1", "@out.bmp"},
         kOk,
         "out.bmp",
         Out::Written,
         nullptr,
         Same(a,
              [&](CDibEdit& d) {
                  CPoint at(1, 1);
                  // The run passes no --key, which matches a key of 0 with the last argument
                  // FALSE; the keyed row below passes TRUE.
                  return d.CombineDib(sprite, 0, &at, nullptr, FALSE);
              })},
        {"combine with a key",
         {"combine", "@a.bmp", "@sprite.bmp", "-1", "2", "--key", "ABCDEF", "@out.bmp"},
         kOk,
         "out.bmp",
         Out::Written,
         nullptr,
         Same(a,
              [&](CDibEdit& d) {
                  // At (-1, 2) only one of the sprite's four pixels falls inside the 4 x 3 image:
                  // its column 1 lands on column 0 and its row 0 on row 2. The row therefore
                  // covers an overhang at two edges as well as the key.
                  CPoint at(-1, 2);
                  // RGB takes red, green and blue in that order, so this is the ABCDEF given to
                  // --key.
                  return d.CombineDib(sprite, RGB(0xAB, 0xCD, 0xEF), &at, nullptr, TRUE);
              })},
        {"combine: not a number",
         {"combine", "@a.bmp", "@sprite.bmp", "x", "1", "@out.bmp"},
         kUsage,
         "out.bmp",
         Out::Absent,
         "X and Y must be integers"},
        {"combine: bad key",
         {"combine", "@a.bmp", "@sprite.bmp", "1", "1", "--key", "red", "@out.bmp"},
         kUsage,
         "out.bmp",
         Out::Absent,
         "key 'red' is not RRGGBB"},
        {"combine: other depth",
         {"combine", "@a.bmp", "@p16.bmp", "0", "0", "@keep.bmp"},
         kFailed,
         "keep.bmp",
         Out::Unchanged,
         "cannot lay"},
        {"combine: missing sprite",
         {"combine", "@a.bmp", "@missing.bmp", "0", "0", "@out.bmp"},
         kFailed,
         "out.bmp",
         Out::Absent,
         "missing.bmp: "},
    };

    // Each row starts from the same folder: no out.bmp and a fresh keep.bmp, so rows can be added
    // or reordered freely. The count at the end of the loop is the seven files from SetUp plus
    // keep.bmp and the locked folder, nine in all, with out.bmp as a tenth when the run wrote it.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::filesystem::remove(Path("out.bmp"));
        WriteBytes(Path("keep.bmp"), keep);
        // Only rows marked Unchanged look at this; for the others the path normally names nothing
        // yet.
        const std::vector<BYTE> before = ReadBytes(Path(row.output));
        std::vector<std::string> args;
        // "@a.bmp" becomes the full path of a.bmp in the scratch directory, while "-40" or
        // "--horz" goes through as it stands.
        for (const std::string& arg : row.args)
            args.push_back(arg[0] == '@' ? Path(arg.substr(1)) : arg);

        const ToolRun run = RunTool(VENEER_BMP_TOOL, args);
        EXPECT_EQ(run.status, row.status) << run.err;
        // The text only has to occur somewhere in standard error, so a row can quote just the part
        // that matters. A run with no expected text must be silent there, which makes an
        // unexpected warning on success a failure.
        if (row.says)
            EXPECT_NE(run.err.find(row.says), std::string::npos) << run.err;
        else
            EXPECT_EQ(run.err, "");

        const std::string output = Path(row.output);
        switch (row.out) {
        case Out::Written:
            // A missing file ends the whole test here, remaining rows included, because check
            // would have nothing to compare.
            ASSERT_TRUE(std::filesystem::exists(output));
            row.check(output);
            break;
        case Out::Absent:
            EXPECT_FALSE(std::filesystem::exists(output));
            break;
        case Out::Unchanged:
            // For keep.bmp this compares with the bytes written just before the run; for an input
            // such as p8.bmp it shows that reading left the file alone.
            EXPECT_EQ(ReadBytes(output), before);
            break;
        }
        // No temporary file is left beside the images.
        EXPECT_EQ(FileCount(), 9u + std::filesystem::exists(Path("out.bmp")));
    }

    // A folder the tool may not write into: the file there stays as it was.
    if (!root) {
        const ToolRun run =
            RunTool(VENEER_BMP_TOOL, {"mirror", "--horz", Path("a.bmp"), Path("locked/keep.bmp")});
        EXPECT_EQ(run.status, kFailed);
        EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
        EXPECT_EQ(ReadBytes(Path("locked/keep.bmp")), keep);
        // Mode 0500 still allows listing the folder. The single entry is keep.bmp, so the failed
        // write left no temporary file behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("locked")), {}), 1);
    }
}

// An output that is one of the command's inputs, however it is spelt, is refused before
// anything is read or written: the input stays as it was.
TEST_F(BmpTool, NoCommandWritesOverItsInput) {
    // The folder has to exist for "sub/../a.bmp" to resolve to a.bmp.
    std::filesystem::create_directory(Path("sub"));
    std::filesystem::create_symlink(Path("a.bmp"), Path("link.bmp"));
    // A hard link has a path of its own that no resolving turns into a.bmp; only the identity of
    // the file shows that the two are the same.
    std::filesystem::create_hard_link(Path("a.bmp"), Path("hard.bmp"));
    const std::vector<BYTE> original = ReadBytes(Path("a.bmp"));
    // The output path is left off because it is the last operand of each of these commands and the
    // loop appends it. blend has a.bmp as its second input and combine as its first, so either
    // input position is covered. Seven commands with five spellings make 35 runs.
    const std::vector<std::vector<std::string>> commands = {
        {"crop", "0", "0", "1", "1", "@a.bmp"},
        {"mirror", "--vert", "@a.bmp"},
        {"fade", "10", "@a.bmp"},
        {"filter", "0", "0", "0", "0", "1", "0", "0", "0", "0", "1", "0", "@a.bmp"},
        {"convert", "--to", "565", "@a.bmp"},
        {"blend", "@b.bmp", "@a.bmp", "100"},
        {"combine", "@a.bmp", "@sprite.bmp", "0", "0"},
    };
    for (const auto& command : commands) {
        for (const char* output : {"a.bmp", "./a.bmp", "sub/../a.bmp", "link.bmp", "hard.bmp"}) {
            SCOPED_TRACE(command[0] + std::string(" -> ") + output);
            std::vector<std::string> args;
            for (const std::string& arg : command)
                args.push_back(arg[0] == '@' ? Path(arg.substr(1)) : arg);
            args.push_back(Path(output));
            const ToolRun run = RunTool(VENEER_BMP_TOOL, args);
            // The refusal counts as a usage error and not as a failed operation, though the
            // arguments are otherwise well formed.
            EXPECT_EQ(run.status, kUsage);
            EXPECT_NE(run.err.find("write to another file"), std::string::npos) << run.err;
            EXPECT_EQ(ReadBytes(Path("a.bmp")), original);
        }
    }
    // The ten are the seven files from SetUp, the folder sub and the two links. This test makes
    // neither keep.bmp nor a locked folder.
    EXPECT_EQ(FileCount(), 10u); // no temporary file left beside them
}

// What info prints is known to have arrived: a full disk or the file-size limit on standard
// output is a failure, with the reason.
TEST_F(BmpTool, OutputThatCannotBeWrittenIsAFailure) {
    // Opening /dev/full succeeds and it is the writes that fail, so the tool can report this only
    // by checking that its output really went out.
    const ToolRun full = RunToolInto(VENEER_BMP_TOOL, {"info", Path("a.bmp")}, "/dev/full");
    EXPECT_EQ(full.status, kFailed);
    EXPECT_NE(full.err.find("standard output cannot be written: No space left on device"),
              std::string::npos)
        << full.err;

    // The file-size limit and an ignored signal are both inherited by a spawned program. They are
    // therefore set in the test process around the one run and put back afterwards.
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ kills a process that goes over the limit, and the run would then end with
    // status -1. With the signal ignored, the write fails with "File too large" and the tool can
    // report it.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    // Starting from the old limits leaves the hard limit alone; an unprivileged process could not
    // raise that again once it was lowered.
    struct rlimit small = old;
    small.rlim_cur = 20; // a few bytes of the listing
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const ToolRun cut = RunToolInto(VENEER_BMP_TOOL, {"info", Path("a.bmp")}, Path("info.txt"));
    // The limit also binds files written by the test process itself, so it is lifted before the
    // checks, which may have failures to print.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(cut.status, kFailed);
    EXPECT_NE(cut.err.find("standard output cannot be written: File too large"), std::string::npos)
        << cut.err;

    // A write of the picture that fails names the system's reason.
    const ToolRun disk = RunTool(VENEER_BMP_TOOL, {"mirror", "--horz", Path("a.bmp"), "/dev/full"});
    EXPECT_EQ(disk.status, kFailed);
    EXPECT_NE(disk.err.find("No space left on device"), std::string::npos) << disk.err;
}

// Both tools and the library they run on name one version.
TEST_F(BmpTool, VersionIsTheLibrarys) {
    const ToolRun run = RunTool(VENEER_BMP_TOOL, {"--version"});
    EXPECT_EQ(run.status, kOk);
    // The macro must stay a string literal, as it is joined to its neighbours at compile time.
    EXPECT_EQ(run.out, "veneer-bmp " VENEER_VERSION_STRING "\n");
    // Version() comes from the library and the macro from the header, so a library built from
    // another version's header would be caught here.
    EXPECT_STREQ(veneer::Version(), VENEER_VERSION_STRING);
    // Ties the text to the three numbers, so a version change that touches only one of them fails.
    EXPECT_EQ(std::to_string(VENEER_VERSION_MAJOR) + "." + std::to_string(VENEER_VERSION_MINOR) +
                  "." + std::to_string(VENEER_VERSION_PATCH),
              VENEER_VERSION_STRING);
}

// info reports the layout the file holds.
TEST_F(BmpTool, InfoDescribesTheImage) {
    // The figures follow from the samples. In a.bmp a row is 4 pixels of 3 bytes, 12 in all and
    // already a multiple of four, and three rows give 36. In p16.bmp a row is 2 pixels of 2 bytes,
    // and the 12 bytes after the header are three 4-byte masks, although the number of colour
    // entries is 0.
    const struct {
        const char* file;
        std::string text;
    } cases[] = {
        {"a.bmp", ": 4 x 3, 24 bits per pixel\n"
                  "  compression     0, none\n"
                  "  colour entries  0\n"
                  "  stride          12 bytes per row\n"
                  "  info block      40 bytes (header 40 + colour entries 0)\n"
                  "  bits block      36 bytes\n"},
        {"p16.bmp", ": 2 x 2, 16 bits per pixel (5-6-5)\n"
                    "  compression     3, bit-field masks\n"
                    "  colour entries  0\n"
                    "  stride          4 bytes per row\n"
                    "  info block      52 bytes (header 40 + colour entries 12)\n"
                    "  bits block      8 bytes\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const ToolRun run = RunTool(VENEER_BMP_TOOL, {"info", Path(c.file)});
        EXPECT_EQ(run.status, kOk);
        // The listing opens with the path just as it was given to the tool, so the expected text
        // is put together at run time.
        EXPECT_EQ(run.out, Path(c.file) + c.text);
        EXPECT_EQ(run.err, "");
    }
}

} // namespace
