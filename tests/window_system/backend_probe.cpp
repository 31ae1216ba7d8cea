// A tiny application for the backend-choice tests: it uses the window system without choosing
// a backend itself, so VENEER_BACKEND decides, as it does for any program.
#include <cstdio>

#include "veneer/platform/winsys/window.h"

int main() {
    std::printf("screen %d x %d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    return 0;
}
