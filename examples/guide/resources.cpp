// Tooltips and keyboard shortcuts: the strings the skin's tooltip IDs name and an accelerator
// table, both kept in the application's resource module.
#include <cstdio>

#include "veneer/veneer.h"

constexpr WORD ID_CLOSE = 1001;
constexpr WORD ID_VOLUME = 1003;
// Commands with no control of their own: only the keyboard sends them.
constexpr WORD ID_VOLUME_UP = 2101;
constexpr WORD ID_VOLUME_DOWN = 2102;
constexpr UINT IDR_KEYS = 1; // the accelerator table's resource ID

// guide:begin resources
// Before any window is made: sprites load their tooltip text when they are created, and the
// frame loads its accelerator table then too.
bool AddResources() {
    HINSTANCE module = AfxGetResourceHandle(); // the application's own module
    const ACCEL keys[] = {
        {FVIRTKEY, VK_ESCAPE, ID_CLOSE}, // the same command as the close button
        {FVIRTKEY, VK_UP, ID_VOLUME_UP},
        {FVIRTKEY, VK_DOWN, ID_VOLUME_DOWN},
        {FVIRTKEY | FCONTROL, 'Q', ID_CLOSE},
    };
    return veneer::AddStringResource(module, 2001, "Close") &&
           veneer::AddStringResource(module, 2002, "Repeat") &&
           veneer::AddAcceleratorTable(module, IDR_KEYS, keys);
}
// guide:end resources

// guide:begin frame
class PlayerFrame : public CGMWERFrame {
public:
    unsigned short GetDesignID() override { return 100; }
    // The table the frame loads when it is created; its PreTranslateMessage then turns the
    // table's keys into WM_COMMAND before the window sees them as keys.
    UINT GetDefaultAcceleratorID() override { return IDR_KEYS; }

protected:
    void OnCloseButton() { DestroyWindow(); }
    void OnVolumeUp() { StepVolume(+10); }
    void OnVolumeDown() { StepVolume(-10); }
    void StepVolume(int step) {
        auto* volume = static_cast<CSpriteSliderH*>(FindSprite(ID_VOLUME));
        volume->SetPos(volume->GetPos() + step, 1); // kept in range; sends no notification
        std::printf("volume %d\n", volume->GetPos());
    }
    void OnDestroy() {
        CGMWERFrame::OnDestroy();
        PostQuitMessage(0);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PlayerFrame, CGMWERFrame)
ON_COMMAND(ID_CLOSE, OnCloseButton)
ON_COMMAND(ID_VOLUME_UP, OnVolumeUp)
ON_COMMAND(ID_VOLUME_DOWN, OnVolumeDown)
ON_WM_DESTROY()
END_MESSAGE_MAP()
// guide:end frame

class PlayerApp : public CGMWERApp {
public:
    CString skin;
    void GetResourceFilePath(CString& path) override { path = skin; }
    int VerifyResourceInfo(CVMKInfo*) override { return 1; }
};

int main(int argc, char** argv) {
    PlayerApp app;
    app.skin = argc > 1 ? argv[1] : "guide.vmk";
    PlayerFrame frame;
    CRect rect(100, 100, 100, 100);
    if (!AddResources() || !app.InitInstance() || !app.LoadApp() ||
        !frame.Create("Player", WS_POPUP | WS_VISIBLE, rect, nullptr, 0))
        return 1;
    return app.Run();
}
