// weston nested in an Xvfb of the rig's own (x11 backend, pixman renderer): its output is one X
// window at the screen's origin, as large as the screen, so the X screen is the picture and X
// input (XTest, as xdotool sends it, with exact keycodes) is real pointer and keyboard input to
// weston. Its window list comes from its debug protocol's scene graph (weston-debug). weston has
// no way for anything outside a client to ask a window to close, so Close() says so.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "control.h"
#include "files.h"
#include "process.h"
#include "starters.h"

// Last: their macros (Status, Bool, None) would rewrite the names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace wlrig {

namespace {

constexpr const char* kSocket = "wayland-veneer";

// No panel, no lock, no idle fade (its screen would cover the windows after five minutes), no
// animations that would put half-drawn frames in a picture, no on-screen keyboard.
constexpr const char* kConfig = "[core]\n"
                                "idle-time=0\n"
                                "require-input=false\n"
                                "[shell]\n"
                                "panel-position=none\n"
                                "locking=false\n"
                                "background-color=0xff303030\n"
                                "animation=none\n"
                                "close-animation=none\n"
                                "startup-animation=none\n"
                                "focus-animation=none\n"
                                "num-workspaces=1\n"
                                "[input-method]\n"
                                "path=\n"
                                "[keyboard]\n"
                                "keymap_layout=us\n";

// Reads what a child writes to a pipe up to a newline, with a deadline: Xvfb's -displayfd.
std::string ReadLine(int fd, int deadlineMs) {
    std::string line;
    const long long end = NowMs() + deadlineMs;
    for (;;) {
        const long long left = end - NowMs();
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0)
            return {};
        char c = 0;
        if (read(fd, &c, 1) != 1)
            return {};
        if (c == '\n')
            return line;
        line += c;
    }
}

class Weston final : public Compositor {
public:
    explicit Weston(const Options& options) : options_(options) {}
    ~Weston() override {
        control_.reset();
        weston_.Stop();
        if (x_)
            XCloseDisplay(x_);
        xvfb_.Stop();
    }

    bool Start(std::string* why);

    Kind kind() const override { return Kind::Weston; }
    std::string WaylandDisplay() const override { return kSocket; }
    std::string RuntimeDir() const override { return dir_.path(); }
    std::string XDisplay() const override { return xwayland_; }
    bool PointerMove(int x, int y) override;
    bool PointerButton(int button, bool down) override;
    bool Key(int key, bool down) override;
    bool Screenshot(Picture* out) override;
    std::vector<WindowInfo> Windows() override;
    bool Close(const std::string&) override { return false; }
    void Kill() override { weston_.Kill(); }
    bool Running() const override { return weston_.Running(); }
    std::string Log() const override { return ReadFile(log_); }

private:
    bool StartXvfb(std::string* why);
    bool SceneGraph(std::string* out);
    bool FindXwayland();
    bool Calibrate(std::string* why);
    bool CursorAt(int* x, int* y);
    bool Flush() { return x_ && XSync(x_, False) && Running(); }

    Options options_;
    ScratchDir dir_;
    std::string log_, display_, xwayland_;
    int deviceWidth_ = 0, deviceHeight_ = 0;
    Process xvfb_, weston_;
    Display* x_ = nullptr;
    std::unique_ptr<Control> control_;
};

bool Weston::StartXvfb(std::string* why) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        *why = "no pipe for Xvfb";
        return false;
    }
    Launch launch;
    const std::string screen =
        std::to_string(deviceWidth_) + "x" + std::to_string(deviceHeight_) + "x24";
    launch.argv = {"Xvfb", "-displayfd", "3",   "-screen", "0",
                   screen, "-nolisten",  "tcp", "-noreset"};
    launch.env = BaseEnvironment();
    launch.log = dir_.path() + "/xvfb.log";
    launch.passFd = fds[1];
    const bool started = xvfb_.Start(launch, why);
    close(fds[1]);
    const std::string number = started ? ReadLine(fds[0], kStartDeadlineMs) : "";
    close(fds[0]);
    if (!started)
        return false;
    if (number.empty()) {
        *why = "Xvfb did not start:\n" + Tail(ReadFile(launch.log));
        return false;
    }
    display_ = ":" + number;
    x_ = XOpenDisplay(display_.c_str());
    int event = 0, error = 0, major = 0, minor = 0;
    if (!x_ || !XTestQueryExtension(x_, &event, &error, &major, &minor)) {
        *why = "Xvfb on " + display_ + " offers no XTest";
        return false;
    }
    return true;
}

