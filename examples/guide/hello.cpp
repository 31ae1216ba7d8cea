// The shortest complete skinned window: design 100 of the skin file named on the command line,
// until its close button (command 1001) is clicked.
#include "veneer/veneer.h"

class HelloApp : public CGMWERApp {
public:
    CString skin;
    void GetResourceFilePath(CString& path) override { path = skin; }
    int VerifyResourceInfo(CVMKInfo*) override { return 1; }
};

class HelloFrame : public CGMWERFrame {
    unsigned short GetDesignID() override { return 100; }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == 1001)
            PostQuitMessage(0);
        return CGMWERFrame::OnCommand(wParam, lParam);
    }
};

int main(int argc, char** argv) {
    HelloApp app;
    app.skin = argc > 1 ? argv[1] : "compact.vmk";
    HelloFrame frame;
    CRect rect(100, 100, 100, 100); // the design's background gives the size
    if (!app.LoadApp() || !frame.Create("Hello", WS_POPUP | WS_VISIBLE, rect, nullptr, 0))
        return 1;
    return app.Run();
}
