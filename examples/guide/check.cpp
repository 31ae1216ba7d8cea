// Checking a window without a display: the headless desktop runs it with a virtual clock; the
// check moves the mouse, lets time pass and reads the screen. No test framework: each failed
// check is printed and the exit status is 1.
//
// check SKIN BACKGROUND.bmp SCREENSHOT.png
#include <cstdint>
#include <cstdio>
#include <vector>

#include "veneer/platform/backend/headless/desktop.h"
#include "veneer/veneer.h"

// The application's code under check; in a real program it comes from the program's sources.
class PlayerApp : public CGMWERApp {
public:
    CString skin;
    void GetResourceFilePath(CString& path) override { path = skin; }
    int VerifyResourceInfo(CVMKInfo*) override { return 1; }
};

class PlayerFrame : public CGMWERFrame {
public:
    std::vector<WORD> commands; // every command the frame was sent, in order
    unsigned short GetDesignID() override { return 100; }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back(LOWORD(wParam));
        if (LOWORD(wParam) == 1001)
            DestroyWindow();
        return CGMWERFrame::OnCommand(wParam, lParam);
    }
};

// guide:begin check
int failures = 0;

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "check failed: %s\n", what);
        ++failures;
    }
}

// A bitmap's colour (0x00BBGGRR) as the screen holds it (0x00RRGGBB).
std::uint32_t OnScreen(DWORD bgr) {
    return (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
}

int main(int argc, char** argv) {
    if (argc != 4)
        return 2;
    namespace desktop = veneer::headless;
    desktop::Reset(400, 300); // no windows, time 0, the pointer at (0, 0)
    veneer::AddStringResource(AfxGetResourceHandle(), 2001, "Close");

    PlayerApp app;
    app.skin = argv[1];
    PlayerFrame frame;
    CRect rect(20, 30, 20, 30);
    if (!app.InitInstance() || !app.LoadApp() ||
        !frame.Create("Player", WS_POPUP | WS_VISIBLE, rect, nullptr, 0)) {
        std::fprintf(stderr, "check failed: the window does not open\n");
        return 1;
    }
    desktop::Pump(); // what the program's message loop would do: every message, every paint

    // Where no control is, the screen shows the design's background, worked out here from
    // the picture the skin was made from; the outline cuts the corners.
    CDibEdit background;
    DWORD pixel = 0;
    Check(background.Load(argv[2]) == DIBERR_NONE &&
              background.GetColorFromPoint(CPoint(80, 30), &pixel) == DIBERR_NONE,
          "the background picture loads");
    veneer::Surface screen = desktop::Screenshot();
    Check(screen.At(20 + 80, 30 + 30) == OnScreen(pixel), "the background at (80, 30)");
    Check(screen.At(20, 30) == desktop::kDesktopColor, "the rounded corner");

    // A click on the repeat button, (12, 40) in the window: it was checked, now it is not,
    // and the frame was told.
    desktop::MouseMove(20 + 20, 30 + 48);
    desktop::MouseDown(VK_LBUTTON);
    desktop::MouseUp(VK_LBUTTON);
    desktop::Pump();
    auto* repeat = static_cast<CSpriteCheckButton*>(frame.FindSprite(1002));
    Check(repeat && !repeat->GetCheck(), "the click unchecks repeat");
    Check(frame.commands == std::vector<WORD>{1002}, "the click sends command 1002");

    // Resting on the close button, the pointer brings its tooltip after half a second of the
    // desktop's clock, not before.
    desktop::MouseMove(20 + 136, 30 + 10);
    desktop::Pump();
    desktop::Advance(499);
    CRToolTip* tip = frame.GetToolTip();
    Check(tip && !tip->IsWindowVisible(), "no tooltip before 500 ms");
    desktop::Advance(1);
    CString text;
    if (tip)
        tip->GetWindowText(text);
    Check(tip && tip->IsWindowVisible() && text == "Close", "the tooltip says Close");
    Check(desktop::SaveScreenshot(argv[3]), "the screenshot is written");

    // The volume thumb dragged 22 pixels to the right: 24 of the 0-100 range over its
    // 88-pixel travel.
    auto* volume = static_cast<CSpriteSliderH*>(frame.FindSprite(1003));
    desktop::MouseMove(20 + 72, 30 + 78);
    desktop::MouseDown(VK_LBUTTON);
    desktop::MouseMove(20 + 94, 30 + 78);
    desktop::MouseUp(VK_LBUTTON);
    desktop::Pump();
    Check(volume && volume->GetPos() == 54, "the drag sets the volume to 54");

    // The close button ends the window.
    const HWND hwnd = frame.GetSafeHwnd();
    desktop::Advance(1000); // well past the double-click time
    desktop::MouseMove(20 + 136, 30 + 10);
    desktop::MouseDown(VK_LBUTTON);
    desktop::MouseUp(VK_LBUTTON);
    desktop::Pump();
    Check(!::IsWindow(hwnd), "the close button closes the window");

    app.ExitInstance();
    return failures ? 1 : 0;
}
// guide:end check
