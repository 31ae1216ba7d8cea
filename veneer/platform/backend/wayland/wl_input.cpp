// The Wayland backend's events: the compositor's pointer input becomes the core's input, in
// order, and the connection is read and written here.
//
// Pointer positions arrive surface-local; each is put where the window is in the library's
// coordinates, so the core finds the window under it (or the capture holder) itself, exactly
// as on the headless desktop. While a button is down the compositor keeps sending to the
// surface it went down on, which is all the capture a Wayland client has.
#include <linux/input-event-codes.h>
#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>

#include "veneer/platform/backend/internal/backend.h"
#include "veneer/platform/backend/wayland/internal/wayland.h"
#include "veneer/platform/winsys/messages.h"

namespace veneer::backend::wl {
namespace {

// What a wheel notch is worth in axis units when the compositor gives no discrete steps (a
// touchpad): libinput's wheel click.
constexpr double kAxisPerNotch = 10.0;

void Enter(void*, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
    Connection& c = C();
    WlWin* w = surface ? FindSurface(surface) : nullptr;
    if (!w)
        return;
    c.pointerOver = w;
    c.enterSerial = serial;
    ShowCursor();
    if (c.drag && DragPointerEvent(false))
        return;
    PointerAt(*w, x, y);
}

void Leave(void*, wl_pointer*, uint32_t, wl_surface* surface) {
    Connection& c = C();
    if (c.pointerOver && (!surface || c.pointerOver->surface == surface))
        c.pointerOver = nullptr;
}

void Motion(void*, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
    Connection& c = C();
    if (!c.pointerOver)
        return;
    if (c.drag)
        DragPointerEvent(false);
    PointerAt(*c.pointerOver, x, y);
}

void Button(void*, wl_pointer*, uint32_t serial, uint32_t, uint32_t button, uint32_t state) {
    Connection& c = C();
    const bool down = state == WL_POINTER_BUTTON_STATE_PRESSED;
    UINT vk = 0;
    switch (button) {
    case BTN_LEFT:
        vk = VK_LBUTTON;
        break;
    case BTN_RIGHT:
        vk = VK_RBUTTON;
        break;
    case BTN_MIDDLE:
        vk = VK_MBUTTON;
        break;
    default:
        return;
    }
    if (vk == VK_LBUTTON) {
        if (down)
            c.pressSerial = serial;
        c.leftDown = down;
        if (c.drag && DragPointerEvent(!down))
            return;
    }
    InputMouseButton(vk, down);
}

void Axis(void*, wl_pointer*, uint32_t, uint32_t axis, wl_fixed_t value) {
    if (axis == WL_POINTER_AXIS_VERTICAL_SCROLL)
        C().axisValue += wl_fixed_to_double(value);
}

void AxisDiscrete(void*, wl_pointer*, uint32_t axis, int32_t discrete) {
    Connection& c = C();
    if (axis != WL_POINTER_AXIS_VERTICAL_SCROLL)
        return;
    c.axisNotches += discrete;
    c.axisDiscrete = true;
}

// The end of one event's worth of axis motion: whole notches go to the core, one wheel message
// each; a touchpad's remainder waits for more.
void Frame(void*, wl_pointer*) {
    Connection& c = C();
    int notches = 0;
    if (c.axisDiscrete) {
        notches = c.axisNotches;
        c.axisValue = 0;
    } else {
        notches = static_cast<int>(std::trunc(c.axisValue / kAxisPerNotch));
        c.axisValue -= notches * kAxisPerNotch;
    }
    c.axisNotches = 0;
    c.axisDiscrete = false;
    // Wayland's vertical axis grows towards the user, the wheel's notches away from them.
    for (int i = 0; i < std::min(std::abs(notches), 100); ++i)
        InputMouseWheel(notches > 0 ? -120 : 120);
}

void AxisSource(void*, wl_pointer*, uint32_t) {}
void AxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}

// Bound at version 7: no axis_value120.
const wl_pointer_listener kPointerListener = {.enter = Enter,
                                              .leave = Leave,
                                              .motion = Motion,
                                              .button = Button,
                                              .axis = Axis,
                                              .frame = Frame,
                                              .axis_source = AxisSource,
                                              .axis_stop = AxisStop,
                                              .axis_discrete = AxisDiscrete,
                                              .axis_value120 = nullptr};

// Reads and dispatches what the compositor sent, waiting at most `wait` ms (-1: no limit)
// when nothing has come; false when the connection broke.
bool Pump(int wait) {
    wl_display* d = C().display;
    while (wl_display_prepare_read(d) != 0) {
        // Events already read come first, and then nothing is waited for.
        if (wl_display_dispatch_pending(d) < 0)
            return false;
        wait = 0;
    }
    if (wl_display_flush(d) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(d);
        return false;
    }
    pollfd fd{wl_display_get_fd(d), POLLIN, 0};
    const int ready = poll(&fd, 1, wait);
    if (ready > 0 && (fd.revents & POLLIN)) {
        if (wl_display_read_events(d) < 0)
            return false;
    } else {
        wl_display_cancel_read(d);
        if (ready < 0 && errno != EINTR)
            return false;
        if (ready > 0 && (fd.revents & (POLLERR | POLLHUP | POLLNVAL)))
            return false;
    }
    return wl_display_dispatch_pending(d) >= 0;
}

} // namespace

