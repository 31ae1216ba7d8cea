// The Wayland backend's keyboard: the compositor's keymap read by xkbcommon, each key's
// unshifted symbol as the virtual key (the core makes characters from keys and the shift
// state), key repeat as the compositor asks for it, and the application's activation
// following the keyboard focus.
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdlib>

#include "veneer/platform/backend/internal/backend.h"
#include "veneer/platform/backend/wayland/internal/wayland.h"
#include "veneer/platform/winsys/messages.h"
#include "veneer/platform/winsys/window.h"

namespace veneer::backend::wl {
namespace {

// The virtual key of a key symbol; 0 for keys the library has no code for.
UINT VirtualKey(xkb_keysym_t sym) {
    if (sym >= XKB_KEY_a && sym <= XKB_KEY_z)
        return static_cast<UINT>('A' + (sym - XKB_KEY_a));
    if (sym >= XKB_KEY_A && sym <= XKB_KEY_Z)
        return static_cast<UINT>('A' + (sym - XKB_KEY_A));
    if (sym >= XKB_KEY_0 && sym <= XKB_KEY_9)
        return static_cast<UINT>('0' + (sym - XKB_KEY_0));
    if (sym >= XKB_KEY_F1 && sym <= XKB_KEY_F12)
        return static_cast<UINT>(VK_F1 + (sym - XKB_KEY_F1));
    switch (sym) {
    case XKB_KEY_BackSpace:
        return VK_BACK;
    case XKB_KEY_Tab:
        return VK_TAB;
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter:
        return VK_RETURN;
    case XKB_KEY_Shift_L:
    case XKB_KEY_Shift_R:
        return VK_SHIFT;
    case XKB_KEY_Control_L:
    case XKB_KEY_Control_R:
        return VK_CONTROL;
    case XKB_KEY_Alt_L:
    case XKB_KEY_Alt_R:
        return VK_MENU;
    case XKB_KEY_Pause:
        return VK_PAUSE;
    case XKB_KEY_Escape:
        return VK_ESCAPE;
    case XKB_KEY_space:
        return VK_SPACE;
    case XKB_KEY_Prior:
        return VK_PRIOR;
    case XKB_KEY_Next:
        return VK_NEXT;
    case XKB_KEY_End:
        return VK_END;
    case XKB_KEY_Home:
        return VK_HOME;
    case XKB_KEY_Left:
        return VK_LEFT;
    case XKB_KEY_Up:
        return VK_UP;
    case XKB_KEY_Right:
        return VK_RIGHT;
    case XKB_KEY_Down:
        return VK_DOWN;
    case XKB_KEY_Insert:
        return VK_INSERT;
    case XKB_KEY_Delete:
        return VK_DELETE;
    default:
        return 0;
    }
}

// The symbol of a key at the first shift level of the active layout, so that a key is the
// same virtual key whatever modifiers are down.
xkb_keysym_t BaseSymbol(xkb_keycode_t code) {
    Connection& c = C();
    const xkb_layout_index_t layout = xkb_state_key_get_layout(c.keyState, code);
    const xkb_keysym_t* syms = nullptr;
    const int n = xkb_keymap_key_get_syms_by_level(
        c.keymap, code, layout == XKB_LAYOUT_INVALID ? 0 : layout, 0, &syms);
    return n > 0 ? syms[0] : XKB_KEY_NoSymbol;
}

void FreeKeymap() {
    Connection& c = C();
    if (c.keyState)
        xkb_state_unref(c.keyState);
    if (c.keymap)
        xkb_keymap_unref(c.keymap);
    c.keyState = nullptr;
    c.keymap = nullptr;
}

void StopRepeat() {
    Connection& c = C();
    c.repeatKey = 0;
    c.repeatVk = 0;
}

void Keymap(void*, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
    Connection& c = C();
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || size == 0) {
        close(fd);
        return;
    }
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (text == MAP_FAILED)
        return;
    if (!c.xkb)
        c.xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    // The text ends with a zero the size counts.
    xkb_keymap* keymap = c.xkb ? xkb_keymap_new_from_buffer(c.xkb, static_cast<const char*>(text),
                                                            std::max<uint32_t>(size, 1) - 1,
                                                            XKB_KEYMAP_FORMAT_TEXT_V1,
                                                            XKB_KEYMAP_COMPILE_NO_FLAGS)
                               : nullptr;
    munmap(text, size);
    if (!keymap)
        return;
    FreeKeymap();
    c.keymap = keymap;
    c.keyState = xkb_state_new(keymap);
}

// The window of the application active as the compositor gives or takes the focus of one of
// its toplevels: the core's active window when it is that one or owned by it, else that one.
HWND ActiveIn(HWND toplevel) {
    const HWND active = GetActiveWindow();
    for (const WlWin* w = Find(active); w; w = Find(w->owner))
        if (w->hwnd == toplevel)
            return active;
    return nullptr;
}

void KeyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface* surface, wl_array*) {
    Connection& c = C();
    WlWin* w = surface ? FindSurface(surface) : nullptr;
    c.keyboardFocus = w;
    if (!w)
        return;
    if (w->minimized) {
        // The compositor gave a minimized window back: the application restores it.
        w->minimized = false;
        PostMessageA(w->hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    }
    if (!ActiveIn(w->hwnd))
        InputActivate(w->hwnd, true);
}

void KeyboardLeave(void*, wl_keyboard*, uint32_t, wl_surface* surface) {
    Connection& c = C();
    WlWin* w = surface ? FindSurface(surface) : c.keyboardFocus;
    StopRepeat();
    if (c.keyboardFocus == w)
        c.keyboardFocus = nullptr;
    if (!w)
        return;
    if (const HWND active = ActiveIn(w->hwnd))
        InputActivate(active, false);
}

void Key(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
    Connection& c = C();
    if (!c.keymap)
        return;
    const xkb_keycode_t code = key + 8; // evdev codes to XKB's
    const UINT vk = VirtualKey(BaseSymbol(code));
    const bool down = state == WL_KEYBOARD_KEY_STATE_PRESSED;
    if (!down && c.repeatKey == key)
        StopRepeat();
    if (!vk)
        return;
    InputKey(vk, down);
    if (down && c.repeatRate > 0 && xkb_keymap_key_repeats(c.keymap, code)) {
        c.repeatKey = key;
        c.repeatVk = vk;
        c.repeatDue = MonotonicMs() + static_cast<std::uint64_t>(std::max(0, c.repeatDelay));
    }
}

void Modifiers(void*, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
               uint32_t locked, uint32_t group) {
    Connection& c = C();
    if (c.keyState)
        xkb_state_update_mask(c.keyState, depressed, latched, locked, 0, 0, group);
}

void RepeatInfo(void*, wl_keyboard*, int32_t rate, int32_t delay) {
    Connection& c = C();
    c.repeatRate = std::max(0, rate);
    c.repeatDelay = std::max(0, delay);
    if (!c.repeatRate)
        StopRepeat();
}

const wl_keyboard_listener kKeyboardListener = {.keymap = Keymap,
                                                .enter = KeyboardEnter,
                                                .leave = KeyboardLeave,
                                                .key = Key,
                                                .modifiers = Modifiers,
                                                .repeat_info = RepeatInfo};

} // namespace

