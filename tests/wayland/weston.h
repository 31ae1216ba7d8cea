// A compositor of the test's own: weston nested in an Xvfb the test starts, with a config of
// its own (no panel, no idle lock), so that xdotool drives real pointer and keyboard input into
// it and the Xvfb screen is the picture of its output.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/x11/xserver.h"

namespace wlrig {

struct Options {
    int width = 1024, height = 768; // output size in logical pixels
    int scale = 1;                  // output scale
};

// The output as the compositor shows it, device pixels, top-down rows of 0x00RRGGBB.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// The colour of weston's desktop where no window is, as its config sets it.
constexpr std::uint32_t kBackground = 0x00FF00FF;

class Compositor {
public:
    ~Compositor(); // stops the compositor and its X server
    // Starts one; null with *whyNot set when it cannot run here.
    static std::unique_ptr<Compositor> Start(const Options& options, std::string* whyNot);

    const std::string& WaylandDisplay() const { return socket_; }
    const std::string& RuntimeDir() const { return runtime_; }
    // An X server beside it: the one it runs nested in.
    std::string XDisplay() const { return x_.Display(); }
    // Points WAYLAND_DISPLAY and XDG_RUNTIME_DIR of this process at it (DISPLAY unset), so the
    // library under test connects to it.
    void UseInThisProcess() const;

    // Input in output device pixels; buttons are Linux BTN_* codes, keys KEY_* codes.
    bool PointerMove(int x, int y);
    bool PointerButton(int button, bool down);
    bool Key(int key, bool down);
    // Wheel notches, positive away from the user.
    bool PointerWheel(int notches);
    bool Screenshot(Picture* out);
    // Kills the compositor (a lost connection); Running() is then false.
    void Kill();
    bool Running() const;

private:
    Compositor() = default;
    bool Run(const std::string& xdotool);

    veneer::test::XServer x_;
    pid_t pid_ = -1;
    std::string runtime_, socket_;
    bool calibrated_ = false;
    int width_ = 0, height_ = 0;
};

// Runs pump() until done() or deadlineMs of real time passed; true when done.
bool WaitFor(const std::function<bool()>& done, const std::function<void()>& pump,
             int deadlineMs = 5000);

} // namespace wlrig
