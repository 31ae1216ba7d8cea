// Mouse sessions played step by step on the headless desktop, in a window's coordinates (from
// its top-left corner). The sprite tables of buttons and sliders are scripts of such steps.
#pragma once

#include "veneer/platform/winsys/window.h"
#include "veneer/sprite/sprite.h"

namespace veneer::test {

// The cursor to (x, y) of the window; no move at all when it is there already, as a user
// pressing where the cursor rests makes none.
void MoveMouseTo(HWND window, int x, int y);
// The left button pressed or released at (x, y) of the window, after moving there.
void PressAt(HWND window, int x, int y);
void ReleaseAt(HWND window, int x, int y);

// StealCapture: another window takes the capture and keeps it; GiveBack destroys that window.
enum class Do { Move, Press, DoublePress, Release, Disable, Enable, StealCapture, GiveBack };

class MouseScript {
public:
    // One step at `at` in `window`; Disable and Enable act on `sprite`, repainting it. Press
    // waits out the double-click time first, so that only DoublePress makes a double click.
    void Play(Do what, HWND window, CPoint at, CSprite* sprite);

private:
    HWND thief_ = nullptr; // the window holding the capture since StealCapture
};

} // namespace veneer::test
