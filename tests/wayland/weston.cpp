/*
 * Runs weston as a child process nested in a private X server and drives it from outside: input
 * goes in as xdotool commands, pictures are read off the X root window. Start builds the pieces in
 * order (X server, runtime directory, config, child process) and hands the object out only once
 * the socket answers and the background is on screen. The device pixel size set there also bounds
 * the screenshots and the pointer calibration. The destructor takes the pieces down again, whether
 * Start finished or gave up halfway.
 */
#include "weston.h"

#include <fcntl.h>
#include <linux/input-event-codes.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace wlrig {
namespace {

// A socket file alone does not prove that anyone is listening, so this makes a real connection and
// drops it at once.
bool Answers(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must fit with its terminating null, because the copy below takes size() + 1 bytes.
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool ok = fd >= 0 &&
                    connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        close(fd);
    return ok;
}

// xdotool's name for a key.
const char* KeyName(int key) {
    // A key missing here gives null, and Key then returns false without running xdotool.
    switch (key) {
    case KEY_SPACE:
        return "space";
    case KEY_LEFT:
        return "Left";
    case KEY_RIGHT:
        return "Right";
    case KEY_UP:
        return "Up";
    case KEY_DOWN:
        return "Down";
    case KEY_ESC:
        return "Escape";
    case KEY_ENTER:
        return "Return";
    case KEY_LEFTSHIFT:
        return "Shift_L";
    case KEY_LEFTCTRL:
        return "Control_L";
    case KEY_A:
        return "a";
    case KEY_Q:
        return "q";
    case KEY_S:
        return "s";
    case KEY_L:
        return "l";
    default:
        return nullptr;
    }
}

} // namespace

