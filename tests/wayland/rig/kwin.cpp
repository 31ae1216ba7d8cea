// KWin on its virtual backend (OpenGL on llvmpipe, no GPU needed), on a session bus
// of the rig's own. Pictures come from its screenshot interface, input from its fake-input
// protocol on the rig's connection (the seat has a pointer only while that connection lives),
// the window list and close requests from KWin scripts whose print() lands on KWin's stderr,
// which is the rig's log. The D-Bus calls are kwin_dbus.py's (one passes a pipe as a Unix fd).
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "control.h"
#include "files.h"
#include "json.h"
#include "process.h"
#include "starters.h"
#ifdef VENEER_WLRIG_FAKE_INPUT
#include "fake-input-client-protocol.h"
#endif

// Last: their macros (Status, Bool, None) would rewrite the names above.
#include <X11/Xlib.h>

namespace wlrig {

namespace {

// Runs one compositor inside a private scratch directory and answers the rig's calls by three
// routes. Start brings things up in dependency order: configuration, message bus, compositor,
// control connection, fake input, D-Bus readiness and, if asked for, XWayland. Input goes out on
// the control connection and ends in a round trip, pictures come back through a file named to the
// Python helper, and window queries run as scripts whose answers are read from the log. Script
// carries both Windows and Close, and Helper carries Script and Screenshot. Once the process has
// died, these calls return false or an empty list.
constexpr const char* kSocket = "wayland-veneer";
// An absolute path, so the launch code takes it as it stands and does not search PATH; Start
// checks the same path before anything is launched.
constexpr const char* kPython = "/usr/bin/python3";

// Nothing that moves on its own or covers the windows: no animations, no hot corners or screen
// edges (the top-left one opens the overview), no effects that draw over the screen, no focus
// stealing prevention (a new window gets the keyboard, as on the other compositors).
constexpr const char* kKWinRc = "[Windows]\n"
                                "FocusStealingPreventionLevel=0\n"
                                "ElectricBorders=0\n"
                                "[ElectricBorders]\n"
                                "TopLeft=None\nTop=None\nTopRight=None\nRight=None\n"
                                "BottomRight=None\nBottom=None\nBottomLeft=None\nLeft=None\n"
                                "[TouchEdges]\n"
                                "Top=None\nRight=None\nBottom=None\nLeft=None\n"
                                "[Effect-overview]\nBorderActivate=9\n"
                                "[Effect-windowview]\nBorderActivateAll=9\n"
                                "[Plugins]\n"
                                "overviewEnabled=false\nwindowviewEnabled=false\n"
                                "desktopgridEnabled=false\nzoomEnabled=false\n"
                                "screenedgeEnabled=false\nstartupfeedbackEnabled=false\n"
                                "kscreenEnabled=false\ntileseditorEnabled=false\n"
                                "highlightwindowEnabled=false\n"
                                "[Wayland]\nInputMethod=\n";
// Written next to kwinrc by WriteConfig. With a factor of 0 a window is at its final place at
// once, so a picture and the window list can agree.
constexpr const char* kKdeGlobals = "[KDE]\nAnimationDurationFactor=0\n";

// The script's lines: "js: <tag> <json>" for each window, "js: <tag> end" last.
constexpr const char* kWindowsScript = R"((function () {
    const tag = %TAG%;
    for (const w of workspace.clientList()) {
        if (w.desktopWindow || w.dock || !w.managed)
            continue;
        // A Wayland window's decoration sits outside its buffer, its own shadow inside, around
        // the window geometry (the frame). An X window's buffer is its frame window, the
        // decoration included, and the scripts tell no more.
        const f = w.frameGeometry, b = w.bufferGeometry;
        const x11 = "frameId" in w;
        const decorated = x11 ? !w.noBorder && !w.clientSideDecorated
                              : f.x < b.x || f.y < b.y || f.x + f.width > b.x + b.width ||
                                f.y + f.height > b.y + b.height;
        const c = decorated && !x11 ? b : f;
        print(tag + " " + JSON.stringify({title: w.caption, appId: w.desktopFileName || w.resourceClass,
              x: c.x, y: c.y, width: c.width, height: c.height, decorated: decorated}));
    }
    print(tag + " end");
})();
)";

