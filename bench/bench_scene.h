// The design-driven frame the paint benchmarks drive: the bench skin's 1920 x 1080 window
// with its 40 controls, on the headless desktop, on X11 or on Wayland. One scene lives at a
// time; a benchmark asking for another backend's drops the current one first.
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
};

struct Scene {
    std::unique_ptr<BenchApp> app;
    std::unique_ptr<BenchFrame> frame;
    std::string paths[2]; // the two looks of the skin
    int look = 0;
    std::string backend = "headless";
    HWND Window() const { return frame->GetSafeHwnd(); }
};

// The scene on the backend of that name: "headless", "x11" on the X server DISPLAY names,
// "wayland" on the compositor WAYLAND_DISPLAY names; null, with the reason, when it cannot be
// built.
Scene* GetScene(const std::string& backend, std::string& why);
// The scene on the headless desktop (x11 false) or on X11.
inline Scene* GetScene(bool x11, std::string& why) {
    return GetScene(std::string(x11 ? "x11" : "headless"), why);
}
// Destroys the scene's window and objects (the backend stays).
void DropScene();
// Delivers what is queued: headless::Pump on the headless desktop; on a real display the
// queue and the display's events until both are quiet.
void PumpScene();

} // namespace bench