bool Weston::Start(std::string* why) {
    if (options_.scale != static_cast<int>(options_.scale)) {
        *why = "weston offers no fractional scale to clients; KWin is the rig for that";
        return false;
    }
    deviceWidth_ = DeviceSize(options_.width, options_.scale);
    deviceHeight_ = DeviceSize(options_.height, options_.scale);
    if (!dir_.Create("veneer-wlrig-weston", why) || !StartXvfb(why))
        return false;
    const std::string config = dir_.path() + "/weston.ini";
    log_ = dir_.path() + "/weston.log";
    if (!WriteFile(config, kConfig, why))
        return false;

    Launch launch;
    launch.argv = {"weston",
                   "--backend=x11-backend.so",
                   "--use-pixman",
                   std::string("--socket=") + kSocket,
                   "--config=" + config,
                   "--width=" + std::to_string(options_.width),
                   "--height=" + std::to_string(options_.height),
                   "--scale=" + std::to_string(static_cast<int>(options_.scale)),
                   "--idle-time=0",
                   "--debug"};
    if (options_.xwayland)
        launch.argv.push_back("--xwayland");
    launch.env = BaseEnvironment();
    launch.env.insert(launch.env.end(), {"XDG_RUNTIME_DIR=" + dir_.path(), "HOME=" + dir_.path(),
                                         "XDG_CONFIG_HOME=" + dir_.path(), "DISPLAY=" + display_});
    launch.log = log_;
    launch.workDir = dir_.path();
    if (!weston_.Start(launch, why))
        return false;

    control_ = ConnectWhenListening(
        dir_.path() + "/" + kSocket, [&] { return Running(); }, kStartDeadlineMs, why);
    if (!control_) {
        *why = "weston did not start (" + *why + "):\n" + Tail(Log());
        return false;
    }
    // Up when its output has the asked mode and its shell has drawn the background.
    std::string graph;
    if (!WaitFor(
            [&] {
                return control_->OutputIs(deviceWidth_, deviceHeight_,
                                          static_cast<int>(options_.scale)) &&
                       SceneGraph(&graph) &&
                       graph.find("background for output") != std::string::npos;
            },
            nullptr, kStartDeadlineMs)) {
        *why = "weston's output or shell never came up:\n" + Tail(Log());
        return false;
    }
    if (options_.xwayland && !WaitFor([&] { return FindXwayland(); }, nullptr, kStartDeadlineMs)) {
        *why = "weston's XWayland did not come up:\n" + Tail(Log());
        return false;
    }
    return Calibrate(why);
}

// weston's x11 backend takes the pointer only once the X pointer moved inside its window, and
// keeps its own place while the X pointer is elsewhere: two opposite corners pin both to the
// same place. Then the cursor (the shell's, over the background) must follow moves exactly.
// Its view's corner is the pointer less the hotspot: at or above-left of the origin only once
// weston has the pointer at the origin, which tells the hotspot.
bool Weston::Calibrate(std::string* why) {
    int x0 = 0, y0 = 0, x = 0, y = 0;
    const int dx = options_.width / 2, dy = options_.height / 2;
    const bool ok =
        PointerMove(options_.width - 1, options_.height - 1) && PointerMove(0, 0) &&
        WaitFor([&] { return CursorAt(&x0, &y0) && x0 <= 0 && y0 <= 0; }, nullptr,
                kStartDeadlineMs) &&
        PointerMove(dx, dy) &&
        WaitFor([&] { return CursorAt(&x, &y) && x == x0 + dx && y == y0 + dy; }, nullptr,
                kStartDeadlineMs) &&
        PointerMove(0, 0) &&
        WaitFor([&] { return CursorAt(&x, &y) && x == x0 && y == y0; }, nullptr, kStartDeadlineMs);
    if (!ok)
        *why = "weston's pointer does not follow the X pointer (its cursor at " +
               std::to_string(x) + "," + std::to_string(y) + "):\n" + Tail(Log());
    return ok;
}

