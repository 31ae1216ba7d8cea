// The Wayland backend: real windows on a Wayland compositor. This file opens the connection,
// binds the globals, follows the outputs and their scale, and answers the clock and the
// screen; wl_windows.cpp gives windows their surfaces, wl_buffers.cpp carries pictures to
// them, wl_input.cpp and wl_keyboard.cpp carry the compositor's events back, wl_cursor.cpp
// shows the cursor and wl_movesize.cpp hands moves and sizes to the compositor.
//
// A Wayland client is never told where its windows are, and cannot say where they go: the
// library keeps the places its application gives, and maps the surface-local input it gets
// through them.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "fractional-scale-v1-client.h"
#include "veneer/platform/backend/internal/backend.h"
#include "veneer/platform/backend/wayland/internal/wayland.h"
#include "veneer/platform/winsys/window.h"
#include "viewporter-client.h"
#include "xdg-decoration-unstable-v1-client.h"
#include "xdg-output-unstable-v1-client.h"
#include "xdg-shell-client.h"

namespace veneer::backend::wl {

// The one Connection the whole backend shares, built on first use. Open fills it through the
// registry events, and Disconnect puts a default one in its place by assignment, so a reference
// from here stays valid across a reconnect while the pointers read through it do not. A non-null
// display is what Open and Close take as the sign of being connected.
Connection& C() {
    static Connection connection;
    return connection;
}

// Null for a handle without an entry; the lookup adds none. byHandle owns the window, so the
// pointer lasts only as long as its entry.
WlWin* Find(HWND hwnd) {
    auto it = C().byHandle.find(hwnd);
    return it == C().byHandle.end() ? nullptr : it->second.get();
}

WlWin* FindSurface(wl_surface* surface) {
    auto it = C().bySurface.find(surface);
    return it == C().bySurface.end() ? nullptr : it->second;
}

// Unlike wall-clock time, this does not jump when the system's date is set. The seconds are
// widened to 64 bits before the multiplication.
std::uint64_t MonotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
           static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
}

// Marks the connection lost on every call, but reports and quits only on the first. Disconnect's
// reset clears both flags, so a later connection can report its own failure.
void Lost() {
    Connection& c = C();
    c.lost = true;
    if (c.lostReported)
        return;
    c.lostReported = true;
    const int error = c.display ? wl_display_get_error(c.display) : 0;
    // EPIPE and ECONNRESET only mean that the other end hung up, as does no recorded error; those
    // get the plain message, without strerror's text.
    if (error && error != EPIPE && error != ECONNRESET)
        std::fprintf(stderr, "veneer: the Wayland connection failed: %s\n", std::strerror(error));
    else
        std::fprintf(stderr, "veneer: the Wayland compositor closed the connection\n");
    // The application cannot go on without its windows; its loop ends with a failure.
    PostQuitMessage(EXIT_FAILURE);
}

void Flush() {
    Connection& c = C();
    if (c.lost)
        return;
    // EAGAIN means the socket is full, not broken: the requests stay in libwayland's buffer for a
    // later flush.
    if (wl_display_flush(c.display) < 0 && errno != EAGAIN)
        Lost();
}

