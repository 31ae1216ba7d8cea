// A skinned window from an installed Veneer: design 100 of the skin named on the command line,
// with global mouse tracking, until its close button (command 1001) is clicked. A skin that
// cannot be loaded ends it at once with a failure status.
#include <cstdio>

#include <veneer/veneer.h>

class HelloFrame : public CGMWERFrame {
    unsigned short GetDesignID() override { return 100; }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == 1001)
            DestroyWindow();
        return CGMWERFrame::OnCommand(wParam, lParam);
    }
    void PostNcDestroy() override { PostQuitMessage(0); }
};

class HelloApp : public CGMWERApp {
public:
    const char* skin = "hello.vmk";
    void GetResourceFilePath(CString& path) override { path = skin; }
    int VerifyResourceInfo(CVMKInfo*) override { return 1; }
    BOOL InitInstance() override {
        if (!CGMWERApp::InitInstance() || !LoadApp()) {
            std::fprintf(stderr, "hello: %s: not a skin this program can use\n", skin);
            return FALSE;
        }
        CRect rect(100, 100, 100, 100);
        if (!frame.Create("Hello", WS_POPUP | WS_VISIBLE, rect, nullptr, 0))
            return FALSE;
        m_pMainWnd = &frame;
        return TRUE;
    }

private:
    HelloFrame frame;
};

int main(int argc, char** argv) {
    HelloApp app;
    if (argc > 1)
        app.skin = argv[1];
    return AfxWinMain(nullptr, nullptr, nullptr, 0);
}