// Where weston draws the cursor: the top-left corner of its view, the pointer minus the hotspot.
bool Weston::CursorAt(int* x, int* y) {
    std::string graph;
    if (!SceneGraph(&graph))
        return false;
    const std::size_t view = graph.find("(role wl_pointer-cursor,");
    const std::size_t at = view == std::string::npos ? view : graph.find("position:", view);
    double fx = 0, fy = 0;
    if (at == std::string::npos ||
        std::sscanf(graph.c_str() + at, "position: (%lf, %lf)", &fx, &fy) != 2)
        return false;
    *x = static_cast<int>(fx);
    *y = static_cast<int>(fy);
    return true;
}

// weston's xwayland module listens on a display of its own choosing and says which in its log;
// XWayland itself starts when the first X client connects.
bool Weston::FindXwayland() {
    const std::string log = Log();
    const std::string key = "xserver listening on display ";
    const std::size_t at = log.find(key);
    if (at == std::string::npos)
        return false;
    std::size_t end = at + key.size();
    while (end < log.size() && log[end] != '\n' && log[end] != ' ')
        ++end;
    xwayland_ = log.substr(at + key.size(), end - at - key.size());
    Display* probe = XOpenDisplay(xwayland_.c_str());
    if (!probe)
        return false;
    XCloseDisplay(probe);
    return true;
}

bool Weston::PointerMove(int x, int y) {
    if (!x_ || x < 0 || y < 0 || x >= options_.width || y >= options_.height)
        return false;
    const int scale = static_cast<int>(options_.scale);
    XTestFakeMotionEvent(x_, 0, x * scale, y * scale, CurrentTime);
    return Flush();
}

bool Weston::PointerButton(int button, bool down) {
    // X's buttons 1, 2, 3 are BTN_LEFT, BTN_MIDDLE, BTN_RIGHT; weston maps them back.
    unsigned x11 = 0;
    switch (button) {
    case 0x110:
        x11 = 1;
        break;
    case 0x112:
        x11 = 2;
        break;
    case 0x111:
        x11 = 3;
        break;
    case 0x113:
        x11 = 8;
        break; // BTN_SIDE
    case 0x114:
        x11 = 9;
        break; // BTN_EXTRA
    default:
        return false;
    }
    if (!x_)
        return false;
    XTestFakeButtonEvent(x_, x11, down ? True : False, CurrentTime);
    return Flush();
}

bool Weston::Key(int key, bool down) {
    // Xvfb's keycodes are evdev's plus 8, and weston's x11 backend takes them back as evdev.
    if (!x_ || key < 0 || key + 8 > 255)
        return false;
    XTestFakeKeyEvent(x_, static_cast<unsigned>(key + 8), down ? True : False, CurrentTime);
    return Flush();
}

bool Weston::Screenshot(Picture* out) {
    if (!x_ || !Running())
        return false;
    XImage* image = XGetImage(x_, DefaultRootWindow(x_), 0, 0, static_cast<unsigned>(deviceWidth_),
                              static_cast<unsigned>(deviceHeight_), AllPlanes, ZPixmap);
    if (!image)
        return false;
    out->width = deviceWidth_;
    out->height = deviceHeight_;
    out->pixels.resize(std::size_t(deviceWidth_) * deviceHeight_);
    const bool direct = image->bits_per_pixel == 32 && image->red_mask == 0xff0000 &&
                        image->green_mask == 0xff00 && image->blue_mask == 0xff &&
                        image->byte_order == LSBFirst;
    for (int y = 0; y < deviceHeight_; ++y) {
        std::uint32_t* row = out->pixels.data() + std::size_t(y) * deviceWidth_;
        if (direct) {
            std::memcpy(row, image->data + std::size_t(y) * image->bytes_per_line,
                        std::size_t(deviceWidth_) * 4);
            for (int x = 0; x < deviceWidth_; ++x)
                row[x] &= 0xffffff;
        } else {
            for (int x = 0; x < deviceWidth_; ++x)
                row[x] = static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xffffff;
        }
    }
    XDestroyImage(image);
    return true;
}