namespace {

// Rounds a / b to the nearest integer for b > 0, halves away from zero.
int RoundDiv(long long a, long long b) {
    // Integer division truncates towards zero, so a negative a is negated first to round like its
    // positive twin: 5 / 2 gives 6 / 2 = 3, and -5 / 2 gives -3. Adding b / 2 to -5 directly would
    // give -4 / 2 = -2.
    return static_cast<int>(a >= 0 ? (a + b / 2) / b : -((-a + b / 2) / b));
}

// Rounds down for b > 0, below zero too: -1 / 256 gives -(256 / 256) = -1, where plain division
// gives 0. Points just left of or above a surface thus do not land on its first pixel.
long long FloorDiv(long long a, long long b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

// The scales cancel unless VENEER_SCALE sets them apart: with device 240 and output 180, 100 skin
// pixels are 24000 / 180 = 133 logical ones.
int ToLogical(int skin) {
    const Connection& c = C();
    return RoundDiv(static_cast<long long>(skin) * c.device, c.output);
}

// The 256 takes out the eight fraction bits. With output 180 and device 240, 10.0 logical (2560)
// is 460800 / 61440 = 7.5, so skin pixel 7. The product is 64-bit, as it could overflow an int.
int FixedToSkin(int fixed) {
    const Connection& c = C();
    return static_cast<int>(FloorDiv(static_cast<long long>(fixed) * c.output, 256LL * c.device));
}

// At a fractional scale skin pixels differ in width: with device 150, the edges 0, 1, 2 fall on 0,
// 1, 3, so the first pixel is one device pixel wide and the second two.
int ToDevice(int skin) {
    return RoundDiv(static_cast<long long>(skin) * C().device, kScaleUnit);
}

int BufferScale() {
    const Connection& c = C();
    // Output 240 with device 240 gives 2, and output 120 with device 360 gives 1. Output 240 with
    // device 120 fails the second test, since a skin pixel would be half a logical one.
    if (c.output % kScaleUnit == 0 && c.device % c.output == 0)
        return c.output / kScaleUnit;
    // Zero is only of use with a viewport; without a viewporter the answer is 1, the protocol's
    // own default.
    return c.viewporter ? 0 : 1;
}

namespace {

// VENEER_SCALE: 1, 2 or 3; anything else is refused rather than guessed.
bool ReadScale(int* scale) {
    // Unset and empty both give 0, which UpdateScales reads as following the output. On refusal
    // *scale is left untouched.
    const char* text = std::getenv("VENEER_SCALE");
    if (!text || !*text) {
        *scale = 0;
        return true;
    }
    // The second character must end the string, so "10" and "2x" are refused too.
    if ((text[0] == '1' || text[0] == '2' || text[0] == '3') && text[1] == '\0') {
        *scale = text[0] - '0';
        return true;
    }
    std::fprintf(stderr, "veneer: VENEER_SCALE must be 1, 2 or 3, not \"%s\"\n", text);
    return false;
}

// The output scale in 120ths: the compositor's fractional preference where it gives one (it
// needs the viewport to size surfaces), else the largest integer scale of the outputs.
int OutputScale() {
    const Connection& c = C();
    if (c.preferredFractional > 0 && c.viewporter)
        return c.preferredFractional;
    // Starting from 1 gives 120 even with no outputs, which keeps the divisor in ToLogical above
    // zero.
    int scale = 1;
    for (const auto& o : c.outputs)
        scale = std::max(scale, o->scale);
    return scale * kScaleUnit;
}

// Recomputes both scales; true when either changed.
bool UpdateScales() {
    Connection& c = C();
    const int output = OutputScale();
    // A forced scale fixes only the device side; output still follows the compositor.
    // VENEER_SCALE=2 on a scale 1 output gives device 240 and output 120.
    const int device = c.forcedScale ? c.forcedScale * kScaleUnit : output;
    if (output == c.output && device == c.device)
        return false;
    c.output = output;
    c.device = device;
    return true;
}

// Position and size come as separate events, so a move keeps the extent known so far, which is
// zero until XdgOutputSize has run.
void XdgOutputPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y) {
    auto* o = static_cast<Output*>(data);
    const LONG w = o->logical.right - o->logical.left, h = o->logical.bottom - o->logical.top;
    o->logical = RECT{x, y, x + w, y + h};
}
// Only a positive size makes the logical area count; until then LogicalScreen works from the mode
// and scale.
void XdgOutputSize(void* data, zxdg_output_v1*, int32_t width, int32_t height) {
    auto* o = static_cast<Output*>(data);
    o->logical.right = o->logical.left + width;
    o->logical.bottom = o->logical.top + height;
    o->haveLogical = width > 0 && height > 0;
}
void XdgOutputDone(void*, zxdg_output_v1*) {}
void XdgOutputName(void*, zxdg_output_v1*, const char*) {}
void XdgOutputDescription(void*, zxdg_output_v1*, const char*) {}
const zxdg_output_v1_listener kXdgOutputListener = {XdgOutputPosition, XdgOutputSize,
                                                    XdgOutputDone, XdgOutputName,
                                                    XdgOutputDescription};

void OutputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                    const char*, int32_t) {}
// A compositor may list modes that are not in use; only the current one tells the output's size.
void OutputMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    auto* o = static_cast<Output*>(data);
    if (flags & WL_OUTPUT_MODE_CURRENT) {
        o->modeWidth = width;
        o->modeHeight = height;
    }
}
// Closes a batch of output events. The scale stored by OutputScaleEvent takes effect here, so a
// batch redraws the windows at most once.
void OutputDone(void*, wl_output*) {
    if (UpdateScales())
        ScaleChanged();
}
void OutputScaleEvent(void* data, wl_output*, int32_t factor) {
    static_cast<Output*>(data)->scale = std::clamp(factor, 1, 8);
}
// Name and description belong to version 4 of wl_output and Global binds at most version 2; the
// stubs just fill the listener.
void OutputName(void*, wl_output*, const char*) {}
void OutputDescription(void*, wl_output*, const char*) {}
const wl_output_listener kOutputListener = {OutputGeometry, OutputMode,      OutputDone,
                                            OutputScaleEvent, OutputName,    OutputDescription};

