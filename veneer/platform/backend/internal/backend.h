// The seam between the window-system core and a backend.
//
// The core owns windows, z-order, regions, queues, timers, capture and painting. A backend
// supplies time, input, the screen and presentation: it fills one table of operations, by
// field name, and the core calls nothing else of it. Any field may be left out (null); the
// core then does without (a missing clock reads 0, a missing wait means no input can ever
// arrive, a missing notice is not sent). Input comes back into the core through the Input*
// entry points and what it presents it reads through the Describe* and Compose* queries, all
// declared apart in entry.h, which is the core's side. Only winsys/seam.cpp and the registry
// call this table.
//
// Coordinates, sizes and rectangles on this seam are skin pixels, the library's own unit. A
// backend with a presentation scale above 1 shows every skin pixel as scale x scale device
// pixels and divides device coordinates by the scale before it hands input to the core.
//
// Notices name top-level windows only: children are part of their top-level window's
// picture, and a change to one reaches the backend as a Present of the area it touched.
#pragma once

#include "veneer/platform/backend/internal/entry.h"
#include "veneer/platform/base/geometry.h"
#include "veneer/platform/base/types.h"

namespace veneer::backend {

struct Backend {
    const char* name = nullptr;

    // Starts and stops the backend. Open returns false, having said why on stderr, when the
    // backend cannot run here (no display, say).
    bool (*Open)() = nullptr;
    void (*Close)() = nullptr;
    // Whether the environment names this backend's display and it answers, found out without
    // a word on stderr: how a program is placed when VENEER_BACKEND names no backend.
    bool (*Reachable)() = nullptr;

    // Milliseconds since the backend started.
    DWORD (*Now)() = nullptr;
    // Waits at most timeoutMs (the core passes the time to its next timer, or kWaitForever)
    // for input and hands what arrives to the Input* calls. Returns false when no input can
    // ever arrive, so nothing would end the wait. A display that goes away (its server or
    // compositor ended) leaves the program nothing to show: the backend says so on stderr and
    // ends the program with EXIT_FAILURE, here or wherever it notices.
    bool (*WaitInput)(DWORD timeoutMs) = nullptr;
    // Hands input that has already arrived to the Input* calls, without waiting; called
    // whenever the application reads its queue.
    void (*PollInput)() = nullptr;

    // The screen, the part of it windows should keep to (no panels or docks), and how many
    // device pixels a skin pixel takes across (1, 2 or 3).
    SIZE (*ScreenSize)() = nullptr;
    RECT (*WorkArea)() = nullptr;
    int (*Scale)() = nullptr;

    // Top-level windows. Created comes first (the window is hidden; DescribeTopLevel gives
    // its place), Destroyed last (the handle is already dead). Moved reports a new place or
    // size (screen coordinates), Shown a change of visibility, Restacked a new place in the
    // z-order (TopLevelWindows gives the whole order), ShapeChanged a new window region
    // (DescribeTopLevel gives it), TitleChanged the window's text.
    void (*WindowCreated)(HWND topLevel) = nullptr;
    void (*WindowDestroyed)(HWND topLevel) = nullptr;
    void (*WindowMoved)(HWND topLevel, const RECT& rect) = nullptr;
    void (*WindowShown)(HWND topLevel, bool shown) = nullptr;
    void (*WindowRestacked)(HWND topLevel) = nullptr;
    void (*ShapeChanged)(HWND topLevel) = nullptr;
    void (*TitleChanged)(HWND topLevel, const char* title) = nullptr;
    // The application minimised the window: it leaves the screen, but a desktop that lists
    // windows (a taskbar) keeps it there to be restored from (InputMinimize); one that lists
    // none hides it. Sent instead of WindowShown(false); the restore is WindowShown(true).
    // Without it the core sends WindowShown(false).
    void (*WindowMinimized)(HWND topLevel) = nullptr;
    // The window's icons changed (DescribeIcons gives them).
    void (*IconChanged)(HWND topLevel) = nullptr;
    // New pixels in damaged (window coordinates, inside the window, never empty); once for
    // each rectangle. ComposeWindow with the same rectangle gives them.
    void (*Present)(HWND topLevel, const RECT& damaged) = nullptr;

    // The active window changed (null: none is active).
    void (*Activated)(HWND topLevel) = nullptr;
    // The mouse capture moved: the pointer is grabbed for this top-level window, or released
    // when it is null.
    void (*CaptureChanged)(HWND topLevel) = nullptr;
    // The application set the cursor (null: hidden); sent for every SetCursor, changed or
    // not, so a backend that must re-apply it on entering a window can.
    void (*CursorChanged)(HCURSOR cursor) = nullptr;
    // Where the pointer is now, asked of the display (skin pixels); false when the backend
    // cannot tell, and the core answers from the last input it saw.
    bool (*CursorPos)(POINT* at) = nullptr;

    // The user began to move a top-level window (edge 0) or to size it by an edge or corner
    // (edge WMSZ_LEFT ... WMSZ_BOTTOMRIGHT) with the left button, which is still down and
    // the capture's. A backend whose window manager moves and sizes windows hands the drag
    // over and returns true; the core then runs no loop of its own but waits, the
    // application running, until the backend reports the left button's release, and learns
    // the window's place and size through InputWindowResized as the window manager changes
    // them. minSize and maxSize are the window's limits for a size. False: the core's own
    // loop follows the mouse.
    bool (*BeginMoveSize)(HWND topLevel, WPARAM edge, SIZE minSize, SIZE maxSize) = nullptr;
    // The core ended a drag it handed over before the button came up (the capture was taken
    // away): the window manager puts the window back and lets the pointer go.
    void (*CancelMoveSize)(HWND topLevel) = nullptr;
};

// The running backend. The first use chooses it by VENEER_BACKEND; when that is unset or
// empty, by the environment: the first of Wayland and X11 that is Reachable, else headless.
// When the name is unknown or its backend cannot start, the message is on stderr and the
// program ends with EXIT_FAILURE, since it could show nothing.
const Backend& CurrentBackend();
// Makes a backend current (closing the previous one); false when it cannot open, the
// current one then staying.
bool SelectBackend(const Backend& backend);
// Chooses by name (VENEER_BACKEND when name is null, the environment's choice when that is
// unset too) among the backends this build has. False, with the reason on stderr and the
// current backend unchanged, when the name is unknown (the message names the known ones) or
// the backend cannot open.
bool SelectBackendByName(const char* name);
// The current backend's scale, 1 when it has none or gives one outside 1 to 3.
int PresentationScale();

} // namespace veneer::backend
