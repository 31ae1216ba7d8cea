// veneer-skin, the built program, at the edges where a user's files are at stake: no output
// lands on an input, decompile leaves nothing new when it fails and replaces a directory's
// files only when told to, what it prints is known to have arrived, and compile tells a
// build tool what it read.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

#include "tests/support/bmpbuilder.h"
#include "tests/support/tempdir.h"
#include "tests/support/toolrun.h"
#include "veneer/version.h"

using namespace veneer::test;

namespace {

void WriteText(const std::string& path, const std::string& text) {
    WriteBytes(path, std::vector<BYTE>(text.begin(), text.end()));
}

// Runs the tool under a file-size limit of bytes, with SIGXFSZ ignored as the tool does.
ToolRun UnderFileSizeLimit(rlim_t bytes, const std::vector<std::string>& args,
                           const std::string& stdoutPath = "") {
    struct rlimit old;
    EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    ToolRun run = stdoutPath.empty() ? RunTool(VENEER_SKIN_TOOL, args)
                                     : RunToolInto(VENEER_SKIN_TOOL, args, stdoutPath);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    return run;
}

class SkinOutputs : public TempDir {
protected:
    void SetUp() override {
        ASSERT_EQ(DibFromRows(24, std::vector<std::vector<std::uint32_t>>(
                                      40, std::vector<std::uint32_t>(40, 0x336699)))
                      .WriteBmp(Path("back.bmp").c_str()),
                  0);
        WriteText(Path("skin.toml"), "[[design]]\nid = 1\nbackground = 1\n"
                                     "[[design.bitmap]]\nid = 1\nfile = \"back.bmp\"\n");
        WriteText(Path("events.txt"), "move 1 1\n");
        WriteText(Path("res.toml"), "[bitmaps]\n300 = \"back.bmp\"\n");
        ASSERT_EQ(Skin({"compile", Path("skin.toml"), "-o", Path("skin.vmk")}).status, 0);
    }