// Globals come in no fixed order, so this runs both when an output appears and when the manager
// does. Whichever comes second creates the object, and the xdgOutput test prevents a second one.
void AddXdgOutput(Output& o) {
    Connection& c = C();
    if (!c.outputManager || o.xdgOutput)
        return;
    o.xdgOutput = zxdg_output_manager_v1_get_xdg_output(c.outputManager, o.output);
    zxdg_output_v1_add_listener(o.xdgOutput, &kXdgOutputListener, &o);
}

// A compositor may treat a client that leaves pings unanswered as hung. The pong is only queued
// here and goes out with the next flush.
void Ping(void*, xdg_wm_base* base, uint32_t serial) {
    xdg_wm_base_pong(base, serial);
}
const xdg_wm_base_listener kWmBaseListener = {Ping};

void SeatCapabilitiesEvent(void*, wl_seat*, uint32_t capabilities) {
    SeatCapabilities(capabilities);
}
void SeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeatListener = {SeatCapabilitiesEvent, SeatName};

// Binding above the offered version is a protocol error, and binding above the wanted one could
// bring events the listeners have no entry for. The cast is unchecked: T must be the type iface
// describes.
template <typename T>
T* Bind(wl_registry* registry, uint32_t name, const wl_interface* iface, uint32_t offered,
        uint32_t wanted) {
    return static_cast<T*>(wl_registry_bind(registry, name, iface, std::min(offered, wanted)));
}