void AttachKeyboard() {
    Connection& c = C();
    c.keyboard = wl_seat_get_keyboard(c.seat);
    wl_keyboard_add_listener(c.keyboard, &kKeyboardListener, nullptr);
}

void ReleaseKeyboard() {
    Connection& c = C();
    if (c.keyboard)
        wl_keyboard_destroy(c.keyboard);
    c.keyboard = nullptr;
    c.keyboardFocus = nullptr;
    StopRepeat();
    FreeKeymap();
    if (c.xkb)
        xkb_context_unref(c.xkb);
    c.xkb = nullptr;
}

int RepeatTimeout() {
    const Connection& c = C();
    if (!c.repeatKey)
        return -1;
    const std::uint64_t now = MonotonicMs();
    return c.repeatDue <= now ? 0 : static_cast<int>(std::min<std::uint64_t>(c.repeatDue - now, 1000));
}

void FireRepeats() {
    Connection& c = C();
    if (!c.repeatKey || c.repeatRate <= 0)
        return;
    const std::uint64_t now = MonotonicMs();
    const std::uint64_t period = std::max<std::uint64_t>(1, 1000u / static_cast<unsigned>(c.repeatRate));
    // After a long stall only one repeat is owed, not a burst.
    if (c.repeatDue + 4 * period < now)
        c.repeatDue = now;
    while (c.repeatKey && c.repeatDue <= now) {
        InputKey(c.repeatVk, true);
        c.repeatDue += period;
    }
}

} // namespace veneer::backend::wl
