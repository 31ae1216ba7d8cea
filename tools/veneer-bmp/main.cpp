// veneer-bmp: inspect and edit BMP files with the library's bitmap toolkit.
//
// CLI11 reads the command line: the command, its operands and options, and --help for the
// tool and each command. The commands then check their operands' values as before, so their
// messages and exit statuses stay what scripts already rely on.
#include <CLI/CLI.hpp>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "commands.h"
#include "tools/common/files.h"
#include "veneer/bitmap/dibsize.h"
#include "veneer/platform/base/file.h"
#include "veneer/version.h"

namespace veneerbmp {
namespace {

// Rows are tied by position to Run(), which wires operands and options through parsed[0] to
// parsed[7] and takes help texts from descriptions[] by the same index. A new row in the middle
// shifts every later command onto the wrong operands, so append it or renumber all three together.
constexpr Command kCommands[] = {
    {"info", "info FILE.bmp", Info},
    {"crop", "crop LEFT TOP RIGHT BOTTOM IN.bmp OUT.bmp", Crop},
    {"mirror", "mirror --horz|--vert IN.bmp OUT.bmp", Mirror},
    {"fade", "fade DELTA IN.bmp OUT.bmp", Fade},
    {"blend", "blend A.bmp B.bmp ALPHA OUT.bmp", Blend},
    {"filter", "filter W0 W1 W2 W3 W4 W5 W6 W7 W8 DIVISOR BIAS IN.bmp OUT.bmp", Filter},
    {"convert", "convert --to 24|555|565 [--dither] IN.bmp OUT.bmp", Convert},
    {"combine", "combine BACKGROUND.bmp SPRITE.bmp X Y [--key RRGGBB] OUT.bmp", Combine},
};

// One command as CLI11 sees it: its operands by name, in order, and its options.
struct Parsed {
    // Points into kCommands, which lives as long as the program.
    const Command* command = nullptr;
    // Owned by the CLI::App in Run(), so it is valid only while that object lives.
    CLI::App* app = nullptr;
    // CLI11 holds references to these strings once Operands() has bound them, so the vector must
    // keep its size from then on.
    std::vector<std::string> operands;
    bool horz = false, vert = false, dither = false;
    std::string to, key;
};

// Binds one required positional per name, and CLI11 fills them in the order they are added. That
// order must be the one the command's function expects in argv, because CommandArgs() passes the
// values on unchanged.
void Operands(Parsed& p, std::initializer_list<std::pair<const char*, const char*>> names) {
    // Sized before the loop, since add_option keeps a reference to each element; growing the
    // vector one by one would move the strings and leave earlier references dangling.
    p.operands.resize(names.size());
    std::size_t i = 0;
    for (const auto& [name, help] : names)
        p.app->add_option(name, p.operands[i++], help)->required();
}

// The arguments in the form the command's own function reads them.
std::vector<std::string> CommandArgs(const Parsed& p) {
    const std::string_view name = p.command->name;
    std::vector<std::string> args;
    // Run() has already refused both flags and neither, so a false horz means that vert was given.
    if (name == "mirror")
        args.push_back(p.horz ? "--horz" : "--vert");
    if (name == "convert") {
        // No test for an empty value's absence is needed here: --to is a required option, so
        // parsing fails without it.
        args.push_back("--to");
        args.push_back(p.to);
        if (p.dither)
            args.push_back("--dither");
    }
    args.insert(args.end(), p.operands.begin(), p.operands.end());
    // The key pair goes between Y and the output name. Operands B S X Y OUT become B S X Y --key
    // RRGGBB OUT: each insert lands just before the last element, so the second one follows the
    // first. This needs the operands to be in args already.
    if (name == "combine" && !p.key.empty()) {
        args.insert(args.end() - 1, "--key");
        args.insert(args.end() - 1, p.key);
    }
    return args;
}

// Goes from raw arguments to exit status in four steps: refuse an unknown command word, describe
// the commands to CLI11, parse, then rebuild a plain argv and call the command's function. Usage
// mistakes found here end before any picture is loaded.
int Run(int argc, char** argv) {
    if (argc < 2) {
        veneertools::PrintUsage(stderr, "veneer-bmp", kCommands);
        return 2;
    }
    // An unknown word where the command goes is named as such, before CLI11 sees it.
    const std::string_view first = argv[1];
    // A first word starting with a dash counts as known, which lets --help and --version, or a
    // mistyped option, reach CLI11.
    bool known = first.starts_with("-");
    for (const Command& c : kCommands)
        known = known || c.name == first;
    if (!known) {
        std::fprintf(stderr, "veneer-bmp: unknown command '%s'\n", argv[1]);
        veneertools::PrintUsage(stderr, "veneer-bmp", kCommands);
        return 2;
    }

    CLI::App app{"Inspect and edit BMP files with the library's bitmap toolkit", "veneer-bmp"};
    app.set_version_flag("--version", std::string("veneer-bmp ") + veneer::Version());
    app.require_subcommand(1);
    // Created at full size and never grown: CLI11 keeps references to the flags and strings inside
    // these elements until parsing is done.
    std::vector<Parsed> parsed(std::size(kCommands));
    // One text per row of kCommands, in the same order; the loop below reads an entry for each
    // command, so a missing one would be read past the end.
    const char* const descriptions[] = {
        "Print a BMP file's header, colour table and layout",
        "Cut the rectangle LEFT TOP RIGHT BOTTOM (pixels, from the top left) out of IN",
        "Mirror IN left to right (--horz) or top to bottom (--vert)",
        "Add DELTA (-255 to 255) to every colour channel of a 24-bit picture",
        "Blend A over B, one size and depth (16 or 24 bits): B + (A - B) x ALPHA / 256 (at 16 "
        "bits / 255), so 255 gives A only to within one step at 24 bits",
        "Filter a 24-bit picture with a 3 x 3 kernel: (sum of Wi x pixel) / DIVISOR + BIAS",
        "Convert IN to 24 bits or to 16 bits in the 5-5-5 or 5-6-5 layout",
        "Lay SPRITE onto BACKGROUND at X Y, leaving out the --key colour (one depth, or a "
        "32-bit SPRITE blended by its alpha onto a 24-bit BACKGROUND)",
    };
    for (std::size_t i = 0; i < std::size(kCommands); ++i) {
        Parsed& p = parsed[i];
        p.command = &kCommands[i];
        p.app = app.add_subcommand(std::string(kCommands[i].name), descriptions[i]);
        p.app->footer("In short: veneer-bmp " + std::string(kCommands[i].usage));
    }
    // From here on the index is the command's row in kCommands: 0 is info, 7 is combine.
    Operands(parsed[0], {{"FILE.bmp", "The picture"}});
    Operands(parsed[1], {{"LEFT", "Left edge"},
                         {"TOP", "Top edge"},
                         {"RIGHT", "Right edge (excluded)"},
                         {"BOTTOM", "Bottom edge (excluded)"},
                         {"IN.bmp", "The picture"},
                         {"OUT.bmp", "The file to write"}});
    // Two independent flags, so CLI11 accepts both or neither; the test after parsing refuses
    // those cases with its own message.
    parsed[2].app->add_flag("--horz", parsed[2].horz, "Left to right");
    parsed[2].app->add_flag("--vert", parsed[2].vert, "Top to bottom");
    Operands(parsed[2], {{"IN.bmp", "The picture"}, {"OUT.bmp", "The file to write"}});
    Operands(
        parsed[3],
        {{"DELTA", "-255 to 255"}, {"IN.bmp", "The picture"}, {"OUT.bmp", "The file to write"}});
    Operands(parsed[4], {{"A.bmp", "The picture ALPHA weighs"},
                         {"B.bmp", "The other picture"},
                         {"ALPHA", "0 to 255"},
                         {"OUT.bmp", "The file to write"}});
    Operands(parsed[5], {{"W0", "The line below: left"},
                         {"W1", "The line below: own column"},
                         {"W2", "The line below: right"},
                         {"W3", "Own line: left"},
                         {"W4", "The pixel itself"},
                         {"W5", "Own line: right"},
                         {"W6", "The line above: left"},
                         {"W7", "The line above: own column"},
                         {"W8", "The line above: right"},
                         {"DIVISOR", "The sum is divided by this (0 counts as 1)"},
                         {"BIAS", "Then this is added"},
                         {"IN.bmp", "The picture"},
                         {"OUT.bmp", "The file to write"}});
    // Bound as text and handed on as typed; Run() does not check that it is one of the three
    // values.
    parsed[6].app->add_option("--to", parsed[6].to, "24, 555 or 565")->required();
    parsed[6].app->add_flag("--dither", parsed[6].dither, "Dither down to 16 bits");
    Operands(parsed[6], {{"IN.bmp", "The picture"}, {"OUT.bmp", "The file to write"}});
    parsed[7].app->add_option("--key", parsed[7].key,
                              "RRGGBB: the sprite's transparent colour, in hexadecimal");
    Operands(parsed[7], {{"BACKGROUND.bmp", "The picture laid onto"},
                         {"SPRITE.bmp", "The picture laid on"},
                         {"X", "Left edge of the sprite on the background"},
                         {"Y", "Top edge of the sprite on the background"},
                         {"OUT.bmp", "The file to write"}});

    try {
        // CLI11 reports help and version requests as exceptions too. Their types derive from
        // ParseError, so their handlers must stay ahead of the general one, or --help would be
        // treated as a usage error.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Finds the command that was reached before parsing failed, so that the message can name
        // it and its operands.
        for (const Parsed& p : parsed) {
            if (!p.app->parsed())
                continue;
            const std::string name(p.command->name);
            std::size_t given = 0;
            std::string names;
            // The filter keeps positionals alone, so options such as --to do not count as
            // operands.
            for (const CLI::Option* o :
                 p.app->get_options([](const CLI::Option* o) { return o->get_positional(); })) {
                given += o->count();
                names += (names.empty() ? "" : " ") + o->get_name();
            }
            const std::size_t wanted = p.operands.size();
            // For "fade 10 in.bmp", wanted is 3 and given is 2, which prints "fade needs 3
            // operands (DELTA IN.bmp OUT.bmp), got 2". With all operands present the trouble lies
            // elsewhere, such as a missing --to or an extra word, and CLI11's own text is printed.
            if (given < wanted)
                std::fprintf(stderr, "veneer-bmp: %s needs %zu operands (%s), got %zu\n",
                             name.c_str(), wanted, names.c_str(), given);
            else
                std::fprintf(stderr, "veneer-bmp: %s: %s\n", name.c_str(), e.what());
            return UsageError(p.command->name);
        }
        // Reached when no command was parsed, for instance after an unknown option in the
        // command's place.
        veneertools::PrintUsage(stderr, "veneer-bmp", kCommands);
        return 2;
    }
    // require_subcommand(1) lets exactly one command through, so the first parsed entry is the one
    // to run.
    for (const Parsed& p : parsed) {
        if (!p.app->parsed())
            continue;
        // Equal flags mean both or neither. CommandArgs() depends on this test, as it looks at
        // horz alone.
        if (p.command->name == "mirror" && p.horz == p.vert) {
            std::fprintf(stderr, "veneer-bmp: mirror: give one of --horz and --vert, %s\n",
                         p.horz ? "not both" : "not neither");
            return UsageError("mirror");
        }
        // OUT.bmp is every editing command's last operand; any other picture is an input.
        if (p.operands.size() > 1 && p.command->name != "info") {
            const std::string& output = p.operands.back();
            std::vector<std::string> inputs;
            // Numbers go in along with file names: "fade 10 in.bmp out.bmp" compares out.bmp with
            // both "10" and "in.bmp". Empty operands are left out.
            for (std::size_t i = 0; i + 1 < p.operands.size(); ++i)
                if (p.operands[i].size() > 0)
                    inputs.push_back(p.operands[i]);
            // Must come before the command runs, while the input is still untouched.
            if (veneertools::OutputIsAnInput("veneer-bmp", output, inputs))
                return 2;
        }
        // The pointers below refer to these strings' own buffers, so args must stay alive and
        // unchanged until the command returns.
        std::vector<std::string> args = CommandArgs(p);
        std::vector<char*> pointers;
        for (std::string& a : args)
            pointers.push_back(a.data());
        // Ends the array as argv[argc] does in main; the count passed on is args.size(), which
        // leaves this entry out.
        pointers.push_back(nullptr);
        return p.command->run(static_cast<int>(args.size()), pointers.data());
    }
    return 2;
}

} // namespace

namespace {

// Why the library could not load the file, where the file itself says more than the result
// code: the system's reason it cannot be opened, or a header asking for more than the file
// holds or than the library takes. Empty when there is nothing to add.
std::string LoadCause(const char* path, DWORD rc) {
    // The checks run from the file system inwards: can it be found, is it a directory, can it be
    // opened, and then what its header claims. errno is read straight after the call that failed,
    // before anything else can change it.
    struct stat st;
    if (::stat(path, &st) != 0)
        return std::strerror(errno);
    // Tested before opening, because on Linux opening a directory for reading can succeed and only
    // the read fails.
    if (S_ISDIR(st.st_mode))
        return "it is a directory";
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::strerror(errno);
    // The file opens here although the library reported an open failure, so there is no system
    // reason to pass on.
    if (rc == DIBERR_FILEOPEN)
        return {};
    // Room for the 14-byte BMP file header and the 40-byte info header after it. Zeroed, so a
    // short file leaves zeros rather than stray bytes.
    unsigned char h[54] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    // Assembles a little-endian value byte by byte, whatever the host's byte order or alignment:
    // 36 04 00 00 gives 0x436, or 1078. Each byte is widened first so that the shift by 24 stays
    // unsigned.
    const auto u32 = [&h](int at) {
        return std::uint32_t{h[at]} | std::uint32_t{h[at + 1]} << 8 |
               std::uint32_t{h[at + 2]} << 16 | std::uint32_t{h[at + 3]} << 24;
    };
    // The highest byte used below is h[29], hence 30. An info header under 40 bytes lays out its
    // size fields differently, so nothing is concluded from it.
    if (in.gcount() < 30 || h[0] != 'B' || h[1] != 'M' || u32(14) < 40)
        return {};
    // Read as signed 32 bits, then widened to 64, so that negating the lowest possible height
    // below cannot overflow.
    const std::int64_t width = static_cast<std::int32_t>(u32(18));
    const std::int64_t height = static_cast<std::int32_t>(u32(22));
    const std::uint32_t bits = std::uint32_t{h[28]} | std::uint32_t{h[29]} << 8;
    // A negative height marks a picture stored top row first; its row count is the absolute value.
    const std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -height : height);
    const std::uint64_t claimed = veneer::DibStride(width, bits) * rows;
    const std::uint64_t offset = u32(10);
    const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
    const std::string picture = std::to_string(width) + " x " + std::to_string(height) + " at " +
                                std::to_string(bits) + " bits";
    // The offset is compared first, so size - offset cannot wrap below zero. A 100 x 50 picture at
    // 24 bits claims 15000 bytes; in a 10000-byte file with offset 54 only 9946 remain, so the
    // mismatch is reported.
    if (width > 0 && rows > 0 && bits > 0 && (offset > size || claimed > size - offset))
        return "its header claims " + picture + " (" + std::to_string(claimed) +
               " bytes of pixels from offset " + std::to_string(offset) + "), but the file is " +
               std::to_string(size) + " bytes long";
    // Comes after the size test, so a header that asks for more than the file holds is explained
    // that way first. The shift by 20 turns bytes into MiB.
    if (claimed > veneer::kMaxDibBlockBytes)
        return picture + " is more than the library takes (" +
               std::to_string(veneer::kMaxDibBlockBytes >> 20) + " MiB of pixels)";
    return {};
}

} // namespace