// Each early return after the object exists destroys it, which undoes what was set up so far; a
// pid_ of -1 and an empty runtime_ tell the destructor what to skip.
std::unique_ptr<Compositor> Compositor::Start(const Options& options, std::string* whyNot) {
    if (std::system("command -v weston >/dev/null 2>&1") != 0) {
        *whyNot = "weston is not installed";
        return nullptr;
    }
    std::unique_ptr<Compositor> c(new Compositor);
    // The X screen is sized in device pixels while weston gets the logical size and the scale:
    // 1024 x 768 at scale 2 needs a screen of 2048 x 1536.
    const int width = options.width * options.scale, height = options.height * options.scale;
    c->width_ = width;
    c->height_ = height;
    if (!c->x_.Start(width, height)) {
        *whyNot = c->x_.Why();
        return nullptr;
    }
    // mkdtemp writes the final name over the X's, so this has to be a writable array.
    char dir[] = "/tmp/veneer-weston-XXXXXX";
    if (!mkdtemp(dir)) {
        *whyNot = "no runtime directory";
        return nullptr;
    }
    c->runtime_ = dir;
    // A fixed name is enough, since the socket lies in a runtime directory made for this instance.
    c->socket_ = "wayland-veneer";
    {
        // No panel (whose place would take part of the screen), no idle lock (whose screen
        // would cover the windows after a few minutes), a background of one colour.
        std::ofstream ini(c->runtime_ + "/weston.ini");
        char colour[16];
        std::snprintf(colour, sizeof colour, "0xff%06x", kBackground & 0xFFFFFF);
        ini << "[core]\nidle-time=0\n[shell]\npanel-position=none\nlocking=false\n"
               "background-color="
            << colour << "\nanimation=none\nstartup-animation=none\nclose-animation=none\n"
                         "focus-animation=none\n[keyboard]\nkeymap_layout=us\n";
    }
    // The config stream went out of scope above, so the file is written and closed before weston
    // is started to read it.
    const std::string display = c->x_.Display();
    const std::string config = "--config=" + c->runtime_ + "/weston.ini";
    const std::string socket = "--socket=" + c->socket_;
    const std::string w = "--width=" + std::to_string(options.width);
    const std::string h = "--height=" + std::to_string(options.height);
    const std::string s = "--scale=" + std::to_string(options.scale);
    const std::string log = c->runtime_ + "/weston.log";
    c->pid_ = fork();
    if (c->pid_ == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", c->runtime_.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        // execlp returns only when it fails. _exit then ends the child without running the exit
        // handlers or flushing the stdio buffers it inherited from the test.
        execlp("weston", "weston", "--backend=x11-backend.so", "--use-pixman", socket.c_str(),
               config.c_str(), w.c_str(), h.c_str(), s.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Ready once its socket answers and its desktop is drawn.
    Compositor* self = c.get();
    // A socket that answers may still have a blank screen behind it, so the middle pixel must also
    // show the configured background. Polls every 20 ms for up to 20 seconds.
    const bool up = WaitFor(
        [&] {
            if (!self->Running() || !Answers(self->runtime_ + "/" + self->socket_))
                return false;
            Picture p;
            return self->Screenshot(&p) && p.At(width / 2, height / 2) == kBackground;
        },
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }, 20000);
    if (!up) {
        *whyNot = "weston did not start (see " + log + ")";
        return nullptr;
    }
    return c;
}

// Weston goes before the X server it draws on, and the directory with its socket and log goes
// last. The error code overload keeps a failed removal from throwing out of the destructor.
Compositor::~Compositor() {
    Kill();
    x_.Stop();
    if (!runtime_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(runtime_, ec);
    }
}

void Compositor::UseInThisProcess() const {
    setenv("WAYLAND_DISPLAY", socket_.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    unsetenv("DISPLAY");
    // libwayland prefers an inherited WAYLAND_SOCKET over WAYLAND_DISPLAY, so it must not be left
    // set.
    unsetenv("WAYLAND_SOCKET");
}

bool Compositor::Run(const std::string& xdotool) {
    return x_.Run("xdotool " + xdotool) == 0;
}

bool Compositor::PointerMove(int x, int y) {
    // The compositor's pointer follows the X pointer's motion over its window: from the two
    // opposite corners they agree.
    if (!calibrated_) {
        // Done once per compositor; if xdotool fails the flag stays false and the next move tries
        // again.
        if (!Run("mousemove 0 0 mousemove " + std::to_string(width_ - 1) + " " +
                 std::to_string(height_ - 1) + " mousemove 0 0"))
            return false;
        calibrated_ = true;
    }
    return Run("mousemove " + std::to_string(x) + " " + std::to_string(y));
}

bool Compositor::PointerButton(int button, bool down) {
    // X numbers the buttons 1 left, 2 middle, 3 right; 0 marks a code that is not supported.
    const int x = button == BTN_LEFT ? 1 : button == BTN_MIDDLE ? 2 : button == BTN_RIGHT ? 3 : 0;
    if (!x)
        return false;
    return Run(std::string(down ? "mousedown " : "mouseup ") + std::to_string(x));
}

bool Compositor::PointerWheel(int notches) {
    std::string line;
    // X reports the wheel as clicks of button 4 (up) and 5 (down), one per notch: -2 becomes "
    // click 5 click 5".
    for (int i = 0; i < std::abs(notches); ++i)
        line += notches > 0 ? " click 4" : " click 5";
    return Run(line);
}

bool Compositor::Key(int key, bool down) {
    const char* name = KeyName(key);
    return name && Run(std::string(down ? "keydown " : "keyup ") + name);
}

bool Compositor::Screenshot(Picture* out) {
    Display* d = XOpenDisplay(x_.Display().c_str());
    if (!d)
        return false;
    XImage* img = XGetImage(d, DefaultRootWindow(d), 0, 0, static_cast<unsigned>(width_),
                            static_cast<unsigned>(height_), AllPlanes, ZPixmap);
    if (!img) {
        XCloseDisplay(d);
        return false;
    }
    out->width = width_;
    out->height = height_;
    out->pixels.resize(static_cast<std::size_t>(width_) * height_);
    // With this layout a row can be read as whole 32-bit pixels; otherwise XGetPixel fetches them
    // one by one. Either way the mask clears the top byte, so values compare equal to 0x00RRGGBB
    // constants.
    const bool direct = img->bits_per_pixel == 32 && img->red_mask == 0xFF0000 &&
                        img->green_mask == 0xFF00 && img->blue_mask == 0xFF;
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(img->data + y * img->bytes_per_line);
        for (int x = 0; x < width_; ++x)
            out->pixels[static_cast<std::size_t>(y) * width_ + x] =
                (direct ? row[x] : static_cast<std::uint32_t>(XGetPixel(img, x, y))) & 0xFFFFFF;
    }
    XDestroyImage(img);
    XCloseDisplay(d);
    return true;
}

// Waits for the killed child so that no zombie stays, then forgets the pid, which makes a second
// call, such as the destructor's, do nothing.
void Compositor::Kill() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
}

bool Compositor::Running() const {
    // With WNOHANG, waitpid gives 0 only while the child is still running.
    return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0;
}

bool WaitFor(const std::function<bool()>& done, const std::function<void()>& pump,
             int deadlineMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    while (std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        pump();
    }
    // One last look after the final pump. With a deadline of 0 the loop is skipped, so done() is
    // asked once and pump() is not called.
    return done();
}

} // namespace wlrig
