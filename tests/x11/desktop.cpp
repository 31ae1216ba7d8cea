/*
 * Starts, watches and ends the processes that the X11 tests run against: a window manager, weston
 * nested in an Xvfb, and programs whose output a test reads. WindowManager and XWaylandStage start
 * their process through Launch and then poll with a deadline until the desktop answers as a ready
 * one does; when that fails, why_ holds the reason. Program forks for itself because it needs a
 * pipe to the child. No thread empties that pipe: output reaches out_ while WaitFor or Wait is
 * running.
 */
#include "desktop.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace veneer::test {
namespace {

using Clock = std::chrono::steady_clock;

// Xlib's default handler ends the process on an X error; with this one a failed request during the
// probing is passed over.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

bool Installed(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// How many items a window property has.
unsigned long PropertyCount(Display* d, Window w, const char* name) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Reads at most 16 units of 32 bits, enough for the counts of 4 and 1 that the callers look
    // for. A property that is not there leaves the count at 0.
    XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 16, False, AnyPropertyType, &actual,
                       &format, &count, &after, &data);
    if (data)
        XFree(data);
    return count;
}

// Ready once it answers: asked for the frame extents of a window of the test's, it sets them.
// Its announcement on the root window comes earlier, while it may still be busy starting up;
// a window mapped before it reads its events would be taken over later and placed by its own
// rules.
bool AnswersFrameExtents(Display* peer, pid_t pid) {
    const Window root = DefaultRootWindow(peer);
    const Window probe = XCreateSimpleWindow(peer, root, 0, 0, 1, 1, 0, 0, 0);
    const Atom request = XInternAtom(peer, "_NET_REQUEST_FRAME_EXTENTS", False);
    const auto end = Clock::now() + std::chrono::seconds(20);
    auto* previous = XSetErrorHandler(IgnoreErrors);
    bool ready = false;
    // waitpid gives 0 while the child runs, so a window manager that exits at once does not cost
    // the full 20 seconds.
    while (!ready && Clock::now() < end && waitpid(pid, nullptr, WNOHANG) == 0) {
        XWindowAttributes a{};
        XGetWindowAttributes(peer, root, &a);
        // One client at a time can select this mask on the root window, so its presence shows that
        // a window manager has taken the display.
        if (a.all_event_masks & SubstructureRedirectMask) {
            XEvent e{};
            e.xclient.type = ClientMessage;
            e.xclient.window = probe;
            e.xclient.message_type = request;
            e.xclient.format = 32;
            XSendEvent(peer, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
            XSync(peer, False);
            // Waits about 200 ms for the four extents (left, right, top, bottom), then goes round
            // to send the request again.
            for (int i = 0; i < 20 && !ready; ++i) {
                ready = PropertyCount(peer, probe, "_NET_FRAME_EXTENTS") == 4;
                if (!ready)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    XDestroyWindow(peer, probe);
    // X errors arrive late. The sync brings in those of the requests above while IgnoreErrors is
    // still the handler, which is process-wide and has to be put back.
    XSync(peer, False);
    XSetErrorHandler(previous);
    return ready;
}

// Starts a program with its output thrown away (window managers talk a lot), DISPLAY and the
// extra environment set.
pid_t Launch(const std::string& display, const std::vector<std::string>& argv,
             const std::vector<std::pair<std::string, std::string>>& env = {}) {
    const pid_t child = fork();
    if (child == 0) {
        EndWithParent();
        setenv("DISPLAY", display.c_str(), 1);
        // A program that prefers Wayland would otherwise go to the session's compositor instead of
        // the display set above. The caller's pairs are set after this and so win over both.
        unsetenv("WAYLAND_DISPLAY");
        for (const auto& [name, value] : env)
            setenv(name.c_str(), value.c_str(), 1);
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when execvp fails. _exit keeps the forked copy from running the parent's
        // exit handlers and flushing its buffered output a second time.
        _exit(127);
    }
    return child;
}

void End(pid_t& pid) {
    StopChild(pid);
    // Forgets the number, so a later Stop or destructor does not pass on one that the system may
    // have given to another process.
    pid = -1;
}

} // namespace

bool WindowManager::Start(Display* peer, const std::string& name) {
    name_ = name;
    if (name_ == "second")
        name_ = Installed("xfwm4") ? "xfwm4" : "metacity";
    std::vector<std::string> argv;
    if (name_ == "openbox")
        argv = {"openbox", "--sm-disable"};
    else if (name_ == "xfwm4")
        argv = {"xfwm4", "--compositor=off", "--sm-client-disable"};
    else if (name_ == "metacity")
        argv = {"metacity", "--sm-disable"};
    // A name that matches none of the above leaves argv empty and is reported in the same way as a
    // missing program.
    if (argv.empty() || !Installed(argv[0])) {
        why_ = name_ + " is not installed";
        return false;
    }
    pid_ = Launch(DisplayString(peer), argv);
    if (!AnswersFrameExtents(peer, pid_)) {
        why_ = name_ + " did not start";
        Stop();
        return false;
    }
    return true;
}

void WindowManager::Stop() {
    End(pid_);
}

bool XWaylandStage::Start(int width, int height) {
    if (!Installed("weston")) {
        why_ = "weston is not installed";
        return false;
    }
    // The outer screen is larger than weston's output, so that the pointer can enter weston's
    // window: only then does weston take the pointer's place from it, and not from nowhere.
    if (!outer_.Start(width + 64, height + 64)) {
        why_ = outer_.Why();
        return false;
    }
    char dir[] = "/tmp/veneer-weston-XXXXXX";
    if (!mkdtemp(dir)) {
        why_ = "no directory for weston";
        return false;
    }
    dir_ = dir;
    // A desktop of one colour, with nothing that comes and goes by itself.
    std::ofstream(dir_ + "/weston.ini") << "[core]\nidle-time=0\nrequire-input=false\n"
                                           "[shell]\npanel-position=none\nlocking=false\n"
                                           "background-color=0xff336699\nanimation=none\n"
                                           "startup-animation=none\nclose-animation=none\n"
                                           "focus-animation=none\n";
    const std::string log = dir_ + "/weston.log";
    weston_ = Launch(outer_.Display(),
                     {"weston", "--backend=x11-backend.so", "--use-pixman", "--xwayland",
                      "--width=" + std::to_string(width), "--height=" + std::to_string(height),
                      "--config=" + dir_ + "/weston.ini", "--socket=veneer-test",
                      "--log=" + log},
                     {{"XDG_RUNTIME_DIR", dir_}});
    // weston names its X display in its log; XWayland starts with the first client.
    const std::string mark = "xserver listening on display ";
    // One deadline for all three waits below: the display name, the window manager's announcement
    // and the placed window. Time spent on one is gone for the next.
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (display_.empty() && Clock::now() < end && waitpid(weston_, nullptr, WNOHANG) == 0) {
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        const std::string all = text.str();
        if (const auto at = all.find(mark); at != std::string::npos) {
            const auto stop = all.find_first_of("\r\n", at);
            // The name counts only once its line has ended: the log may be read while it is being
            // written, and \":1\" could be the beginning of \":12\".
            if (stop != std::string::npos)
                display_ = all.substr(at + mark.size(), stop - at - mark.size());
        }
        if (display_.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (display_.empty()) {
        why_ = "weston did not start its X server";
        Stop();
        return false;
    }
    // Ready once weston's window manager announces itself on XWayland's root, and once a
    // window of the test's stands where it asked on both sides: windows that come while
    // weston's shell is still starting keep their frame's X place at the corner of the screen.
    ::Display* d = XOpenDisplay(display_.c_str());
    bool ready = false;
    while (d && !ready && Clock::now() < end) {
        ready = PropertyCount(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK") == 1;
        if (!ready)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (bool placed = false; d && ready && !placed && Clock::now() < end;) {
        // Each round maps a new window, because one that was placed wrongly while the shell was
        // starting may stay so. A round polls for about half a second, 25 times 20 ms.
        const Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 40, 40, 20, 20, 0, 0, 0);
        XSizeHints hints{};
        hints.flags = USPosition | PPosition;
        hints.x = hints.y = 40;
        XSetWMNormalHints(d, probe, &hints);
        const Atom motif = XInternAtom(d, "_MOTIF_WM_HINTS", False);
        // The 2 marks the decorations field as set, and the 0 in that field asks for no frame, so
        // no title bar shifts the window from 40, 40. Xlib takes 32-bit property items as longs,
        // whatever the size of a long.
        const long undecorated[5] = {2, 0, 0, 0, 0};
        XChangeProperty(d, probe, motif, motif, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(undecorated), 5);
        XMapWindow(d, probe);
        XSync(d, False);
        for (int i = 0; i < 25 && !placed; ++i) {
            int x = 0, y = 0;
            Window child = 0;
            // Translated to the root, since a window's own x and y are relative to its parent,
            // which may be a frame.
            XTranslateCoordinates(d, probe, DefaultRootWindow(d), 0, 0, &x, &y, &child);
            XWindowAttributes a{};
            XGetWindowAttributes(d, probe, &a);
            placed = a.map_state == IsViewable && x == 40 && y == 40;
            if (!placed)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        XDestroyWindow(d, probe);
        XSync(d, False);
    }
    if (d)
        XCloseDisplay(d);
    if (!ready) {
        why_ = "weston's X window manager did not start";
        Stop();
        return false;
    }
    // The pointer comes in from outside weston's window.
    outer_.Run("xdotool mousemove " + std::to_string(width + 32) + " " +
               std::to_string(height + 32) + " mousemove " + std::to_string(width / 2) +
               " " + std::to_string(height / 2));
    return true;
}

void XWaylandStage::Stop() {
    // weston ends before the server it draws on, and its directory goes last because its log and
    // socket are in there. An empty display_ is what makes a later Start wait for the new name.
    End(weston_);
    outer_.Stop();
    if (!dir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
        dir_.clear();
    }
    display_.clear();
}

long CpuMsOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The name in parentheses may hold spaces; the fields after it are fixed.
    const auto close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    // Skips the parenthesis and the space after it, so the first field read is number 3. Fields 14
    // and 15 are the user and system time in clock ticks; at 100 ticks a second, 25 ticks make 250
    // ms.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            user = std::stol(field);
        if (i == 15)
            system = std::stol(field);
    }
    return (user + system) * 1000 / sysconf(_SC_CLK_TCK);
}

Program::~Program() {
    End(pid_);
    if (fd_ >= 0)
        close(fd_);
}

bool Program::Start(const std::string& display, const std::vector<std::string>& argv,
                    const std::vector<std::pair<std::string, std::string>>& env) {
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    pid_ = fork();
    if (pid_ == 0) {
        EndWithParent();
        close(fds[0]);
        setenv("DISPLAY", display.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        for (const auto& [name, value] : env)
            setenv(name.c_str(), value.c_str(), 1);
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        // execv does not search PATH, so argv[0] has to be a path.
        execv(args[0], args.data());
        _exit(127);
    }
    // The parent's copy of the write end has to go, or the read end would never report the end of
    // the output.
    close(fds[1]);
    fd_ = fds[0];
    // True means that the fork worked. A program that could not be executed shows up later, as
    // exit status 127 from Wait.
    return pid_ > 0;
}

void Program::Read(int timeoutMs) {
    pollfd p{fd_, POLLIN, 0};
    if (fd_ < 0 || poll(&p, 1, timeoutMs) <= 0)
        return;
    char buffer[4096];
    // One read of up to 4096 bytes. End of file or an error closes the pipe, and fd_ at -1 then
    // tells WaitFor and Wait that nothing more will come.
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n > 0)
        out_.append(buffer, static_cast<std::size_t>(n));
    else {
        close(fd_);
        fd_ = -1;
    }
}

bool Program::WaitFor(const std::string& text, std::size_t from, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    // Text that has already been read is found without waiting. Passing the output's size from
    // before an action as from keeps older matches out.
    while (out_.find(text, from) == std::string::npos && Clock::now() < end && fd_ >= 0)
        Read(20);
    return out_.find(text, from) != std::string::npos;
}

int Program::Wait(std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    int status = 0;
    while (pid_ > 0 && Clock::now() < end) {
        // Reading goes on during the wait, because a program that fills the pipe would block and
        // never end.
        Read(10);
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            // The program can leave output in the pipe when it exits; this reads on until end of
            // file, so Output() is complete.
            while (fd_ >= 0)
                Read(100);
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
    }
    return -1;
}

long Program::CpuMs() const {
    return CpuMsOf(pid_);
}

} // namespace veneer::test
