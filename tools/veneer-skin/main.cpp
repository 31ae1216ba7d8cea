// veneer-skin: write, inspect, check and render skin files.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <csignal>
#include <cstdio>

#include "commands.h"
#include "tools/common/files.h"
#include "veneer/version.h"

namespace {

// Declares five subcommands, then parses once. Each callback runs inside app.parse, after its
// options have been stored, and leaves its result in status. The strings, flags and render are
// bound by reference, so they must stay alive until the parse is over. The result is the command's
// own status, CLI11's exit code for help and version, or 2 for arguments that do not parse.
int Run(int argc, char** argv) {
    CLI::App app{"Write, inspect, check and render skin files (see docs/skin-source.md)",
                 "veneer-skin"};
    app.set_version_flag("--version", std::string("veneer-skin ") + veneer::Version());
    app.require_subcommand(1);
    int status = 0;

    std::string infoFile;
    CLI::App* info =
        app.add_subcommand("info", "List what the library reads from a skin file, chunk by chunk");
    info->add_option("FILE", infoFile, "The skin file")->required();
    info->callback([&] {
        // Info takes an argc/argv pair, and data() of a non-const string gives the writable,
        // terminated char* that such an array holds.
        char* args[] = {infoFile.data()};
        status = veneerskin::Info(1, args);
    });

    std::string source, output, depfile;
    CLI::App* compile = app.add_subcommand(
        "compile", "Compile a skin's TOML source and its pictures to a skin file");
    compile->add_option("SKIN.toml", source, "The source form")->required();
    compile->add_option("-o,--output", output, "The skin file to write")->required();
    compile->add_option("--depfile", depfile,
                        "Also write a make rule: the skin file depends on the source and "
                        "every picture it names");
    compile->callback([&] { status = veneerskin::Compile(source, output, depfile); });

    std::string skinFile, dir;
    bool force = false;
    CLI::App* decompile = app.add_subcommand(
        "decompile", "Write a skin file's source form: DIR/skin.toml and DIR/bitmaps/*.bmp");
    decompile->add_option("FILE", skinFile, "The skin file")->required();
    decompile->add_option("-o,--output", dir, "The directory to write into")->required();
    decompile->add_flag("--force", force,
                        "Replace skin.toml and bitmaps/ in a directory that is not empty");
    decompile->callback([&] { status = veneerskin::Decompile(skinFile, dir, force); });

    std::string checkFile, resources;
    CLI::App* check = app.add_subcommand(
        "check", "Find mistakes in a skin file; exit status 1 when any is an error");
    check->add_option("FILE", checkFile, "The skin file")->required();
    check->add_option("--resources", resources, "A resource file (TOML) the string IDs refer to");
    check->callback([&] { status = veneerskin::Check(checkFile, resources); });

    veneerskin::RenderOptions render;
    CLI::App* renderCmd = app.add_subcommand(
        "render", "Build a design's window on the headless backend and save it as PNG");
    renderCmd->add_option("FILE", render.file, "The skin file")->required();
    renderCmd->add_option("DESIGN_ID", render.design, "The design to build")
        ->required()
        ->check(CLI::Range(1, 65535));
    renderCmd->add_option("--resources", render.resources,
                          "A resource file (TOML) with the strings the design uses");
    renderCmd
        ->add_option("--scale", render.scale, "Show each skin pixel as an N x N block (1, 2 or 3)")
        ->check(CLI::Range(1, 3));
    renderCmd->add_option("--events", render.events,
                          "A script of mouse events and delays played before the picture");
    std::string size, tiles;
    renderCmd
        ->add_option("--size", size,
                     "WxH: build the window resizable and at this size, its background cut "
                     "into nine tiles")
        ->check([&](const std::string& v) -> std::string {
            // This check also does the reading: it stores the numbers straight into render, and
            // the size string is not used afterwards. "640x480" fills three fields, so sscanf
            // returns 3. "640x480p" also fills extra and returns 4, and "640,480" returns 3 but
            // fails the test of x. An empty string returned from a check means the value is
            // accepted.
            char x = 0, extra = 0;
            if (std::sscanf(v.c_str(), "%d%c%d%c", &render.width, &x, &render.height, &extra) !=
                    3 ||
                x != 'x' || render.width < 1 || render.height < 1 || render.width > 4096 ||
                render.height > 4096)
                return "must be WIDTHxHEIGHT, each 1 to 4096";
            return {};
        });
    // needs looks its option up by name at once, so --size has to be added before --tiles.
    renderCmd
        ->add_option("--tiles", tiles,
                     "L,T,R,B: with --size, the corner tiles' sizes (default: a third each)")
        ->check([&](const std::string& v) -> std::string {
            char extra = 0;
            int* t = render.tiles;
            // As with --size, extra catches trailing text: "8,20,8,8" returns 4, "8,20,8,8,1"
            // returns 5 and is refused. The smallest of the four being at least 1 proves all of
            // them positive.
            if (std::sscanf(v.c_str(), "%d,%d,%d,%d%c", &t[0], &t[1], &t[2], &t[3], &extra) != 4 ||
                *std::min_element(t, t + 4) < 1)
                return "must be four positive sizes: LEFT,TOP,RIGHT,BOTTOM";
            return {};
        })
        ->needs("--size");
    renderCmd->add_option("-o,--output", render.output, "The PNG file to write")->required();
    renderCmd->callback([&] { status = veneerskin::Render(render); });

    // CLI11 signals help and version requests with exceptions derived from ParseError, so their
    // handlers must stand before the general one; otherwise asking for help would end with status
    // 2. exit prints the message in each case, but for a real mistake its own code is dropped in
    // favour of 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return 2;
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    // A write over the file-size limit then fails with EFBIG and is reported, instead of
    // killing the tool and leaving its temporary file behind.
    std::signal(SIGXFSZ, SIG_IGN);
    // Run is evaluated first, as an argument, so the command has finished before FinishOutput
    // starts with its status.
    return veneertools::FinishOutput("veneer-skin", Run(argc, argv));
}

namespace veneerskin {

// A string_view need not end in a null, so the name is printed with an explicit length, which
// printf wants as an int. The status is the 2 that Run gives for a parse error.
int UsageError(std::string_view command) {
    std::fprintf(stderr, "veneer-skin: bad arguments for %.*s; see veneer-skin %.*s --help\n",
                 static_cast<int>(command.size()), command.data(), static_cast<int>(command.size()),
                 command.data());
    return 2;
}

} // namespace veneerskin