// Closes only the first window whose caption equals the title, even if several share it. Exactly
// one of the two answers is printed, and Close's predicate ends on either, so a missing title is
// reported at once and not by a timeout. The placeholders carry no quotes of their own because
// JsonQuote supplies them.
constexpr const char* kCloseScript = R"((function () {
    const tag = %TAG%, title = %TITLE%;
    let found = false;
    for (const w of workspace.clientList()) {
        if (w.caption === title && w.closeable) {
            w.closeWindow();
            found = true;
            break;
        }
    }
    print(tag + (found ? " closed" : " none"));
})();
)";

using Values = std::vector<std::pair<std::string, std::string>>;

// The template with each %KEY% replaced, in one pass: a value is never searched for keys.
std::string Fill(const std::string& text, const Values& values) {
    std::string out;
    // Everything before this offset is already copied or replaced. A title that itself reads %TAG%
    // therefore stays as it is: it goes straight into the output, and the search resumes behind
    // the placeholder in the template.
    std::size_t at = 0;
    while (at < text.size()) {
        // npos is the largest value, so a key that is not found never passes the comparison below,
        // and the earliest placeholder in the text wins whatever the order of the values.
        std::size_t best = std::string::npos;
        const std::pair<std::string, std::string>* value = nullptr;
        for (const auto& v : values) {
            const std::size_t found = text.find(v.first, at);
            if (found < best) {
                best = found;
                value = &v;
            }
        }
        if (!value)
            break;
        out.append(text, at, best - at);
        out += value->second;
        // Progress depends on the key's length, so keys must not be empty.
        at = best + value->first.size();
    }
    // The tail behind the last placeholder, or the whole text when it holds none.
    if (at < text.size())
        out.append(text, at, std::string::npos);
    return out;
}

// Owns the scratch directory, the bus, the compositor and the control connection. A half-started
// object is valid to destroy, which is how a failed Start is cleaned up.
class KWin final : public Compositor {
public:
    explicit KWin(const Options& options) : options_(options) {}
    ~KWin() override {
#ifdef VENEER_WLRIG_FAKE_INPUT
        // Torn down in reverse order of dependency: the proxy lives on the control connection, the
        // connection leads to KWin, and KWin is a client of the bus.
        if (fake_)
            org_kde_kwin_fake_input_destroy(fake_);
#endif
        control_.reset();
        kwin_.Stop();
        bus_.Stop();
    }

    bool Start(std::string* why);

    Kind kind() const override {
        return Kind::KWin;
    }
    // A bare socket name; clients have to join it to RuntimeDir(), since the socket lies in the
    // scratch directory and not in the user's runtime directory.
    std::string WaylandDisplay() const override {
        return kSocket;
    }
    std::string RuntimeDir() const override {
        return dir_.path();
    }
    // Empty unless XWayland was asked for and FindXwayland has found a display that accepts
    // connections.
    std::string XDisplay() const override {
        return xwayland_;
    }
    bool PointerMove(int x, int y) override;
    bool PointerButton(int button, bool down) override;
    bool Key(int key, bool down) override;
    bool Screenshot(Picture* out) override;
    std::vector<WindowInfo> Windows() override;
    bool Close(const std::string& title) override;
    // Ends the compositor alone. The bus keeps running and the log stays readable, so a test can
    // still look at both sides of the crash.
    void Kill() override {
        kwin_.Kill();
    }
    bool Running() const override {
        return kwin_.Running();
    }
    std::string Log() const override {
        return ReadFile(log_);
    }

private:
    bool StartBus(std::string* why);
    bool StartKWin(std::string* why);
    bool WriteConfig(std::string* why);
    int Helper(std::vector<std::string> args, std::string* why);
    // Runs a script and returns its lines (without the tag) up to one the predicate ends on.
    bool Script(const std::string& source, Values values,
                const std::function<bool(const std::string&)>& last,
                std::vector<std::string>* lines);
    bool FindXwayland();

