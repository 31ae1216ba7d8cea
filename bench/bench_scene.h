// The design-driven frame the paint benchmarks drive: the bench skin's 1920 x 1080 window
// with its 40 controls, on the headless desktop or on X11. One scene lives at a time; a
// benchmark asking for the other backend's drops the current one first.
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
    bool x11 = false;
    HWND Window() const { return frame->GetSafeHwnd(); }
};

// The scene on the headless desktop (x11 false) or on the X server named by DISPLAY; null,
// with the reason, when it cannot be built.
Scene* GetScene(bool x11, std::string& why);
// Destroys the scene's window and objects (the backend stays).
void DropScene();
// Delivers what is queued: headless::Pump on the headless desktop; on X11 the queue and the
// server's events until both are quiet.
void PumpScene();

} // namespace bench
