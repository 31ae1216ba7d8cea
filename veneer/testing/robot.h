// The test robot: plays the user for a whole program on the headless desktop. Linked into a
// copy of the program (CMake: veneer::robot; pkg-config: veneer-robot), it reads the script
// named by the environment variable VENEER_ROBOT_SCRIPT before main runs, makes the headless
// desktop current (640 x 480) and feeds the script to it from a thread timer, so the
// program runs its own message loop, untouched, with someone at the mouse and the keyboard.
// Without the variable it does nothing.
//
// One step per line, screen coordinates; '#' starts a comment. Steps up to a `wait` are taken
// in one go, so a press, a drag and a release can be queued together (a size or move loop
// reads them itself). Expectations are checked when reached: put a wait before one that looks
// at what earlier steps did.
//
//   move X Y            the pointer to (X, Y)
//   down [left|right]   a button goes down (left by default)
//   up [left|right]
//   click X Y           move, then press and release the left button
//   key [Ctrl+][Shift+][Alt+]NAME     press and release: A-Z, 0-9, F1-F12, Escape, Enter,
//                                     Space, Tab, Up, Down, Left, Right
//   wait MS             let MS milliseconds pass on the desktop's clock
//   shot FILE           save the screen (PNG when FILE ends in .png)
//   window TITLE        a visible top-level window has this title
//   no-window TITLE     no visible top-level window has it
//   rect TITLE L T R B  the visible window with this title has this screen rectangle
//
// When the script is done the program must end by itself within two seconds of the desktop's
// clock. A failed step, or a program that keeps running, ends the process with status 3 and
// says why on standard error.
#pragma once

namespace veneer::testing {

// Starts playing the script as the variable does, for a program that names its script itself;
// call it before the first window is made. False, with why on standard error, when the script
// cannot be read or a script is already playing.
bool StartRobot(const char* scriptPath);

} // namespace veneer::testing