    Options options_;
    // Declared before the processes, hence destroyed after them: their sockets, logs and
    // configuration lie in it.
    ScratchDir dir_;
    // lastScript_ names the script the helper last accepted and is handed to the next run; it is
    // empty for the first one.
    std::string log_, busAddress_, xwayland_, helper_, lastScript_;
    Process bus_, kwin_;
    std::unique_ptr<Control> control_;
    // Raised for each run, failed ones included, so a script name is never used twice by this
    // object.
    int scripts_ = 0;
#ifdef VENEER_WLRIG_FAKE_INPUT
    // Null until Start has bound it; the input methods test it first. It belongs to control_'s
    // connection and must go before that.
    org_kde_kwin_fake_input* fake_ = nullptr;
#endif
};

// Learns the bus address from the daemon itself: it prints one line to fd 3, which is the write
// end of a pipe read here. Receiving the line also shows that the daemon is up, so no separate
// wait is needed before KWin gets the address.
bool KWin::StartBus(std::string* why) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        *why = "no pipe for dbus-daemon";
        return false;
    }
    Launch launch;
    // With --nofork the daemon stays the direct child that bus_ can watch and stop. The 3 in
    // --print-address has to match the descriptor number that passFd gets in the child.
    launch.argv = {"dbus-daemon",       "--session",
                   "--nofork",          "--nopidfile",
                   "--print-address=3", "--address=unix:path=" + dir_.path() + "/bus"};
    launch.env = BaseEnvironment();
    launch.env.push_back("XDG_RUNTIME_DIR=" + dir_.path());
    launch.log = dir_.path() + "/dbus.log";
    launch.passFd = fds[1];
    const bool started = bus_.Start(launch, why);
    // The parent's copy of the write end must go before the loop. While it stayed open, a daemon
    // that died early would give no end of file, and the loop would sit out the whole deadline.
    close(fds[1]);
    std::string address;
    const long long end = NowMs() + kStartDeadlineMs;
    while (started) {
        // Reads one byte at a time and polls before each, so that read cannot block past the
        // deadline. The newline, end of file, an error and the timeout all leave the loop.
        pollfd p{fds[0], POLLIN, 0};
        const long long left = end - NowMs();
        char c = 0;
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0 || read(fds[0], &c, 1) != 1 ||
            c == '\n')
            break;
        address += c;
    }
    close(fds[0]);
    // bus_.Start has already filled in the reason here; the message below is for a daemon that ran
    // but printed nothing.
    if (!started)
        return false;
    if (address.empty()) {
        *why = "dbus-daemon did not start:\n" + Tail(ReadFile(launch.log));
        return false;
    }
    busAddress_ = address;
    return true;
}

// The directories match the HOME and XDG variables StartKWin sets, and /bin receives the copied
// program. This has to run before KWin starts, so that it finds its settings on its first read.
bool KWin::WriteConfig(std::string* why) {
    std::error_code error;
    for (const char* sub : {"/home", "/config", "/data", "/cache", "/bin"})
        std::filesystem::create_directories(dir_.path() + sub, error);
    return WriteFile(dir_.path() + "/config/kwinrc", kKWinRc, why) &&
           WriteFile(dir_.path() + "/config/kdeglobals", kKdeGlobals, why);
}