void Global(void*, wl_registry* registry, uint32_t name, const char* iface, uint32_t version) {
    Connection& c = C();
    const auto is = [iface](const wl_interface& i) { return std::strcmp(iface, i.name) == 0; };
    if (is(wl_compositor_interface) && version >= 4) {
        // damage_buffer needs version 4.
        c.compositor = Bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
    } else if (is(wl_subcompositor_interface)) {
        c.subcompositor =
            Bind<wl_subcompositor>(registry, name, &wl_subcompositor_interface, version, 1);
    } else if (is(wl_shm_interface)) {
        c.shm = Bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
    } else if (is(wl_seat_interface) && !c.seat) {
        // The first seat is the one used; later ones fail the test above and are ignored.
        c.seat = Bind<wl_seat>(registry, name, &wl_seat_interface, version, 7);
        wl_seat_add_listener(c.seat, &kSeatListener, nullptr);
    } else if (is(wl_output_interface)) {
        // On the heap because the listeners keep its address, which must survive the vector
        // growing.
        auto o = std::make_unique<Output>();
        o->name = name;
        // Version 2 is what brings the scale and done events that the scale handling rests on.
        o->output = Bind<wl_output>(registry, name, &wl_output_interface, version, 2);
        wl_output_add_listener(o->output, &kOutputListener, o.get());
        AddXdgOutput(*o);
        c.outputs.push_back(std::move(o));
    } else if (is(xdg_wm_base_interface)) {
        c.wmBase = Bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 2);
        xdg_wm_base_add_listener(c.wmBase, &kWmBaseListener, nullptr);
    } else if (is(zxdg_decoration_manager_v1_interface)) {
        c.decorations = Bind<zxdg_decoration_manager_v1>(
            registry, name, &zxdg_decoration_manager_v1_interface, version, 1);
    } else if (is(zxdg_output_manager_v1_interface)) {
        c.outputManager = Bind<zxdg_output_manager_v1>(
            registry, name, &zxdg_output_manager_v1_interface, version, 2);
        // Outputs announced before the manager get their xdg_output now.
        for (auto& o : c.outputs)
            AddXdgOutput(*o);
    } else if (is(wp_viewporter_interface)) {
        c.viewporter = Bind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
    } else if (is(wp_fractional_scale_manager_v1_interface)) {
        c.fractionalScales = Bind<wp_fractional_scale_manager_v1>(
            registry, name, &wp_fractional_scale_manager_v1_interface, version, 1);
    }
}

void FreeOutput(Output& o) {
    if (o.xdgOutput)
        zxdg_output_v1_destroy(o.xdgOutput);
    if (o.output)
        wl_output_destroy(o.output);
}

// The name may be that of any global, but only outputs are followed; the rest are ignored.
void GlobalRemove(void*, wl_registry*, uint32_t name) {
    Connection& c = C();
    auto it = std::find_if(c.outputs.begin(), c.outputs.end(),
                           [name](const auto& o) { return o->name == name; });
    if (it == c.outputs.end())
        return;
    // Output has no destructor of its own, so the protocol objects must go before the erase;
    // otherwise their listeners would keep a pointer to freed memory.
    FreeOutput(**it);
    c.outputs.erase(it);
    // The output that left may have set the maximum: with scales 1 and 2, losing the second takes
    // the output scale from 240 to 120.
    if (UpdateScales())
        ScaleChanged();
}

const wl_registry_listener kRegistryListener = {Global, GlobalRemove};

// Undoes Open from any point after the connect, hence the null tests. Objects made from a global
// go before it, and the display goes last because destroying the others still uses it. Windows
// must be gone already, which Close sees to.
void Disconnect() {
    Connection& c = C();
    ReleaseKeyboard();
    ReleaseSeat();
    FreeCursors();
    for (auto& o : c.outputs)
        FreeOutput(*o);
    if (c.fractionalScales)
        wp_fractional_scale_manager_v1_destroy(c.fractionalScales);
    if (c.viewporter)
        wp_viewporter_destroy(c.viewporter);
    if (c.outputManager)
        zxdg_output_manager_v1_destroy(c.outputManager);
    if (c.decorations)
        zxdg_decoration_manager_v1_destroy(c.decorations);
    if (c.wmBase)
        xdg_wm_base_destroy(c.wmBase);
    if (c.seat)
        wl_seat_destroy(c.seat);
    if (c.shm)
        wl_shm_destroy(c.shm);
    if (c.subcompositor)
        wl_subcompositor_destroy(c.subcompositor);
    if (c.compositor)
        wl_compositor_destroy(c.compositor);
    if (c.registry)
        wl_registry_destroy(c.registry);
    if (c.display) {
        // Sends the queued destroy requests while there is still a compositor to read them.
        if (!c.lost)
            wl_display_flush(c.display);
        wl_display_disconnect(c.display);
    }
    // Also clears the scales, input state and lost flags, so that a later Open starts afresh.
    c = Connection{};
}

