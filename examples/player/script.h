// The scripted run: the player on the headless desktop, driven step by step as a user would
// drive it (the pointer, the buttons, the keyboard, the virtual clock), with what the
// application received and a screenshot after each step.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "player.h"
#include "veneer/platform/gdi/surface.h"

namespace player {

// The desktop the run plays on, in skin pixels.
constexpr int kDesktopWidth = 760;
constexpr int kDesktopHeight = 430;

struct Step {
    std::string name; // "03-play": also the screenshot's file name
    std::string says;
    std::vector<Received> received;
    veneer::Surface screen; // device pixels
};

struct RunOptions {
    std::vector<std::string> skins;
    int scale = 1; // 1, 2 or 3 device pixels per skin pixel
    // Where the screenshots go as NN-name.png; empty: nowhere.
    std::string shots;
    // Where the run is printed as it goes; null: nowhere.
    std::FILE* out = nullptr;
};

// The windows' places in the run.
Placement ScriptPlacement();

// Plays the whole script. False when the player cannot start, a step cannot be played or a
// screenshot cannot be written, with the reason on stderr; the steps done so far are in
// `steps`.
bool RunScript(const RunOptions& options, std::vector<Step>* steps);

} // namespace player