// Inside the class this name means the method, not the free function at the end that takes
// Options. It only launches the process; Start does the waiting. log_ and busAddress_ must be set
// beforehand.
bool KWin::StartKWin(std::string* why) {
    // The packaged binary carries a file capability that some containers refuse to exec, even
    // as root; a plain copy runs. Its name must stay kwin_wayland: its Qt platform plugin
    // loads only into a program of that name.
    const std::string binary = dir_.path() + "/bin/kwin_wayland";
    std::error_code error;
    if (!std::filesystem::exists(binary, error) &&
        !std::filesystem::copy_file("/usr/bin/kwin_wayland", binary, error)) {
        *why = "kwin_wayland is not installed (kwin-wayland; make test-desktops installs it)";
        return false;
    }
    Launch launch;
    // Printed with six decimals, so 1.5 is passed as 1.500000.
    const std::string scale = std::to_string(options_.scale);
    // Width and height are passed unscaled, in logical pixels. KWin multiplies them by the scale,
    // which is why Start waits for an output of the DeviceSize values.
    launch.argv = {binary,
                   "--virtual",
                   "--no-lockscreen",
                   "--no-global-shortcuts",
                   "--no-kactivities",
                   "--width",
                   std::to_string(options_.width),
                   "--height",
                   std::to_string(options_.height),
                   "--scale",
                   scale,
                   "--socket",
                   kSocket};
    if (options_.xwayland)
        launch.argv.push_back("--xwayland");
    launch.env = BaseEnvironment();
    // The bus address puts KWin on the same private bus the helper talks to. The permission
    // switches let the rig's plain connection use fake input and the helper take pictures. The
    // js.debug rule keeps the scripts' print() lines in the log; without them Script would find no
    // answer and run into its deadline.
    launch.env.insert(
        launch.env.end(),
        {"XDG_RUNTIME_DIR=" + dir_.path(), "HOME=" + dir_.path() + "/home",
         "XDG_CONFIG_HOME=" + dir_.path() + "/config", "XDG_DATA_HOME=" + dir_.path() + "/data",
         "XDG_CACHE_HOME=" + dir_.path() + "/cache", "DBUS_SESSION_BUS_ADDRESS=" + busAddress_,
         "KWIN_COMPOSE=O2", "KWIN_WAYLAND_NO_PERMISSION_CHECKS=1",
         "KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1", "XDG_SESSION_TYPE=wayland",
         "QT_LOGGING_RULES=js.debug=true;kwin_scripting.debug=true"});
    launch.log = log_;
    launch.workDir = dir_.path();
    return kwin_.Start(launch, why);
}

// Each step waits for what the next one needs, and all but the first checks leave something
// running or written. On false, why holds the reason and the caller destroys the object, which
// stops whatever had started.
bool KWin::Start(std::string* why) {
#ifndef VENEER_WLRIG_FAKE_INPUT
    *why = "built without plasma-wayland-protocols' fake-input description";
    return false;
#else
    if (access("/usr/bin/kwin_wayland", F_OK) != 0) {
        *why = "kwin_wayland is not installed (kwin-wayland; make test-desktops installs it)";
        return false;
    }
    if (access(kPython, X_OK) != 0) {
        *why = std::string(kPython) + " is not installed (python3-dbus)";
        return false;
    }
    helper_ = VENEER_WLRIG_DIR "/kwin_dbus.py";
    // The order matters: the directory holds both the configuration files and the bus socket.
    if (!dir_.Create("veneer-wlrig-kwin", why) || !WriteConfig(why) || !StartBus(why))
        return false;
    // Set before StartKWin, which hands it to the process, and before Log(), which the failure
    // messages below quote.
    log_ = dir_.path() + "/kwin.log";

    const std::string socket = dir_.path() + "/" + kSocket;
    const int width = DeviceSize(options_.width, options_.scale);
    const int height = DeviceSize(options_.height, options_.scale);
    // wl_output carries the scale rounded up; the exact one goes by fractional-scale.
    const int outputScale = static_cast<int>(std::ceil(options_.scale - 1e-9));
    // OpenGL on llvmpipe: with QPainter (KWIN_COMPOSE=Q) KWin offers no screenshot interface.
    if (!StartKWin(why))
        return false;
    // The callback tells the wait whether KWin is still alive, as a process that has exited will
    // never listen.
    control_ = ConnectWhenListening(
        socket, [&] { return Running(); }, kStartDeadlineMs, why);
    if (!control_) {
        *why = "KWin did not start (" + *why + "):\n" + Tail(Log());
        return false;
    }
    // The wait also ends when KWin dies, so its success alone proves nothing; the second look at
    // Running() tells the two endings apart.
    if (!WaitFor([&] { return !Running() || control_->OutputIs(width, height, outputScale); },
                 nullptr, kStartDeadlineMs) ||
        !Running()) {
        *why = "KWin's output never became " + std::to_string(width) + "x" +
               std::to_string(height) + ":\n" + Tail(Log());
        return false;
    }
    // Version 4 is needed for the keyboard_key request that Key sends.
    fake_ = static_cast<org_kde_kwin_fake_input*>(
        control_->Bind(&org_kde_kwin_fake_input_interface, 4));
    if (!fake_) {
        *why = "KWin offers no fake input";
        return false;
    }
    // Has to precede any input request. The request has no reply, so the round trip after it is
    // what shows whether the connection survived.
    org_kde_kwin_fake_input_authenticate(fake_, "veneer test rig", "drives the tests' input");
    if (!control_->Sync()) {
        *why = "KWin refused fake input:\n" + Tail(Log());
        return false;
    }
    // The Wayland socket can be up before the D-Bus interfaces are, so the helper is run again
    // until it exits with 0. As above, KWin's death ends the wait too.
    if (!WaitFor([&] { return Helper({"ready"}, why) == 0 || !Running(); }, nullptr,
                 kStartDeadlineMs) ||
        !Running()) {
        *why = "KWin's D-Bus interfaces never answered:\n" + Tail(Log());
        return false;
    }
    if (options_.xwayland && !WaitFor([&] { return FindXwayland(); }, nullptr, kStartDeadlineMs)) {
        *why = "KWin's XWayland did not come up:\n" + Tail(Log());
        return false;
    }
    return true;
#endif
}