bool Open() {
    Connection& c = C();
    if (c.display)
        return true;
    // Read before connecting, so a bad value fails with nothing to undo.
    int scale = 0;
    if (!ReadScale(&scale))
        return false;
    const char* name = std::getenv("WAYLAND_DISPLAY");
    if (!name || !*name) {
        std::fprintf(stderr, "veneer: the wayland backend needs a Wayland compositor, and "
                             "WAYLAND_DISPLAY is not set\n");
        return false;
    }
    // Null lets libwayland read the environment itself, WAYLAND_SOCKET before WAYLAND_DISPLAY;
    // name serves only the messages here.
    c.display = wl_display_connect(nullptr);
    if (!c.display) {
        std::fprintf(stderr, "veneer: cannot connect to the Wayland compositor \"%s\"\n", name);
        return false;
    }
    // Must precede the round trips: output events arriving in them already run UpdateScales, which
    // reads it.
    c.forcedScale = scale;
    c.registry = wl_display_get_registry(c.display);
    wl_registry_add_listener(c.registry, &kRegistryListener, nullptr);
    // The globals, then what the outputs and the seat say of themselves.
    if (wl_display_roundtrip(c.display) < 0 || wl_display_roundtrip(c.display) < 0) {
        std::fprintf(stderr, "veneer: the Wayland compositor \"%s\" closed the connection\n", name);
        // Besides freeing, this sets display back to null; otherwise the next Open would return
        // true at once.
        Disconnect();
        return false;
    }
    // Names the first required global that is absent. The others, such as the viewporter or
    // decorations, may stay null.
    const char* missing = !c.compositor      ? "wl_compositor (version 4)"
                          : !c.subcompositor ? "wl_subcompositor"
                          : !c.shm           ? "wl_shm"
                          : !c.wmBase        ? "xdg_wm_base"
                                             : nullptr;
    if (missing) {
        std::fprintf(stderr, "veneer: the Wayland compositor \"%s\" does not offer %s\n", name,
                     missing);
        Disconnect();
        return false;
    }
    // Covers outputs that changed the scale without a done event. The result is not needed, as
    // there are no windows to redraw yet.
    UpdateScales();
    c.cursor = LoadCursorA(nullptr, IDC_ARROW);
    c.startMs = MonotonicMs();
    return true;
}

// A compositor is named and answers: a connection to its socket is accepted. WAYLAND_SOCKET
// is a connection a parent process handed over, which must be left for Open to take.
bool Reachable() {
    if (const char* fd = std::getenv("WAYLAND_SOCKET"); fd && *fd)
        return true;
    const char* name = std::getenv("WAYLAND_DISPLAY");
    if (!name || !*name)
        return false;
    std::string path = name;
    // The same rule as libwayland's: an absolute path stands as it is, any other name lies in the
    // runtime directory.
    if (name[0] != '/') {
        const char* dir = std::getenv("XDG_RUNTIME_DIR");
        if (!dir || !*dir)
            return false;
        path = std::string(dir) + "/" + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An equal length is refused as well, since the terminating zero copied below needs a byte.
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A socket file can outlive its compositor, so finding the file would not be enough;
    // connecting to a dead one is refused.
    const bool answers =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return answers;
}

void Close() {
    if (!C().display)
        return;
    // Windows go first, while the globals and the display their objects depend on still exist.
    DestroyEveryWindow();
    Disconnect();
}

// Milliseconds since Open. The cast wraps after about 49.7 days, yet unsigned differences stay
// right across the wrap.
DWORD Now() {
    return static_cast<DWORD>(MonotonicMs() - C().startMs);
}

// Rounds down to a whole scale: device 180 gives 1, 300 gives 2. Without the clamp,
// PresentationScale would turn a 4 into 1 rather than 3.
int Scale() {
    return std::clamp(C().device / kScaleUnit, 1, 3);
}

// The outputs' logical area (the first at the origin when none says where it is).
RECT LogicalScreen() {
    const Connection& c = C();
    RECT all{0, 0, 0, 0};
    bool any = false;
    for (const auto& o : c.outputs) {
        RECT r = o->logical;
        if (!o->haveLogical) {
            // A 3840 x 2160 mode at scale 2 counts as 1920 x 1080. Several outputs without a
            // position overlap at the origin, so their union is the larger extent, not the sum.
            const int s = std::max(1, o->scale);
            r = RECT{0, 0, o->modeWidth / s, o->modeHeight / s};
        }
        // An output that has not told its mode yet has an empty area and is skipped; with none
        // left the result is empty.
        if (r.right <= r.left || r.bottom <= r.top)
            continue;
        if (!any)
            all = r;
        else
            UnionRect(&all, &all, &r);
        any = true;
    }
    return all;
}

SIZE ScreenSize() {
    const Connection& c = C();
    const RECT r = LogicalScreen();
    // Logical pixels to skin pixels.
    const auto skin = [&c](LONG logical) {
        // At output 120 and device 240, 1920 logical pixels are 960 skin pixels. Division
        // truncates, so a partial skin pixel at the edge is not counted.
        return static_cast<LONG>(static_cast<long long>(logical) * c.output / c.device);
    };
    return SIZE{skin(r.right - r.left), skin(r.bottom - r.top)};
}

} // namespace

