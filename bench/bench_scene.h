// The design-driven frame the paint benchmarks drive: the bench skin's 1920 x 1080 window
// with its 40 controls, or the same scene 2 x 2 in a 3840 x 2160 window, on the headless
// desktop or (the small one) on X11 or Wayland. One scene lives at a time (an application has
// one skin loaded); a benchmark asking for another drops the current one first.
#pragma once

#include <memory>
#include <string>

#include "veneer/window/gmwerapp.h"
#include "veneer/window/gmwerframe.h"

namespace bench {

class BenchApp : public CGMWERApp {
public:
    std::string path;
    void GetResourceFilePath(CString& out) override { out = path.c_str(); }
    int VerifyResourceInfo(CVMKInfo*) override { return 1; }
};

class BenchFrame : public CGMWERFrame {
public:
    unsigned short GetDesignID() override;
    // The sprites in z-order, as the frame paints them.
    CSpriteList& Sprites() { return m_SpriteList; }
};

struct Scene {
    std::unique_ptr<BenchApp> app;
    std::unique_ptr<BenchFrame> frame;
    std::string paths[2]; // the two looks of the skin (the tiled scene has one)
    int look = 0;
    std::string backend = "headless";
    int tiles = 1; // 1: 1920 x 1080, 2: 3840 x 2160
    // Changes whenever the scene's pictures are made anew (a new scene, a skin switch):
    // what is made from them names the version it was made from.
    unsigned version = 0;
    HWND Window() const { return frame->GetSafeHwnd(); }
    CSpriteList& Sprites() { return frame->Sprites(); }
};

// The scene of tiles x tiles on the backend of that name: "headless", or untiled "x11" on the
// X server DISPLAY names, "wayland" on the compositor WAYLAND_DISPLAY names; null, with the
// reason, when it cannot be built.
Scene* GetScene(const std::string& backend, std::string& why, int tiles = 1);
// The scene on the headless desktop (x11 false) or on X11.
inline Scene* GetScene(bool x11, std::string& why, int tiles = 1) {
    return GetScene(std::string(x11 ? "x11" : "headless"), why, tiles);
}
// A version no scene has had yet.
unsigned NewVersion();
// Destroys the scene's window and objects (the backend stays).
void DropScene();
// Delivers what is queued: headless::Pump on the headless desktop; on a real display the
// queue and the display's events until both are quiet.
void PumpScene();

} // namespace bench
