// A complete skinned application: the application object names the skin file and accepts only
// skins made for this program, the main window is design 100 of it, the window moves when its
// background is dragged, and the program ends when the window's close button is clicked.
#include <cstdio>
#include <cstring>

#include "veneer/veneer.h"

// guide:begin frame
// The main window: everything it shows comes from design 100 of the application's skin file.
class GuideFrame : public CGMWERFrame {
public:
    unsigned short GetDesignID() override { return 100; }

protected:
    // A press on the background, not on a control, drags the window: it has no title bar.
    int LeftButtonDown(CSprite* hit) override {
        if (hit)
            return 1; // the control takes the press
        SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, 0);
        return 0;
    }
    void OnCloseButton() { DestroyWindow(); }
    void OnDestroy() {
        CGMWERFrame::OnDestroy();
        PostQuitMessage(0); // the main window is gone: end the message loop
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(GuideFrame, CGMWERFrame)
ON_COMMAND(1001, OnCloseButton) // the skin's close button
ON_WM_DESTROY()
END_MESSAGE_MAP()
// guide:end frame

// guide:begin app
class GuideApp : public CGMWERApp {
public:
    explicit GuideApp(const char* skin) : m_skin(skin) {}

    // The skin file to load; LoadApp asks here, and so does RefreshApp.
    void GetResourceFilePath(CString& path) override { path = m_skin; }

    // The info chunk of the file just opened: only skins made for this program, version 1.
    int VerifyResourceInfo(CVMKInfo* info) override {
        return std::strcmp(info->GetAppDesc(), "Veneer example") == 0 &&
               info->GetMajorVersion() == 1;
    }

    BOOL InitInstance() override {
        // Global mouse tracking: a control the pointer leaves for another window lets go of
        // its highlight and its tooltip.
        if (!CGMWERApp::InitInstance())
            return FALSE;
        if (!LoadApp()) {
            std::fprintf(stderr, "%s: not a skin this program can use\n", m_skin.GetString());
            return FALSE;
        }
        std::printf("skin %u.%u.%u by %s\n", m_VMKInfo.GetMajorVersion(),
                    m_VMKInfo.GetMinorVersion(), m_VMKInfo.GetBuildVersion(),
                    m_VMKInfo.GetDesignerDesc());
        CRect rect(100, 100, 100, 100); // where; the design's background gives the size
        if (!m_frame.Create("Guide", WS_POPUP | WS_VISIBLE, rect, nullptr, 0))
            return FALSE;
        m_pMainWnd = &m_frame;
        return TRUE;
    }

private:
    CString m_skin;
    GuideFrame m_frame;
};
// guide:end app

// guide:begin main
int main(int argc, char** argv) {
    GuideApp app(argc > 1 ? argv[1] : "guide.vmk");
    if (!app.InitInstance()) {
        app.ExitInstance();
        return 1;
    }
    return app.Run(); // until WM_QUIT; returns ExitInstance()
}
// guide:end main
