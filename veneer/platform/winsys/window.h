// The window system's calls: classes, windows, messages, painting, input and timers.
//
// Everything runs on the one user-interface thread; the calls are not thread-safe.
#pragma once

#include "veneer/platform/base/api.h"
#include "veneer/platform/base/geometry.h"
#include "veneer/platform/base/types.h"
#include "veneer/platform/winsys/messages.h"
#include "veneer/platform/winsys/winstructs.h"
#include "veneer/platform/winsys/winstyles.h"

// Classes. Names are compared without regard to case; a name is registered once.
VENEER_API ATOM RegisterClassA(const WNDCLASSA* wndClass);
VENEER_API BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);
VENEER_API BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, WNDCLASSA* wndClass);
VENEER_API LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
#define RegisterClass RegisterClassA
#define DefWindowProc DefWindowProcA

// Windows.
VENEER_API HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style,
                                int x, int y, int width, int height, HWND parent, HMENU menuOrId,
                                HINSTANCE instance, LPVOID param);
VENEER_API BOOL DestroyWindow(HWND hwnd);
VENEER_API BOOL IsWindow(HWND hwnd);
VENEER_API BOOL IsWindowVisible(HWND hwnd);
// Minimized: off the screen (not visible) until SW_RESTORE or SW_SHOWNORMAL brings it back.
VENEER_API BOOL IsIconic(HWND hwnd);
VENEER_API BOOL IsWindowEnabled(HWND hwnd);
VENEER_API BOOL EnableWindow(HWND hwnd, BOOL enable);
VENEER_API BOOL IsChild(HWND parent, HWND hwnd);
VENEER_API HWND GetParent(HWND hwnd);
VENEER_API HWND GetWindow(HWND hwnd, UINT relation);
VENEER_API HWND GetTopWindow(HWND parent);
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;

VENEER_API BOOL ShowWindow(HWND hwnd, int command);
VENEER_API BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
VENEER_API BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
VENEER_API BOOL GetWindowRect(HWND hwnd, LPRECT rect);
VENEER_API BOOL GetClientRect(HWND hwnd, LPRECT rect);
VENEER_API BOOL ScreenToClient(HWND hwnd, LPPOINT point);
VENEER_API BOOL ClientToScreen(HWND hwnd, LPPOINT point);
VENEER_API int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);

constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWL_ID = -12;
constexpr int GWLP_USERDATA = -21;
VENEER_API LONG GetWindowLongA(HWND hwnd, int index);
VENEER_API LONG SetWindowLongA(HWND hwnd, int index, LONG value);
VENEER_API LONG_PTR GetWindowLongPtrA(HWND hwnd, int index);
VENEER_API LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value);
#define GetWindowLong GetWindowLongA
#define SetWindowLong SetWindowLongA

VENEER_API BOOL SetWindowTextA(HWND hwnd, LPCSTR text);
VENEER_API int GetWindowTextA(HWND hwnd, LPSTR buffer, int bufferMax);
VENEER_API int GetWindowTextLengthA(HWND hwnd);

// The region is in window coordinates; from a successful call on the window owns it and
// frees the one it held before. A null region removes the shape.
VENEER_API int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw);
// Copies the window's region into region; ERROR when the window has none.
VENEER_API int GetWindowRgn(HWND hwnd, HRGN region);

// Hit testing. Both honour window regions: a point in a cut-away part of a shaped window
// is not over that window.
VENEER_API HWND WindowFromPoint(POINT screenPoint);
VENEER_API HWND ChildWindowFromPoint(HWND parent, POINT clientPoint);
VENEER_API HWND ChildWindowFromPointEx(HWND parent, POINT clientPoint, UINT flags);

// Activation and focus.
VENEER_API HWND SetActiveWindow(HWND hwnd);
VENEER_API HWND GetActiveWindow();
VENEER_API HWND SetFocus(HWND hwnd);
VENEER_API HWND GetFocus();

// Messages.
VENEER_API LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
VENEER_API BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
VENEER_API void PostQuitMessage(int exitCode);
VENEER_API BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
VENEER_API BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax,
                             UINT removeFlags);
VENEER_API BOOL TranslateMessage(const MSG* msg);
VENEER_API LRESULT DispatchMessageA(const MSG* msg);
VENEER_API DWORD GetMessageTime();
VENEER_API DWORD GetTickCount();
#define SendMessage SendMessageA
#define PostMessage PostMessageA
#define GetMessage GetMessageA
#define PeekMessage PeekMessageA
#define DispatchMessage DispatchMessageA

// Painting. Update areas are kept per window in client coordinates.
VENEER_API BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
VENEER_API BOOL ValidateRect(HWND hwnd, const RECT* rect);
VENEER_API BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
VENEER_API BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
VENEER_API BOOL UpdateWindow(HWND hwnd);
VENEER_API HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint);
VENEER_API BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);

// Mouse capture.
VENEER_API HWND SetCapture(HWND hwnd);
VENEER_API BOOL ReleaseCapture();
VENEER_API HWND GetCapture();

// Timers. A period below 10 ms counts as 10 ms.
VENEER_API UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
VENEER_API BOOL KillTimer(HWND hwnd, UINT_PTR id);

// Keyboard and mouse state.
VENEER_API SHORT GetKeyState(int vk);
VENEER_API SHORT GetAsyncKeyState(int vk);
VENEER_API BOOL GetCursorPos(LPPOINT point);
VENEER_API BOOL SetCursorPos(int x, int y);
VENEER_API UINT GetDoubleClickTime();
VENEER_API BOOL SetDoubleClickTime(UINT ms);
VENEER_API int GetSystemMetrics(int index);

// Cursors and icons.
VENEER_API HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
VENEER_API HCURSOR SetCursor(HCURSOR cursor);
VENEER_API HCURSOR GetCursor();
VENEER_API BOOL GetIconInfo(HICON icon, PICONINFO info);
VENEER_API BOOL GetIconInfo(HCURSOR cursor, PICONINFO info);
// An icon of the colour bitmap (at most 256 x 256) where the mask, when given and of the same
// size, is black; fIcon must be set. The bitmaps stay the caller's. Null on failure.
VENEER_API HICON CreateIconIndirect(PICONINFO info);
VENEER_API BOOL DestroyIcon(HICON icon);
#define LoadCursor LoadCursorA

// Accelerators.
VENEER_API HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name);
VENEER_API HACCEL CreateAcceleratorTableA(LPACCEL entries, int count);
VENEER_API BOOL DestroyAcceleratorTable(HACCEL table);
VENEER_API int CopyAcceleratorTableA(HACCEL table, LPACCEL entries, int count);
VENEER_API int TranslateAcceleratorA(HWND hwnd, HACCEL table, LPMSG msg);
#define LoadAccelerators LoadAcceleratorsA
#define TranslateAccelerator TranslateAcceleratorA