void PointerAt(WlWin& w, int fx, int fy) {
    Connection& c = C();
    const POINT p = EventPoint(w, fx, fy);
    // A press or release where the pointer already is moves nothing, as on any desktop.
    if (c.atKnown && p.x == c.at.x && p.y == c.at.y)
        return;
    c.at = p;
    c.atKnown = true;
    InputMouseMove(p.x, p.y);
}

bool CursorPos(POINT* at) {
    Connection& c = C();
    if (c.pointerOver && c.atKnown) {
        *at = c.at;
        return true;
    }
    // Over none of the application's surfaces: a point outside every window of it, which is
    // what global mouse tracking takes for the pointer having left.
    LONG x = 0, y = 0;
    for (const auto& [h, w] : c.byHandle) {
        x = std::min(x, w->rect.left);
        y = std::min(y, w->rect.top);
    }
    *at = POINT{x - 1, y - 1};
    return true;
}

void SeatCapabilities(std::uint32_t capabilities) {
    Connection& c = C();
    const bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    if (pointer && !c.pointer) {
        c.pointer = wl_seat_get_pointer(c.seat);
        wl_pointer_add_listener(c.pointer, &kPointerListener, nullptr);
    } else if (!pointer && c.pointer) {
        wl_pointer_destroy(c.pointer);
        c.pointer = nullptr;
        c.pointerOver = nullptr;
    }
    const bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    if (keyboard && !c.keyboard)
        AttachKeyboard();
    else if (!keyboard && c.keyboard)
        ReleaseKeyboard();
}

void ReleaseSeat() {
    Connection& c = C();
    if (c.pointer)
        wl_pointer_destroy(c.pointer);
    c.pointer = nullptr;
    c.pointerOver = nullptr;
}

void PollInput() {
    if (C().lost)
        return;
    if (!Pump(0))
        Lost();
    FireRepeats();
}

bool WaitInput(DWORD timeoutMs) {
    if (C().lost)
        return false;
    FireRepeats();
    int wait = timeoutMs == kWaitForever ? -1 : static_cast<int>(std::min<DWORD>(timeoutMs, INT_MAX));
    if (const int repeat = RepeatTimeout(); repeat >= 0)
        wait = wait < 0 ? repeat : std::min(wait, repeat);
    // Losing the connection ends the application's loop through the quit it posts.
    if (!Pump(wait))
        Lost();
    FireRepeats();
    return true;
}

} // namespace veneer::backend::wl