// Works in passes over all windows: sizes first, then the offsets of owned windows, then drawing,
// so that nothing is drawn while another window still has its old size or offset.
void ScaleChanged() {
    Connection& c = C();
    for (auto& [h, w] : c.byHandle) {
        ApplySize(*w);
        // The place in skin pixels is the same, but the logical offset derived from it is not, so
        // the one last asked no longer counts.
        if (w->owner)
            w->offsetSet = false;
        Invalidate(*w);
    }
    // Offsets follow the new scale; each owner commits them.
    for (auto& [h, w] : c.byHandle)
        if (w->owner)
            WindowMoved(w->hwnd, w->rect);
    // A window still waiting for its frame callback is not drawn here; its damage stays pending.
    for (auto& [h, w] : c.byHandle)
        Draw(*w);
    ShowCursor();
    Flush();
}

void SetPreferredFractional(int scale120) {
    Connection& c = C();
    if (scale120 <= 0 || scale120 == c.preferredFractional)
        return;
    // Kept even without a viewporter, where OutputScale ignores it and nothing is redrawn. A
    // preference of 180 means 1.5.
    c.preferredFractional = scale120;
    if (UpdateScales())
        ScaleChanged();
}

} // namespace veneer::backend::wl

namespace veneer::backend {

// A const at namespace scope is private to its source file by default; extern makes it visible to
// others.
extern const Backend kWaylandBackend = {
    .name = "wayland",
    .Open = wl::Open,
    .Close = wl::Close,
    .Reachable = wl::Reachable,
    .Now = wl::Now,
    .WaitInput = wl::WaitInput,
    .PollInput = wl::PollInput,
    .ScreenSize = wl::ScreenSize,
    // No Wayland compositor tells a client where its panels are: the whole screen.
    .WorkArea = nullptr,
    .Scale = wl::Scale,
    .WindowCreated = wl::WindowCreated,
    .WindowDestroyed = wl::WindowDestroyed,
    .WindowMoved = wl::WindowMoved,
    .WindowShown = wl::WindowShown,
    .WindowRestacked = wl::WindowRestacked,
    .ShapeChanged = wl::ShapeChanged,
    .TitleChanged = wl::TitleChanged,
    .Present = wl::Present,
    .Activated = wl::Activated,
    .CaptureChanged = wl::CaptureChanged,
    .CursorChanged = wl::CursorChanged,
    .CursorPos = wl::CursorPos,
    .BeginMoveSize = wl::BeginMoveSize,
    .CancelMoveSize = wl::CancelMoveSize,
};

} // namespace veneer::backend
