// Inside the window-system core: the window records and the state the core's files share.
// Not part of the public surface.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "veneer/platform/gdi/surface.h"
#include "veneer/platform/internal/winsys_hooks.h"
#include "veneer/platform/winsys/window.h"

namespace veneer::backend {
struct WindowIcon;
}

namespace veneer::winsys {

struct WindowClass {
    WNDCLASSA desc{};
    std::string name;
    std::string menuName;
    ATOM atom = 0;
};

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> cls; // kept alive while the window lives
    WNDPROC proc = nullptr;
    HWND parent = nullptr; // null for top-level windows
    HWND owner = nullptr;
    std::vector<HWND> children; // z-order, topmost first
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT_PTR id = 0;
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    RECT rect{};   // in the parent's client coordinates (screen for top-level windows)
    RECT client{}; // in window coordinates
    std::string text;
    HRGN region = nullptr; // window coordinates, owned
    // The whole window, non-client part included. On the heap so that it can outlive the
    // window while a device context still draws into it.
    std::unique_ptr<Surface> surface = std::make_unique<Surface>();
    HRGN update = nullptr; // client coordinates; null when nothing is invalid
    bool erase = false;
    bool frameDirty = false;
    bool destroying = false;
    bool hiddenWithOwner = false; // hidden while its owner is minimized
    HICON icons[2] = {};          // ICON_SMALL, ICON_BIG: the application's handles
    unsigned paintsBegun = 0;     // BeginPaint calls, to see whether a WM_PAINT was served
};

// A raw input event waiting in the queue.
struct InputEvent {
    enum class Kind { Move, Button, Key } kind;
    POINT pt;
    UINT code; // button or virtual key
    bool down;
    DWORD time;
};

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT period;
    DWORD due;
    TIMERPROC proc;
    std::uint64_t order;
};

struct LastClick {
    HWND hwnd = nullptr;
    UINT message = 0;
    DWORD time = 0;
    POINT pt{};
    bool valid = false;
};

// Where the queue last found the mouse: the window under it (or holding the capture) and the
// mouse's point in that window's coordinates. When either differs for a still cursor, the
// windows changed under it.
struct MouseSpot {
    HWND hwnd = nullptr;
    POINT at{};
    bool valid = false;
};

struct State {
    std::unordered_map<HWND, std::unique_ptr<Window>> windows;
    std::vector<HWND> topLevel; // z-order, topmost first
    std::uintptr_t nextHandle = 0x10000;
    std::deque<MSG> posted;
    std::deque<InputEvent> input;
    bool quit = false;
    int quitCode = 0;
    std::vector<Timer> timers;
    std::uint64_t timerOrder = 0;
    UINT_PTR nextThreadTimer = 0x8000;
    HWND capture = nullptr;
    HWND focus = nullptr;
    HWND active = nullptr;
    POINT cursor{};    // where injected input leaves the mouse
    POINT leftPress{}; // where the queue last saw the left button go down
    MouseSpot hover;
    HWND moving = nullptr; // the window an interactive move is moving
    BYTE keys[256] = {};
    LastClick lastClick;
    UINT doubleClickTime = 500;
    DWORD messageTime = 0;
    // Where the mouse was for the message last taken from the queue: where the press that a
    // handler is answering happened, however far injected or read-ahead input has gone.
    POINT messagePos{};
    std::set<HWND> drawnOutsidePaint; // windows drawn on through GetDC, not yet presented
    std::vector<std::unique_ptr<Surface>> retired; // surfaces of dead windows DCs may still use
};

State& S();
// The live window behind a handle, or null for a null, stale or foreign handle.
Window* Find(HWND hwnd);
// The backend's clock, screen and work area (the whole screen when it has none, or one off
// the screen), and its input: WaitInput is false when no input can ever arrive; PollInput
// takes what already arrived. All in seam.cpp, as is every other call into the backend.
DWORD Now();
SIZE ScreenSize();
RECT WorkArea();
bool WaitInput(DWORD timeoutMs);
void PollInput();
// Where the pointer is, asked of the display; false when the backend cannot tell.
bool AskCursorPos(POINT* at);

// The list a window's siblings live in (topLevel, or the parent's children).
std::vector<HWND>& SiblingList(Window& w);
// Screen position of the window's top-left corner and of its client area's.
POINT WindowOrigin(const Window& w);
POINT ClientOrigin(const Window& w);
// Visible itself and through every ancestor.
bool ReallyVisible(const Window& w);
// Window-coordinate hit test, honouring the region.
bool ContainsWindowPoint(const Window& w, POINT windowPoint);

LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Classes.
std::shared_ptr<WindowClass> LookupClass(LPCSTR name);
void ResetClasses();

// Windows.
void InsertZ(Window& w, HWND after);

