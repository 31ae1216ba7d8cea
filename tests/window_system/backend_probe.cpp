// A tiny application for the backend-choice tests: it uses the window system without choosing
// a backend itself, so VENEER_BACKEND or the environment decides, as for any program, and it
// says which backend it got and the screen's size.
#include <cstdio>

#include "veneer/platform/winsys/backendname.h"
#include "veneer/platform/winsys/window.h"

int main() {
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    std::printf("%s: screen %d x %d\n", veneer::BackendName(), width, height);
    return 0;
}
