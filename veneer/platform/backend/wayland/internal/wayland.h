// The Wayland backend's shared state. Each top-level window of the core is one wl_surface: an
// xdg_toplevel when it has no owner, a wl_subsurface of its owner's surface when it has one,
// so that the compositor moves owned windows with their owner. The core's pictures fill
// wl_shm buffers; this backend only carries them to the compositor and its events back.
//
// The protocol objects are only declared here: the generated protocol headers stay with the
// driver's own files.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "veneer/platform/base/geometry.h"
#include "veneer/platform/base/types.h"
#include "veneer/platform/gdi/surface.h"

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_subcompositor;
struct wl_shm;
struct wl_seat;
struct wl_pointer;
struct wl_keyboard;
struct wl_output;
struct wl_surface;
struct wl_subsurface;
struct wl_buffer;
struct wl_callback;
struct wl_cursor_theme;
struct xdg_wm_base;
struct xdg_surface;
struct xdg_toplevel;
struct zxdg_decoration_manager_v1;
struct zxdg_toplevel_decoration_v1;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;
struct wp_viewporter;
struct wp_viewport;
struct wp_fractional_scale_manager_v1;
struct wp_fractional_scale_v1;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace veneer::backend::wl {

// Scales are kept in 120ths, as the fractional-scale protocol gives them, so that every
// conversion is exact integer arithmetic.
constexpr int kScaleUnit = 120;

// One wl_shm buffer of a window, in memory of its own.
struct WlWin;

struct Buffer {
    WlWin* window = nullptr;
    wl_buffer* buffer = nullptr;
    std::uint32_t* pixels = nullptr; // ARGB8888 rows, premultiplied
    std::size_t bytes = 0;
    int width = 0, height = 0; // device pixels
    bool busy = false;         // the compositor holds it: not to be written
    bool retired = false;      // of an old size: freed once the compositor lets go
    // Skin-pixel rectangles drawn into the other buffer since this one was last drawn, or all
    // of it (whole), so the next picture in it starts from the other one.
    std::vector<RECT> stale;
    bool whole = true;
};

struct WlWin {
    HWND hwnd = nullptr;
    HWND owner = nullptr; // the window whose surface this one is a subsurface of
    RECT rect{};          // skin pixels, screen coordinates, as the core has it
    bool shown = false;
    bool minimized = false;
    std::vector<RECT> shape; // window skin pixels; empty: the whole window

    wl_surface* surface = nullptr;
    wl_subsurface* subsurface = nullptr;
    xdg_surface* xdgSurface = nullptr;
    xdg_toplevel* toplevel = nullptr;
    zxdg_toplevel_decoration_v1* decoration = nullptr;
    wp_viewport* viewport = nullptr;
    wp_fractional_scale_v1* fractional = nullptr;

    // A toplevel is drawn only once the compositor has configured it since it was mapped.
    bool configured = false;
    // The size the compositor configured last (logical pixels, 0: its own choice).
    int configuredWidth = 0, configuredHeight = 0;

    // The subsurface's offset from its owner as last asked (logical pixels), and as the
    // compositor used it for the events it has sent so far: input on the surface is mapped
    // through the latter, which a sync callback after each change brings up to date.
    POINT offset{};
    POINT appliedOffset{};
    bool offsetSet = false;
    // Sync callbacks after offset changes, oldest first, each with the offset it confirms.
    std::vector<std::pair<wl_callback*, POINT>> offsetSyncs;

    // Presentation: what is still to be drawn, the pending frame callback that paces commits,
    // the two buffers and which of them holds the newest picture.
    std::vector<RECT> damage; // skin pixels
    wl_callback* frame = nullptr;
    Buffer buffers[2];
    int front = -1;
    std::vector<std::unique_ptr<Buffer>> retired; // of an old size, until released
    Surface picture; // the window as composed, skin pixels (when scaled)
    // Device columns and rows of the buffer: the skin pixel each samples, and the first device
    // pixel of each skin pixel (one more entry, for the end), at the current scale.
    std::vector<int> sampleX, sampleY, startX, startY;
    // The logical size last given as window geometry, input region and so on.
    int logicalWidth = 0, logicalHeight = 0;
};

struct Output {
    wl_output* output = nullptr;
    zxdg_output_v1* xdgOutput = nullptr;
    std::uint32_t name = 0;
    int scale = 1;
    int modeWidth = 0, modeHeight = 0; // device pixels
    RECT logical{};                    // from xdg_output, when given
    bool haveLogical = false;
};

struct Connection {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    wl_subcompositor* subcompositor = nullptr;
    wl_shm* shm = nullptr;
    wl_seat* seat = nullptr;
    wl_pointer* pointer = nullptr;
    wl_keyboard* keyboard = nullptr;
    xdg_wm_base* wmBase = nullptr;
    zxdg_decoration_manager_v1* decorations = nullptr;
    zxdg_output_manager_v1* outputManager = nullptr;
    wp_viewporter* viewporter = nullptr;
    wp_fractional_scale_manager_v1* fractionalScales = nullptr;
    std::vector<std::unique_ptr<Output>> outputs;

    // The connection broke: nothing more is asked of it.
    bool lost = false;
    bool lostReported = false;

    // Device pixels per skin pixel (fixed by VENEER_SCALE, or the output's) and device pixels
    // per logical pixel (the output's scale), both in 120ths.
    int forcedScale = 0; // VENEER_SCALE, 0 when unset
    int device = kScaleUnit;
    int output = kScaleUnit;
    int preferredFractional = 0; // the compositor's fractional scale, 0 until told

    std::unordered_map<HWND, std::unique_ptr<WlWin>> byHandle;
    std::unordered_map<wl_surface*, WlWin*> bySurface;
    std::uint64_t startMs = 0;