bool Weston::SceneGraph(std::string* out) {
    if (!Running())
        return false;
    const std::string path = dir_.path() + "/scene-graph.txt";
    std::filesystem::remove(path);
    Launch launch;
    launch.argv = {"weston-debug", "scene-graph"};
    launch.env = BaseEnvironment();
    launch.env.insert(launch.env.end(), {"XDG_RUNTIME_DIR=" + dir_.path(),
                                         std::string("WAYLAND_DISPLAY=") + kSocket});
    launch.log = path;
    std::string why;
    if (RunToEnd(launch, kToolDeadlineMs, &why) != 0)
        return false;
    *out = ReadFile(path);
    return true;
}

// One view of the scene graph: "View N (role xdg_toplevel, PID p, surface ID s, LABEL, 0x...):"
// then "position: (x1, y1) -> (x2, y2)". The desktop shell labels a toplevel
// "top-level window 'TITLE' of APPID", leaving out the parts a client did not set. An X window
// has no role, and its surface holds the frame weston's X window manager draws around it.
bool ParseToplevel(const std::string& head, const std::string& position, WindowInfo* out) {
    const std::string kind = "top-level window";
    if (head.find("(role xdg_toplevel,") != std::string::npos)
        out->decorated = false;
    else if (head.find("(role (null),") != std::string::npos)
        out->decorated = true;
    else
        return false;
    const std::size_t label = head.find(kind);
    const std::size_t tail = head.rfind(", 0x");
    if (label == std::string::npos || tail == std::string::npos || tail < label)
        return false;
    std::string rest = head.substr(label + kind.size(), tail - label - kind.size());
    const std::size_t of = rest.rfind(" of ");
    const std::size_t quote = rest.rfind('\'');
    if (of != std::string::npos && (quote == std::string::npos || of > quote)) {
        out->appId = rest.substr(of + 4);
        rest.resize(of);
    }
    if (rest.size() >= 3 && rest.compare(0, 2, " '") == 0 && rest.back() == '\'')
        out->title = rest.substr(2, rest.size() - 3);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (std::sscanf(position.c_str(), " position: (%lf, %lf) -> (%lf, %lf)", &x1, &y1, &x2, &y2) !=
        4)
        return false;
    out->x = static_cast<int>(x1);
    out->y = static_cast<int>(y1);
    out->width = static_cast<int>(x2 - x1);
    out->height = static_cast<int>(y2 - y1);
    return true;
}

std::vector<WindowInfo> Weston::Windows() {
    std::vector<WindowInfo> windows;
    std::string graph;
    if (!SceneGraph(&graph))
        return windows;
    std::istringstream lines(graph);
    std::string line, head;
    while (std::getline(lines, line)) {
        if (line.find("View ") != std::string::npos && line.find("(role ") != std::string::npos) {
            head = line;
            continue;
        }
        WindowInfo w;
        if (!head.empty() && line.find("position:") != std::string::npos &&
            ParseToplevel(head, line, &w))
            windows.push_back(std::move(w));
        head.clear();
    }
    return windows;
}

} // namespace

std::unique_ptr<Compositor> StartWeston(const Options& options, std::string* whyNot) {
    auto weston = std::make_unique<Weston>(options);
    if (!weston->Start(whyNot))
        return nullptr;
    return weston;
}

} // namespace wlrig