    ToolRun Skin(const std::vector<std::string>& args) { return RunTool(VENEER_SKIN_TOOL, args); }
};

TEST_F(SkinOutputs, NoOutputLandsOnAnInput) {
    std::filesystem::create_symlink(Path("back.bmp"), Path("link.bmp"));
    std::filesystem::create_hard_link(Path("skin.vmk"), Path("hard.vmk"));
    const std::vector<BYTE> toml = ReadBytes(Path("skin.toml")), back = ReadBytes(Path("back.bmp")),
                            vmk = ReadBytes(Path("skin.vmk"));
    const struct {
        const char* what;
        std::vector<std::string> args;
    } rows[] = {
        {"compile over its source", {"compile", Path("skin.toml"), "-o", Path("skin.toml")}},
        {"compile over a picture, spelt another way",
         {"compile", Path("skin.toml"), "-o", Path("./sub/../back.bmp")}},
        {"compile over a picture through a link",
         {"compile", Path("skin.toml"), "-o", Path("link.bmp")}},
        {"compile's depfile over its source",
         {"compile", Path("skin.toml"), "-o", Path("new.vmk"), "--depfile", Path("skin.toml")}},
        {"render over the skin", {"render", Path("skin.vmk"), "1", "-o", Path("skin.vmk")}},
        {"render over the skin's hard link",
         {"render", Path("skin.vmk"), "1", "-o", Path("hard.vmk")}},
        {"render over the events",
         {"render", Path("skin.vmk"), "1", "--events", Path("events.txt"), "-o",
          Path("events.txt")}},
        {"render over a picture the resources name",
         {"render", Path("skin.vmk"), "1", "--resources", Path("res.toml"), "-o",
          Path("back.bmp")}},
    };
    std::filesystem::create_directory(Path("sub"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const ToolRun run = Skin(row.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("write to another file"), std::string::npos) << run.err;
        EXPECT_EQ(ReadBytes(Path("skin.toml")), toml);
        EXPECT_EQ(ReadBytes(Path("back.bmp")), back);
        EXPECT_EQ(ReadBytes(Path("skin.vmk")), vmk);
        EXPECT_FALSE(std::filesystem::exists(Path("new.vmk")));
    }

    // A directory with files of its own is not decompiled into without --force.
    std::filesystem::create_directory(Path("src"));
    WriteText(Path("src/skin.toml"), "# hand-written\n");
    ToolRun refused = Skin({"decompile", Path("skin.vmk"), "-o", Path("src")});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("is not empty; give --force"), std::string::npos) << refused.err;
    EXPECT_EQ(ReadText(Path("src/skin.toml")), "# hand-written\n");

    // With --force the input itself is still never among the files replaced.
    std::filesystem::create_directory(Path("own"));
    std::filesystem::copy_file(Path("skin.vmk"), Path("own/skin.toml"));
    ToolRun own = Skin({"decompile", Path("own/skin.toml"), "-o", Path("own"), "--force"});
    EXPECT_EQ(own.status, 2);
    EXPECT_EQ(ReadBytes(Path("own/skin.toml")), vmk);
    EXPECT_FALSE(std::filesystem::exists(Path("own/bitmaps")));
}

TEST_F(SkinOutputs, DecompileWritesWholeOrLeavesNothingNew) {
    const std::vector<BYTE> vmk = ReadBytes(Path("skin.vmk"));
    // Over the file-size limit while writing the 40 x 40 picture: no directory is left, nor
    // the parent made for it.
    const size_t before = FileCount();
    const ToolRun cut =
        UnderFileSizeLimit(1000, {"decompile", Path("skin.vmk"), "-o", Path("new/src")});
    EXPECT_EQ(cut.status, 1);
    EXPECT_NE(cut.err.find(Path("new/src") + "/bitmaps/design1-1.bmp: cannot be written: the file "
                                             "would grow over the file-size limit"),
              std::string::npos)
        << cut.err;
    EXPECT_EQ(FileCount(), before);

    // Written whole, into a directory that did not exist: it gets the usual permissions.
    ASSERT_EQ(Skin({"decompile", Path("skin.vmk"), "-o", Path("new/src")}).status, 0);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(std::filesystem::status(Path("new/src")).permissions(),
              static_cast<std::filesystem::perms>(0777 & ~mask));
    ASSERT_EQ(Skin({"compile", Path("new/src/skin.toml"), "-o", Path("again.vmk")}).status, 0);
    EXPECT_EQ(ReadBytes(Path("again.vmk")), vmk);

    // --force replaces the source form in place and keeps the directory's other files; a
    // failed --force run changes none of them.
    WriteText(Path("new/src/notes.txt"), "mine\n");
    WriteText(Path("new/src/skin.toml"), "# edited\n");
    const ToolRun forced =
        UnderFileSizeLimit(1000, {"decompile", Path("skin.vmk"), "-o", Path("new/src"), "--force"});
    EXPECT_EQ(forced.status, 1);
    EXPECT_EQ(ReadText(Path("new/src/skin.toml")), "# edited\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("new")), {}), 1);
    ASSERT_EQ(Skin({"decompile", Path("skin.vmk"), "-o", Path("new/src"), "--force"}).status, 0);
    EXPECT_EQ(ReadText(Path("new/src/notes.txt")), "mine\n");
    ASSERT_EQ(Skin({"compile", Path("new/src/skin.toml"), "-o", Path("again.vmk")}).status, 0);
    EXPECT_EQ(ReadBytes(Path("again.vmk")), vmk);
}

TEST_F(SkinOutputs, WhatIsPrintedMustArrive) {
    const ToolRun full = RunToolInto(VENEER_SKIN_TOOL, {"info", Path("skin.vmk")}, "/dev/full");
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.err.find("standard output cannot be written: No space left on device"),
              std::string::npos)
        << full.err;
    const ToolRun cut = UnderFileSizeLimit(50, {"info", Path("skin.vmk")}, Path("info.txt"));
    EXPECT_EQ(cut.status, 1);
    EXPECT_NE(cut.err.find("standard output cannot be written: File too large"), std::string::npos)
        << cut.err;

    // Where the reason a write failed is known, compile names it, whichever part of the file
    // was being written: the header and info chunk, or a picture.
    for (rlim_t limit : {rlim_t{20}, rlim_t{500}}) {
        SCOPED_TRACE(limit);
        const ToolRun run =
            UnderFileSizeLimit(limit, {"compile", Path("skin.toml"), "-o", Path("limited.vmk")});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("cannot be written: the file would grow over the file-size limit"),
                  std::string::npos)
            << run.err;
        EXPECT_FALSE(std::filesystem::exists(Path("limited.vmk")));
    }

    const ToolRun version = Skin({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "veneer-skin " VENEER_VERSION_STRING "\n");
}

// The depfile is a make rule: the skin file, then the source and every picture it read, each
// path absolute and escaped as make reads it.
TEST_F(SkinOutputs, CompileListsWhatItReadForTheBuild) {
    std::filesystem::create_directory(Path("my pictures"));
    std::filesystem::copy_file(Path("back.bmp"), Path("my pictures/back$1.bmp"));
    WriteText(Path("skin.toml"), "[[bitmap]]\nid = 1\nfile = \"back.bmp\"\n"
                                 "[[bitmap]]\nid = 2\nfile = \"my pictures/back$1.bmp\"\n");
    const ToolRun run =
        Skin({"compile", Path("skin.toml"), "-o", Path("out.vmk"), "--depfile", Path("out.d")});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto escaped = [](std::string path) {
        for (std::size_t at = 0; (at = path.find_first_of(" $", at)) != std::string::npos; at += 2)
            path.insert(at, path[at] == ' ' ? "\\" : "$");
        return path;
    };
    EXPECT_EQ(ReadText(Path("out.d")), escaped(Path("out.vmk")) + ": \\\n  " +
                                           escaped(Path("skin.toml")) + " \\\n  " +
                                           escaped(Path("back.bmp")) + " \\\n  " +
                                           escaped(Path("my pictures/back$1.bmp")) + "\n");
}

} // namespace