// Failures arrive in two ways: a read error as an exception carrying the system's error number,
// anything else as a result code, which LoadCause() may explain further.
bool LoadOrReport(CDibEdit& dib, const char* path) {
    DWORD rc;
    try {
        rc = dib.Load(path);
    } catch (const CFileException& e) {
        std::fprintf(stderr, "veneer-bmp: %s: read error (%s)\n", path,
                     std::strerror(static_cast<int>(e.m_lOsError)));
        return false;
    }
    if (rc != DIBERR_NONE) {
        const std::string cause = LoadCause(path, rc);
        std::fprintf(stderr, "veneer-bmp: %s: %s (0x%X): %s%s%s\n", path, veneer::DibErrorName(rc),
                     static_cast<unsigned>(rc), veneer::DibErrorMessage(rc),
                     cause.empty() ? "" : ": ", cause.c_str());
        return false;
    }
    return true;
}

bool WriteOrReport(CDibEdit& dib, const char* path) {
    // Written beside the target and renamed over it when complete, as the library's own
    // WriteBmp(path) does, through a file that keeps the reason a write failed.
    veneertools::NotingFile file;
    CFileException error;
    // Preset so that a file that cannot be opened falls into the same report as a failed write.
    DWORD rc = DIBERR_FILEOPEN;
    int cause = 0;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite, &error)) {
        cause = static_cast<int>(error.m_lOsError);
    } else {
        rc = dib.WriteBmp(file, TRUE);
        // Taken while the file object still exists, and used only if rc reports a failure. Zero or
        // less means no system reason is known, and the message then leaves it out.
        cause = file.LastError();
    }
    if (rc != DIBERR_NONE) {
        std::fprintf(stderr, "veneer-bmp: cannot write %s: %s (0x%X): %s%s%s\n", path,
                     veneer::DibErrorName(rc), static_cast<unsigned>(rc),
                     veneer::DibErrorMessage(rc), cause > 0 ? ": " : "",
                     cause > 0 ? std::strerror(cause) : "");
        return false;
    }
    return true;
}

int UsageError(std::string_view command) {
    return veneertools::UsageError("veneer-bmp", kCommands, command);
}

} // namespace veneerbmp

int main(int argc, char** argv) {
    // A write over the file-size limit then fails and is reported instead of killing the tool.
    std::signal(SIGXFSZ, SIG_IGN);
    // Run() finishes before FinishOutput is entered, so the status passed in is final and the
    // command has printed what it had to say.
    return veneertools::FinishOutput("veneer-bmp", veneerbmp::Run(argc, argv));
}
