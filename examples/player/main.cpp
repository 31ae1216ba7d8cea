// veneer-demo: the demo player. On a desktop (a Wayland compositor or an X display, as the
// environment or VENEER_BACKEND says) it opens the player and its playlist as real windows;
// on the headless desktop, or with --script, it plays the scripted run and prints what the
// application received at each step.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "player.h"
#include "veneer/platform/winsys/backendname.h"
#include "script.h"

namespace {

// The folder the program runs from: the build puts the compiled skins beside it.
std::string ProgramFolder() {
    char path[PATH_MAX];
    // readlink writes no terminating zero, so one byte of the buffer is held back for the one
    // added below.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    // With no link to read, the skins are looked for in the current folder, as ./skins.
    if (n <= 0)
        return ".";
    path[n] = '\0';
    std::string folder = path;
    // Cuts at the last slash: /opt/demo/veneer-demo gives /opt/demo. A program in the root folder
    // gives an empty string, and the caller's "/skins" still makes a valid path.
    return folder.substr(0, folder.find_last_of('/'));
}

int Usage(const char* why) {
    if (why)
        std::fprintf(stderr, "veneer-demo: %s\n", why);
    std::fprintf(why ? stderr : stdout,
                 "usage: veneer-demo [--script DIR] [--skins DIR] [--scale 1|2|3]\n"
                 "  --script DIR  play the scripted run on the headless desktop, writing a\n"
                 "                screenshot of each step into DIR\n"
                 "  --skins DIR   where midnight.vmk and copper.vmk are (default: the\n"
                 "                program's folder/skins)\n"
                 "  --scale N     device pixels per skin pixel of the scripted run's desktop\n"
                 "Without --script the player opens for a person to use on the desktop the\n"
                 "environment names (WAYLAND_DISPLAY, DISPLAY) or VENEER_BACKEND forces\n"
                 "(wayland, x11); on the headless desktop it plays the script.\n");
    return why ? 2 : 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string shots, skins = ProgramFolder() + "/skins";
    bool script = false;
    int scale = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h")
            return Usage(nullptr);
        if (arg != "--script" && arg != "--skins" && arg != "--scale")
            return Usage(("unknown option " + arg).c_str());
        if (i + 1 >= argc)
            return Usage(("option " + arg + " needs a value").c_str());
        if (arg == "--script") {
            script = true;
            shots = argv[++i];
        } else if (arg == "--skins") {
            skins = argv[++i];
        } else {
            scale = std::atoi(argv[++i]);
            if (scale < 1 || scale > 3)
                return Usage("--scale takes 1, 2 or 3");
        }
    }
    const std::vector<std::string> files = {skins + "/midnight.vmk", skins + "/copper.vmk"};
    for (const std::string& f : files)
        if (access(f.c_str(), R_OK) != 0) {
            std::fprintf(stderr, "veneer-demo: %s: %s (give --skins DIR)\n", f.c_str(),
                         std::strerror(errno));
            return 1;
        }

    if (script) {
        std::error_code error;
        std::filesystem::create_directories(shots, error);
        if (error) {
            std::fprintf(stderr, "veneer-demo: %s: %s\n", shots.c_str(), error.message().c_str());
            return 1;
        }
    }
    // The scripted run chooses the headless desktop itself; otherwise the first window call
    // would choose, and this one does it first.
    const char* backend = script ? "headless" : veneer::BackendName();
    if (std::strcmp(backend, "headless") == 0) {
        player::RunOptions options{files, scale, shots, stdout};
        if (!script)
            std::printf("(the headless desktop shows nothing: this is the scripted run; on a "
                        "desktop, or with VENEER_BACKEND=wayland or x11, real windows open)\n");
        return player::RunScript(options, nullptr) ? 0 : 1;
    }

    player::CPlayerApp app(files, player::Placement{}, stdout);
    app.banner = std::string("Veneer demo player on ") + backend +
                 ". Keys: Space play/pause, Left/Right previous/next,\n"
                 "Up/Down volume, R repeat, H shuffle, S next skin, L playlist, Escape quit.\n"
                 "Messages the application handles (the clock's WM_TIMER not shown):\n";
    return AfxWinMain(nullptr, nullptr, nullptr, 0);
}