// Activation. Clicks, showing and positioning activate only top-level windows that are not
// tool windows and do not refuse activation; SetActiveWindow activates any top-level window.
bool Activatable(const Window& w);
// Makes top the active window (null: none): raised above its siblings first when raise is
// set, then told (how is WA_ACTIVE or WA_CLICKACTIVE) after the window losing activation.
void Activate(HWND top, WORD how, bool raise);
// Brings a top-level window to the top of its band, its owners below it and its owned
// windows above it; nothing happens, and nothing is sent, when they are there already.
void Raise(HWND top);

// The framework's hooks (platform/internal/winsys_hooks.h), as installed.
const FrameworkHooks& Hooks();

// Painting internals.
void InvalidateWhole(Window& w, bool erase);
void DropUpdate(Window& w);
bool NeedsPaint(const Window& w);
// The first window, in z-order and parents before children, that wants WM_PAINT.
HWND FindPaintTarget(HWND filter);
// Non-client frame: thickness of the border and height of the caption for a style.
int FrameThickness(DWORD style);
int CaptionHeight(DWORD style);
// Draws the non-client frame straight into the window's surface.
void DrawFrame(Window& w);
// BeginPaint's first half: frame drawn, update area taken (validated) as the paint's clip
// (client coordinates, caller owns it; never null) and its box and erase flag in paint.
HRGN TakeUpdate(HWND hwnd, PAINTSTRUCT* paint);
// The default handling of WM_PAINT and WM_ERASEBKGND.
LRESULT DefaultPaint(HWND hwnd);
LRESULT DefaultErase(HWND hwnd, HDC dc);

// Icons (icon.cpp): one made from a bitmap and its mask, its pixels while it lives (null
// once destroyed), a window's WM_SETICON and WM_GETICON, and DestroyIcon's work.
HICON Icon(const ICONINFO& info);
const backend::WindowIcon* IconPicture(HICON icon);
LRESULT SetIcon(HWND hwnd, WPARAM which, HICON icon);
LRESULT GetIcon(HWND hwnd, WPARAM which);
// GetIconInfo of an icon made by CreateIconIndirect: new bitmaps of its picture and mask.
bool IconInfo(HICON icon, ICONINFO* info);
bool ForgetIcon(HICON icon);

// Timers.
void KillTimersOf(HWND hwnd);
// The earliest due time of any timer; false when there is none.
bool NextTimerDue(DWORD* due);
bool TakeDueTimer(HWND filter, bool remove, MSG* out);
bool IsLiveTimerProc(HWND hwnd, UINT_PTR id, TIMERPROC proc);
void ResetTimers();

// Input internals.
bool TakeInputMessage(HWND filter, UINT low, UINT high, bool remove, MSG* out);
// The next input for a loop that follows the mouse itself, bypassing the windows: what the
// queue already made messages of first, then raw events (their key state applied). False
// when nothing is queued.
bool TakeLoopInput(InputEvent* out);
void ForgetWindowInput(HWND hwnd);
void ResetInput();

// The interactive move of a window, following the mouse from the press that started it
// until the button is released; the window answers WM_MOVING for every step.
void RunMoveLoop(HWND hwnd);
// The interactive size: the edge or corner named by a WMSZ_ code (none: the bottom-right
// corner) follows the mouse, within the limits the window reports in WM_GETMINMAXINFO; the
// window answers WM_SIZING for every step. Escape or a lost capture puts the window back.
// Either loop begun by a press goes to the backend's window manager when it takes it
// (BeginMoveSize below): no steps are asked then, only the new place and size told.
void RunSizeLoop(HWND hwnd, WPARAM edge);

// Notices to the backend. Those about a window go to it for top-level windows only; a change
// to a child is presented as the area of its top-level window that it touched.
void NotifyCreated(HWND hwnd);
// The top-level window is gone (its handle is dead already).
void NotifyDestroyed(HWND topLevel);
// After SetWindowPos: a new place or size, a new place in the z-order, a change of
// visibility; old is where the window was (in its parent's client coordinates).
void NotifyPlaced(HWND hwnd, const RECT& old, bool placed, bool restacked, bool shown);
void NotifyShape(HWND hwnd);
void NotifyTitle(HWND hwnd);
void NotifyIcon(HWND hwnd);
void NotifyActivated(HWND top);
// The grab follows the capture's top-level window (null: released).
void NotifyCapture(HWND holder);
void NotifyCursor(HCURSOR cursor);
// Hands a move (edge 0) or size begun by the left button to the backend's window manager;
// false when the core's own loop is to run. CancelMoveSize ends a drag handed over.
bool BeginMoveSize(HWND top, WPARAM edge, SIZE minSize, SIZE maxSize);
void CancelMoveSize(HWND top);
void NotifyPresent(HWND hwnd, const RECT& dirtyClient);
// Presents the windows drawn on outside painting.
void FlushDrawn();
// Makes GetDC and GetWindowDC reach the windows' surfaces (done at load and on reset).
void InstallDCHooks();
// Frees the surfaces of destroyed windows once no device context is left.
void FreeRetiredSurfaces();

} // namespace veneer::winsys
