// Desktops for the X11 tests: a window manager on the suite's server (openbox, and a second,
// mainstream one), and XWayland under weston nested in an Xvfb of its own, where pointer input
// goes to the outer server and reaches the library through the compositor.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "xserver.h"

#include <X11/Xlib.h>

namespace veneer::test {

// A window manager on the suite's server for as long as this lives.
class WindowManager {
public:
    WindowManager() = default;
    ~WindowManager() { Stop(); }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Starts the named one (openbox, xfwm4, metacity; "second": xfwm4, else metacity) on the
    // display peer is connected to, and waits until it manages windows; false, with the reason
    // in Why(), when it cannot.
    bool Start(Display* peer, const std::string& name = "openbox");
    void Stop();
    const std::string& Name() const { return name_; }
    pid_t Pid() const { return pid_; }
    const std::string& Why() const { return why_; }

private:
    pid_t pid_ = -1;
    std::string name_;
    std::string why_;
};

// weston with its X server: an Xvfb of its own (the screen as the user sees it, and where the
// pointer is moved), weston in a window filling its top-left corner, and weston's XWayland
// display, where the library's windows go.
class XWaylandStage {
public:
    // weston's desktop, where no window is.
    static constexpr unsigned long kBackground = 0x336699;

    XWaylandStage() = default;
    ~XWaylandStage() { Stop(); }
    XWaylandStage(const XWaylandStage&) = delete;
    XWaylandStage& operator=(const XWaylandStage&) = delete;

    // Starts it with weston's output width x height; false, with the reason in Why(), when it
    // cannot.
    bool Start(int width, int height);
    void Stop();
    // Where the library's windows go (XWayland) and where input and the picture are (the
    // outer Xvfb).
    const std::string& Display() const { return display_; }
    const std::string& Outer() const { return outer_.Display(); }
    const std::string& Why() const { return why_; }

private:
    XServer outer_;
    pid_t weston_ = -1;
    std::string dir_;
    std::string display_;
    std::string why_;
};

// A program of the test's running on a display, its output read as it comes: the demo player.
class Program {
public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Starts argv with DISPLAY and the extra environment set; standard output and error both
    // go to Output().
    bool Start(const std::string& display, const std::vector<std::string>& argv,
               const std::vector<std::pair<std::string, std::string>>& env = {});
    // Reads what the program said until text is in it (after from), or the time is up.
    bool WaitFor(const std::string& text, std::size_t from = 0,
                 std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Waits for the program to end: its exit status, -1 when it was ended by a signal or is
    // still running when the time is up.
    int Wait(std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Its processor time so far (user and system), in milliseconds.
    long CpuMs() const;
    pid_t Pid() const { return pid_; }
    const std::string& Output() const { return out_; }

private:
    void Read(int timeoutMs);
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string out_;
};

// The processor time a process has used so far (user and system), in milliseconds.
long CpuMsOf(pid_t pid);

} // namespace veneer::test