// KWin starts XWayland itself on a display it picks, with the display on its command line.
bool KWin::FindXwayland() {
    // With the error code passed in, a /proc that cannot be opened gives an empty loop and a false
    // result, not an exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string stat = ReadFile(entry.path().string() + "/stat");
        // The program name in stat stands in parentheses and may itself hold spaces or
        // parentheses, so parsing starts behind the last one. From "123 (Xwayland) S 45 ..." the
        // stream gets " S 45 ...": state S, parent 45.
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos || stat.find("(Xwayland)") == std::string::npos)
            continue;
        std::istringstream fields(stat.substr(close + 1));
        std::string state;
        long parent = 0;
        fields >> state >> parent;
        // Another test or the user's own desktop may run an Xwayland too; only a child of this
        // KWin counts.
        if (parent != kwin_.pid())
            continue;
        const std::string cmdline = ReadFile(entry.path().string() + "/cmdline");
        // The arguments are separated by NUL bytes. In "Xwayland\0:1\0..." the first starts at 0
        // and its NUL is at 8, so the next starts at 9 and reads ":1".
        for (std::size_t at = 0; at < cmdline.size(); at = cmdline.find('\0', at) + 1) {
            const std::string arg = cmdline.c_str() + at;
            if (arg.size() > 1 && arg[0] == ':') {
                // The display is on the command line before the server accepts clients. A failed
                // probe returns false, and Start's wait calls this again.
                Display* probe = XOpenDisplay(arg.c_str());
                if (!probe)
                    return false;
                XCloseDisplay(probe);
                xwayland_ = arg;
                return true;
            }
            // Without this stop, npos + 1 in the loop step would wrap to 0 and the scan would
            // begin again at the first argument.
            if (cmdline.find('\0', at) == std::string::npos)
                break;
        }
    }
    return false;
}

// Blocks until the script ends or kToolDeadlineMs has passed. Returns its exit status, or -1 with
// why filled in when it could not start or overran; a nonzero exit leaves its explanation in
// helper.log only.
int KWin::Helper(std::vector<std::string> args, std::string* why) {
    Launch launch;
    launch.argv = {kPython, helper_};
    launch.argv.insert(launch.argv.end(), args.begin(), args.end());
    launch.env = BaseEnvironment();
    launch.env.push_back("DBUS_SESSION_BUS_ADDRESS=" + busAddress_);
    launch.log = dir_.path() + "/helper.log";
    return RunToEnd(launch, kToolDeadlineMs, why);
}