    // The pointer: the surface it is over, where it was last handed to the core (skin
    // pixels), the serial of the enter (for the cursor) and of the last press (for moves).
    WlWin* pointerOver = nullptr;
    POINT at{};
    bool atKnown = false;
    std::uint32_t enterSerial = 0;
    std::uint32_t pressSerial = 0;
    bool leftDown = false;
    double axisValue = 0;
    int axisNotches = 0;
    bool axisDiscrete = false;

    // Cursors: the theme, the surface showing the cursor and the shape the application set.
    wl_cursor_theme* cursorTheme = nullptr;
    int cursorThemeScale = 0;
    wl_surface* cursorSurface = nullptr;
    HCURSOR cursor = nullptr;

    // The keyboard: the surface with the focus, xkbcommon's state and key repeat.
    WlWin* keyboardFocus = nullptr;
    xkb_context* xkb = nullptr;
    xkb_keymap* keymap = nullptr;
    xkb_state* keyState = nullptr;
    int repeatRate = 25, repeatDelay = 600;
    std::uint32_t repeatKey = 0;
    UINT repeatVk = 0;
    std::uint64_t repeatDue = 0;

    // The window whose move or size the compositor has, until the left button is up, and
    // whether the pointer has left for the compositor's grab since.
    HWND drag = nullptr;
    WPARAM dragEdge = 0;
    SIZE dragMin{}, dragMax{};
    // The compositor has read the request (a sync after it came back): pointer events from
    // then on mean its grab is over, or never began.
    wl_callback* dragSync = nullptr;
    bool dragSynced = false;
};

Connection& C();
WlWin* Find(HWND hwnd);
WlWin* FindSurface(wl_surface* surface);
std::uint64_t MonotonicMs();
// The connection failed: says so once on stderr and ends the application's message loop with
// a failure.
void Lost();
// Sends what is queued to the compositor.
void Flush();

// Scale arithmetic (wl_backend.cpp). Skin pixels to logical pixels (rounded), logical 24.8
// fixed-point to skin pixels (rounded down), and skin pixels to device pixels (rounded).
int ToLogical(int skin);
int FixedToSkin(int fixed);
int ToDevice(int skin);
// The buffer scale a surface gives the compositor: the output scale when every skin pixel is
// whole logical pixels at it; 0 when the viewport sizes the surface instead.
int BufferScale();
// Called when the output's or the compositor's preferred scale changed.
void ScaleChanged();
// The compositor prefers this fractional scale (in 120ths) for the application's surfaces.
void SetPreferredFractional(int scale120);

// Windows (wl_windows.cpp).
void WindowCreated(HWND hwnd);
void WindowDestroyed(HWND hwnd);
void WindowMoved(HWND hwnd, const RECT& rect);
void WindowShown(HWND hwnd, bool shown);
void WindowRestacked(HWND hwnd);
void ShapeChanged(HWND hwnd);
void TitleChanged(HWND hwnd, const char* title);
void Activated(HWND hwnd);
void CaptureChanged(HWND hwnd);
void DestroyEveryWindow();
// Where a point of the surface (24.8 fixed, surface-local logical pixels) is on the library's
// screen (skin pixels): through the window's library place for a toplevel, through its
// owner's and the offset the compositor applied for a subsurface.
POINT EventPoint(const WlWin& w, int fx, int fy);
// Gives the surface its logical size: window geometry, regions, viewport and buffer scale.
void ApplySize(WlWin& w);
// A toplevel's size limits (logical), its own size unless the compositor is sizing it.
void ApplyLimits(WlWin& w);
// Commits the window's surface without a new picture, so that what was asked of it and of
// its subsurfaces (places, stacking) takes effect.
void CommitState(WlWin& w);

// Presentation (wl_buffers.cpp).
void Present(HWND hwnd, const RECT& damaged);
// Draws and commits what is pending, when a buffer is free and no frame is outstanding.
void Draw(WlWin& w);
// Everything of the window is to be drawn again into both buffers.
void Invalidate(WlWin& w);
void FreeBuffers(WlWin& w);
// The frame callback of the latest commit, for pacing (wl_buffers.cpp).
void RequestFrame(WlWin& w);

// Events (wl_input.cpp).
bool WaitInput(DWORD timeoutMs);
void PollInput();
bool CursorPos(POINT* at);
void SeatCapabilities(std::uint32_t capabilities);
void ReleaseSeat();
// Hands the pointer at (x, y) on the surface (24.8 fixed, surface-local) to the core.
void PointerAt(WlWin& w, int fx, int fy);

// The keyboard (wl_keyboard.cpp).
void AttachKeyboard();
void ReleaseKeyboard();
// The time left to the next key repeat, or -1 when no key repeats; fires what is due.
int RepeatTimeout();
void FireRepeats();

// Cursors (wl_cursor.cpp).
void CursorChanged(HCURSOR cursor);
// Shows the application's cursor on the pointer (after an enter, or a scale change).
void ShowCursor();
void FreeCursors();

// Moves and sizes by the compositor (wl_movesize.cpp).
bool BeginMoveSize(HWND hwnd, WPARAM edge, SIZE minSize, SIZE maxSize);
void CancelMoveSize(HWND hwnd);
// A pointer event during a drag the compositor has: once the compositor has read the request,
// any pointer event means it let go of the pointer, and the drag ends, the core getting the
// release; a release before that means it never took the drag. True when the event ended the
// drag (a release then is not to be handed on again).
bool DragPointerEvent(bool release);
// The compositor configured a toplevel: the size it gives reaches the core.
void Configured(WlWin& w);

} // namespace veneer::backend::wl
