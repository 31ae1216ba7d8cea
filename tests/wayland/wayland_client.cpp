// A tiny application for the program-level tests: it leaves the choice of backend to its
// environment, as any program does, says which it got, shows a window and runs its message
// loop until the loop ends; its exit status is the loop's.
#include <cstdio>

#include "veneer/platform/winsys/backendname.h"
#include "veneer/platform/gdi/brush.h"
#include "veneer/platform/winsys/window.h"

namespace {

LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace

int main() {
    std::printf("backend %s\n", veneer::BackendName());
    std::fflush(stdout);
    WNDCLASSA wc{};
    wc.lpfnWndProc = Procedure;
    wc.hbrBackground = CreateSolidBrush(RGB(0x20, 0xA0, 0x40));
    wc.lpszClassName = "client";
    RegisterClassA(&wc);
    HWND hwnd = CreateWindowExA(0, "client", "Veneer client", WS_POPUP | WS_VISIBLE, 40, 40, 120,
                                80, nullptr, nullptr, nullptr, nullptr);
    if (!hwnd)
        return 3;
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}