bool KWin::Script(const std::string& source, Values values,
                  const std::function<bool(const std::string&)>& last,
                  std::vector<std::string>* lines) {
    if (!Running())
        return false;
    // A tag of its own per run, so that no earlier script's lines are taken for this one's.
    const std::string name = "veneer-rig-" + std::to_string(++scripts_);
    const std::string tag = "veneer-rig-answer-" + std::to_string(getpid()) + "-" + name;
    const std::string path = dir_.path() + "/" + name + ".js";
    std::string why;
    // Taken before the helper runs, so an answer printed before the D-Bus call has returned is
    // still behind this offset.
    const std::size_t logStart = Log().size();
    values.emplace_back("%TAG%", JsonQuote(tag));
    if (!WriteFile(path, Fill(source, values), &why) ||
        Helper({"script", path, name, lastScript_}, &why) != 0)
        return false;
    // Only after success: when a run fails, the next one is again given the last name that was
    // accepted.
    lastScript_ = name;
    // The trailing space keeps run 1 from matching lines of run 10, whose tag begins with the same
    // characters.
    const std::string marker = "js: " + tag + " ";
    bool ended = false;
    std::size_t parsed = logStart;
    // KWin runs the script after the D-Bus call returns; its answer is in the log soon after.
    WaitFor(
        [&] {
            const std::string log = ReadFile(log_, parsed);
            std::size_t at = 0;
            // Handles complete lines only. If the new text is "abc\nde", at ends at 4 and the
            // offset moves on by 4, so "de" is read again once its newline has been written.
            for (std::size_t nl; !ended && (nl = log.find('\n', at)) != std::string::npos;
                 at = nl + 1) {
                const std::string line = log.substr(at, nl - at);
                if (line.rfind(marker, 0) != 0)
                    continue;
                lines->push_back(line.substr(marker.size()));
                ended = last(lines->back());
            }
            parsed += at;
            return ended || !Running();
        },
        nullptr, kToolDeadlineMs);
    // False when KWin died or the deadline passed. The lines may then hold part of an answer,
    // which the callers must not use.
    return ended;
}

bool KWin::PointerMove(int x, int y) {
#ifdef VENEER_WLRIG_FAKE_INPUT
    // The position is logical, so the limits are the unscaled options; x equal to the width is
    // already outside. A position off the screen is refused, not clamped.
    if (!fake_ || !Running() || x < 0 || y < 0 || x >= options_.width || y >= options_.height)
        return false;
    // KWin takes the position in logical pixels; the pixel's corner is where a device pixel
    // starts at any scale.
    org_kde_kwin_fake_input_pointer_motion_absolute(fake_, wl_fixed_from_int(x),
                                                    wl_fixed_from_int(y));
    // KWin handles a connection's requests in order, so the round trip returns after it has taken
    // the motion.
    return control_->Sync();
#else
    (void)x, (void)y;
    return false;
#endif
}

// The button is a Linux input event code such as BTN_LEFT, passed on unchanged.
bool KWin::PointerButton(int button, bool down) {
#ifdef VENEER_WLRIG_FAKE_INPUT
    if (!fake_ || !Running())
        return false;
    org_kde_kwin_fake_input_button(fake_, static_cast<std::uint32_t>(button),
                                   down ? WL_POINTER_BUTTON_STATE_PRESSED
                                        : WL_POINTER_BUTTON_STATE_RELEASED);
    return control_->Sync();
#else
    (void)button, (void)down;
    return false;
#endif
}

// Takes Linux key codes such as KEY_A, without the offset of 8 that X key codes have. Nothing
// releases a held key later; the caller sends the matching up event.
bool KWin::Key(int key, bool down) {
#ifdef VENEER_WLRIG_FAKE_INPUT
    if (!fake_ || !Running())
        return false;
    org_kde_kwin_fake_input_keyboard_key(fake_, static_cast<std::uint32_t>(key),
                                         down ? WL_KEYBOARD_KEY_STATE_PRESSED
                                              : WL_KEYBOARD_KEY_STATE_RELEASED);
    return control_->Sync();
#else
    (void)key, (void)down;
    return false;
#endif
}

