// An X server of the test's own: Xvfb on a display number it picks itself (-displayfd), so
// that tests never touch the user's display and never race another run for a number.
#pragma once

#include <sys/types.h>

#include <string>

namespace veneer::test {

// In a child the tests start: it gets SIGTERM when the test program ends, however it ends, so
// that no server or desktop outlives a crashed test.
void EndWithParent();
// Ends a child the tests started: SIGTERM, and SIGKILL when it has not ended a few seconds later
// (xfwm4 can deadlock in its own SIGTERM handler).
void StopChild(pid_t pid);

class XServer {
public:
    XServer() = default;
    ~XServer() { Stop(); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Starts Xvfb with one screen of that size (24-bit); false, with the reason in Why(),
    // when it cannot start.
    bool Start(int width, int height);
    void Stop();
    // ":N", for DISPLAY.
    const std::string& Display() const { return display_; }
    const std::string& Why() const { return why_; }
    pid_t Pid() const { return pid_; }

    // Runs a program against this display and waits for it; its exit status.
    int Run(const std::string& command) const;
    // Starts a program against this display in the background (a window manager).
    pid_t Spawn(const std::string& command) const;

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string why_;
};

} // namespace veneer::test
