// A Wayland compositor of the test's own, started for one test and stopped with it: weston nested
// in a private Xvfb, sway headless, or KWin virtual. Each gives a picture of its output, input
// into it and its view of the windows, through what that compositor offers for it; the backend's
// tests and the rig's self test talk only to this interface.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wlrig {

enum class Kind { Weston, Sway, KWin };
const char* KindName(Kind kind);

struct Options {
    int width = 1024, height = 768; // output size in logical pixels
    double scale = 1.0;             // output scale (1, 2; KWin also 1.5)
    bool xwayland = false;          // start the compositor's XWayland (weston, KWin)
};

struct Picture { // the output as the compositor shows it, device pixels
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels; // top-down rows, 0x00RRGGBB
    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// Where a Wayland window's own content is (its window geometry, without anything the compositor
// draws around it), in output logical pixels; decorated when the compositor draws a title bar or
// border. An X window's place (XWayland) is its frame, the window manager's title bar included.
struct WindowInfo {
    std::string title, appId;
    int x = 0, y = 0, width = 0, height = 0;
    bool decorated = false;
};

class Compositor {
public:
    virtual ~Compositor() = default; // stops the compositor and everything the rig started

    // Starts a compositor of this kind; null with *whyNot set when it cannot run here (a test then
    // skips with that reason). Returns once the compositor answers: its output has the asked size
    // and scale and the rig's input path is connected.
    static std::unique_ptr<Compositor> Start(Kind kind, const Options& options,
                                             std::string* whyNot);

    virtual Kind kind() const = 0;
    // Environment for a client: WAYLAND_DISPLAY (socket name or absolute path) and
    // XDG_RUNTIME_DIR; DISPLAY of its XWayland when Options::xwayland.
    virtual std::string WaylandDisplay() const = 0;
    virtual std::string RuntimeDir() const = 0;
    virtual std::string XDisplay() const { return {}; }
    // Applies WAYLAND_DISPLAY/XDG_RUNTIME_DIR (and DISPLAY, removed without XWayland) to this
    // process's environment, so the library under test, in this process, connects to this
    // compositor.
    void UseInThisProcess() const;

    // Input in output logical coordinates; buttons are Linux BTN_* codes (BTN_LEFT = 0x110);
    // keys are Linux evdev KEY_* codes. Each returns false when the rig could not deliver it.
    virtual bool PointerMove(int x, int y) = 0;
    virtual bool PointerButton(int button, bool down) = 0;
    virtual bool Key(int key, bool down) = 0;
    // The whole output, device pixels.
    virtual bool Screenshot(Picture* out) = 0;
    // The compositor's view of the toplevel windows.
    virtual std::vector<WindowInfo> Windows() = 0;
    // Asks the compositor to close the toplevel with this title (the compositor's close request).
    // False when there is no such window, or when the compositor has no way to ask (weston).
    virtual bool Close(const std::string& title) = 0;
    // Kills the compositor (to test a lost connection); Running() is then false.
    virtual void Kill() = 0;
    virtual bool Running() const = 0;
    // The compositor's own output so far (its log), for a failing test to show.
    virtual std::string Log() const = 0;
};

// Runs pump() until done() or deadlineMs of real time passed; true when done. Tests wait with
// this for what they check, never a fixed sleep.
bool WaitFor(const std::function<bool()>& done, const std::function<void()>& pump,
             int deadlineMs = 5000);

} // namespace wlrig