bool KWin::Screenshot(Picture* out) {
    if (!Running())
        return false;
    const std::string path = dir_.path() + "/shot.raw";
    // Takes away the picture of an earlier call, so that an old one can never be read as the new
    // one.
    std::filesystem::remove(path);
    std::string why;
    if (Helper({"shot", path}, &why) != 0)
        return false;
    const std::string bytes = ReadFile(path);
    const std::size_t nl = bytes.find('\n');
    // The file is a text line with the geometry, then raw rows of stride bytes. The last row may
    // lack its padding: width 3, height 2 and stride 16 need 16 + 12 = 28 bytes behind the
    // newline.
    int width = 0, height = 0, stride = 0, format = 0;
    if (nl == std::string::npos || std::sscanf(bytes.c_str(), "veneer-shot %d %d %d %d", &width,
                                               &height, &stride, &format) != 4)
        return false;
    // QImage's RGB32, ARGB32 and ARGB32_Premultiplied: 0xAARRGGBB words in native order.
    if ((format != 4 && format != 5 && format != 6) || width <= 0 || height <= 0 ||
        stride < width * 4 ||
        bytes.size() - nl - 1 < std::size_t(stride) * (height - 1) + width * 4)
        return false;
    // The caller's picture is first touched here, when all checks have passed; a failed call
    // leaves it as it was.
    out->width = width;
    out->height = height;
    out->pixels.resize(std::size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = out->pixels.data() + std::size_t(y) * width;
        // Row by row, because the source may have padding and the target has none. The source
        // offset need not be aligned for 32-bit reads, which memcpy does not mind.
        std::memcpy(row, bytes.data() + nl + 1 + std::size_t(y) * stride, std::size_t(width) * 4);
        // Clears the alpha byte so that pixels compare as plain colours: 0xffd03a7c becomes
        // 0xd03a7c.
        for (int x = 0; x < width; ++x)
            row[x] &= 0xffffff;
    }
    return true;
}

// An empty list means either no windows or no complete answer, so callers that expect a window ask
// again until it shows.
std::vector<WindowInfo> KWin::Windows() {
    std::vector<WindowInfo> windows;
    std::vector<std::string> lines;
    if (!Script(
            kWindowsScript, {}, [](const std::string& line) { return line == "end"; }, &lines))
        return windows;
    for (const std::string& line : lines) {
        Json w;
        if (line == "end" || !Json::Parse(line, &w))
            continue;
        WindowInfo info;
        info.title = w["title"].text;
        info.appId = w["appId"].text;
        // Int() rounds to the nearest whole number, since a fractional scale can give fractional
        // logical places: 10.67 becomes 11.
        info.x = w["x"].Int();
        info.y = w["y"].Int();
        info.width = w["width"].Int();
        info.height = w["height"].Int();
        info.decorated = w["decorated"].boolean;
        windows.push_back(std::move(info));
    }
    return windows;
}

// True means that a window was found and asked to close, not that it has gone. lines.back() is
// valid there because Script returns true only after storing the line it ended on.
bool KWin::Close(const std::string& title) {
    std::vector<std::string> lines;
    // The title reaches the script as a string literal, never as code.
    return Script(
               kCloseScript, {{"%TITLE%", JsonQuote(title)}},
               [](const std::string& line) { return line == "closed" || line == "none"; },
               &lines) &&
           lines.back() == "closed";
}

} // namespace

// On failure the object is destroyed on return, which stops the processes it had started, and
// whyNot keeps the reason.
std::unique_ptr<Compositor> StartKWin(const Options& options, std::string* whyNot) {
    auto kwin = std::make_unique<KWin>(options);
    if (!kwin->Start(whyNot))
        return nullptr;
    return kwin;
}

} // namespace wlrig
